// A nettle weed of the home zone: grows by itself (the zone events), keeps its record in
// `gamestate.weeds` once grown, and one click picks it into one nettle of storage. A weed that
// sprouts on a placed object gives way at once.
#pragma once

#include <string>

#include "engine/core/Task.h"
#include "engine/physics/Area2D.h"
#include "game/core/Placeable.h"

namespace mv {
class Timer;
}

namespace miravel {

class Weed : public mv::Area2D, public ISpawnable, public ISelectable {
public:
    static constexpr const char* scenekey = "Wetlands/Objects/weeds";
    static constexpr double growtime = 0.5;  // until its record is written
    static constexpr double picktime = 0.7;  // from the pick to its end

    explicit Weed(std::string name = "Weeds");

    bool cleaning = false;
    std::string gives = "nettle";  // the storage a pick adds to (`objecttype` names the item)

    void setdata(const mv::Dictionary&) override {}
    void objectselected() override;
    void _on_obstacle_area_entered(mv::Area2D* area);
    bool mirrored() const;
    // The identifier it records itself under: its run-time identity, as text.
    std::string runid() const;

    void ready() override;
    static void register_scene();

private:
    void record();
    void eraserecord();
    void clicked(const mv::InputEvent& ev);
    mv::Task pick();
    mv::Ref<mv::Timer> timer_;
    bool recorded_ = false;
};

}  // namespace miravel
