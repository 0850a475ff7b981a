// A picture of several frames played at a steady rate, shared by the nodes that show it
// (Sprite, TextureRect). Whoever fills it may do so after the holders got it: each frame shows
// as soon as it has a picture, so a picture baked over a few frames needs no second hand-over.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Texture.h"

namespace mv {

class AnimatedTexture {
public:
    static constexpr int kMaxFrames = 256;

    explicit AnimatedTexture(int frames = 1, double fps = 6.0);

    int get_frames() const { return static_cast<int>(frames_.size()); }
    // Clamped to 1..kMaxFrames; frames past the new count are dropped, new ones start empty.
    void set_frames(int n);
    // Null when i is out of range or the frame has no picture yet.
    const TextureRef& get_frame_texture(int i) const;
    void set_frame_texture(int i, TextureRef tex);  // ignored out of range
    double get_fps() const { return fps_; }
    void set_fps(double fps) { fps_ = fps < 0 ? 0 : fps; }

    // The frame on show at `time` seconds (0 at fps 0 or with one frame).
    int frame_at(double time) const;
    // Its picture; an empty frame falls back to frame 0's, null when that is empty too.
    const TextureRef& texture_at(double time) const;
    // The first filled frame's size (frames of one picture share a size); zero when none is.
    Vector2 get_size() const;
    // Bumps at every change, so holders can tell a refill.
    uint64_t version() const { return version_; }

private:
    std::vector<TextureRef> frames_;
    double fps_ = 6.0;
    uint64_t version_ = 0;
};

using AnimatedTextureRef = std::shared_ptr<AnimatedTexture>;

}  // namespace mv
