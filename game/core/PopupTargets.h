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

// The classic step tutorial at Game/UIpopups/Tutorial/TutoEvents, as a card reaches it.
class IClassicTutorial {
public:
    virtual ~IClassicTutorial() = default;
    virtual void biodiversity() = 0;
};

// The album, whose journal viewer replays a cutscene and hears of its end.
class ICutsceneViewer {
public:
    virtual ~ICutsceneViewer() = default;
    virtual void stopcutscene() = 0;
};

class IMiniTutorial {
public:
    virtual ~IMiniTutorial() = default;
    virtual void displaythetuto(const std::string& name) = 0;
};

}  // namespace miravel
