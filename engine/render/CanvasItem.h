// Base of everything drawn in 2D: visibility, colour modulation (inherited down the tree) and
// self modulation (this item only), z ordering, blend mode and an immediate-mode draw() called
// every frame by draw_tree().
//
// Plain Nodes in between are transparent: transform, modulate, z and visibility pass through them
// from the nearest CanvasItem above. A CanvasLayer starts a fresh canvas (identity, white, z 0,
// visible), so HUD layers stay unfaded when the world is modulated or hidden.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/Transform2D.h"

namespace mv {

class CanvasItem;
class CanvasLayer;

// What draw() gets: the renderer, the item-to-output transform and the colour to multiply in.
// Helpers take item-space coordinates.
struct DrawContext {
    Renderer& renderer;
    Transform2D transform;           // item space -> output pixels
    Color modulate{1, 1, 1, 1};      // inherited modulate * self_modulate
    BlendMode blend = BlendMode::Alpha;
    double time = 0.0;               // the tree's time, for effects that move by themselves
    CanvasItem* item = nullptr;

    DrawContext(Renderer& r, Transform2D xf) : renderer(r), transform(xf) {}

    // Same context with an extra local transform (applied before the item's own).
    DrawContext with_transform(const Transform2D& local) const;

    void draw_texture(Texture& tex, Vector2 pos, Color c = Color(), bool flip_h = false,
                      bool flip_v = false) const;
    // Texture (or its `src` region in texture pixels; zero size = all) stretched over `dest`.
    void draw_texture_rect(Texture& tex, const Rect2& dest, const Rect2& src = Rect2(), Color c = Color(),
                           bool flip_h = false, bool flip_v = false) const;
    void draw_rect(const Rect2& r, Color c, bool filled = true, double width = 1.0) const;
    void draw_polygon(const std::vector<Vector2>& pts, Color c, Texture* tex = nullptr,
                      const std::vector<Vector2>& uvs = {}) const;
    void draw_line(Vector2 a, Vector2 b, Color c, double width = 1.0) const;
    void draw_polyline(const std::vector<Vector2>& pts, Color c, double width = 1.0, bool closed = false) const;
    void draw_circle(Vector2 center, double radius, Color c) const;
    // Corners clockwise from top-left, uvs 0..1, per-corner colours (multiplied by modulate).
    void draw_quad(Texture* tex, const Vector2 pos[4], const Vector2 uv[4], const Color col[4]) const;

    Color tint(Color c) const { return c * modulate; }
};

// on_draw: a std::function whose setting the draw walk hears of, since an item that had none
// may be left out of the walk.
class DrawHook {
public:
    using Fn = std::function<void(DrawContext&)>;
    DrawHook() = default;
    DrawHook(const DrawHook&) = delete;
    DrawHook& operator=(const DrawHook&) = delete;
    template <class F>
    DrawHook& operator=(F&& f) {
        fn_ = std::forward<F>(f);
        changed();
        return *this;
    }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    void operator()(DrawContext& ctx) const { fn_(ctx); }

private:
    static void changed();
    Fn fn_;
};

class CanvasItem : public Node {
public:
    explicit CanvasItem(std::string name = "CanvasItem");

    // ---- visibility: an invisible item hides its subtree
    bool is_visible() const { return visible_; }
    void set_visible(bool v);
    void show() { set_visible(true); }
    void hide() { set_visible(false); }
    // Visible, every CanvasItem ancestor up to the canvas layer visible, and the layer shown.
    bool is_visible_in_tree() const;

    // ---- colour
    Color get_modulate() const { return modulate_; }
    void set_modulate(Color c) { modulate_ = c; }
    Color get_self_modulate() const { return self_modulate_; }
    void set_self_modulate(Color c) { self_modulate_ = c; }
    // Product of the modulates from the top of this canvas chain down to this item (self
    // modulate excluded).
    Color get_global_modulate() const;

