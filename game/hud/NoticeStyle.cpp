/*
 * Gives the notices one way to read a press and one look for their controls. The input helpers ask
 * the input map first and treat an unmapped action as not pressed. The styling helpers only set
 * properties on a control the caller owns, and several build on one another: shade() uses cover(),
 * which uses fill().
 */
#include "game/hud/NoticeStyle.h"

#include "engine/input/InputMap.h"
#include "engine/io/Translation.h"
#include "game/core/GameState.h"
#include "game/story/StoryStyle.h"

namespace miravel::notice {

namespace {
bool mapped(const char* action) { return mv::InputMap::singleton().has_action(action); }
}  // namespace

bool left_press(const mv::InputEvent& ev) {
    if (const auto* mb = ev.as<mv::InputEventMouseButton>())
        return mb->pressed && mb->button_index == mv::MOUSE_BUTTON_LEFT;
    return mapped("leftclick") && ev.is_action_pressed("leftclick");
}

bool action_pressed(const mv::InputEvent& ev, const char* action) {
    return mapped(action) && ev.is_action_pressed(action);
}

bool action_released(const mv::InputEvent& ev, const char* action) {
    return mapped(action) && ev.is_action_released(action);
}

bool key_press(const mv::InputEvent& ev) {
    const auto* k = ev.as<mv::InputEventKey>();
    // Echo events are left out, so a key held down counts once.
    return k && k->pressed && !k->echo;
}

void fill(mv::Control& c, mv::MouseFilter filter) {
    c.set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    c.set_mouse_filter(filter);
}

void cover(mv::Panel& p, mv::Color c) {
    fill(p);
    p.set_style(mv::StyleBox::flat(c));
}

void shade(mv::Panel& p) {
    const mv::Color ink = story_style::kInk;
    cover(p, mv::Color(ink.r, ink.g, ink.b, 0.28));
}

void backdrop(mv::TextureRect& r, const char* res_path) {
    fill(r);
    r.set_expand(true);
    r.set_texture(mv::Texture::load(res_path));
}

void picture(mv::TextureRect& r, const char* res_path, mv::Vector2 size) {
    // An empty path leaves the texture as it is and still applies the layout.
    if (*res_path) r.set_texture(mv::Texture::load(res_path));
    r.set_custom_minimum_size(size);
    r.set_expand(true);
    r.set_stretch_mode(mv::TextureRect::Stretch::KeepAspectCentered);
    r.set_h_size_flags(mv::SIZE_SHRINK_CENTER);
    r.set_mouse_filter(mv::MouseFilter::Ignore);
}

void action_button(mv::Button& b, const char* key, mv::Vector2 size) {
    story_style::sun_button(b);
    // Translated at this moment, and the button then holds the finished text.
    b.set_text(mv::translations().tr(key));
    b.set_custom_minimum_size(size);
}

void line(mv::Label& l, int size, bool bold) {
    l.set_font_size(size);
    l.set_bold(bold);
    l.set_font_color(story_style::kInk);
    l.set_h_align(mv::TextAlign::Center);
    l.set_autowrap(true);
    l.set_mouse_filter(mv::MouseFilter::Ignore);
}

void stretch(mv::Control& c) {
    if (!has_gamestate()) return;
    // The pivot comes from the current size, so the control must be sized first: 200 by 100 scales
    // about (100, 50).
    c.set_pivot_offset(c.get_size() / 2.0);
    c.set_scale(gamestate().getstretchvec());
}

}  // namespace miravel::notice
