// The production sign of the beehive and the insect hotel (their child "singleprod"): once
// the piece's tech is owned it makes one product every 60 game minutes, counted from a stamp
// kept in the piece's record, and shows it for a click that collects it: one honey from the
// beehive, two insect jars of the zone's mix from the insect hotel.
#pragma once

#include <string>

#include "engine/core/Task.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Node2D.h"
#include "game/core/Placeable.h"

namespace miravel {

class FurnitureObject;

// A progress ring over the piece: 0 to 100.
class ProgressCircle : public mv::Node2D {
public:
    explicit ProgressCircle(std::string name = "progresscircle") : mv::Node2D(std::move(name)) {}
    double value = 0;
    double radius = 15;
    void draw(mv::DrawContext& ctx) override;
};

class SingleProd : public mv::Node2D, public ISingleProd {
public:
    static constexpr const char* productpictures = "Furniture/images/singleprod/";
    explicit SingleProd(std::string name = "singleprod");

    bool harvestable = true;
    int64_t lastharvest = 0;
    int64_t ripetime = 0;
    bool harvestready = false;
    std::string objecttype;

    void checkprodconditions();
    void checkharvest();
    void signclicked(const mv::InputEvent& event);
    void harvest();
    static int64_t timestamp();
    void randominsect();

    void ready() override;

private:
    FurnitureObject* piece() const;
    bool beehive() const;
    void showproduct(const std::string& picture);
    mv::Task collected(bool jars, std::string jar);
};

}  // namespace miravel
