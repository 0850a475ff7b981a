/*
 * Shapes are described in their own space, with rectangles and circles centred on the origin, and
 * a transform then turns them into placed shapes that answer overlap and segment-cast queries.
 * Placing reduces every type to either a true circle or a list of points, so the pair tests and
 * casts need to handle only those two kinds. Bounds are computed once at placement, and the
 * overlap test relies on them to reject distant pairs early.
 */
#include "engine/physics/Shape2D.h"

#include <cmath>

#include "engine/core/Console.h"
#include "engine/physics/Geometry2D.h"

namespace mv {

using namespace geometry;

Shape2D Shape2D::rectangle(const Vector2& size) {
    Shape2D s;
    s.type = Type::Rectangle;
    // A negative size is mirrored to a positive one; a zero side stays zero and is turned down by
    // is_valid().
    s.size = Vector2(std::fabs(size.x), std::fabs(size.y));
    return s;
}

Shape2D Shape2D::circle(double radius) {
    Shape2D s;
    s.type = Type::Circle;
    s.radius = std::fabs(radius);
    return s;
}

Shape2D Shape2D::convex_polygon(std::vector<Vector2> points) {
    Shape2D s;
    s.points = std::move(points);
    s.type = Type::ConvexPolygon;
    // Fewer than three points skip the convexity test and stay convex in type; is_valid() rejects
    // them later.
    if (s.points.size() >= 3 && !is_polygon_convex(s.points)) {
        print_line("shape: polygon is not convex, kept as concave");
        s.type = Type::ConcavePolygon;
    }
    return s;
}

Shape2D Shape2D::concave_polygon(std::vector<Vector2> points) {
    Shape2D s;
    s.type = Type::ConcavePolygon;
    s.points = std::move(points);
    return s;
}

bool Shape2D::is_valid() const {
    switch (type) {
        case Type::Rectangle: return size.x > 0 && size.y > 0;
        case Type::Circle: return radius > 0;
        case Type::ConvexPolygon:
        // The area's sign follows the winding, so only its magnitude counts; points all on one
        // line enclose nothing and fail.
        case Type::ConcavePolygon: return points.size() >= 3 && std::fabs(polygon_signed_area(points)) > kEpsilon;
        default: return false;
    }
}

bool Shape2D::contains_local(const Vector2& p) const {
    switch (type) {
        case Type::Rectangle:
            return std::fabs(p.x) <= size.x * 0.5 + kEpsilon && std::fabs(p.y) <= size.y * 0.5 + kEpsilon;
        case Type::Circle: return point_in_circle(p, Vector2(), radius);
        case Type::ConvexPolygon:
        case Type::ConcavePolygon: return point_in_polygon(p, points);
        default: return false;
    }
}

std::string Shape2D::type_name() const {
    switch (type) {
        case Type::Rectangle: return "rectangle";
        case Type::Circle: return "circle";
        case Type::ConvexPolygon: return "convex polygon";
        case Type::ConcavePolygon: return "concave polygon";
        default: return "none";
    }
}

PlacedShape Shape2D::placed(const Transform2D& xf) const {
    PlacedShape out;
    switch (type) {
        case Type::Rectangle: {
            double hx = size.x * 0.5, hy = size.y * 0.5;
            out.points = {xf.xform({-hx, -hy}), xf.xform({hx, -hy}), xf.xform({hx, hy}), xf.xform({-hx, hy})};
            break;
        }
        case Type::Circle: {
            double sx = xf.x_axis.length(), sy = xf.y_axis.length();
            // A circle survives only if the axes have equal length and are perpendicular. Scale
            // (2, 1) gives lengths 2 and 1, so it becomes a polygon instead. The dot product grows
            // with the square of the scale, hence sx * sx in its tolerance.
            bool even = std::fabs(sx - sy) <= 1e-9 * std::max(1.0, sx) && std::fabs(xf.x_axis.dot(xf.y_axis)) <= 1e-9 * std::max(1.0, sx * sy);
            if (even) {
                out.kind = PlacedShape::Kind::Circle;
                out.center = xf.origin;
                out.radius = radius * sx;
                out.bounds = Rect2(out.center.x - out.radius, out.center.y - out.radius, 2 * out.radius, 2 * out.radius);
                return out;
            }
            out.points = ellipse_polygon(xf, radius);
            break;
        }
        case Type::ConvexPolygon:
        case Type::ConcavePolygon:
            out.points.reserve(points.size());
            for (const auto& p : points) out.points.push_back(xf.xform(p));
            // An affine transform keeps a convex outline convex, so the type settles this without
            // testing the placed points.
            out.convex = type == Type::ConvexPolygon;
            break;
        default:
            break;
    }
    out.kind = PlacedShape::Kind::Polygon;
    out.bounds = polygon_bounds(out.points);
    return out;
}

bool PlacedShape::overlaps(const PlacedShape& o) const {
    // Strict comparisons let touching boxes through: one ending at x = 10 and one starting there
    // still get the exact test.
    if (bounds.end().x < o.bounds.position.x || o.bounds.end().x < bounds.position.x ||
        bounds.end().y < o.bounds.position.y || o.bounds.end().y < bounds.position.y)
        return false;
    bool circle_a = kind == Kind::Circle, circle_b = o.kind == Kind::Circle;
    if (circle_a && circle_b) return circles_overlap(center, radius, o.center, o.radius);
    if (circle_a) return polygon_circle_overlap(o.points, center, radius);
    if (circle_b) return polygon_circle_overlap(points, o.center, o.radius);
    // The separating-axis test holds only when both outlines are convex; one concave partner sends
    // the pair to the general test.
    if (convex && o.convex) return convex_polygons_overlap(points, o.points);
    return polygons_overlap(points, o.points);
}

std::optional<PlacedShape::Cast> PlacedShape::cast_segment(const Vector2& from, const Vector2& to) const {
    if (kind == Kind::Circle) {
        auto t = segment_hit_circle(from, to, center, radius);
        if (!t) return std::nullopt;
        Vector2 p = from + (to - from) * *t;
        Vector2 n = (p - center).length_squared() > 0 ? (p - center).normalized() : Vector2();
        return Cast{*t, n};
    }
    if (points.size() < 3) return std::nullopt;
    // Without this, a start inside would report the edge where the segment leaves.
    if (point_in_polygon(from, points)) return Cast{0.0, Vector2()};
    std::optional<Cast> best;
    Vector2 dir = to - from;
    for (size_t i = 0, n = points.size(); i < n; ++i) {
        const Vector2& a = points[i];
        const Vector2& b = points[(i + 1) % n];
        auto t = segment_hit_segment(from, to, a, b);
        // On a tie, as at a shared corner, the earlier edge keeps the hit and its normal.
        if (!t || (best && *t >= best->t)) continue;
        Vector2 e = b - a;
        Vector2 nrm = Vector2(-e.y, e.x);
        if (nrm.length_squared() > 0) nrm = nrm.normalized();
        // Either winding is allowed, so the perpendicular may point away from the caster. Edge (4,
        // 0) gives (0, 1); with dir (0, 3) the dot product is 3, so it flips to (0, -1).
        if (nrm.dot(dir) > 0) nrm = -nrm;  // face the caster
        best = Cast{*t, nrm};
    }
    return best;
}

}  // namespace mv
