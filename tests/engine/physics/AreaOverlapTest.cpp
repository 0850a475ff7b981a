// Overlap lists across physics steps: entered/exited once, layers and flags,
// disabled shapes, tree order, areas leaving the tree.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneTree.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/CanvasLayer.h"

namespace mv {
namespace {

// Runs overlap detection through physics steps of a scene tree and compares the resulting lists
// and signals. make() builds a circular area and writes its signals into one shared log, as "A+B"
// when A sees B arrive and "A-B" when A sees it go. Tests change something, call step(), then read
// the log or query the areas, because a change shows only after a step. Seeing is one-sided, so
// two areas that meet add two entries, one from each. The log grows through a whole test, so a
// comparison covers everything since the last clear().
class AreaOverlap : public ::testing::Test {
protected:
    // With the default radius of 10, two areas overlap once their centres are less than 20 apart;
    // the tests use 5 or 15 for a meeting and 100 or more for a miss. The child name "Shape"
    // matters, because a later test looks the shape up by it.
    Area2D* make(const std::string& name, Vector2 pos, double radius = 10, Node* parent = nullptr) {
        auto* a = (parent ? parent : tree.root())->create_child<Area2D>(name);
        a->set_position(pos);
        a->create_child<CollisionShape2D>("Shape", Shape2D::circle(radius));
        a->area_entered.connect(a, [this, a](Area2D* o) { log.push_back(a->name() + "+" + o->name()); });
        a->area_exited.connect(a, [this, a](Area2D* o) { log.push_back(a->name() + "-" + o->name()); });
        return a;
    }
    void step() { tree.advance(SceneTree::kPhysicsStep); }
    // Keeps the order of the list, so a comparison checks order as well as content, and a failure
    // prints names instead of pointers.
    std::vector<std::string> names(const std::vector<Area2D*>& v) {
        std::vector<std::string> out;
        for (auto* a : v) out.push_back(a->name());
        return out;
    }

    SceneTree tree;
    std::vector<std::string> log;
};

TEST_F(AreaOverlap, EnterAndExitOnceEach) {
    auto* a = make("A", {0, 0});
    auto* b = make("B", {100, 0});
    step();
    EXPECT_TRUE(log.empty());
    b->set_position({15, 0});
    EXPECT_FALSE(a->overlaps_area(b));  // nothing changes until the next physics step
    step();
    // Extra steps with nothing moved: a signal repeated on each step would lengthen the log and
    // fail the comparison below.
    step();
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"A+B", "B+A"}));
    EXPECT_TRUE(a->overlaps_area(b));
    EXPECT_EQ(names(b->get_overlapping_areas()), (std::vector<std::string>{"A"}));
    b->set_position({100, 0});
    step();
    step();
    // The log was not cleared, so this is the whole history: one enter and one exit for each side,
    // with A, earlier in the tree, reporting first.
    EXPECT_EQ(log, (std::vector<std::string>{"A+B", "B+A", "A-B", "B-A"}));
    EXPECT_FALSE(a->has_overlapping_areas());
}

TEST_F(AreaOverlap, DisabledShapeAndMonitoringStopOverlaps) {
    auto* a = make("A", {0, 0});
    auto* b = make("B", {5, 0});
    step();
    ASSERT_TRUE(a->overlaps_area(b));
    log.clear();
    // The only shape of B goes out of play, so both sides must report an exit although neither
    // area moved.
    b->get_shapes()[0]->set_disabled(true);
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"A-B", "B-A"}));
    // Switching the shape on makes both areas enter again; those entries are cleared below, so the
    // monitoring part starts from a pair that see each other.
    b->get_shapes()[0]->set_disabled(false);
    step();
    log.clear();
    a->set_monitoring(false);  // A stops seeing; B still sees A
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"A-B"}));
    EXPECT_TRUE(b->overlaps_area(a));
    // The other half of the pair of flags: A can no longer be seen, so B loses it too. "A-B" is
    // still in the log from the step before.
    a->set_monitorable(false);
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"A-B", "B-A"}));
}

// One area sees another when its mask shares a bit with the other's layer. In the row {4, 0, 1,
// 4}, A's mask 0 matches nothing, while B's mask 4 meets A's layer 4, so only B sees A.
struct LayerCase {
    uint32_t a_layer, a_mask, b_layer, b_mask;
    bool a_sees_b, b_sees_a;
};

