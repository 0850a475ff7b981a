/*
 * Answers geometric questions with functions that keep no state: areas and bounds, point tests,
 * segment hits, and overlaps of circles and polygons. The general polygon tests are built from the
 * point and segment ones, while the convex test projects both outlines on edge normals. A polygon
 * is a list of points whose last joins back to the first. The overlap tests count shapes that just
 * touch as overlapping.
 */
#include "engine/physics/Geometry2D.h"

#include <algorithm>
#include <cmath>

namespace mv::geometry {

double cross(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }

// Sums the cross products of neighbouring points. The square (0,0), (1,0), (1,1), (0,1) gives 0 +
// 1 + 1 + 0, halved to 1; listed the other way round it gives -1.
double polygon_signed_area(const std::vector<Vector2>& poly) {
    double s = 0.0;
    for (size_t i = 0, n = poly.size(); i < n; ++i) s += cross(poly[i], poly[(i + 1) % n]);
    return 0.5 * s;
}

bool is_polygon_convex(const std::vector<Vector2>& poly) {
    size_t n = poly.size();
    if (n < 3) return false;
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        Vector2 e1 = poly[(i + 1) % n] - poly[i];
        Vector2 e2 = poly[(i + 2) % n] - poly[(i + 1) % n];
        double c = cross(e1, e2);
        // Points along a straight side turn by nothing and have no say. If no corner turns at all,
        // sign stays 0 and the flat outline is not convex.
        if (std::fabs(c) <= kEpsilon) continue;
        int s = c > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    return sign != 0;
}

Rect2 polygon_bounds(const std::vector<Vector2>& poly) {
    if (poly.empty()) return Rect2();
    // Starts at the first point, not at a default rectangle, which would pull the origin into the
    // bounds.
    Rect2 r(poly[0], Vector2());
    for (const auto& p : poly) r = r.expand(p);
    return r;
}

bool point_in_polygon(const Vector2& p, const std::vector<Vector2>& poly) {
    size_t n = poly.size();
    if (n < 3) return false;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vector2& a = poly[i];
        const Vector2& b = poly[j];
        // On an edge: inside.
        Vector2 ab = b - a;
        // The cross product is the distance from the edge's line times the edge's length, so the
        // tolerance grows with the length. The dot product then keeps p between the two ends.
        if (std::fabs(cross(ab, p - a)) <= kEpsilon * std::max(1.0, ab.length()) &&
            (p - a).dot(p - b) <= kEpsilon)
            return true;
        // Counts edges crossed by a ray going right from p; an odd count means inside. In a square
        // from 0 to 2 with p at (1,1), only the right side counts, as 1 < 2 but not 1 < 0. Using >
        // for both ends counts a shared corner consistently and skips level edges, so the division
        // is never by zero.
        if ((a.y > p.y) != (b.y > p.y)) {
            double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

bool point_in_circle(const Vector2& p, const Vector2& center, double radius) {
    return (p - center).length_squared() <= radius * radius + kEpsilon;
}

Vector2 closest_point_on_segment(const Vector2& p, const Vector2& a, const Vector2& b) {
    Vector2 ab = b - a;
    double len2 = ab.length_squared();
    if (len2 <= 0.0) return a;
    // Clamping keeps the result on the segment: for (0,0) to (10,0) and p (12,3), t is 1.2, cut to
    // 1, which gives (10,0).
    double t = std::clamp((p - a).dot(ab) / len2, 0.0, 1.0);
    return a + ab * t;
}

// The result is the fraction of the way from a to b where the hit lies, not a distance.
std::optional<double> segment_hit_segment(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d) {
    Vector2 r = b - a, s = d - c, qp = c - a;
    double denom = cross(r, s);
    double rr = r.length_squared();
    if (std::fabs(denom) <= kEpsilon) {
        if (std::fabs(cross(qp, r)) > kEpsilon * std::max(1.0, std::sqrt(rr))) return std::nullopt;  // parallel apart
        if (rr <= 0.0) {
            // a..b is a point: on c..d?
            if ((a - c).dot(a - d) <= kEpsilon) return 0.0;
            return std::nullopt;
        }
        // Collinear: project c and d on a..b.
        double t0 = qp.dot(r) / rr, t1 = (d - a).dot(r) / rr;
        // c..d may run against a..b. With a 0, b 10, c 14 and d 4 on one line, 1.4 and 0.4 are
        // swapped and the first shared point is at 0.4.
        if (t0 > t1) std::swap(t0, t1);
        if (t1 < 0.0 || t0 > 1.0) return std::nullopt;
        return std::max(t0, 0.0);
    }
    // t runs along a..b and u along c..d. For (0,0) to (10,0) against (4,-1) to (4,1), t is 8/20 =
    // 0.4 and u is 10/20 = 0.5. The small slack e admits hits at the very ends despite rounding,
    // and the clamp takes it out of the result.
    double t = cross(qp, s) / denom;
    double u = cross(qp, r) / denom;
    const double e = 1e-12;
    if (t < -e || t > 1.0 + e || u < -e || u > 1.0 + e) return std::nullopt;
    return std::clamp(t, 0.0, 1.0);
}

bool segments_intersect(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d) {
    return segment_hit_segment(a, b, c, d).has_value();
}

std::optional<double> segment_hit_circle(const Vector2& a, const Vector2& b, const Vector2& center, double radius) {
    Vector2 d = b - a, f = a - center;
    double c = f.length_squared() - radius * radius;
    // A start inside the circle or on its rim is a hit at once. Past this line the start is
    // outside, so the smaller root is the entry point.
    if (c <= 0.0) return 0.0;
    double aa = d.length_squared();
    if (aa <= 0.0) return std::nullopt;
    double bb = 2.0 * f.dot(d);
    double disc = bb * bb - 4.0 * aa * c;
    if (disc < 0.0) return std::nullopt;
    // For (0,0) to (10,0) and a circle at (5,0) of radius 2, the root of disc is 40 and t is (100
    // - 40) / 200 = 0.3.
    double t = (-bb - std::sqrt(disc)) / (2.0 * aa);
    if (t < 0.0 || t > 1.0) return std::nullopt;
    return t;
}

bool circles_overlap(const Vector2& c1, double r1, const Vector2& c2, double r2) {
    double r = r1 + r2;
    return (c1 - c2).length_squared() <= r * r + kEpsilon;
}

namespace {
// Projections of both polygons on the normals of `axes_of`'s edges; true when one separates.
bool separated_on_edges(const std::vector<Vector2>& axes_of, const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
    size_t n = axes_of.size();
    for (size_t i = 0; i < n; ++i) {
        Vector2 e = axes_of[(i + 1) % n] - axes_of[i];
        Vector2 axis(-e.y, e.x);
        if (axis.length_squared() <= 0.0) continue;
        double amin = INFINITY, amax = -INFINITY, bmin = INFINITY, bmax = -INFINITY;
        for (const auto& p : a) {
            double v = p.dot(axis);
            amin = std::min(amin, v);
            amax = std::max(amax, v);
        }
        for (const auto& p : b) {
            double v = p.dot(axis);
            bmin = std::min(bmin, v);
            bmax = std::max(bmax, v);
        }
        // A gap on one axis is enough to prove the polygons apart. The axis is not scaled to
        // length 1, so the tolerance is relative to the edge's length.
        if (amax < bmin - kEpsilon || bmax < amin - kEpsilon) return true;
    }
    return false;
}
}  // namespace

bool convex_polygons_overlap(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
    if (a.size() < 3 || b.size() < 3) return false;
    // Both polygons' edges have to be tried, as the separating axis may come from either. This
    // holds for convex input only; concave outlines need polygons_overlap.
    return !separated_on_edges(a, a, b) && !separated_on_edges(b, a, b);
}

bool polygons_overlap(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
    if (a.size() < 3 || b.size() < 3) return false;
    Rect2 ra = polygon_bounds(a), rb = polygon_bounds(b);
    if (ra.end().x < rb.position.x || rb.end().x < ra.position.x || ra.end().y < rb.position.y ||
        rb.end().y < ra.position.y)
        return false;
    for (size_t i = 0, n = a.size(); i < n; ++i)
        for (size_t j = 0, m = b.size(); j < m; ++j)
            if (segments_intersect(a[i], a[(i + 1) % n], b[j], b[(j + 1) % m])) return true;
    // No edges cross: either apart or one holds the other entirely.
    return point_in_polygon(a[0], b) || point_in_polygon(b[0], a);
}

bool polygon_circle_overlap(const std::vector<Vector2>& poly, const Vector2& center, double radius) {
    if (poly.size() < 3) return false;
    // Needed for a small circle deep inside, which comes near no edge.
    if (point_in_polygon(center, poly)) return true;
    for (size_t i = 0, n = poly.size(); i < n; ++i) {
        Vector2 q = closest_point_on_segment(center, poly[i], poly[(i + 1) % n]);
        if ((q - center).length_squared() <= radius * radius + kEpsilon) return true;
    }
    return false;
}

std::vector<Vector2> ellipse_polygon(const Transform2D& xf, double radius, int segments) {
    std::vector<Vector2> out;
    // The points lie on the curve, so the outline cuts slightly inside it; at 8 segments the
    // middle of a side is about 0.92 of the radius out before xf is applied.
    segments = std::max(segments, 8);
    out.reserve(static_cast<size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        double a = 2.0 * M_PI * i / segments;
        out.push_back(xf.xform(Vector2(std::cos(a) * radius, std::sin(a) * radius)));
    }
    return out;
}

}  // namespace mv::geometry
