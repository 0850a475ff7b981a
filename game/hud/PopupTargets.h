// What the popup queue calls on the popups it opens that live in other parts of the game:
// the event card at Game/UIpopups/Events and the mini tutorial at
// Game/UIpopups/satcheltutorial. A node of that name that lacks the interface is skipped
// with one console line.
#pragma once

#include <string>

namespace miravel {

class IEventCard {
public:
    virtual ~IEventCard() = default;
    virtual void setupevent(const std::string& name) = 0;
    // A card on show, and closing it (travel closes it before the zone changes).
    virtual bool eventisON() const { return false; }
    virtual void closeevent() {}
};

class IMiniTutorial {
public:
    virtual ~IMiniTutorial() = default;
    virtual void displaythetuto(const std::string& name) = 0;
};

}  // namespace miravel
