// The view onto the world canvas. The camera point is the centre of the view; zoom is a scale
// (1 = one world pixel per screen pixel, larger comes closer; the visible world area is the
// output size / zoom). Limits keep the view inside a world rectangle. Smoothing is the game's:
// the camera itself goes exactly where it is put.
#pragma once

#include <climits>

#include "engine/render/Node2D.h"

namespace mv {

class SceneTree;

class Camera2D : public Node2D {
public:
    explicit Camera2D(std::string name = "Camera2D");

    // The current camera of a tree: among cameras with current set, the one set (or that entered
    // the tree) last. nullptr when none.
    static Camera2D* get_current(SceneTree* tree);

    bool is_current() const { return current_; }
    void set_current(bool on);
    void make_current() { set_current(true); }
    void clear_current() { set_current(false); }

    Vector2 get_zoom() const { return zoom_; }
    void set_zoom(Vector2 z);  // components kept above a tiny minimum
    Vector2 get_offset() const { return offset_; }
    void set_offset(Vector2 o) { offset_ = o; }  // world pixels added to the camera point

    int limit_left = -10000000;
    int limit_top = -10000000;
    int limit_right = 10000000;
    int limit_bottom = 10000000;
    void set_limits(int left, int top, int right, int bottom);

    // Output size the view is computed for: the current renderer's, unless overridden
    // (tests, or a camera drawing into an image).
    Vector2 get_viewport_size() const;
    void set_viewport_size_override(Vector2 size) { vp_override_ = size; }

    // Centre of the view after offset and limits (what the screen centre shows).
    Vector2 get_screen_center() const;
    Vector2 get_camera_position() const { return get_global_position(); }
    Rect2 get_view_rect() const;          // world rectangle on screen
    Transform2D get_view_transform() const;  // world -> output pixels
    // The same for an explicit output size (drawing into a target of another size).
    Vector2 get_screen_center(Vector2 viewport_size) const;
    Transform2D get_view_transform(Vector2 viewport_size) const;
    Vector2 world_to_screen(Vector2 world) const;
    Vector2 screen_to_world(Vector2 screen) const;

    void enter_tree() override;
    void exit_tree() override;

    // Adds "zoom", "offset", "current".
    static const Properties& class_properties();
    const Properties& properties() const override { return class_properties(); }

private:
    Vector2 zoom_{1, 1};
    Vector2 offset_;
    Vector2 vp_override_;
    bool current_ = false;
    uint64_t current_stamp_ = 0;
};

}  // namespace mv
