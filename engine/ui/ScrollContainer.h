// Shows part of one larger child and scrolls it: wheel, dragging the content (events that
// reach the container: its own area and Pass children), dragging the bar, or code.
// Children are clipped to the container's rect, for drawing and for the pointer.
#pragma once

#include "engine/ui/Containers.h"

namespace mv {

class ScrollContainer : public Container {
public:
    explicit ScrollContainer(std::string name = "ScrollContainer");

    bool is_v_scroll_enabled() const { return v_enabled_; }
    void set_v_scroll_enabled(bool on);
    bool is_h_scroll_enabled() const { return h_enabled_; }
    void set_h_scroll_enabled(bool on);

    // Pixels scrolled from the top / left, clamped to 0..max. Changes emit the signals.
    double get_v_scroll() const;
    void set_v_scroll(double px);
    double get_h_scroll() const;
    void set_h_scroll(double px);
    double get_v_scroll_max() const;
    double get_h_scroll_max() const;
    // Scrolls the least needed to show a descendant whole (when it fits).
    void ensure_control_visible(Control* c);

    double get_scroll_step() const { return step_; }
    void set_scroll_step(double px) { step_ = px; }
    // Movement before a press becomes a content drag.
    double get_drag_deadzone() const { return deadzone_; }
    void set_drag_deadzone(double px) { deadzone_ = px; }
    double get_bar_width() const { return bar_w_; }
    void set_bar_width(double px);
    bool is_dragging() const { return dragging_; }

    Signal<double> scroll_value_changed;    // the vertical value
    Signal<double> h_scroll_value_changed;  // the horizontal value
    Signal<> scroll_started;                // a content drag began
    Signal<> scroll_ended;

    Control* get_content() const;
    Vector2 get_minimum_size() const override;
    void gui_input(const InputEvent& ev) override;
    void draw_control(DrawContext& ctx) override;

    // Engine use: where the bars are in local space (zero size when hidden).
    Rect2 v_bar_rect() const;
    Rect2 h_bar_rect() const;
    Rect2 v_grabber_rect() const;
    Rect2 h_grabber_rect() const;

protected:
    void sort() override;

private:
    void apply(double v, double h, bool emit);
    void place_content();
    Vector2 view_size() const;  // the area left for the content
    bool v_bar_shown() const;
    bool h_bar_shown() const;

    bool v_enabled_ = true;
    bool h_enabled_ = false;
    double v_ = 0.0;
    double h_ = 0.0;
    double step_ = 40.0;
    double deadzone_ = 4.0;
    double bar_w_ = 8.0;
    Vector2 content_size_;

    // pointer state
    bool pressing_ = false;
    bool dragging_ = false;
    int bar_drag_ = 0;  // 1 vertical grabber, 2 horizontal grabber
    Vector2 press_pos_;
    Vector2 press_scroll_;
};

}  // namespace mv
