// Collision shapes: the description a CollisionShape2D holds (in its own space) and
// the same shape placed on the canvas, which is what overlap and ray tests use.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Variant.h"
#include "engine/render/Transform2D.h"

namespace mv {

// A shape placed on the canvas. Rectangles and polygons become polygons; a circle
// stays a circle under even scale and becomes a 32-sided polygon under uneven scale.
// Point tests go back to the shape's own space, so they are exact either way.
struct PlacedShape {
    enum class Kind { Circle, Polygon };
    Kind kind = Kind::Polygon;
    Vector2 center;
    double radius = 0.0;
    std::vector<Vector2> points;
    bool convex = true;
    Rect2 bounds;

    bool overlaps(const PlacedShape& other) const;
    // First point where from..to meets the shape: fraction along the segment and the
    // surface normal there (facing the segment's start).
    struct Cast {
        double t = 0.0;
        Vector2 normal;
    };
    std::optional<Cast> cast_segment(const Vector2& from, const Vector2& to) const;
};

struct Shape2D {
    enum class Type { None, Rectangle, Circle, ConvexPolygon, ConcavePolygon };
    Type type = Type::None;
    Vector2 size;                 // rectangle: full width and height, centred on the origin
    double radius = 0.0;          // circle, centred on the origin
    std::vector<Vector2> points;  // polygons, in order (either winding)

    static Shape2D rectangle(const Vector2& size);
    static Shape2D circle(double radius);
    // Points that are not convex print one line and are kept as a concave polygon.
    static Shape2D convex_polygon(std::vector<Vector2> points);
    static Shape2D concave_polygon(std::vector<Vector2> points);

    bool is_valid() const;  // has area
    // Point in the shape's own space; boundary inside.
    bool contains_local(const Vector2& p) const;
    // The shape under `xf` (shape space -> canvas).
    PlacedShape placed(const Transform2D& xf) const;
    std::string type_name() const;
};

}  // namespace mv