    // ---- order
    static constexpr int kZMin = -4096;
    static constexpr int kZMax = 4096;
    int get_z_index() const { return z_index_; }
    void set_z_index(int z);  // clamped to kZMin..kZMax
    bool is_z_relative() const { return z_relative_; }
    void set_z_as_relative(bool on) { z_relative_ = on; }
    int get_absolute_z_index() const;
    bool is_show_behind_parent() const { return behind_parent_; }
    void set_show_behind_parent(bool on);

    // Children drawn in y order (set through Node2D::set_y_sort_enabled / YSort).
    bool is_y_sorted() const { return y_sorted_; }

    BlendMode get_blend_mode() const { return blend_; }
    void set_blend_mode(BlendMode b) { blend_ = b; }

    // ---- drawing
    // Immediate mode: called every frame the item is visible. The default draws nothing, and
    // marks the item as one that draws nothing: the walk leaves it out from then on (and
    // whole branches of such items), while it has no on_draw. So an override must not call
    // the default one and then draw.
    virtual void draw(DrawContext& ctx);
    // Extra drawing without subclassing; runs after draw().
    DrawHook on_draw;
    bool draws_nothing() const { return quiet_at_ == quiet_epoch() && !on_draw; }
    // Every item may draw again until its next draw() says otherwise (a draw that depends on
    // something global, such as the shapes' debug view, changed).
    static void recheck_drawing();
    // Moves on whenever an item is newly found to draw nothing, goes behind its parent or back,
    // or recheck_drawing() is called.
    static uint64_t drawing_version();
    void queue_redraw() {}  // drawing is redone every frame

    // ---- transforms
    virtual Transform2D get_transform() const { return Transform2D(); }  // local -> parent
    Transform2D get_global_transform() const;  // local -> canvas (world or layer space)
    // Canvas -> output pixels: the layer's transform, or the current camera's view for the world.
    Transform2D get_canvas_transform() const;
    Transform2D get_global_transform_with_canvas() const;  // local -> output pixels
    // Output pixel -> this item's local space.
    Vector2 screen_to_local(Vector2 screen) const;

    // ---- structure
    // Nearest CanvasItem ancestor (through plain Nodes); nullptr at a CanvasLayer or the root.
    CanvasItem* get_parent_item() const;
    CanvasLayer* get_canvas_layer() const;    // nullptr for the world canvas
    // True when its transform/modulate chain starts here.
    bool is_top_level_item() const { return get_parent_item() == nullptr; }

    Signal<> visibility_changed;

    // "visible", "modulate", "modulate:a", "self_modulate", "self_modulate:a", "z_index".
    static const Properties& class_properties();
    const Properties& properties() const override { return class_properties(); }

protected:
    bool y_sorted_ = false;
    // Items whose local transform tells when it changes (Node2D) keep their global transform
    // between changes; the setters call transform_changed(), which makes the cached transforms
    // of the item and of everything below it stale.
    bool keeps_global_ = false;
    void transform_changed();

private:
    Color modulate_{1, 1, 1, 1};
    Color self_modulate_{1, 1, 1, 1};
    int z_index_ = 0;
    // Nearest CanvasItem and CanvasLayer above, kept for one tree shape (SceneTree::structure_version).
    mutable CanvasItem* parent_item_ = nullptr;
    mutable CanvasLayer* layer_above_ = nullptr;
    mutable uint64_t above_at_ = 0;
    void find_above() const;
    // The global transform as last computed, valid for one tree shape (0: stale). Below an item
    // that does not keep its own (a Control, whose rect moves by layout), it holds only while
    // that item's global transform is still base_xf_: base_ is the nearest such item above
    // (nullptr when every item up to the top keeps its own).
    mutable Transform2D global_;
    mutable uint64_t global_at_ = 0;
    uint64_t quiet_at_ = 0;  // the epoch in which the default draw() ran
    static uint64_t quiet_epoch();
    mutable const CanvasItem* base_ = nullptr;
    mutable Transform2D base_xf_;
    static void stale_below(Node* n);
    bool visible_ = true;
    bool z_relative_ = true;
    bool behind_parent_ = false;
    BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace mv
