/*
 * Keeps a number between min and max and draws it as a slider, a bar or a pie. Values pass through
 * snapped(), and set_value() signals only a real change. Drawing works from get_as_ratio(), while
 * the slider goes the other way and turns pointer positions into values with set_as_ratio(). A
 * slider drag spans several gui_input() calls: the press records where it began, motion is
 * measured from there, and the release ends it.
 */
#include "engine/ui/Range.h"

#include <algorithm>
#include <cmath>

#include "engine/input/InputEvent.h"
#include "engine/text/TextCache.h"

namespace mv {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Applies the transform and tint here, per vertex, because the vertices go straight to the
// renderer as raw geometry.
Vertex vert(const DrawContext& ctx, Vector2 p, Color c, Vector2 uv = {}) {
    return make_vertex(ctx.transform.xform(p), ctx.tint(c), uv.x, uv.y);
}
}  // namespace

// ------------------------------------------------------------------ Range

Range::Range(std::string name) : Control(std::move(name)) {}

// Rounds to the nearest min + k * step, then clamps: with min 0 and step 5, 12.6 becomes 15. The
// upper bound is max(min, max) because std::clamp needs ordered bounds; while max is below min the
// result is min.
double Range::snapped(double v) const {
    if (step_ > 0) v = min_ + std::round((v - min_) / step_) * step_;
    return std::clamp(v, min_, std::max(min_, max_));
}

// Passes the stored value through set_value() again so it fits the new range, which may emit
// value_changed. Setting min to 200 while max is still 100 moves the value to 200.
void Range::set_min(double v) {
    min_ = v;
    set_value(value_);
}

void Range::set_max(double v) {
    max_ = v;
    set_value(value_);
}

void Range::set_step(double v) {
    step_ = std::max(0.0, v);
    set_value(value_);
}

void Range::set_value(double v) {
    v = snapped(v);
    // Compared after snapping, so a request that lands on the current step emits nothing. It also
    // stops the recursion when a handler sets the same value again.
    if (v == value_) return;
    value_ = v;
    value_changed.emit(value_);
}

void Range::set_value_no_signal(double v) { value_ = snapped(v); }

double Range::get_as_ratio() const {
    // An empty or reversed range counts as ratio 0, which also avoids dividing by zero.
    if (max_ <= min_) return 0.0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0, 1.0);
}

void Range::set_as_ratio(double r) { set_value(min_ + std::clamp(r, 0.0, 1.0) * (max_ - min_)); }

// Reads go straight to the fields, but writes use the setters, so a value set through the table is
// clamped and snapped too.
const Node::Properties& Range::class_properties() {
    static const Properties table = Properties::declare<Range>("Range", Control::class_properties())
        .add("value", &Range::value_, &Range::set_value)
        .add("min_value", &Range::min_, &Range::set_min)
        .add("max_value", &Range::max_, &Range::set_max)
        .add("step", &Range::step_, &Range::set_step);
    return table;
}

// ------------------------------------------------------------------ Slider

Slider::Slider(std::string name) : Range(std::move(name)) { set_focus_mode(FocusMode::All); }

void Slider::set_grabber_size(Vector2 s) {
    grabber_ = s;
    update_minimum_size();
}

void Slider::set_colors(Color track, Color fill, Color grabber) {
    track_ = track;
    fill_ = fill;
    grab_color_ = grabber;
}

// Twice the grabber's width leaves at least one grabber width of travel.
Vector2 Slider::get_minimum_size() const { return {grabber_.x * 2, grabber_.y}; }

// The grabber's centre can only reach from half its width to the same distance before the right
// end. With width 114 and grabber 14 the travel is 100, so x = 57 gives 0.5 and x = 3 clamps to 0.
double Slider::ratio_at(double x) const {
    const double travel = get_size().x - grabber_.x;
    return travel > 0 ? std::clamp((x - grabber_.x / 2) / travel, 0.0, 1.0) : 0.0;
}

// Inverse of ratio_at(): the centre of this rect lies at the x that maps back to the current
// ratio. A control narrower than the grabber keeps it at x = 0.
Rect2 Slider::grabber_rect() const {
    const Vector2 size = get_size();
    const double x = get_as_ratio() * std::max(0.0, size.x - grabber_.x);
    return Rect2(x, std::floor((size.y - grabber_.y) / 2), grabber_.x, grabber_.y);
}

// Without a step, one wheel notch or key press moves a twentieth of the range, 5 for 0..100.
double Slider::step_or_page() const {
    return get_step() > 0 ? get_step() : (get_max() - get_min()) / 20.0;
}

