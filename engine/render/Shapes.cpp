#include "engine/render/Shapes.h"

#include "engine/render/Triangulate.h"

namespace mv {

bool Polygon2D::has_point(Vector2 local) const {
    if (points_.size() < 3) return false;
    return point_in_polygon(local - offset_, points_);
}

void Polygon2D::draw(DrawContext& ctx) {
    if (points_.size() < 3) return;
    DrawContext c = offset_ == Vector2() ? ctx : ctx.with_transform(Transform2D::translation(offset_));
    c.draw_polygon(points_, color_, texture_.get(), uv_);
}

bool Polygon2D::set_property(const std::string& name, const Variant& v) {
    if (name == "color") color_ = v.as_color();
    else return Node2D::set_property(name, v);
    return true;
}

Variant Polygon2D::get_property(const std::string& name) const {
    if (name == "color") return color_;
    return Node2D::get_property(name);
}

void Line2D::draw(DrawContext& ctx) {
    if (points_.size() < 2) return;
    ctx.draw_polyline(points_, color_, width_, closed_);
}

bool Line2D::set_property(const std::string& name, const Variant& v) {
    if (name == "width") width_ = v.as_float();
    else if (name == "default_color") color_ = v.as_color();
    else return Node2D::set_property(name, v);
    return true;
}

Variant Line2D::get_property(const std::string& name) const {
    if (name == "width") return width_;
    if (name == "default_color") return color_;
    return Node2D::get_property(name);
}

void RectShape::draw(DrawContext& ctx) { ctx.draw_rect(rect_, color_, filled_, line_width_); }

bool RectShape::set_property(const std::string& name, const Variant& v) {
    if (name == "color") color_ = v.as_color();
    else return Node2D::set_property(name, v);
    return true;
}

Variant RectShape::get_property(const std::string& name) const {
    if (name == "color") return color_;
    return Node2D::get_property(name);
}

void CircleShape::draw(DrawContext& ctx) { ctx.draw_circle(Vector2(), radius_, color_); }

}  // namespace mv
