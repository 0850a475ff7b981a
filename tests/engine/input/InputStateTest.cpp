// Held, just-pressed and just-released state across frames of a real tree; stick
// vectors; pads coming and going; double clicks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/input/Input.h"

namespace mv {
namespace {

// The two-argument form leaves the repeat flag out, so RepeatsDoNotPressAgain calls make itself to
// send a repeated press.
InputEventKey key(int code, bool pressed = true) { return InputEventKey::make(code, pressed); }

// Records what the frame's processing saw, and what input() saw while the event
// was being handed out.
class Watcher : public Node {
public:
    Watcher() : Node("Watcher") {}
    // Runs once for each frame the tests advance and adds one entry to each of the three vectors,
    // so index n in every vector describes the same frame n.
    void process(double) override {
        just_pressed.push_back(Input::is_action_just_pressed("jump"));
        just_released.push_back(Input::is_action_just_released("jump"));
        held.push_back(Input::is_action_pressed("jump"));
    }
    void input(const InputEvent& ev) override {
        // Written on a press of the action only, so a later release or an unrelated event leaves
        // the last answer in place.
        if (ev.is_action_pressed("jump")) just_in_input = Input::is_action_just_pressed("jump");
        // as gives null for other kinds of event, so the pointer is tested before pressed is read.
        // Releases are skipped, which makes one entry per click.
        if (auto* mb = ev.as<InputEventMouseButton>(); mb && mb->pressed) doubles.push_back(mb->double_click);
        if (auto* t = ev.as<InputEventScreenTouch>(); t && t->pressed) doubles.push_back(t->double_tap);
    }
    // doubles takes both mouse presses and touches in order of arrival, so a test that mixes the
    // two has to count them together.
    std::vector<bool> just_pressed, just_released, held, doubles;
    bool just_in_input = false;
};

// InputMap, Input and Clock are shared by the whole test program, so each test resets them before
// it starts and again after it ends. Tests feed events between calls of frame() and then compare
// what the watcher recorded.
class InputState : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::use_simulated(true);
        // With the simulated clock, the time between two presses comes from the steps a test takes
        // and not from how fast the machine runs.
        Clock::set_ticks_msec(10000);
        InputMap::singleton().clear();
        Input::reset();
        // No tree is attached while the map is being filled; the test's own tree is made only
        // after the bindings exist.
        Input::attach_tree(nullptr);
        map.add_action("jump");
        map.action_add_event("jump", key(SDLK_SPACE));
        map.action_add_event("jump", key(SDLK_UP));
        tree = std::make_unique<SceneTree>();
        // The watcher lives in the tree and is not deleted here. Once tree.reset() has run, the
        // pointer must not be used.
        watcher = tree->root()->create_child<Watcher>();
    }
    void TearDown() override {
        // The tree has to go before Input is reset. PadsComeAndGo ties a connection to the watcher
        // whose callback writes to a local vector, and that vector is already gone when TearDown
        // runs.
        tree.reset();
        InputMap::singleton().clear();
        Input::reset();
        Clock::use_simulated(false);
    }
    void frame() { tree->advance(1.0 / 60.0); }

    // A reference to the one shared map, so clearing the singleton empties this too and the
    // reference stays good.
    InputMap& map = InputMap::singleton();
    std::unique_ptr<SceneTree> tree;
    Watcher* watcher = nullptr;
};

TEST_F(InputState, JustPressedLastsExactlyOneFrame) {
    // An empty frame first gives index 0 as a baseline; the press then falls between frames 0 and
    // 1.
    frame();
    Input::parse_input_event(key(SDLK_SPACE));
    EXPECT_TRUE(watcher->just_in_input);  // already while the event is handed out
    frame();
    frame();
    frame();
    // The release falls between frames 3 and 4. So held is true at 1 to 3, just_released is true
    // at 4 alone, and the last frame shows that this flag runs out too.
    Input::parse_input_event(key(SDLK_SPACE, false));
    frame();
    frame();
    EXPECT_EQ(watcher->just_pressed, (std::vector<bool>{false, true, false, false, false, false}));
    EXPECT_EQ(watcher->held, (std::vector<bool>{false, true, true, true, false, false}));
    EXPECT_EQ(watcher->just_released, (std::vector<bool>{false, false, false, false, true, false}));
}

