// What a host object (a pond, a frog seat) and the things that visit it or lie under it
// offer each other. Mixins, like IPlaceable: the frog that comes later implements IFrog on
// the node a host holds as its child "Frog"; until then hosts find a plain node there and
// skip the calls.
#pragma once

#include <string>

namespace miravel {

// The host side, as the frog uses it (the host's `placed` is ISpawnable's).
class IFrogHost {
public:
    virtual ~IFrogHost() = default;
    bool frogthere = false;  // set and cleared by the frog
    std::string insectjar;   // the jar type on the host's insect spot, "" for none
    // The frog has eaten the jar on the host.
    virtual void eatinsect() {}
    // A carried jar is dropped on the host's insect spot; false when the host refuses it
    // (a jar there already), and the jar stays with the player.
    virtual bool placeinsect(const std::string& jar) {
        if (!insectjar.empty()) return false;
        insectjar = jar;
        return true;
    }
};

// The frog node a host holds as its child "Frog".
class IFrog {
public:
    virtual ~IFrog() = default;
    // Ends the frog's stay (hosts call it when they are picked up).
    virtual void Frogtimer_timeout() = 0;
    // The host was turned; the argument is not used.
    virtual void flipfrog(bool flipped) = 0;
    // Lets a frog arrive on the host; false when it does not come.
    virtual bool frogspawn() = 0;
    // A jar was put on the host while the frog sits there: it may eat it (the host's
    // `insectjar`, then the host's eatinsect()).
    virtual void checkinsectjar() {}
};

// An insect sitting on a pond, under its "InsectPos".
class IPondInsect {
public:
    virtual ~IPondInsect() = default;
    // Starts the insect once the zone events have put it on its pond.
    virtual void spawninsect() = 0;
    virtual void insecttimerOUT() = 0;
};

// A brown spot (IBrownSpot) is declared with the placeables, in Placeable.h.

}  // namespace miravel
