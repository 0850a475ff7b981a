// A moving piece of a cutscene's picture (the heron, the crocodile, a frog, the bird, a
// mouth): named animations, each a strip of frames played at its own rate, looping or
// stopping on its last frame, with a notice when a stopping one ends.
#pragma once

#include <map>
#include <string>

#include "engine/core/Signal.h"
#include "engine/render/Sprite.h"

namespace miravel {

class CutscenePiece : public mv::Sprite {
public:
    explicit CutscenePiece(std::string name);

    // `strip`: a picture of `frames` frames side by side.
    void add(const std::string& name, const std::string& strip, int frames, double fps, bool loop);
    void play(const std::string& name);
    void pause() { paused_ = true; }
    void unpause() { paused_ = false; }
    bool is_paused() const { return paused_; }
    const std::string& animation() const { return current_; }
    int shown_frame() const { return frame_; }

    mv::Signal<std::string> animation_finished;

    void process(double dt) override;

private:
    struct Anim {
        mv::TextureRef strip;
        int frames = 1;
        double fps = 8;
        bool loop = true;
    };
    void show_frame(int f);

    std::map<std::string, Anim> anims_;
    std::string current_;
    double time_ = 0.0;
    int frame_ = 0;
    bool paused_ = false;
    bool ended_ = false;
};

}  // namespace miravel
