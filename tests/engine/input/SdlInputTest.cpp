// SDL events to our events: button order, wheel, touch, pads (through a virtual
// game controller), and the pointer look without a window.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Console.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"

#include "tests/engine/input/InputFixture.h"

namespace mv {
namespace {

using InputSdl = CleanInputTest;

// The defaults describe a single click of an ordinary mouse. Passing SDL_TOUCH_MOUSEID as which
// gives the kind of mouse event SDL makes up from a touch.
SDL_Event mouse_button(uint32_t type, uint8_t button, int x, int y, uint8_t clicks = 1, uint32_t which = 0) {
    // Zeroed first, so a field that is not set below reads as 0 and not as leftover memory.
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.clicks = clicks;
    e.button.which = which;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// SDL counts left, middle, right, so its numbers go through a mapping by name and are not assumed
// to equal ours.
TEST_F(InputSdl, MouseButtonsInOurOrder) {
    struct Case {
        uint8_t sdl;
        int ours;
    } cases[] = {{SDL_BUTTON_LEFT, MOUSE_BUTTON_LEFT},
                 {SDL_BUTTON_RIGHT, MOUSE_BUTTON_RIGHT},
                 {SDL_BUTTON_MIDDLE, MOUSE_BUTTON_MIDDLE},
                 {SDL_BUTTON_X1, MOUSE_BUTTON_XBUTTON1}};
    for (const auto& c : cases) {
        auto out = SdlInput::translate(mouse_button(SDL_MOUSEBUTTONDOWN, c.sdl, 10, 20));
        // ASSERT stops the test here; going on would index an empty list.
        ASSERT_EQ(out.size(), 1u);
        auto* mb = out[0]->as<InputEventMouseButton>();
        ASSERT_NE(mb, nullptr);
        EXPECT_EQ(mb->button_index, c.ours);
        EXPECT_TRUE(mb->pressed);
        EXPECT_EQ(mb->position, Vector2(10, 20));
        // The mask of a press already includes the button being pressed. It is tested by bit, so
        // other buttons in it would not matter.
        EXPECT_TRUE(mb->button_mask & mouse_button_bit(c.ours));
    }
}

TEST_F(InputSdl, ClicksCountMakesDoubleClickAndTouchIsMarked) {
    auto dbl = SdlInput::translate(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, 2));
    EXPECT_TRUE(dbl[0]->as<InputEventMouseButton>()->double_click);
    // The release carries the same click count of 2, but only a press may be a double click.
    auto up = SdlInput::translate(mouse_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 1, 2));
    EXPECT_FALSE(up[0]->as<InputEventMouseButton>()->double_click);
    EXPECT_FALSE(up[0]->is_pressed());
    auto touch = SdlInput::translate(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, 1, SDL_TOUCH_MOUSEID));
    // The mark travels in device, which lets a receiver tell a touch's made-up mouse event from a
    // real mouse.
    EXPECT_EQ(touch[0]->device, kTouchMouseDevice);
}

TEST_F(InputSdl, WheelIsAPressAndARelease) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // The sign picks the wheel button and the size becomes the factor. -2 gives one press and
    // release of wheel down with factor 2.0, and not two pairs.
    e.wheel.y = -2;
    e.wheel.preciseY = -2.0f;
    e.wheel.mouseX = 30;
    e.wheel.mouseY = 40;
    auto out = SdlInput::translate(e);
    ASSERT_EQ(out.size(), 2u);
    auto* a = out[0]->as<InputEventMouseButton>();
    auto* b = out[1]->as<InputEventMouseButton>();
    EXPECT_EQ(a->button_index, MOUSE_BUTTON_WHEEL_DOWN);
    EXPECT_TRUE(a->pressed);
    EXPECT_FALSE(b->pressed);
    EXPECT_DOUBLE_EQ(a->factor, 2.0);
    EXPECT_EQ(a->position, Vector2(30, 40));
    // Wheel "presses" never hold a button down.
    for (auto& ev : out) Input::update_state(*ev);
    // The press and the release have both gone through the state by now.
    EXPECT_EQ(Input::get_mouse_button_mask(), 0);
}

TEST_F(InputSdl, KeysAndText) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_c;
    e.key.keysym.scancode = SDL_SCANCODE_C;
    // Left control alone must set the general ctrl flag and leave shift clear; repeat below must
    // arrive as echo.
    e.key.keysym.mod = KMOD_LCTRL;
    e.key.repeat = 1;
    auto out = SdlInput::translate(e);
    ASSERT_EQ(out.size(), 1u);
    auto* k = out[0]->as<InputEventKey>();
    EXPECT_EQ(k->keycode, SDLK_c);
    EXPECT_EQ(k->scancode, SDL_SCANCODE_C);
    EXPECT_TRUE(k->echo);
    EXPECT_TRUE(k->mods.ctrl);
    EXPECT_FALSE(k->mods.shift);

    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    // The letter takes two bytes in UTF-8, so the check shows that text is passed on whole and not
    // byte by byte.
    SDL_strlcpy(t.text.text, "é", sizeof t.text.text);
    auto text = SdlInput::translate(t);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0]->as<InputEventText>()->text, "é");
}

