// One or more lines of text. The text is a translation key while `translate` is on (as
// by default): what shows is tr(text) in the current locale. Rendered text comes from
// the shared TextCache, so an unchanged label costs a lookup per frame.
#pragma once

#include <string>

#include "engine/text/TextCache.h"
#include "engine/ui/Control.h"

namespace mv {

enum class VAlign : uint8_t { Top, Center, Bottom };

class Label : public Control {
public:
    explicit Label(std::string name = "Label", std::string text = "");

    const std::string& get_text() const { return text_; }
    void set_text(std::string text);
    // The text as shown: translated when `translate` is on.
    std::string get_displayed_text() const;
    bool is_translating() const { return translate_; }
    void set_translate(bool on);

    int get_font_size() const { return style_.size; }
    void set_font_size(int px);
    bool is_bold() const { return style_.weight == FontWeight::Bold; }
    void set_bold(bool on);
    Color get_font_color() const { return color_; }
    void set_font_color(Color c) { color_ = c; }
    // Drawn behind the text at `shadow_offset`; transparent = none.
    Color get_shadow_color() const { return shadow_color_; }
    void set_shadow_color(Color c) { shadow_color_ = c; }
    Vector2 get_shadow_offset() const { return shadow_offset_; }
    void set_shadow_offset(Vector2 o) { shadow_offset_ = o; }
    // A ring of copies `outline_size` pixels around the glyphs; 0 = none.
    int get_outline_size() const { return outline_size_; }
    void set_outline_size(int px) { outline_size_ = px; }
    Color get_outline_color() const { return outline_color_; }
    void set_outline_color(Color c) { outline_color_ = c; }

    TextAlign get_h_align() const { return h_align_; }
    void set_h_align(TextAlign a) { h_align_ = a; }
    VAlign get_v_align() const { return v_align_; }
    void set_v_align(VAlign a) { v_align_ = a; }
    // Wraps at the rect's width; the minimum height then follows the width.
    bool has_autowrap() const { return autowrap_; }
    void set_autowrap(bool on);
    // Text past the rect is cut (and the minimum width is ignored).
    bool is_clipping_text() const { return clip_text_; }
    void set_clip_text(bool on);

    // Typing effect: how many characters show; -1 = all.
    int get_visible_characters() const { return visible_chars_; }
    void set_visible_characters(int n) { visible_chars_ = n; }
    double get_percent_visible() const;
    void set_percent_visible(double p);
    int get_total_character_count() const;
    int get_line_count() const;

    Vector2 get_minimum_size() const override;
    void draw_control(DrawContext& ctx) override;

    // "text", "visible_characters", "percent_visible", "font_color" (and Control's).
    static const Properties& class_properties();
    const Properties& properties() const override { return class_properties(); }

    // The request this label sends to the text cache (tests, benchmarks).
    TextRequest text_request(const std::string& shown) const;
    // Top-left of the text block inside the rect for a laid-out text.
    Vector2 text_origin(const TextLayout& layout) const;

protected:
    void rect_changed(bool size_changed) override;
    // Inline pictures (RichLabel); none for a plain label.
    virtual const std::vector<InlineBox>* inline_boxes() const { return nullptr; }
    virtual void draw_inline(DrawContext& /*ctx*/, const TextLayout& /*l*/, Vector2 /*origin*/) {}
    int wrap_width() const;
    void text_changed();

private:
    std::string text_;
    std::string last_shown_;
    TextStyle style_;
    Color color_{1, 1, 1, 1};
    Color shadow_color_{0, 0, 0, 0};
    Vector2 shadow_offset_{1, 1};
    int outline_size_ = 0;
    Color outline_color_{0, 0, 0, 1};
    TextAlign h_align_ = TextAlign::Left;
    VAlign v_align_ = VAlign::Top;
    bool translate_ = true;
    bool autowrap_ = false;
    bool clip_text_ = false;
    int visible_chars_ = -1;
    int wrapped_at_ = -1;  // width the minimum height was computed for
};

}  // namespace mv
