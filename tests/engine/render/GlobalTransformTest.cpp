// Global transforms are kept between changes: every way a transform above an item can change
// must leave the item's global transform as the chain of local transforms gives it, and the
// physics (which places shapes by it) must follow.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/SceneTree.h"
#include "engine/core/Tween.h"
#include "engine/physics/Area2D.h"
#include "engine/physics/CollisionShape2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/Node2D.h"
#include "engine/ui/Control.h"

namespace mv {
namespace {

// The chain of local transforms, walked afresh.
Transform2D reference(const CanvasItem* item) {
    // Built from local transforms alone and never from get_global_transform, so a stale kept value
    // cannot slip into the expected result.
    Transform2D xf = item->get_transform();
    // The parent goes on the left, because a point passes through the item's own transform first
    // and through the outermost one last.
    for (const CanvasItem* p = item->get_parent_item(); p; p = p->get_parent_item()) xf = p->get_transform() * xf;
    return xf;
}

// Three points that are not on one line determine a 2D affine transform, so agreement on the
// origin and one point along each axis means the whole transform agrees. The tolerance is for
// rounding, since the two sides may multiply in a different order.
void expect_same(const Transform2D& got, const Transform2D& want, const std::string& what) {
    for (const Vector2 probe : {Vector2(0, 0), Vector2(10, 0), Vector2(0, 10)}) {
        const Vector2 a = got.xform(probe), b = want.xform(probe);
        EXPECT_NEAR(a.x, b.x, 1e-9) << what;
        EXPECT_NEAR(a.y, b.y, 1e-9) << what;
    }
}

// root: World (Node2D) / Mid (plain Node) / Arm (Node2D) / Hand (Node2D), and a Panel
// (Control) holding a Badge (Node2D).
struct Chain {
    // The levels mix moves, a turn and a scale, so a skipped link or a wrong order of
    // multiplication shows in the result. Mid has no transform of its own, and changes to World
    // must still pass through it to Arm and Hand. Panel does the same job for a branch that runs
    // through a Control.
    Chain() {
        world = static_cast<Node2D*>(tree.set_current_scene(std::make_unique<Node2D>("World")));
        world->set_position({100, 50});
        mid = world->create_child<Node>("Mid");
        arm = mid->create_child<Node2D>("Arm");
        arm->set_position({30, 0});
        arm->set_rotation(0.3);
        hand = arm->create_child<Node2D>("Hand");
        hand->set_position({5, 7});
        hand->set_scale({2, 2});
        panel = world->create_child<Control>("Panel");
        panel->set_position({200, 200});
        badge = panel->create_child<Node2D>("Badge");
        badge->set_position({4, 4});
        // Computed once, so each change below meets kept transforms.
        for (CanvasItem* c : {static_cast<CanvasItem*>(world), static_cast<CanvasItem*>(arm),
                              static_cast<CanvasItem*>(hand), static_cast<CanvasItem*>(badge)})
            c->get_global_transform();
    }

