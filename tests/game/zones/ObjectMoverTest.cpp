// Carrying an object in the editor: picked up, dragged, snapped and dropped with the mouse and
// with the pad, kept inside the view, and the view scrolled at the window's edges.
#include <gmock/gmock.h>

#include "tests/game/zones/EditorFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

// Plays mouse, touch and pad input into the editor, steps the tree a frame at a time and checks
// where the carried object and the view end up. Picking up with the mouse only selects the object;
// a press on it starts the drag and fixes the grab offset, motion is applied in the next frame,
// and a release ends the drag while the object stays selected until it is dropped. Pointer
// positions are window pixels and object positions are world units, so screen() and world()
// convert between them using the camera as it stands at that moment.
class ObjectMoverTest : public EditorFixture {};

TEST_F(ObjectMoverTest, MouseDragSnapsToTheLatticeAndTheDropButtonPlaces) {
    GameState& gs = gamestate();
    // The tree owns the grid; the object just borrows the pointer it is given below.
    auto* grid = tree->get_node("Game/Level")->add_child(std::make_unique<GridSystem>());
    auto* obj = place("chair", kView);
    obj->hasgrid = true;
    obj->grid = grid;

    pick_up(obj);
    EXPECT_TRUE(obj->holder->is_visible()) << "the menu shows while carried";
    EXPECT_TRUE(obj->mover->is_physics_processing());
    EXPECT_FALSE(obj->dragging) << "the first click only picks it up";

    // Grabbing 10 pixels off the object's origin gives the drag an offset, so the checks can tell
    // whether it is kept.
    const mv::Vector2 grab = screen(kView) + mv::Vector2(10, 10);
    sdl_button(true, grab);
    EXPECT_TRUE(obj->dragging);
    EXPECT_FALSE(gs.camdragon) << "the drag moves the object, not the view";
    EXPECT_EQ(mv::Input::get_current_cursor_shape(), mv::CursorShape::Move);

    const mv::Vector2 to = grab + mv::Vector2(150, 90);
    sdl_motion(grab, to, true);
    tree->advance(1.0 / 60.0);
    // The offset is taken off before snapping. Snapping the pointer first and subtracting
    // afterwards would leave the object 10 off the lattice.
    const mv::Vector2 snapped = GridSystem::dimsnap(world(to) - mv::Vector2(10, 10));
    expect_near(obj->get_position(), snapped, "on the lattice under the pointer");
    expect_near(grid->objpos, snapped, "the grid is told");
    EXPECT_GT(obj->overlaptests, 0) << "every carry step tests the placement";

    sdl_button(false, to);
    EXPECT_FALSE(obj->dragging);
    EXPECT_TRUE(gs.camdragon);
    EXPECT_EQ(mv::Input::get_current_cursor_shape(), mv::CursorShape::Arrow);

    press_button("DropButton", obj);
    EXPECT_TRUE(obj->placed);
    EXPECT_FALSE(obj->holder->is_visible());
    EXPECT_EQ(gs.selectedobject.get(), nullptr);
    expect_near(obj->get_position(), snapped, "dropped where it was carried");
}

TEST_F(ObjectMoverTest, WithoutAGridTheObjectFollowsThePointerExactly) {
    auto* obj = place("chair", kView);
    pick_up(obj);
    const mv::Vector2 grab = screen(kView) + mv::Vector2(-20, 5);
    sdl_button(true, grab);
    // The pointer starts 20 left and 5 below the origin and moves by (37, 23); the object must
    // move by the same amount and not jump to the pointer.
    sdl_motion(grab, grab + mv::Vector2(37, 23), true);
    tree->advance(1.0 / 60.0);
    expect_near(obj->get_position(), kView + mv::Vector2(37, 23), "keeps the grab offset");
}