TEST_F(AreaOverlap, LayersAndMasks) {
    const LayerCase cases[] = {
        {1, 1, 1, 1, true, true},
        {1, 2, 2, 1, true, true},
        {1, 2, 1, 1, false, true},  // A looks at layer 2, B is on 1
        {4, 0, 1, 4, false, true},
        {1, 1, 2, 2, false, false},
        {0, 0xFFFFFFFF, 0, 0xFFFFFFFF, false, false},
    };
    auto* a = make("A", {0, 0});
    auto* b = make("B", {5, 0});
    // The same two areas go through all rows without moving, so each row also checks that new bits
    // replace the answer left by the row before.
    for (const auto& c : cases) {
        a->set_collision_layer(c.a_layer);
        a->set_collision_mask(c.a_mask);
        b->set_collision_layer(c.b_layer);
        b->set_collision_mask(c.b_mask);
        step();
        EXPECT_EQ(a->overlaps_area(b), c.a_sees_b) << c.a_layer << "/" << c.a_mask << " vs " << c.b_layer << "/" << c.b_mask;
        EXPECT_EQ(b->overlaps_area(a), c.b_sees_a) << c.a_layer << "/" << c.a_mask << " vs " << c.b_layer << "/" << c.b_mask;
    }
    a->set_collision_mask(0);
    // Layer numbers count from 1, so number 3 is bit 1 << 2, which is 4.
    a->set_collision_mask_value(3, true);
    EXPECT_EQ(a->get_collision_mask(), 4u);
    EXPECT_TRUE(a->get_collision_mask_value(3));
    // The last row left A on layer 0, so clearing number 1 changes nothing, and number 32 sets the
    // top bit alone.
    a->set_collision_layer_value(1, false);
    a->set_collision_layer_value(32, true);
    EXPECT_EQ(a->get_collision_layer(), 0x80000000u);
}

TEST_F(AreaOverlap, ListsAreInTreeOrder) {
    auto* group1 = tree.root()->create_child<Node2D>("G1");
    auto* group2 = tree.root()->create_child<Node2D>("G2");
    auto* cursor = make("Cursor", {0, 0}, 50);
    // Late is created before Early and Middle but sits in the second group, so a list in creation
    // order would fail. Each small circle lies 10 from the cursor's centre, well within its radius
    // of 50.
    make("Late", {10, 0}, 5, group2);
    make("Early", {-10, 0}, 5, group1);
    make("Middle", {0, 10}, 5, group1);
    step();
    EXPECT_EQ(names(cursor->get_overlapping_areas()), (std::vector<std::string>{"Early", "Middle", "Late"}));
    // Moving a node in the tree changes its place in the list; nothing enters or leaves.
    log.clear();
    tree.root()->move_child(group2, 0);
    step();
    EXPECT_EQ(names(cursor->get_overlapping_areas()), (std::vector<std::string>{"Late", "Early", "Middle"}));
    EXPECT_TRUE(log.empty());
}

TEST_F(AreaOverlap, RotatedAndScaledShapesOverlap) {
    auto* bar = tree.root()->create_child<Area2D>("Bar");
    // The rectangle is centred on the area: it spans -100 to 100 across and -5 to 5 down, while
    // the dot starts at y 55.
    bar->create_child<CollisionShape2D>("S", Shape2D::rectangle({200, 10}));
    auto* dot = make("Dot", {0, 60}, 5);
    step();
    EXPECT_FALSE(bar->overlaps_area(dot));
    bar->set_rotation(M_PI / 2);  // the bar now stands upright through the dot
    step();
    EXPECT_TRUE(bar->overlaps_area(dot));
    // The turn is undone first, so that scale alone must reach the dot: half the height is 5 * 12
    // = 60, past the dot's upper edge at 55.
    bar->set_rotation(0);
    bar->set_scale({1, 12});  // 120 px tall
    step();
    EXPECT_TRUE(bar->overlaps_area(dot));
}

TEST_F(AreaOverlap, ConcaveNotchDoesNotOverlap) {
    auto* l = tree.root()->create_child<Area2D>("L");
    l->create_child<CollisionShape2D>(
        "S", Shape2D::concave_polygon({{0, 0}, {50, 0}, {50, 50}, {100, 50}, {100, 100}, {0, 100}}));
    auto* dot = make("Dot", {75, 25}, 10);  // in the notch: boxes overlap, shapes do not
    step();
    EXPECT_FALSE(l->overlaps_area(dot));
    // The dot now reaches y 55, over the notch's floor at y 50.
    dot->set_position({75, 45});
    step();
    EXPECT_TRUE(l->overlaps_area(dot));
}

