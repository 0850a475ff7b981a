/*
 * Converts between a node's stored position, rotation and scale and its transforms in local and
 * canvas space. Global setters bring their value into the parent's space with the parent's inverse
 * transform and then go through the local setters, so each change ends in transform_changed().
 */
#include "engine/render/Node2D.h"

#include <cmath>

namespace mv {

Node2D::Node2D(std::string name) : CanvasItem(std::move(name)) { keeps_global_ = true; }

double Node2D::get_rotation_degrees() const { return rotation_ * 180.0 / M_PI; }
void Node2D::set_rotation_degrees(double d) { set_rotation(d * M_PI / 180.0); }

Transform2D Node2D::get_transform() const {
    // Without rotation the axes are just the scale, so no trigonometry is needed.
    if (rotation_ == 0.0) return Transform2D({scale_.x, 0}, {0, scale_.y}, position_);
    return Transform2D(rotation_, position_, scale_);
}

// Only origin, rotation and scale are kept. Assigning the fields directly signals the change once,
// not three times.
void Node2D::set_transform(const Transform2D& xf) {
    position_ = xf.get_origin();
    rotation_ = xf.get_rotation();
    scale_ = xf.get_scale();
    transform_changed();
}

namespace {
Transform2D parent_global(const CanvasItem* self) {
    const CanvasItem* p = self->get_parent_item();
    return p ? p->get_global_transform() : Transform2D();
}
}  // namespace

Vector2 Node2D::get_global_position() const { return get_global_transform().get_origin(); }

// With a parent at (100, 0) scaled by 2, global (120, 0) becomes local (10, 0).
void Node2D::set_global_position(Vector2 p) { set_position(parent_global(this).affine_inverse().xform(p)); }

double Node2D::get_global_rotation() const { return get_global_transform().get_rotation(); }

void Node2D::set_global_rotation(double r) {
    Transform2D g = get_global_transform();
    set_global_transform(Transform2D(r, g.get_origin(), g.get_scale()));
}

Vector2 Node2D::get_global_scale() const { return get_global_transform().get_scale(); }

// Global is parent * local, so the inverse must multiply from the left.
void Node2D::set_global_transform(const Transform2D& xf) { set_transform(parent_global(this).affine_inverse() * xf); }

Vector2 Node2D::to_local(Vector2 global_point) const {
    return get_global_transform().affine_inverse().xform(global_point);
}

Vector2 Node2D::to_global(Vector2 local_point) const { return get_global_transform().xform(local_point); }

// Turns the local +x axis towards the point; a point at the node's own position gives rotation 0.
void Node2D::look_at(Vector2 global_point) {
    Vector2 d = global_point - get_global_position();
    set_global_rotation(std::atan2(d.y, d.x));
}

const Node::Properties& Node2D::class_properties() {
    static const Properties table = Properties::declare<Node2D>("Node2D", CanvasItem::class_properties())
        .add("position", &Node2D::get_position, &Node2D::set_position)  // and "position:x", "position:y"
        .add("rotation", &Node2D::get_rotation, &Node2D::set_rotation)
        .add("rotation_degrees", &Node2D::get_rotation_degrees, &Node2D::set_rotation_degrees)
        .add("scale", &Node2D::get_scale, &Node2D::set_scale)
        .add("global_position", &Node2D::get_global_position, &Node2D::set_global_position);
    return table;
}

}  // namespace mv
