// The popup queue, the layer Game/UIpopups above the world: dialogues, event cards, tips and
// mini-tutorial pages arrive on gamestate.UIpopup as [kind, payload] and wait here in arrival
// order; twice a second the oldest opens when the game is free, so two popups never open
// over one another or over a panel in use. Its children are the popups it opens (the
// dialogue box, the event card, the tip pop-up, the mini tutorial) and its timer.
#pragma once

#include <string>

#include "engine/core/Timer.h"
#include "engine/core/Variant.h"
#include "engine/render/CanvasLayer.h"

namespace miravel {

class PopupQueue : public mv::CanvasLayer {
public:
    static constexpr double kCheckEvery = 0.5;
    static constexpr int kLayer = 5;
    static constexpr const char* kScene = "UI/UIpopups";

    explicit PopupQueue(std::string name = "UIpopups");
    // "UI/UIpopups": the queue with its timer, the dialogue box and the tip pop-up; the event
    // card ("UI/Events") and the mini tutorial ("UI/satcheltutorial") join when registered.
    static void register_scene();

    // Pending [kind, payload] requests, oldest first. The step tutorial removes queued tips
    // from here by their key.
    mv::Array popupstack;

    void addtostack(const std::string& kind, const mv::Variant& payload);
    void addtostack(const mv::Array& event);
    // Opens the oldest request when the game is free; at most one per call.
    void checkifpossible();
    // Takes the request out of the queue, then hands it to its popup.
    void triggerevent(const mv::Array& event);
    // Whether the oldest request may open now.
    bool may_open_oldest() const;

    void enter_tree() override;
    void ready() override;

private:
    mv::Ref<mv::Timer> timer_;
};

}  // namespace miravel