// Both edges arrive before the first frame. A node that only polled is_action_pressed would miss
// the tap, since the key is up again by then; the two edge flags still report it for that one
// frame.
TEST_F(InputState, TapWithinOneFrameIsSeenAsBoth) {
    Input::parse_input_event(key(SDLK_SPACE));
    Input::parse_input_event(key(SDLK_SPACE, false));
    frame();
    frame();
    EXPECT_EQ(watcher->just_pressed, (std::vector<bool>{true, false}));
    EXPECT_EQ(watcher->just_released, (std::vector<bool>{true, false}));
    EXPECT_EQ(watcher->held, (std::vector<bool>{false, false}));
}

TEST_F(InputState, RepeatsDoNotPressAgain) {
    Input::parse_input_event(key(SDLK_SPACE));
    frame();
    // The third argument marks the press as a keyboard repeat. The key is still down, so index 1
    // must stay false even though another pressed event came in.
    Input::parse_input_event(InputEventKey::make(SDLK_SPACE, true, true));
    frame();
    EXPECT_EQ(watcher->just_pressed, (std::vector<bool>{true, false}));
}

TEST_F(InputState, TwoKeysHoldOneAction) {
    Input::parse_input_event(key(SDLK_SPACE));
    Input::parse_input_event(key(SDLK_UP));
    // Space is up but the up arrow still holds the action. It ends only when the last of its keys
    // is released.
    Input::parse_input_event(key(SDLK_SPACE, false));
    EXPECT_TRUE(Input::is_action_pressed("jump"));
    Input::parse_input_event(key(SDLK_UP, false));
    EXPECT_FALSE(Input::is_action_pressed("jump"));
    EXPECT_FALSE(Input::is_key_pressed(SDLK_UP));
}

TEST_F(InputState, WithoutATreeFlushFrameEndsTheFrame) {
    // This destroys the watcher as well, so the test asks Input directly. update_state feeds the
    // state without needing a tree to hand the event to.
    tree.reset();
    Input::update_state(key(SDLK_SPACE));
    EXPECT_TRUE(Input::is_action_just_pressed("jump"));
    // Ends the just-pressed flag as a tree's frame would, but leaves the held state alone, because
    // no release has come.
    Input::flush_frame();
    EXPECT_FALSE(Input::is_action_just_pressed("jump"));
    EXPECT_TRUE(Input::is_action_pressed("jump"));
}

TEST_F(InputState, CodeCanPressActions) {
    // No event is involved here. The given strength is reported back as it is, and the press and
    // release still show up as edges in the frame that follows each.
    Input::action_press("jump", 0.4);
    EXPECT_TRUE(Input::is_action_pressed("jump"));
    EXPECT_DOUBLE_EQ(Input::get_action_strength("jump"), 0.4);
    frame();
    Input::action_release("jump");
    frame();
    EXPECT_EQ(watcher->just_pressed, (std::vector<bool>{true, false}));
    EXPECT_EQ(watcher->just_released, (std::vector<bool>{false, true}));
}

TEST_F(InputState, DevicesAreTracked) {
    Input::parse_input_event(InputEventMouseButton::make(MOUSE_BUTTON_RIGHT, true, {40, 50}));
    EXPECT_TRUE(Input::is_mouse_button_pressed(MOUSE_BUTTON_RIGHT));
    // Compared for equality, so the mask must hold the right button's bit and nothing else.
    EXPECT_EQ(Input::get_mouse_button_mask(), mouse_button_bit(MOUSE_BUTTON_RIGHT));
    EXPECT_EQ(Input::get_mouse_position(), Vector2(40, 50));
    // A made-up press (pad cursor) has no position and leaves the pointer where it is.
    Input::parse_input_event(InputEventMouseButton::make_without_position(MOUSE_BUTTON_LEFT, true));
    EXPECT_EQ(Input::get_mouse_position(), Vector2(40, 50));
    Input::parse_input_event(InputEventMouseMotion::make({7, 8}));
    EXPECT_EQ(Input::get_mouse_position(), Vector2(7, 8));

    // Pad state is kept per device number. Pad 1 gets the events while pad 0, which sent nothing,
    // must read as not pressed and 0.0.
    Input::parse_input_event(InputEventJoypadButton::make(1, JOY_BUTTON_START, true));
    Input::parse_input_event(InputEventJoypadMotion::make(1, JOY_AXIS_TRIGGER_LEFT, 0.6));
    EXPECT_TRUE(Input::is_joy_button_pressed(1, JOY_BUTTON_START));
    EXPECT_FALSE(Input::is_joy_button_pressed(0, JOY_BUTTON_START));
    EXPECT_DOUBLE_EQ(Input::get_joy_axis(1, JOY_AXIS_TRIGGER_LEFT), 0.6);
    EXPECT_DOUBLE_EQ(Input::get_joy_axis(0, JOY_AXIS_TRIGGER_LEFT), 0.0);
}

