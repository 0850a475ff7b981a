/*
 * Produces SVG path data and runs of use elements from seeded random numbers. The placing
 * functions draw positions, sizes and flips from a Rand, collect them as Placed items and hand
 * them to uses, which writes the markup in painting order. Ring and scatter work in ground space
 * and go through project; fan and cluster compute screen positions directly. The order of random
 * draws is part of the result, so adding or moving one changes existing pictures.
 */
#include "tools/artgen/Shapes.h"

#include <algorithm>
#include <cmath>

#include "tools/artgen/Expand.h"

namespace mv::artgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Position, uniform scale, horizontal mirroring and rotation in degrees of one copy.
struct Placed {
    double x, y, s;
    bool flip;
    double rot;
};

// Items are taken by value, so sorting leaves the caller's list alone.
std::string uses(const std::string& symbol, std::vector<Placed> items, bool sort_by_y) {
    if (sort_by_y)
        std::stable_sort(items.begin(), items.end(), [](const Placed& a, const Placed& b) { return a.y < b.y; });
    std::string out;
    for (const auto& p : items) {
        // SVG applies the list from right to left: scale and mirror, then rotate about the
        // symbol's own origin, then move into place.
        out += "<use href=\"#" + symbol + "\" transform=\"translate(" + fmt_num(p.x) + " " + fmt_num(p.y) + ")";
        if (p.rot != 0) out += " rotate(" + fmt_num(p.rot) + ")";
        out += " scale(" + fmt_num(p.flip ? -p.s : p.s) + " " + fmt_num(p.s) + ")\"/>";
    }
    return out;
}

void project(double gx, double gy, double* x, double* y) {
    *x = 0.6 * (gx - gy);
    *y = 0.21 * (gx + gy);
}

}  // namespace

Rand::Rand(double seed) : s_(0x9E3779B97F4A7C15ull ^ (unsigned long long)(seed * 7919.0 + 17.0)) { next(); }

// The multiplication wraps modulo 2^64 by design. The top 53 bits are used, as they are the better
// mixed ones and fill a double exactly, so the result stays below 1.
double Rand::next() {
    s_ = s_ * 6364136223846793005ull + 1442695040888963407ull;
    return double((s_ >> 11) & ((1ull << 53) - 1)) / double(1ull << 53);
}

double Blob::radius(double theta) const {
    // Reseeding on each call yields the same three phases for every angle, so separate calls
    // describe one outline. Whole-number frequencies close it at a full turn, and the weights sum
    // to 1, keeping the radius within 1 ± wobble.
    Rand r(seed);
    const double p1 = r.range(0, 2 * kPi), p2 = r.range(0, 2 * kPi), p3 = r.range(0, 2 * kPi);
    return 1.0 + wobble * (0.55 * std::sin(2 * theta + p1) + 0.3 * std::sin(3 * theta + p2) +
                           0.15 * std::sin(5 * theta + p3));
}

std::string blob_path(const Blob& b, int points) {
    points = std::max(points, 4);
    std::vector<double> xs(points), ys(points);
    for (int i = 0; i < points; ++i) {
        const double t = 2 * kPi * i / points;
        const double r = b.radius(t);
        xs[i] = b.rx * r * std::cos(t);
        ys[i] = b.ry * r * std::sin(t);
    }
    // Catmull-Rom through the points, written as cubic Beziers.
    std::string d = "M" + fmt_num(xs[0]) + " " + fmt_num(ys[0]);
    for (int i = 0; i < points; ++i) {
        // Indices wrap around so the curve closes smoothly: with 14 points, segment 0 uses points
        // 13, 0, 1 and 2.
        const int i0 = (i + points - 1) % points, i1 = i, i2 = (i + 1) % points, i3 = (i + 2) % points;
        // The tangent at a point is half the distance between its neighbours, and a Bezier handle
        // is a third of that, hence the 6.
        const double c1x = xs[i1] + (xs[i2] - xs[i0]) / 6, c1y = ys[i1] + (ys[i2] - ys[i0]) / 6;
        const double c2x = xs[i2] - (xs[i3] - xs[i1]) / 6, c2y = ys[i2] - (ys[i3] - ys[i1]) / 6;
        d += "C" + fmt_num(c1x) + " " + fmt_num(c1y) + " " + fmt_num(c2x) + " " + fmt_num(c2y) + " " +
             fmt_num(xs[i2]) + " " + fmt_num(ys[i2]);
    }
    return d + "Z";
}

