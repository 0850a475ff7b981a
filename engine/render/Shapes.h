// Geometry nodes: filled polygons (optionally textured), lines, rectangles and circles.
#pragma once

#include <vector>

#include "engine/render/Node2D.h"
#include "engine/render/Texture.h"

namespace mv {

// The setters only store what they are given: no bounds, triangles or redraw request come from
// them, so points, uvs, texture, offset and colour can be set in any order before the next draw.
class Polygon2D : public Node2D {
public:
    explicit Polygon2D(std::string name = "Polygon2D") : Node2D(std::move(name)) {}
    // Takes both by value and moves the points in, so a caller that passes a temporary pays for no
    // copy. Texture and uvs stay empty.
    Polygon2D(std::string name, std::vector<Vector2> points, Color color)
        : Node2D(std::move(name)), points_(std::move(points)), color_(color) {}

    const std::vector<Vector2>& get_polygon() const { return points_; }
    void set_polygon(std::vector<Vector2> pts) { points_ = std::move(pts); }
    Color get_color() const { return color_; }
    void set_color(Color c) { color_ = c; }
    Vector2 get_offset() const { return offset_; }
    void set_offset(Vector2 o) { offset_ = o; }
    // Texture with per-point uvs in texture pixels; without uvs the texture lies in local pixels.
    const TextureRef& get_texture() const { return texture_; }
    void set_texture(TextureRef t) { texture_ = std::move(t); }
    const std::vector<Vector2>& get_uv() const { return uv_; }
    // The length is not compared with the points here. After set_polygon alone, the old uvs stay
    // in place, so replace both lists when the point count changes.
    void set_uv(std::vector<Vector2> uv) { uv_ = std::move(uv); }
    bool has_point(Vector2 local) const;

    void draw(DrawContext& ctx) override;
    static const Properties& class_properties();  // + "color"
    // The static table can be named without an object, while this override picks the table of the
    // real type when called through a base pointer.
    const Properties& properties() const override { return class_properties(); }

private:
    std::vector<Vector2> points_;
    std::vector<Vector2> uv_;
    TextureRef texture_;
    Vector2 offset_;
    Color color_{1, 1, 1, 1};
};

class Line2D : public Node2D {
public:
    explicit Line2D(std::string name = "Line2D") : Node2D(std::move(name)) {}

    const std::vector<Vector2>& get_points() const { return points_; }
    void set_points(std::vector<Vector2> pts) { points_ = std::move(pts); }
    // May reallocate the list, which invalidates iterators and element pointers taken from
    // get_points(); the reference to the vector itself stays good.
    void add_point(Vector2 p) { points_.push_back(p); }
    void clear_points() { points_.clear(); }
    double get_width() const { return width_; }
    // Stored as given, so after set_width(0.5) get_width() still returns 0.5.
    void set_width(double w) { width_ = w; }  // 1 or less = one pixel
    Color get_default_color() const { return color_; }
    void set_default_color(Color c) { color_ = c; }
    bool is_closed() const { return closed_; }
    void set_closed(bool on) { closed_ = on; }

    void draw(DrawContext& ctx) override;
    static const Properties& class_properties();  // + "width", "default_color"
    const Properties& properties() const override { return class_properties(); }

private:
    std::vector<Vector2> points_;
    double width_ = 10.0;
    Color color_{1, 1, 1, 1};
    bool closed_ = false;
};

// Axis-aligned rectangle in local space, filled or outlined (inside the edge).
class RectShape : public Node2D {
public:
    explicit RectShape(std::string name = "RectShape") : Node2D(std::move(name)) {}
    // Starts filled, because filled_ keeps its default; call set_filled(false) to get the outline
    // form.
    RectShape(std::string name, Rect2 rect, Color color)
        : Node2D(std::move(name)), rect_(rect), color_(color) {}

    Rect2 get_rect() const { return rect_; }
    void set_rect(const Rect2& r) { rect_ = r; }
    Color get_color() const { return color_; }
    void set_color(Color c) { color_ = c; }
    bool is_filled() const { return filled_; }
    void set_filled(bool on) { filled_ = on; }
    double get_line_width() const { return line_width_; }
    void set_line_width(double w) { line_width_ = w; }

    void draw(DrawContext& ctx) override;
    static const Properties& class_properties();  // + "color"
    const Properties& properties() const override { return class_properties(); }

private:
    Rect2 rect_;
    Color color_{1, 1, 1, 1};
    bool filled_ = true;
    double line_width_ = 1.0;
};

// Has no property table of its own, unlike the other shapes here: radius and colour are reached
// through the accessors, and properties() gives the inherited table.
class CircleShape : public Node2D {
public:
    explicit CircleShape(std::string name = "CircleShape", double radius = 8.0, Color color = Color())
        : Node2D(std::move(name)), radius_(radius), color_(color) {}
    double get_radius() const { return radius_; }
    void set_radius(double r) { radius_ = r; }
    Color get_color() const { return color_; }
    void set_color(Color c) { color_ = c; }
    void draw(DrawContext& ctx) override;

private:
    // Neither field has a default here, so a further constructor would have to set the radius
    // itself.
    double radius_;
    Color color_;
};

}  // namespace mv
