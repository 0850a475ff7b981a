/*
 * Gives drawn nodes their inherited state, and gives draw() helpers that add the context's
 * transform and tint before calling the renderer. Inherited colour, z and transform are found by
 * climbing through get_parent_item(), whose result is cached per tree shape. Global transforms are
 * cached too, and a change below or above is handled by two means: setters mark descendants stale,
 * and items under a parent that keeps no cache compare that parent's transform. Two global
 * counters tell the draw walk which items draw nothing and when its own records are out of date.
 */
#include "engine/render/CanvasItem.h"

#include <algorithm>

#include "engine/core/SceneTree.h"
#include "engine/render/Camera2D.h"
#include "engine/render/CanvasLayer.h"

namespace mv {

// ---------------------------------------------------------------- DrawContext

DrawContext DrawContext::with_transform(const Transform2D& local) const {
    DrawContext c = *this;
    c.transform = transform * local;
    return c;
}

void DrawContext::draw_texture(Texture& tex, Vector2 pos, Color c, bool flip_h, bool flip_v) const {
    renderer.draw_texture(tex, transform, Rect2(pos, tex.get_size()), Rect2(), tint(c), flip_h, flip_v, blend);
}

void DrawContext::draw_texture_rect(Texture& tex, const Rect2& dest, const Rect2& src, Color c, bool flip_h,
                                    bool flip_v) const {
    renderer.draw_texture(tex, transform, dest, src, tint(c), flip_h, flip_v, blend);
}

void DrawContext::draw_rect(const Rect2& r, Color c, bool filled, double width) const {
    if (filled)
        renderer.draw_rect(transform, r, tint(c), blend);
    else
        renderer.draw_rect_outline(transform, r, tint(c), width);
}

void DrawContext::draw_polygon(const std::vector<Vector2>& pts, Color c, Texture* tex,
                               const std::vector<Vector2>& uvs) const {
    renderer.draw_polygon(transform, pts, tint(c), tex, uvs, blend);
}

void DrawContext::draw_line(Vector2 a, Vector2 b, Color c, double width) const {
    renderer.draw_line(transform, a, b, tint(c), width, blend);
}

void DrawContext::draw_polyline(const std::vector<Vector2>& pts, Color c, double width, bool closed) const {
    renderer.draw_polyline(transform, pts, tint(c), width, closed, blend);
}

void DrawContext::draw_circle(Vector2 center, double radius, Color c) const {
    renderer.draw_circle(transform, center, radius, tint(c), 0, blend);
}

void DrawContext::draw_quad(Texture* tex, const Vector2 pos[4], const Vector2 uv[4], const Color col[4]) const {
    Vector2 p[4];
    Color k[4];
    for (int i = 0; i < 4; ++i) {
        // The renderer's quad call takes no transform, so the corners are put into output pixels
        // here.
        p[i] = transform.xform(pos[i]);
        // A null col gives each corner the default colour, tinted like the rest.
        k[i] = tint(col ? col[i] : Color());
    }
    renderer.draw_quad(tex, p, uv, k, blend);
}

// ---------------------------------------------------------------- CanvasItem

CanvasItem::CanvasItem(std::string name) : Node(std::move(name)) {}

namespace {
// Starts at 1 because items start with quiet_at_ 0: a new item does not count as quiet before its
// default draw() has run.
uint64_t g_quiet_epoch = 1;
uint64_t g_drawing_version = 1;
}  // namespace

// An item left out of the walk would not get its new hook called, so setting one makes every item
// count as drawing again.
void DrawHook::changed() { CanvasItem::recheck_drawing(); }

uint64_t CanvasItem::quiet_epoch() { return g_quiet_epoch; }
uint64_t CanvasItem::drawing_version() { return g_drawing_version; }

void CanvasItem::recheck_drawing() {
    // Raising the epoch voids every item's quiet mark at once, without visiting the items.
    ++g_quiet_epoch;
    ++g_drawing_version;
}

void CanvasItem::draw(DrawContext&) {
    // Only the first call in an epoch moves the drawing version; repeated calls would otherwise
    // look like a change each frame.
    if (quiet_at_ == g_quiet_epoch) return;
    quiet_at_ = g_quiet_epoch;
    ++g_drawing_version;
}

void CanvasItem::set_visible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    visibility_changed.emit();
}

void CanvasItem::find_above() const {
    SceneTree* t = get_tree();
    // The cached pointers are raw, so this relies on structure_version() moving whenever an
    // ancestor changes. Outside a tree there is no version to compare, and the climb is done on
    // every call.
    if (t && above_at_ == t->structure_version()) return;
    parent_item_ = nullptr;
    layer_above_ = nullptr;
    Node* p = get_parent();
    for (; p; p = p->get_parent()) {
        if (auto* l = dynamic_cast<CanvasLayer*>(p)) {
            layer_above_ = l;
            break;
        }
        if (auto* ci = dynamic_cast<CanvasItem*>(p)) {
            parent_item_ = ci;
            break;
        }
    }
    // The first climb stops at whichever comes first. If that was a layer, there is no parent item
    // and the layer is known; if it was an item, p still points to it and the climb goes on from
    // there.
    if (parent_item_) {
        // The layer above the parent item is this item's too.
        for (p = p->get_parent(); p; p = p->get_parent())
            if (auto* l = dynamic_cast<CanvasLayer*>(p)) {
                layer_above_ = l;
                break;
            }
    }
    above_at_ = t ? t->structure_version() : 0;
}

CanvasItem* CanvasItem::get_parent_item() const {
    find_above();
    return parent_item_;
}

