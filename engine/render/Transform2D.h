// 2D affine transform and rectangle types shared by drawing, nodes and hit tests.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/Variant.h"

namespace mv {

// Axis-aligned rectangle; negative sizes are allowed only transiently (abs() fixes them).
struct Rect2 {
    Vector2 position;
    Vector2 size;
    Rect2() = default;
    Rect2(double x, double y, double w, double h) : position(x, y), size(w, h) {}
    Rect2(Vector2 pos, Vector2 sz) : position(pos), size(sz) {}

    Vector2 end() const { return position + size; }
    Vector2 center() const { return position + size * 0.5; }
    double area() const { return size.x * size.y; }
    bool has_area() const { return size.x > 0 && size.y > 0; }
    // Half-open: the right and bottom edges are outside.
    bool has_point(Vector2 p) const {
        return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x &&
               p.y < position.y + size.y;
    }
    bool encloses(const Rect2& o) const {
        return o.position.x >= position.x && o.position.y >= position.y && o.end().x <= end().x &&
               o.end().y <= end().y;
    }
    bool intersects(const Rect2& o) const {
        return position.x < o.end().x && o.position.x < end().x && position.y < o.end().y &&
               o.position.y < end().y;
    }
    // Empty (size 0) when they do not overlap.
    Rect2 intersection(const Rect2& o) const {
        double x0 = std::max(position.x, o.position.x), y0 = std::max(position.y, o.position.y);
        double x1 = std::min(end().x, o.end().x), y1 = std::min(end().y, o.end().y);
        if (x1 <= x0 || y1 <= y0) return Rect2(x0, y0, 0, 0);
        return Rect2(x0, y0, x1 - x0, y1 - y0);
    }
    Rect2 merge(const Rect2& o) const {
        double x0 = std::min(position.x, o.position.x), y0 = std::min(position.y, o.position.y);
        double x1 = std::max(end().x, o.end().x), y1 = std::max(end().y, o.end().y);
        return Rect2(x0, y0, x1 - x0, y1 - y0);
    }
    Rect2 expand(Vector2 p) const { return merge(Rect2(p, Vector2())); }
    Rect2 grow(double by) const { return Rect2(position.x - by, position.y - by, size.x + 2 * by, size.y + 2 * by); }
    Rect2 abs() const {
        return Rect2(std::min(position.x, position.x + size.x), std::min(position.y, position.y + size.y),
                     std::fabs(size.x), std::fabs(size.y));
    }
    bool operator==(const Rect2& o) const { return position == o.position && size == o.size; }
    bool operator!=(const Rect2& o) const { return !(*this == o); }
};

// Maps p to x_axis * p.x + y_axis * p.y + origin (column vectors, as a 2x3 matrix).
struct Transform2D {
    Vector2 x_axis{1, 0};
    Vector2 y_axis{0, 1};
    Vector2 origin{0, 0};

    Transform2D() = default;
    Transform2D(Vector2 x, Vector2 y, Vector2 o) : x_axis(x), y_axis(y), origin(o) {}
    // Scale, then rotate (radians, clockwise on screen since y points down), then translate.
    Transform2D(double rotation, Vector2 position, Vector2 scale = {1, 1}) {
        double c = std::cos(rotation), s = std::sin(rotation);
        x_axis = Vector2(c * scale.x, s * scale.x);
        y_axis = Vector2(-s * scale.y, c * scale.y);
        origin = position;
    }
    static Transform2D translation(Vector2 t) { return Transform2D({1, 0}, {0, 1}, t); }
    static Transform2D scaling(Vector2 s) { return Transform2D({s.x, 0}, {0, s.y}, {0, 0}); }
    static Transform2D rotation(double r) { return Transform2D(r, Vector2()); }

    Vector2 xform(Vector2 p) const { return x_axis * p.x + y_axis * p.y + origin; }
    Vector2 basis_xform(Vector2 v) const { return x_axis * v.x + y_axis * v.y; }
    double determinant() const { return x_axis.x * y_axis.y - x_axis.y * y_axis.x; }
    // Identity when the transform is singular (a zero scale), so callers never see NaN.
    Transform2D affine_inverse() const {
        double det = determinant();
        if (det == 0.0) return Transform2D();
        double id = 1.0 / det;
        Transform2D r;
        r.x_axis = Vector2(y_axis.y * id, -x_axis.y * id);
        r.y_axis = Vector2(-y_axis.x * id, x_axis.x * id);
        r.origin = -(r.x_axis * origin.x + r.y_axis * origin.y);
        return r;
    }
    Vector2 xform_inv(Vector2 p) const { return affine_inverse().xform(p); }
    // this * o: apply o first, then this.
    Transform2D operator*(const Transform2D& o) const {
        return Transform2D(basis_xform(o.x_axis), basis_xform(o.y_axis), xform(o.origin));
    }
    Transform2D& operator*=(const Transform2D& o) { return *this = *this * o; }
    Transform2D translated(Vector2 t) const { return translation(t) * *this; }       // in parent space
    Transform2D translated_local(Vector2 t) const { return *this * translation(t); }  // in own space
    Transform2D scaled_local(Vector2 s) const { return *this * scaling(s); }

    Vector2 get_origin() const { return origin; }
    double get_rotation() const { return std::atan2(x_axis.y, x_axis.x); }
    // A mirrored transform reports a negative y scale (the x axis keeps the rotation).
    Vector2 get_scale() const {
        double sy = y_axis.length();
        if (determinant() < 0) sy = -sy;
        return Vector2(x_axis.length(), sy);
    }
    bool operator==(const Transform2D& o) const {
        return x_axis == o.x_axis && y_axis == o.y_axis && origin == o.origin;
    }
    bool operator!=(const Transform2D& o) const { return !(*this == o); }
    // Bounding box of a transformed rectangle.
    Rect2 xform_rect(const Rect2& r) const {
        Vector2 p0 = xform(r.position), p1 = xform(Vector2(r.end().x, r.position.y));
        Vector2 p2 = xform(r.end()), p3 = xform(Vector2(r.position.x, r.end().y));
        return Rect2(p0, Vector2()).expand(p1).expand(p2).expand(p3);
    }
};

}  // namespace mv
