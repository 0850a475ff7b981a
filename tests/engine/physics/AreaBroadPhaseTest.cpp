// The area list kept as areas come and go, and the overlap refresh checked against testing
// every pair: same lists, same order, whatever the layout, flags and sizes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneTree.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/CanvasLayer.h"

namespace mv {
namespace {

void walk_areas(Node* n, std::vector<Area2D*>& out) {
    if (auto* a = dynamic_cast<Area2D*>(n)) out.push_back(a);
    for (Node* c : n->get_children()) walk_areas(c, out);
}

std::vector<Area2D*> areas_by_walk(SceneTree& tree) {
    std::vector<Area2D*> out;
    walk_areas(tree.root(), out);
    return out;
}

bool sees(const Area2D* a, const Area2D* b) {
    return a->is_monitoring() && b->is_monitorable() && (a->get_collision_mask() & b->get_collision_layer()) != 0;
}

// What the overlap list of `a` must be: every other area it sees whose shapes overlap, in tree order.
std::vector<Area2D*> expected_overlaps(SceneTree& tree, Area2D* a) {
    std::vector<Area2D*> out;
    for (Area2D* b : areas_by_walk(tree))
        if (b != a && sees(a, b) && a->get_canvas_layer() == b->get_canvas_layer() && a->shapes_overlap(*b))
            out.push_back(b);
    return out;
}

void step(SceneTree& tree) { tree.advance(SceneTree::kPhysicsStep); }

Area2D* add_area(Node* parent, const std::string& name, Vector2 at, Shape2D shape) {
    auto* a = parent->create_child<Area2D>(name);
    a->set_position(at);
    a->create_child<CollisionShape2D>("Shape", std::move(shape));
    return a;
}

TEST(AreaList, FollowsAreasEnteringMovingAndLeavingInTreeOrder) {
    SceneTree tree;
    Node* a = tree.root()->create_child<Node2D>("A");
    Node* b = tree.root()->create_child<Node2D>("B");
    add_area(a, "A1", {0, 0}, Shape2D::circle(5));
    add_area(b, "B1", {0, 0}, Shape2D::circle(5));
    add_area(a, "A2", {0, 0}, Shape2D::circle(5));
    auto* world = PhysicsWorld2D::for_tree(&tree);
    EXPECT_EQ(world->areas(), areas_by_walk(tree));

    b->get_parent()->move_child(b, 0);  // B's areas now come first
    EXPECT_EQ(world->areas(), areas_by_walk(tree));

    auto held = a->remove_child(a->get_node("A1"));
    EXPECT_EQ(world->areas(), areas_by_walk(tree));
    EXPECT_EQ(world->areas().size(), 2u);
    b->add_child(std::move(held));
    EXPECT_EQ(world->areas(), areas_by_walk(tree));
    EXPECT_EQ(world->areas().size(), 3u);

    // A nested area inside an area, then the whole subtree leaving.
    add_area(b->get_node("B1"), "Inner", {0, 0}, Shape2D::circle(2));
    EXPECT_EQ(world->areas(), areas_by_walk(tree));
    tree.root()->remove_and_free(b);
    EXPECT_EQ(world->areas(), areas_by_walk(tree));
    EXPECT_EQ(world->areas().size(), 1u);
}

TEST(AreaList, ShapesAddedOrRemovedAfterEnteringCount) {
    SceneTree tree;
    auto* a = add_area(tree.root(), "A", {0, 0}, Shape2D::circle(5));
    auto* b = add_area(tree.root(), "B", {40, 0}, Shape2D::circle(5));
    step(tree);
    EXPECT_FALSE(a->overlaps_area(b));
    auto* extra = a->create_child<CollisionShape2D>("Reach", Shape2D::circle(10));
    extra->set_position({30, 0});
    step(tree);
    EXPECT_TRUE(a->overlaps_area(b));
    EXPECT_EQ(a->shape_at({32, 0}), 1);
    a->remove_and_free(extra);
    step(tree);
    EXPECT_FALSE(a->overlaps_area(b));
    EXPECT_EQ(a->shape_at({32, 0}), -1);
}

TEST(AreaList, PickingAndPointQueriesFollowTreeOrderAfterAMove) {
    SceneTree tree;
    auto* first = add_area(tree.root(), "First", {0, 0}, Shape2D::circle(10));
    auto* second = add_area(tree.root(), "Second", {0, 0}, Shape2D::circle(10));
    auto* world = PhysicsWorld2D::for_tree(&tree);
    EXPECT_EQ(world->intersect_point({0, 0}), (std::vector<Area2D*>{first, second}));
    tree.root()->move_child(second, 0);
    EXPECT_EQ(world->intersect_point({0, 0}), (std::vector<Area2D*>{second, first}));
}

TEST(AreaList, ShapeResizedOrMovedIsSeenOnTheNextStep) {
    SceneTree tree;
    auto* a = add_area(tree.root(), "A", {0, 0}, Shape2D::circle(5));
    auto* b = add_area(tree.root(), "B", {30, 0}, Shape2D::circle(5));
    auto* shape = dynamic_cast<CollisionShape2D*>(a->get_node("Shape"));
    step(tree);
    EXPECT_FALSE(a->overlaps_area(b));
    ASSERT_TRUE(shape->set_property("radius", 40.0));
    step(tree);
    EXPECT_TRUE(a->overlaps_area(b));
    shape->set_shape(Shape2D::rectangle(Vector2(4, 4)));
    step(tree);
    EXPECT_FALSE(a->overlaps_area(b));
    b->set_position({3, 0});
    step(tree);
    EXPECT_TRUE(a->overlaps_area(b));
}

TEST(AreaList, MovingIntoALayerChangesTheCanvas) {
    SceneTree tree;
    auto* layer = tree.root()->create_child<CanvasLayer>("Layer");
    auto* holder = tree.root()->create_child<Node2D>("Holder");
    auto* a = add_area(holder, "A", {0, 0}, Shape2D::circle(5));
    auto* b = add_area(layer, "B", {0, 0}, Shape2D::circle(5));
    step(tree);
    EXPECT_EQ(a->get_canvas_layer(), nullptr);
    EXPECT_FALSE(a->overlaps_area(b));
    holder->reparent(layer);
    EXPECT_EQ(a->get_canvas_layer(), layer);
    EXPECT_EQ(a->get_parent_item(), holder);
    step(tree);
    EXPECT_TRUE(a->overlaps_area(b));
    auto held = layer->remove_child(holder);
    EXPECT_EQ(a->get_canvas_layer(), nullptr);  // outside any tree: looked up afresh
    EXPECT_EQ(a->get_parent_item(), holder);
}

// Layouts the grid must not get wrong: crowded small areas, a few wide ones spanning many
// cells, areas on a layer, mixed flags and masks; moved between steps.
struct Layout {
    const char* name;
    int count;
    double spread;       // areas placed in [0, spread)^2
    double small, wide;  // radius of most areas, and of every tenth
    bool on_layer;       // every third area on a CanvasLayer
    // 0: every area moves between steps; n: a changing one in n moves and the rest stand
    // still, so still areas answer from their last step beside areas that moved into them.
    int move_every = 0;
};

class AreaBroadPhase : public ::testing::TestWithParam<Layout> {};

TEST_P(AreaBroadPhase, ListsMatchTestingEveryPair) {
    const Layout& l = GetParam();
    SceneTree tree;
    Rng rng(1234);
    auto* layer = tree.root()->create_child<CanvasLayer>("Layer");
    std::vector<Area2D*> made;
    for (int i = 0; i < l.count; ++i) {
        Node* parent = l.on_layer && i % 3 == 0 ? static_cast<Node*>(layer) : tree.root();
        double r = i % 10 == 0 ? l.wide : l.small;
        Vector2 at(rng.randf() * l.spread, rng.randf() * l.spread);
        Shape2D shape = i % 2 ? Shape2D::circle(r) : Shape2D::rectangle(Vector2(r * 2, r));
        Area2D* a = add_area(parent, "A" + std::to_string(i), at, shape);
        a->set_monitoring(i % 4 != 1);
        a->set_monitorable(i % 5 != 2);
        a->set_collision_layer(1u << (i % 3));
        a->set_collision_mask(i % 7 == 0 ? 0b010u : 0b111u);
        made.push_back(a);
    }
    const int rounds = l.move_every ? 6 : 3;
    for (int round = 0; round < rounds; ++round) {
        step(tree);
        for (Area2D* a : made)
            ASSERT_EQ(a->get_overlapping_areas(), expected_overlaps(tree, a)) << l.name << " " << a->name();
        for (size_t i = 0; i < made.size(); ++i)
            if (!l.move_every || static_cast<int>(i + round) % l.move_every == 0)
                made[i]->set_position(made[i]->get_position() + Vector2(rng.randf() - 0.5, rng.randf() - 0.5) * l.small * 4);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, AreaBroadPhase,
                         ::testing::Values(Layout{"crowded", 150, 200, 8, 8, false},
                                           Layout{"sparse", 120, 3000, 10, 10, false},
                                           Layout{"wide_ones", 120, 600, 6, 400, false},
                                           Layout{"layered", 120, 300, 10, 60, true},
                                           Layout{"all_wide", 40, 100, 300, 300, false},
                                           Layout{"crowded_mostly_still", 150, 200, 8, 8, false, 5},
                                           Layout{"wide_mostly_still", 120, 600, 6, 400, false, 4},
                                           Layout{"layered_mostly_still", 120, 300, 10, 60, true, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mv
