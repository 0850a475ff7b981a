// The player marker `Game/Level/YSort/Player`: the figure that stands for the player. It
// does not walk: asked to a place, it fades out, appears there and the view follows it.
// Each zone set-up puts it on the zone's start spot (setperson).
#pragma once

#include <string>

#include "engine/core/Task.h"
#include "engine/render/Node2D.h"
#include "game/core/ViewMover.h"

namespace miravel {

class PlayerMarker : public mv::Node2D {
public:
    static constexpr const char* kSceneKey = "Player/player";
    static constexpr const char* kPicture = "Player/zuzi.png";
    static constexpr double kSize = 0.7;  // the figure is drawn at 0.7 of its picture
    static constexpr double kFade = 0.2;

    explicit PlayerMarker(std::string name = "Player");

    // Jumps to a world point; only while the player is free in the world or the view glides.
    void walktoobject(mv::Vector2 pos);
    // "left" faces left; any other word faces right.
    void playerdir(const std::string& dir);
    bool facingleft() const { return get_scale().x < 0; }
    // Places and turns the marker for the zone on screen: "Zuzi", "Ekala" or "Taufik".
    void setperson(const std::string& name);

    static void register_scene();

    void enter_tree() override;

private:
    mv::Task jump(mv::Vector2 pos);
};

}  // namespace miravel
