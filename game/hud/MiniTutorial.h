// The phone edition's mini tutorial `Game/UIpopups/satcheltutorial`: short pages, each a
// speech bubble pointing at one thing (a building, a HUD button, a pond), closed by the button
// the page offers. Pages come one at a time through the popup queue; closing one raises
// `tutofinished`, which the phase that asked for it waits on.
// Scene key "UI/satcheltutorial".
#pragma once

#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/ui/Control.h"
#include "game/core/GameState.h"
#include "game/hud/PopupTargets.h"

namespace miravel {

class MiniTutorial : public mv::Control, public IMiniTutorial {
public:
    static constexpr const char* kSceneKey = "UI/satcheltutorial";
    // Every page, in the order the two phases ask for them, then the ones asked alone.
    static const std::vector<std::string>& pages();
    // The bubble of a page ("theshack" shows "shack"); "" for a name that is no page.
    static std::string bubbleof(const std::string& page);

    explicit MiniTutorial(std::string name = "satcheltutorial");

    std::string currentpage;  // the page on show, "" between pages

    void displaythetuto(const std::string& tutoname) override;
    void menupressed(const std::string& action);
    void closetuto_pressed();
    void finishtuto();
    static std::string allocateID(const Array& objarray);
    void _on_viewport_resized();

    void ready() override;
    void process(double dt) override;
    static void register_scene();

private:
    mv::Task display(std::string page);
    mv::Task press(std::string action);
    mv::Task walkto(const char* building);
    mv::Task waitcamera();
    mv::Node* building(const char* part) const;
    Vector2 screenof(const mv::Node* world) const;
    Vector2 hudbutton(const char* unique, double fx, double fy) const;
    void enable(const char* button);
    void place(const std::string& bubble, Vector2 at);
    bool pressing_ = false;
    Vector2 window_{-1, -1};
};

}  // namespace miravel
