// `trailerplayer`: the game's trailer from the title screen, played in a loop until the player
// presses something (a click, a pad button, any key), then back to the title.
#pragma once

#include "engine/core/Task.h"
#include "engine/ui/VideoStreamPlayer.h"

namespace miravel {

class Trailerplayer : public mv::VideoStreamPlayer {
public:
    static constexpr const char* kSceneKey = "Cutscenes/demo/trailerplayer";
    static constexpr const char* kVideo = "Cutscenes/demo/trailer.ogv";
    static constexpr double kLeave = 0.2;

    Trailerplayer();
    // The trailer is there to play (the title shows its button only then).
    static bool available();
    bool leaving() const { return leaving_; }

    static void register_scene();
    void ready() override;
    void input(const mv::InputEvent& ev) override;

private:
    void leave();
    mv::Task backtotitle();
    bool leaving_ = false;
};

}  // namespace miravel
