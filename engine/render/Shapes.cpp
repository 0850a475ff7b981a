/*
 * Draws simple 2D shapes by passing their stored local geometry to the DrawContext, and builds
 * property tables that extend Node2D's.
 */
#include "engine/render/Shapes.h"

#include "engine/render/Triangulate.h"

namespace mv {

bool Polygon2D::has_point(Vector2 local) const {
    if (points_.size() < 3) return false;
    // Undoes the shift that draw() applies: with offset (10, 0), local (12, 3) is tested as (2, 3)
    // against the unshifted points.
    return point_in_polygon(local - offset_, points_);
}

void Polygon2D::draw(DrawContext& ctx) {
    if (points_.size() < 3) return;
    // The offset goes into the transform, so points_ needs no shifted copy.
    DrawContext c = offset_ == Vector2() ? ctx : ctx.with_transform(Transform2D::translation(offset_));
    c.draw_polygon(points_, color_, texture_.get(), uv_);
}

const Node::Properties& Polygon2D::class_properties() {
    // Built once, on the first call, which also makes the Node2D table first.
    static const Properties table = Properties::declare<Polygon2D>("Polygon2D", Node2D::class_properties())
        .add("color", &Polygon2D::color_);
    return table;
}

void Line2D::draw(DrawContext& ctx) {
    // A single point has no segment to stroke.
    if (points_.size() < 2) return;
    ctx.draw_polyline(points_, color_, width_, closed_);
}

const Node::Properties& Line2D::class_properties() {
    static const Properties table = Properties::declare<Line2D>("Line2D", Node2D::class_properties())
        .add("width", &Line2D::width_)
        .add("default_color", &Line2D::color_);
    return table;
}

void RectShape::draw(DrawContext& ctx) { ctx.draw_rect(rect_, color_, filled_, line_width_); }

const Node::Properties& RectShape::class_properties() {
    static const Properties table = Properties::declare<RectShape>("RectShape", Node2D::class_properties())
        .add("color", &RectShape::color_);
    return table;
}

void CircleShape::draw(DrawContext& ctx) { ctx.draw_circle(Vector2(), radius_, color_); }

}  // namespace mv
