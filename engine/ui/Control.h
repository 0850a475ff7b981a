// Base of the UI widgets: a rectangle placed by anchors and offsets inside its parent
// control (or the viewport), with a minimum size, size flags for containers, a mouse
// filter, focus, and gui_input() for the events the GUI dispatcher routes to it.
//
// Layout is pulled: reading a rect first brings the parents' layout up to date, so rects
// are right straight after building a panel, in or out of the tree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/render/CanvasItem.h"
#include "engine/render/Transform2D.h"

namespace mv {

struct InputEvent;
class Gui;

enum Side : int { SIDE_LEFT = 0, SIDE_TOP = 1, SIDE_RIGHT = 2, SIDE_BOTTOM = 3 };

enum SizeFlags : int {
    SIZE_SHRINK_BEGIN = 0,
    SIZE_FILL = 1,
    SIZE_EXPAND = 2,
    SIZE_EXPAND_FILL = 3,
    SIZE_SHRINK_CENTER = 4,
    SIZE_SHRINK_END = 8,
};

enum class MouseFilter : uint8_t {
    Stop,    // takes pointer events; they go no further
    Pass,    // gets them, then they bubble to the parent control and on to the world
    Ignore,  // transparent to the pointer
};

enum class FocusMode : uint8_t { None, Click, All };

enum class LayoutPreset : uint8_t {
    TopLeft, TopRight, BottomLeft, BottomRight,
    CenterLeft, CenterTop, CenterRight, CenterBottom, Center,
    LeftWide, TopWide, RightWide, BottomWide, VCenterWide, HCenterWide, FullRect,
};

// How set_offsets_preset sizes the control.
enum class PresetMode : uint8_t { MinSize, KeepWidth, KeepHeight, KeepSize };

// Which way a control too small for its minimum size grows.
enum class GrowDirection : uint8_t { Begin, End, Both };

class Control : public CanvasItem {
public:
    explicit Control(std::string name = "Control");
    ~Control() override;

    // ---- rectangle, in the parent control's space (unscaled)
    Vector2 get_position() const;
    void set_position(Vector2 p);
    Vector2 get_size() const;
    void set_size(Vector2 s);
    Rect2 get_rect() const { return Rect2(get_position(), get_size()); }
    void set_rect(const Rect2& r);
    // Canvas-space corner of the rect (scale and pivot applied to the position only).
    Vector2 get_global_position() const;
    void set_global_position(Vector2 p);
    // Canvas-space bounding box of the transformed rect.
    Rect2 get_global_rect() const;
    // Output-pixel bounding box (canvas layer transform included): where it shows and is hit.
    Rect2 get_screen_rect() const;
    // The size of the parent control, else the viewport.
    Vector2 get_parent_area_size() const;

    // ---- anchors (0..1 of the parent's size) and offsets (pixels from the anchors)
    double get_anchor(Side side) const { return anchor_[side]; }
    // keep_offset false moves the offset so the rect stays where it is.
    void set_anchor(Side side, double value, bool keep_offset = false);
    double get_offset(Side side) const { return offset_[side]; }
    void set_offset(Side side, double value);
    void set_anchors_preset(LayoutPreset preset, bool keep_offsets = false);
    void set_offsets_preset(LayoutPreset preset, PresetMode mode = PresetMode::MinSize, double margin = 0);
    void set_anchors_and_offsets_preset(LayoutPreset preset, PresetMode mode = PresetMode::MinSize,
                                        double margin = 0);
    GrowDirection get_h_grow_direction() const { return grow_h_; }
    void set_h_grow_direction(GrowDirection g);
    GrowDirection get_v_grow_direction() const { return grow_v_; }
    void set_v_grow_direction(GrowDirection g);

    // ---- transform: scale and rotation about the pivot (local pixels)
    Vector2 get_scale() const { return scale_; }
    void set_scale(Vector2 s);
    double get_rotation() const { return rotation_; }
    void set_rotation(double radians);
    Vector2 get_pivot_offset() const { return pivot_; }
    void set_pivot_offset(Vector2 p);
    Transform2D get_transform() const override;

    // ---- minimum size
    // What the content needs; widgets override it. Containers add their children's.
    virtual Vector2 get_minimum_size() const { return {}; }
    Vector2 get_custom_minimum_size() const { return custom_min_; }
    void set_custom_minimum_size(Vector2 s);
    // max(custom, content); cached until update_minimum_size().
    Vector2 get_combined_minimum_size() const;
    // The content's minimum changed: drop the cache and have the parents lay out again.
    void update_minimum_size();

    // ---- container hints
    int get_h_size_flags() const { return size_flags_h_; }
    void set_h_size_flags(int flags);
    int get_v_size_flags() const { return size_flags_v_; }
    void set_v_size_flags(int flags);
    double get_stretch_ratio() const { return stretch_ratio_; }
    void set_stretch_ratio(double r);

