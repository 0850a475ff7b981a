// The ticker `Game/Gameevents`: every 0.5 s of play it runs one step of a five-step cycle
// (story director, frog arrivals, production tick, objective check, zone events), so each
// step comes every 2.5 s. The production tick ripens the watered crops of all three zones,
// whichever is on screen, and hands ripe crops to the HUD's harvest columns through
// `gamestate.harvestready`.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Timer.h"
#include "engine/core/Variant.h"
#include "engine/render/Node2D.h"

namespace miravel {

class GameEvents : public mv::Node2D {
public:
    static constexpr double timeticker = 0.5;  // seconds between two ticks
    static constexpr int kHarvestSlotMax = 10;

    explicit GameEvents(std::string name = "Gameevents");

    // The step last run, 1 to 5; 0 before step 1. Not saved: a new game scene starts at 1.
    int eventcounter = 0;
    // The ticker's own generator (the zone events' spots and heights), apart from the shared
    // `gamestate.diceroll`; tests seed it.
    mv::Rng randomgen;

    // One tick; held (not caught up) in edit mode, outside "game" and "photocam" and in the
    // first steps of the step tutorial.
    void gameevents();

    void frogspawner();
    // Game.frogs = the frogs present.
    void updatefrogs();
    // How many frogs may be present at a level.
    static int frogcap(int64_t level);

    void productionticker();
    // Ripens one record by `coeff` (the zone's coefficient times the ad boost).
    void tickitem(mv::Variant& item, double coeff = 1.0);
    // Whether the HUD column of this crop type has a slot that takes its harvest.
    bool harvestready(const std::string& objecttype);
    // The crop's name on `harvestready`: "berrybush3" is sent as "berries3".
    static std::string harvestname(const std::string& objecttype);

    mv::Timer* eventstimer() const { return eventstimer_.get(); }

    void ready() override;

private:
    mv::Node* column(size_t index, const char* path);
    void ripe(const std::string& objecttype);
    mv::Task sendharvests(std::vector<std::string> names);
    int& frogcounter();
    // The child that runs a step; one console line the first time it is missing.
    template <class T>
    T* stepnode(bool& warned, const char* what);

    mv::Ref<mv::Timer> eventstimer_;
    // Found once per production tick; a column the HUD lacks takes every crop.
    std::array<mv::Ref<mv::Node>, 3> columns_;
    std::array<bool, 3> looked_{};
    std::vector<std::string> ripe_;  // harvests of this tick, sent on the next physics step
    int frogs_ = 0;                  // the count when the scene has no counters
    bool warned_story_ = false;
    bool warned_zone_ = false;
};

}  // namespace miravel