TEST_F(InputSdl, FingersBecomeTouchesInPixels) {
    // SDL gives finger positions as fractions from 0 to 1, and this size turns them into pixels:
    // 0.5 * 1000 = 500 and 0.25 * 500 = 125.
    SdlInput::set_touch_area(1000, 500);
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    // SDL's finger ids are arbitrary numbers. The translation gives each finger a small index in
    // order of landing, so 77 becomes 0 and 99 becomes 1.
    e.tfinger.fingerId = 77;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    auto down = SdlInput::translate(e);
    ASSERT_EQ(down.size(), 1u);
    auto* t = down[0]->as<InputEventScreenTouch>();
    EXPECT_EQ(t->index, 0);
    EXPECT_EQ(t->position, Vector2(500, 125));
    EXPECT_TRUE(t->pressed);

    SDL_Event second = e;
    second.tfinger.fingerId = 99;
    EXPECT_EQ(SdlInput::translate(second)[0]->as<InputEventScreenTouch>()->index, 1);

    SDL_Event move = e;
    move.type = SDL_FINGERMOTION;
    move.tfinger.dx = 0.1f;
    auto drag = SdlInput::translate(move);
    ASSERT_EQ(drag.size(), 1u);
    // The movement is scaled like the position: 0.1 * 1000 = 100. The tolerance is there because
    // 0.1f is not exactly 0.1.
    EXPECT_NEAR(drag[0]->as<InputEventScreenDrag>()->relative.x, 100, 1e-3);

    SDL_Event up = e;
    up.type = SDL_FINGERUP;
    // The translation remembers which fingers are down between calls. Both are lifted, so neither
    // keeps an index into a later test, and the motion below then belongs to no finger.
    SdlInput::translate(up);
    SDL_Event up2 = second;
    up2.type = SDL_FINGERUP;
    SdlInput::translate(up2);
    // A motion of a finger that is not down is dropped.
    EXPECT_TRUE(SdlInput::translate(move).empty());
    // The touch area also outlives the test, so it must not be left at 1000 by 500.
    SdlInput::set_touch_area(1280, 720);
}

// The numbers are written out on purpose: a change in the mapping fails here even if the constants
// change along with it. An invalid button gives -1, which is no button's number.
TEST_F(InputSdl, PadNumberingAndAxisValues) {
    EXPECT_EQ(SdlInput::button_from_sdl(SDL_CONTROLLER_BUTTON_A), 0);
    EXPECT_EQ(SdlInput::button_from_sdl(SDL_CONTROLLER_BUTTON_Y), 3);
    EXPECT_EQ(SdlInput::button_from_sdl(SDL_CONTROLLER_BUTTON_BACK), 4);
    EXPECT_EQ(SdlInput::button_from_sdl(SDL_CONTROLLER_BUTTON_START), 6);
    EXPECT_EQ(SdlInput::button_from_sdl(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), 9);
    EXPECT_EQ(SdlInput::button_from_sdl(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), 10);
    EXPECT_EQ(SdlInput::button_from_sdl(SDL_CONTROLLER_BUTTON_DPAD_UP), 11);
    EXPECT_EQ(SdlInput::button_from_sdl(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), 14);
    EXPECT_EQ(SdlInput::button_from_sdl(SDL_CONTROLLER_BUTTON_INVALID), -1);
    EXPECT_EQ(SdlInput::axis_from_sdl(SDL_CONTROLLER_AXIS_RIGHTY), 3);
    EXPECT_EQ(SdlInput::axis_from_sdl(SDL_CONTROLLER_AXIS_TRIGGERLEFT), 4);
    EXPECT_EQ(SdlInput::axis_from_sdl(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 5);
    // SDL's axis range is lopsided, -32768 to 32767, yet both ends must come out as exactly 1 in
    // size. Dividing both by 32768 would leave the positive end at 0.99997.
    EXPECT_DOUBLE_EQ(SdlInput::axis_value_from_sdl(SDL_CONTROLLER_AXIS_LEFTX, -32768), -1.0);
    EXPECT_DOUBLE_EQ(SdlInput::axis_value_from_sdl(SDL_CONTROLLER_AXIS_LEFTX, 32767), 1.0);
    EXPECT_DOUBLE_EQ(SdlInput::axis_value_from_sdl(SDL_CONTROLLER_AXIS_LEFTY, 0), 0.0);
    // A trigger rests at 0 and only goes up, so its range is 0 to 1.
    EXPECT_DOUBLE_EQ(SdlInput::axis_value_from_sdl(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767), 1.0);
    EXPECT_DOUBLE_EQ(SdlInput::axis_value_from_sdl(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0), 0.0);
}

TEST_F(InputSdl, EventsOfUnknownPadsAreDropped) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    // This field is SDL's instance id, not our pad number. No pad was opened under it, so the
    // event yields nothing.
    e.cbutton.which = 12345;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    EXPECT_TRUE(SdlInput::translate(e).empty());
}

