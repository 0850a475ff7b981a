/*
 * Works on outlines given as point lists, closed by joining the last point to the first. The turn
 * tests rest on the sign of a cross product. Triangulation asks for convexity first, which allows
 * a fan from point 0; otherwise the signed area gives the winding and ears are clipped from a ring
 * of indices. No state is kept between calls.
 */
#include "engine/render/Triangulate.h"

#include <cmath>

namespace mv {

namespace {
// Twice the signed area of triangle o, a, b. For (0,0), (1,0), (0,1) it is 1: positive is a
// clockwise turn on screen, where y points down.
double cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Multiplying by the outline's sign makes one test serve both windings. Edges count as inside, so
// a point touching a candidate ear blocks it.
bool in_triangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c, double sign) {
    return cross(a, b, p) * sign >= 0 && cross(b, c, p) * sign >= 0 && cross(c, a, p) * sign >= 0;
}
}  // namespace

double polygon_signed_area(const std::vector<Vector2>& pts) {
    double s = 0;
    for (size_t i = 0, n = pts.size(); i < n; ++i) {
        const Vector2& a = pts[i];
        const Vector2& b = pts[(i + 1) % n];
        s += a.x * b.y - b.x * a.y;
    }
    return s * 0.5;
}

bool is_polygon_convex(const std::vector<Vector2>& pts) {
    size_t n = pts.size();
    if (n < 3) return false;
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        double c = cross(pts[i], pts[(i + 1) % n], pts[(i + 2) % n]);
        // Straight corners have no say; if all are straight, sign stays 0 and the result is false.
        if (std::fabs(c) < 1e-12) continue;
        int s = c > 0 ? 1 : -1;
        if (sign == 0)
            sign = s;
        else if (s != sign)
            return false;
    }
    return sign != 0;
}

std::vector<int> triangulate_polygon(const std::vector<Vector2>& pts) {
    std::vector<int> out;
    int n = static_cast<int>(pts.size());
    if (n < 3) return out;
    if (is_polygon_convex(pts)) {
        out.reserve((n - 2) * 3);
        for (int i = 1; i + 1 < n; ++i) {
            out.push_back(0);
            out.push_back(i);
            out.push_back(i + 1);
        }
        return out;
    }
    double area = polygon_signed_area(pts);
    if (std::fabs(area) < 1e-12) return out;
    double sign = area > 0 ? 1.0 : -1.0;
    std::vector<int> ring(n);
    for (int i = 0; i < n; ++i) ring[i] = i;
    out.reserve((n - 2) * 3);
    int guard = 0;
    // Each pass removes one index from the ring or leaves the loop, and triangles keep the
    // outline's winding.
    while (ring.size() > 3 && guard < n * n) {
        ++guard;
        bool clipped = false;
        int m = static_cast<int>(ring.size());
        for (int i = 0; i < m; ++i) {
            int ia = ring[(i + m - 1) % m], ib = ring[i], ic = ring[(i + 1) % m];
            const Vector2 &a = pts[ia], &b = pts[ib], &c = pts[ic];
            double cr = cross(a, b, c) * sign;
            if (cr <= 1e-12) continue;  // reflex or flat corner: not an ear
            bool empty = true;
            for (int j = 0; j < m && empty; ++j) {
                int k = ring[j];
                if (k == ia || k == ib || k == ic) continue;
                if (in_triangle(pts[k], a, b, c, sign)) empty = false;
            }
            if (!empty) continue;
            out.push_back(ia);
            out.push_back(ib);
            out.push_back(ic);
            ring.erase(ring.begin() + i);
            clipped = true;
            break;
        }
        if (!clipped) {
            // Self-intersecting or collinear leftovers: drop a flat corner and go on.
            bool dropped = false;
            for (int i = 0; i < m && !dropped; ++i) {
                int ia = ring[(i + m - 1) % m], ib = ring[i], ic = ring[(i + 1) % m];
                if (std::fabs(cross(pts[ia], pts[ib], pts[ic])) <= 1e-12) {
                    ring.erase(ring.begin() + i);
                    dropped = true;
                }
            }
            if (!dropped) break;
        }
    }
    if (ring.size() == 3) {
        out.push_back(ring[0]);
        out.push_back(ring[1]);
        out.push_back(ring[2]);
    }
    return out;
}

bool point_in_polygon(Vector2 p, const std::vector<Vector2>& pts) {
    bool inside = false;
    for (size_t i = 0, n = pts.size(), j = n - 1; i < n; j = i++) {
        const Vector2 &a = pts[i], &b = pts[j];
        // The first test rejects horizontal edges, so the division never sees a zero height. Its
        // strict comparison on one side counts a vertex level with p once where the outline passes
        // through.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

}  // namespace mv
