// The areas of one scene tree: overlap refresh on each physics step, pointer picking
// (installed as the tree's world_input) and point/segment queries.
//
// Made on demand per tree (for_tree, a service of the tree) and dropped with it. Pointer events are turned
// into each area's canvas space (the current camera's view for the world, the layer's
// own transform on a CanvasLayer). Picking reports a click to every pickable area
// under the pointer, topmost canvas layer first, then higher z, then later in the
// tree; each area hears it once, with the index of its first shape that holds the point.
// Only mouse events are picked: touches arrive as mouse events too (SdlInput), and
// picking both would report each tap twice. Made-up presses without a position are
// not picked; the pad cursor delivers those itself.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/SceneTree.h"
#include "engine/input/InputEvent.h"
#include "engine/physics/Area2D.h"

namespace mv {

class CanvasLayer;

struct RayHit {
    Vector2 point;
    Vector2 normal;  // zero when the segment starts inside the area
    Area2D* collider = nullptr;
    int shape_idx = -1;
};

class PhysicsWorld2D : public TreeExtension {
public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

    // Made by the tree (SceneTree::ext) and hooked to its physics steps and world input; use for_tree().
    explicit PhysicsWorld2D(SceneTree& tree);
    ~PhysicsWorld2D() override;

    // The world of `tree`, made on first use; nullptr for a null tree.
    static PhysicsWorld2D* for_tree(SceneTree* tree) { return tree ? &tree->ext<PhysicsWorld2D>() : nullptr; }

    // Refreshes every overlap list and emits the changes (the tree calls it each step).
    void step();
    // Picks one pointer event; true when some area was under it.
    bool pick(const InputEvent& ev);
    // Re-checks hover with the last pointer position (areas moved under a still pointer).
    void refresh_hover();
    // The pointer went where the world does not get it (over the HUD): every hover ends.
    void pointer_away();

    // Areas on `canvas` (nullptr: the world canvas) whose layer shares a bit with
    // `mask` and that hold the point, in tree order (monitorable or not).
    std::vector<Area2D*> intersect_point(const Vector2& canvas_point, uint32_t mask = kAllLayers,
                                         const CanvasLayer* canvas = nullptr) const;
    // Nearest area met by the segment from..to; areas holding `from` answer at `from`
    // only with hit_from_inside, otherwise they are passed over.
    std::optional<RayHit> intersect_ray(const Vector2& from, const Vector2& to, uint32_t mask = kAllLayers,
                                        const std::vector<const Area2D*>& exclude = {},
                                        bool hit_from_inside = false, const CanvasLayer* canvas = nullptr) const;

    // Areas of the tree in tree order (kept as they enter and leave; sorted again only after
    // the tree changed shape).
    const std::vector<Area2D*>& areas() const;
    SceneTree* tree() const { return tree_.get(); }

    // Called by Area2D as it enters the tree.
    void area_entering(Area2D* area);
    // Called by Area2D when it leaves the tree: partners hear area_exited now.
    void area_leaving(Area2D* area);

private:
    Ref<SceneTree> tree_;
    std::optional<Vector2> last_pointer_;
    mutable std::vector<Area2D*> areas_;
    mutable uint64_t sorted_at_ = 0;  // tree order stamp areas_ was sorted for
    bool dying_ = false;  // the tree is being torn down: nobody is told of leaving areas
};

}  // namespace mv
