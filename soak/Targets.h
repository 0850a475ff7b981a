// What a player sees to click on, read from the scene as it stands: every visible control that
// takes the pointer and is the topmost one where it shows, and every area of the world or of a
// canvas layer that the pointer can hit there. Nothing here knows a panel by name, so new
// screens are found as they are added.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneTree.h"

namespace miravel::soak {

struct Target {
    mv::Vector2 at;    // window pixels
    std::string what;  // its path in the tree
};

struct Targets {
    std::vector<Target> controls;
    std::vector<Target> areas;
    bool empty() const { return controls.empty() && areas.empty(); }
    // One of them, a control or an area with even odds when both kinds show.
    const Target* pick(mv::Rng& rng) const;
};

// `screen` is the output size in pixels; points inside a target are drawn from `rng`.
Targets find_targets(mv::SceneTree& tree, mv::Vector2 screen, mv::Rng& rng);

// The screen as the player would name it: the scene, the zone and the large controls that show
// on top (panels, pop-ups, dialogues), by name.
std::string screen_name(mv::SceneTree& tree, mv::Vector2 screen, const std::string& zone);

}  // namespace miravel::soak