    // Owns the scene. The pointers below are borrowed from it and are good only while it lives.
    SceneTree tree;
    Node2D* world = nullptr;
    Node* mid = nullptr;
    Node2D* arm = nullptr;
    Node2D* hand = nullptr;
    Control* panel = nullptr;
    Node2D* badge = nullptr;
};

// Having Chain as a base gives each test a newly built tree with its transforms already computed,
// and lets the test use the nodes by name.
class GlobalTransform : public ::testing::Test, public Chain {};

// Runs each way of changing a transform: setters, relative moves, world-space placement,
// properties by name and new parents. A setter that forgot to drop the kept transforms below it
// would fail under its own case name.
TEST_F(GlobalTransform, EveryChangeAboveReachesTheItemsBelow) {
    struct Case {
        const char* what;
        std::function<void(Chain&)> change;
    };
    const Case cases[] = {
        {"the top moves", [](Chain& f) { f.world->set_position({-40, 12}); }},
        {"the top turns", [](Chain& f) { f.world->rotate(0.5); }},
        {"the top grows", [](Chain& f) { f.world->apply_scale({1.5, 0.5}); }},
        {"the middle moves through a plain node", [](Chain& f) { f.arm->translate({3, 9}); }},
        {"the middle is turned in degrees", [](Chain& f) { f.arm->set_rotation_degrees(45); }},
        {"the middle is put in world space", [](Chain& f) { f.arm->set_global_position({0, 0}); }},
        {"the middle takes a whole transform", [](Chain& f) {
             f.arm->set_transform(Transform2D(1.0, {7, 7}, {0.5, 0.5}));
         }},
        {"the middle by its property", [](Chain& f) { f.arm->set_property("position", Vector2(60, 60)); }},
        {"the middle by one axis of its property", [](Chain& f) { f.arm->set_property("position:y", 33.0); }},
        {"the hand moves to a new parent", [](Chain& f) { f.hand->reparent(f.world); }},
        {"the middle is taken out from under the plain node", [](Chain& f) { f.arm->reparent(f.world); }},
        {"a control above moves", [](Chain& f) { f.panel->set_position({10, 300}); }},
        {"a control above grows", [](Chain& f) { f.panel->set_scale({3, 3}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new chain for each case, so that no change carries over and each one starts from
        // transforms that are already kept.
        Chain f;
        c.change(f);
        // No frame runs between the change and these checks, so the new transform must be right at
        // once. Items outside the changed branch are compared too: Badge, for one, must stay
        // correct when Arm moves.
        for (const CanvasItem* item : {static_cast<CanvasItem*>(f.world), static_cast<CanvasItem*>(f.arm),
                                       static_cast<CanvasItem*>(f.hand), static_cast<CanvasItem*>(f.badge)})
            expect_same(item->get_global_transform(), reference(item), c.what + std::string(": ") + item->name());
        // Asked twice: the kept answer is the same one.
        expect_same(f.hand->get_global_transform(), reference(f.hand), "again");
    }
}

// The tween writes the position itself, frame after frame. Asking for the hand's transform each
// time keeps a new value, which the next step must drop again.
TEST_F(GlobalTransform, ATweenMovingAParentIsFollowedFrameByFrame) {
    Tween* tw = create_tween(world);
    tw->tween_property(world, "position", Vector2(400, -100), 1.0);
    // The tween lasts one second, or 60 frames, so the last ten check that the result also holds
    // after it has ended.
    for (int i = 0; i < 70; ++i) {
        tree.advance(1.0 / 60.0);
        expect_same(hand->get_global_transform(), reference(hand), "frame " + std::to_string(i));
    }
    EXPECT_NEAR(hand->get_global_position().x, reference(hand).get_origin().x, 1e-9);
}

// Physics places shapes by the global transform, so moving World, four levels above the shape's
// area, must move the shape although nothing on the area itself was touched.
TEST_F(GlobalTransform, AreasFollowAMovedParent) {
    auto* area = hand->create_child<Area2D>("Area");
    area->create_child<CollisionShape2D>("Shape", Shape2D::rectangle({10, 10}));
    PhysicsWorld2D* physics = PhysicsWorld2D::for_tree(&tree);
    // A frame has to run before the query so that the physics has placed the new shape.
    tree.advance(1.0 / 60.0);
    const Vector2 at = area->get_global_position();
    EXPECT_EQ(physics->intersect_point(at).size(), 1u);
    // 500 px is far beyond the reach of a 10 px shape doubled by Hand, so the old point must come
    // up empty. World has no turn or scale, so the area moves by exactly the same 500 px, which
    // gives the second point.
    world->set_position(world->get_position() + Vector2(500, 0));
    tree.advance(1.0 / 60.0);
    EXPECT_TRUE(physics->intersect_point(at).empty()) << "the shape left with its parent";
    EXPECT_EQ(physics->intersect_point(at + Vector2(500, 0)).size(), 1u);
}

// The game's scene is a Control at the top with the world's Node2Ds below it. What the items
// below keep must follow whatever moves the control, its own setters or a new layout.
TEST(GlobalTransformBelowAControl, KeptTransformsFollowTheControlAtTheTop) {
    // Each change gets the control at the top and the two items below it, and may touch any of
    // them or only the viewport.
    struct Case {
        const char* what;
        std::function<void(Control&, Node2D& stage, Node2D& actor)> change;
    };
    const Case cases[] = {
        {"the control moves", [](Control& c, Node2D&, Node2D&) { c.set_position({40, -20}); }},
        {"the control grows", [](Control& c, Node2D&, Node2D&) { c.set_scale({2, 3}); }},
        {"the control turns", [](Control& c, Node2D&, Node2D&) { c.set_rotation(0.7); }},
        {"the window changes under a centred control",
         [](Control&, Node2D&, Node2D&) { Control::set_viewport_size({800, 600}); }},
        {"the control moves and comes back",
         [](Control& c, Node2D&, Node2D& actor) {
             // Compared with where it first stood, the control ends up unchanged, yet the actor
             // has meanwhile kept a transform for the shifted place. Looking only for a difference
             // from that first position would leave the actor 70 px off.
             const Vector2 was = c.get_position();
             c.set_position(was + Vector2(70, 0));
             actor.get_global_transform();  // kept for the moved control...
             c.set_position(was);           // ...which is back where the items below first were
         }},
        {"an item between moves", [](Control&, Node2D& stage, Node2D&) { stage.translate({-15, 25}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The viewport size is static and one case sets it to 800 x 600, so each case starts by
        // setting it again, before the control is laid out.
        Control::set_viewport_size({1280, 720});
        SceneTree tree;
        auto* screen = static_cast<Control*>(tree.set_current_scene(std::make_unique<Control>("Screen")));
        screen->set_size({100, 100});
        // Anchored to the middle, the control moves with the viewport: going from 1280 x 720 to
        // 800 x 600 shifts it by (-240, -60) with none of its own setters called.
        screen->set_anchors_preset(LayoutPreset::Center, true);
        auto* stage = screen->create_child<Node2D>("Stage");
        stage->set_position({10, 10});
        auto* actor = stage->create_child<Node2D>("Actor");
        actor->set_position({5, 0});
        actor->set_rotation(0.2);
        auto* area = actor->create_child<Area2D>("Area");
        auto* shape = area->create_child<CollisionShape2D>("Shape", Shape2D::rectangle({4, 4}));
        PhysicsWorld2D* physics = PhysicsWorld2D::for_tree(&tree);
        tree.advance(1.0 / 60.0);
        // Shows that the shape can be found before the change, so that a hit afterwards means it
        // followed.
        ASSERT_EQ(physics->intersect_point(reference(shape).get_origin()).size(), 1u);
        c.change(*screen, *stage, *actor);
        // Checked before the next frame, so the items may not rely on a later update to catch up
        // with the control.
        for (const CanvasItem* item : {static_cast<CanvasItem*>(stage), static_cast<CanvasItem*>(actor),
                                       static_cast<CanvasItem*>(area), static_cast<CanvasItem*>(shape)})
            expect_same(item->get_global_transform(), reference(item), c.what + std::string(": ") + item->name());
        tree.advance(1.0 / 60.0);
        // The shape is only 4 px wide, so one left behind would be missed: the stage's move of
        // (-15, 25), for example, takes the point well clear of the old place.
        EXPECT_EQ(physics->intersect_point(reference(shape).get_origin()).size(), 1u) << "the shape went along";
    }
    // The size would otherwise stay in force for tests that run later in the same process.
    Control::clear_viewport_size();
}

}  // namespace
}  // namespace mv