// A virtual game controller goes through SDL's own controller layer, as a real pad would.
TEST_F(InputSdl, VirtualPadEndToEnd) {
    // A machine without controller support skips the test; it does not fail it.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0 || !SDL_IsGameController(index)) {
        // The device may have been attached without being accepted as a controller, so it is
        // detached before the subsystem is shut down.
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        GTEST_SKIP() << "no virtual game controller here";
    }
    InputMap::singleton().add_action("padA");
    // Bound to pad 0, which is the number the virtual pad must get; the ASSERT on the connected
    // pads checks that first.
    InputMap::singleton().action_add_event("padA", InputEventJoypadButton::make(0, JOY_BUTTON_A, true));
    std::vector<std::pair<int, bool>> seen;
    Object listener;  // the connection dies with it, whatever the test's outcome
    Input::joy_connection_changed.connect(&listener, [&](int d, bool c) { seen.push_back({d, c}); });

    // Updating makes SDL turn the virtual pad's state into events, and the loop then empties the
    // queue. handle passes them on to Input, unlike translate, which only returns them.
    auto pump = [] {
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) SdlInput::handle(e);
    };
    // Delivers the event that announces the new pad.
    pump();
    SdlInput::open_connected_pads();  // idempotent with the added event
    ASSERT_EQ(Input::get_connected_joypads(), (std::vector<int>{0}));
    EXPECT_EQ(Input::get_joy_name(0), "test pad");

    // The setters need the joystick itself, not its device index. SDL finds it by instance id only
    // while it is open, so this must come after the pad was opened.
    SDL_Joystick* js = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(js, nullptr);
    // Changes only the virtual device; Input learns of it with the next pump.
    SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    pump();
    EXPECT_TRUE(Input::is_action_pressed("padA"));
    EXPECT_NEAR(Input::get_joy_axis(0, JOY_AXIS_TRIGGER_RIGHT), 1.0, 1e-4);

    // The button is still down when the pad goes, so the removal alone has to release the action.
    SDL_JoystickDetachVirtual(index);
    pump();
    EXPECT_TRUE(Input::get_connected_joypads().empty());
    EXPECT_FALSE(Input::is_action_pressed("padA"));
    EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{0, true}, {0, false}}));
    // Open pads belong to the controller subsystem, so they are closed before it shuts down.
    SdlInput::close_all_pads();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

TEST_F(InputSdl, CursorPicturesWithoutAWindow) {
    // Captures the console, so that the expected message can be checked.
    ConsoleCapture cap;
    EXPECT_FALSE(Input::set_custom_mouse_cursor("/nonexistent/cursor.png", CursorShape::PointingHand));
    EXPECT_TRUE(cap.contains("cursor: cannot read"));
    EXPECT_FALSE(Input::has_custom_mouse_cursor(CursorShape::PointingHand));

    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    // The picture is 16 px wide, so columns run from 0 to 15 and a hot spot at 16 is just outside.
    EXPECT_FALSE(Input::set_custom_mouse_cursor(s, CursorShape::Drag, {16, 0}));  // hot spot outside
    EXPECT_TRUE(Input::set_custom_mouse_cursor(s, CursorShape::Drag, {3, 4}));
    // The caller still owns the surface after the call. It is freed here, and the cursor must
    // remain registered without it.
    SDL_FreeSurface(s);
    EXPECT_TRUE(Input::has_custom_mouse_cursor(CursorShape::Drag));
    Input::set_default_cursor_shape(CursorShape::Drag);
    EXPECT_EQ(Input::get_current_cursor_shape(), CursorShape::Drag);
    Input::set_mouse_mode(MouseMode::Hidden);
    EXPECT_EQ(Input::get_mouse_mode(), MouseMode::Hidden);
    Input::warp_mouse({10, 10});  // no window: nothing happens
    Input::clear_custom_mouse_cursor(CursorShape::Drag);
    EXPECT_FALSE(Input::has_custom_mouse_cursor(CursorShape::Drag));
    // Shape and mode are shared state, so they go back to the arrow and a visible pointer for the
    // tests that follow.
    Input::set_default_cursor_shape(CursorShape::Arrow);
    Input::set_mouse_mode(MouseMode::Visible);
}

}  // namespace
}  // namespace mv
