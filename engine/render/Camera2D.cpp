/*
 * Picks the camera in charge of a tree and turns its position, offset, zoom and limits into a
 * world-to-output transform. Cameras find each other through a node group, and a growing stamp
 * decides between several that are current. The view functions all build on get_screen_center(),
 * where the limits are applied, so drawing and coordinate conversion agree on what is visible.
 */
#include "engine/render/Camera2D.h"

#include <algorithm>

#include "engine/core/SceneTree.h"
#include "engine/render/Renderer.h"

namespace mv {

namespace {
const char* kCameraGroup = "_cameras2d";
// The first stamp is 1, above the 0 a camera starts with, and later ones are larger, so two
// stamped cameras never tie.
uint64_t next_stamp() {
    static uint64_t n = 0;
    return ++n;
}
}  // namespace

Camera2D::Camera2D(std::string name) : Node2D(std::move(name)) { add_to_group(kCameraGroup); }

Camera2D* Camera2D::get_current(SceneTree* tree) {
    if (!tree) return nullptr;
    Camera2D* best = nullptr;
    for (Node* n : tree->get_nodes_in_group(kCameraGroup)) {
        auto* c = dynamic_cast<Camera2D*>(n);
        if (c && c->current_ && (!best || c->current_stamp_ > best->current_stamp_)) best = c;
    }
    return best;
}

void Camera2D::set_current(bool on) {
    // Other cameras keep their flag; when this one is cleared, the one with the next highest stamp
    // takes over.
    current_ = on;
    if (on) current_stamp_ = next_stamp();
}

void Camera2D::enter_tree() {
    // A fresh stamp makes a current camera that enters the tree win over those already there.
    if (current_) current_stamp_ = next_stamp();
}

void Camera2D::exit_tree() {}

// The floor also keeps the divisions by zoom_ and the inverse in screen_to_world() away from zero.
void Camera2D::set_zoom(Vector2 z) { zoom_ = Vector2(std::max(z.x, 1e-4), std::max(z.y, 1e-4)); }

void Camera2D::set_limits(int left, int top, int right, int bottom) {
    limit_left = left;
    limit_top = top;
    limit_right = right;
    limit_bottom = bottom;
}

Vector2 Camera2D::get_viewport_size() const {
    if (vp_override_.x > 0 && vp_override_.y > 0) return vp_override_;
    if (Renderer* r = Renderer::current()) return r->get_size();
    return Vector2(1280, 720);
}

Vector2 Camera2D::get_screen_center(Vector2 vp) const {
    Vector2 half = vp / zoom_ * 0.5;
    Vector2 c = get_global_position() + offset_;
    Vector2 tl = c - half;
    Vector2 size = half * 2.0;
    // When the limits are narrower than the view, the right and top limits win.
    if (tl.x < limit_left) tl.x = limit_left;
    // With limits 0 to 1000 and a view 1280 wide, this ends at -280: the right edge holds and the
    // left one shows 280 beyond its limit.
    if (tl.x + size.x > limit_right) tl.x = limit_right - size.x;
    if (tl.y + size.y > limit_bottom) tl.y = limit_bottom - size.y;
    // Runs after the bottom limit so that the top one has the last word.
    if (tl.y < limit_top) tl.y = limit_top;
    return tl + half;
}

Vector2 Camera2D::get_screen_center() const { return get_screen_center(get_viewport_size()); }

Rect2 Camera2D::get_view_rect() const {
    Vector2 vp = get_viewport_size();
    Vector2 size = vp / zoom_;
    return Rect2(get_screen_center(vp) - size * 0.5, size);
}

Transform2D Camera2D::get_view_transform(Vector2 vp) const {
    Vector2 c = get_screen_center(vp);
    // The centre must land in the middle of the output: at zoom 2, output 1280x720 and c (100,
    // 50), the origin is (440, 260), and c maps to (640, 360).
    return Transform2D({zoom_.x, 0}, {0, zoom_.y}, vp * 0.5 - c * zoom_);
}

Transform2D Camera2D::get_view_transform() const { return get_view_transform(get_viewport_size()); }

Vector2 Camera2D::world_to_screen(Vector2 world) const { return get_view_transform().xform(world); }

Vector2 Camera2D::screen_to_world(Vector2 screen) const {
    return get_view_transform().affine_inverse().xform(screen);
}

const Node::Properties& Camera2D::class_properties() {
    static const Properties table = Properties::declare<Camera2D>("Camera2D", Node2D::class_properties())
        .add("zoom", &Camera2D::get_zoom, &Camera2D::set_zoom)
        .add("offset", &Camera2D::offset_)
        .add("current", &Camera2D::is_current, &Camera2D::set_current);
    return table;
}

}  // namespace mv
