// Draws a laid-out text into a picture: white glyphs on transparent pixels, so one
// picture serves every colour (the drawing tints it by modulation).
#pragma once

#include <cstdint>
#include <limits>

#include "engine/render/Image.h"
#include "engine/text/TextLayout.h"

namespace mv {

constexpr uint32_t kAllCharacters = std::numeric_limits<uint32_t>::max();

// Draws the first `visible_chars` characters; boxes are left empty for the caller's pictures.
// An empty layout gives an empty image.
Image rasterize_text(const TextLayout& layout, uint32_t visible_chars = kAllCharacters);

}  // namespace mv
