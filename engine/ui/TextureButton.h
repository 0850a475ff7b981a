// A button drawn with pictures: normal, hover, pressed, disabled and a focus overlay.
// A click mask (a picture whose opaque pixels are the button) makes holes unclickable.
#pragma once

#include "engine/render/Texture.h"
#include "engine/ui/BaseButton.h"
#include "engine/ui/TextureRect.h"

namespace mv {

class TextureButton : public BaseButton {
public:
    explicit TextureButton(std::string name = "TextureButton");

    TextureRef get_normal_texture() const { return normal_; }
    void set_normal_texture(TextureRef t);
    TextureRef get_hover_texture() const { return hover_; }
    void set_hover_texture(TextureRef t) { hover_ = std::move(t); }
    TextureRef get_pressed_texture() const { return pressed_tex_; }
    void set_pressed_texture(TextureRef t) { pressed_tex_ = std::move(t); }
    TextureRef get_disabled_texture() const { return disabled_; }
    void set_disabled_texture(TextureRef t) { disabled_ = std::move(t); }
    // The pictures of a button drawn per state: `base`.png, `base`_hover.png, `base`_pressed.png
    // and `base`_disabled.png (the picture pipeline writes them side by side).
    void set_state_textures(const std::string& base);
    TextureRef get_focused_texture() const { return focused_; }
    void set_focused_texture(TextureRef t) { focused_ = std::move(t); }
    TextureRef get_click_mask() const { return mask_; }
    void set_click_mask(TextureRef t) { mask_ = std::move(t); }

    // Off: the minimum size is the normal picture's. On: the rect decides, pictures stretch.
    bool get_expand() const { return expand_; }
    void set_expand(bool on);
    TextureRect::Stretch get_stretch_mode() const { return stretch_; }
    void set_stretch_mode(TextureRect::Stretch s) { stretch_ = s; }
    void set_flip_h(bool on) { flip_h_ = on; }
    void set_flip_v(bool on) { flip_v_ = on; }

    // The picture for the current state (falls back to normal).
    Texture* current_texture() const;

    bool has_point(Vector2 local) const override;
    Vector2 get_minimum_size() const override;
    void draw_control(DrawContext& ctx) override;

private:
    Rect2 picture_rect(const Texture& t) const;

    TextureRef normal_, hover_, pressed_tex_, disabled_, focused_, mask_;
    TextureRect::Stretch stretch_ = TextureRect::Stretch::Scale;
    bool expand_ = false;
    bool flip_h_ = false;
    bool flip_v_ = false;
};

}  // namespace mv
