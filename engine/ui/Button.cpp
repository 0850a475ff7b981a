/*
 * Measures and draws a button whose row is an optional leading area, an icon and a text, placed
 * inside the style box of the current state. Setters that affect the size call
 * update_minimum_size(), while state and colour are read afresh at each draw. get_minimum_size()
 * and draw_control() add up the same parts and must stay in step. CheckBox reuses all of it by
 * filling the leading area with its box and tick.
 */
#include "engine/ui/Button.h"

#include <algorithm>
#include <cmath>

#include "engine/io/Translation.h"
#include "engine/ui/TextDraw.h"

namespace mv {

namespace {
size_t idx(ButtonStyle s) { return static_cast<size_t>(s); }

StyleBox padded(StyleBox s) {
    s.content_margin[SIDE_LEFT] = s.content_margin[SIDE_RIGHT] = 8;
    s.content_margin[SIDE_TOP] = s.content_margin[SIDE_BOTTOM] = 4;
    return s;
}
}  // namespace

Button::Button(std::string name, std::string text) : BaseButton(std::move(name)), text_(std::move(text)) {
    const Color edge(0.38, 0.43, 0.52, 1);
    styles_[idx(ButtonStyle::Normal)] = padded(StyleBox::flat(Color(0.22, 0.25, 0.30, 1), 4, 1, edge));
    styles_[idx(ButtonStyle::Hover)] = padded(StyleBox::flat(Color(0.29, 0.33, 0.40, 1), 4, 1, edge));
    styles_[idx(ButtonStyle::Pressed)] = padded(StyleBox::flat(Color(0.14, 0.17, 0.21, 1), 4, 1, edge));
    styles_[idx(ButtonStyle::Disabled)] =
        padded(StyleBox::flat(Color(0.2, 0.2, 0.2, 0.6), 4, 1, Color(0.3, 0.3, 0.3, 0.6)));
    // The focus style is a border only, since it is painted last, over the text and icon.
    StyleBox focus = StyleBox::flat(Color(0, 0, 0, 0), 4, 2, Color(0.85, 0.9, 1.0, 0.75));
    focus.draw_center = false;
    styles_[idx(ButtonStyle::Focus)] = focus;
    styles_[idx(ButtonStyle::Toggled)] = styles_[idx(ButtonStyle::Pressed)];
    // Marks Normal to Focus as set and leaves Toggled unset, so that it keeps following Pressed in
    // set_style().
    for (size_t i = 0; i < idx(ButtonStyle::Toggled); ++i) style_set_[i] = true;
    // Indexed in the order Normal, Hover, Pressed, Disabled; draw_control() picks its index by the
    // same order.
    font_colors_[0] = Color(0.9, 0.9, 0.9, 1);
    font_colors_[1] = Color(1, 1, 1, 1);
    font_colors_[2] = Color(0.8, 0.8, 0.8, 1);
    font_colors_[3] = Color(0.55, 0.55, 0.55, 0.8);
}

void Button::set_text(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    update_minimum_size();
}

// Looked up at each call rather than stored, so the result follows the translations in force at
// that moment.
std::string Button::get_displayed_text() const { return translate_ ? translations().tr(text_) : text_; }

void Button::set_translate(bool on) {
    translate_ = on;
    update_minimum_size();
}

void Button::set_icon(TextureRef tex) {
    icon_ = std::move(tex);
    update_minimum_size();
}

void Button::set_expand_icon(bool on) {
    expand_icon_ = on;
    update_minimum_size();
}

void Button::set_font_size(int px) {
    text_style_.size = Fonts::clamp_size(px);
    update_minimum_size();
}

void Button::set_bold(bool on) {
    text_style_.weight = on ? FontWeight::Bold : FontWeight::Regular;
    update_minimum_size();
}

void Button::set_font_color(ButtonStyle state, Color c) {
    const size_t i = idx(state);
    if (i < 4) font_colors_[i] = c;
}

// Focus and Toggled have no colour of their own: reading them gives Pressed's, and setting them is
// ignored.
Color Button::get_font_color(ButtonStyle state) const {
    const size_t i = idx(state);
    return i < 4 ? font_colors_[i] : font_colors_[2];
}

void Button::set_style(ButtonStyle state, const StyleBox& s) {
    const size_t i = idx(state);
    if (i >= idx(ButtonStyle::Count)) return;
    styles_[i] = s;
    style_set_[i] = true;
    // Until Toggled gets a style of its own, each new Pressed style is copied into it. After that
    // the two are independent.
    if (state == ButtonStyle::Pressed && !style_set_[idx(ButtonStyle::Toggled)])
        styles_[idx(ButtonStyle::Toggled)] = s;
    // Only the Normal style enters the minimum size, so the other states need no new measurement.
    if (state == ButtonStyle::Normal) update_minimum_size();
}

const StyleBox& Button::get_style(ButtonStyle state) const {
    // Clamped so that Count, which has no array slot, reads Toggled instead of running past the
    // end.
    const size_t i = std::min(idx(state), idx(ButtonStyle::Toggled));
    return styles_[i];
}

void Button::set_clip_text(bool on) {
    clip_text_ = on;
    update_minimum_size();
}

void Button::set_icon_separation(double px) {
    icon_sep_ = px;
    update_minimum_size();
}

ButtonStyle Button::current_style() const {
    switch (get_draw_mode()) {
        case DrawMode::Disabled: return ButtonStyle::Disabled;
        case DrawMode::Hover: return ButtonStyle::Hover;
        case DrawMode::HoverPressed: return ButtonStyle::Toggled;
        case DrawMode::Pressed:
            // DrawMode::Pressed stands both for a button held down and for one toggled on without
            // hover; is_pressing() tells them apart.
            return (is_toggle_mode() && is_pressed() && !is_pressing()) ? ButtonStyle::Toggled : ButtonStyle::Pressed;
        default: return ButtonStyle::Normal;
    }
}

TextRequest Button::text_request(const std::string& shown) const {
    TextRequest r;
    r.text = shown;
    r.style = text_style_;
    return r;
}

// Sums the row and adds the Normal style's minimum in every state, so hovering or pressing does
// not resize the button. A text 60 wide with an icon 16 wide and a separation of 4 needs 80 before
// the style is added. Clipped text and an expanding icon ask for no width, and an empty text still
// keeps one line of height.
Vector2 Button::get_minimum_size() const {
    const std::string shown = get_displayed_text();
    const auto layout = TextCache::get().layout(text_request(shown));
    double w = leading_width();
    double h = layout->metrics.line_height;
    if (!clip_text_) w += layout->width;
    if (icon_ && !expand_icon_) {
        w += icon_->width() + (shown.empty() ? 0.0 : icon_sep_);
        h = std::max<double>(h, icon_->height());
    }
    return Vector2(w, h) + styles_[idx(ButtonStyle::Normal)].get_minimum_size();
}

void Button::draw_control(DrawContext& ctx) {
    const Rect2 rect(Vector2(), get_size());
    const ButtonStyle st = current_style();
    const StyleBox& style = styles_[idx(st)];
    // A flat button skips only the painting; the style's margins still place the content.
    if (!flat_) style.draw(ctx, rect);
    const Rect2 content = style.content_rect(rect);

    const std::string shown = get_displayed_text();
    const TextRequest req = text_request(shown);
    std::shared_ptr<const TextLayout> layout;
    if (!shown.empty()) layout = TextCache::get().layout(req);
    const double text_w = layout ? layout->width : 0.0;
    Vector2 icon_size;
    if (icon_) {
        icon_size = icon_->get_size();
        // Scales by height and keeps the proportions: a 32x64 icon in a content height of 16
        // becomes 8x16. The height test avoids dividing by zero.
        if (expand_icon_ && icon_size.y > 0) icon_size = Vector2(icon_size.x * content.size.y / icon_size.y, content.size.y);
    }
    const double lead = leading_width();
    const double gap = (icon_ && !shown.empty()) ? icon_sep_ : 0.0;
    const double total = lead + icon_size.x + gap + text_w;
    double x = content.position.x;
    if (align_ == TextAlign::Center) x += std::floor((content.size.x - total) / 2);
    else if (align_ == TextAlign::Right) x = content.end().x - total;
    // A row wider than the content starts at the left edge and runs over on the right, whatever
    // the alignment.
    x = std::max(x, content.position.x);

    if (clip_text_) ctx.renderer.push_clip_rect(get_screen_rect());
    if (lead > 0) draw_leading(ctx, Rect2(x, content.position.y, lead, content.size.y));
    x += lead;
    if (icon_) {
        const double y = content.position.y + std::floor((content.size.y - icon_size.y) / 2);
        const Color tint = is_disabled() ? Color(1, 1, 1, 0.5) : Color();
        ctx.draw_texture_rect(*icon_, Rect2(x, y, icon_size.x, icon_size.y), Rect2(), tint);
        x += icon_size.x + gap;
    }
    if (layout && layout->width > 0) {
        const double y = content.position.y + std::floor((content.size.y - layout->height) / 2);
        size_t ci = 0;
        switch (get_draw_mode()) {
            case DrawMode::Hover: ci = 1; break;
            case DrawMode::Pressed: case DrawMode::HoverPressed: ci = 2; break;
            case DrawMode::Disabled: ci = 3; break;
            default: ci = 0;
        }
        TextPaint paint;
        paint.color = font_colors_[ci];
        draw_text(ctx, req, [x, y](const TextLayout&) { return Vector2(x, y); }, paint);
    }
    // Popped before the focus border is drawn, so the clip does not apply to the border.
    if (clip_text_) ctx.renderer.pop_clip_rect();
    if (has_focus() && !is_disabled()) styles_[idx(ButtonStyle::Focus)].draw(ctx, rect);
}

const Node::Properties& Button::class_properties() {
    static const Properties table = Properties::declare<Button>("Button", BaseButton::class_properties())
        .add("text", &Button::text_, &Button::set_text);
    return table;
}

// ------------------------------------------------------------------ CheckBox

CheckBox::CheckBox(std::string name, std::string text) : Button(std::move(name), std::move(text)) {
    set_toggle_mode(true);
    set_text_align(TextAlign::Left);
    StyleBox plain = StyleBox::empty();
    plain.content_margin[SIDE_LEFT] = plain.content_margin[SIDE_RIGHT] = 4;
    plain.content_margin[SIDE_TOP] = plain.content_margin[SIDE_BOTTOM] = 2;
    // Focus is left out, so the check box keeps the button's focus border. Setting Toggled here
    // also ends its link to Pressed, so a later Pressed style will not reach it.
    for (ButtonStyle s : {ButtonStyle::Normal, ButtonStyle::Hover, ButtonStyle::Pressed, ButtonStyle::Disabled,
                          ButtonStyle::Toggled})
        set_style(s, plain);
}

void CheckBox::set_box_size(double px) {
    box_size_ = std::max(4.0, px);
    update_minimum_size();
}

// The gap of 6 is added only when text follows: the default box takes 22 with text and 16 without.
double CheckBox::leading_width() const { return box_size_ + (get_displayed_text().empty() ? 0.0 : 6.0); }

void CheckBox::draw_leading(DrawContext& ctx, const Rect2& content) {
    const Rect2 box(content.position.x, content.position.y + std::floor((content.size.y - box_size_) / 2), box_size_,
                    box_size_);
    const bool off = is_disabled();
    const Color fill = is_hovered_now() && !off ? Color(0.3, 0.34, 0.4, 1) : Color(0.18, 0.2, 0.24, 1);
    StyleBox::flat(off ? Color(0.2, 0.2, 0.2, 0.6) : fill, 3, 1, Color(0.6, 0.65, 0.72, off ? 0.5 : 1.0))
        .draw(ctx, box);
    // The tick shows the toggle state, not a press still being held.
    if (is_pressed()) {
        const double s = box_size_;
        const Vector2 o = box.position;
        Color c = check_color_;
        if (off) c.a *= 0.5;
        // The points are fractions of the box, so the tick scales with it. The line is a seventh
        // of the box wide but at least 2, which applies to boxes under 14.
        ctx.draw_polyline({o + Vector2(s * 0.22, s * 0.52), o + Vector2(s * 0.42, s * 0.72), o + Vector2(s * 0.78, s * 0.28)},
                          c, std::max(2.0, s / 7));
    }
}

}  // namespace mv
