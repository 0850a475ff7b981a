// `objectinfo`: the panel that tells about one placed object: its picture, its text and, for
// a plant that ripens, how far it has ripened. Added under Game/UI by the object's openinfo;
// it holds the game status "objectinfo" until closepanel, one panel at a time.
#pragma once

#include <string>

#include "engine/ui/Control.h"
#include "engine/core/Variant.h"
#include "game/core/Placeable.h"

namespace miravel {

class ObjectInfo : public mv::Control, public IObjectInfo {
public:
    static constexpr const char* scene = "Objects/objectinfo";
    static constexpr double flytime = 0.4;
    static constexpr double growtime = 0.4;
    static constexpr double fadeintime = 0.2;
    static constexpr double fadeouttime = 0.7;
    static constexpr double closetime = 1.0;

    explicit ObjectInfo(std::string name = "objectinfo");

    mv::Dictionary itemdata;
    mv::Ref<mv::Node> theitem;
    bool harvestable = false;
    double harvesttimer = 0;  // production ticks left before the harvest
    double ripetime = 0;      // production ticks from one harvest to the next

    void setdata(const std::string& type, mv::Node* item, double harvesttimer = 0, double ripetime = 0);
    void setinfo(const std::string& type, mv::Node* object, double timer = -1, int64_t ripe = -1) override {
        setdata(type, object, timer < 0 ? 0 : timer, ripe < 0 ? 0 : double(ripe));
    }
    void closepanel();
    // Whole percent ripened, 0 to 100, from the ticks left and the ticks it takes.
    static int ripeshare(double ticksleft, double ripetime);

    void ready() override;
    void physics_process(double dt) override;
    static void register_scene();

private:
    double ticksleft() const;
    bool closing_ = false;
    bool refused_ = false;
};

}  // namespace miravel
