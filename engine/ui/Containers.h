// Containers place their visible Control children: boxes in a row or column, a grid,
// inside margins, centred, or inside a panel's style. Children's size flags say whether
// they fill their slot and whether they take a share of spare room (expand).
#pragma once

#include <vector>

#include "engine/ui/Control.h"
#include "engine/ui/StyleBox.h"

namespace mv {

class Container : public Control {
public:
    explicit Container(std::string name = "Container");

    // Children are placed again before their rects are next read or drawn.
    void queue_sort();
    // Fits a child into a slot by its size flags (fill, or its minimum at begin/centre/end).
    static void fit_child_in_rect(Control* child, const Rect2& slot);
    // Visible Control children, in order.
    std::vector<Control*> get_sortable_children() const;

    Signal<> sort_children;  // after each placement

    void place_children_if_needed() override;
    void notify_child_min_changed() override;

protected:
    virtual void sort() = 0;
    bool minimum_cache_valid() const override;
    void rect_changed(bool size_changed) override;

private:
    // Children as last placed / measured. Visibility changes of Control children are
    // announced; additions and moves outside the tree are found by comparing these.
    std::vector<Node*> sorted_children_;
    mutable std::vector<Node*> measured_children_;
    Vector2 sorted_size_{-1, -1};
    bool sort_dirty_ = true;
    bool in_sort_ = false;
};

enum class BoxAlign : uint8_t { Begin, Center, End };

class BoxContainer : public Container {
public:
    BoxContainer(std::string name, bool vertical);
    bool is_vertical() const { return vertical_; }
    double get_separation() const { return separation_; }
    void set_separation(double px);
    // Where the children sit when none expands.
    BoxAlign get_alignment() const { return align_; }
    void set_alignment(BoxAlign a);
    Vector2 get_minimum_size() const override;

protected:
    void sort() override;

private:
    bool vertical_;
    double separation_ = 4.0;
    BoxAlign align_ = BoxAlign::Begin;
};

class HBoxContainer : public BoxContainer {
public:
    explicit HBoxContainer(std::string name = "HBoxContainer") : BoxContainer(std::move(name), false) {}
};

class VBoxContainer : public BoxContainer {
public:
    explicit VBoxContainer(std::string name = "VBoxContainer") : BoxContainer(std::move(name), true) {}
};

class GridContainer : public Container {
public:
    explicit GridContainer(std::string name = "GridContainer");
    int get_columns() const { return columns_; }
    void set_columns(int n);
    double get_h_separation() const { return hsep_; }
    double get_v_separation() const { return vsep_; }
    void set_h_separation(double px);
    void set_v_separation(double px);
    Vector2 get_minimum_size() const override;

protected:
    void sort() override;

private:
    void measure(std::vector<double>& col_w, std::vector<double>& row_h, std::vector<bool>& col_x,
                 std::vector<bool>& row_x) const;
    int columns_ = 1;
    double hsep_ = 4.0;
    double vsep_ = 4.0;
};

class MarginContainer : public Container {
public:
    explicit MarginContainer(std::string name = "MarginContainer");
    double get_margin(Side side) const { return margin_[side]; }
    void set_margin(Side side, double px);
    void set_margins(double left, double top, double right, double bottom);
    Vector2 get_minimum_size() const override;

protected:
    void sort() override;

private:
    double margin_[4] = {0, 0, 0, 0};
};

class CenterContainer : public Container {
public:
    explicit CenterContainer(std::string name = "CenterContainer");
    // Children's centres at the top-left corner instead of the middle.
    bool is_using_top_left() const { return use_top_left_; }
    void set_use_top_left(bool on);
    Vector2 get_minimum_size() const override;

protected:
    void sort() override;

private:
    bool use_top_left_ = false;
};

// A panel's style box behind children placed inside its content margins.
class PanelContainer : public Container {
public:
    explicit PanelContainer(std::string name = "PanelContainer");
    const StyleBox& get_style() const { return style_; }
    void set_style(const StyleBox& s);
    Vector2 get_minimum_size() const override;
    void draw_control(DrawContext& ctx) override;

protected:
    void sort() override;

private:
    StyleBox style_;
};

}  // namespace mv
