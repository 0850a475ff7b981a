// Plane geometry for areas: containment, overlap and segment casts.
//
// Polygons are simple (not self-crossing) and may be given in either winding.
// Convex pairs use the separating-axis test. Concave polygons are not decomposed:
// two simple polygons overlap exactly when an edge of one crosses an edge of the
// other or a vertex of one lies inside the other, which needs only point and
// segment tests.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Variant.h"
#include "engine/render/Transform2D.h"

namespace mv::geometry {

constexpr double kEpsilon = 1e-9;

double cross(const Vector2& a, const Vector2& b);
double polygon_signed_area(const std::vector<Vector2>& poly);  // > 0 when clockwise on screen (y down)
bool is_polygon_convex(const std::vector<Vector2>& poly);
Rect2 polygon_bounds(const std::vector<Vector2>& poly);

// Points on the boundary count as inside.
bool point_in_polygon(const Vector2& p, const std::vector<Vector2>& poly);
bool point_in_circle(const Vector2& p, const Vector2& center, double radius);

Vector2 closest_point_on_segment(const Vector2& p, const Vector2& a, const Vector2& b);
bool segments_intersect(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d);
// Where a..b first meets c..d, as a fraction along a..b; parallel overlaps give the
// first shared point.
std::optional<double> segment_hit_segment(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d);
// Where a..b first enters the circle, as a fraction along a..b (0 when a is inside).
std::optional<double> segment_hit_circle(const Vector2& a, const Vector2& b, const Vector2& center, double radius);

bool circles_overlap(const Vector2& c1, double r1, const Vector2& c2, double r2);
bool convex_polygons_overlap(const std::vector<Vector2>& a, const std::vector<Vector2>& b);
bool polygons_overlap(const std::vector<Vector2>& a, const std::vector<Vector2>& b);  // any simple polygons
bool polygon_circle_overlap(const std::vector<Vector2>& poly, const Vector2& center, double radius);

// A regular polygon standing in for an ellipse (a circle under uneven scale).
std::vector<Vector2> ellipse_polygon(const Transform2D& xf, double radius, int segments = 32);

}  // namespace mv::geometry
