/*
 * Builds input events from plain arguments and renders them as text. Each make() starts from a
 * default-constructed event, overwrites the fields it has arguments for and returns it by value,
 * so the remaining fields keep the defaults from the header. The as_text() methods join those
 * fields into one line, sharing the helpers below for vectors and modifiers. No state is kept
 * between calls.
 */
#include "engine/input/InputEvent.h"

#include <SDL.h>

#include <cstdio>

namespace mv {

namespace {
// %g keeps six significant digits and drops trailing zeros, so 10.0 and 2.50 give "(10, 2.5)".
std::string vec_text(const Vector2& v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%g, %g)", v.x, v.y);
    return buf;
}
// Every held modifier brings its own trailing plus, so the result can go straight before a key
// name: Ctrl and Shift give "Ctrl+Shift+", none gives "".
std::string mods_text(const Modifiers& m) {
    std::string s;
    if (m.ctrl) s += "Ctrl+";
    if (m.alt) s += "Alt+";
    if (m.shift) s += "Shift+";
    if (m.meta) s += "Meta+";
    return s;
}
}  // namespace

// The KMOD masks used here join the left and right keys, so either side sets the flag. Lock keys
// such as Caps Lock are ignored.
Modifiers Modifiers::from_sdl(uint16_t kmod) {
    Modifiers m;
    m.shift = (kmod & KMOD_SHIFT) != 0;
    m.ctrl = (kmod & KMOD_CTRL) != 0;
    m.alt = (kmod & KMOD_ALT) != 0;
    m.meta = (kmod & KMOD_GUI) != 0;
    return m;
}

InputEventKey InputEventKey::make(int keycode, bool pressed, bool echo, Modifiers mods) {
    InputEventKey e;
    e.keycode = keycode;
    // Looked up through the current keyboard layout: the same keycode can yield another physical
    // position on another layout, and a key the layout lacks yields 0.
    e.scancode = SDL_GetScancodeFromKey(keycode);
    e.pressed = pressed;
    e.echo = echo;
    e.mods = mods;
    // Plain printable keys carry their character, as a US layout would give.
    if (keycode >= 32 && keycode < 127) e.unicode = static_cast<uint32_t>(keycode);
    return e;
}

std::string InputEventKey::key_label(int keycode) {
    if (keycode == SDLK_UNKNOWN) return "";
    // SDL owns the returned text and may reuse it on a later call, hence the copy into a string.
    const char* name = SDL_GetKeyName(keycode);
    return name ? name : "";
}

std::string InputEventKey::as_text() const {
    return "Key " + mods_text(mods) + key_label() + (pressed ? " down" : " up") + (echo ? " (echo)" : "");
}

InputEventText InputEventText::make(std::string text) {
    InputEventText e;
    e.text = std::move(text);
    return e;
}

InputEventMouseButton InputEventMouseButton::make(int button, bool pressed, const Vector2& pos, bool double_click) {
    InputEventMouseButton e;
    e.button_index = button;
    e.pressed = pressed;
    e.position = pos;
    // Both positions start equal; set_pointer_position() later moves only position, so the window
    // position survives xformed().
    e.global_position = pos;
    e.double_click = double_click;
    // Covers this one button only: a right press (2) gives 1 << 1 = 2, a release gives 0.
    e.button_mask = pressed ? mouse_button_bit(button) : 0;
    return e;
}

InputEventMouseButton InputEventMouseButton::make_without_position(int button, bool pressed) {
    InputEventMouseButton e = make(button, pressed, {});
    // Makes has_pointer_position() answer false, so xformed() leaves the placeholder position
    // unmapped.
    e.has_position = false;
    return e;
}

std::string InputEventMouseButton::as_text() const {
    return "MouseButton " + mods_text(mods) + std::to_string(button_index) + (pressed ? " down" : " up") +
           (double_click ? " double" : "") + (has_position ? " at " + vec_text(position) : " (no position)");
}

InputEventMouseMotion InputEventMouseMotion::make(const Vector2& pos, const Vector2& relative, int button_mask) {
    InputEventMouseMotion e;
    e.position = pos;
    e.global_position = pos;
    e.relative = relative;
    e.button_mask = button_mask;
    return e;
}

std::string InputEventMouseMotion::as_text() const {
    return "MouseMotion at " + vec_text(position) + " by " + vec_text(relative);
}

InputEventScreenTouch InputEventScreenTouch::make(int index, const Vector2& pos, bool pressed) {
    InputEventScreenTouch e;
    e.index = index;
    e.position = pos;
    e.pressed = pressed;
    return e;
}

std::string InputEventScreenTouch::as_text() const {
    return "Touch " + std::to_string(index) + (pressed ? " down" : " up") + " at " + vec_text(position);
}

InputEventScreenDrag InputEventScreenDrag::make(int index, const Vector2& pos, const Vector2& relative) {
    InputEventScreenDrag e;
    e.index = index;
    e.position = pos;
    e.relative = relative;
    return e;
}

std::string InputEventScreenDrag::as_text() const {
    return "Drag " + std::to_string(index) + " at " + vec_text(position) + " by " + vec_text(relative);
}

InputEventJoypadButton InputEventJoypadButton::make(int device, int button, bool pressed) {
    InputEventJoypadButton e;
    e.device = device;
    e.button_index = button;
    e.pressed = pressed;
    e.pressure = pressed ? 1.0 : 0.0;
    return e;
}

std::string InputEventJoypadButton::as_text() const {
    return "JoyButton " + std::to_string(button_index) + " pad " + std::to_string(device) + (pressed ? " down" : " up");
}

InputEventJoypadMotion InputEventJoypadMotion::make(int device, int axis, double value) {
    InputEventJoypadMotion e;
    e.device = device;
    e.axis = axis;
    // Clamps to -1..1, so 1.2 is stored as 1.0.
    e.axis_value = value < -1.0 ? -1.0 : (value > 1.0 ? 1.0 : value);
    return e;
}

std::string InputEventJoypadMotion::as_text() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", axis_value);
    return "JoyAxis " + std::to_string(axis) + " pad " + std::to_string(device) + " = " + buf;
}

InputEventAction InputEventAction::make(std::string action, bool pressed, double strength) {
    InputEventAction e;
    e.action = std::move(action);
    e.pressed = pressed;
    // A release carries strength 0 whatever the caller passed; a press keeps the given value
    // unclamped.
    e.strength = pressed ? strength : 0.0;
    return e;
}

std::string InputEventAction::as_text() const {
    return "Action " + action + (pressed ? " down" : " up");
}

}  // namespace mv
