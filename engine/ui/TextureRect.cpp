/*
 * Places a texture in the control's rect by stretch mode and draws it. get_draw_rects computes one
 * destination and source pair, which draw_control uses for every mode except Tile; that one
 * repeats the texture in its own loop. Animation frames pass through set_texture, so drawing and
 * minimum size both follow the current frame.
 */
#include "engine/ui/TextureRect.h"

#include <algorithm>
#include <cmath>

namespace mv {

TextureRect::TextureRect(std::string name) : Control(std::move(name)) {}

void TextureRect::set_texture(TextureRef tex) {
    const Vector2 before = texture_ ? texture_->get_size() : Vector2();
    texture_ = std::move(tex);
    const Vector2 after = texture_ ? texture_->get_size() : Vector2();
    // Frames of equal size can be swapped on each draw without asking for a new layout.
    if (before != after && !expand_) update_minimum_size();
}

void TextureRect::set_animated_texture(AnimatedTextureRef anim) {
    animated_ = std::move(anim);
    // Showing the first frame now gives a minimum size before the first draw. A null animation
    // leaves the last picture in place.
    if (animated_) set_texture(animated_->texture_at(0));
}

void TextureRect::set_expand(bool on) {
    expand_ = on;
    update_minimum_size();
}

Vector2 TextureRect::get_minimum_size() const {
    if (expand_ || !texture_) return {};
    return texture_->get_size();
}

void TextureRect::get_draw_rects(Rect2& dest, Rect2& src) const {
    const Vector2 size = get_size();
    const Vector2 tex = texture_ ? texture_->get_size() : Vector2();
    src = Rect2(Vector2(), tex);
    dest = Rect2(Vector2(), size);
    if (tex.x <= 0 || tex.y <= 0) return;
    switch (stretch_) {
        case Stretch::Scale:
        case Stretch::Tile:
            break;
        case Stretch::Keep:
            dest = Rect2(Vector2(), tex);
            break;
        case Stretch::KeepCentered:
            dest = Rect2(((size - tex) * 0.5).x, ((size - tex) * 0.5).y, tex.x, tex.y);
            // Whole positions, also when the texture is larger: 15 wide in a rect of 10 starts at
            // -3, from -2.5.
            dest.position = Vector2(std::floor(dest.position.x), std::floor(dest.position.y));
            break;
        case Stretch::KeepAspect:
        case Stretch::KeepAspectCentered: {
            const double k = std::min(size.x / tex.x, size.y / tex.y);
            const Vector2 fit = tex * k;
            Vector2 at;
            if (stretch_ == Stretch::KeepAspectCentered) at = (size - fit) * 0.5;
            dest = Rect2(at, fit);
            break;
        }
        case Stretch::KeepAspectCovered: {
            // The larger ratio leaves no gap, and the overflow is cut from the source: a 100 x 100
            // texture in a 200 x 100 rect gets k = 2 and shows 100 x 50 texture pixels starting at
            // y = 25.
            const double k = std::max(size.x / tex.x, size.y / tex.y);
            const Vector2 shown = size / k;  // texture pixels that fit the rect
            src = Rect2((tex - shown) * 0.5, shown);
            break;
        }
    }
}

void TextureRect::draw_control(DrawContext& ctx) {
    if (animated_) set_texture(animated_->texture_at(ctx.time));
    if (!texture_) return;
    Texture& tex = *texture_;
    Rect2 dest, src;
    get_draw_rects(dest, src);
    if (stretch_ != Stretch::Tile) {
        if (dest.has_area() && src.has_area()) ctx.draw_texture_rect(tex, dest, src, Color(), flip_h_, flip_v_);
        return;
    }
    const double tw = tex.width(), th = tex.height();
    // A zero step would keep the loops below from ending.
    if (tw <= 0 || th <= 0) return;
    const Vector2 size = get_size();
    for (double y = 0; y < size.y; y += th) {
        for (double x = 0; x < size.x; x += tw) {
            // Edge tiles are cropped, not squeezed: 40-wide tiles in a rect of 100 come out 40, 40
            // and 20 wide.
            const double w = std::min(tw, size.x - x), h = std::min(th, size.y - y);
            ctx.draw_texture_rect(tex, Rect2(x, y, w, h), Rect2(0, 0, w, h), Color(), flip_h_, flip_v_);
        }
    }
}

}  // namespace mv
