// Pointer picking through the tree's input path (camera, canvas layers, gui first),
// hover, and point/segment queries.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneTree.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/Camera2D.h"
#include "engine/render/CanvasLayer.h"

namespace mv {
namespace {

// Sends pointer events through the input path and checks which areas hear them, then puts point
// and ray queries to the physics world directly. make() records each event in hits as name@shape
// index/frame plus down or up, so one comparison covers receiver, order, shape and frame. click()
// is a press and a release, so one area under the pointer adds two entries. The tree is new for
// every test, but Input and InputMap outlive it, and so SetUp() and TearDown() reset what could
// leak from one test to the next.
class AreaPick : public ::testing::Test {
protected:
    // Some tests send a press without a release, so a held button could otherwise carry over into
    // the next test.
    void SetUp() override {
        InputMap::singleton().clear();
        Input::reset();
    }
    void TearDown() override { Input::reset(); }

    Area2D* make(const std::string& name, Vector2 pos, Shape2D shape, Node* parent = nullptr) {
        auto* a = (parent ? parent : tree.root())->create_child<Area2D>(name);
        a->set_position(pos);
        a->create_child<CollisionShape2D>("Shape", std::move(shape));
        // The frame number is read when the signal arrives, which shows when an event was
        // delivered and not just that it was.
        a->input_event.connect(a, [this, a](const InputEvent& ev, int idx) {
            hits.push_back(a->name() + "@" + std::to_string(idx) + "/" + std::to_string(tree.frame()) +
                           (ev.is_pressed() ? " down" : " up"));
        });
        return a;
    }
    void click(Vector2 screen) {
        Input::parse_input_event(InputEventMouseButton::make(MOUSE_BUTTON_LEFT, true, screen));
        Input::parse_input_event(InputEventMouseButton::make(MOUSE_BUTTON_LEFT, false, screen));
    }

