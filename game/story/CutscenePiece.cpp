/*
 * Plays named frame strips on a sprite. add() files each strip by name, play() picks one and
 * restarts it, and process() turns elapsed time into a frame number until a non-looping strip
 * ends.
 */
#include "game/story/CutscenePiece.h"

#include <cmath>

#include "engine/core/Console.h"

namespace miravel {

CutscenePiece::CutscenePiece(std::string name) : mv::Sprite(std::move(name)) {}

void CutscenePiece::add(const std::string& name, const std::string& strip, int frames, double fps, bool loop) {
    Anim a;
    a.strip = mv::Texture::load(strip);
    if (!a.strip) mv::print_line("cutscene: no picture " + strip + " for " + this->name() + " " + name);
    a.frames = frames < 1 ? 1 : frames;
    a.fps = fps;
    a.loop = loop;
    anims_[name] = a;
}

void CutscenePiece::play(const std::string& name) {
    auto it = anims_.find(name);
    if (it == anims_.end()) {
        mv::print_line("cutscene: " + this->name() + " has no animation " + name);
        return;
    }
    current_ = name;
    time_ = 0.0;
    ended_ = false;
    paused_ = false;
    set_texture(it->second.strip);
    set_hframes(it->second.frames);
    show_frame(0);
}

void CutscenePiece::show_frame(int f) {
    frame_ = f;
    set_frame(f);
}

void CutscenePiece::process(double dt) {
    if (paused_ || ended_ || current_.empty()) return;
    const Anim& a = anims_[current_];
    time_ += dt;
    int f = static_cast<int>(std::floor(time_ * a.fps));
    if (f >= a.frames) {
        if (a.loop) {
            // A loop wraps by remainder: 4 frames at 8 fps, 0.6 s in, give floor(4.8) = 4, so
            // frame 0.
            f %= a.frames;
        } else {
            show_frame(a.frames - 1);
            // Set before the signal, so a listener that calls play() clears it again and the new
            // animation runs.
            ended_ = true;
            animation_finished.emit(current_);
            return;
        }
    }
    if (f != frame_) show_frame(f);
}

}  // namespace miravel
