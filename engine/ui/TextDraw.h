// Text drawing shared by the widgets. On a scaled control (the window stretch factor)
// the text is rendered at the output's pixel size and drawn back down, so it stays sharp
// instead of being a blurred enlargement; it breaks where the unscaled layout did.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/CanvasItem.h"
#include "engine/text/TextCache.h"

namespace mv {

struct TextPaint {
    Color color{1, 1, 1, 1};
    Color shadow{0, 0, 0, 0};  // transparent = none
    Vector2 shadow_offset{1, 1};
    int outline = 0;  // pixels of a ring of copies; 0 = none
    Color outline_color{0, 0, 0, 1};
};

// Output pixels per local pixel; 1 when close to 1 or rotated.
double text_pixel_scale(const DrawContext& ctx);

struct DrawnText {
    std::shared_ptr<const TextLayout> layout;  // unscaled: local-space positions
    Vector2 origin;
    TextureRef texture;  // null for blank text
};

// Renders `req` at the output's pixel scale and draws it with its top-left where
// `place(layout)` says (local space, from the unscaled layout).
DrawnText draw_text(DrawContext& ctx, const TextRequest& req, const std::function<Vector2(const TextLayout&)>& place,
                    const TextPaint& paint);

}  // namespace mv