// Zoomed in or out, the carried object stays under the pointer, and only an object with a grid
// snaps: a window pixel is 1/zoom world pixels.
TEST_F(ObjectMoverTest, UnderAnyZoomTheObjectFollowsThePointerAndOnlyAGridSnaps) {
    struct Case { double zoom; bool grid; };
    const Case cases[] = {{0.5, false}, {1.4, false}, {0.5, true}, {1.4, true}};
    auto* grid = tree->get_node("Game/Level")->add_child(std::make_unique<GridSystem>());
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << (c.grid ? " with a grid" : ""));
        // The zoom is set before screen() is used, since the grab point in window pixels depends
        // on it.
        camera->setzoom(c.zoom);
        auto* obj = place("chair" + std::to_string(n++), kView);
        obj->hasgrid = c.grid;
        if (c.grid) obj->grid = grid;
        pick_up(obj);
        const mv::Vector2 grab = screen(kView) + mv::Vector2(-20, 5);
        sdl_button(true, grab);
        ASSERT_TRUE(obj->dragging);
        const mv::Vector2 to = grab + mv::Vector2(97, 61);
        sdl_motion(grab, to, true);
        tree->advance(1.0 / 60.0);
        // The grab offset is converted to world units as well. At zoom 0.5 the move of (97, 61)
        // pixels is (194, 122) in the world, so the object should end that far from kView, before
        // any snapping.
        const mv::Vector2 under = world(to) - (world(grab) - kView);
        expect_near(obj->get_position(), c.grid ? GridSystem::dimsnap(under) : under, "under the pointer", 1e-6);
        sdl_button(false, to);
        press_button("DropButton", obj);
        ASSERT_TRUE(obj->placed);
        obj->queue_free();  // out of the way of the next pick-up
        tree->advance(1.0 / 60.0);
    }
}

TEST_F(ObjectMoverTest, CarryingIsKeptInsideTheView) {
    auto* obj = place("chair", kView);
    pick_up(obj);
    const mv::Vector2 grab = screen(kView);
    sdl_button(true, grab);
    // A pointer at the very top of the window: the picture's top stays inside the view.
    sdl_motion(grab, {640, 60}, true);
    tree->advance(1.0 / 60.0);
    // Read after the frame, so the limit is that of the view as it now stands. With the top at 240
    // the pointer's height of 60 would put the object at 300, and the clamp holds it at 330.
    const double top = world({0, 0}).y;
    EXPECT_NEAR(obj->get_position().y, top + 90, 1e-6) << "the bottom sits a picture's height below the top";
    sdl_motion({640, 60}, {1260, 360}, true);
    tree->advance(1.0 / 60.0);
    // The right edge is checked as a bound and not as an exact place: the origin stays at least 50
    // inside it.
    EXPECT_LE(obj->get_position().x, world({1280, 0}).x - 50 + 1e-6);
}

TEST_F(ObjectMoverTest, ALetGoAwayFromTheObjectEndsTheDrag) {
    GameState& gs = gamestate();
    auto* obj = place("chair", kView);
    pick_up(obj);
    const mv::Vector2 grab = screen(kView);
    sdl_button(true, grab);
    // Past the top of the view: the object stays inside it, so the pointer leaves its area.
    const mv::Vector2 out{640, 4};
    sdl_motion(grab, out, true);
    tree->advance(1.0 / 60.0);
    // Guards the premise: were the object still under the pointer, the release would reach it the
    // ordinary way and the test would prove nothing.
    ASSERT_FALSE(obj->contains_point(world(out))) << "the release lands beside the object";
    sdl_button(false, out);
    tree->advance(1.0 / 60.0);
    EXPECT_FALSE(obj->dragging);
    EXPECT_TRUE(gs.camdragon);
    EXPECT_EQ(mv::Input::get_current_cursor_shape(), mv::CursorShape::Arrow);
    const mv::Vector2 stays = obj->get_position();
    // Motion with no button held; a drag that had missed its release would pull the object along
    // here.
    sdl_motion(out, {900, 500}, false);
    tree->advance(1.0 / 60.0);
    expect_near(obj->get_position(), stays, "no longer follows the pointer");
    EXPECT_EQ(gs.selectedobject.get(), obj) << "still carried until dropped";

    // The move button's carry needs no button held.
    press_button("MoveButton", obj);
    sdl_motion({900, 500}, {700, 400}, false);
    tree->advance(1.0 / 60.0);
    EXPECT_TRUE(obj->dragging);
    // The offset is read from the object because the move button starts a new carry, with no press
    // on the object to fix it.
    expect_near(obj->get_position(), world({700, 400}) - obj->dragoffset, "follows the pointer");
}

