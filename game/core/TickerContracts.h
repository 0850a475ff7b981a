// What the ticker (GameEvents) reads and calls on the pieces around it. Mixins, like
// HostContracts.h: the game scene root carries the zone counters, the HUD's harvest buttons
// are harvest slots, and the story director and the zone events are children of the ticker
// node. A piece that is not there yet is skipped.
#pragma once

#include <string>

namespace miravel {

// The living things of the zone on screen, kept by the game scene root `Game`; every zone
// set-up puts them back to 0.
// The game scene root as the story reaches it: the zone's next song.
class ISongBox {
public:
    virtual ~ISongBox() = default;
    virtual void songbox() = 0;
};

class ZoneCounters {
public:
    virtual ~ZoneCounters() = default;
    int insects = 0;  // insects on ponds
    int animals = 0;
    int frogs = 0;  // frogs present, counted by the frog arrivals
};

// One button of a harvest column of the HUD (Game/UI/%wetlandgrid, ...). Whether it is
// shown is its own visibility.
class IHarvestSlot {
public:
    virtual ~IHarvestSlot() = default;
    std::string type;  // the resource held, "" when free
    int quantity = 0;  // 0 to 10
    bool harvesting = false;  // a press is being collected
};

// Step 1 of the cycle.
class IStoryDirector {
public:
    virtual ~IStoryDirector() = default;
    virtual void narrativeevents() = 0;
};

// Step 5 of the cycle: the events of the zone on screen, then the night fireflies.
class IZoneEvents {
public:
    virtual ~IZoneEvents() = default;
    virtual void wetlandevents() = 0;
    virtual void bongevents() = 0;
    virtual void groveevents() = 0;
    virtual void fireflyevents() = 0;
};

}  // namespace miravel
