/*
 * Measures and paints the background box of a panel or button state. get_margin feeds both
 * get_minimum_size and content_rect, so the space a box asks for and the space it leaves for
 * content use the same insets. draw() splits by kind: a textured box goes out as up to nine
 * texture rects through ctx, while a flat box takes its outlines from rounded_rect_points, turns
 * them into vertices with vert and hands the triangles to ctx.renderer.
 */
#include "engine/ui/StyleBox.h"

#include <algorithm>
#include <cmath>

namespace mv {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Applies the transform here, on the CPU, because the draw_geometry calls below pass no transform
// of their own.
Vertex vert(const Transform2D& xf, Vector2 p, Color c) {
    const Vector2 o = xf.xform(p);
    Vertex v;
    v.x = static_cast<float>(o.x);
    v.y = static_cast<float>(o.y);
    // The clamp must come before the cast, since converting an out-of-range double to uint8_t is
    // undefined. Adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
    auto ch = [](double x) { return static_cast<uint8_t>(std::clamp(x, 0.0, 1.0) * 255.0 + 0.5); };
    v.r = ch(c.r);
    v.g = ch(c.g);
    v.b = ch(c.b);
    v.a = ch(c.a);
    return v;
}
}  // namespace

StyleBox StyleBox::empty() {
    StyleBox s;
    s.kind = Kind::Empty;
    return s;
}

StyleBox StyleBox::flat(Color bg, double corner_radius, double border_width, Color border) {
    StyleBox s;
    // kind is not set because a new StyleBox is already Flat.
    s.bg_color = bg;
    s.corner_radius = corner_radius;
    s.border_width = border_width;
    s.border_color = border;
    return s;
}

StyleBox StyleBox::nine_patch(TextureRef tex, double left, double top, double right, double bottom) {
    StyleBox s;
    s.kind = Kind::Texture;
    s.texture = std::move(tex);
    s.patch_margin[SIDE_LEFT] = left;
    s.patch_margin[SIDE_TOP] = top;
    s.patch_margin[SIDE_RIGHT] = right;
    s.patch_margin[SIDE_BOTTOM] = bottom;
    return s;
}

double StyleBox::get_margin(Side side) const {
    // Zero counts as a set margin, only a negative one falls through: with a border of 4, a
    // content margin of 0 lets content cover the border, while -1 keeps it 4 away.
    if (content_margin[side] >= 0) return content_margin[side];
    switch (kind) {
        case Kind::Flat: return border_width;
        case Kind::Texture: return patch_margin[side];
        default: return 0.0;
    }
}

Vector2 StyleBox::get_minimum_size() const {
    return {get_margin(SIDE_LEFT) + get_margin(SIDE_RIGHT), get_margin(SIDE_TOP) + get_margin(SIDE_BOTTOM)};
}

Rect2 StyleBox::content_rect(const Rect2& r) const {
    const double l = get_margin(SIDE_LEFT), t = get_margin(SIDE_TOP);
    // The size stops at zero but the position still moves: margins of 8 and 8 in a rect 10 wide
    // give a width of 0 starting at x + 8, not a width of -6.
    return Rect2(r.position.x + l, r.position.y + t, std::max(0.0, r.size.x - l - get_margin(SIDE_RIGHT)),
                 std::max(0.0, r.size.y - t - get_margin(SIDE_BOTTOM)));
}

std::vector<Vector2> rounded_rect_points(const Rect2& r, double radius, int detail, bool keep_count) {
    // Half the shorter side is the largest radius that fits: a 100 x 20 rect asked for 30 gets 10,
    // which makes its short ends half circles. The rect must not have a negative size, as
    // std::clamp needs ordered bounds.
    radius = std::clamp(radius, 0.0, std::min(r.size.x, r.size.y) / 2);
    // A detail below 1 has to leave here, because the arc step divides by it.
    if (detail < 1 || (radius <= 0.0 && !keep_count)) {
        return {r.position, Vector2(r.end().x, r.position.y), r.end(), Vector2(r.position.x, r.end().y)};
    }
    std::vector<Vector2> pts;
    pts.reserve(static_cast<size_t>(4 * (detail + 1)));
    const Vector2 centers[4] = {r.position + Vector2(radius, radius), Vector2(r.end().x - radius, r.position.y + radius),
                                r.end() - Vector2(radius, radius), Vector2(r.position.x + radius, r.end().y - radius)};
    for (int c = 0; c < 4; ++c) {
        // With y pointing down, growing angles run clockwise, so each arc ends in the direction
        // the next one starts. A detail of 6 gives 7 points per corner, 15 degrees apart, 28 in
        // all.
        const double start = kPi + c * kPi / 2;  // top-left arc starts pointing left
        for (int i = 0; i <= detail; ++i) {
            const double a = start + (kPi / 2) * i / detail;
            pts.push_back(centers[c] + Vector2(std::cos(a), std::sin(a)) * radius);
        }
    }
    return pts;
}

