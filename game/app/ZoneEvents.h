// `Game/Gameevents/Zoneevents`: step 5 of the ticker's cycle, what brings the zone on screen
// to life every 2.5 s: an insect on a watered pond, a weed, the mole or the crab, leaves, a
// heron or a tumbleweed across the screen, the pond heron, and at night a firefly.
//
// Every chance is a `gamestate.diceroll` compared with a bound; spots and heights come from
// the ticker's own generator. Things a zone scene lacks are skipped, with one console line
// per zone load.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Signal.h"
#include "engine/core/Variant.h"
#include "game/core/TickerContracts.h"

namespace miravel {

class WetlandObject;

class ZoneEvents : public mv::Node, public IZoneEvents {
public:
    static constexpr const char* insectscene = "Wetlands/Insects/insect";
    static constexpr const char* weedscene = "Wetlands/Objects/weeds";
    static constexpr const char* objectlayer = "Game/Level/YSort/Wetland";
    static constexpr const char* pool = "Game/Level/Pool";
    static constexpr size_t weedmax = 40;  // home weeds and moles stop at this many records
    static constexpr int insectcapmax = 4;

    explicit ZoneEvents(std::string name = "Zoneevents");

    void wetlandevents() override;
    void bongevents() override;
    void groveevents() override;
    void fireflyevents() override;

    // The placed, watered ponds of the zone, gathered afresh by each zone's events.
    std::vector<mv::Ref<WetlandObject>> ponds;
    void gatherponds(bool home);
    // How many insects may sit on the ponds of a zone with `pondcount` ponds.
    static int insectcap(size_t pondcount);
    // The insect chance of every zone; false when the zone has no pond (its events stop).
    bool insectonpond(int cap);

    // A draw of n: 0 to n inclusive, `gamestate.diceroll` unless a test scripts `dice`.
    std::function<int(int)> dice;
    int draw(int n);
    // A whole-number point of the zone, x 50..2950 and y 50..1950, and a whole number in
    // [from, to], both from the ticker's generator (its own when not under a ticker).
    mv::Vector2 randompoint();
    int between(int from, int to);

    void ready() override;

private:
    int homecap() const;
    int& insectcounter();
    void putinsect(WetlandObject& pond);
    void popanimal(const char* name);
    void growweed();
    void flyovers();
    void pondheron();
    // A prop of Game/Level/Pool that can be started as T; nullptr (and one line) otherwise.
    template <class T>
    T* poolprop(const char* name);
    mv::Rng& generator();
    // One console line per missing thing per zone load.
    void absent(const std::string& what, const std::string& line);

    std::set<std::string> warned_;
    mv::Rng own_;
    int insects_ = 0;  // the count when the scene has no counters
};

}  // namespace miravel
