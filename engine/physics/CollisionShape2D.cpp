#include "engine/physics/CollisionShape2D.h"

#include <cmath>

#include "engine/physics/Area2D.h"

namespace mv {

namespace {
bool g_debug_draw = false;
}

CollisionShape2D::CollisionShape2D(std::string name) : Node2D(std::move(name)) {}
CollisionShape2D::CollisionShape2D(std::string name, Shape2D shape)
    : Node2D(std::move(name)), shape_(std::move(shape)) {}

Area2D* CollisionShape2D::get_area() const {
    for (Node* p = get_parent(); p; p = p->get_parent())
        if (auto* a = dynamic_cast<Area2D*>(p)) return a;
    return nullptr;
}

bool CollisionShape2D::contains_canvas_point(const Vector2& p) const {
    if (!is_active()) return false;
    Transform2D xf = get_global_transform();
    if (xf.determinant() == 0.0) return false;  // squashed flat: no area
    return shape_.contains_local(xf.affine_inverse().xform(p));
}

void CollisionShape2D::set_debug_draw(bool on) { g_debug_draw = on; }
bool CollisionShape2D::debug_draw() { return g_debug_draw; }

void CollisionShape2D::draw(DrawContext& ctx) {
    if (!g_debug_draw || !shape_.is_valid()) return;
    Color c = disabled_ ? Color(0.6, 0.6, 0.6, 0.5) : Color(0.2, 0.6, 1.0, 0.8);
    switch (shape_.type) {
        case Shape2D::Type::Rectangle: {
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

bool CollisionShape2D::set_property(const std::string& name, const Variant& value) {
    if (name == "disabled") {
        disabled_ = value.as_bool();
        return true;
    }
    if (name == "radius" && shape_.type == Shape2D::Type::Circle) {
        shape_.radius = value.as_float();
        return true;
    }
    if (name == "size" && shape_.type == Shape2D::Type::Rectangle) {
        shape_.size = value.as_vector2();
        return true;
    }
    return Node2D::set_property(name, value);
}

Variant CollisionShape2D::get_property(const std::string& name) const {
    if (name == "disabled") return Variant(disabled_);
    if (name == "radius" && shape_.type == Shape2D::Type::Circle) return Variant(shape_.radius);
    if (name == "size" && shape_.type == Shape2D::Type::Rectangle) return Variant(shape_.size);
    return Node2D::get_property(name);
}

}  // namespace mv