void Slider::gui_input(const InputEvent& ev) {
    if (!editable_) return;
    // Signal handlers run inside this call and may destroy the slider, so self is tested after an
    // emit before members are touched again.
    Ref<Control> self(this);
    if (const auto* mb = ev.as<InputEventMouseButton>()) {
        if (mb->is_wheel()) {
            if (!scrollable_ || !mb->pressed) return;
            if (mb->button_index == MOUSE_BUTTON_WHEEL_UP) set_value(get_value() + step_or_page());
            else if (mb->button_index == MOUSE_BUTTON_WHEEL_DOWN) set_value(get_value() - step_or_page());
            else return;
            if (self) accept_event();
            return;
        }
        if (mb->button_index != MOUSE_BUTTON_LEFT) return;
        if (mb->pressed && !dragging_) {
            dragging_ = true;
            // Taken before the jump below, so a plain click on the track that moves the value also
            // reports true in drag_ended.
            drag_start_value_ = get_value();
            drag_started.emit();
            if (!self) return;
            // A press on the grabber keeps it under the pointer; elsewhere it jumps there.
            if (grabber_rect().has_point(mb->position)) {
                grab_ratio_ = get_as_ratio();
            } else {
                set_as_ratio(ratio_at(mb->position.x));
                if (!self) return;
                // Uses the pointer's ratio, not the snapped one. With range 0..10 and step 5, a
                // press at 0.4 sets value 5 (ratio 0.5), yet the drag continues from 0.4 and stays
                // aligned with the pointer.
                grab_ratio_ = ratio_at(mb->position.x);
            }
            grab_x_ = mb->position.x;
            accept_event();
        } else if (!mb->pressed && dragging_) {
            // Cleared before the signal so handlers see is_dragging() as false; the emit comes
            // last, so nothing needs self afterwards.
            dragging_ = false;
            accept_event();
            drag_ended.emit(get_value() != drag_start_value_);
        }
        return;
    }
    if (const auto* mm = ev.as<InputEventMouseMotion>()) {
        if (!dragging_) return;
        const double travel = get_size().x - grabber_.x;
        // Measured from the press and not from the last motion, so snapping errors don't add up.
        // From ratio 0.25 with travel 200, moving 50 pixels right gives 0.5.
        if (travel > 0) set_as_ratio(grab_ratio_ + (mm->position.x - grab_x_) / travel);
        if (self) accept_event();
        return;
    }
    if (const auto* k = ev.as<InputEventKey>(); k && k->pressed) {
        if (k->keycode == SDLK_LEFT) set_value(get_value() - step_or_page());
        else if (k->keycode == SDLK_RIGHT) set_value(get_value() + step_or_page());
        else return;
        if (self) accept_event();
    }
}

void Slider::draw_control(DrawContext& ctx) {
    const Vector2 size = get_size();
    const double th = std::max(2.0, std::floor(grabber_.y / 4));
    // The track covers just the range of the grabber's centre, so the fill can end at that centre
    // and match the ratio.
    const Rect2 track(grabber_.x / 2, std::floor((size.y - th) / 2), std::max(0.0, size.x - grabber_.x), th);
    StyleBox::flat(track_, th / 2).draw(ctx, track);
    const Rect2 g = grabber_rect();
    StyleBox::flat(fill_, th / 2).draw(ctx, Rect2(track.position, Vector2(g.center().x - track.position.x, th)));
    const Color gc = has_focus() ? grab_color_ : grab_color_ * Color(0.92, 0.92, 0.92, 1);
    StyleBox::flat(gc, 3, 1, Color(0.2, 0.22, 0.26, 1)).draw(ctx, g);
}

// ------------------------------------------------------------------ ProgressBar

ProgressBar::ProgressBar(std::string name) : Range(std::move(name)) {
    bg_style_ = StyleBox::flat(Color(0.1, 0.11, 0.13, 0.9), 3, 1, Color(0.3, 0.33, 0.38, 1));
    fill_style_ = StyleBox::flat(Color(0.35, 0.75, 0.4, 1), 3);
    // Turns off the default step of 1 so progress moves smoothly.
    set_step(0.0);
}

void ProgressBar::set_background_style(const StyleBox& s) {
    bg_style_ = s;
    update_minimum_size();
}

void ProgressBar::set_percent_visible(bool on) {
    percent_visible_ = on;
    update_minimum_size();
}

Vector2 ProgressBar::get_minimum_size() const {
    Vector2 m = bg_style_.get_minimum_size();
    if (percent_visible_) {
        TextRequest r;
        // Measures the longest text the clamped ratio can give, so the minimum size doesn't change
        // with the value. The font size must match the one in draw_control().
        const std::string t = "100%";
        r.text = t;
        r.style.size = 14;
        const auto l = TextCache::get().layout(r);
        m.x = std::max<double>(m.x, l->width);
        m.y = std::max<double>(m.y, l->height);
    }
    return m;
}

// The reversed modes shift the origin so the far edge stays fixed: 200 wide at ratio 0.25,
// RightToLeft gives x = 150 and width 50.
Rect2 ProgressBar::fill_rect() const {
    const Vector2 size = get_size();
    const double k = get_as_ratio();
    switch (fill_mode_) {
        case Fill::RightToLeft: return Rect2(size.x * (1 - k), 0, size.x * k, size.y);
        case Fill::TopToBottom: return Rect2(0, 0, size.x, size.y * k);
        case Fill::BottomToTop: return Rect2(0, size.y * (1 - k), size.x, size.y * k);
        default: return Rect2(0, 0, size.x * k, size.y);
    }
}

