// A click on a world object: a press that began on it and a release less than 20 px away,
// while the HUD is on. A drag of the view that starts or ends on the object is no click, nor is
// the release of a press that closed a panel over it.
#pragma once

#include "engine/core/Variant.h"
#include "game/core/HudGate.h"

namespace miravel {

class GameState;

struct ClickGuard {
    static constexpr double kSlop = 20.0;
    mv::Vector2 at;      // where the last press began
    bool armed = false;  // that press began on the object while the world took clicks

    void press(const GameState& gs, mv::Vector2 where) {
        at = where;
        const IHudGate* hud = game_hud(gs);
        armed = !hud || hud->uiactive();
    }
    // Whether this release ends a click; every release disarms.
    bool release(mv::Vector2 where) {
        const bool was = armed;
        armed = false;
        return was && where.distance_to(at) < kSlop;
    }
};

}  // namespace miravel
