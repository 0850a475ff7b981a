/*
 * Dresses the widgets of the story panels from one small palette: a paper frame, three kinds of
 * text and two kinds of button. The helpers that take a widget change it in place and keep no
 * state, so a scene builder can pass them straight to set(). Both buttons go through styled, which
 * derives edge and pressed shades from one face colour.
 */
#include "game/story/StoryStyle.h"

namespace miravel::story_style {

// Scales red, green and blue by 1 - by and keeps alpha: by = 0.5 turns a channel of 0.8 into 0.4.
// Nothing is clamped, so by belongs between 0 and 1.
mv::Color darker(mv::Color c, double by) { return mv::Color(c.r * (1 - by), c.g * (1 - by), c.b * (1 - by), c.a); }

mv::StyleBox paper(double margin) {
    // The outer 24 px on each side are not stretched; the default margin of 30 keeps content clear
    // of them.
    mv::StyleBox s = mv::StyleBox::nine_patch(mv::Texture::load("UI/editor/infopanel.png"), 24, 24, 24, 24);
    for (double& m : s.content_margin) m = margin;
    return s;
}

void paper_panel(mv::PanelContainer& p) {
    p.set_style(paper());
    p.set_mouse_filter(mv::MouseFilter::Stop);
}

void column(mv::VBoxContainer& c) {
    c.set_separation(12);
    c.set_mouse_filter(mv::MouseFilter::Ignore);
}

void body_text(mv::Label& l) {
    l.set_translate(false);
    l.set_font_size(20);
    l.set_font_color(kInk);
    l.set_autowrap(true);
    l.set_mouse_filter(mv::MouseFilter::Ignore);
}

void title_text(mv::Label& l) {
    l.set_translate(false);
    l.set_font_size(26);
    l.set_bold(true);
    l.set_font_color(darker(kEdge, 0.5));
    l.set_mouse_filter(mv::MouseFilter::Ignore);
}

void note_text(mv::Label& l) {
    l.set_font_size(16);
    l.set_font_color(darker(kEdge, 0.35));
    l.set_h_align(mv::TextAlign::Right);
    l.set_mouse_filter(mv::MouseFilter::Ignore);
}

namespace {
void styled(mv::Button& b, mv::Color face, int size) {
    using mv::ButtonStyle;
    const mv::Color edge = darker(face, 0.35);
    b.set_font_size(size);
    b.set_bold(true);
    b.set_style(ButtonStyle::Normal, mv::StyleBox::flat(face, 10, 2, edge));
    b.set_style(ButtonStyle::Hover, mv::StyleBox::flat(face.lerp(mv::Color(1, 1, 1), 0.3), 10, 2, edge));
    mv::StyleBox pressed = mv::StyleBox::flat(darker(face, 0.12), 10, 2, darker(face, 0.45));
    // With 4 px above and none below, the centre of the content area moves down by half the
    // difference.
    pressed.content_margin[1] = 4;  // the label sits 2 px lower
    pressed.content_margin[3] = 0;
    b.set_style(ButtonStyle::Pressed, pressed);
    b.set_style(ButtonStyle::Disabled, mv::StyleBox::flat(mv::Color(0.86, 0.84, 0.8), 10, 2, mv::Color(0.7, 0.68, 0.64)));
    for (auto st : {ButtonStyle::Normal, ButtonStyle::Hover, ButtonStyle::Pressed}) b.set_font_color(st, kInk);
    b.set_font_color(ButtonStyle::Disabled, mv::Color(0.6, 0.57, 0.53));
    b.set_focus_mode(mv::FocusMode::None);
    b.set_action_mode(mv::BaseButton::ActionMode::ButtonRelease);
}
}  // namespace

void sun_button(mv::Button& b) { styled(b, kSun, 20); }

void list_button(mv::Button& b) {
    const mv::Color face = kCream.lerp(kEdge, 0.18);
    // Must come before the loop, which reads these styles back to widen their left margin. styled
    // sets no Toggled style, so the loop builds that one itself.
    styled(b, face, 17);
    // Room for the text on the left; the open entry wears the highlight.
    for (auto st : {mv::ButtonStyle::Normal, mv::ButtonStyle::Hover, mv::ButtonStyle::Pressed, mv::ButtonStyle::Toggled}) {
        mv::StyleBox s = st == mv::ButtonStyle::Toggled ? mv::StyleBox::flat(kSun, 10, 2, darker(kSun, 0.35))
                                                        : b.get_style(st);
        s.content_margin[0] = 14;
        b.set_style(st, s);
    }
    b.set_font_color(mv::ButtonStyle::Toggled, kInk);
    b.set_toggle_mode(true);
    b.set_text_align(mv::TextAlign::Left);
}

}  // namespace miravel::story_style
