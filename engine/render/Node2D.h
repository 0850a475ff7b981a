// A CanvasItem with a position, rotation and scale, and the y-sorting container.
#pragma once

#include "engine/render/CanvasItem.h"

namespace mv {

class Node2D : public CanvasItem {
public:
    explicit Node2D(std::string name = "Node2D");

    Vector2 get_position() const { return position_; }
    void set_position(Vector2 p) {
        position_ = p;
        transform_changed();
    }
    double get_rotation() const { return rotation_; }  // radians, clockwise on screen
    void set_rotation(double r) {
        rotation_ = r;
        transform_changed();
    }
    double get_rotation_degrees() const;
    void set_rotation_degrees(double d);
    Vector2 get_scale() const { return scale_; }
    void set_scale(Vector2 s) {
        scale_ = s;
        transform_changed();
    }

    Vector2 get_global_position() const;
    void set_global_position(Vector2 p);
    double get_global_rotation() const;
    void set_global_rotation(double r);
    Vector2 get_global_scale() const;
    void set_global_transform(const Transform2D& xf);
    void set_transform(const Transform2D& xf);

    // Canvas-space point <-> this node's local space.
    Vector2 to_local(Vector2 global_point) const;
    Vector2 to_global(Vector2 local_point) const;

    void translate(Vector2 by) { set_position(position_ + by); }
    void rotate(double radians) { set_rotation(rotation_ + radians); }
    void apply_scale(Vector2 s) { set_scale(scale_ * s); }
    void look_at(Vector2 global_point);

    // Children drawn in order of their y (in canvas space), ties in tree order. A y-sorted
    // child of a y-sorted node joins its parent's sort with its own children.
    bool is_y_sort_enabled() const { return y_sorted_; }
    void set_y_sort_enabled(bool on) { y_sorted_ = on; }

    Transform2D get_transform() const override;

    // Adds "position", "position:x", "position:y", "rotation", "rotation_degrees", "scale",
    // "global_position".
    static const Properties& class_properties();
    const Properties& properties() const override { return class_properties(); }

private:
    Vector2 position_;
    double rotation_ = 0.0;
    Vector2 scale_{1, 1};
};

// Container whose children are drawn by their y position.
class YSort : public Node2D {
public:
    explicit YSort(std::string name = "YSort") : Node2D(std::move(name)) { set_y_sort_enabled(true); }
    bool is_sort_enabled() const { return is_y_sort_enabled(); }
    void set_sort_enabled(bool on) { set_y_sort_enabled(on); }
};

}  // namespace mv
