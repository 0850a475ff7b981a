// Controls that show or pick a number between min and max: Slider (horizontal, dragged),
// ProgressBar (a filled bar) and RadialProgress (a pie or ring drawn as a polygon fan).
#pragma once

#include <algorithm>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Control.h"
#include "engine/ui/StyleBox.h"

namespace mv {

class Range : public Control {
public:
    explicit Range(std::string name = "Range");

    double get_min() const { return min_; }
    void set_min(double v);
    double get_max() const { return max_; }
    void set_max(double v);
    // Values snap to min + k * step; 0 = no snapping.
    double get_step() const { return step_; }
    void set_step(double v);
    double get_value() const { return value_; }
    // Clamped and snapped; emits value_changed when it changes.
    void set_value(double v);
    void set_value_no_signal(double v);
    double get_as_ratio() const;  // 0..1
    void set_as_ratio(double r);

    Signal<double> value_changed;

    static const Properties& class_properties();
    const Properties& properties() const override { return class_properties(); }

protected:
    double snapped(double v) const;

private:
    double min_ = 0.0;
    double max_ = 100.0;
    double step_ = 1.0;
    double value_ = 0.0;
};

class Slider : public Range {
public:
    explicit Slider(std::string name = "Slider");

    // The wheel changes the value while hovered (off inside scrolling lists).
    bool is_scrollable() const { return scrollable_; }
    void set_scrollable(bool on) { scrollable_ = on; }
    bool is_editable() const { return editable_; }
    void set_editable(bool on) { editable_ = on; }
    bool is_dragging() const { return dragging_; }
    Vector2 get_grabber_size() const { return grabber_; }
    void set_grabber_size(Vector2 s);
    void set_colors(Color track, Color fill, Color grabber);

    Signal<> drag_started;
    Signal<bool> drag_ended;  // true when the value changed during the drag

    Vector2 get_minimum_size() const override;
    void gui_input(const InputEvent& ev) override;
    void draw_control(DrawContext& ctx) override;
    Rect2 grabber_rect() const;

private:
    double ratio_at(double x) const;
    double step_or_page() const;

    Vector2 grabber_{14, 20};
    Color track_{0.12, 0.14, 0.17, 1};
    Color fill_{0.35, 0.6, 0.9, 1};
    Color grab_color_{0.92, 0.93, 0.95, 1};
    bool scrollable_ = true;
    bool editable_ = true;
    bool dragging_ = false;
    double drag_start_value_ = 0.0;
    double grab_ratio_ = 0.0;
    double grab_x_ = 0.0;
};

class ProgressBar : public Range {
public:
    enum class Fill : uint8_t { LeftToRight, RightToLeft, TopToBottom, BottomToTop };
    explicit ProgressBar(std::string name = "ProgressBar");

    Fill get_fill_mode() const { return fill_mode_; }
    void set_fill_mode(Fill f) { fill_mode_ = f; }
    Color get_fill_color() const { return fill_style_.bg_color; }
    void set_fill_color(Color c) { fill_style_.bg_color = c; }
    void set_background_style(const StyleBox& s);
    void set_fill_style(const StyleBox& s) { fill_style_ = s; }
    const StyleBox& get_fill_style() const { return fill_style_; }
    // "42%" in the middle.
    bool is_percent_visible() const { return percent_visible_; }
    void set_percent_visible(bool on);
    // The filled part in local space.
    Rect2 fill_rect() const;

    Vector2 get_minimum_size() const override;
    void draw_control(DrawContext& ctx) override;

private:
    StyleBox bg_style_;
    StyleBox fill_style_;
    Fill fill_mode_ = Fill::LeftToRight;
    bool percent_visible_ = false;
};

class RadialProgress : public Range {
public:
    explicit RadialProgress(std::string name = "RadialProgress");

    // Inner radius as a part of the outer one: 0 draws a pie, 0.7 a ring.
    double get_inner_ratio() const { return inner_; }
    void set_inner_ratio(double r) { inner_ = std::clamp(r, 0.0, 0.99); }
    // Degrees, 0 = up, growing clockwise.
    double get_start_angle() const { return start_deg_; }
    void set_start_angle(double deg) { start_deg_ = deg; }
    bool is_clockwise() const { return clockwise_; }
    void set_clockwise(bool on) { clockwise_ = on; }
    Color get_fill_color() const { return fill_; }
    void set_fill_color(Color c) { fill_ = c; }
    Color get_background_color() const { return bg_; }
    void set_background_color(Color c) { bg_ = c; }
    // Optional picture mapped over the control's rect instead of the flat fill.
    void set_fill_texture(TextureRef t) { texture_ = std::move(t); }
    TextureRef get_fill_texture() const { return texture_; }
    int get_segments() const { return segments_; }
    void set_segments(int n) { segments_ = std::max(3, n); }

    // The filled fan's outline in local space (tests, custom drawing).
    std::vector<Vector2> fill_polygon(double ratio) const;
    void draw_control(DrawContext& ctx) override;

private:
    double inner_ = 0.0;
    double start_deg_ = 0.0;
    bool clockwise_ = true;
    Color fill_{0.4, 0.8, 0.4, 1};
    Color bg_{0, 0, 0, 0.35};
    TextureRef texture_;
    int segments_ = 64;
};

}  // namespace mv
