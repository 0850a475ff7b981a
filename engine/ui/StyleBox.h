// How a panel or a button state fills its rect: nothing, a flat colour with a border and
// rounded corners, or a nine-patch texture whose margins keep their size while the
// middle stretches. Content margins say how far children and text stay from the edge.
#pragma once

#include <memory>

#include "engine/render/CanvasItem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Control.h"

namespace mv {

struct StyleBox {
    enum class Kind : uint8_t { Empty, Flat, Texture };
    Kind kind = Kind::Flat;

    // ---- flat
    Color bg_color{0.15, 0.17, 0.2, 0.9};
    Color border_color{0.8, 0.8, 0.8, 1.0};
    double border_width = 0.0;
    double corner_radius = 0.0;
    int corner_detail = 6;  // segments per rounded corner
    bool draw_center = true;

    // ---- texture
    TextureRef texture;
    Rect2 region;               // texture pixels; zero size = the whole texture
    double patch_margin[4] = {0, 0, 0, 0};  // left, top, right, bottom
    Color modulate{1, 1, 1, 1};

    // Negative: the border width (flat) or the patch margin (texture).
    double content_margin[4] = {-1, -1, -1, -1};

    static StyleBox empty();
    static StyleBox flat(Color bg, double corner_radius = 0.0, double border_width = 0.0,
                         Color border = Color(0.8, 0.8, 0.8, 1.0));
    static StyleBox nine_patch(TextureRef tex, double left, double top, double right, double bottom);

    double get_margin(Side side) const;
    Vector2 get_minimum_size() const;  // the content margins
    Rect2 content_rect(const Rect2& r) const;
    void draw(const DrawContext& ctx, const Rect2& r) const;
};

// Rounded rectangle outline points, clockwise from the top-left corner's arc. keep_count
// gives detail + 1 points per corner even for a zero radius.
std::vector<Vector2> rounded_rect_points(const Rect2& r, double radius, int detail, bool keep_count = false);

}  // namespace mv