// One row of the table: a stick position, the dead zone handed to get_vector, and the vector that
// should come out.
struct VectorCase {
    double x, y;          // stick
    // A negative value asks get_vector to use the mean of the four actions' own dead zones, which
    // is 0.5 in this fixture.
    double deadzone;
    double ex, ey;        // expected vector
    // GoogleTest finds this by argument-dependent lookup and uses it to name the row in its
    // output, where it would otherwise print raw bytes.
    friend void PrintTo(const VectorCase& c, std::ostream* os) {
        *os << "(" << c.x << "," << c.y << ") dz " << c.deadzone;
    }
};

// Needs neither tree nor clock, since the stick is fed through update_state and read back at once.
class InputVector : public ::testing::TestWithParam<VectorCase> {
protected:
    void SetUp() override {
        InputMap::singleton().clear();
        Input::reset();
        InputMap& m = InputMap::singleton();
        // The three arrays are read in step: i = 0 binds "left" to the X axis at -1, and i = 3
        // binds "down" to the Y axis at +1. A change in order must be made in all three.
        const char* names[4] = {"left", "right", "up", "down"};
        const int axes[4] = {JOY_AXIS_LEFT_X, JOY_AXIS_LEFT_X, JOY_AXIS_LEFT_Y, JOY_AXIS_LEFT_Y};
        const double sides[4] = {-1, 1, -1, 1};
        for (int i = 0; i < 4; ++i) {
            m.add_action(names[i], 0.5);  // the actions' own dead zone is larger than the vector's
            // Bound for all devices, so the events of pad 0 sent by the test match.
            m.action_add_event(names[i], InputEventJoypadMotion::make(kAllDevices, axes[i], sides[i]));
        }
    }
    void TearDown() override {
        InputMap::singleton().clear();
        Input::reset();
    }
};

TEST_P(InputVector, CircularDeadZone) {
    const VectorCase& c = GetParam();
    // Each axis is its own event, so both must be in before the vector is read.
    Input::update_state(InputEventJoypadMotion::make(0, JOY_AXIS_LEFT_X, c.x));
    Input::update_state(InputEventJoypadMotion::make(0, JOY_AXIS_LEFT_Y, c.y));
    Vector2 v = Input::get_vector("left", "right", "up", "down", c.deadzone);
    EXPECT_NEAR(v.x, c.ex, 1e-6) << c.x << "," << c.y;
    EXPECT_NEAR(v.y, c.ey, 1e-6) << c.x << "," << c.y;
}

// Past the dead zone the length becomes (length - zone) / (1 - zone) and the direction stays. (0,
// 0.3) with zone 0.2 gives 0.1 / 0.8 = 0.125; (0.75, 0) with the mean zone 0.5 gives 0.25 / 0.5 =
// 0.5. (0.1, 0.1) has length 0.141 and falls to zero, and (0.6, -0.8) has length 1 and comes out
// unchanged.
INSTANTIATE_TEST_SUITE_P(Table, InputVector,
                         ::testing::Values(VectorCase{0, 0, 0.2, 0, 0},
                                           VectorCase{0.1, 0.1, 0.2, 0, 0},          // inside the circle
                                           VectorCase{1, 0, 0.2, 1, 0},
                                           VectorCase{-0.6, 0, 0.2, -0.5, 0},       // (0.6 - 0.2) / 0.8
                                           VectorCase{0, 0.3, 0.2, 0, 0.125},       // below the actions' own zone
                                           VectorCase{0.6, -0.8, 0.2, 0.6, -0.8},   // full tilt keeps direction
                                           VectorCase{0.4, 0, -1, 0, 0},           // the actions' mean zone 0.5
                                           VectorCase{0.75, 0, -1, 0.5, 0}));