TEST_F(ObjectMoverTest, PadPicksUpCarriesAndDropsWithTheCursor) {
    GameState& gs = gamestate();
    gs.joypadon = true;
    int cursoron = 0, cursoroff = 0;
    gs.padcursorON.connect([&] { ++cursoron; });
    gs.padcursorOFF.connect([&] { ++cursoroff; });
    auto* obj = place("chair", kView + mv::Vector2(-100, -40));
    obj->hasgrid = true;
    // The pad's confirm acts where its cursor stands, so the cursor is put on the object first.
    pad->set_position(obj->get_position());

    click(screen(obj->get_position()));
    // As long as the wait after the pad press that does succeed, so a late pick-up would show.
    run_for(0.2);
    EXPECT_EQ(gs.selectedobject.get(), nullptr) << "in pad mode the pointer picks nothing up";

    pad_a();
    run_for(0.2);
    ASSERT_EQ(gs.selectedobject.get(), obj);
    EXPECT_TRUE(obj->dragging) << "with the pad the pick-up starts the carry";
    EXPECT_EQ(cursoroff, 1);
    // Measured from the middle of the view, (1000, 600), to the object at (900, 560), although the
    // cursor itself stood on the object.
    expect_near(obj->dragoffset, mv::Vector2(100, 40), "the offset from the window's centre");

    pad->set_position({1400, 900});  // the stick moved the hidden cursor
    tree->advance(1.0 / 60.0);
    // The cursor at (1400, 900) less the offset of (100, 40) gives (1300, 860), which is then
    // snapped.
    expect_near(obj->get_position(), GridSystem::dimsnap(mv::Vector2(1300, 860)), "follows the cursor, snapped");
    EXPECT_TRUE(pad->isactive) << "the cursor keeps moving while hidden";
    EXPECT_TRUE(gs.camdragon);

    pad->set_position({-500, 4000});  // past the camera's limits
    tree->advance(1.0 / 60.0);
    const double right = camera->limit_right - (60 + 120);
    const double bottom = camera->limit_bottom - 100;
    EXPECT_GE(obj->get_position().y, GridSystem::dimsnap({150, bottom}).y - 1e-6);
    // The cursor is far left and far below, so the clamp gives x 150 and 100 above the bottom
    // limit. Snapping comes last, so the final place may differ from the clamped one by part of a
    // lattice step.
    const mv::Vector2 clamped = GridSystem::dimsnap({150, bottom});
    expect_near(obj->get_position(), clamped, "clamped, then snapped");
    EXPECT_LT(obj->get_position().x, right);

    // In the way: the confirm does nothing.
    obj->blocked = true;
    pad->set_position(obj->get_position());
    tree->advance(1.0 / 60.0);
    pad_a();
    tree->advance(1.0 / 60.0);
    EXPECT_FALSE(obj->placed);
    EXPECT_TRUE(obj->holder->is_visible());
    // The cursor comes back with a successful drop; a refused confirm must leave it hidden and the
    // menu open.
    EXPECT_EQ(cursoron, 0);

    obj->blocked = false;
    pad_a();
    tree->advance(1.0 / 60.0);
    EXPECT_TRUE(obj->placed);
    EXPECT_FALSE(obj->holder->is_visible());
    EXPECT_EQ(cursoron, 1);
    EXPECT_EQ(gs.selectedobject.get(), nullptr);
}

TEST_F(ObjectMoverTest, ClicksCountOnlyInTheEditorWhileTheGameIsFree) {
    GameState& gs = gamestate();
    auto* obj = place("chair", kView);
    // Each pair breaks one condition alone: the editor is off in a free game, then on while a
    // dialog holds it.
    for (auto [editor, status] : {std::pair{false, "game"}, std::pair{true, "dialog"}}) {
        gs.editoron = editor;
        gs.gamestatus = status;
        click(screen(kView));
        // A click may take effect some frames later, so checking at once could miss a pick-up.
        run_for(0.2);
        EXPECT_EQ(gs.selectedobject.get(), nullptr) << status;
    }
    (void)obj;
}

