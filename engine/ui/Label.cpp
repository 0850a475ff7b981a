/*
 * Measures and draws text through the shared TextCache. The shown text, style, wrap width and
 * visible character count go into one TextRequest, which the size, line and character queries use
 * as well as drawing. Setters that alter the needed size call update_minimum_size(); with
 * autowrap, rect_changed() does so too when a new width changes the height. last_shown_ lets
 * draw_control() notice a translation that changed by itself.
 */
#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/io/Translation.h"
#include "engine/ui/TextDraw.h"

namespace mv {

Label::Label(std::string name, std::string text) : Control(std::move(name)), text_(std::move(text)) {
    // Makes control_at() pass over labels, so a click on a caption reaches the button below it.
    set_mouse_filter(MouseFilter::Ignore);
    last_shown_ = get_displayed_text();
}

void Label::set_text(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    text_changed();
}

std::string Label::get_displayed_text() const { return translate_ ? translations().tr(text_) : text_; }

void Label::set_translate(bool on) {
    if (on == translate_) return;
    translate_ = on;
    text_changed();
}

void Label::text_changed() {
    last_shown_ = get_displayed_text();
    update_minimum_size();
}

void Label::set_font_size(int px) {
    // Clamped before the comparison, so an out-of-range request that ends at the current size
    // costs no layout.
    px = Fonts::clamp_size(px);
    if (px == style_.size) return;
    style_.size = px;
    update_minimum_size();
}

void Label::set_bold(bool on) {
    const FontWeight w = on ? FontWeight::Bold : FontWeight::Regular;
    if (w == style_.weight) return;
    style_.weight = w;
    update_minimum_size();
}

void Label::set_autowrap(bool on) {
    if (on == autowrap_) return;
    autowrap_ = on;
    // wrap_width() is never negative, so -1 makes the next size change measure again even at the
    // same width.
    wrapped_at_ = -1;
    update_minimum_size();
}

void Label::set_clip_text(bool on) {
    if (on == clip_text_) return;
    clip_text_ = on;
    update_minimum_size();
}

// Gives 0 for no wrapping. Fractions are cut, 120.9 to 120, so the limit never exceeds the rect.
int Label::wrap_width() const {
    if (!autowrap_) return 0;
    // Not laid out yet: measure unwrapped rather than one letter per line, which would
    // make the parents briefly enormous.
    const int w = static_cast<int>(std::floor(cached_size().x));
    return w > 0 ? w : 0;
}

TextRequest Label::text_request(const std::string& shown) const {
    TextRequest r;
    r.text = shown;
    r.style = style_;
    r.wrap_width = wrap_width();
    r.align = h_align_;
    r.visible_chars = visible_chars_ < 0 ? kAllCharacters : static_cast<uint32_t>(visible_chars_);
    r.boxes = inline_boxes();
    return r;
}

Vector2 Label::get_minimum_size() const {
    const std::string shown = get_displayed_text();
    const auto layout = TextCache::get().layout(text_request(shown));
    const double line_h = layout->metrics.line_height;
    // Empty text still takes one line. With line height 20 and three lines, h is 60: autowrap
    // reports {0, 60}, so parents may narrow the label, and clipping reports {0, 20}.
    const double h = std::max<double>(line_h, layout->height);
    if (autowrap_ || clip_text_) return {0.0, clip_text_ ? line_h : h};
    return {static_cast<double>(layout->width), h};
}

void Label::rect_changed(bool size_changed) {
    if (!autowrap_ || !size_changed) return;
    const int w = wrap_width();
    // A move from 120.2 to 120.7 wraps the same and ends here.
    if (w == wrapped_at_) return;
    wrapped_at_ = w;
    // The wrapped height depends on the width: ask the parents again when it moves.
    const std::string shown = get_displayed_text();
    const auto layout = TextCache::get().layout(text_request(shown));
    const double h = std::max<double>(layout->metrics.line_height, layout->height);
    if (h != get_combined_minimum_size().y || clip_text_) update_minimum_size();
}

Vector2 Label::text_origin(const TextLayout& layout) const {
    const Vector2 size = get_size();
    double x = 0, y = 0;
    // Floored to whole pixels: a rect of 101 and a text of 40 give 30, not 30.5. Text wider than
    // the rect gets a negative x and overhangs both sides.
    if (h_align_ == TextAlign::Center) x = std::floor((size.x - layout.width) / 2);
    else if (h_align_ == TextAlign::Right) x = std::floor(size.x - layout.width);
    const double h = std::max<double>(layout.height, layout.metrics.line_height);
    if (v_align_ == VAlign::Center) y = std::floor((size.y - h) / 2);
    else if (v_align_ == VAlign::Bottom) y = std::floor(size.y - h);
    return {x, y};
}

void Label::draw_control(DrawContext& ctx) {
    std::string shown = get_displayed_text();
    if (shown != last_shown_) {
        // The locale or the tables changed under us.
        last_shown_ = shown;
        // last_shown_ is already updated, so one change asks for one new layout instead of one per
        // frame.
        update_minimum_size();
    }
    if (shown.empty()) return;
    const TextRequest req = text_request(shown);
    TextPaint paint;
    paint.color = color_;
    paint.shadow = shadow_color_;
    paint.shadow_offset = shadow_offset_;
    paint.outline = outline_size_;
    paint.outline_color = outline_color_;
    if (clip_text_) ctx.renderer.push_clip_rect(get_screen_rect());
    const DrawnText drawn = draw_text(ctx, req, [this](const TextLayout& l) { return text_origin(l); }, paint);
    draw_inline(ctx, *drawn.layout, drawn.origin);
    if (clip_text_) ctx.renderer.pop_clip_rect();
}

int Label::get_total_character_count() const {
    const std::string shown = get_displayed_text();
    return static_cast<int>(TextCache::get().layout(text_request(shown))->total_chars);
}

int Label::get_line_count() const {
    refresh_layout();  // the wrap width is the current width
    const std::string shown = get_displayed_text();
    return static_cast<int>(TextCache::get().layout(text_request(shown))->lines.size());
}

double Label::get_percent_visible() const {
    if (visible_chars_ < 0) return 1.0;
    const int total = get_total_character_count();
    // Text without characters counts as fully visible, which also avoids dividing by zero.
    return total > 0 ? std::min(1.0, static_cast<double>(visible_chars_) / total) : 1.0;
}

void Label::set_percent_visible(double p) {
    if (p >= 1.0) {
        visible_chars_ = -1;
        return;
    }
    // Stored as a count: 0.25 of 10 characters gives 2. A later text keeps that 2, not the share.
    // Negative shares count as 0.
    visible_chars_ = static_cast<int>(std::floor(std::max(0.0, p) * get_total_character_count()));
}

const Node::Properties& Label::class_properties() {
    // visible_characters and percent_visible write the same field, so the one set last wins. text
    // reads the raw key but is written through set_text(), which updates the size.
    static const Properties table = Properties::declare<Label>("Label", Control::class_properties())
        .add("text", &Label::text_, &Label::set_text)
        .add("visible_characters", &Label::visible_chars_, &Label::set_visible_characters)
        .add("percent_visible", &Label::get_percent_visible, &Label::set_percent_visible)
        .add("font_color", &Label::color_, &Label::set_font_color);
    return table;
}

}  // namespace mv
