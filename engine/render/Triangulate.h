// Polygon triangulation: a fan for convex outlines, ear clipping for concave ones.
#pragma once

#include <vector>

#include "engine/core/Variant.h"

namespace mv {

bool is_polygon_convex(const std::vector<Vector2>& pts);
double polygon_signed_area(const std::vector<Vector2>& pts);  // positive when clockwise on screen
// Triangle indices into pts (three per triangle); empty for fewer than 3 points or a
// degenerate outline.
std::vector<int> triangulate_polygon(const std::vector<Vector2>& pts);
// Point inside a polygon (even-odd rule).
bool point_in_polygon(Vector2 p, const std::vector<Vector2>& pts);

}  // namespace mv
