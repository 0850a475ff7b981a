// Shape generators used by templates: wobbly closed outlines and scattered or fanned copies of
// a symbol. All are deterministic for a seed, so a picture only changes when its source does.
//
// Ground space: one grid cell is 100 x 100 units; it projects to screen as the 120 x 42 rhombus
// (x' = 0.6 (x - y), y' = 0.21 (x + y)), the same as SVG matrix(0.6 0.21 -0.6 0.21 0 0).
#pragma once

#include <string>
#include <vector>

namespace mv::artgen {

struct Blob {
    double seed = 1, rx = 50, ry = 50, wobble = 0.1;
    double radius(double theta) const;  // relative radius (about 1) at an angle in radians
};

// Closed smooth path of a blob centred on 0,0 (ground units when drawn under the projection).
std::string blob_path(const Blob& b, int points = 14);

// `<use>` copies of `symbol` on the rim of a blob between angles a0..a1 (degrees), placed on
// screen through the projection, offset by cx,cy; sizes scale between s0 and s1. Drawn back to
// front.
std::string ring_uses(const Blob& b, const std::string& symbol, int count, double a0, double a1,
                      double cx, double cy, double s0, double s1);

// Copies of `symbol` at random points inside a blob's ground area (fraction `fill` of its
// radius), projected and offset by cx,cy; back to front.
std::string scatter_uses(const Blob& b, const std::string& symbol, int count, double fill,
                         double cx, double cy, double s0, double s1);

// Screen-space fan: copies rotated between a0..a1 degrees (0 = up, positive = clockwise),
// rooted at cx,cy, scaled s0..s1, with small random jitter of angle and root.
std::string fan_uses(double seed, const std::string& symbol, int count, double a0, double a1,
                     double cx, double cy, double s0, double s1, double jitter);

// Screen-space cluster: copies at random points in an ellipse (cx,cy,rx,ry), scaled s0..s1,
// drawn top to bottom so lower ones overlap upper ones.
std::string cluster_uses(double seed, const std::string& symbol, int count, double cx, double cy,
                         double rx, double ry, double s0, double s1);

// Small deterministic random source.
class Rand {
public:
    explicit Rand(double seed);
    double next();  // [0, 1)
    double range(double a, double b) { return a + (b - a) * next(); }

private:
    unsigned long long s_;
};

}  // namespace mv::artgen