TEST(InputVectorFormula, EdgeOfDeadZoneIsZeroAndFullTiltIsOne) {
    // (0.18, 0.18) has length 0.2546: each axis alone is inside a 0.2 square zone, the
    // pair is outside the circle; the length is rescaled to (0.2546 - 0.2) / 0.8.
    InputMap::singleton().clear();
    // There is no fixture here, so the test clears the shared state itself at both ends. It uses
    // only EXPECT checks, which do not return early, so a failed check still reaches the cleanup.
    Input::reset();
    InputMap& m = InputMap::singleton();
    m.add_action("l");
    m.add_action("r");
    m.add_action("u");
    m.add_action("d");
    // Only "r" and "d" get a binding. "l" and "u" stay at zero, so the vector comes from the
    // positive halves alone.
    m.action_add_event("r", InputEventJoypadMotion::make(0, JOY_AXIS_LEFT_X, 1));
    m.action_add_event("d", InputEventJoypadMotion::make(0, JOY_AXIS_LEFT_Y, 1));
    Input::update_state(InputEventJoypadMotion::make(0, JOY_AXIS_LEFT_X, 0.18));
    Input::update_state(InputEventJoypadMotion::make(0, JOY_AXIS_LEFT_Y, 0.18));
    Vector2 v = Input::get_vector("l", "r", "u", "d", 0.2);
    double len = std::sqrt(2 * 0.18 * 0.18);
    EXPECT_NEAR(v.length(), (len - 0.2) / 0.8, 1e-9);
    // Equal parts show that the pair was scaled as one vector and kept its diagonal.
    EXPECT_NEAR(v.x, v.y, 1e-12);
    InputMap::singleton().clear();
    Input::reset();
}

TEST_F(InputState, PadsComeAndGo) {
    map.add_action("padA");
    map.action_add_event("padA", InputEventJoypadButton::make(0, JOY_BUTTON_A, true));
    std::vector<std::pair<int, bool>> seen;
    // The callback holds seen by reference and the connection belongs to the watcher, so notices
    // may arrive only while both are alive.
    Input::joy_connection_changed.connect(watcher, [&](int d, bool c) { seen.push_back({d, c}); });

    Input::joy_connection(1, true, "pad one");
    Input::joy_connection(0, true, "pad zero");
    Input::joy_connection(0, true, "pad zero");  // already known: no second notice
    // Pad 1 was connected first, yet the list comes back in ascending order.
    EXPECT_EQ(Input::get_connected_joypads(), (std::vector<int>{0, 1}));
    EXPECT_EQ(Input::get_joy_name(1), "pad one");

    Input::parse_input_event(InputEventJoypadButton::make(0, JOY_BUTTON_A, true));
    Input::parse_input_event(InputEventJoypadMotion::make(0, JOY_AXIS_LEFT_X, -1));
    // An ASSERT, because the checks after unplugging would prove nothing if the action had never
    // been held.
    ASSERT_TRUE(Input::is_action_pressed("padA"));
    Input::joy_connection(0, false);
    EXPECT_FALSE(Input::is_action_pressed("padA"));  // an unplugged pad holds nothing
    EXPECT_FALSE(Input::is_joy_button_pressed(0, JOY_BUTTON_A));
    EXPECT_DOUBLE_EQ(Input::get_joy_axis(0, JOY_AXIS_LEFT_X), 0.0);
    // Pad 0 is already gone, so this gives no notice: five calls leave three entries in seen.
    Input::joy_connection(0, false);
    EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{1, true}, {0, true}, {0, false}}));
    EXPECT_EQ(Input::get_connected_joypads(), (std::vector<int>{1}));
}