void ProgressBar::draw_control(DrawContext& ctx) {
    const Vector2 size = get_size();
    bg_style_.draw(ctx, Rect2(Vector2(), size));
    const Rect2 f = fill_rect();
    if (f.has_area()) {
        // A rounded fill narrower than its corners would bulge: square it off then.
        StyleBox s = fill_style_;
        // Works on a copy, so the style keeps its radius for wider fills. A fill 2 pixels wide
        // gets radius 1 instead of 3.
        s.corner_radius = std::min(s.corner_radius, std::min(f.size.x, f.size.y) / 2);
        s.draw(ctx, f);
    }
    if (percent_visible_) {
        const std::string t = std::to_string(static_cast<int>(std::round(get_as_ratio() * 100))) + "%";
        TextRequest r;
        r.text = t;
        r.style.size = 14;
        const RenderedText rt = TextCache::get().render(r);
        if (rt.texture)
            ctx.draw_texture(*rt.texture, Vector2(std::floor((size.x - rt.layout->width) / 2),
                                                  std::floor((size.y - rt.layout->height) / 2)));
    }
}

// ------------------------------------------------------------------ RadialProgress

RadialProgress::RadialProgress(std::string name) : Range(std::move(name)) {
    set_mouse_filter(MouseFilter::Ignore);
    set_step(0.0);
}

// A pie is the centre followed by the arc; a ring is the outer arc followed by the inner arc
// backwards. draw_control() builds its indices on this order. With 64 segments, ratio 0.25 gives
// 16 steps and 17 arc points: 18 points for a pie, 34 for a ring.
std::vector<Vector2> RadialProgress::fill_polygon(double ratio) const {
    const Vector2 size = get_size();
    const Vector2 c = size * 0.5;
    const double ro = std::min(size.x, size.y) / 2, ri = ro * inner_;
    ratio = std::clamp(ratio, 0.0, 1.0);
    // At least one step, since the angles below divide by n.
    const int n = std::max(1, static_cast<int>(std::ceil(segments_ * ratio)));
    // Angle 0 of cos/sin points right, so 90 degrees are taken off to make 0 point up.
    const double a0 = (start_deg_ - 90.0) * kPi / 180.0;
    const double sweep = (clockwise_ ? 1.0 : -1.0) * ratio * 2 * kPi;
    std::vector<Vector2> outer, pts;
    for (int i = 0; i <= n; ++i) {
        const double a = a0 + sweep * i / n;
        outer.push_back(c + Vector2(std::cos(a), std::sin(a)) * ro);
    }
    if (ri <= 0) {
        pts.push_back(c);
        pts.insert(pts.end(), outer.begin(), outer.end());
        return pts;
    }
    pts = outer;
    for (int i = n; i >= 0; --i) {
        const double a = a0 + sweep * i / n;
        pts.push_back(c + Vector2(std::cos(a), std::sin(a)) * ri);
    }
    return pts;
}

void RadialProgress::draw_control(DrawContext& ctx) {
    const Vector2 size = get_size();
    // The texture coordinates below divide by both sides.
    if (size.x <= 0 || size.y <= 0) return;
    auto fan = [&](double ratio, Color col, Texture* tex) {
        if (ratio <= 0) return;
        const auto pts = fill_polygon(ratio);
        std::vector<Vertex> v;
        std::vector<int> idx;
        v.reserve(pts.size());
        // Coordinates are relative to the whole control, so a growing ratio uncovers more of the
        // picture instead of stretching it.
        for (const auto& p : pts) v.push_back(vert(ctx, p, col, Vector2(p.x / size.x, p.y / size.y)));
        const int n = static_cast<int>(pts.size());
        if (inner_ <= 0) {
            for (int i = 1; i + 1 < n; ++i) idx.insert(idx.end(), {0, i, i + 1});
        } else {
            // Outer arc 0..m-1, inner arc back from m..2m-1: quads between matching points.
            const int m = n / 2;
            for (int i = 0; i + 1 < m; ++i) {
                // The inner arc is stored backwards, so its partner for point i counts from the
                // end: with n = 34, outer 0 and 1 pair with inner 33 and 32.
                const int o0 = i, o1 = i + 1, i0 = n - 1 - i, i1 = n - 2 - i;
                idx.insert(idx.end(), {o0, o1, i0, o1, i1, i0});
            }
        }
        ctx.renderer.draw_geometry(tex, v.data(), n, idx.data(), static_cast<int>(idx.size()), ctx.blend);
    };
    // The full circle goes first so the fill is drawn over it.
    if (bg_.a > 0) fan(1.0, bg_, nullptr);
    fan(get_as_ratio(), texture_ ? Color() : fill_, texture_.get());
}

}  // namespace mv
