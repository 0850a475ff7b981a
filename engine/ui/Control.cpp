/*
 * Turns anchors and offsets into pixel rects on demand, and bases hit tests, focus moves and
 * clipped drawing on them. Reads go through refresh_layout(), which updates the parent chain
 * first, lets a container parent place its children, then recomputes this rect if it is dirty or
 * the parent's size differs. Setters for position, size and anchors rewrite offset_ and lay out
 * again through offsets_changed(); pos_ and size_ are just the cached result. Minimum size changes
 * mark caches dirty, notify the parent control and leave the work to the next read. Focus and
 * hover state live in the Gui, reached through the tree.
 */
#include "engine/ui/Control.h"

#include <cmath>
#include <limits>

#include "engine/input/InputEvent.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Gui.h"

namespace mv {

namespace {
bool g_viewport_set = false;
Vector2 g_viewport_size(1280, 720);

Vector2 vmax(Vector2 a, Vector2 b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }

// Preset placement along one axis: where the rect starts and ends in the parent.
enum class AxisPlace { Begin, Center, End, Wide };

AxisPlace h_place(LayoutPreset p) {
    switch (p) {
        case LayoutPreset::TopLeft: case LayoutPreset::BottomLeft: case LayoutPreset::CenterLeft:
        case LayoutPreset::LeftWide:
            return AxisPlace::Begin;
        case LayoutPreset::CenterTop: case LayoutPreset::CenterBottom: case LayoutPreset::Center:
        case LayoutPreset::VCenterWide:
            return AxisPlace::Center;
        case LayoutPreset::TopRight: case LayoutPreset::BottomRight: case LayoutPreset::CenterRight:
        case LayoutPreset::RightWide:
            return AxisPlace::End;
        // TopWide, BottomWide, HCenterWide and FullRect land here, as would a preset added later
        // without its own case.
        default:
            return AxisPlace::Wide;
    }
}

AxisPlace v_place(LayoutPreset p) {
    switch (p) {
        case LayoutPreset::TopLeft: case LayoutPreset::TopRight: case LayoutPreset::CenterTop:
        case LayoutPreset::TopWide:
            return AxisPlace::Begin;
        case LayoutPreset::CenterLeft: case LayoutPreset::CenterRight: case LayoutPreset::Center:
        case LayoutPreset::HCenterWide:
            return AxisPlace::Center;
        case LayoutPreset::BottomLeft: case LayoutPreset::BottomRight: case LayoutPreset::CenterBottom:
        case LayoutPreset::BottomWide:
            return AxisPlace::End;
        // LeftWide, RightWide, VCenterWide and FullRect span the full height.
        default:
            return AxisPlace::Wide;
    }
}

void place_anchors(AxisPlace p, double& a0, double& a1) {
    switch (p) {
        case AxisPlace::Begin: a0 = a1 = 0.0; break;
        case AxisPlace::Center: a0 = a1 = 0.5; break;
        case AxisPlace::End: a0 = a1 = 1.0; break;
        case AxisPlace::Wide: a0 = 0.0; a1 = 1.0; break;
    }
}

// Works in parent pixels, before anchors come in. Wide ignores size and Center ignores margin. For
// example, End with parent 800, size 200 and margin 10 gives the edges 590 and 790.
void place_edges(AxisPlace p, double parent, double size, double margin, double& b, double& e) {
    switch (p) {
        case AxisPlace::Begin: b = margin; e = margin + size; break;
        case AxisPlace::Center: b = (parent - size) / 2; e = b + size; break;
        case AxisPlace::End: b = parent - size - margin; e = parent - margin; break;
        case AxisPlace::Wide: b = margin; e = parent - margin; break;
    }
}

// Raises size to min and moves pos so that the chosen side takes the growth. With size 60 and min
// 100, Begin moves pos back by 40 and keeps the far edge, Both moves it back by 20, and End leaves
// it alone. A negative size from crossed edges is raised the same way.
void grow(GrowDirection g, double min, double& pos, double& size) {
    if (size >= min) return;
    const double extra = min - size;
    if (g == GrowDirection::Begin) pos -= extra;
    else if (g == GrowDirection::Both) pos -= extra / 2;
    size = min;
}
}  // namespace

Control::Control(std::string name) : CanvasItem(std::move(name)) {
    visibility_changed.connect(this, [this] {
        // The parent is told through this call, since containers place visible children only and
        // must lay out again when one is hidden or shown.
        update_minimum_size();
        if (!is_visible() && is_inside_tree())
            if (Gui* g = Gui::of(get_tree())) g->control_leaving(this);
    });
    tree_exiting.connect(this, [this] {
        if (Gui* g = Gui::of(get_tree())) g->control_leaving(this);
    });
}

Control::~Control() = default;

// ------------------------------------------------------------------ viewport

void Control::set_viewport_size(Vector2 size) {
    // No control is notified. A top-level control finds the new size at its next refresh, by
    // comparing it with last_parent_size_.
    g_viewport_set = true;
    g_viewport_size = size;
}
void Control::clear_viewport_size() { g_viewport_set = false; }
Vector2 Control::get_viewport_size() {
    if (g_viewport_set) return g_viewport_size;
    if (Renderer* r = Renderer::current()) return r->get_size();
    return Vector2(1280, 720);
}

// ------------------------------------------------------------------ layout core

Control* Control::get_parent_control() const {
    Node* p = get_parent();
    // With no parent the branch is always taken and clears parent_control_, so a pointer cached
    // from an earlier parent is not returned.
    if (parent_seen_.get() != p || !p) {
        parent_seen_ = p;
        parent_control_ = dynamic_cast<Control*>(p);
    }
    return parent_control_;
}

void Control::refresh_layout() const { const_cast<Control*>(this)->refresh_impl(); }

void Control::refresh_impl() {
    // Computing a rect can read this control's own size again, through a minimum size override or
    // a resized handler. The nested call returns at once and the reader gets the cached values
    // instead of recursing without end.
    if (in_refresh_) return;
    in_refresh_ = true;
    Vector2 parent_size;
    if (Control* pc = get_parent_control()) {
        // The parent must have its final size before it places its children, and that placement
        // may call fit_in_rect() on this control. Only then is it known whether this rect still
        // needs computing.
        pc->refresh_impl();
        pc->place_children_if_needed();
        parent_size = pc->size_;
    } else {
        parent_size = get_viewport_size();
    }
    // The size comparison catches parent and viewport changes that set no dirty flag here. The
    // initial last_parent_size_ of (-1, -1) differs from any real size.
    if (rect_dirty_ || parent_size != last_parent_size_) compute_rect(parent_size);
    in_refresh_ = false;
}

void Control::compute_rect(Vector2 parent) {
    last_parent_size_ = parent;
    // Cleared before the work below, so that a change made by a resized handler marks the rect
    // dirty again and the next read picks it up.
    rect_dirty_ = false;
    // Each edge is anchor * parent + offset. With a parent 800 wide, both horizontal anchors at
    // 0.5 and offsets -50 and 50, x is 350 and w is 450 - 350 = 100.
    double x = anchor_[SIDE_LEFT] * parent.x + offset_[SIDE_LEFT];
    double y = anchor_[SIDE_TOP] * parent.y + offset_[SIDE_TOP];
    double w = anchor_[SIDE_RIGHT] * parent.x + offset_[SIDE_RIGHT] - x;
    double h = anchor_[SIDE_BOTTOM] * parent.y + offset_[SIDE_BOTTOM] - y;
    const Vector2 min = get_combined_minimum_size();
    // The minimum applies to the computed rect only. The offsets keep the requested size, so the
    // control shrinks back once its minimum falls.
    grow(grow_h_, min.x, x, w);
    grow(grow_v_, min.y, y, h);
    store_rect(Vector2(x, y), Vector2(w, h));
}

void Control::store_rect(Vector2 pos, Vector2 size) {
    const bool moved = pos != pos_;
    const bool sized = size != size_;
    // An unchanged rect neither bumps serial_ nor notifies anyone, so repeated layout passes stay
    // silent.
    if (!moved && !sized) return;
    // The cache is written before rect_changed() and resized run, because both may read the new
    // rect.
    pos_ = pos;
    size_ = size;
    ++serial_;
    rect_changed(sized);
    if (sized) resized.emit();
}

void Control::offsets_changed() {
    rect_dirty_ = true;
    refresh_impl();
}

void Control::fit_in_rect(const Rect2& r) {
    // With all anchors at zero the offsets are plain parent pixels, so the slot can be copied in
    // as it is.
    anchor_[0] = anchor_[1] = anchor_[2] = anchor_[3] = 0.0;
    offset_[SIDE_LEFT] = r.position.x;
    offset_[SIDE_TOP] = r.position.y;
    offset_[SIDE_RIGHT] = r.position.x + r.size.x;
    offset_[SIDE_BOTTOM] = r.position.y + r.size.y;
    Control* pc = get_parent_control();
    // Reads the parent's cached size_ without a refresh, since this is called while the parent is
    // placing its children. The minimum size still applies, so the result can be larger than the
    // slot.
    compute_rect(pc ? pc->size_ : get_viewport_size());
}

Vector2 Control::get_parent_area_size() const {
    if (Control* pc = get_parent_control()) return pc->get_size();
    return get_viewport_size();
}

// ------------------------------------------------------------------ rect API

Vector2 Control::get_position() const {
    refresh_layout();
    return pos_;
}

Vector2 Control::get_size() const {
    refresh_layout();
    return size_;
}

void Control::set_position(Vector2 p) {
    // Brings size_ and last_parent_size_ up to date first; the offsets below are solved from them
    // and would be wrong with stale values.
    refresh_impl();
    const Vector2 parent = last_parent_size_;
    offset_[SIDE_LEFT] = p.x - anchor_[SIDE_LEFT] * parent.x;
    offset_[SIDE_TOP] = p.y - anchor_[SIDE_TOP] * parent.y;
    // The right and bottom offsets move too, which keeps the size. With a right anchor of 1,
    // parent width 800, p.x 100 and width 200, the offset becomes 100 + 200 - 800 = -500.
    offset_[SIDE_RIGHT] = p.x + size_.x - anchor_[SIDE_RIGHT] * parent.x;
    offset_[SIDE_BOTTOM] = p.y + size_.y - anchor_[SIDE_BOTTOM] * parent.y;
    offsets_changed();
}

void Control::set_size(Vector2 s) {
    refresh_impl();
    const Vector2 parent = last_parent_size_;
    // Only the far edges move. A size below the minimum is stored as asked, but the layout that
    // follows grows the rect to the minimum.
    offset_[SIDE_RIGHT] = pos_.x + s.x - anchor_[SIDE_RIGHT] * parent.x;
    offset_[SIDE_BOTTOM] = pos_.y + s.y - anchor_[SIDE_BOTTOM] * parent.y;
    offsets_changed();
}

void Control::set_rect(const Rect2& r) {
    refresh_impl();
    const Vector2 parent = last_parent_size_;
    offset_[SIDE_LEFT] = r.position.x - anchor_[SIDE_LEFT] * parent.x;
    offset_[SIDE_TOP] = r.position.y - anchor_[SIDE_TOP] * parent.y;
    offset_[SIDE_RIGHT] = r.end().x - anchor_[SIDE_RIGHT] * parent.x;
    offset_[SIDE_BOTTOM] = r.end().y - anchor_[SIDE_BOTTOM] * parent.y;
    offsets_changed();
}

Vector2 Control::get_global_position() const { return get_global_transform().get_origin(); }

void Control::set_global_position(Vector2 p) {
    Transform2D parent_xf;
    if (CanvasItem* pi = get_parent_item()) parent_xf = pi->get_global_transform();
    // The origin of our transform is pos + pivot - RS * pivot; solve for pos.
    const Transform2D rs(rotation_, Vector2(), scale_);
    // With an unrotated scale of 2, pivot (10, 10), an identity parent and p (100, 100), pos is
    // 100 - 10 + 20 = 110 on both axes.
    set_position(parent_xf.affine_inverse().xform(p) - pivot_ + rs.xform(pivot_));
}

Rect2 Control::get_global_rect() const {
    return get_global_transform().xform_rect(Rect2(Vector2(), get_size()));
}

Rect2 Control::get_screen_rect() const {
    return get_global_transform_with_canvas().xform_rect(Rect2(Vector2(), get_size()));
}

void Control::set_anchor(Side side, double value, bool keep_offset) {
    refresh_impl();
    const Vector2 parent = last_parent_size_;
    const double extent = (side == SIDE_LEFT || side == SIDE_RIGHT) ? parent.x : parent.y;
    // Cancels the edge's shift. With a parent 800 wide, moving the left anchor from 0 to 0.5 turns
    // offset 100 into -300, and 400 - 300 is still 100.
    if (!keep_offset) offset_[side] += (anchor_[side] - value) * extent;
    anchor_[side] = value;
    offsets_changed();
}

void Control::set_offset(Side side, double value) {
    // A raw offset does not depend on the parent's size, so no refresh is needed before storing
    // it.
    offset_[side] = value;
    offsets_changed();
}

void Control::set_anchors_preset(LayoutPreset preset, bool keep_offsets) {
    double a[4];
    place_anchors(h_place(preset), a[SIDE_LEFT], a[SIDE_RIGHT]);
    place_anchors(v_place(preset), a[SIDE_TOP], a[SIDE_BOTTOM]);
    // The loop below changes all four anchors before the single relayout at the end, so no
    // half-applied preset is ever laid out.
    refresh_impl();
    const Vector2 parent = last_parent_size_;
    for (int s = 0; s < 4; ++s) {
        const double extent = (s == SIDE_LEFT || s == SIDE_RIGHT) ? parent.x : parent.y;
        if (!keep_offsets) offset_[s] += (anchor_[s] - a[s]) * extent;
        anchor_[s] = a[s];
    }
    offsets_changed();
}

void Control::set_offsets_preset(LayoutPreset preset, PresetMode mode, double margin) {
    refresh_impl();
    const Vector2 parent = last_parent_size_;
    Vector2 size = size_;
    const Vector2 min = get_combined_minimum_size();
    // KeepHeight lets the width fall to the minimum and KeepWidth does so for the height; KeepSize
    // leaves both as laid out.
    if (mode == PresetMode::MinSize || mode == PresetMode::KeepHeight) size.x = min.x;
    if (mode == PresetMode::MinSize || mode == PresetMode::KeepWidth) size.y = min.y;
    double l, t, r, b;
    place_edges(h_place(preset), parent.x, size.x, margin, l, r);
    place_edges(v_place(preset), parent.y, size.y, margin, t, b);
    // Turns parent pixels into distances from the current anchors, which this method never
    // changes. Edges 590 and 790 in a parent 800 wide, with both anchors at 1, become offsets -210
    // and -10.
    offset_[SIDE_LEFT] = l - anchor_[SIDE_LEFT] * parent.x;
    offset_[SIDE_RIGHT] = r - anchor_[SIDE_RIGHT] * parent.x;
    offset_[SIDE_TOP] = t - anchor_[SIDE_TOP] * parent.y;
    offset_[SIDE_BOTTOM] = b - anchor_[SIDE_BOTTOM] * parent.y;
    offsets_changed();
}

void Control::set_anchors_and_offsets_preset(LayoutPreset preset, PresetMode mode, double margin) {
    // Anchors go first because the second call measures its offsets from them. It overwrites all
    // four offsets, so adjusting them here would be wasted.
    set_anchors_preset(preset, true);
    set_offsets_preset(preset, mode, margin);
}

void Control::set_h_grow_direction(GrowDirection g) {
    grow_h_ = g;
    offsets_changed();
}

void Control::set_v_grow_direction(GrowDirection g) {
    grow_v_ = g;
    offsets_changed();
}

// ------------------------------------------------------------------ transform

void Control::set_scale(Vector2 s) { scale_ = s; }
void Control::set_rotation(double r) { rotation_ = r; }
void Control::set_pivot_offset(Vector2 p) { pivot_ = p; }

Transform2D Control::get_transform() const {
    refresh_layout();
    // Scale and rotation are read here on each call, so their setters need no relayout, and they
    // never affect the rect or the minimum size.
    if (scale_ == Vector2(1, 1) && rotation_ == 0.0) return Transform2D::translation(pos_);
    // Moves the pivot to the origin, scales and rotates, then moves it to pos_ + pivot_. The pivot
    // point therefore stays put whatever the scale or rotation.
    return Transform2D(rotation_, pos_ + pivot_, scale_) * Transform2D::translation(-pivot_);
}

// ------------------------------------------------------------------ minimum size

void Control::set_custom_minimum_size(Vector2 s) {
    if (s == custom_min_) return;
    custom_min_ = s;
    update_minimum_size();
}

Vector2 Control::get_combined_minimum_size() const {
    // minimum_cache_valid() lets a subclass reject a cache that no notice has marked dirty. The
    // maximum is taken per axis: custom (100, 0) with content (60, 20) gives (100, 20).
    if (min_dirty_ || !minimum_cache_valid()) {
        min_cache_ = vmax(custom_min_, get_minimum_size());
        min_dirty_ = false;
    }
    return min_cache_;
}

void Control::update_minimum_size() {
    min_dirty_ = true;
    // The minimum is applied in compute_rect(), so the rect has to be recomputed as well. Both
    // flags are set before the signal, so a handler that reads the size gets the new one.
    rect_dirty_ = true;
    minimum_size_changed.emit();
    if (Control* p = get_parent_control()) p->notify_child_min_changed();
}

void Control::set_h_size_flags(int flags) {
    size_flags_h_ = flags;
    // Size flags matter only to a container parent, so it alone is told and this control's own
    // rect is not marked dirty.
    if (Control* p = get_parent_control()) p->notify_child_min_changed();
}

void Control::set_v_size_flags(int flags) {
    size_flags_v_ = flags;
    if (Control* p = get_parent_control()) p->notify_child_min_changed();
}

void Control::set_stretch_ratio(double r) {
    stretch_ratio_ = r;
    if (Control* p = get_parent_control()) p->notify_child_min_changed();
}

// ------------------------------------------------------------------ pointer

bool Control::has_point(Vector2 local) const { return Rect2(Vector2(), get_size()).has_point(local); }

bool Control::is_hovered() const {
    Gui* g = is_inside_tree() ? Gui::of(get_tree()) : nullptr;
    return g && g->get_hovered() == this;
}

void Control::gui_input(const InputEvent& /*ev*/) {}

void Control::accept_event() {
    if (Gui* g = is_inside_tree() ? Gui::of(get_tree()) : nullptr) g->accept_event();
}

// ------------------------------------------------------------------ focus

void Control::set_focus_mode(FocusMode m) {
    focus_mode_ = m;
    if (m == FocusMode::None) release_focus();
}

void Control::grab_focus() {
    if (focus_mode_ == FocusMode::None || !is_inside_tree()) return;
    if (Gui* g = Gui::of(get_tree())) g->set_focus(this);
}

void Control::release_focus() {
    if (Gui* g = is_inside_tree() ? Gui::of(get_tree()) : nullptr) g->drop_focus(this);
}

bool Control::has_focus() const {
    Gui* g = is_inside_tree() ? Gui::of(get_tree()) : nullptr;
    return g && g->get_focus_owner() == this;
}

// Click mode is enough here, so an explicitly set neighbour may be a Click control, while the
// automatic searches take mode All only.
bool Control::can_take_focus() const { return focus_mode_ != FocusMode::None && is_visible_in_tree(); }

namespace {
// Depth first, parents before their children, which makes tree order the focus order. Nodes that
// are not Controls are walked through, and hidden controls are kept so that the starting control
// can always be found.
void collect_controls(Node* n, std::vector<Control*>& out) {
    if (auto* c = dynamic_cast<Control*>(n)) out.push_back(c);
    for (Node* k : n->get_children()) collect_controls(k, out);
}

std::vector<Control*> focus_candidates(const Control* from) {
    const Node* top = from;
    while (top->get_parent()) top = top->get_parent();
    std::vector<Control*> all;
    collect_controls(const_cast<Node*>(top), all);
    return all;
}

bool keyboard_focusable(const Control* c) { return c->get_focus_mode() == FocusMode::All && c->is_visible_in_tree(); }

Control* cycle_focus(const Control* from, int step) {
    const auto all = focus_candidates(from);
    const long n = static_cast<long>(all.size());
    long at = -1;
    for (long i = 0; i < n; ++i)
        if (all[static_cast<size_t>(i)] == from) at = i;
    if (at < 0) return nullptr;
    for (long k = 1; k < n; ++k) {
        // The remainder of a negative number is negative in C++, hence the added n. With n = 5, at
        // = 0 and step = -1, the first try gives -1, then 4, the last control. Since k stops below
        // n, the starting control is never returned.
        Control* c = all[static_cast<size_t>(((at + step * k) % n + n) % n)];
        if (keyboard_focusable(c)) return c;
    }
    return nullptr;
}
}  // namespace

Control* Control::find_next_valid_focus() const {
    if (Control* c = focus_next_.get(); c && c->can_take_focus()) return c;
    return cycle_focus(this, 1);
}

Control* Control::find_prev_valid_focus() const {
    if (Control* c = focus_prev_.get(); c && c->can_take_focus()) return c;
    return cycle_focus(this, -1);
}

Control* Control::find_focus_neighbour(Side side) const {
    if (Control* c = neighbour_[side].get(); c && c->can_take_focus()) return c;
    // Indexed by Side, so the order must match left, top, right, bottom; y points down.
    static const Vector2 dirs[4] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    const Vector2 dir = dirs[side];
    const Vector2 here = get_screen_rect().center();
    Control* best = nullptr;
    double best_score = std::numeric_limits<double>::max();
    for (Control* c : focus_candidates(this)) {
        if (c == this || !keyboard_focusable(c)) continue;
        const Vector2 d = c->get_screen_rect().center() - here;
        const double along = d.dot(dir);
        // Skips controls that are behind, or whose centre is level with this one along the
        // direction.
        if (along <= 0.5) continue;
        // Swapping x and y gives the other axis. Sideways distance counts double: a control 100
        // ahead and 0 across scores 100 and beats one 60 ahead and 30 across, which scores 120. On
        // a tie the earlier one in tree order wins.
        const double across = std::fabs(d.dot(Vector2(dir.y, dir.x)));
        const double score = along + 2.0 * across;
        if (score < best_score) {
            best_score = score;
            best = c;
        }
    }
    return best;
}

// ------------------------------------------------------------------ drawing

bool Control::has_ancestor_clip() const {
    // Starts at the parent, because a control's own clip flag affects its children and not itself.
    // The walk ends at the first parent that is not a Control.
    for (Control* p = get_parent_control(); p; p = p->get_parent_control())
        if (p->clip_contents_) return true;
    return false;
}

Rect2 Control::ancestor_clip() const {
    bool any = false;
    Rect2 clip;
    for (Control* p = get_parent_control(); p; p = p->get_parent_control()) {
        if (!p->clip_contents_) continue;
        const Rect2 r = p->get_screen_rect();
        // The first clipping ancestor sets the rect and later ones narrow it; intersecting with
        // the empty initial rect would leave nothing.
        clip = any ? clip.intersection(r) : r;
        any = true;
    }
    return clip;
}

void Control::draw(DrawContext& ctx) {
    // Asked separately because ancestor_clip() gives an empty rect both when nothing clips and
    // when the clips do not overlap. The first case draws unclipped, the second draws nothing.
    if (!has_ancestor_clip()) {
        draw_control(ctx);
        return;
    }
    const Rect2 clip = ancestor_clip();
    // Rows scrolled out of a list cost nothing (their children decide for themselves).
    if (!clip.has_area() || !get_screen_rect().intersects(clip)) return;
    // The rect already combines all clipping ancestors, and it is popped right after this
    // control's own drawing, so it does not carry over to whatever is drawn next.
    ctx.renderer.push_clip_rect(clip);
    draw_control(ctx);
    ctx.renderer.pop_clip_rect();
}

// ------------------------------------------------------------------ properties

const Node::Properties& Control::class_properties() {
    // Built once, on the first call, on top of the CanvasItem table. Writes to position and size
    // use the normal setters, so setting a property lays the control out again just as a direct
    // call does.
    static const Properties table = Properties::declare<Control>("Control", CanvasItem::class_properties())
        .add("position", &Control::get_position, &Control::set_position)  // and "position:x", "position:y"
        .add("size", &Control::get_size, &Control::set_size)
        .add("scale", &Control::get_scale, &Control::set_scale)
        .add("rotation", &Control::get_rotation, &Control::set_rotation)
        .add("pivot_offset", &Control::get_pivot_offset, &Control::set_pivot_offset)
        .add("custom_minimum_size", &Control::get_custom_minimum_size, &Control::set_custom_minimum_size)
        .alias("rect_position", "position")
        .alias("rect_size", "size")
        .alias("rect_scale", "scale")
        .alias("rect_pivot_offset", "pivot_offset")
        .alias("rect_min_size", "custom_minimum_size");
    return table;
}

}  // namespace mv