CanvasLayer* CanvasItem::get_canvas_layer() const {
    find_above();
    return layer_above_;
}

bool CanvasItem::is_visible_in_tree() const {
    if (!is_inside_tree()) return false;
    for (const Node* n = this; n; n = n->get_parent()) {
        // The layer decides alone and ends the climb, so a hidden item above the layer does not
        // hide what is below it.
        if (auto* l = dynamic_cast<const CanvasLayer*>(n)) return l->is_visible();
        if (auto* ci = dynamic_cast<const CanvasItem*>(n); ci && !ci->visible_) return false;
    }
    return true;
}

Color CanvasItem::get_global_modulate() const {
    Color c = modulate_;
    // Ends at a CanvasLayer, where get_parent_item() gives null, so colours above the layer do not
    // come through.
    for (const CanvasItem* p = get_parent_item(); p; p = p->get_parent_item()) c = p->modulate_ * c;
    return c;
}

void CanvasItem::set_show_behind_parent(bool on) {
    if (on == behind_parent_) return;
    behind_parent_ = on;
    ++g_drawing_version;  // the draw walk keeps who goes behind
}

void CanvasItem::set_z_index(int z) { z_index_ = std::clamp(z, kZMin, kZMax); }

int CanvasItem::get_absolute_z_index() const {
    if (!z_relative_) return z_index_;
    const CanvasItem* p = get_parent_item();
    int z = z_index_ + (p ? p->get_absolute_z_index() : 0);
    // Clamping happens at each level, not just at the end: z 200 under 4000 gives 4096, and a
    // child of that at -100 gets 3996.
    return std::clamp(z, kZMin, kZMax);
}

Transform2D CanvasItem::get_global_transform() const {
    SceneTree* t = get_tree();
    const uint64_t shape = t ? t->structure_version() : 0;
    // Reuse needs the same tree shape and, if some item above keeps no cache, that item's
    // transform unchanged. With base_ null every item above keeps its own, and their setters mark
    // this one stale, so no comparison is needed.
    if (keeps_global_ && shape != 0 && global_at_ == shape && (!base_ || base_->get_global_transform() == base_xf_))
        return global_;
    const CanvasItem* p = get_parent_item();
    if (!p) {
        global_ = get_transform();
        // Items that keep no cache stay at 0, which transform_changed() and the test above both
        // read as stale.
        global_at_ = keeps_global_ ? shape : 0;
        base_ = nullptr;
        return global_;
    }
    const Transform2D above = p->get_global_transform();
    const Transform2D xf = above * get_transform();
    // Stored only when the parent's own cache is fresh or the parent never caches. A fresh item
    // under a stale caching parent would be missed by transform_changed(), which stops at stale
    // items.
    if (keeps_global_ && shape != 0 && (!p->keeps_global_ || p->global_at_ == shape)) {
        global_ = xf;
        global_at_ = shape;
        // The base is passed down: if C keeps no cache, A below C and B below A both get C as
        // base_, so a move of C is noticed by each.
        base_ = p->keeps_global_ ? p->base_ : p;
        base_xf_ = p->keeps_global_ ? p->base_xf_ : above;
    }
    return xf;
}

void CanvasItem::transform_changed() {
    // Items that keep no cache also stop the walk here; those below them notice the move through
    // base_xf_ instead.
    if (global_at_ == 0) return;  // stale already, and so is everything below
    global_at_ = 0;
    for (Node* c : get_children()) stale_below(c);
}

void CanvasItem::stale_below(Node* n) {
    // An item passes the mark on to its own children, so only nodes of other kinds are walked
    // through below.
    if (auto* ci = dynamic_cast<CanvasItem*>(n)) {
        ci->transform_changed();
        return;
    }
    for (Node* c : n->get_children()) stale_below(c);  // through plain nodes
}

Transform2D CanvasItem::get_canvas_transform() const {
    Transform2D cam;
    bool have_cam = false;
    auto camera_view = [&]() {
        if (!have_cam) {
            // Without a current camera the view stays the default transform, so world and output
            // coordinates coincide.
            if (Camera2D* c = Camera2D::get_current(get_tree())) cam = c->get_view_transform();
            have_cam = true;
        }
        return cam;
    };
    // A layer that does not follow the viewport skips the camera lookup, and its items stay put
    // when the camera moves.
    if (CanvasLayer* l = get_canvas_layer())
        return l->get_follow_viewport() ? camera_view() * l->get_transform() : l->get_transform();
    return camera_view();
}

Transform2D CanvasItem::get_global_transform_with_canvas() const {
    return get_canvas_transform() * get_global_transform();
}

Vector2 CanvasItem::screen_to_local(Vector2 screen) const {
    // Takes the camera or layer into account as well as the item's own transform, so the same
    // output pixel can give another local point after the camera moves.
    return get_global_transform_with_canvas().affine_inverse().xform(screen);
}

const Node::Properties& CanvasItem::class_properties() {
    // "visible" and "z_index" go through their setters, so the signal and the clamp still apply to
    // changes made by property name.
    static const Properties table = Properties::declare<CanvasItem>("CanvasItem", Node::class_properties())
        .add("visible", &CanvasItem::is_visible, &CanvasItem::set_visible)
        .add("modulate", &CanvasItem::modulate_)  // and "modulate:a", ...
        .add("self_modulate", &CanvasItem::self_modulate_)
        .add("z_index", &CanvasItem::get_z_index, &CanvasItem::set_z_index);
    return table;
}

}  // namespace mv
