// The ground of a zone answering the water: the brown spots that each grid lays over its cells
// (dry, hidden under a watered pond), the areas that keep them hidden for good, the grass
// clumps that bloom once the home wetland is healthy, and the resting spot.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Task.h"
#include "engine/physics/Area2D.h"
#include "engine/render/Node2D.h"
#include "game/core/Placeable.h"

namespace miravel {

class Brownspot : public mv::Area2D, public IBrownSpot {
public:
    static constexpr const char* scenekey = "Wetlands/Brownspots/brownspot";
    static constexpr double cooldowntime = 0.8;
    static constexpr double fadetime = 0.8;  // the "fadeout" animation

    explicit Brownspot(std::string name = "brownspot");

    bool fading = false;

    void checkwaterpresence() override;
    // Whether an area of the group "water" that counts lies over the spot.
    bool waterover() const;

    void ready() override;
    static void register_scene();

private:
    mv::Task recheck();
    mv::Task fade(bool out);
};

// An area of a zone scene in the group "water" whose water always counts: the brown spots
// under it stay hidden.
class BrownspotBlocker : public mv::Area2D {
public:
    explicit BrownspotBlocker(std::string name = "spotblocker") : mv::Area2D(std::move(name)) {}
    bool watered = true;
};

// Whether `area` is a water area whose water counts now.
bool watercounts(const mv::Node* area);

// The control node of the grass clumps of a zone scene; its children are the clumps, each
// named with its kind A, B or C.
class Grassclumps : public mv::Node2D {
public:
    static constexpr int64_t bloomscore = 20;  // gamestate.bioscore from which clumps bloom

    explicit Grassclumps(std::string name = "Grassclumps");

    void populateflowers();
    void colorizeflower(mv::Node2D* clump, int layer);
    // The kind letter in a clump's name ('A' when none).
    static char kindof(const std::string& name);
    static std::string maskpicture(char kind, int layer);
    static const char* const* colours(char kind, int layer);  // three "#rrggbb"

    mv::Rng rng;

    void ready() override;
};

// A scenery sprite with a click area and a marker "Walkpos"; a press is taken and does nothing.
class Restingspot : public mv::Node2D, public ISelectable {
public:
    explicit Restingspot(std::string name = "Restingspot") : mv::Node2D(std::move(name)) {}
    void objectselected() override {}
    void ready() override;
};

void register_ground_scenes();

}  // namespace miravel
