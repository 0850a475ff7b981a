/*
 * Applies the HUD's shared look to nodes the caller passes in; no node is created and no state is
 * kept. Both public label helpers go through ink_label for size, colour and centring, then set
 * their own translation mode. The button and picture helpers fix a square size and keep the
 * artwork's proportions inside it.
 */
#include "game/hud/HudStyle.h"

#include "engine/render/Texture.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextureButton.h"
#include "engine/ui/TextureRect.h"

namespace miravel::hudstyle {

mv::Color ink() { return mv::Color::from_hex("#3B2F2A"); }
mv::Color refuse() { return mv::Color::from_hex("#C8455A"); }
mv::Color edge() { return mv::Color::from_hex("#C9A97A"); }
mv::Color highlight() { return mv::Color::from_hex("#F6C85F"); }

namespace {
// Ignoring the mouse lets a label lie over a button without taking its clicks.
void ink_label(mv::Label& l, int px) {
    l.set_font_size(px);
    l.set_font_color(ink());
    l.set_h_align(mv::TextAlign::Center);
    l.set_v_align(mv::VAlign::Center);
    l.set_mouse_filter(mv::MouseFilter::Ignore);
}
}  // namespace

void number_label(mv::Label& l, int px) {
    ink_label(l, px);
    l.set_translate(false);
    l.set_bold(true);
}

void text_label(mv::Label& l, int px, const std::string& key) {
    ink_label(l, px);
    l.set_translate(true);
    l.set_text(key);
}

void round_button(mv::TextureButton& b, const std::string& glyph, double size) {
    const std::string base = "UI/hud/" + glyph;
    b.set_state_textures(base);
    b.set_expand(true);
    b.set_stretch_mode(mv::TextureRect::Stretch::KeepAspectCentered);
    b.set_custom_minimum_size({size, size});
    b.set_size({size, size});
    // With the pivot at the middle, scaling stays centred: size 64 gives a pivot of 32, 32.
    b.set_pivot_offset({size / 2, size / 2});
    b.set_focus_mode(mv::FocusMode::All);
}

void fitted_picture(mv::TextureRect& t, const std::string& path, double size) {
    // An empty path leaves the current texture in place, while the sizing below still applies.
    if (!path.empty()) t.set_texture(mv::Texture::load(path));
    t.set_expand(true);
    t.set_stretch_mode(mv::TextureRect::Stretch::KeepAspectCentered);
    t.set_custom_minimum_size({size, size});
    t.set_size({size, size});
    t.set_mouse_filter(mv::MouseFilter::Ignore);
}

}  // namespace miravel::hudstyle
