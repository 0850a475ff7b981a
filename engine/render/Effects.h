// Looks the game names: glows, colour masks, rain, and colour filters over the screen.
#pragma once

#include <vector>

#include "engine/render/Sprite.h"

namespace mv {

// A light glow: a radial gradient (or a given texture) drawn additively, tinted by colour and
// scaled by energy.
class PointLight : public Node2D {
public:
    explicit PointLight(std::string name = "PointLight");

    // White disc fading to transparent at the rim, shared by every light of that size.
    static TextureRef radial_gradient(int size = 128);

    Color get_color() const { return color_; }
    void set_color(Color c) { color_ = c; }
    double get_energy() const { return energy_; }
    void set_energy(double e) { energy_ = e; }
    double get_radius() const { return radius_; }  // in local pixels
    void set_radius(double r) { radius_ = r; }
    const TextureRef& get_texture() const { return texture_; }
    void set_texture(TextureRef t) { texture_ = std::move(t); }  // null = the radial gradient
    bool is_enabled() const { return enabled_; }
    void set_enabled(bool on) { enabled_ = on; }

    void draw(DrawContext& ctx) override;
    static const Properties& class_properties();  // + "energy", "color"
    const Properties& properties() const override { return class_properties(); }

private:
    TextureRef texture_;
    Color color_{1, 0.9, 0.6, 1};
    double energy_ = 1.0;
    double radius_ = 64.0;
    bool enabled_ = true;
};

// A sprite whose picture is followed by white mask pictures, each tinted by its own colour and
// drawn on top in order (same frame, flips, offset and sway as the base picture).
class MaskSprite : public Sprite {
public:
    struct Layer {
        TextureRef texture;
        Color color{1, 1, 1, 1};
        bool visible = true;
    };

    explicit MaskSprite(std::string name = "MaskSprite") : Sprite(std::move(name)) {}

    int add_layer(TextureRef mask, Color color);  // index of the new layer
    void set_layers(std::vector<Layer> layers) { layers_ = std::move(layers); }
    const std::vector<Layer>& get_layers() const { return layers_; }
    int layer_count() const { return static_cast<int>(layers_.size()); }
    void set_layer_color(int i, Color c);
    Color get_layer_color(int i) const;
    void set_layer_texture(int i, TextureRef t);
    void set_layer_visible(int i, bool on);
    void clear_layers() { layers_.clear(); }
    // Base picture off: only the masks show (a tinted-only look).
    void set_draw_base(bool on) { draw_base_ = on; }

    void draw(DrawContext& ctx) override;

private:
    std::vector<Layer> layers_;
    bool draw_base_ = true;
};

// Falling streaks over a screen-sized area; put it under a CanvasLayer. Deterministic for a
// seed; time moves with process().
class RainLayer : public Node2D {
public:
    explicit RainLayer(std::string name = "Rain");

    void set_area(Vector2 size) { area_ = size; }  // zero = the renderer's output size
    Vector2 get_area() const { return area_; }
    void set_drop_count(int n) { count_ = std::max(n, 0); }
    int get_drop_count() const { return count_; }
    void set_speed(double px_per_s) { speed_ = px_per_s; }
    void set_length(double px) { length_ = px; }
    void set_wind(double dx_per_dy) { wind_ = dx_per_dy; }  // slant: x moved per y fallen
    void set_color(Color c) { color_ = c; }
    void set_width(double w) { width_ = w; }
    void set_seed(uint32_t s) { seed_ = s; }
    double get_time() const { return time_; }
    void set_time(double t) { time_ = t; }

    // Head of drop i at the current time, in local pixels.
    Vector2 drop_position(int i, Vector2 area) const;

    void process(double dt) override;
    void draw(DrawContext& ctx) override;

private:
    Vector2 area_;
    int count_ = 150;
    double speed_ = 900.0;
    double length_ = 18.0;
    double wind_ = 0.15;
    double width_ = 1.0;
    Color color_{0.75, 0.8, 1.0, 0.45};
    uint32_t seed_ = 1;
    double time_ = 0.0;
};

// A flat colour laid over a rectangle (zero size = the whole output) with a blend mode:
// multiply for night, alpha for fades. Drawn in output pixels whatever the transform above.
class ScreenFilter : public CanvasItem {
public:
    explicit ScreenFilter(std::string name = "ScreenFilter", Color color = Color(0.35, 0.4, 0.7, 1),
                          BlendMode blend = BlendMode::Multiply);
    Color get_color() const { return color_; }
    void set_color(Color c) { color_ = c; }
    Rect2 get_rect() const { return rect_; }
    void set_rect(const Rect2& r) { rect_ = r; }
    void draw(DrawContext& ctx) override;
    static const Properties& class_properties();  // + "color"
    const Properties& properties() const override { return class_properties(); }

private:
    Color color_;
    Rect2 rect_;
};

}  // namespace mv
