// The loading screen, component "UI/loadscreen": a full-window cover with a frog asleep on
// a lily pad, shown while a zone is set up. It lives with the game scene and answers
// gamestate.loadingscreen: shown at once and faded in, or faded out and then hidden. It starts
// shown, so the game scene stays covered until its first zone is built. It is a
// layer of its own above the HUD and the popups, so the camera never moves it.
#pragma once

#include <string>

#include "engine/core/SceneBuilder.h"
#include "engine/core/Tween.h"
#include "engine/render/CanvasLayer.h"
#include "engine/ui/TextureRect.h"

namespace miravel {

class Loadscreen : public mv::CanvasLayer {
public:
    static constexpr double kFade = 0.1;
    static constexpr double kFrogAt = 0.75;  // of the window, both ways
    static constexpr double kFrogW = 360, kFrogH = 240;
    static constexpr int kLayer = 20;
    static constexpr const char* kScene = "UI/loadscreen";

    explicit Loadscreen(std::string name = "loadscreen");
    static void register_scene();

    void loader(bool shown);
    // The part that fades: the cover and everything on it.
    mv::Control* screen() const { return screen_.get(); }
    void place_frog();
    // The cover itself, for the screens before the game scene that show the same curtain.
    static mv::NodeSpec cover(const char* name);
    static void place_frog(mv::Control& screen);

    void enter_tree() override;
    void ready() override;

private:
    mv::Ref<mv::Control> screen_, frog_;
    mv::Ref<mv::Tween> fade_;
};

}  // namespace miravel
