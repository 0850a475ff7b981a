/*
 * Canvas items for additive glows, tinted mask overlays on a sprite, falling rain and full-screen
 * colour washes. Each one draws from its own fields and the DrawContext passed to draw(), whose
 * modulate and blend come from the tree walk. Only the rain changes with time: process() advances
 * its clock and draw() works out every drop afresh from it.
 */
#include "engine/render/Effects.h"

#include <cmath>
#include <map>

namespace mv {

// ---------------------------------------------------------------- PointLight

PointLight::PointLight(std::string name) : Node2D(std::move(name)) { set_blend_mode(BlendMode::Add); }

TextureRef PointLight::radial_gradient(int size) {
    static std::map<int, TextureRef> cache;
    // Clamping comes before the lookup, so sizes 1 and 4 share one cache entry.
    size = std::clamp(size, 4, 1024);
    auto it = cache.find(size);
    if (it != cache.end()) return it->second;
    Image img(size, size);
    double r = size * 0.5;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance from the centre to the pixel's middle, 1 at the edge. With t = 1 - d the
            // alpha is t*t*(3 - 2t): halfway out, 0.25 * 2 = 0.5.
            double d = std::hypot(x + 0.5 - r, y + 0.5 - r) / r;
            double a = d >= 1.0 ? 0.0 : (1.0 - d) * (1.0 - d) * (3.0 - 2.0 * (1.0 - d));  // smooth falloff
            img.set_pixel(x, y, Color(1, 1, 1, a));
        }
    auto t = Texture::from_image(std::move(img));
    cache[size] = t;
    return t;
}

void PointLight::draw(DrawContext& ctx) {
    if (!enabled_ || energy_ <= 0.0 || radius_ <= 0.0) return;
    TextureRef tex = texture_ ? texture_ : radial_gradient();
    // Energy above 1 is spread over extra passes, since a vertex colour stops at 1.
    int passes = std::max(1, static_cast<int>(std::ceil(energy_)));
    Color c = color_ * ctx.modulate;
    // The passes add up to the full energy: 2.5 gives 3 passes at about 0.83 alpha each, 0.4 a
    // single pass at 0.4.
    c.a *= energy_ / passes;
    Rect2 dest(-radius_, -radius_, radius_ * 2, radius_ * 2);
    for (int i = 0; i < passes; ++i) ctx.renderer.draw_texture(*tex, ctx.transform, dest, Rect2(), c, false, false, ctx.blend);
}

const Node::Properties& PointLight::class_properties() {
    static const Properties table = Properties::declare<PointLight>("PointLight", Node2D::class_properties())
        .add("energy", &PointLight::energy_)
        .add("color", &PointLight::color_);
    return table;
}

// ---------------------------------------------------------------- MaskSprite

int MaskSprite::add_layer(TextureRef mask, Color color) {
    // The returned index is the handle for the layer setters, which ignore one out of range.
    layers_.push_back(Layer{std::move(mask), color, true});
    return static_cast<int>(layers_.size()) - 1;
}

void MaskSprite::set_layer_color(int i, Color c) {
    if (i >= 0 && i < layer_count()) layers_[i].color = c;
}

Color MaskSprite::get_layer_color(int i) const {
    return i >= 0 && i < layer_count() ? layers_[i].color : Color();
}

void MaskSprite::set_layer_texture(int i, TextureRef t) {
    if (i >= 0 && i < layer_count()) layers_[i].texture = std::move(t);
}

void MaskSprite::set_layer_visible(int i, bool on) {
    if (i >= 0 && i < layer_count()) layers_[i].visible = on;
}

void MaskSprite::draw(DrawContext& ctx) {
    if (!get_texture()) return;
    // Without the base, the texture must still be set or no layer is drawn.
    if (draw_base_) Sprite::draw(ctx);
    if (ctx.modulate.a <= 0.0) return;
    for (const Layer& l : layers_) {
        if (!l.visible || !l.texture || l.texture->width() <= 0) continue;
        draw_picture(ctx, *l.texture, l.color * ctx.modulate, Transform2D());
    }
}

// ---------------------------------------------------------------- RainLayer

RainLayer::RainLayer(std::string name) : Node2D(std::move(name)) {}

namespace {
// Small integer hash to a value in [0, 1).
double hash01(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    // Keeps 24 bits and divides by 2^24, so the result stays below 1.
    return (x & 0xFFFFFF) / double(0x1000000);
}
}  // namespace

// A pure function of seed, index and time, so no drop needs stored state.
Vector2 RainLayer::drop_position(int i, Vector2 area) const {
    uint32_t k = seed_ * 2654435761U + static_cast<uint32_t>(i) * 40503U;
    double sx = hash01(k), sy = hash01(k + 1), sv = hash01(k + 2);
    double speed = speed_ * (0.75 + 0.5 * sv);
    double span = area.y + length_ * 2;
    // Wraps from one length above the area to one below, so streaks enter and leave unseen: height
    // 600 and length 20 give -20 to 620.
    double y = std::fmod(sy * span + time_ * speed, span) - length_;
    double x = std::fmod(sx * area.x + y * wind_, area.x);
    // fmod keeps the sign of its first argument, so a leftward wind can give a negative x.
    if (x < 0) x += area.x;
    return Vector2(x, y);
}

void RainLayer::process(double dt) { time_ += dt; }

void RainLayer::draw(DrawContext& ctx) {
    Vector2 area = area_;
    if (area.x <= 0 || area.y <= 0) area = ctx.renderer.get_size();
    if (area.x <= 0 || area.y <= 0 || count_ == 0) return;
    // Same slope as the drift in drop_position(), so streaks point along their path.
    Vector2 dir = Vector2(wind_, 1.0).normalized() * length_;
    for (int i = 0; i < count_; ++i) {
        Vector2 head = drop_position(i, area);
        ctx.draw_line(head - dir, head, color_, width_);
    }
}

// ---------------------------------------------------------------- ScreenFilter

ScreenFilter::ScreenFilter(std::string name, Color color, BlendMode blend)
    : CanvasItem(std::move(name)), color_(color) {
    set_blend_mode(blend);
}

void ScreenFilter::draw(DrawContext& ctx) {
    Rect2 r = rect_.has_area() ? rect_ : Rect2(Vector2(), ctx.renderer.clip_rect().end());
    Color c = color_ * ctx.modulate;
    // Black at alpha 0.25 becomes 0.75 grey, which darkens by a quarter.
    if (ctx.blend == BlendMode::Multiply) {
        // Fading a multiply filter means moving its colour toward white, not its alpha.
        c = Color(1, 1, 1, 1).lerp(Color(c.r, c.g, c.b, 1), std::clamp(c.a, 0.0, 1.0));
    }
    // The identity transform keeps the rectangle in output pixels, whatever the camera or parents
    // do.
    ctx.renderer.draw_rect(Transform2D(), r, c, ctx.blend);
}

const Node::Properties& ScreenFilter::class_properties() {
    static const Properties table = Properties::declare<ScreenFilter>("ScreenFilter", CanvasItem::class_properties())
        .add("color", &ScreenFilter::color_);
    return table;
}

}  // namespace mv

