// Button: a style box per state, a text (a translation key, like Label's) and an icon.
// CheckBox: a toggle button drawn as a box with a tick before its text.
#pragma once

#include <string>

#include "engine/render/Texture.h"
#include "engine/text/TextCache.h"
#include "engine/ui/BaseButton.h"
#include "engine/ui/StyleBox.h"

namespace mv {

enum class ButtonStyle : uint8_t { Normal, Hover, Pressed, Disabled, Focus, Toggled, Count };

class Button : public BaseButton {
public:
    explicit Button(std::string name = "Button", std::string text = "");

    const std::string& get_text() const { return text_; }
    void set_text(std::string text);
    std::string get_displayed_text() const;
    bool is_translating() const { return translate_; }
    void set_translate(bool on);
    TextureRef get_icon() const { return icon_; }
    void set_icon(TextureRef tex);
    // Icon scaled to the content height instead of its own size.
    bool is_expand_icon() const { return expand_icon_; }
    void set_expand_icon(bool on);

    int get_font_size() const { return text_style_.size; }
    void set_font_size(int px);
    void set_bold(bool on);
    // Per draw state: Normal, Hover, Pressed, Disabled (Focus and Toggled use Pressed's).
    void set_font_color(ButtonStyle state, Color c);
    Color get_font_color(ButtonStyle state) const;

    // Toggled falls back to Pressed when not set; Focus is drawn over the others.
    void set_style(ButtonStyle state, const StyleBox& s);
    const StyleBox& get_style(ButtonStyle state) const;
    bool is_flat() const { return flat_; }
    void set_flat(bool on) { flat_ = on; }
    TextAlign get_text_align() const { return align_; }
    void set_text_align(TextAlign a) { align_ = a; }
    bool is_clipping_text() const { return clip_text_; }
    void set_clip_text(bool on);
    double get_icon_separation() const { return icon_sep_; }
    void set_icon_separation(double px);

    // The style drawn for the current state.
    ButtonStyle current_style() const;

    Vector2 get_minimum_size() const override;
    void draw_control(DrawContext& ctx) override;

    static const Properties& class_properties();
    const Properties& properties() const override { return class_properties(); }

protected:
    // Room kept left of the text (CheckBox's box).
    virtual double leading_width() const { return 0.0; }
    virtual void draw_leading(DrawContext& /*ctx*/, const Rect2& /*content*/) {}
    TextRequest text_request(const std::string& shown) const;

private:
    std::string text_;
    TextureRef icon_;
    TextStyle text_style_;
    StyleBox styles_[static_cast<size_t>(ButtonStyle::Count)];
    bool style_set_[static_cast<size_t>(ButtonStyle::Count)] = {};
    Color font_colors_[4];
    TextAlign align_ = TextAlign::Center;
    double icon_sep_ = 4.0;
    bool translate_ = true;
    bool expand_icon_ = false;
    bool flat_ = false;
    bool clip_text_ = false;
};

class CheckBox : public Button {
public:
    explicit CheckBox(std::string name = "CheckBox", std::string text = "");
    double get_box_size() const { return box_size_; }
    void set_box_size(double px);
    Color get_check_color() const { return check_color_; }
    void set_check_color(Color c) { check_color_ = c; }

protected:
    double leading_width() const override;
    void draw_leading(DrawContext& ctx, const Rect2& content) override;

private:
    double box_size_ = 16.0;
    Color check_color_{0.95, 0.95, 0.95, 1};
};

}  // namespace mv
