// Which events count for which actions: keys, modifiers, buttons, pad devices,
// axis directions and dead zones, and run-time rebinding.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/core/Console.h"
#include "engine/input/Input.h"
#include "tests/engine/input/InputFixture.h"

namespace mv {
namespace {

using EventFn = std::function<std::unique_ptr<InputEvent>()>;

// Wraps an event in a factory that makes a fresh clone on each call. GoogleTest copies its
// parameters, and a unique_ptr member would make MatchCase impossible to copy.
template <class T>
EventFn ev(T e) {
    return [e] { return std::unique_ptr<InputEvent>(e.clone()); };
}

// Builds a key event that is not a repeat. Presses without modifiers are the default, so the cases
// spell out only what differs.
InputEventKey key(int code, bool pressed = true, Modifiers m = {}) { return InputEventKey::make(code, pressed, false, m); }
Modifiers ctrl() {
    Modifiers m;
    m.ctrl = true;
    return m;
}

// One row of the table: an event to bind, an event to test against it, and the expected answer.
// The last three fields count only where matches is true.
struct MatchCase {
    const char* what;
    EventFn binding;
    EventFn event;
    // The axis travel at which an action counts as pressed. The limit itself is included: a value
    // of 0.5 with a dead zone of 0.5 is pressed.
    double deadzone;
    bool matches;
    // Separate from matches, because a release or a centred stick belongs to the action too; that
    // is how the action learns it has ended.
    bool pressed;
    // Travel past the dead zone, rescaled to run from 0 to 1.
    double strength;
    // Travel in the bound direction before the dead zone is applied.
    double raw;
    // GoogleTest finds this by argument lookup and prints the row's name in messages instead of
    // its raw bytes.
    friend void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.what; }
};

// Clears the program-wide map around each row, so that "act" starts without bindings left by the
// row before. The rows ask the map directly and do not touch the held state in Input.
class InputMapMatch : public ::testing::TestWithParam<MatchCase> {
protected:
    void SetUp() override { InputMap::singleton().clear(); }
    void TearDown() override { InputMap::singleton().clear(); }
};

TEST_P(InputMapMatch, EventAgainstBinding) {
    const MatchCase& c = GetParam();
    InputMap& map = InputMap::singleton();
    map.add_action("act", c.deadzone);
    // The bound event is a temporary that is gone after this statement, while the map is asked
    // about it later.
    map.action_add_event("act", *c.binding());
    auto e = c.event();
    ActionMatch m;
    // The third argument is false, so extra modifiers on the event are allowed, as the row with
    // ctrl and a plain binding expects.
    EXPECT_EQ(map.event_is_action(*e, "act", false, &m), c.matches) << c.what;
    // Without a match there is no press or strength to compare, and m is left unread.
    if (c.matches) {
        EXPECT_EQ(m.pressed, c.pressed) << c.what;
        EXPECT_NEAR(m.strength, c.strength, 1e-9) << c.what;
        EXPECT_NEAR(m.raw_strength, c.raw, 1e-9) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, InputMapMatch,
    ::testing::Values(
        MatchCase{"same key pressed", ev(key(SDLK_w)), ev(key(SDLK_w)), 0.5, true, true, 1, 1},
        MatchCase{"same key released", ev(key(SDLK_w)), ev(key(SDLK_w, false)), 0.5, true, false, 0, 0},
        MatchCase{"other key", ev(key(SDLK_w)), ev(key(SDLK_s)), 0.5, false, false, 0, 0},
        MatchCase{"plain binding takes ctrl+key", ev(key(SDLK_s)), ev(key(SDLK_s, true, ctrl())), 0.5, true, true, 1, 1},
        MatchCase{"ctrl binding refuses plain key", ev(key(SDLK_s, true, ctrl())), ev(key(SDLK_s)), 0.5, false, false, 0, 0},
        MatchCase{"ctrl binding releases without ctrl", ev(key(SDLK_s, true, ctrl())), ev(key(SDLK_s, false)), 0.5, true,
                  false, 0, 0},
        MatchCase{"left button", ev(InputEventMouseButton::make(MOUSE_BUTTON_LEFT, true, {})),
                  ev(InputEventMouseButton::make(MOUSE_BUTTON_LEFT, true, {5, 5})), 0.5, true, true, 1, 1},
        MatchCase{"left press without position", ev(InputEventMouseButton::make(MOUSE_BUTTON_LEFT, true, {})),
                  ev(InputEventMouseButton::make_without_position(MOUSE_BUTTON_LEFT, true)), 0.5, true, true, 1, 1},
        MatchCase{"right is not left", ev(InputEventMouseButton::make(MOUSE_BUTTON_LEFT, true, {})),
                  ev(InputEventMouseButton::make(MOUSE_BUTTON_RIGHT, true, {})), 0.5, false, false, 0, 0},
        MatchCase{"wheel up", ev(InputEventMouseButton::make(MOUSE_BUTTON_WHEEL_UP, true, {})),
                  ev(InputEventMouseButton::make(MOUSE_BUTTON_WHEEL_UP, true, {1, 1})), 0.5, true, true, 1, 1},
        MatchCase{"pad button on its device", ev(InputEventJoypadButton::make(1, JOY_BUTTON_A, true)),
                  ev(InputEventJoypadButton::make(1, JOY_BUTTON_A, true)), 0.5, true, true, 1, 1},
        MatchCase{"pad button on the other device", ev(InputEventJoypadButton::make(0, JOY_BUTTON_A, true)),
                  ev(InputEventJoypadButton::make(1, JOY_BUTTON_A, true)), 0.5, false, false, 0, 0},
        MatchCase{"pad button bound to all devices", ev(InputEventJoypadButton::make(kAllDevices, JOY_BUTTON_START, true)),
                  ev(InputEventJoypadButton::make(3, JOY_BUTTON_START, true)), 0.5, true, true, 1, 1},
        MatchCase{"other pad button", ev(InputEventJoypadButton::make(0, JOY_BUTTON_A, true)),
                  ev(InputEventJoypadButton::make(0, JOY_BUTTON_B, true)), 0.5, false, false, 0, 0},
        MatchCase{"key is not a pad button", ev(InputEventJoypadButton::make(0, JOY_BUTTON_A, true)),
                  ev(key(SDLK_a)), 0.5, false, false, 0, 0},
        MatchCase{"axis past dead zone", ev(InputEventJoypadMotion::make(0, JOY_AXIS_LEFT_X, -1.0)),
                  ev(InputEventJoypadMotion::make(0, JOY_AXIS_LEFT_X, -0.75)), 0.5, true, true, 0.5, 0.75},
        MatchCase{"axis inside dead zone", ev(InputEventJoypadMotion::make(0, JOY_AXIS_LEFT_X, -1.0)),
                  ev(InputEventJoypadMotion::make(0, JOY_AXIS_LEFT_X, -0.3)), 0.5, true, false, 0, 0.3},
        MatchCase{"axis at dead zone", ev(InputEventJoypadMotion::make(0, JOY_AXIS_LEFT_X, -1.0)),
                  ev(InputEventJoypadMotion::make(0, JOY_AXIS_LEFT_X, -0.5)), 0.5, true, true, 0, 0.5},
        MatchCase{"axis the other way releases", ev(InputEventJoypadMotion::make(0, JOY_AXIS_LEFT_X, -1.0)),
                  ev(InputEventJoypadMotion::make(0, JOY_AXIS_LEFT_X, 0.9)), 0.5, true, false, 0, 0},
        MatchCase{"axis back to centre", ev(InputEventJoypadMotion::make(0, JOY_AXIS_LEFT_Y, 1.0)),
                  ev(InputEventJoypadMotion::make(0, JOY_AXIS_LEFT_Y, 0.0)), 0.5, true, false, 0, 0},
        MatchCase{"small dead zone", ev(InputEventJoypadMotion::make(0, JOY_AXIS_LEFT_Y, 1.0)),
                  ev(InputEventJoypadMotion::make(0, JOY_AXIS_LEFT_Y, 0.3)), 0.2, true, true, 0.125, 0.3},
        MatchCase{"other axis", ev(InputEventJoypadMotion::make(0, JOY_AXIS_LEFT_X, 1.0)),
                  ev(InputEventJoypadMotion::make(0, JOY_AXIS_LEFT_Y, 1.0)), 0.5, false, false, 0, 0},
        MatchCase{"axis on another device", ev(InputEventJoypadMotion::make(1, JOY_AXIS_TRIGGER_LEFT, 1.0)),
                  ev(InputEventJoypadMotion::make(0, JOY_AXIS_TRIGGER_LEFT, 1.0)), 0.5, false, false, 0, 0},
        MatchCase{"trigger pulled", ev(InputEventJoypadMotion::make(kAllDevices, JOY_AXIS_TRIGGER_RIGHT, 1.0)),
                  ev(InputEventJoypadMotion::make(1, JOY_AXIS_TRIGGER_RIGHT, 1.0)), 0.5, true, true, 1, 1}));

using InputMapFixture = CleanInputTest;

// Ctrl+S triggers a plain S binding unless an exact match is asked for. The same holds whether the
// question goes to the map about one event or to Input about what is held.
TEST_F(InputMapFixture, ExactMatchNeedsTheSameModifiers) {
    map.add_action("save");
    map.action_add_event("save", key(SDLK_s));
    auto e = key(SDLK_s, true, ctrl());
    EXPECT_TRUE(map.event_is_action(e, "save", false));
    EXPECT_FALSE(map.event_is_action(e, "save", true));
    // Feeds the press into the held state. Input has to keep the modifiers with it, or the exact
    // query below could not refuse it.
    Input::update_state(e);
    EXPECT_TRUE(Input::is_action_pressed("save"));
    EXPECT_FALSE(Input::is_action_pressed("save", true));
}

TEST_F(InputMapFixture, ActionsComeAndGoAtRunTime) {
    map.add_action("a");
    map.add_action("b", 0.3);
    map.action_add_event("a", key(SDLK_a));
    map.action_add_event("a", key(SDLK_a));  // the same binding twice is kept once
    EXPECT_EQ(map.action_get_events("a").size(), 1u);
    EXPECT_EQ(map.get_actions(), (std::vector<std::string>{"a", "b"}));
    EXPECT_DOUBLE_EQ(map.action_get_deadzone("b"), 0.3);

    map.add_action("a", 0.2);  // re-adding keeps the events
    EXPECT_EQ(map.action_get_events("a").size(), 1u);
    map.erase_action("a");
    EXPECT_FALSE(map.has_action("a"));
    // Asking for the events of an unknown action gives an empty list.
    EXPECT_TRUE(map.action_get_events("a").empty());

    ConsoleCapture cap;
    auto e = key(SDLK_a);
    EXPECT_FALSE(e.is_action("a"));
    EXPECT_FALSE(Input::is_action_pressed("a"));
    // Code that polls an unknown action each frame would flood the console, so the message appears
    // once per name, however many calls ask for it.
    for (int frame = 0; frame < 5; ++frame) Input::is_action_just_pressed("a");  // polled every frame
    EXPECT_EQ(std::count_if(cap.lines().begin(), cap.lines().end(),
                            [](const std::string& l) { return l.find("no action a") != std::string::npos; }),
              1);
    // A name not yet reported still gets its own message, so the earlier one for a does not
    // silence it. Nothing is bound, because adding an event does not create the action.
    map.action_add_event("missing", key(SDLK_q));
    EXPECT_TRUE(cap.contains("no action missing"));
}

TEST_F(InputMapFixture, RebindingMovesTheActionToTheNewKey) {
    map.add_action("camera_up");
    map.action_add_event("camera_up", key(SDLK_w));
    // Removes the bindings but keeps the action itself, so the new key can be added without
    // calling add_action again.
    map.action_erase_events("camera_up");
    map.action_add_event("camera_up", key(SDLK_UP));

    Input::update_state(key(SDLK_w));
    EXPECT_FALSE(Input::is_action_pressed("camera_up"));
    // This asks the event whether it belongs to the action, while the line above asks the held
    // state. Both have to follow the new binding.
    EXPECT_FALSE(key(SDLK_w).is_action_pressed("camera_up"));
    Input::update_state(key(SDLK_w, false));
    Input::update_state(key(SDLK_UP));
    EXPECT_TRUE(Input::is_action_pressed("camera_up"));
    EXPECT_TRUE(key(SDLK_UP).is_action_pressed("camera_up"));
}

// Covers a key that goes down under the old binding and comes up under the new one.
TEST_F(InputMapFixture, KeyHeldDuringRebindingDoesNotStick) {
    map.add_action("camera_up");
    map.action_add_event("camera_up", key(SDLK_w));
    Input::update_state(key(SDLK_w));
    ASSERT_TRUE(Input::is_action_pressed("camera_up"));
    map.action_erase_events("camera_up");
    map.action_add_event("camera_up", key(SDLK_UP));
    // The released key is no longer bound to camera_up, so a release looked up only through the
    // current bindings would miss the action and leave it pressed.
    Input::update_state(key(SDLK_w, false));
    EXPECT_FALSE(Input::is_action_pressed("camera_up"));
}

TEST_F(InputMapFixture, EraseOneEventKeepsTheOthers) {
    map.add_action("padA");
    map.action_add_event("padA", InputEventJoypadButton::make(0, JOY_BUTTON_A, true));
    map.action_add_event("padA", InputEventJoypadButton::make(1, JOY_BUTTON_A, true));
    // Given with pressed false although the binding was added with true: erasing goes by device
    // and button and ignores the pressed state.
    map.action_erase_event("padA", InputEventJoypadButton::make(0, JOY_BUTTON_A, false));
    // The device is part of the binding, so the same button on pad 1 keeps working after the one
    // on pad 0 is removed.
    EXPECT_FALSE(map.event_is_action(InputEventJoypadButton::make(0, JOY_BUTTON_A, true), "padA"));
    EXPECT_TRUE(map.event_is_action(InputEventJoypadButton::make(1, JOY_BUTTON_A, true), "padA"));
}

// One key may serve several actions. Both come back in the order they were added here, and the
// action bound to another key is left out.
TEST_F(InputMapFixture, ActionsForEventInActionOrder) {
    map.add_action("ui_cancel");
    map.add_action("ui_end");
    map.add_action("other");
    map.action_add_event("ui_cancel", key(SDLK_ESCAPE));
    map.action_add_event("ui_end", key(SDLK_ESCAPE));
    map.action_add_event("other", key(SDLK_o));
    EXPECT_EQ(map.actions_for_event(key(SDLK_ESCAPE)), (std::vector<std::string>{"ui_cancel", "ui_end"}));
}

TEST_F(InputMapFixture, EchoCountsOnlyWhenAllowed) {
    map.add_action("accept");
    map.action_add_event("accept", key(SDLK_SPACE));
    // The third argument marks the press as a repeat, the kind sent while a key is held down.
    auto repeat = InputEventKey::make(SDLK_SPACE, true, true);
    // A repeat is not a press unless the caller allows it, so holding the key does not confirm
    // again and again. is_action() only asks whether the event belongs to the action and ignores
    // the repeat.
    EXPECT_FALSE(repeat.is_action_pressed("accept"));
    EXPECT_TRUE(repeat.is_action_pressed("accept", true));
    EXPECT_TRUE(repeat.is_action("accept"));
}

TEST(InputEventKey, LabelsArePrintableNames) {
    EXPECT_EQ(InputEventKey::key_label(SDLK_a), "A");
    EXPECT_EQ(InputEventKey::key_label(SDLK_SPACE), "Space");
    EXPECT_EQ(InputEventKey::key_label(SDLK_TAB), "Tab");
    EXPECT_EQ(InputEventKey::key_label(SDLK_8), "8");
    // A key without a name gives an empty label, not a placeholder text.
    EXPECT_EQ(InputEventKey::key_label(SDLK_UNKNOWN), "");
    // The member form takes the code from the event itself and gives the same kind of label.
    EXPECT_EQ(InputEventKey::make(SDLK_F11, true).key_label(), "F11");
}

TEST(InputEvent, TypeChecksAndCopies) {
    InputEventMouseButton b = InputEventMouseButton::make(MOUSE_BUTTON_LEFT, true, {3, 4});
    const InputEvent& e = b;
    EXPECT_NE(e.as<InputEventMouseButton>(), nullptr);
    // as<>() accepts base types too: a mouse button event is also an InputEventMouse. An unrelated
    // type gives null.
    EXPECT_NE(e.as<InputEventMouse>(), nullptr);
    EXPECT_EQ(e.as<InputEventKey>(), nullptr);
    EXPECT_TRUE(e.is_pressed());
    EXPECT_TRUE(e.has_pointer_position());

    // Returns a changed copy, so one event can be handed on in several coordinate systems.
    auto moved = e.xformed([](Vector2 p) { return p * 2.0; });
    EXPECT_EQ(moved->pointer_position(), Vector2(6, 8));
    EXPECT_EQ(e.pointer_position(), Vector2(3, 4));  // the original stays

    auto synthetic = InputEventMouseButton::make_without_position(MOUSE_BUTTON_LEFT, true);
    EXPECT_FALSE(synthetic.has_pointer_position());
    // The function would supply a position, but an event made without one must stay without one.
    auto same = synthetic.xformed([](Vector2) { return Vector2(100, 100); });
    EXPECT_FALSE(same->has_pointer_position());

    // make() limits the axis value, so 2.0 becomes 1.0, and the clone keeps the concrete type and
    // the device as well as the value.
    auto copy = InputEventJoypadMotion::make(1, JOY_AXIS_LEFT_Y, 2.0).clone();
    EXPECT_DOUBLE_EQ(copy->as<InputEventJoypadMotion>()->axis_value, 1.0);  // clamped
    EXPECT_EQ(copy->device, 1);
}

}  // namespace
}  // namespace mv
