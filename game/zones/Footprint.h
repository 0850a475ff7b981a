// Where an object's cells lie around its origin, the bottom vertex of its footprint: `a`
// cells run to the upper left (the first grid axis backwards), `b` to the upper right.
#pragma once

#include <vector>

#include "engine/core/Variant.h"
#include "engine/render/Sprite.h"
#include "game/zones/ArtIndex.h"

namespace miravel::footprint {

// The footprint's outline in pixels, grown (or shrunk, when negative) by `grow` grid units.
std::vector<mv::Vector2> outline(int a, int b, double grow);
// One point per cell, just above its centre, as the grid test and the cell markers want
// them ((0, -22) for a single cell).
std::vector<mv::Vector2> cellpoints(int a, int b);
// The middle of the footprint.
mv::Vector2 centre(int a, int b);
// The picture on the sprite as the index lays it out: frames side by side, the anchor at
// the sprite's origin.
void showpicture(mv::Sprite& sprite, const std::string& path, const PictureInfo& info);

}  // namespace miravel::footprint
