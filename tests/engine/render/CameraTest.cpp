/*
 * Checks how world positions become screen positions and back. A lone camera with a fixed output
 * size is first run through a table of limits and zooms. Cameras inside a scene tree then compete
 * to be the current one, and the winner must steer both the drawn pixels and the transforms that
 * items report. The last test leaves cameras out and follows Node2D transforms through their
 * parents, including a plain node that has none. Expected values are worked out by hand, with 1e-9
 * allowed for rounding.
 */
#include <gtest/gtest.h>

#include "RenderTestUtil.h"
#include "engine/core/SceneTree.h"
#include "engine/render/Camera2D.h"
#include "engine/render/CanvasLayer.h"
#include "engine/render/DrawTree.h"
#include "engine/render/Sprite.h"

using namespace mv;
using namespace mv::test;

namespace {

// One camera setup and the view centre it must give. The four limits are world coordinates that
// the edges of the view may not cross.
struct CamCase {
    const char* what;
    Vector2 pos, zoom;
    int left, top, right, bottom;
    Vector2 want_center;
};

}  // namespace

TEST(RenderCamera, LimitsZoomAndRoundTrips) {
    const Vector2 vp(1280, 720);
    const int big = 10000000;
    // Each axis is held by half the view, which is 640 x 360 at zoom 1. Limits 0..4000 and 0..3000
    // therefore keep the centre within 640..3360 and 360..2640. In the last case the limits are
    // too narrow for the view: x takes the right limit, 1000 - 640 = 360, and y takes the top one,
    // 0 + 360 = 360.
    const CamCase cases[] = {
        {"free", {500, 300}, {1, 1}, -big, -big, big, big, {500, 300}},
        {"zoomed in, free", {500, 300}, {2, 2}, -big, -big, big, big, {500, 300}},
        {"held at the left/top limits", {100, 50}, {1, 1}, 0, 0, 4000, 3000, {640, 360}},
        {"held at the right/bottom limits", {3900, 2990}, {1, 1}, 0, 0, 4000, 3000, {3360, 2640}},
        {"zoom 2 halves the view, so less clamping", {400, 200}, {2, 2}, 0, 0, 4000, 3000, {400, 200}},
        {"zoom 0.5 doubles it", {1000, 600}, {0.5, 0.5}, 0, 0, 4000, 3000, {1280, 720}},
        {"narrower than the view: right and top win", {500, 500}, {1, 1}, 0, 0, 1000, 600, {360, 360}},
    };
    for (const CamCase& c : cases) {
        SCOPED_TRACE(c.what);
        Camera2D cam;
        // The camera is in no tree, so the size of its output has to be given by hand.
        cam.set_viewport_size_override(vp);
        cam.set_position(c.pos);
        cam.set_zoom(c.zoom);
        cam.set_limits(c.left, c.top, c.right, c.bottom);
        Vector2 center = cam.get_screen_center();
        EXPECT_NEAR(center.x, c.want_center.x, 1e-9);
        EXPECT_NEAR(center.y, c.want_center.y, 1e-9);
        EXPECT_EQ(cam.get_camera_position(), c.pos);  // the plain position is untouched
        // The screen centre shows the view centre; the view is the output size / zoom.
        Vector2 s = cam.world_to_screen(center);
        EXPECT_NEAR(s.x, 640, 1e-9);
        EXPECT_NEAR(s.y, 360, 1e-9);
        Rect2 view = cam.get_view_rect();
        EXPECT_NEAR(view.size.x, 1280 / c.zoom.x, 1e-9);
        // The points may lie outside both the view and the limits, such as y = -77. Limits hold
        // the centre only, and conversion must still be exact there.
        for (Vector2 w : {Vector2(0, 0), Vector2(123.5, -77), Vector2(3999, 2999)}) {
            Vector2 back = cam.screen_to_world(cam.world_to_screen(w));
            EXPECT_NEAR(back.x, w.x, 1e-9);
            EXPECT_NEAR(back.y, w.y, 1e-9);
        }
        // One world pixel spans `zoom` screen pixels.
        Vector2 d = cam.world_to_screen(center + Vector2(10, 0)) - cam.world_to_screen(center);
        EXPECT_NEAR(d.x, 10 * c.zoom.x, 1e-9);
    }
}

