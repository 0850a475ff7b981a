// One shape of an Area2D. It follows its own global transform (rotation and scale
// included), so moving, turning or scaling the node or any parent moves the shape.
#pragma once

#include "engine/physics/Shape2D.h"
#include "engine/render/Node2D.h"

namespace mv {

class Area2D;

class CollisionShape2D : public Node2D {
public:
    explicit CollisionShape2D(std::string name = "CollisionShape2D");
    CollisionShape2D(std::string name, Shape2D shape);

    const Shape2D& get_shape() const { return shape_; }
    void set_shape(Shape2D shape) {
        shape_ = std::move(shape);
        shape_edited();
    }
    bool is_disabled() const { return disabled_; }
    void set_disabled(bool d) { disabled_ = d; }
    // A shape that takes part: enabled and with an area.
    bool is_active() const { return !disabled_ && valid_; }

    // The area this shape belongs to: the nearest Area2D above it.
    Area2D* get_area() const;

    // Canvas-space placement and point test (point in the canvas of this node).
    PlacedShape placed() const { return shape_.placed(get_global_transform()); }
    // The same, kept while neither the shape nor its global transform changes (each step reads it).
    const PlacedShape& placed_now() const;
    // New, and never repeated by any shape, each time placed_now() places the shape afresh.
    uint64_t placed_stamp() const { return placed_stamp_; }
    bool contains_canvas_point(const Vector2& p) const;

    // Outlines for looking at shapes while developing.
    static void set_debug_draw(bool on);
    static bool debug_draw();
    void draw(DrawContext& ctx) override;

    // "disabled"; "radius" and "size" change the shape when it is of that type.
    static const Properties& class_properties();
    const Properties& properties() const override { return class_properties(); }

private:
    Shape2D shape_;
    bool disabled_ = false;
    // shape_.is_valid(), kept: a polygon's area is a sum over its points, and every step asks.
    bool valid_ = false;
    uint64_t shape_rev_ = 1;
    // Every change of shape_ goes through here.
    void shape_edited();
    mutable PlacedShape placed_;
    mutable Transform2D placed_xf_;
    mutable uint64_t placed_rev_ = 0;  // shape_rev_ placed_ was made from; 0: none
    mutable uint64_t placed_stamp_ = 0;
};

}  // namespace mv
