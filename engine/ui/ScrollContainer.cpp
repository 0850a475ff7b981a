/*
 * Shows a window onto its first sortable child and moves that child by the negative scroll
 * offsets. sort() works out the content size, and apply() is where offsets get clamped, stored,
 * turned into a new child position and signalled. The wheel, both drags, bar clicks and the
 * setters all end in apply(). Bar visibility is not stored but worked out from the container's
 * size and the content's minimum, and the view, bar and grabber rects follow from it.
 */
#include "engine/ui/ScrollContainer.h"

#include <algorithm>
#include <cmath>

#include "engine/input/InputEvent.h"

namespace mv {

namespace {
// Keeps the grabber easy to hit: a 200 pixel bar over 10000 pixels of content would otherwise get
// one of 4.
constexpr double kMinGrabber = 16.0;

struct Bars {
    bool v = false;
    bool h = false;
};

// Each bar takes room from the other axis. In a 100x100 area with 8 pixel bars, content of 120x95
// needs the horizontal bar, which leaves 92 of height and so brings in the vertical one. No
// further pass is needed, because by then both are on.
Bars bars_for(Vector2 size, Vector2 content_min, bool v_on, bool h_on, double bar_w) {
    Bars b;
    b.v = v_on && content_min.y > size.y;
    b.h = h_on && content_min.x > size.x - (b.v ? bar_w : 0.0);
    if (b.h && !b.v) b.v = v_on && content_min.y > size.y - bar_w;
    return b;
}
}  // namespace

ScrollContainer::ScrollContainer(std::string name) : Container(std::move(name)) { set_clip_contents(true); }

Control* ScrollContainer::get_content() const {
    auto kids = get_sortable_children();
    return kids.empty() ? nullptr : kids.front();
}

void ScrollContainer::set_v_scroll_enabled(bool on) {
    v_enabled_ = on;
    // The minimum size depends on this flag, so the parent side must hear of it; the bar width
    // doesn't affect it and only queues a sort.
    notify_child_min_changed();
}

void ScrollContainer::set_h_scroll_enabled(bool on) {
    h_enabled_ = on;
    notify_child_min_changed();
}

void ScrollContainer::set_bar_width(double px) {
    bar_w_ = std::max(0.0, px);
    queue_sort();
}

// A scrolling axis asks for nothing, so the container can be smaller than its content; the other
// axis passes on the content's need. By default, content of 300x500 gives 300x0.
Vector2 ScrollContainer::get_minimum_size() const {
    Control* c = get_content();
    if (!c) return {};
    const Vector2 m = c->get_combined_minimum_size();
    return {h_enabled_ ? 0.0 : m.x, v_enabled_ ? 0.0 : m.y};
}

bool ScrollContainer::v_bar_shown() const {
    Control* c = get_content();
    return c && bars_for(cached_size(), c->get_combined_minimum_size(), v_enabled_, h_enabled_, bar_w_).v;
}

bool ScrollContainer::h_bar_shown() const {
    Control* c = get_content();
    return c && bars_for(cached_size(), c->get_combined_minimum_size(), v_enabled_, h_enabled_, bar_w_).h;
}

Vector2 ScrollContainer::view_size() const {
    const Vector2 size = cached_size();
    return {std::max(0.0, size.x - (v_bar_shown() ? bar_w_ : 0.0)),
            std::max(0.0, size.y - (h_bar_shown() ? bar_w_ : 0.0))};
}

void ScrollContainer::sort() {
    Control* c = get_content();
    if (!c) {
        content_size_ = Vector2();
        // Without content both offsets return to 0, with signals if they weren't there already.
        apply(0, 0, true);
        return;
    }
    const Vector2 min = c->get_combined_minimum_size();
    const Vector2 view = view_size();
    // On a scrolling axis the content is at least as large as the view, so short content fills it;
    // on a fixed axis it gets exactly the view.
    content_size_ = Vector2(h_enabled_ ? std::max(min.x, view.x) : view.x, v_enabled_ ? std::max(min.y, view.y) : view.y);
    // Needed before apply(), which returns early without placing anything when the offsets don't
    // change.
    place_content();
    apply(v_, h_, true);  // the content may have shrunk under the scroll position
}

void ScrollContainer::place_content() {
    if (Control* c = get_content()) c->fit_in_rect(Rect2(-h_, -v_, content_size_.x, content_size_.y));
}

// Stores the offsets and places the content before emitting, so handlers see the finished state.
// With content 500 and view 200, a request for 400 ends at 300.
void ScrollContainer::apply(double v, double h, bool emit) {
    const Vector2 view = view_size();
    v = std::clamp(v, 0.0, std::max(0.0, content_size_.y - view.y));
    h = std::clamp(h, 0.0, std::max(0.0, content_size_.x - view.x));
    const bool dv = v != v_, dh = h != h_;
    if (!dv && !dh) return;
    v_ = v;
    h_ = h;
    place_content();
    if (!emit) return;
    Ref<Control> self(this);
    if (dv) scroll_value_changed.emit(v_);
    // The first handler may have destroyed the container.
    if (dh && self) h_scroll_value_changed.emit(h_);
}

double ScrollContainer::get_v_scroll() const { return v_; }
double ScrollContainer::get_h_scroll() const { return h_; }

double ScrollContainer::get_v_scroll_max() const {
    refresh_layout();
    // Brings content_size_ up to date; placing isn't const, hence the cast.
    const_cast<ScrollContainer*>(this)->place_children_if_needed();
    return std::max(0.0, content_size_.y - view_size().y);
}

double ScrollContainer::get_h_scroll_max() const {
    refresh_layout();
    const_cast<ScrollContainer*>(this)->place_children_if_needed();
    return std::max(0.0, content_size_.x - view_size().x);
}

void ScrollContainer::set_v_scroll(double px) {
    // Layout comes first, or scrolling to the end right after adding content would be clamped to
    // the old size.
    refresh_layout();
    place_children_if_needed();
    apply(px, h_, true);
}

void ScrollContainer::set_h_scroll(double px) {
    refresh_layout();
    place_children_if_needed();
    apply(v_, px, true);
}

void ScrollContainer::ensure_control_visible(Control* c) {
    if (!c || !is_ancestor_of(c)) return;
    refresh_layout();
    place_children_if_needed();
    const Rect2 sr = c->get_screen_rect();
    const Vector2 a = screen_to_local(sr.position), b = screen_to_local(sr.end());
    const Vector2 view = view_size();
    double v = v_, h = h_;
    // Local positions already include the current scroll, so the distance can simply be added. A
    // child at 80..120 in a view of 100 scrolls by 20; one at 80..230 scrolls by 80, not 130,
    // which keeps its top in view.
    if (a.y < 0) v += a.y;
    else if (b.y > view.y) v += std::min(b.y - view.y, a.y);
    if (a.x < 0) h += a.x;
    else if (b.x > view.x) h += std::min(b.x - view.x, a.x);
    apply(v, h, true);
}

Rect2 ScrollContainer::v_bar_rect() const {
    if (!v_bar_shown()) return Rect2();
    const Vector2 view = view_size();
    return Rect2(view.x, 0, bar_w_, view.y);
}

Rect2 ScrollContainer::h_bar_rect() const {
    if (!h_bar_shown()) return Rect2();
    const Vector2 view = view_size();
    return Rect2(0, view.y, view.x, bar_w_);
}

Rect2 ScrollContainer::v_grabber_rect() const {
    const Rect2 bar = v_bar_rect();
    if (!bar.has_area() || content_size_.y <= 0) return Rect2();
    // Length shows the visible share: bar 200 over content 800 gives 50. At scroll 300 of 600 it
    // sits halfway along the remaining 150, at 75. The lower limit is capped to the bar so
    // std::clamp gets ordered bounds.
    const double len = std::clamp(bar.size.y * bar.size.y / content_size_.y, std::min(kMinGrabber, bar.size.y), bar.size.y);
    const double max = std::max(0.0, content_size_.y - bar.size.y);
    const double at = max > 0 ? v_ / max * (bar.size.y - len) : 0.0;
    return Rect2(bar.position.x, at, bar.size.x, len);
}

Rect2 ScrollContainer::h_grabber_rect() const {
    const Rect2 bar = h_bar_rect();
    if (!bar.has_area() || content_size_.x <= 0) return Rect2();
    const double len = std::clamp(bar.size.x * bar.size.x / content_size_.x, std::min(kMinGrabber, bar.size.x), bar.size.x);
    const double max = std::max(0.0, content_size_.x - bar.size.x);
    const double at = max > 0 ? h_ / max * (bar.size.x - len) : 0.0;
    return Rect2(at, bar.position.y, len, bar.size.y);
}

void ScrollContainer::gui_input(const InputEvent& ev) {
    if (const auto* mb = ev.as<InputEventMouseButton>()) {
        if (mb->is_wheel()) {
            if (!mb->pressed) return;
            const double d = step_ * (mb->factor > 0 ? mb->factor : 1.0);
            double v = v_, h = h_;
            // With vertical scrolling off, the plain wheel scrolls sideways; shift does so only if
            // horizontal scrolling is on.
            const bool sideways = mb->button_index == MOUSE_BUTTON_WHEEL_LEFT ||
                                  mb->button_index == MOUSE_BUTTON_WHEEL_RIGHT || (mb->mods.shift && h_enabled_) ||
                                  !v_enabled_;
            const bool back = mb->button_index == MOUSE_BUTTON_WHEEL_UP || mb->button_index == MOUSE_BUTTON_WHEEL_LEFT;
            if (sideways) {
                if (h_enabled_) h += back ? -d : d;
            } else {
                v += back ? -d : d;
            }
            const double pv = v_, ph = h_;
            apply(v, h, true);
            // Taken only when it moved, so a list at its end lets an outer list scroll.
            if (v_ != pv || h_ != ph) accept_event();
            return;
        }
        if (mb->button_index != MOUSE_BUTTON_LEFT) return;
        if (mb->pressed) {
            // Both drag kinds measure from this position and scroll offset, stored as (horizontal,
            // vertical).
            press_pos_ = mb->position;
            press_scroll_ = Vector2(h_, v_);
            // Grabbers are tested before the bars that contain them; a hit on the rest of a bar
            // moves one page and starts no drag.
            if (v_grabber_rect().has_point(mb->position)) {
                bar_drag_ = 1;
                accept_event();
            } else if (h_grabber_rect().has_point(mb->position)) {
                bar_drag_ = 2;
                accept_event();
            } else if (v_bar_rect().has_point(mb->position)) {
                const double page = view_size().y;
                apply(v_ + (mb->position.y < v_grabber_rect().position.y ? -page : page), h_, true);
                accept_event();
            } else if (h_bar_rect().has_point(mb->position)) {
                const double page = view_size().x;
                apply(v_, h_ + (mb->position.x < h_grabber_rect().position.x ? -page : page), true);
                accept_event();
            } else {
                // Not accepted yet, since the press may turn out to be a click and not a drag.
                pressing_ = true;
                dragging_ = false;
            }
        } else {
            bar_drag_ = 0;
            if (pressing_) {
                pressing_ = false;
                if (dragging_) {
                    dragging_ = false;
                    // State is cleared and the event accepted before the signal. A press that
                    // never left the deadzone ends without either.
                    accept_event();
                    scroll_ended.emit();
                }
            }
        }
        return;
    }
    if (const auto* mm = ev.as<InputEventMouseMotion>()) {
        const Vector2 d = mm->position - press_pos_;
        if (bar_drag_ == 1) {
            const Rect2 bar = v_bar_rect(), grab = v_grabber_rect();
            const double travel = bar.size.y - grab.size.y;
            const double max = std::max(0.0, content_size_.y - bar.size.y);
            // Converts bar pixels to content pixels: with max 600 and travel 150, each pixel moves
            // the content by 4.
            if (travel > 0) apply(press_scroll_.y + d.y * max / travel, h_, true);
            accept_event();
        } else if (bar_drag_ == 2) {
            const Rect2 bar = h_bar_rect(), grab = h_grabber_rect();
            const double travel = bar.size.x - grab.size.x;
            const double max = std::max(0.0, content_size_.x - bar.size.x);
            if (travel > 0) apply(v_, press_scroll_.x + d.x * max / travel, true);
            accept_event();
        } else if (pressing_) {
            // The deadzone only delays the start; once passed, the whole distance since the press
            // counts.
            if (!dragging_ && d.length() > deadzone_) {
                dragging_ = true;
                scroll_started.emit();
            }
            if (dragging_) {
                // Subtracted so the content follows the pointer: dragging up increases the scroll.
                // A disabled axis keeps its offset.
                apply(v_enabled_ ? press_scroll_.y - d.y : v_, h_enabled_ ? press_scroll_.x - d.x : h_, true);
                accept_event();
            }
        }
    }
}

void ScrollContainer::draw_control(DrawContext& ctx) {
    const Color track(0, 0, 0, 0.25), grab(0.85, 0.87, 0.9, 0.7);
    // A hidden bar or one of width 0 has no area and is skipped along with its grabber.
    if (const Rect2 r = v_bar_rect(); r.has_area()) {
        ctx.draw_rect(r, track);
        StyleBox::flat(grab, bar_w_ / 2).draw(ctx, v_grabber_rect());
    }
    if (const Rect2 r = h_bar_rect(); r.has_area()) {
        ctx.draw_rect(r, track);
        StyleBox::flat(grab, bar_w_ / 2).draw(ctx, h_grabber_rect());
    }
}

}  // namespace mv