TEST_F(ObjectMoverTest, AClickElsewhereWhileCarryingIsRefusedWhenFar) {
    GameState& gs = gamestate();
    std::vector<std::string> notices;
    gs.simplepopup.connect([&](const std::string& s) { notices.push_back(s); });
    auto* carried = place("carried", kView);
    auto* near = place("near", kView + mv::Vector2(200, 0));   // its area overlaps the carried one's
    auto* far = place("far", kView + mv::Vector2(-500, 150));
    pick_up(carried);

    // This lands 340 right of the carried object and 140 right of its neighbour, and still brings
    // no notice. The far object lies 500 left and 150 down, and a click there does.
    click(screen(near->get_position()) + mv::Vector2(140, 0));
    run_for(0.2);
    EXPECT_THAT(notices, ::testing::IsEmpty()) << "over the carried object: nothing";

    click(screen(far->get_position()));
    run_for(0.2);
    EXPECT_THAT(notices, ::testing::ElementsAre("Place existing object first."));
    EXPECT_EQ(gs.selectedobject.get(), carried) << "the carried object stays carried";
}

// One pointer place and zoom, with the edges expected in each step. Their order counts, because
// the signals are compared as a sequence: in the corner, right comes before bottom.
struct EdgeCase {
    const char* name;
    mv::Vector2 pointer;
    double zoom;
    std::vector<std::string> edges;  // per step
};

TEST_F(ObjectMoverTest, EdgesOfTheWindowScrollTheViewEveryStep) {
    GameState& gs = gamestate();
    const EdgeCase cases[] = {
        {"left", {10, 360}, 1.0, {"left"}},
        {"right", {1275, 360}, 1.0, {"right"}},
        {"top", {640, 20}, 1.0, {"top"}},
        {"bottom corner", {1260, 700}, 1.0, {"right", "bottom"}},
        {"middle at zoom 2", {700, 360}, 2.0, {}},
        {"left at zoom 2", {20, 360}, 2.0, {"left"}},
        {"middle at zoom 0.5", {640, 360}, 0.5, {}},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        clear_zone();
        // Zoom and position are reset before the grab point is computed, because the previous case
        // may have scrolled the view.
        camera->setzoom(c.zoom);
        camera->set_position(kView);
        auto* obj = place("chair", kView);
        pick_up(obj);
        const mv::Vector2 grab = screen(kView);
        sdl_button(true, grab);
        std::vector<std::string> seen;
        // Connected after the pick-up and the press, so just the signals from the drag are
        // gathered. It is disconnected before the turn ends because the lambda refers to this
        // turn's own list.
        auto conn = gs.cameramove.connect([&](const CameraMove& m) { seen.push_back(m.edge); });
        sdl_motion(grab, c.pointer, true);
        const int steps = 5;
        // One motion and five frames: scrolling has to go on while the pointer rests at the edge.
        // The left case expects 5 signals and the corner 10.
        for (int i = 0; i < steps; ++i) tree->advance(1.0 / 60.0);
        std::vector<std::string> want;
        for (int i = 0; i < steps; ++i) want.insert(want.end(), c.edges.begin(), c.edges.end());
        EXPECT_EQ(seen, want);
        gs.cameramove.disconnect(conn);
        sdl_button(false, c.pointer);
        // Ending the drag leaves the object selected, so the selection is cleared for the next
        // pick-up.
        gs.selectedobject.reset();
    }
}

}  // namespace

namespace {

TEST_F(ObjectMoverTest, OnAPhoneANewTouchWhileCarryingGrabsWhereTheFingerIs) {
    for (bool phone : {false, true}) {
        SCOPED_TRACE(phone ? "phone" : "desktop");
        clear_zone();
        gamestate().mobilephone = phone;
        auto* obj = place("chair", kView);
        pick_up(obj);
        const mv::Vector2 first = screen(kView) + mv::Vector2(-30, 0);
        sdl_button(true, first);
        ASSERT_TRUE(obj->dragging);
        // The release was lost (a finger lifted off the object); the next touch lands elsewhere on it.
        const mv::Vector2 second = screen(kView) + mv::Vector2(40, 20);
        // A second press with no release between. A phone takes the new point, (40, 20) from the
        // origin, while a desktop keeps the first, (-30, 0).
        sdl_button(true, second);
        expect_near(obj->dragoffset, phone ? mv::Vector2(40, 20) : mv::Vector2(-30, 0), "the grab point");
        EXPECT_TRUE(obj->dragging);
        // One release is enough to end the drag, although two presses came before it.
        sdl_button(false, second);
        EXPECT_FALSE(obj->dragging);
        gamestate().selectedobject.reset();
    }
}

}  // namespace
