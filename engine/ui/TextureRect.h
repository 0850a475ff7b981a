// A picture in a control's rect, stretched, kept, centred or fitted by aspect.
#pragma once

#include "engine/render/AnimatedTexture.h"
#include "engine/render/Texture.h"
#include "engine/ui/Control.h"

namespace mv {

class TextureRect : public Control {
public:
    enum class Stretch : uint8_t {
        Scale,               // fill the rect
        Tile,                // repeat from the top-left
        Keep,                // natural size at the top-left
        KeepCentered,        // natural size, centred
        KeepAspect,          // fitted inside, top-left
        KeepAspectCentered,  // fitted inside, centred
        KeepAspectCovered,   // covers the rect, centred, the overflow cut
    };

    explicit TextureRect(std::string name = "TextureRect");

    TextureRef get_texture() const { return texture_; }
    void set_texture(TextureRef tex);
    // An animated picture: each draw shows its frame at the tree's time (see Sprite).
    const AnimatedTextureRef& get_animated_texture() const { return animated_; }
    void set_animated_texture(AnimatedTextureRef anim);
    Stretch get_stretch_mode() const { return stretch_; }
    void set_stretch_mode(Stretch s) { stretch_ = s; }
    // Off: the minimum size is the texture's size. On: the rect alone decides.
    bool get_expand() const { return expand_; }
    void set_expand(bool on);
    bool is_flipped_h() const { return flip_h_; }
    void set_flip_h(bool on) { flip_h_ = on; }
    bool is_flipped_v() const { return flip_v_; }
    void set_flip_v(bool on) { flip_v_ = on; }

    Vector2 get_minimum_size() const override;
    void draw_control(DrawContext& ctx) override;
    // Where the picture lands in local space, and which texture part shows (Tile aside).
    void get_draw_rects(Rect2& dest, Rect2& src) const;

private:
    TextureRef texture_;
    AnimatedTextureRef animated_;
    Stretch stretch_ = Stretch::Scale;
    bool expand_ = false;
    bool flip_h_ = false;
    bool flip_v_ = false;
};

}  // namespace mv
