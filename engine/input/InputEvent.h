// Input events as the tree hands them to nodes, controls and areas.
// Events are plain values; the tree passes them by const reference and code that
// keeps one (the input map, a replay queue) keeps a clone().
#pragma once

#include <SDL_keycode.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Variant.h"

namespace mv {

// Mouse button indices (SDL's middle/right order is swapped on translation).
enum MouseButtonIndex : int {
    MOUSE_BUTTON_NONE = 0,
    MOUSE_BUTTON_LEFT = 1,
    MOUSE_BUTTON_RIGHT = 2,
    MOUSE_BUTTON_MIDDLE = 3,
    MOUSE_BUTTON_WHEEL_UP = 4,
    MOUSE_BUTTON_WHEEL_DOWN = 5,
    MOUSE_BUTTON_WHEEL_LEFT = 6,
    MOUSE_BUTTON_WHEEL_RIGHT = 7,
    MOUSE_BUTTON_XBUTTON1 = 8,
    MOUSE_BUTTON_XBUTTON2 = 9,
};
// Bit of a button in a button mask.
constexpr int mouse_button_bit(int button) { return button > 0 ? 1 << (button - 1) : 0; }

// Common game-controller numbering.
enum JoyButton : int {
    JOY_BUTTON_INVALID = -1,
    JOY_BUTTON_A = 0,
    JOY_BUTTON_B = 1,
    JOY_BUTTON_X = 2,
    JOY_BUTTON_Y = 3,
    JOY_BUTTON_BACK = 4,
    JOY_BUTTON_GUIDE = 5,
    JOY_BUTTON_START = 6,
    JOY_BUTTON_LEFT_STICK = 7,
    JOY_BUTTON_RIGHT_STICK = 8,
    JOY_BUTTON_LEFT_SHOULDER = 9,
    JOY_BUTTON_RIGHT_SHOULDER = 10,
    JOY_BUTTON_DPAD_UP = 11,
    JOY_BUTTON_DPAD_DOWN = 12,
    JOY_BUTTON_DPAD_LEFT = 13,
    JOY_BUTTON_DPAD_RIGHT = 14,
    JOY_BUTTON_MISC1 = 15,
    JOY_BUTTON_PADDLE1 = 16,
    JOY_BUTTON_PADDLE2 = 17,
    JOY_BUTTON_PADDLE3 = 18,
    JOY_BUTTON_PADDLE4 = 19,
    JOY_BUTTON_TOUCHPAD = 20,
    JOY_BUTTON_MAX = 21,
};

enum JoyAxis : int {
    JOY_AXIS_INVALID = -1,
    JOY_AXIS_LEFT_X = 0,
    JOY_AXIS_LEFT_Y = 1,
    JOY_AXIS_RIGHT_X = 2,
    JOY_AXIS_RIGHT_Y = 3,
    JOY_AXIS_TRIGGER_LEFT = 4,
    JOY_AXIS_TRIGGER_RIGHT = 5,
    JOY_AXIS_MAX = 6,
};

// Matches every pad in an action binding.
constexpr int kAllDevices = -1;
// Device id of mouse events made from touches.
constexpr int kTouchMouseDevice = -2;

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
    bool operator==(const Modifiers&) const = default;
    bool any() const { return shift || ctrl || alt || meta; }
    static Modifiers from_sdl(uint16_t kmod);
};

struct InputEvent {
    virtual ~InputEvent() = default;

    int device = 0;

    virtual std::unique_ptr<InputEvent> clone() const = 0;
    virtual bool is_pressed() const { return false; }
    virtual bool is_echo() const { return false; }
    virtual std::string as_text() const = 0;

    // Pointer events (mouse button/motion, touch, drag) that carry a position.
    // A made-up press without a position answers false.
    virtual bool has_pointer_position() const { return false; }
    virtual Vector2 pointer_position() const { return {}; }
    virtual void set_pointer_position(const Vector2& /*p*/) {}

    template <class T>
    const T* as() const { return dynamic_cast<const T*>(this); }
    template <class T>
    T* as() { return dynamic_cast<T*>(this); }
    template <class T>
    bool is() const { return dynamic_cast<const T*>(this) != nullptr; }

    // Against the global input map (engine/input/Input.h). Unknown actions print one
    // console line and answer false.
    bool is_action(const std::string& action) const;
    bool is_action_pressed(const std::string& action, bool allow_echo = false) const;
    bool is_action_released(const std::string& action) const;
    double get_action_strength(const std::string& action) const;

    // A copy whose pointer position is mapped by `fn` (relative motion scaled by
    // `scale`); events without a position come back unchanged.
    template <class F>
    std::unique_ptr<InputEvent> xformed(F&& fn, double scale = 1.0) const {
        auto out = clone();
        if (out->has_pointer_position()) out->set_pointer_position(fn(out->pointer_position()));
        out->scale_relative(scale);
        return out;
    }
    virtual void scale_relative(double /*s*/) {}

protected:
    InputEvent() = default;
    InputEvent(const InputEvent&) = default;
    InputEvent& operator=(const InputEvent&) = default;
};

using InputEventPtr = std::shared_ptr<const InputEvent>;

struct InputEventWithModifiers : InputEvent {
    Modifiers mods;
};

