// The Mangrove shack's flower box (the shack's child "flowerbox", scene
// "Mangrove/buildings/flowerbox"): it fills from the stock of picked Mangrove flowers, and a
// click on a full box turns four of them into a flower basket for the inventory.
#pragma once

#include "engine/core/Task.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Node2D.h"

namespace miravel {

class FlowerBox : public mv::Node2D {
public:
    static constexpr const char* scene = "Mangrove/buildings/flowerbox";
    static constexpr const char* picture = "Mangrove/buildings/images/flowerbox.png";
    static constexpr int maxcapacity = 4;
    static void register_scene();

    explicit FlowerBox(std::string name = "flowerbox") : mv::Node2D(std::move(name)) {}

    int currentamount = 0;
    bool producing = false;

    void checkharvest();
    void signclicked(const mv::InputEvent& event);
    void harvestready();
    void flowerboxON();
    void flowerboxOFF();

    void ready() override;

private:
    bool owned() const;
    void showframe(int frame);
    void setprogress();
    mv::Task release();
};

}  // namespace miravel
