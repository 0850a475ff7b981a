/*
 * Draws a block of text whose layout comes from the unscaled request while its pixels come from a
 * render at output scale. draw_text gets the scale from text_pixel_scale, lets place() choose the
 * origin, snaps it to a whole output pixel, then paints shadow, outline and text in that order
 * from one texture.
 */
#include "engine/ui/TextDraw.h"

#include <cmath>

namespace mv {

double text_pixel_scale(const DrawContext& ctx) {
    const Transform2D& xf = ctx.transform;
    if (std::fabs(xf.x_axis.y) > 1e-6 || std::fabs(xf.y_axis.x) > 1e-6) return 1.0;
    const double s = std::max(std::fabs(xf.x_axis.x), std::fabs(xf.y_axis.y));
    // Returns exactly 1.0 for near misses such as 1.015, so draw_text can compare with == and take
    // its unscaled path.
    return std::fabs(s - 1.0) < 0.02 || s <= 0 ? 1.0 : s;
}

namespace {
// Local point whose output pixel is whole, so glyphs are not smeared across two pixels.
Vector2 snap(const DrawContext& ctx, Vector2 local) {
    const Transform2D& xf = ctx.transform;
    if (std::fabs(xf.x_axis.y) > 1e-6 || std::fabs(xf.y_axis.x) > 1e-6) return local;
    const Vector2 o = xf.xform(local);
    // Rounding happens in output space: at scale 1.5 with no offset, local 3 maps to 4.5, rounds
    // to 5 and comes back as 3.33.
    return xf.affine_inverse().xform(Vector2(std::round(o.x), std::round(o.y)));
}
}  // namespace

DrawnText draw_text(DrawContext& ctx, const TextRequest& req, const std::function<Vector2(const TextLayout&)>& place,
                    const TextPaint& paint) {
    const double s = text_pixel_scale(ctx);
    RenderedText rt;
    DrawnText out;
    if (s == 1.0) {
        rt = TextCache::get().render(req);
        out.layout = rt.layout;
    } else {
        out.layout = TextCache::get().layout(req);
        const std::string source = layout_break_source(*out.layout, req.text);
        std::vector<InlineBox> boxes;
        TextRequest scaled = req;
        scaled.text = source;
        scaled.style.size = Fonts::clamp_size(static_cast<int>(std::lround(req.style.size * s)));
        // The breaks already come from `source`, so the wrap width is cleared instead of scaled.
        scaled.wrap_width = 0;
        if (req.boxes) {
            boxes = *req.boxes;
            for (auto& b : boxes) {
                b.width = static_cast<int>(std::lround(b.width * s));
                b.height = static_cast<int>(std::lround(b.height * s));
            }
            // scaled only points at this local copy, which must outlive the render call below.
            scaled.boxes = &boxes;
        }
        rt = TextCache::get().render(scaled);
    }
    out.origin = place(*out.layout);
    out.texture = rt.texture;
    if (!rt.texture) return out;
    Texture& tex = *rt.texture;
    // Back to local units: a texture 300 wide rendered at 1.5 covers 200.
    const Vector2 size = tex.get_size() / s;
    const Vector2 at = snap(ctx, out.origin);
    if (paint.shadow.a > 0) ctx.draw_texture_rect(tex, Rect2(at + paint.shadow_offset, size), Rect2(), paint.shadow);
    if (paint.outline > 0 && paint.outline_color.a > 0) {
        const double o = paint.outline;
        const Vector2 ring[8] = {{-o, 0}, {o, 0}, {0, -o}, {0, o}, {-o, -o}, {o, -o}, {-o, o}, {o, o}};
        for (const auto& d : ring) ctx.draw_texture_rect(tex, Rect2(at + d, size), Rect2(), paint.outline_color);
    }
    ctx.draw_texture_rect(tex, Rect2(at, size), Rect2(), paint.color);
    return out;
}

}  // namespace mv
