// A region of the canvas made of its CollisionShape2D descendants (those not under a
// nested Area2D). Areas see each other on physics steps and are hit by the pointer.
//
// Area A sees area B when A is monitoring, B is monitorable and A's mask shares a
// bit with B's layer. Overlap lists are refreshed once per physics step and are in
// tree order; entered/exited signals fire once per change, after all lists are up to date.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/physics/CollisionShape2D.h"
#include "engine/render/Node2D.h"

namespace mv {

class PhysicsWorld2D;

class Area2D : public Node2D {
public:
    explicit Area2D(std::string name = "Area2D");
    ~Area2D() override;

    // ---- layers (bits; layer numbers 1..32 for the *_value helpers)
    uint32_t get_collision_layer() const { return layer_; }
    void set_collision_layer(uint32_t bits) { layer_ = bits; }
    uint32_t get_collision_mask() const { return mask_; }
    void set_collision_mask(uint32_t bits) { mask_ = bits; }
    bool get_collision_layer_value(int layer) const;
    void set_collision_layer_value(int layer, bool on);
    bool get_collision_mask_value(int layer) const;
    void set_collision_mask_value(int layer, bool on);

    bool is_monitoring() const { return monitoring_; }
    void set_monitoring(bool on) { monitoring_ = on; }  // off: the next step empties the list
    bool is_monitorable() const { return monitorable_; }
    void set_monitorable(bool on) { monitorable_ = on; }
    // Hit by the pointer (visibility does not matter, as with overlaps).
    bool is_input_pickable() const { return pickable_; }
    void set_input_pickable(bool on) { pickable_ = on; }

    // ---- shapes
    // Owned shapes in tree order; a shape's index here is its shape_idx.
    std::vector<CollisionShape2D*> get_shapes() const;
    // The same, kept until the tree changes shape (every step reads it).
    const std::vector<CollisionShape2D*>& shapes() const;
    // Index of the first active shape holding the canvas point, or -1.
    int shape_at(const Vector2& canvas_point) const;
    bool contains_point(const Vector2& canvas_point) const { return shape_at(canvas_point) >= 0; }
    // Whether the shapes of the two areas overlap now (ignores layers and flags).
    bool shapes_overlap(const Area2D& other) const;

    // ---- overlaps as of the last physics step, in tree order
    std::vector<Area2D*> get_overlapping_areas() const;
    bool overlaps_area(const Area2D* other) const;
    bool has_overlapping_areas() const { return !get_overlapping_areas().empty(); }

    // The pointer in this area's canvas (world through the camera, or its layer).
    Vector2 get_global_mouse_position() const;

    Signal<Area2D*> area_entered;
    Signal<Area2D*> area_exited;
    // A pointer event over one of the shapes; the event is as the tree received it
    // (window pixels). Every area under the pointer gets it in the same frame.
    Signal<const InputEvent&, int> input_event;
    Signal<> mouse_entered;
    Signal<> mouse_exited;

    // Hook for subclasses, called before the signal.
    virtual void input_event_hook(const InputEvent& /*ev*/, int /*shape_idx*/) {}

    void enter_tree() override;
    void exit_tree() override;

    // "monitoring", "monitorable", "input_pickable", "collision_layer", "collision_mask".
    static const Properties& class_properties();
    const Properties& properties() const override { return class_properties(); }

private:
    friend class PhysicsWorld2D;
    uint32_t layer_ = 1;
    uint32_t mask_ = 1;
    bool monitoring_ = true;
    bool monitorable_ = true;
    bool pickable_ = true;
    bool hovered_ = false;
    std::vector<Ref<Area2D>> overlaps_;
    // What the last physics step saw of this area (its placed shapes, flags and canvas); 0
    // before its first step in the tree.
    uint64_t stepped_as_ = 0;
    size_t step_slot_ = 0;  // its place in the last step's list (checked before use)
    PhysicsWorld2D* world_ = nullptr;
    mutable std::vector<CollisionShape2D*> shape_cache_;
    mutable uint64_t shapes_at_ = 0;  // structure version of shape_cache_; 0: none
};

}  // namespace mv