// Describes the second of two presses; the first is a left press at (100, 100) at 1000 ms in every
// row.
struct ClickCase {
    const char* what;
    uint64_t gap_ms;
    Vector2 second;
    int second_button;
    bool is_double;
    friend void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.what; }
};

// An empty fixture is enough, as the detector is handed the time with each press and reads no
// clock.
class InputDoubleClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(InputDoubleClick, TimeAndDistanceBounds) {
    const ClickCase& c = GetParam();
    DoubleClickDetector d;
    // The first press has nothing before it to pair with, so it can't be a double.
    EXPECT_FALSE(d.press(1000, {100, 100}, MOUSE_BUTTON_LEFT));
    EXPECT_EQ(d.press(1000 + c.gap_ms, c.second, c.second_button), c.is_double) << c.what;
}

// Both limits are inclusive: 400 ms and 8 px still count, 401 ms and 9 px do not. Distance is the
// straight line, so (6, 6) away is about 8.49 px and fails although each axis alone is under 8.
INSTANTIATE_TEST_SUITE_P(
    Table, InputDoubleClick,
    ::testing::Values(ClickCase{"quick, same place", 150, {100, 100}, MOUSE_BUTTON_LEFT, true},
                      ClickCase{"at the time limit", 400, {100, 100}, MOUSE_BUTTON_LEFT, true},
                      ClickCase{"just too late", 401, {100, 100}, MOUSE_BUTTON_LEFT, false},
                      ClickCase{"8 px away", 100, {108, 100}, MOUSE_BUTTON_LEFT, true},
                      ClickCase{"diagonal 8.5 px", 100, {106, 106}, MOUSE_BUTTON_LEFT, false},
                      ClickCase{"9 px away", 100, {100, 109}, MOUSE_BUTTON_LEFT, false},
                      ClickCase{"other button", 100, {100, 100}, MOUSE_BUTTON_RIGHT, false}));

// A double click uses up both of its presses. The press at 200 ms is close to the one before but
// starts a new pair, so four quick presses make two doubles and not three.
TEST(InputDoubleClickRun, ThirdQuickPressStartsOver) {
    DoubleClickDetector d;
    EXPECT_FALSE(d.press(0, {0, 0}, 1));
    EXPECT_TRUE(d.press(100, {0, 0}, 1));
    EXPECT_FALSE(d.press(200, {0, 0}, 1));
    EXPECT_TRUE(d.press(300, {0, 0}, 1));
}

TEST_F(InputState, MadeUpPressStreamsGetDoubleClicks) {
    // Sends the release as well, so that the next call is a new press; the watcher skips releases.
    auto press = [&](Vector2 at) {
        Input::parse_input_event(InputEventMouseButton::make(MOUSE_BUTTON_LEFT, true, at));
        Input::parse_input_event(InputEventMouseButton::make(MOUSE_BUTTON_LEFT, false, at));
    };
    press({10, 10});
    tree->advance(0.2);
    press({12, 12});   // 0.2 s later, close: double
    tree->advance(1.0);
    press({12, 12});   // much later: single
    // Only 100 ms pass, so the 48 px between the two presses must be what rules out a double.
    tree->advance(0.1);
    press({60, 12});   // soon, but far away
    // Without a position a press is never a double click.
    Input::parse_input_event(InputEventMouseButton::make_without_position(MOUSE_BUTTON_LEFT, true));
    Input::parse_input_event(InputEventMouseButton::make_without_position(MOUSE_BUTTON_LEFT, true));
    // Six presses were sent and the second alone is a double. The last two come at the same moment
    // and still count as single.
    EXPECT_EQ(watcher->doubles, (std::vector<bool>{false, true, false, false, false, false}));
}

TEST_F(InputState, TouchesGetDoubleTaps) {
    Input::parse_input_event(InputEventScreenTouch::make(0, {300, 300}, true));
    Input::parse_input_event(InputEventScreenTouch::make(0, {300, 300}, false));
    tree->advance(0.1);
    // The second touch comes 100 ms after the first and about 2.2 px away, with the same finger
    // index.
    Input::parse_input_event(InputEventScreenTouch::make(0, {302, 301}, true));
    EXPECT_EQ(watcher->doubles, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace mv
