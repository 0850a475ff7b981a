/*
 * Holds one shape, places it on the canvas by the node's global transform and draws its outline
 * when the debug view is on. Changes to the shape end in shape_edited(), which refreshes the kept
 * validity and raises a revision number. placed_now() compares that revision and the transform
 * with those of its last placement and places the shape again only when one differs.
 */
#include "engine/physics/CollisionShape2D.h"

#include <cmath>

#include "engine/physics/Area2D.h"

namespace mv {

namespace {
bool g_debug_draw = false;
}

CollisionShape2D::CollisionShape2D(std::string name) : Node2D(std::move(name)) {}
// shape_ is declared before valid_ and so is initialised first; swapping the two members would
// test a shape not yet built.
CollisionShape2D::CollisionShape2D(std::string name, Shape2D shape)
    : Node2D(std::move(name)), shape_(std::move(shape)), valid_(shape_.is_valid()) {}

void CollisionShape2D::shape_edited() {
    valid_ = shape_.is_valid();
    ++shape_rev_;
}

// Stopping at the nearest area matches how Area2D collects shapes, which does not look inside
// nested areas.
Area2D* CollisionShape2D::get_area() const {
    for (Node* p = get_parent(); p; p = p->get_parent())
        if (auto* a = dynamic_cast<Area2D*>(p)) return a;
    return nullptr;
}

const PlacedShape& CollisionShape2D::placed_now() const {
    const Transform2D xf = get_global_transform();
    // shape_rev_ starts at 1 and placed_rev_ at 0, so the first call always places the shape.
    if (placed_rev_ != shape_rev_ || !(xf == placed_xf_)) {
        placed_ = shape_.placed(xf);
        placed_xf_ = xf;
        placed_rev_ = shape_rev_;
        // One counter shared by all shapes, which keeps a stamp from turning up on two of them.
        static uint64_t next = 0;  // the physics runs on the main thread only
        placed_stamp_ = ++next;
    }
    return placed_;
}

bool CollisionShape2D::contains_canvas_point(const Vector2& p) const {
    if (!is_active()) return false;
    // The point is taken into the shape's own space instead of placing the shape, which needs a
    // transform that can be inverted.
    Transform2D xf = get_global_transform();
    if (xf.determinant() == 0.0) return false;  // squashed flat: no area
    return shape_.contains_local(xf.affine_inverse().xform(p));
}

void CollisionShape2D::set_debug_draw(bool on) {
    if (on == g_debug_draw) return;
    g_debug_draw = on;
    recheck_drawing();  // shapes drew nothing while it was off
}
bool CollisionShape2D::debug_draw() { return g_debug_draw; }

void CollisionShape2D::draw(DrawContext& ctx) {
    if (!g_debug_draw) {
        CanvasItem::draw(ctx);  // nothing to draw until the debug view is on
        return;
    }
    if (!valid_) return;
    Color c = disabled_ ? Color(0.6, 0.6, 0.6, 0.5) : Color(0.2, 0.6, 1.0, 0.8);
    switch (shape_.type) {
        case Shape2D::Type::Rectangle: {
            // The rectangle is centred on the node: a size of (10, 4) starts at (-5, -2).
            Vector2 h = shape_.size * 0.5;
            ctx.draw_rect(Rect2(-h, shape_.size), c, false, 1.0);
            break;
        }
        case Shape2D::Type::Circle: {
            std::vector<Vector2> pts;
            for (int i = 0; i < 32; ++i) {
                double a = 2.0 * M_PI * i / 32;
                pts.push_back(Vector2(std::cos(a), std::sin(a)) * shape_.radius);
            }
            ctx.draw_polyline(pts, c, 1.0, true);
            break;
        }
        default:
            ctx.draw_polyline(shape_.points, c, 1.0, true);
            break;
    }
}

const Node::Properties& CollisionShape2D::class_properties() {
    using Type = Shape2D::Type;
    // "radius" and "size" change the shape when it is of that type (nil and refused otherwise).
    static const Properties table =
        Properties::declare<CollisionShape2D>("CollisionShape2D", Node2D::class_properties())
            .add("disabled", &CollisionShape2D::disabled_)
            .add(
                "radius",
                [](const CollisionShape2D& c) {
                    return c.shape_.type == Type::Circle ? Variant(c.shape_.radius) : Variant();
                },
                [](CollisionShape2D& c, double r) {
                    if (c.shape_.type != Type::Circle) return false;
                    c.shape_.radius = r;
                    // The radius was changed in place, so without this call valid_ and the kept
                    // placement would stay those of the old circle. The same goes for size below.
                    c.shape_edited();
                    return true;
                })
            .add(
                "size",
                [](const CollisionShape2D& c) {
                    return c.shape_.type == Type::Rectangle ? Variant(c.shape_.size) : Variant();
                },
                [](CollisionShape2D& c, Vector2 s) {
                    if (c.shape_.type != Type::Rectangle) return false;
                    c.shape_.size = s;
                    c.shape_edited();
                    return true;
                });
    return table;
}

}  // namespace mv
