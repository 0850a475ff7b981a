/*
 * Keeps a list of frame pictures and picks one from a time in seconds, bumping a version whenever
 * the list is altered.
 */
#include "engine/render/AnimatedTexture.h"

#include <algorithm>
#include <cmath>

namespace mv {

namespace {
// Handed out by reference for a bad index, so it has to outlive the call.
const TextureRef kNone;
}

AnimatedTexture::AnimatedTexture(int frames, double fps) {
    set_frames(frames);
    set_fps(fps);
}

void AnimatedTexture::set_frames(int n) {
    // At least one frame is kept, which lets texture_at() use front() unchecked.
    frames_.resize(static_cast<size_t>(std::clamp(n, 1, kMaxFrames)));
    ++version_;
}

const TextureRef& AnimatedTexture::get_frame_texture(int i) const {
    if (i < 0 || i >= get_frames()) return kNone;
    return frames_[static_cast<size_t>(i)];
}

void AnimatedTexture::set_frame_texture(int i, TextureRef tex) {
    if (i < 0 || i >= get_frames()) return;
    frames_[static_cast<size_t>(i)] = std::move(tex);
    ++version_;
}

int AnimatedTexture::frame_at(double time) const {
    const int n = get_frames();
    if (n <= 1 || fps_ <= 0 || !std::isfinite(time) || time < 0) return 0;
    // With 4 frames at 6 fps, 1.5 s gives floor(9) % 4, frame 1. The 64-bit step keeps long times
    // from overflowing int before the modulo.
    return static_cast<int>(static_cast<int64_t>(std::floor(time * fps_)) % n);
}

const TextureRef& AnimatedTexture::texture_at(double time) const {
    const TextureRef& t = frames_[static_cast<size_t>(frame_at(time))];
    return t ? t : frames_.front();
}

Vector2 AnimatedTexture::get_size() const {
    for (const TextureRef& t : frames_)
        if (t) return t->get_size();
    return {};
}

}  // namespace mv