void StyleBox::draw(const DrawContext& ctx, const Rect2& r) const {
    if (kind == Kind::Empty || !r.has_area()) return;
    if (kind == Kind::Texture) {
        if (!texture) return;
        Texture& tex = *texture;
        const Rect2 src = region.has_area() ? region : Rect2(Vector2(), tex.get_size());
        const double ml = patch_margin[SIDE_LEFT], mt = patch_margin[SIDE_TOP];
        const double mr = patch_margin[SIDE_RIGHT], mb = patch_margin[SIDE_BOTTOM];
        // Margins larger than the rect shrink in proportion so corners never overlap.
        const double kx = (ml + mr) > r.size.x ? r.size.x / (ml + mr) : 1.0;
        const double ky = (mt + mb) > r.size.y ? r.size.y / (mt + mb) : 1.0;
        // Four cut lines per axis bound three columns and three rows. For a rect 30 wide with
        // margins 20 and 40, kx is 0.5 and the cuts fall at 0, 10, 10 and 30, so the middle column
        // is empty and gets skipped.
        const double dx[4] = {r.position.x, r.position.x + ml * kx, r.end().x - mr * kx, r.end().x};
        const double dy[4] = {r.position.y, r.position.y + mt * ky, r.end().y - mb * ky, r.end().y};
        // The source cuts use the full margins even when the drawn ones shrink, so a small box
        // shows whole corners squeezed rather than cropped.
        const double sx[4] = {src.position.x, src.position.x + ml, src.end().x - mr, src.end().x};
        const double sy[4] = {src.position.y, src.position.y + mt, src.end().y - mb, src.end().y};
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1 && !draw_center) continue;
                const Rect2 d(dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]);
                const Rect2 s(sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]);
                if (d.has_area() && s.has_area()) ctx.draw_texture_rect(tex, d, s, modulate);
            }
        }
        return;
    }
    // Flat: the fill inside the border, then the border as a ring of quads so a
    // see-through fill does not show the border colour underneath.
    const double bw = std::clamp(border_width, 0.0, std::min(r.size.x, r.size.y) / 2);
    // Keeps the inner outline at full count when the border eats the whole radius. With radius 4,
    // border 6 and detail 6 the inner radius is 0, yet it still gets 28 points like the outer one;
    // with 4 points the ring below would be skipped.
    const bool round = corner_radius > 0;
    const auto outer = rounded_rect_points(r, corner_radius, corner_detail, false);
    // Insetting the rect and reducing the radius by the same bw keeps both arcs on one centre, so
    // the border stays equally thick around a corner.
    const Rect2 inner_r = r.grow(-bw);
    // Same point count inside and out, so the ring pairs them one to one.
    const auto inner =
        bw > 0 ? rounded_rect_points(inner_r, std::max(0.0, corner_radius - bw), corner_detail, round) : outer;
    const Transform2D& xf = ctx.transform;
    if (draw_center && bg_color.a > 0 && inner_r.has_area()) {
        std::vector<Vertex> v;
        v.reserve(inner.size());
        for (const auto& p : inner) v.push_back(vert(xf, p, ctx.tint(bg_color)));
        std::vector<int> idx;
        // A fan from point 0 fills the outline because it is convex. Four points give the
        // triangles 0 1 2 and 0 2 3.
        for (size_t i = 1; i + 1 < v.size(); ++i) {
            idx.push_back(0);
            idx.push_back(static_cast<int>(i));
            idx.push_back(static_cast<int>(i + 1));
        }
        ctx.renderer.draw_geometry(nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                                   static_cast<int>(idx.size()), ctx.blend);
    }
    if (bw > 0 && border_color.a > 0 && outer.size() == inner.size()) {
        std::vector<Vertex> v;
        v.reserve(outer.size() * 2);
        // Outer points land on even indices and inner points on odd ones, which the index
        // arithmetic below relies on.
        for (size_t i = 0; i < outer.size(); ++i) {
            v.push_back(vert(xf, outer[i], ctx.tint(border_color)));
            v.push_back(vert(xf, inner[i], ctx.tint(border_color)));
        }
        std::vector<int> idx;
        const int n = static_cast<int>(outer.size());
        for (int i = 0; i < n; ++i) {
            // a and b are the outer and inner point of this step, c and d those of the next. The
            // modulo closes the ring: with n = 4 and i = 3 they are 6, 7, 0 and 1.
            const int a = 2 * i, b = 2 * i + 1, c = 2 * ((i + 1) % n), d = 2 * ((i + 1) % n) + 1;
            idx.insert(idx.end(), {a, c, b, b, c, d});
        }
        ctx.renderer.draw_geometry(nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                                   static_cast<int>(idx.size()), ctx.blend);
    }
}

}  // namespace mv
