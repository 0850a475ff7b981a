/*
 * Drives a GameCamera in a small game scene through input events, gamestate signals and direct
 * calls, then compares its position, zoom and camstable reports. Mouse and finger drags set
 * pantarget and frames carry the view there, while the wheel and edge nudges act at once, so the
 * tests differ in whether they step the tree before they compare. The game state and the input
 * state outlive a single case, so loops put position, zone and held keys back themselves. The last
 * test sends SDL events through a running App instead.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/Console.h"
#include "engine/render/CanvasLayer.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Panel.h"
#include "tests/game/GameSceneFixture.h"
#include "tests/game/Consent.h"

using namespace miravel;
using miravel::test::expect_near;
using miravel::test::GameSceneFixture;

namespace {

// Presses or lifts one finger; the finger number ties later drags to this touch.
void touch(int finger, Vector2 at, bool pressed) {
    mv::Input::parse_input_event(mv::InputEventScreenTouch::make(finger, at, pressed));
}
// Takes the new place and the step separately, and both matter: panning follows the step, while
// the two-finger zoom works from the distance between the places. Callers have to keep the two in
// agreement.
void fingerdrag(int finger, Vector2 to, Vector2 relative) {
    mv::Input::parse_input_event(mv::InputEventScreenDrag::make(finger, to, relative));
}

}  // namespace

// Builds the scene before it connects the counter, so `stable` holds only the camstable reports
// made during the test itself.
class CameraTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        build();
        gamestate().camstable.connect([this] { ++stable; });
    }
    // Presses at the window's centre and moves the pointer by `by`.
    void drag_by(Vector2 by) {
        left(true);
        // The motion event carries the end place and the step; the centre (640, 360) is half of a
        // 1280 x 720 window.
        motion(Vector2(640, 360) + by, by);
    }
    int stable = 0;
};

TEST_F(CameraTest, StartsAtTheSpawnPointAsTheGamesCamera) {
    expect_near(camera->get_position(), {1500, 1000}, "spawn point");
    EXPECT_EQ(gamestate().cameranode.get(), camera);
    EXPECT_EQ(mv::Camera2D::get_current(tree.get()), camera);
    EXPECT_EQ(camera->panspeed, 5) << "from the settings";
    EXPECT_LT(camera->process_priority(), 0);
}

TEST_F(CameraTest, SettingsFollowWindowInputZoneAndEdition) {
    struct Case {
        const char* label;
        Vector2 window;
        const char* zone;
        bool pad;
        const char* os;
        bool brainvale;
        mv::Variant panspeed;  // nil: not in the settings
        double zoom, minz, maxz;
        int speed;
        int left, top, right, bottom;
    };
    // The first row is the one to compare with. Without a setting the pan speed is 2, or 6 in
    // Brainvale; a set speed wins over both and is cut to its whole part, 7.9 to 7. A pad widens
    // the left, top and right limits but pulls the bottom one up, and NX lowers only the largest
    // zoom, 1.4 to 1.2.
    const Case cases[] = {
        {"desktop", {1280, 720}, "home", false, "", false, 5, 1.0, 0.5, 1.4, 5, -300, -200, 3500, 3400},
        {"mangrove", {1280, 720}, "mangrove", false, "", false, 5, 1.0, 0.5, 1.4, 5, -400, -200, 3500, 3150},
        {"billabong pad", {1280, 720}, "billabong", true, "", false, 5, 1.0, 0.5, 1.4, 5, -600, -400, 3600, 2150},
        {"home pad", {1280, 720}, "home", true, "", false, 5, 1.0, 0.5, 1.4, 5, -600, -400, 3600, 2400},
        {"wide window", {2560, 1440}, "home", false, "", false, {}, 1.1, 0.9, 1.8, 2, -300, -200, 3500, 3400},
        {"tall window", {1920, 1300}, "home", false, "", false, 5, 1.1, 0.9, 1.8, 5, -300, -200, 3500, 3400},
        {"very wide window", {3840, 2160}, "home", false, "", false, {}, 1.0, 1.0, 2.0, 2, -300, -200, 3500, 3400},
        {"NX", {1280, 720}, "home", false, "NX", false, 5, 1.0, 0.5, 1.2, 5, -300, -200, 3500, 3400},
        {"Brainvale", {1280, 720}, "home", false, "", true, {}, 0.75, 0.5, 1.4, 6, -300, -200, 3500, 3400},
        {"Brainvale, set speed", {1280, 720}, "home", false, "", true, 5, 0.75, 0.5, 1.4, 5, -300, -200, 3500, 3400},
        {"whole part of the slider", {1280, 720}, "home", false, "", false, 7.9, 1.0, 0.5, 1.4, 7, -300, -200, 3500,
         3400},
    };
    for (const Case& c : cases) {
        GameState& gs = gamestate();
        gs.location = c.zone;
        gs.joypadon = c.pad;
        gs.brainvaleversion = c.brainvale;
        mv::OS::set_name_override(c.os);
        // The settings live on from row to row, so a row without a speed has to remove the key
        // left by the one before.
        if (c.panspeed.is_nil()) gs.settings.erase("panspeed");
        else gs.settings["panspeed"] = c.panspeed;
        // The mouse mode is shared by the whole program; without this a row without a pad would
        // still see the captured mode of the pad row before it.
        mv::Input::set_mouse_mode(mv::MouseMode::Visible);
        // A fresh camera: the zoom range is never set back.
        auto fresh = std::make_unique<GameCamera>();
        // The size has to be set before add_child, because the camera works out zoom and limits as
        // it enters the tree; nothing else is called before the checks.
        fresh->set_viewport_size_override(c.window);
        GameCamera* cam = tree->current_scene()->add_child(std::move(fresh));
        EXPECT_DOUBLE_EQ(cam->zoomlevel(), c.zoom) << c.label;
        EXPECT_DOUBLE_EQ(cam->min_zoom, c.minz) << c.label;
        EXPECT_DOUBLE_EQ(cam->max_zoom, c.maxz) << c.label;
        EXPECT_EQ(cam->panspeed, c.speed) << c.label;
        EXPECT_EQ(cam->limit_left, c.left) << c.label;
        EXPECT_EQ(cam->limit_top, c.top) << c.label;
        EXPECT_EQ(cam->limit_right, c.right) << c.label;
        EXPECT_EQ(cam->limit_bottom, c.bottom) << c.label;
        EXPECT_EQ(mv::Input::get_mouse_mode() == mv::MouseMode::Captured, c.pad) << c.label;
        cam->queue_free();
        frames(1);
    }
}

TEST_F(CameraTest, ASpeedThatIsNotANumberKeepsThePreviousOneAndSaysSo) {
    mv::ConsoleCapture console;
    gamestate().settings["panspeed"] = "fast";
    camera->camsettings();
    // 5 is the speed taken from the settings when the scene was built, so the text value changed
    // nothing.
    EXPECT_EQ(camera->panspeed, 5);
    EXPECT_TRUE(console.contains("panspeed"));
    // Far beyond the range of int, where a plain conversion is undefined in C++; the speed has to
    // be held at 1000 before it is converted.
    gamestate().settings["panspeed"] = 1e300;
    camera->camsettings();
    EXPECT_EQ(camera->panspeed, 1000);
}

TEST_F(CameraTest, MouseDragPullsTheViewUntilRelease) {
    drag_by({-10, 0});
    EXPECT_TRUE(camera->dragging);
    // The pointer moves 10 px left, so the target lies 10 x 5 x 1.0 = 50 to the right of 1500; one
    // frame then covers half of it, to 1525.
    expect_near(camera->pantarget, {1550, 1000}, "motion x pan speed x zoom, against the motion");
    frames(1);
    expect_near(camera->get_position(), {1525, 1000}, "half the way at pan speed 5, zoom 1");
    EXPECT_EQ(mv::Input::get_current_cursor_shape(), mv::CursorShape::Move);
    left(false, {630, 360});
    EXPECT_FALSE(camera->dragging);
    EXPECT_EQ(mv::Input::get_current_cursor_shape(), mv::CursorShape::Arrow);
    const Vector2 stopped = camera->get_position();
    frames(10);
    expect_near(camera->get_position(), stopped, "released");
    // The last argument says that the button is up, so this motion must not pan although its step
    // is larger than the first.
    motion({600, 360}, {-40, 0}, false);
    frames(1);
    expect_near(camera->get_position(), stopped, "moving the pointer without the button");
}

TEST_F(CameraTest, DragWeightIsCappedSoTheViewNeverOvershoots) {
    struct Case { int speed; double zoom; double weight; };
    // The share of the way covered per frame is speed / 10 / zoom, at most 1. Speed 2 at zoom 1.1
    // gives 0.2 / 1.1, about 0.18; speed 20 at zoom 1 would give 2 and is held at 1.
    const Case cases[] = {{5, 1.0, 0.5}, {2, 1.1, 0.2 / 1.1}, {20, 1.0, 1.0}, {5, 0.5, 1.0}, {12, 0.6, 1.0}};
    for (const Case& c : cases) {
        camera->panspeed = c.speed;
        camera->setzoom(c.zoom);
        // Each case starts from the same place, as the expected target is counted from x 1500.
        camera->set_position({1500, 1000});
        drag_by({-10, 0});
        const double target = camera->pantarget.x;
        EXPECT_NEAR(target, 1500 + 10 * c.speed * c.zoom, 1e-9);
        frames(1);
        EXPECT_NEAR(camera->get_position().x, 1500 + (target - 1500) * c.weight, 1e-6) << c.speed << " @ " << c.zoom;
        double previous = camera->get_position().x;
        // With a share above 1 the view would jump past the target and come back, so each frame is
        // checked both ways: not beyond the target and not behind the frame before. The 1e-9 only
        // allows for rounding.
        for (int i = 0; i < 30; ++i) {
            frames(1);
            const double x = camera->get_position().x;
            EXPECT_LE(x, target + 1e-9) << "overshoot at pan speed " << c.speed;
            EXPECT_GE(x, previous - 1e-9) << "swinging back at pan speed " << c.speed;
            previous = x;
        }
        left(false);
    }
}

TEST_F(CameraTest, WheelZoomsInSteadyStepsWithinTheRange) {
    for (int i = 0; i < 3; ++i) wheel(mv::MOUSE_BUTTON_WHEEL_DOWN);
    // Three steps of 0.05 from 1.0. EXPECT_DOUBLE_EQ accepts only a few units in the last place,
    // so rounding errors must not pile up from step to step.
    EXPECT_DOUBLE_EQ(camera->zoomlevel(), 0.85);
    // A step is taken only while a whole step fits above the minimum or below the maximum.
    for (int i = 0; i < 20; ++i) wheel(mv::MOUSE_BUTTON_WHEEL_DOWN);
    // The zoom rests one step short of each end, at 0.55 above the minimum of 0.5 and at 1.35
    // below the maximum of 1.4; the turns left over change nothing.
    EXPECT_DOUBLE_EQ(camera->zoomlevel(), 0.55);
    for (int i = 0; i < 30; ++i) wheel(mv::MOUSE_BUTTON_WHEEL_UP);
    EXPECT_DOUBLE_EQ(camera->zoomlevel(), 1.35);
}

TEST_F(CameraTest, KeysPanAtASteadySpeedInsideTheKeyBox) {
    struct Case { Vector2 from; std::vector<int> keys; double seconds; Vector2 to; };
    // Keys pan at 1200 px per second, so half a second covers 600 px. Along a diagonal that is
    // split over both axes, 600 / sqrt(2), about 424 each.
    const double diag = 600 / std::sqrt(2.0);
    // The box for the keys reaches from 200 to 2800 across and from 100 to 1900 down, narrower
    // than the zone's limits. The second row would travel 1200 px but stops after 100.
    const Case cases[] = {
        {{1500, 1000}, {SDLK_d}, 1.0, {2700, 1000}},
        {{2700, 1000}, {SDLK_d}, 1.0, {2800, 1000}},  // the zone's right limit is 3500; keys stop at 2800
        {{300, 150}, {SDLK_a, SDLK_w}, 1.0, {200, 100}},
        {{1500, 1800}, {SDLK_s}, 0.5, {1500, 1900}},
        {{1500, 1000}, {SDLK_w, SDLK_d}, 0.5, {1500 + diag, 1000 - diag}},  // diagonals are not faster
    };
    for (const Case& c : cases) {
        camera->set_position(c.from);
        for (int k : c.keys) key(k, true);
        run_for(c.seconds);
        // The keys are let go and one more frame runs before the check, so this also shows that
        // the view stands still after release and that no key stays down for the next case.
        for (int k : c.keys) key(k, false);
        frames(1);
        expect_near(camera->get_position(), c.to, mv::Variant(c.from).to_string());
    }
}

TEST_F(CameraTest, GlideEndsAtTheTargetOrWhereTheViewMeetsTheLimits) {
    struct Case { const char* zone; Vector2 player; Vector2 end; };
    // The view reaches 640 px to either side and 360 px up and down at zoom 1, so its centre stops
    // that far inside a limit: a player at (3490, 3390) leaves it at (2860, 3040).
    const Case cases[] = {
        {"home", {2000, 1500}, {2000, 1500}},
        {"home", {3490, 3390}, {3500 - 640, 3400 - 360}},
        {"mangrove", {-1000, 5000}, {-400 + 640, 3150 - 360}},
        {"billabong", {5000, -5000}, {3500 - 640, -200 + 360}},
    };
    for (const Case& c : cases) {
        gamestate().location = c.zone;
        // The limits are worked out from the zone here, so a new location has no effect on them
        // until this is called.
        camera->camsettings();
        camera->set_position({1500, 1000});
        // The marker has to stand at the target too, because the glide follows the marker and not
        // just the point it was given.
        player->set_position(c.player);
        stable = 0;
        camera->adjustcam(c.player);
        int n = 0;
        // Bounded at 600 frames, so a glide that never ends fails the check below instead of
        // hanging the test.
        while (camera->adjusting && n < 600) {
            frames(1);
            ++n;
        }
        EXPECT_FALSE(camera->adjusting) << c.zone;
        EXPECT_EQ(stable, 1) << c.zone;
        expect_near(camera->get_position(), c.end, c.zone, 0.5);
        frames(5);
        EXPECT_EQ(stable, 1) << "one report per glide";
    }
}

TEST_F(CameraTest, GlideFollowsThePlayerMarkerAsItMoves) {
    camera->adjustcam(Vector2(2000, 1500));
    frames(10);
    // Moved while the glide is on its way to (2000, 1500); the view has to turn round and end at
    // the new place.
    player->set_position({1000, 800});
    frames(300);
    EXPECT_FALSE(camera->adjusting);
    expect_near(camera->get_position(), {1000, 800}, "the marker's new place", 0.5);
}

TEST_F(CameraTest, GlideDuringADragReportsAtOnce) {
    drag_by({-10, 0});
    const Vector2 before = camera->get_position();
    // A drag is under way, so the glide is not begun, but camstable is still emitted at once;
    // otherwise whoever waits for it would wait without end.
    camera->adjustcam(Vector2(2500, 2000));
    EXPECT_FALSE(camera->adjusting);
    EXPECT_EQ(stable, 1);
    expect_near(camera->get_position(), before, "no step taken");
}

TEST_F(CameraTest, MovecamGlidesEvenWithPanningOffAndHandsBackTheGame) {
    GameState& gs = gamestate();
    // Panning is off, which normally holds a glide back; the status "movecam" lets it run all the
    // same, and its end sets the status to "game".
    gs.camdragon = false;
    gs.gamestatus = "movecam";
    player->set_position({2200, 1400});
    // The signal gives no point, so the glide takes its target from the player marker.
    gs.adjustcam.emit();
    frames(300);
    EXPECT_EQ(gs.gamestatus, "game");
    EXPECT_EQ(stable, 1);
    expect_near(camera->get_position(), {2200, 1400}, "glide in movecam", 0.5);
}

// The glide to the player marker after a zone load must not pull the view back from a move
// asked for while it runs: a point to look at, or a nudge while an object is carried (the glide
// waits while panning is off and would resume once the carry ends).
TEST_F(CameraTest, AMoveDuringAGlideEndsTheGlideWhereTheMoveLeftTheView) {
    struct Case { const char* what; CameraMove move; bool carrying; };
    const Case cases[] = {
        {"a point", CameraMove::to(Vector2(2600, 1800)), false},
        {"a nudge while carrying", CameraMove::toward("right"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameState& gs = gamestate();
        camera->set_position({1500, 1000});
        player->set_position({800, 700});
        camera->adjustcam(Vector2(800, 700));
        frames(5);
        // The case means nothing unless the glide is still running when the move arrives, so the
        // test stops here if it has already ended.
        ASSERT_TRUE(camera->adjusting);
        stable = 0;
        // While an object is carried panning is off and the glide only waits. It has to be ended
        // by the move, not just paused, or it would go on once panning returns.
        gs.camdragon = !c.carrying;
        gs.cameramove.emit(c.move);
        // A nudge moves the view inside the emit, so its end can be read off at once; a move to a
        // point takes time, so there the point itself is the end.
        const Vector2 end = c.move.point ? *c.move.point : camera->get_position();
        // Longer than the half second a move to a point takes; the full second after it gives a
        // glide left alive the time to pull the view away.
        run_for(0.6);
        gs.camdragon = true;  // the carry ends
        run_for(1.0);
        EXPECT_FALSE(camera->adjusting);
        EXPECT_EQ(stable, 1) << "whoever waited for the glide hears of its end";
        expect_near(camera->get_position(), end, "where the move left the view", 0.5);
    }
}

TEST_F(CameraTest, MoveToAPointTakesHalfASecondWithoutClamping) {
    gamestate().cameramove.emit(CameraMove::to(Vector2(-2000, -2000)));
    // Both targets are set as soon as the signal is emitted, before the view has moved.
    expect_near(camera->pantarget, {-2000, -2000}, "pantarget");
    expect_near(camera->targetpos, {-2000, -2000}, "targetpos");
    run_for(0.25);
    // Half of the half second covers half of the way: from (1500, 1000) by (-1750, -1500) to
    // (-250, -500).
    expect_near(camera->get_position(), {-250, -500}, "even speed", 1e-3);
    run_for(0.25);
    expect_near(camera->get_position(), {-2000, -2000}, "arrived, past the limits");
}

TEST_F(CameraTest, NudgesMoveTowardAnEdgeAndStayInsideTheLimits) {
    struct Case { CameraMove move; double zoom; Vector2 to; };
    // Without a given force a nudge is 15 x zoom, cut to its whole part: at zoom 1.38 that is
    // 20.7, so 20 px. A force of 5000 ends at the limit less half the view, which at zoom 2 is 320
    // px instead of 640.
    const Case cases[] = {
        {CameraMove::toward("right"), 1.0, {1515, 1000}},
        {CameraMove::toward("left"), 2.0, {1470, 1000}},
        {CameraMove::toward("left"), 1.38, {1480, 1000}},  // the whole part of 15 x zoom
        {CameraMove::toward("top", 40), 1.0, {1500, 960}},
        {CameraMove::toward("bottom", 5000), 1.0, {1500, 3400 - 360}},
        {CameraMove::toward("right", 5000), 2.0, {3500 - 320, 1000}},
    };
    for (const Case& c : cases) {
        camera->set_position({1500, 1000});
        // setzoom takes 2.0 although the wheel stops below 1.4 in this window; the range binds the
        // steps, not this call.
        camera->setzoom(c.zoom);
        gamestate().cameramove.emit(c.move);
        expect_near(camera->get_position(), c.to, c.move.edge);
        expect_near(camera->pantarget, c.to, "pantarget follows");
    }
}

TEST_F(CameraTest, MalformedMoveRequestsAreReportedAndIgnored) {
    // A request with neither point nor edge, an unknown edge, and points with one bad coordinate.
    // NAN makes every ordered comparison false, so clamping alone would not catch it.
    const CameraMove cases[] = {CameraMove{}, CameraMove::toward("sideways"), CameraMove::to(Vector2(NAN, 3)),
                                CameraMove::to(Vector2(2, INFINITY))};
    for (const CameraMove& move : cases) {
        mv::ConsoleCapture console;
        gamestate().cameramove.emit(move);
        EXPECT_TRUE(console.contains("cameramove")) << move.edge;
        // Outlasts the half second of a move to a point, so a move that was reported but still
        // begun would show.
        run_for(0.6);
        expect_near(camera->get_position(), {1500, 1000}, move.edge);
    }
    mv::ConsoleCapture console;
    // A bad force does not void the request: the edge is valid, so the nudge is made with the
    // default of 15.
    gamestate().cameramove.emit(CameraMove::toward("right", NAN));
    EXPECT_TRUE(console.contains("force"));
    expect_near(camera->get_position(), {1515, 1000}, "the default force");
}

TEST_F(CameraTest, CameradragFalseStopsADragUnderAPanel) {
    drag_by({-20, 0});
    gamestate().cameradrag.emit(false);
    const Vector2 before = camera->get_position();
    // The button is still held, so this motion shows that a stopped drag does not start again by
    // itself.
    motion({600, 360}, {-20, 0});
    frames(5);
    expect_near(camera->get_position(), before, "no drag");
}

TEST_F(CameraTest, InputIsIgnoredWithAPadInAPanelOrWhilePanningIsOff) {
    struct Case { const char* label; bool pad; const char* status; bool camdragon; };
    const Case cases[] = {
        {"pad", true, "game", true}, {"dialog", false, "dialog", true}, {"object carried", false, "game", false}};
    for (const Case& c : cases) {
        GameState& gs = gamestate();
        gs.joypadon = c.pad;
        gs.gamestatus = c.status;
        gs.camdragon = c.camdragon;
        camera->camsettings();
        camera->set_position({1500, 1000});
        // Read after camsettings(), so that only a change made by the input below counts.
        const double zoom = camera->zoomlevel();
        // One input of each kind follows: mouse drag, wheel, key, stick, pad button and finger. In
        // the pad case the stick and the pad button leave the camera alone too.
        drag_by({-30, 0});
        wheel(mv::MOUSE_BUTTON_WHEEL_UP);
        key(SDLK_d, true);
        send(mv::InputEventJoypadMotion::make(0, mv::JOY_AXIS_LEFT_X, 1.0));
        send(mv::InputEventJoypadButton::make(0, mv::JOY_BUTTON_DPAD_DOWN, true));
        touch(0, {600, 300}, true);
        fingerdrag(0, {580, 300}, {-20, 0});
        run_for(0.5);
        expect_near(camera->get_position(), {1500, 1000}, c.label);
        EXPECT_DOUBLE_EQ(camera->zoomlevel(), zoom) << c.label;
        // What is still held has to be let go, or it would reach into the next case, where another
        // reason for ignoring input is tested.
        key(SDLK_d, false);
        left(false);
        touch(0, {580, 300}, false);
        send(mv::InputEventJoypadMotion::make(0, mv::JOY_AXIS_LEFT_X, 0.0));
        send(mv::InputEventJoypadButton::make(0, mv::JOY_BUTTON_DPAD_DOWN, false));
    }
    // The first case captured the pointer, and the two later ones, with the pad off, did not give
    // it back.
    EXPECT_EQ(mv::Input::get_mouse_mode(), mv::MouseMode::Captured) << "hidden and captured in pad mode";
}

TEST_F(CameraTest, PhonePansWithOneFingerAndZoomsWithTwo) {
    gamestate().mobilephone = true;
    touch(0, {500, 300}, true);
    fingerdrag(0, {490, 300}, {-10, 0});
    EXPECT_TRUE(camera->dragging);
    frames(1);
    expect_near(camera->get_position(), {1525, 1000}, "one finger pans");
    // Finger 0 stays down, so the drag is ended by hand to begin the two-finger part from rest.
    camera->dragging = false;

    touch(1, {700, 300}, true);
    fingerdrag(1, {710, 300}, {10, 0});  // 220 apart, from 0: apart
    EXPECT_TRUE(camera->zooming);
    // On a phone, fingers moving apart zoom in: 30% of the way to 1.1 times the zoom, here 1 + 0.1
    // x 0.3. The first distance counts as growth because it is compared with 0.
    EXPECT_NEAR(camera->zoomlevel(), 1.03, 1e-9);
    fingerdrag(1, {712, 300}, {2, 0});  // under 5 px: no step
    EXPECT_NEAR(camera->zoomlevel(), 1.03, 1e-9);
    fingerdrag(1, {730, 300}, {18, 0});
    // The fingers are now 240 apart, well over the 5 px threshold: 1.03 aims at 1.133 and goes 30%
    // of the way, to 1.0609.
    EXPECT_NEAR(camera->zoomlevel(), 1.03 + (1.03 * 1.1 - 1.03) * 0.3, 1e-9);
    const double z = camera->zoomlevel();
    fingerdrag(1, {650, 300}, {-80, 0});  // closer
    // The distance falls from 240 to 160, so the aim is 0.9 times the zoom, again with 30% of the
    // way taken.
    EXPECT_NEAR(camera->zoomlevel(), z + (z * 0.9 - z) * 0.3, 1e-9);

    // One finger lifted: the first move ends the pinch, the next pans.
    touch(1, {650, 300}, false);
    const Vector2 before = camera->get_position();
    fingerdrag(0, {480, 300}, {-10, 0});
    EXPECT_FALSE(camera->zooming);
    EXPECT_FALSE(camera->dragging);
    fingerdrag(0, {470, 300}, {-10, 0});
    EXPECT_TRUE(camera->dragging);
    frames(1);
    // Only the direction is checked, because the zoom is no longer 1 and the step depends on it.
    EXPECT_GT(camera->get_position().x, before.x);
}

TEST_F(CameraTest, PhoneMiniTutorialBlocksTheTwoFingerGesture) {
    gamestate().mobilephone = true;
    // With this entry in the tutorial neither finger has an effect: the spread does not zoom, and
    // the long move of the first finger does not turn into a pan.
    gamestate().tutorial = mv::Array{"minituto-phase2"};
    touch(0, {500, 300}, true);
    touch(1, {700, 300}, true);
    fingerdrag(1, {760, 300}, {60, 0});
    fingerdrag(0, {400, 300}, {-100, 0});
    frames(5);
    EXPECT_DOUBLE_EQ(camera->zoomlevel(), 1.0);
    EXPECT_FALSE(camera->zooming);
    EXPECT_FALSE(camera->dragging);
    expect_near(camera->get_position(), {1500, 1000}, "no pan");
}

TEST_F(CameraTest, TouchscreenComputerZoomsOutOnSpreadAndInOnPinch) {
    // mobilephone is not set here, so the other gesture applies: it aims at the ends of the zoom
    // range instead of a multiple of the current zoom, and the directions are reversed.
    touch(0, {500, 300}, true);
    touch(1, {700, 300}, true);
    fingerdrag(0, {490, 300}, {-10, 0});  // only one finger's place known yet
    EXPECT_DOUBLE_EQ(camera->zoomlevel(), 1.0);
    fingerdrag(1, {710, 300}, {10, 0});  // 220 apart: toward the minimum
    EXPECT_TRUE(camera->zooming);
    // 30% of the way from 1.0 to the minimum of 0.5 gives 0.85; the pinch below then goes 30% of
    // the way from there to 1.4, to 1.015.
    EXPECT_NEAR(camera->zoomlevel(), 1.0 + (0.5 - 1.0) * 0.3, 1e-9);
    fingerdrag(1, {600, 300}, {-110, 0});  // 110 apart: toward the maximum
    EXPECT_NEAR(camera->zoomlevel(), 0.85 + (1.4 - 0.85) * 0.3, 1e-9);
    touch(1, {600, 300}, false);
    // Here lifting a finger ends the gesture at once, while on the phone it takes the next move.
    EXPECT_FALSE(camera->zooming);
}

TEST_F(CameraTest, PointerOverAPanelNeitherDragsNorZoomsTheView) {
    // Without the GUI installed the panel would not take the pointer events, and the test would
    // say nothing about who gets them first.
    mv::install_gui(*tree);
    auto* hud = tree->current_scene()->create_child<mv::CanvasLayer>("UI");
    auto* panel = hud->create_child<mv::Panel>("Panel");
    // Covers (100, 100) but not the window's centre, so the same wheel turn and press can be tried
    // on the panel and beside it.
    panel->set_rect(mv::Rect2(0, 0, 300, 300));
    frames(1);
    wheel(mv::MOUSE_BUTTON_WHEEL_UP, {100, 100});
    EXPECT_DOUBLE_EQ(camera->zoomlevel(), 1.0);
    left(true, {100, 100});
    EXPECT_FALSE(camera->dragging);
    left(false, {100, 100});
    // Beside the panel the world gets them.
    wheel(mv::MOUSE_BUTTON_WHEEL_UP, {640, 360});
    EXPECT_DOUBLE_EQ(camera->zoomlevel(), 1.05);
    left(true, {640, 360});
    EXPECT_TRUE(camera->dragging);
}

// The whole program, headless: SDL events go through the real loop to the camera.
TEST(CameraInTheRunningGame, WheelAndKeysFromSdlMoveTheView) {
    // mkdtemp writes the final name into this array, so it has to be writable and not a string
    // literal.
    char tmpl[] = "/tmp/miravel-camera-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    {
        // The block ends the App's life before the directory it was given is removed below.
        AppOptions o;
        o.headless = true;
        o.zone = "home";  // past the title screen
        o.res_dir = MIRAVEL_RES_DIR;
        o.user_dir = dir + "/user";
        // Has to come before start(), so that the consent is already in the user directory when
        // the App starts.
        miravel::test::give_consent(o.user_dir);
        App app(o);
        ASSERT_TRUE(app.start());
        // Puts the test scene, with its spawn point at (1500, 1000), in place of the one the App
        // started with; the camera is looked up only afterwards.
        app.tree().set_current_scene(miravel::test::make_game_skeleton({1500, 1000}));
        auto* cam = app.tree().get_node_as<GameCamera>("Game/Camera");
        ASSERT_NE(cam, nullptr);
        EXPECT_DOUBLE_EQ(cam->zoomlevel(), 1.0) << "a 1280 x 720 window";

        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = -1;
        e.wheel.preciseY = -1;
        e.wheel.mouseX = 640;
        e.wheel.mouseY = 360;
        SDL_PushEvent(&e);
        // A pushed event only waits in SDL's queue until a frame polls it; after this one the
        // wheel has taken a single step, from 1.0 to 0.95.
        app.frame(1.0 / 60);
        EXPECT_DOUBLE_EQ(cam->zoomlevel(), 0.95);

        SDL_Event k{};
        k.type = SDL_KEYDOWN;
        k.key.state = SDL_PRESSED;
        k.key.keysym.sym = SDLK_d;
        k.key.keysym.scancode = SDL_SCANCODE_D;
        SDL_PushEvent(&k);
        // 30 frames of 1/60 s hold the key for half a second, which at 1200 px per second makes
        // the 600 px checked below.
        for (int i = 0; i < 30; ++i) app.frame(1.0 / 60);
        k.type = SDL_KEYUP;
        k.key.state = SDL_RELEASED;
        SDL_PushEvent(&k);
        // Delivers the release; this frame must not add to the way, since the check allows no more
        // than 1e-6.
        app.frame(1.0 / 60);
        EXPECT_NEAR(cam->get_position().x, 1500 + 600, 1e-6);
        EXPECT_NEAR(cam->get_position().y, 1000, 1e-6);
    }
    mv::Input::attach_tree(nullptr);  // later tests push into their own trees
    std::filesystem::remove_all(dir);
}
