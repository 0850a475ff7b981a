/*
 * Chooses a texture for the button's draw state and places it with picture_rect. Hit testing uses
 * picture_rect too, so the click mask is spread over the place where the normal picture lands. The
 * normal picture is the first choice for the minimum size, so changing it or the expand flag
 * triggers an update.
 */
#include "engine/ui/TextureButton.h"

#include <algorithm>
#include <cmath>

namespace mv {

TextureButton::TextureButton(std::string name) : BaseButton(std::move(name)) {}

void TextureButton::set_normal_texture(TextureRef t) {
    normal_ = std::move(t);
    update_minimum_size();
}

void TextureButton::set_expand(bool on) {
    expand_ = on;
    update_minimum_size();
}

// Without expand, the first picture set among normal, pressed and hover decides; disabled and
// focus pictures have no say.
Vector2 TextureButton::get_minimum_size() const {
    if (expand_) return {};
    if (normal_) return normal_->get_size();
    if (pressed_tex_) return pressed_tex_->get_size();
    if (hover_) return hover_->get_size();
    return {};
}

Texture* TextureButton::current_texture() const {
    Texture* t = nullptr;
    switch (get_draw_mode()) {
        case DrawMode::Disabled: t = disabled_.get(); break;
        case DrawMode::Pressed: t = pressed_tex_.get(); break;
        // Falls back in two steps: the hover picture when there is no pressed one, then the normal
        // picture at the return.
        case DrawMode::HoverPressed: t = pressed_tex_ ? pressed_tex_.get() : hover_.get(); break;
        case DrawMode::Hover: t = hover_.get(); break;
        default: break;
    }
    return t ? t : normal_.get();
}

Rect2 TextureButton::picture_rect(const Texture& t) const {
    const Vector2 size = get_size();
    const Vector2 ts = t.get_size();
    // Without expand the stretch mode is ignored and the picture keeps its own size. Textures with
    // an empty side also leave here, before the divisions by ts.
    if (!expand_ || ts.x <= 0 || ts.y <= 0) return Rect2(Vector2(), expand_ ? size : ts);
    switch (stretch_) {
        case TextureRect::Stretch::Keep: return Rect2(Vector2(), ts);
        case TextureRect::Stretch::KeepCentered:
            return Rect2(Vector2(std::floor((size.x - ts.x) / 2), std::floor((size.y - ts.y) / 2)), ts);
        case TextureRect::Stretch::KeepAspect:
        case TextureRect::Stretch::KeepAspectCentered: {
            // The smaller ratio makes both sides fit: a 100 x 50 picture in an 80 x 80 button gets
            // k = 0.8 and becomes 80 x 40, centred at y = 20.
            const double k = std::min(size.x / ts.x, size.y / ts.y);
            const Vector2 fit = ts * k;
            return Rect2(stretch_ == TextureRect::Stretch::KeepAspectCentered ? (size - fit) * 0.5 : Vector2(), fit);
        }
        default: return Rect2(Vector2(), size);
    }
}

bool TextureButton::has_point(Vector2 local) const {
    if (!Control::has_point(local)) return false;
    if (!mask_ || mask_->width() <= 0 || mask_->height() <= 0) return true;
    // The mask covers the rect the normal picture is drawn in.
    const Rect2 r = normal_ ? picture_rect(*normal_) : Rect2(Vector2(), get_size());
    if (!r.has_area() || !r.has_point(local)) return false;
    // Scales from the drawn rect to mask pixels: with a mask 32 wide over a rect 64 wide starting
    // at x = 10, local x 42 reads column 16.
    const double mx = (local.x - r.position.x) * mask_->width() / r.size.x;
    const double my = (local.y - r.position.y) * mask_->height() / r.size.y;
    return mask_->is_pixel_opaque(static_cast<int>(mx), static_cast<int>(my));
}

void TextureButton::draw_control(DrawContext& ctx) {
    if (Texture* t = current_texture()) {
        const Rect2 r = picture_rect(*t);
        if (r.has_area()) ctx.draw_texture_rect(*t, r, Rect2(), Color(), flip_h_, flip_v_);
    }
    // Drawn after the state picture so it lies on top, and placed by its own size, which may
    // differ from that picture's.
    if (focused_ && has_focus()) {
        const Rect2 r = picture_rect(*focused_);
        if (r.has_area()) ctx.draw_texture_rect(*focused_, r, Rect2(), Color(), flip_h_, flip_v_);
    }
}

void TextureButton::set_state_textures(const std::string& base) {
    set_normal_texture(Texture::load(base + ".png"));
    set_hover_texture(Texture::load(base + "_hover.png"));
    set_pressed_texture(Texture::load(base + "_pressed.png"));
    set_disabled_texture(Texture::load(base + "_disabled.png"));
}

}  // namespace mv
