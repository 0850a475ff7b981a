/*
 * Places child controls by rule, so that they need no positions of their own. Changes only mark
 * the container dirty; place_children_if_needed() later runs the subclass's sort() once for
 * however many changes piled up. Each subclass pairs get_minimum_size(), which reports the space
 * its children need, with sort(), which deals out the space it got, and the two must count
 * separations and margins alike. Most slots pass through fit_child_in_rect(), which applies the
 * child's size flags.
 */
#include "engine/ui/Containers.h"

#include <algorithm>
#include <cmath>

namespace mv {

// ------------------------------------------------------------------ Container

Container::Container(std::string name) : Control(std::move(name)) {
    set_mouse_filter(MouseFilter::Pass);
    // Inside the tree adding or removing children is announced; outside it the
    // child list comparison in place_children_if_needed() catches it.
    child_entered_tree.connect(this, [this](Node*) { notify_child_min_changed(); });
    child_exiting_tree.connect(this, [this](Node*) { notify_child_min_changed(); });
}

// Hidden controls and nodes that are not controls are left out, so they take neither space nor
// separation. The order of the child list is kept and decides the order of placement.
std::vector<Control*> Container::get_sortable_children() const {
    std::vector<Control*> out;
    for (Node* n : get_children())
        if (auto* c = dynamic_cast<Control*>(n); c && c->is_visible()) out.push_back(c);
    return out;
}

void Container::queue_sort() { sort_dirty_ = true; }

// For changes that can alter the container's own minimum as well as the placement. Where only the
// placement changes, queue_sort() is enough.
void Container::notify_child_min_changed() {
    sort_dirty_ = true;
    update_minimum_size();
}

// Compares the child list with the one seen at the last call. A difference is recorded at once, so
// false is returned a single time per change and the caller has to measure again then.
bool Container::minimum_cache_valid() const {
    if (get_children() == measured_children_) return true;
    measured_children_ = get_children();
    return false;
}

void Container::rect_changed(bool size_changed) {
    // Slots are relative to the container, so a plain move leaves them valid.
    if (size_changed) sort_dirty_ = true;
}

void Container::place_children_if_needed() {
    // Placing children can lead back here; the flag stops sort() from being entered again.
    if (in_sort_) return;
    const Vector2 size = cached_size();
    // Sorts when marked dirty, when the size differs from the last sort, or when the child list
    // has changed without any notice.
    if (!sort_dirty_ && size == sorted_size_ && get_children() == sorted_children_) return;
    in_sort_ = true;
    // Cleared first: a child whose minimum changes while placed asks for another pass.
    sort_dirty_ = false;
    sorted_size_ = size;
    sorted_children_ = get_children();
    Ref<Control> self(this);
    sort();
    in_sort_ = false;
    sort_children.emit();
}

// Positions a child in its slot, each axis on its own. With SIZE_FILL the child takes the whole
// length; otherwise it gets its minimum, cut to the slot, and sits at the start, centre or end. A
// minimum of 40 in a slot of 100 with SIZE_SHRINK_CENTER starts 30 in.
void Container::fit_child_in_rect(Control* child, const Rect2& slot) {
    if (!child) return;
    const Vector2 min = child->get_combined_minimum_size();
    Rect2 r = slot;
    const int h = child->get_h_size_flags(), v = child->get_v_size_flags();
    if (!(h & SIZE_FILL)) {
        r.size.x = std::min(min.x, slot.size.x);
        if (h & SIZE_SHRINK_END) r.position.x += slot.size.x - r.size.x;
        else if (h & SIZE_SHRINK_CENTER) r.position.x += std::floor((slot.size.x - r.size.x) / 2);
    }
    if (!(v & SIZE_FILL)) {
        r.size.y = std::min(min.y, slot.size.y);
        if (v & SIZE_SHRINK_END) r.position.y += slot.size.y - r.size.y;
        else if (v & SIZE_SHRINK_CENTER) r.position.y += std::floor((slot.size.y - r.size.y) / 2);
    }
    child->fit_in_rect(r);
}

// ------------------------------------------------------------------ boxes

namespace {
// Shares `length` among slots: each gets its minimum, expanding ones split what is left
// by their ratios; a slot whose share is below its minimum keeps the minimum instead.
struct Slot {
    double min;
    double ratio;
    // Cleared by share_space() once the slot has fallen back to its minimum.
    bool expand;
    double size;
};

// Fills in each slot's size and returns whether expanding slots took part in the sharing. If the
// minimums exceed the length, every slot still gets at least its minimum and the row overflows.
bool share_space(std::vector<Slot>& slots, double length, double sep) {
    double mins = 0, ratio_total = 0, avail = 0;
    for (auto& s : slots) {
        mins += s.min;
        s.size = s.min;
        if (s.expand) {
            avail += s.min;
            ratio_total += s.ratio;
        }
    }
    if (!slots.empty()) mins += sep * static_cast<double>(slots.size() - 1);
    // The pool holds the expanding slots' own minimums plus the space left over, because a share
    // is a slot's full size and not an addition to its minimum.
    avail += std::max(0.0, length - mins);
    bool stretched = false;
    while (ratio_total > 0) {
        stretched = true;
        bool fits = true;
        // Whole pixels from a running total, so the fractions add up to the space given.
        double acc = 0, placed = 0;
        for (auto& s : slots) {
            if (!s.expand) continue;
            const double share = avail * s.ratio / ratio_total;
            if (share < s.min) {
                // Taking a slot out changes every other share, so the pass starts over. With
                // minimums 10 and 70, equal ratios and a length of 100, both shares are 50; the
                // second slot is fixed at 70 and the first then gets 30. Each restart removes one
                // slot, so the loop ends.
                s.expand = false;
                ratio_total -= s.ratio;
                avail -= s.min;
                s.size = s.min;
                fits = false;
                break;
            }
            acc += share;
            // Three equal slots in 100 get 33, 33 and 34. The small addend keeps a total that
            // lands just under a whole number through rounding from losing a pixel.
            s.size = std::floor(acc + 1e-9) - placed;
            placed += s.size;
        }
        if (fits) break;
    }
    return stretched;
}
}  // namespace

BoxContainer::BoxContainer(std::string name, bool vertical) : Container(std::move(name)), vertical_(vertical) {}

void BoxContainer::set_separation(double px) {
    separation_ = px;
    notify_child_min_changed();
}

void BoxContainer::set_alignment(BoxAlign a) {
    align_ = a;
    queue_sort();
}

// Sums the minimums along the box's direction and takes the largest across it, with separations
// only between visible children.
Vector2 BoxContainer::get_minimum_size() const {
    double along = 0, across = 0;
    int n = 0;
    for (Control* c : get_sortable_children()) {
        const Vector2 m = c->get_combined_minimum_size();
        along += vertical_ ? m.y : m.x;
        across = std::max(across, vertical_ ? m.x : m.y);
        ++n;
    }
    if (n > 1) along += separation_ * (n - 1);
    return vertical_ ? Vector2(across, along) : Vector2(along, across);
}

void BoxContainer::sort() {
    const auto kids = get_sortable_children();
    // Also protects the slot count minus one below, which would wrap around for an empty list.
    if (kids.empty()) return;
    const Vector2 size = cached_size();
    const double length = vertical_ ? size.y : size.x;
    const double cross = vertical_ ? size.x : size.y;
    std::vector<Slot> slots;
    slots.reserve(kids.size());
    for (Control* c : kids) {
        const Vector2 m = c->get_combined_minimum_size();
        const int flags = vertical_ ? c->get_v_size_flags() : c->get_h_size_flags();
        slots.push_back({vertical_ ? m.y : m.x, c->get_stretch_ratio(), (flags & SIZE_EXPAND) != 0, 0});
    }
    const bool stretched = share_space(slots, length, separation_);
    double used = separation_ * static_cast<double>(slots.size() - 1);
    for (const auto& s : slots) used += s.size;
    double at = 0;
    // Alignment matters only when nothing expanded. Two slots of 50 with a separation of 10 in a
    // length of 200 leave 90 spare, so Center starts at 45 and End at 90.
    if (!stretched) {
        const double spare = std::max(0.0, length - used);
        if (align_ == BoxAlign::Center) at = std::floor(spare / 2);
        else if (align_ == BoxAlign::End) at = spare;
    }
    for (size_t i = 0; i < kids.size(); ++i) {
        if (i > 0) at += separation_;
        const Rect2 slot = vertical_ ? Rect2(0, at, cross, slots[i].size) : Rect2(at, 0, slots[i].size, cross);
        fit_child_in_rect(kids[i], slot);
        at += slots[i].size;
    }
}

// ------------------------------------------------------------------ grid

GridContainer::GridContainer(std::string name) : Container(std::move(name)) {}

void GridContainer::set_columns(int n) {
    // At least one column, since measure() divides by the count.
    columns_ = std::max(1, n);
    notify_child_min_changed();
}

void GridContainer::set_h_separation(double px) {
    hsep_ = px;
    notify_child_min_changed();
}

void GridContainer::set_v_separation(double px) {
    vsep_ = px;
    notify_child_min_changed();
}

// Fills the columns row by row and records the largest minimum of each column and row. One
// expanding child makes its whole column or row expand.
void GridContainer::measure(std::vector<double>& col_w, std::vector<double>& row_h, std::vector<bool>& col_x,
                            std::vector<bool>& row_x) const {
    const auto kids = get_sortable_children();
    const size_t cols = static_cast<size_t>(columns_);
    // Rounds up, so 7 children in 3 columns make 3 rows.
    const size_t rows = (kids.size() + cols - 1) / cols;
    // With fewer children than columns, only the columns in use exist, so the empty ones add no
    // width or separation.
    col_w.assign(std::min(cols, kids.size()), 0.0);
    col_x.assign(col_w.size(), false);
    row_h.assign(rows, 0.0);
    row_x.assign(rows, false);
    for (size_t i = 0; i < kids.size(); ++i) {
        const size_t c = i % cols, r = i / cols;
        const Vector2 m = kids[i]->get_combined_minimum_size();
        col_w[c] = std::max(col_w[c], m.x);
        row_h[r] = std::max(row_h[r], m.y);
        if (kids[i]->get_h_size_flags() & SIZE_EXPAND) col_x[c] = true;
        if (kids[i]->get_v_size_flags() & SIZE_EXPAND) row_x[r] = true;
    }
}

Vector2 GridContainer::get_minimum_size() const {
    std::vector<double> cw, rh;
    std::vector<bool> cx, rx;
    measure(cw, rh, cx, rx);
    double w = 0, h = 0;
    for (double v : cw) w += v;
    for (double v : rh) h += v;
    if (cw.size() > 1) w += hsep_ * static_cast<double>(cw.size() - 1);
    if (rh.size() > 1) h += vsep_ * static_cast<double>(rh.size() - 1);
    return {w, h};
}

void GridContainer::sort() {
    const auto kids = get_sortable_children();
    if (kids.empty()) return;
    std::vector<double> cw, rh;
    std::vector<bool> cx, rx;
    measure(cw, rh, cx, rx);
    const Vector2 size = cached_size();
    // Columns and rows are shared out by the same rule as box slots, but with equal ratios; the
    // children's stretch ratios play no part here.
    auto spread = [](std::vector<double>& sizes, const std::vector<bool>& expand, double length, double sep) {
        std::vector<Slot> slots;
        for (size_t i = 0; i < sizes.size(); ++i) slots.push_back({sizes[i], 1.0, expand[i], 0});
        share_space(slots, length, sep);
        for (size_t i = 0; i < sizes.size(); ++i) sizes[i] = slots[i].size;
    };
    spread(cw, cx, size.x, hsep_);
    spread(rh, rx, size.y, vsep_);
    const size_t cols = static_cast<size_t>(columns_);
    double y = 0;
    for (size_t r = 0; r < rh.size(); ++r) {
        double x = 0;
        for (size_t c = 0; c < cw.size(); ++c) {
            const size_t i = r * cols + c;
            // The last row may be only partly filled.
            if (i >= kids.size()) break;
            fit_child_in_rect(kids[i], Rect2(x, y, cw[c], rh[r]));
            x += cw[c] + hsep_;
        }
        y += rh[r] + vsep_;
    }
}

// ------------------------------------------------------------------ margin

MarginContainer::MarginContainer(std::string name) : Container(std::move(name)) {}

void MarginContainer::set_margin(Side side, double px) {
    margin_[side] = px;
    notify_child_min_changed();
}

void MarginContainer::set_margins(double left, double top, double right, double bottom) {
    margin_[SIDE_LEFT] = left;
    margin_[SIDE_TOP] = top;
    margin_[SIDE_RIGHT] = right;
    margin_[SIDE_BOTTOM] = bottom;
    notify_child_min_changed();
}

// The children share one area and lie over each other, so the largest minimum on each axis counts,
// not the sum.
Vector2 MarginContainer::get_minimum_size() const {
    Vector2 m;
    for (Control* c : get_sortable_children()) {
        const Vector2 cm = c->get_combined_minimum_size();
        m = Vector2(std::max(m.x, cm.x), std::max(m.y, cm.y));
    }
    return m + Vector2(margin_[SIDE_LEFT] + margin_[SIDE_RIGHT], margin_[SIDE_TOP] + margin_[SIDE_BOTTOM]);
}

void MarginContainer::sort() {
    const Vector2 size = cached_size();
    // Clamped at zero: a width of 10 with margins of 8 on both sides gives an inner width of 0,
    // not -6.
    const Rect2 inner(margin_[SIDE_LEFT], margin_[SIDE_TOP],
                      std::max(0.0, size.x - margin_[SIDE_LEFT] - margin_[SIDE_RIGHT]),
                      std::max(0.0, size.y - margin_[SIDE_TOP] - margin_[SIDE_BOTTOM]));
    for (Control* c : get_sortable_children()) fit_child_in_rect(c, inner);
}

// ------------------------------------------------------------------ center

CenterContainer::CenterContainer(std::string name) : Container(std::move(name)) {}

void CenterContainer::set_use_top_left(bool on) {
    use_top_left_ = on;
    notify_child_min_changed();
}

Vector2 CenterContainer::get_minimum_size() const {
    // In this mode the children are centred on the container's origin and may lie outside it, so
    // they ask for no room.
    if (use_top_left_) return {};
    Vector2 m;
    for (Control* c : get_sortable_children()) {
        const Vector2 cm = c->get_combined_minimum_size();
        m = Vector2(std::max(m.x, cm.x), std::max(m.y, cm.y));
    }
    return m;
}

// Gives each child exactly its minimum size and ignores its size flags. A child larger than the
// container gets a negative offset and sticks out on both sides: 120 in 100 starts at -10.
void CenterContainer::sort() {
    const Vector2 size = cached_size();
    for (Control* c : get_sortable_children()) {
        const Vector2 m = c->get_combined_minimum_size();
        const Vector2 at = use_top_left_ ? Vector2(std::floor(-m.x / 2), std::floor(-m.y / 2))
                                         : Vector2(std::floor((size.x - m.x) / 2), std::floor((size.y - m.y) / 2));
        c->fit_in_rect(Rect2(at, m));
    }
}

// ------------------------------------------------------------------ panel container

PanelContainer::PanelContainer(std::string name) : Container(std::move(name)) {
    // Replaces the Pass filter set by the Container constructor, which has already run.
    set_mouse_filter(MouseFilter::Stop);
    style_.content_margin[SIDE_LEFT] = style_.content_margin[SIDE_RIGHT] = 6;
    style_.content_margin[SIDE_TOP] = style_.content_margin[SIDE_BOTTOM] = 6;
}

void PanelContainer::set_style(const StyleBox& s) {
    style_ = s;
    notify_child_min_changed();
}

Vector2 PanelContainer::get_minimum_size() const {
    Vector2 m;
    for (Control* c : get_sortable_children()) {
        const Vector2 cm = c->get_combined_minimum_size();
        m = Vector2(std::max(m.x, cm.x), std::max(m.y, cm.y));
    }
    return m + style_.get_minimum_size();
}

// Children go inside the style's content area, the counterpart of the style minimum added in
// get_minimum_size().
void PanelContainer::sort() {
    const Rect2 inner = style_.content_rect(Rect2(Vector2(), cached_size()));
    for (Control* c : get_sortable_children()) fit_child_in_rect(c, inner);
}

void PanelContainer::draw_control(DrawContext& ctx) { style_.draw(ctx, Rect2(Vector2(), get_size())); }

}  // namespace mv
