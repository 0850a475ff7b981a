/*
 * Keeps an area's layer bits, finds the shapes that belong to it and answers point and overlap
 * questions. shape_at and shapes_overlap work on the spot from shapes(), a list cached against the
 * tree's structure version. get_overlapping_areas and overlaps_area read the stored overlaps_ list
 * instead. Entering the tree registers the area with its PhysicsWorld2D, and leaving it undoes
 * that and resets the per-tree state.
 */
#include "engine/physics/Area2D.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace mv {

Area2D::Area2D(std::string name) : Node2D(std::move(name)) {}
Area2D::~Area2D() = default;

namespace {
// Layer 3 gives 4. A number outside 1..32 gives no bit, so the getters below answer false and the
// setters change nothing.
uint32_t layer_bit(int layer) { return (layer >= 1 && layer <= 32) ? (1u << (layer - 1)) : 0u; }

// Depth first, parent before children, which fixes the shape indexes. Shapes nested under other
// shapes are collected too.
void collect_shapes(const Node* n, std::vector<CollisionShape2D*>& out) {
    for (Node* c : n->get_children()) {
        if (dynamic_cast<Area2D*>(c)) continue;  // a nested area owns its own shapes
        if (auto* s = dynamic_cast<CollisionShape2D*>(c)) out.push_back(s);
        collect_shapes(c, out);
    }
}
}  // namespace

bool Area2D::get_collision_layer_value(int layer) const { return (layer_ & layer_bit(layer)) != 0; }
void Area2D::set_collision_layer_value(int layer, bool on) {
    layer_ = on ? (layer_ | layer_bit(layer)) : (layer_ & ~layer_bit(layer));
}
bool Area2D::get_collision_mask_value(int layer) const { return (mask_ & layer_bit(layer)) != 0; }
void Area2D::set_collision_mask_value(int layer, bool on) {
    mask_ = on ? (mask_ | layer_bit(layer)) : (mask_ & ~layer_bit(layer));
}

std::vector<CollisionShape2D*> Area2D::get_shapes() const {
    std::vector<CollisionShape2D*> out;
    collect_shapes(this, out);
    return out;
}

const std::vector<CollisionShape2D*>& Area2D::shapes() const {
    SceneTree* t = get_tree();
    const uint64_t now = t ? t->structure_version() : 0;
    // Version 0 stands for no usable version, as when outside a tree, and collects afresh on every
    // call. The returned reference shows the new contents after a rebuild, so don't hold iterators
    // across tree changes.
    if (now == 0 || now != shapes_at_) {
        shape_cache_.clear();
        collect_shapes(this, shape_cache_);
        shapes_at_ = now;
    }
    return shape_cache_;
}

int Area2D::shape_at(const Vector2& canvas_point) const {
    const auto& shapes = this->shapes();
    // Inactive shapes never match but still take up an index: if shape 0 is disabled and shape 1
    // is hit, the result is 1.
    for (size_t i = 0; i < shapes.size(); ++i)
        if (shapes[i]->contains_canvas_point(canvas_point)) return static_cast<int>(i);
    return -1;
}

bool Area2D::shapes_overlap(const Area2D& other) const {
    for (auto* a : shapes()) {
        if (!a->is_active()) continue;
        PlacedShape pa = a->placed();
        for (auto* b : other.shapes())
            if (b->is_active() && pa.overlaps(b->placed())) return true;
    }
    return false;
}

std::vector<Area2D*> Area2D::get_overlapping_areas() const {
    std::vector<Area2D*> out;
    out.reserve(overlaps_.size());
    for (const auto& r : overlaps_)
        if (Area2D* a = r.get(); a && a->is_inside_tree()) out.push_back(a);
    return out;
}

bool Area2D::overlaps_area(const Area2D* other) const {
    // Without this, null would match an entry whose get() gives null.
    if (!other) return false;
    for (const auto& r : overlaps_)
        if (r.get() == other) return true;
    return false;
}

Vector2 Area2D::get_global_mouse_position() const {
    return get_canvas_transform().affine_inverse().xform(Input::get_mouse_position());
}

void Area2D::enter_tree() {
    Node2D::enter_tree();
    world_ = PhysicsWorld2D::for_tree(get_tree());
    if (world_) world_->area_entering(this);
}

void Area2D::exit_tree() {
    Node2D::exit_tree();
    // The world is told before world_ and overlaps_ are cleared, so it still finds them intact.
    if (world_) world_->area_leaving(this);
    world_ = nullptr;
    overlaps_.clear();
    hovered_ = false;
    // Forces a fresh collection, since another tree could happen to have the same version number.
    shapes_at_ = 0;
}

const Node::Properties& Area2D::class_properties() {
    static const Properties table = Properties::declare<Area2D>("Area2D", Node2D::class_properties())
        .add("monitoring", &Area2D::monitoring_)
        .add("monitorable", &Area2D::monitorable_)
        .add("input_pickable", &Area2D::pickable_)
        .add("collision_layer", &Area2D::layer_)
        .add("collision_mask", &Area2D::mask_);
    return table;
}

}  // namespace mv
