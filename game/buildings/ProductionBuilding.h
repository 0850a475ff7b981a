// `productionbuilding`: a building of a zone's Utilities that the player clicks to open its
// full-screen panel. It walks the player marker to its door, turns the player, shows its
// characters as the story advances and plays their idle moves. The members differ in their
// gates (ProductionBuilding's virtuals), their characters and their pictures.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/input/InputEvent.h"
#include "engine/render/Node2D.h"
#include "game/core/ClickGuard.h"
#include "game/core/Selectable.h"

namespace mv {
class Area2D;
class Timer;
}  // namespace mv

namespace miravel {

class ProductionBuilding : public mv::Node2D, public ISelectable {
public:
    // Seconds between two chances of an idle move of the building's character.
    static constexpr double kIdleEvery = 5.0;

    explicit ProductionBuilding(std::string name = "Building");

    // The scene key of the panel and the way the player faces the door.
    std::string panelscene;
    std::string facing = "left";
    mv::Vector2 clickpos;
    // The character whose idle moves the timer plays.
    std::string idlecharacter;

    void ready() override;

    // The click area's input: a press stores its place, a release near it selects.
    void building_input(const mv::InputEvent& ev, int shape);
    void objectselected() override;

    // The idle timer's timeout: one time in two the character moves.
    void _on_animtimer_timeout();

protected:
    // The click handler's gate, before anything else: false swallows the event.
    virtual bool clickgate(const mv::InputEventMouseButton& ev);
    // Before the opening's own checks: false refuses.
    virtual bool gatebefore() { return true; }
    // After them: false refuses.
    virtual bool gateafter() { return true; }
    // After the walk and the turn, before the panel is made.
    virtual void afterwalk() {}
    // Sets the building up from the game state when it enters the scene.
    virtual void onenter() {}
    // The character's idle move.
    virtual void idlemove() {}
    // Step B4 (the console's boost) belongs to this member.
    virtual bool boosts() const { return true; }

    // Walks the player to `walktopos` and turns them to the door.
    void walkhere(bool turn = true);
    // Makes the panel of `scene` under Game/UI and returns it; nullptr (and one line) when the
    // scene is not registered.
    mv::Node* addpanel(const std::string& scene);
    // Shows another picture on the building's sprite.
    void setpicture(const std::string& path);
    // Shows or hides a child node; does nothing for one the scene lacks.
    void showpart(const std::string& path, bool on);
    // Plays one of a character part's animations, then `after` (an idle loop) when it ends.
    void playpart(const std::string& part, const std::string& anim, const std::string& after,
                  const std::string& showafter = "");

private:
    struct Pending {
        std::string anim, after, showafter;
    };
    std::map<std::string, Pending> pending_;
    ClickGuard click_;
};

// Game minutes since day 0: the stamp helper jobs and insect signs count in.
int64_t gameminutes();

}  // namespace miravel
