// What the zone events start on the ambient things of a zone: the animals that pop up, the
// props that drift or fly across, and the heron of a big pond. Mixins, like HostContracts.h;
// each thing has one start operation and keeps its own name in `gamestate.currentevents`
// while it runs. A zone scene without one of them simply never shows it.
#pragma once

#include "engine/core/Variant.h"

namespace miravel {

// The mole (home) and the crab (Mangrove): nodes "Mole" and "Crab" of the group "animal".
// The caller moves it to its spot first; it gives up by itself on an obstacle.
class IGroundAnimal {
public:
    virtual ~IGroundAnimal() = default;
    virtual void kikoo() = 0;
};

// `Game/Level/Pool/Leaves`: three leaves blown across the home wetland at height y.
class IDriftingLeaves {
public:
    virtual ~IDriftingLeaves() = default;
    virtual void launchleaf(int y) = 0;
};

// `Game/Level/Pool/Tumbleweed`: rolls through the Billabong from `point`.
class ITumbleweed {
public:
    virtual ~ITumbleweed() = default;
    virtual void launchleaf(mv::Vector2 point) = 0;
};

// `Game/Level/Pool/Heron`: flies over the home zone at height y.
class IHeronFlyover {
public:
    virtual ~IHeronFlyover() = default;
    virtual void flyover(int y) = 0;
};

// The child "heron" of a "megapond3": one visit of the pond heron.
class IPondHeron {
public:
    virtual ~IPondHeron() = default;
    virtual void heronappears() = 0;
};

}  // namespace miravel