    SceneTree tree;
    std::vector<std::string> hits;
};

TEST_F(AreaPick, OnePressReachesEveryAreaUnderItInTheSameFrame) {
    make("Pond", {100, 100}, Shape2D::rectangle({200, 200}));
    make("Weed", {150, 150}, Shape2D::circle(20));
    make("Far", {600, 600}, Shape2D::circle(20));
    // Brings the frame count to 1. The hits below also carry frame 1, so they were delivered
    // inside parse_input_event, without waiting for another advance.
    tree.advance(0.016);
    Input::parse_input_event(InputEventMouseButton::make(MOUSE_BUTTON_LEFT, true, {155, 150}));
    // Topmost first: same canvas and z, so the later one in the tree.
    EXPECT_EQ(hits, (std::vector<std::string>{"Weed@0/1 down", "Pond@0/1 down"}));
    hits.clear();
    // The pond is 200 wide around x 100 and so ends at x 200.
    click({400, 100});  // outside every area
    EXPECT_TRUE(hits.empty());
}

TEST_F(AreaPick, ReleasesAreReportedToo) {
    make("Shop", {0, 0}, Shape2D::rectangle({50, 50}));
    // No advance has run yet, so both entries carry frame 0.
    click({10, 10});
    EXPECT_EQ(hits, (std::vector<std::string>{"Shop@0/0 down", "Shop@0/0 up"}));
}

TEST_F(AreaPick, ShapeIndexIsTheFirstShapeHolding) {
    auto* a = make("Two", {0, 0}, Shape2D::circle(10));
    auto* second = a->create_child<CollisionShape2D>("Second", Shape2D::circle(10));
    // The first circle ends at x 10, so a click at x 100 lies only in the second shape and must
    // report index 1.
    second->set_position({100, 0});
    click({100, 0});
    EXPECT_EQ(hits.front(), "Two@1/0 down");
}

TEST_F(AreaPick, HigherZAndLayersComeFirst) {
    auto* low = make("Low", {0, 0}, Shape2D::circle(30));
    auto* high = make("High", {0, 0}, Shape2D::circle(30));
    // Low comes earlier in the tree and would be reported after High; z 5 lifts it above. The area
    // on canvas layer 2 still precedes both with its z left alone.
    low->set_z_index(5);
    auto* hud = tree.root()->create_child<CanvasLayer>("HUD", 2);
    make("Hud", {0, 0}, Shape2D::circle(30), hud);
    (void)high;
    Input::parse_input_event(InputEventMouseButton::make(MOUSE_BUTTON_LEFT, true, {0, 0}));
    EXPECT_EQ(hits, (std::vector<std::string>{"Hud@0/0 down", "Low@0/0 down", "High@0/0 down"}));
}

TEST_F(AreaPick, CameraOffsetAndZoomAreRespected) {
    auto* cam = tree.root()->create_child<Camera2D>("Cam");
    cam->set_viewport_size_override({1280, 720});
    cam->set_position({1000, 500});  // screen centre shows world (1000, 500)
    cam->set_zoom({2, 2});
    cam->make_current();
    make("Frog", {1100, 550}, Shape2D::circle(10));
    // World (1100, 550) is 100, 50 from the centre: 200, 100 screen pixels at zoom 2.
    click({640 + 200, 360 + 100});
    // Two entries are the press and the release of a single click on the frog.
    EXPECT_EQ(hits.size(), 2u);
    hits.clear();
    click({1100, 550});  // the world coordinates as screen pixels miss
    EXPECT_TRUE(hits.empty());
    // Just inside the edge: 9 world px = 18 screen px.
    click({640 + 200 + 18, 360 + 100});
    EXPECT_EQ(hits.size(), 2u);
    hits.clear();
    // 22 screen pixels are 11 world pixels at zoom 2, just past the radius of 10.
    click({640 + 200 + 22, 360 + 100});
    EXPECT_TRUE(hits.empty());
}

TEST_F(AreaPick, LayerAreasUseTheLayerTransformNotTheCamera) {
    auto* cam = tree.root()->create_child<Camera2D>("Cam");
    cam->set_viewport_size_override({1280, 720});
    cam->set_position({5000, 5000});
    cam->make_current();
    auto* hud = tree.root()->create_child<CanvasLayer>("HUD", 1);
    // The layer's offset moves the button's centre from x 20 to x 120 on screen. The camera, far
    // off at (5000, 5000), must have no part in it.
    hud->set_offset({100, 0});
    make("Button", {20, 20}, Shape2D::rectangle({20, 20}), hud);
    click({120, 20});
    EXPECT_EQ(hits.size(), 2u);
    hits.clear();
    // This is the button's position without the layer's offset, 90 pixels left of its edge at 110.
    click({20, 20});
    EXPECT_TRUE(hits.empty());
}

TEST_F(AreaPick, MadeUpPressAndGuiTakenEventsReachNoArea) {
    make("Frog", {0, 0}, Shape2D::circle(50));
    // An event without a position must not count as a press at (0, 0), which is where the frog
    // sits.
    Input::parse_input_event(InputEventMouseButton::make_without_position(MOUSE_BUTTON_LEFT, true));
    EXPECT_TRUE(hits.empty());
    Input::parse_input_event(InputEventScreenTouch::make(0, {0, 0}, true));  // touches come as mouse events too
    EXPECT_TRUE(hits.empty());
    tree.gui_input = [](const InputEvent&) { return true; };  // a panel covers the world
    click({0, 0});
    EXPECT_TRUE(hits.empty());
    // With the hook gone the same click gets through, which shows that the hook's true was what
    // held it back.
    tree.gui_input = nullptr;
    click({0, 0});
    EXPECT_EQ(hits.size(), 2u);
}

TEST_F(AreaPick, NotPickableOrDisabledAreasAreSkipped) {
    // Three areas share one spot, so only their flags can decide which of them is reported.
    auto* a = make("A", {0, 0}, Shape2D::circle(50));
    auto* b = make("B", {0, 0}, Shape2D::circle(50));
    auto* c = make("C", {0, 0}, Shape2D::circle(50));
    a->set_input_pickable(false);
    b->get_shapes()[0]->set_disabled(true);
    c->hide();  // hidden areas are still hit: callers check visibility themselves
    Input::parse_input_event(InputEventMouseButton::make(MOUSE_BUTTON_LEFT, true, {0, 0}));
    EXPECT_EQ(hits, (std::vector<std::string>{"C@0/0 down"}));
}

TEST_F(AreaPick, HandlerFreeingAnotherAreaIsSafe) {
    auto* under = make("Under", {0, 0}, Shape2D::circle(50));
    auto* over = make("Over", {0, 0}, Shape2D::circle(50));
    // Over is later in the tree and hears the press first. Its handler destroys Under at once, not
    // at the end of a frame, while Under is still due to be told of the same press, so the
    // delivery must cope with an area that is gone.
    over->input_event.connect(over, [&](const InputEvent&, int) { tree.root()->remove_child(under).reset(); });
    Input::parse_input_event(InputEventMouseButton::make(MOUSE_BUTTON_LEFT, true, {0, 0}));
    EXPECT_EQ(hits, (std::vector<std::string>{"Over@0/0 down"}));
}

TEST_F(AreaPick, HoverEntersAndExitsOnce) {
    auto* a = make("A", {100, 100}, Shape2D::circle(20));
    std::vector<std::string> hover;
    a->mouse_entered.connect(a, [&] { hover.push_back("in"); });
    a->mouse_exited.connect(a, [&] { hover.push_back("out"); });
    // The pointer starts outside, enters, moves 5 pixels within the radius of 20, then leaves. The
    // move inside must not add a second "in".
    Input::parse_input_event(InputEventMouseMotion::make({0, 0}));
    Input::parse_input_event(InputEventMouseMotion::make({100, 100}));
    Input::parse_input_event(InputEventMouseMotion::make({105, 100}));
    Input::parse_input_event(InputEventMouseMotion::make({300, 100}));
    EXPECT_EQ(hover, (std::vector<std::string>{"in", "out"}));
    // An area that moves under a still pointer is noticed on the next physics step.
    a->set_position({300, 100});
    tree.advance(SceneTree::kPhysicsStep);
    EXPECT_EQ(hover, (std::vector<std::string>{"in", "out", "in"}));
}

// A pointer that moves onto something above the world (a panel, or a node that took the
// motion) leaves every hovered area, and hovers none while it rests there.
TEST_F(AreaPick, HoverEndsWhenThePointerMovesOverWhatCoversTheWorld) {
    struct Case {
        const char* over;
        std::function<void()> cover, uncover;
    };
    // The two covers stop the motion in different ways: panel returns true from the gui hook,
    // while taker returns false but marks the input as handled. Both must end the hover.
    auto panel = [](const InputEvent&) { return true; };
    auto taker = [this](const InputEvent&) {
        tree.set_input_as_handled();
        return false;
    };
    const Case cases[] = {
        {"a panel", [&] { tree.gui_input = panel; }, [this] { tree.gui_input = nullptr; }},
        {"a node that takes it", [&] { tree.gui_input = taker; }, [this] { tree.gui_input = nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.over);
        // The area from the row before must go first. Its handlers hold a reference to that row's
        // hover list, which no longer exists, and it would lie under the same pointer.
        if (Node* old = tree.root()->get_node("A")) tree.root()->remove_child(old).reset();
        auto* a = make("A", {100, 100}, Shape2D::circle(20));
        std::vector<std::string> hover;
        a->mouse_entered.connect(a, [&] { hover.push_back("in"); });
        a->mouse_exited.connect(a, [&] { hover.push_back("out"); });
        Input::parse_input_event(InputEventMouseMotion::make({100, 100}));
        c.cover();
        Input::parse_input_event(InputEventMouseMotion::make({102, 100}));  // the cover lies over the area
        EXPECT_EQ(hover, (std::vector<std::string>{"in", "out"}));
        // A physics step looks again at what lies under a still pointer, and must not bring back
        // the area beneath the cover.
        tree.advance(SceneTree::kPhysicsStep);
        EXPECT_EQ(hover, (std::vector<std::string>{"in", "out"})) << "a still pointer on the cover hovers nothing";
        c.uncover();
        Input::parse_input_event(InputEventMouseMotion::make({100, 100}));
        EXPECT_EQ(hover, (std::vector<std::string>{"in", "out", "in"}));
    }
}

TEST_F(AreaPick, IntersectPointByMaskAndCanvas) {
    auto* a = make("A", {0, 0}, Shape2D::circle(10));
    auto* b = make("B", {5, 0}, Shape2D::circle(10));
    b->set_collision_layer(2);
    auto* hud = tree.root()->create_child<CanvasLayer>("HUD", 1);
    auto* h = make("H", {0, 0}, Shape2D::circle(10), hud);
    PhysicsWorld2D* world = PhysicsWorld2D::for_tree(&tree);
    // Point queries answer in tree order, the reverse of the topmost-first order in which events
    // are delivered. B is on layer 2 and still found, so the default mask is not limited to layer
    // 1. H covers the point too but is left out, being on another canvas.
    EXPECT_EQ(world->intersect_point({2, 0}), (std::vector<Area2D*>{a, b}));
    EXPECT_EQ(world->intersect_point({2, 0}, 2), (std::vector<Area2D*>{b}));
    EXPECT_EQ(world->intersect_point({2, 0}, 0xFFFFFFFF, hud), (std::vector<Area2D*>{h}));
    EXPECT_TRUE(world->intersect_point({50, 50}).empty());
}

TEST_F(AreaPick, RayHitsTheNearestOrNothing) {
    // On the ray along y 0 the box spans x 90 to 110 and the circle 190 to 210; the expected hit
    // points are the sides facing the start.
    auto* near_box = make("Near", {100, 0}, Shape2D::rectangle({20, 20}));
    auto* far_circle = make("Far", {200, 0}, Shape2D::circle(10));
    PhysicsWorld2D* world = PhysicsWorld2D::for_tree(&tree);

    auto hit = world->intersect_ray({0, 0}, {300, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, near_box);
    EXPECT_NEAR(hit->point.x, 90, 1e-9);
    EXPECT_NEAR(hit->normal.x, -1, 1e-9);

    // Leaving out the nearer box lets the ray go on to the circle behind it.
    hit = world->intersect_ray({0, 0}, {300, 0}, PhysicsWorld2D::kAllLayers, {near_box});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, far_circle);
    EXPECT_NEAR(hit->point.x, 190, 1e-9);

    // Coming back the other way the circle is first and its normal faces right.
    hit = world->intersect_ray({300, 0}, {0, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, far_circle);
    EXPECT_NEAR(hit->normal.x, 1, 1e-9);

    EXPECT_FALSE(world->intersect_ray({0, 50}, {300, 50}).has_value());   // passes below both
    EXPECT_FALSE(world->intersect_ray({0, 0}, {80, 0}).has_value());      // stops short
    // Starting inside: passed over unless asked for.
    hit = world->intersect_ray({100, 0}, {300, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, far_circle);
    // With the last argument true, a start inside the box counts as a hit, and the hit point is
    // the start itself.
    hit = world->intersect_ray({100, 0}, {300, 0}, PhysicsWorld2D::kAllLayers, {}, true);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, near_box);
    EXPECT_EQ(hit->point, Vector2(100, 0));
}

TEST_F(AreaPick, RayMeetsATurnedBoxOnItsSlantedFace) {
    auto* diamond = make("D", {100, 0}, Shape2D::rectangle({20, 20}));
    diamond->set_rotation(M_PI / 4);
    auto hit = PhysicsWorld2D::for_tree(&tree)->intersect_ray({100, -100}, {100, 100});
    ASSERT_TRUE(hit.has_value());
    // Half the diagonal of a 20 by 20 box is sqrt(10 * 10 + 10 * 10), about 14.14, and the ray
    // comes down from y -100.
    EXPECT_NEAR(hit->point.y, -std::sqrt(200.0), 1e-6);  // the top corner
    // Two faces meet at the corner and either could supply the normal, so only its upward
    // direction is checked.
    EXPECT_LT(hit->normal.y, 0);
}

TEST_F(AreaPick, GlobalMousePositionGoesThroughTheCamera) {
    auto* cam = tree.root()->create_child<Camera2D>("Cam");
    cam->set_viewport_size_override({1280, 720});
    cam->set_position({640, 360});
    cam->set_zoom({2, 2});
    cam->make_current();
    auto* a = make("A", {0, 0}, Shape2D::circle(5));
    // 740 is 100 screen pixels right of the centre at 640, which is 50 world pixels at zoom 2, so
    // x is 640 + 50 = 690.
    Input::parse_input_event(InputEventMouseMotion::make({740, 360}));
    EXPECT_EQ(a->get_global_mouse_position(), Vector2(690, 360));
}

}  // namespace
}  // namespace mv