std::string ring_uses(const Blob& b, const std::string& symbol, int count, double a0, double a1,
                      double cx, double cy, double s0, double s1) {
    Rand rnd(b.seed * 3 + 1);
    std::vector<Placed> items;
    for (int i = 0; i < count; ++i) {
        // A single copy goes to the middle of the span, which also avoids dividing by zero.
        const double f = count == 1 ? 0.5 : double(i) / (count - 1);
        // Jitter scales with spacing: 4 copies over 0..180 stand at 0, 60, 120 and 180, each moved
        // by up to 13.5 degrees, so the end ones may pass the limits.
        const double deg = a0 + (a1 - a0) * f + rnd.range(-0.3, 0.3) * (a1 - a0) / std::max(count, 1);
        const double t = deg * kPi / 180;
        const double r = b.radius(t);
        double x, y;
        project(b.rx * r * std::cos(t), b.ry * r * std::sin(t), &x, &y);
        // Braced initialisers evaluate left to right, so size is drawn before flip.
        items.push_back({cx + x, cy + y, rnd.range(s0, s1), rnd.next() < 0.5, 0});
    }
    return uses(symbol, items, true);
}

std::string scatter_uses(const Blob& b, const std::string& symbol, int count, double fill,
                         double cx, double cy, double s0, double s1) {
    Rand rnd(b.seed * 5 + 2);
    std::vector<Placed> items;
    for (int i = 0; i < count; ++i) {
        const double t = rnd.range(0, 2 * kPi);
        // The square root spreads copies evenly over the area instead of crowding the centre: a
        // draw of 0.25 gives half the radius.
        const double k = fill * std::sqrt(rnd.next()) * b.radius(t);
        double x, y;
        project(b.rx * k * std::cos(t), b.ry * k * std::sin(t), &x, &y);
        items.push_back({cx + x, cy + y, rnd.range(s0, s1), rnd.next() < 0.5, 0});
    }
    return uses(symbol, items, true);
}

std::string fan_uses(double seed, const std::string& symbol, int count, double a0, double a1,
                     double cx, double cy, double s0, double s1, double jitter) {
    Rand rnd(seed);
    std::vector<Placed> items;
    for (int i = 0; i < count; ++i) {
        const double f = count == 1 ? 0.5 : double(i) / (count - 1);
        const double a = a0 + (a1 - a0) * f + rnd.range(-jitter, jitter);
        const double x = cx + rnd.range(-jitter, jitter) * 0.3;
        // Copies leaning left are mirrored, so both sides of the fan bend alike.
        items.push_back({x, cy, rnd.range(s0, s1), a < 0, a});
    }
    // Middle blades last, so the outer ones sit behind.
    std::stable_sort(items.begin(), items.end(),
                     [](const Placed& p, const Placed& q) { return std::abs(p.rot) > std::abs(q.rot); });
    return uses(symbol, items, false);
}

std::string cluster_uses(double seed, const std::string& symbol, int count, double cx, double cy,
                         double rx, double ry, double s0, double s1) {
    Rand rnd(seed);
    std::vector<Placed> items;
    for (int i = 0; i < count; ++i) {
        const double t = rnd.range(0, 2 * kPi);
        const double k = std::sqrt(rnd.next());
        // The ellipse is already in screen units, so no projection is applied.
        items.push_back({cx + rx * k * std::cos(t), cy + ry * k * std::sin(t), rnd.range(s0, s1), rnd.next() < 0.5, 0});
    }
    return uses(symbol, items, true);
}

}  // namespace mv::artgen