    // ---- pointer
    MouseFilter get_mouse_filter() const { return mouse_filter_; }
    void set_mouse_filter(MouseFilter f) { mouse_filter_ = f; }
    // Children outside the rect are neither drawn nor hit.
    bool is_clipping_contents() const { return clip_contents_; }
    void set_clip_contents(bool on) { clip_contents_ = on; }
    // Local point inside the control; widgets with holes (click masks) override it.
    virtual bool has_point(Vector2 local) const;
    bool is_hovered() const;

    // ---- focus
    FocusMode get_focus_mode() const { return focus_mode_; }
    void set_focus_mode(FocusMode m);
    void grab_focus();
    void release_focus();
    bool has_focus() const;
    // Neighbours for directional moves; unset sides pick the nearest focusable control.
    void set_focus_neighbour(Side side, Control* c) { neighbour_[side] = c; }
    Control* get_focus_neighbour(Side side) const { return neighbour_[side].get(); }
    void set_focus_next(Control* c) { focus_next_ = c; }
    Control* get_focus_next() const { return focus_next_.get(); }
    void set_focus_previous(Control* c) { focus_prev_ = c; }
    Control* get_focus_previous() const { return focus_prev_.get(); }
    // The control focus moves to; nullptr when there is none.
    Control* find_next_valid_focus() const;
    Control* find_prev_valid_focus() const;
    Control* find_focus_neighbour(Side side) const;
    // Can take focus now (mode All or Click, visible in the tree).
    bool can_take_focus() const;

    // ---- events
    // Pointer positions arrive in this control's local space.
    virtual void gui_input(const InputEvent& ev);
    // Stops the event here: no parent gets it and the world does not.
    void accept_event();
    // Connections see the event before gui_input() (already in local space).
    Signal<const InputEvent&> gui_input_signal;

    Signal<> focus_entered;
    Signal<> focus_exited;
    Signal<> mouse_entered;
    Signal<> mouse_exited;
    Signal<> resized;
    Signal<> minimum_size_changed;

    // ---- drawing: widgets override draw_control(); draw() adds the clip of clipping ancestors.
    void draw(DrawContext& ctx) override;
    virtual void draw_control(DrawContext& /*ctx*/) {}

    // The parent when it is a Control.
    Control* get_parent_control() const;

    // The size top-level controls are anchored to. Unset, it follows the current renderer
    // (1280x720 without one).
    static void set_viewport_size(Vector2 size);
    static void clear_viewport_size();
    static Vector2 get_viewport_size();

    // "position", "size", "scale", "rotation", "pivot_offset", "rect_position", "rect_size",
    // "rect_scale", "custom_minimum_size".
    static const Properties& class_properties();
    const Properties& properties() const override { return class_properties(); }

    // Engine use.
    void refresh_layout() const;  // brings this rect up to date with its parents
    // Containers place children with this; anchors collapse to the top-left.
    void fit_in_rect(const Rect2& r);
    virtual void notify_child_min_changed() {}
    virtual void place_children_if_needed() {}  // containers sort their children here
    uint64_t layout_serial() const { return serial_; }

protected:
    // The rect as last laid out, without bringing it up to date (for use during layout).
    Vector2 cached_size() const { return size_; }
    // False when the cached minimum is stale for reasons no notice reaches (containers:
    // children added outside the tree).
    virtual bool minimum_cache_valid() const { return true; }
    // Size or position changed (after the cache is updated, before `resized`).
    virtual void rect_changed(bool size_changed) { (void)size_changed; }
    virtual void focus_changed(bool has) { (void)has; }
    virtual void hover_changed(bool hovered) { (void)hovered; }
    friend class Gui;

private:
    void compute_rect(Vector2 parent_size);
    void store_rect(Vector2 pos, Vector2 size);
    void refresh_impl();
    void offsets_changed();
    Rect2 ancestor_clip() const;  // output pixels; zero size = none
    bool has_ancestor_clip() const;

    double anchor_[4] = {0, 0, 0, 0};
    double offset_[4] = {0, 0, 0, 0};
    Vector2 pos_;
    Vector2 size_;
    Vector2 last_parent_size_{-1, -1};
    bool rect_dirty_ = true;
    bool in_refresh_ = false;
    GrowDirection grow_h_ = GrowDirection::End;
    GrowDirection grow_v_ = GrowDirection::End;

    Vector2 scale_{1, 1};
    Vector2 pivot_;
    double rotation_ = 0.0;

    Vector2 custom_min_;
    mutable Vector2 min_cache_;
    mutable bool min_dirty_ = true;

    int size_flags_h_ = SIZE_FILL;
    int size_flags_v_ = SIZE_FILL;
    double stretch_ratio_ = 1.0;

    MouseFilter mouse_filter_ = MouseFilter::Stop;
    FocusMode focus_mode_ = FocusMode::None;
    bool clip_contents_ = false;
    Ref<Control> neighbour_[4];
    Ref<Control> focus_next_;
    Ref<Control> focus_prev_;
    uint64_t serial_ = 0;  // bumps whenever the rect changes
    // The parent as a Control, kept to spare a dynamic_cast on every rect read.
    mutable Ref<Node> parent_seen_;
    mutable Control* parent_control_ = nullptr;
};

}  // namespace mv