struct InputEventKey : InputEventWithModifiers {
    int keycode = SDLK_UNKNOWN;   // SDL_Keycode: layout-dependent meaning
    int scancode = 0;             // SDL_Scancode: physical position
    uint32_t unicode = 0;         // printable character when known (text comes as InputEventText)
    bool pressed = false;
    bool echo = false;

    static InputEventKey make(int keycode, bool pressed, bool echo = false, Modifiers mods = {});

    std::unique_ptr<InputEvent> clone() const override { return std::make_unique<InputEventKey>(*this); }
    bool is_pressed() const override { return pressed; }
    bool is_echo() const override { return echo; }
    std::string as_text() const override;
    // Printable name of the key ("A", "Space", "Left Shift"); "" for no key.
    std::string key_label() const { return key_label(keycode); }
    static std::string key_label(int keycode);
};

// Text typed while text input is on (UTF-8, may be several characters).
struct InputEventText : InputEvent {
    std::string text;
    static InputEventText make(std::string text);
    std::unique_ptr<InputEvent> clone() const override { return std::make_unique<InputEventText>(*this); }
    std::string as_text() const override { return "Text \"" + text + "\""; }
};

struct InputEventMouse : InputEventWithModifiers {
    Vector2 position;         // in the receiver's space (window, or local after xformed)
    Vector2 global_position;  // window pixels, as delivered
    int button_mask = 0;      // mouse_button_bit() of held buttons
    bool has_position = true;

    bool has_pointer_position() const override { return has_position; }
    Vector2 pointer_position() const override { return position; }
    void set_pointer_position(const Vector2& p) override { position = p; }
};

struct InputEventMouseButton : InputEventMouse {
    int button_index = MOUSE_BUTTON_NONE;
    bool pressed = false;
    bool double_click = false;
    double factor = 1.0;  // wheel amount

    static InputEventMouseButton make(int button, bool pressed, const Vector2& pos, bool double_click = false);
    // A press the pad cursor makes up for world objects: no pointer position.
    static InputEventMouseButton make_without_position(int button, bool pressed);

    std::unique_ptr<InputEvent> clone() const override { return std::make_unique<InputEventMouseButton>(*this); }
    bool is_pressed() const override { return pressed; }
    std::string as_text() const override;
    bool is_wheel() const { return button_index >= MOUSE_BUTTON_WHEEL_UP && button_index <= MOUSE_BUTTON_WHEEL_RIGHT; }
};

struct InputEventMouseMotion : InputEventMouse {
    Vector2 relative;
    Vector2 velocity;

    static InputEventMouseMotion make(const Vector2& pos, const Vector2& relative = {}, int button_mask = 0);

    std::unique_ptr<InputEvent> clone() const override { return std::make_unique<InputEventMouseMotion>(*this); }
    std::string as_text() const override;
    void scale_relative(double s) override { relative *= s; velocity *= s; }
};

struct InputEventScreenTouch : InputEvent {
    int index = 0;  // finger
    Vector2 position;
    bool pressed = false;
    bool double_tap = false;

    static InputEventScreenTouch make(int index, const Vector2& pos, bool pressed);

    std::unique_ptr<InputEvent> clone() const override { return std::make_unique<InputEventScreenTouch>(*this); }
    bool is_pressed() const override { return pressed; }
    std::string as_text() const override;
    bool has_pointer_position() const override { return true; }
    Vector2 pointer_position() const override { return position; }
    void set_pointer_position(const Vector2& p) override { position = p; }
};

struct InputEventScreenDrag : InputEvent {
    int index = 0;
    Vector2 position;
    Vector2 relative;
    Vector2 velocity;

    static InputEventScreenDrag make(int index, const Vector2& pos, const Vector2& relative);

    std::unique_ptr<InputEvent> clone() const override { return std::make_unique<InputEventScreenDrag>(*this); }
    std::string as_text() const override;
    bool has_pointer_position() const override { return true; }
    Vector2 pointer_position() const override { return position; }
    void set_pointer_position(const Vector2& p) override { position = p; }
    void scale_relative(double s) override { relative *= s; velocity *= s; }
};

struct InputEventJoypadButton : InputEvent {
    int button_index = JOY_BUTTON_INVALID;
    bool pressed = false;
    double pressure = 0.0;

    static InputEventJoypadButton make(int device, int button, bool pressed);

    std::unique_ptr<InputEvent> clone() const override { return std::make_unique<InputEventJoypadButton>(*this); }
    bool is_pressed() const override { return pressed; }
    std::string as_text() const override;
};

struct InputEventJoypadMotion : InputEvent {
    int axis = JOY_AXIS_INVALID;
    double axis_value = 0.0;  // sticks -1..1, triggers 0..1

    static InputEventJoypadMotion make(int device, int axis, double value);

    std::unique_ptr<InputEvent> clone() const override { return std::make_unique<InputEventJoypadMotion>(*this); }
    // "Pressed" past the default half-way mark; actions use their own dead zone.
    bool is_pressed() const override { return axis_value > 0.5 || axis_value < -0.5; }
    std::string as_text() const override;
};

// An action fired by code (Input::action_press) rather than a device.
struct InputEventAction : InputEvent {
    std::string action;
    bool pressed = false;
    double strength = 1.0;

    static InputEventAction make(std::string action, bool pressed, double strength = 1.0);

    std::unique_ptr<InputEvent> clone() const override { return std::make_unique<InputEventAction>(*this); }
    bool is_pressed() const override { return pressed; }
    std::string as_text() const override;
};

}  // namespace mv