TEST_F(AreaOverlap, LeavingTheTreeTellsPartnersOnce) {
    auto* a = make("A", {0, 0});
    auto* b = make("B", {5, 0});
    step();
    log.clear();
    // Only the area that stays reports the exit; B's own handler must add no "B-A". The second
    // step shows that the exit is not repeated.
    b->queue_free();
    step();
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"A-B"}));
    EXPECT_TRUE(a->get_overlapping_areas().empty());
}

TEST_F(AreaOverlap, HandlerMayFreeAnArea) {
    auto* a = make("A", {0, 0});
    auto* b = make("B", {5, 0});
    auto* c = make("C", {0, 5});
    // A second handler beside the logging one. It queues C for deletion while entered signals are
    // going out, in the same step in which C itself meets A.
    a->area_entered.connect(a, [&](Area2D* o) {
        if (o == b) c->queue_free();
    });
    step();
    step();
    EXPECT_FALSE(a->overlaps_area(c));
    EXPECT_EQ(tree.root()->find_child_containing("C"), nullptr);
}

TEST_F(AreaOverlap, AreasOnDifferentCanvasesNeverMeet) {
    auto* hud = tree.root()->create_child<CanvasLayer>("HUD", 1);
    auto* a = make("A", {0, 0});
    // Both areas have the same position, but B hangs under a canvas layer, and that alone must
    // keep them apart.
    auto* b = make("B", {0, 0}, 10, hud);
    step();
    EXPECT_FALSE(a->overlaps_area(b));
}

}  // namespace
}  // namespace mv

namespace mv {
namespace {

// Areas that stand still keep what they overlap without being tested again; whatever can
// change an answer (a move and back, a resized or switched shape, a mask, a flag, a shape
// added, an area leaving and coming back) is tested afresh on the next step.
TEST_F(AreaOverlap, StandingStillKeepsTheAnswerAndAnyChangeIsTestedAfresh) {
    auto* a = make("A", {0, 0});
    auto* b = make("B", {15, 0});
    auto* far = make("F", {300, 0});
    // Several steps at rest come first, so the changes below act on an answer that has already
    // been kept.
    for (int i = 0; i < 5; ++i) step();
    ASSERT_TRUE(a->overlaps_area(b));
    ASSERT_FALSE(a->overlaps_area(far));
    auto* shape = b->get_node_as<CollisionShape2D>("Shape");
    // Each row makes one change and can take it back; overlaps is the answer expected while the
    // change is in force.
    struct Case {
        const char* what;
        std::function<void()> change, undo;
        bool overlaps;
    };
    // Shrinking to radius 2 gives a reach of 2 + 10 = 12, short of the distance 15. The long shape
    // is 700 wide around x 300, so it starts at -50 and covers A at 0.
    const Case cases[] = {
        {"moved away", [&] { b->set_position({100, 0}); }, [&] { b->set_position({15, 0}); }, false},
        {"shrunk", [&] { shape->set_property("radius", 2.0); }, [&] { shape->set_property("radius", 10.0); }, false},
        {"switched off", [&] { shape->set_disabled(true); }, [&] { shape->set_disabled(false); }, false},
        {"masked out", [&] { a->set_collision_mask(2); }, [&] { a->set_collision_mask(1); }, false},
        {"not monitorable", [&] { b->set_monitorable(false); }, [&] { b->set_monitorable(true); }, false},
        {"the far one grows a long shape",
         [&] { far->create_child<CollisionShape2D>("Long", Shape2D::rectangle({700, 4})); },
         [&] { far->remove_and_free(far->get_node("Long")); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The text of a row also picks the partner: "far" in it selects the distant area, so
        // rewording a row can change what it tests.
        Area2D* other = std::string(c.what).find("far") != std::string::npos ? far : b;
        const bool before = a->overlaps_area(other);
        c.change();
        step();
        step();
        EXPECT_EQ(a->overlaps_area(other), c.overlaps);
        for (int i = 0; i < 3; ++i) step();
        EXPECT_EQ(a->overlaps_area(other), c.overlaps) << "kept while it stands";
        c.undo();
        step();
        step();
        EXPECT_EQ(a->overlaps_area(other), before) << "and back";
    }
    // Out of the tree and back at the same place: found again.
    std::unique_ptr<Node> taken = b->get_parent()->remove_child(b);
    step();
    EXPECT_FALSE(a->overlaps_area(b));
    tree.root()->add_child(std::move(taken));
    step();
    step();
    EXPECT_TRUE(a->overlaps_area(b));
}

}  // namespace
}  // namespace mv