// Making b current does not forget a: once b steps down, a takes over again.
TEST(RenderCamera, CurrentCameraIsTheLastMadeCurrentAndDrivesTheWorld) {
    auto r = Renderer::create_software(200, 100);
    SceneTree tree;
    Node* game = tree.set_current_scene(std::make_unique<Node2D>("Game"));
    EXPECT_EQ(Camera2D::get_current(&tree), nullptr);
    auto* a = game->create_child<Camera2D>("A");
    auto* b = game->create_child<Camera2D>("B");
    a->make_current();
    b->make_current();
    EXPECT_EQ(Camera2D::get_current(&tree), b);
    b->clear_current();
    EXPECT_EQ(Camera2D::get_current(&tree), a);

    a->set_position({1000, 500});
    auto* pic = game->create_child<Sprite>("Pic", solid_texture(10, 10, Color(1, 0, 0, 1)));
    pic->set_position({1000, 500});
    draw_tree(tree, *r);
    // The camera stands on the sprite, so the sprite lands in the middle of the 200 x 100 output,
    // at 100, 50.
    EXPECT_TRUE(pixel_near(r->capture(), 100, 50, Color(1, 0, 0)));
    // An item's screen transform uses the same view.
    Vector2 on_screen = pic->get_global_transform_with_canvas().get_origin();
    EXPECT_NEAR(on_screen.x, 100, 1e-9);
    EXPECT_NEAR(on_screen.y, 50, 1e-9);
    // Three pixels right of the sprite's origin on screen are three local units at zoom 1.
    EXPECT_NEAR(pic->screen_to_local({103, 50}).x, 3, 1e-9);
    // A HUD item ignores the camera.
    auto* hud = game->create_child<CanvasLayer>("HUD");
    auto* icon = hud->create_child<Sprite>("Icon");
    icon->set_position({20, 10});
    // Under the camera's view the icon would land at 20 - 1000 + 100 = -880 across, far off the
    // screen.
    EXPECT_EQ(icon->get_global_transform_with_canvas().get_origin(), Vector2(20, 10));
    // Freed cameras drop out.
    a->queue_free();
    // queue_free only marks the node, and the frame run here removes it. b is still in the tree
    // but has stepped down, so no camera takes a's place.
    tree.advance(0.016);
    EXPECT_EQ(Camera2D::get_current(&tree), nullptr);
}

TEST(RenderNode2D, GlobalTransformsRoundTripThroughParents) {
    Node2D root("Root");
    root.set_position({100, 50});
    root.set_rotation(M_PI / 2);
    root.set_scale({2, 2});
    auto* mid = root.create_child<Node>("Plain");  // passes the transform through
    auto* child = mid->create_child<Node2D>("Child");
    child->set_position({10, 0});
    // Scale, then turn, then move: (10, 0) doubles to (20, 0), a quarter turn makes it (0, 20),
    // and the root's (100, 50) brings it to (100, 70).
    Vector2 g = child->get_global_position();
    EXPECT_NEAR(g.x, 100, 1e-9);
    EXPECT_NEAR(g.y, 70, 1e-9);
    // The setter has to undo the parents' transform to find the local position, here (-25, 50).
    child->set_global_position({0, 0});
    EXPECT_NEAR(child->get_global_position().x, 0, 1e-9);
    EXPECT_NEAR(child->get_global_position().y, 0, 1e-9);
    Vector2 local = child->to_local({5, 5});
    Vector2 back = child->to_global(local);
    EXPECT_NEAR(back.x, 5, 1e-9);
    EXPECT_NEAR(back.y, 5, 1e-9);
    EXPECT_NEAR(child->get_global_rotation(), M_PI / 2, 1e-9);
    EXPECT_NEAR(child->get_global_scale().x, 2, 1e-9);
    // Mirroring shows as a negative scale and survives a round trip.
    Node2D m("M");
    m.set_scale({-1, 1});
    Node2D copy("Copy");
    // The matrix can be read as x mirrored, or as a half turn with y mirrored. Only the mapped
    // point is checked, so either reading passes, but losing the mirror does not.
    copy.set_transform(m.get_transform());
    Vector2 p = copy.get_transform().xform({3, 4});
    EXPECT_NEAR(p.x, -3, 1e-9);
    EXPECT_NEAR(p.y, 4, 1e-9);
    // Tweens and animations reach the same fields by name.
    EXPECT_TRUE(child->set_property("position:x", 7.0));
    // The part after the colon picks one component of the property.
    EXPECT_EQ(child->get_property("position").as_vector2().x, 7.0);
    EXPECT_TRUE(child->set_property("modulate:a", 0.25));
    EXPECT_EQ(child->get_modulate().a, 0.25);
    EXPECT_FALSE(child->set_property("no_such_thing", 1));
}
