/*
 * Turns SDL events into the engine's own input events and passes them to Input. An SDL event
 * enters through handle, translate builds zero or more InputEvents from it, and handle delivers
 * them in order. Open pads, fingers that are down and the fallback touch size sit in one static
 * state shared by the helpers and the static methods. Pad and finger events change that state as
 * they are translated, so SDL events must go through once each and in the order they came.
 */
#include "engine/input/SdlInput.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Console.h"
#include "engine/input/Input.h"

namespace mv {

namespace {

// One open controller. SDL events name it by instance, while the engine knows it by device. The
// handle is opened in open_pad and must be closed in close_pad, because the struct has no
// destructor to do it.
struct Pad {
    SDL_GameController* gc = nullptr;
    int32_t instance = -1;
    int device = -1;
};

struct SdlState {
    std::vector<Pad> pads;
    std::map<SDL_FingerID, int> fingers;  // SDL finger id -> our small index
    int touch_w = 1280;
    int touch_h = 720;
};

// Built on first use, so it does not depend on the order in which static objects are set up.
SdlState& ss() {
    static SdlState s;
    return s;
}

// Fills gaps before growing: with devices 0 and 2 open the next pad becomes 1, and the two others
// keep their numbers.
int lowest_free_device() {
    for (int d = 0;; ++d) {
        bool used = std::any_of(ss().pads.begin(), ss().pads.end(), [d](const Pad& p) { return p.device == d; });
        if (!used) return d;
    }
}

// Takes SDL's joystick index, which can shift as pads come and go, so the lasting instance id is
// looked up before anything is compared or stored.
void open_pad(int joystick_index) {
    if (!SDL_IsGameController(joystick_index)) return;  // plain joysticks have no known layout
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(joystick_index);
    // A pad found by open_connected_pads may also be announced by an SDL device-added event.
    // Opening it twice would raise SDL's reference count and give one pad two device numbers.
    for (const auto& p : ss().pads)
        if (p.instance == id) return;
    SDL_GameController* gc = SDL_GameControllerOpen(joystick_index);
    if (!gc) {
        print_line(std::string("pad: cannot open: ") + SDL_GetError());
        return;
    }
    // The device number is chosen before the pad joins the list, so the search does not see this
    // pad.
    Pad p{gc, SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc)), lowest_free_device()};
    ss().pads.push_back(p);
    // SDL may have no name for the controller and return null, which must not reach a string.
    const char* name = SDL_GameControllerName(gc);
    Input::joy_connection(p.device, true, name ? name : "");
}

// Takes the instance id, not the joystick index that open_pad takes. An id that is not in the list
// is ignored, so a removal event that arrives after close_all_pads does nothing.
void close_pad(int32_t instance) {
    auto& pads = ss().pads;
    auto it = std::find_if(pads.begin(), pads.end(), [instance](const Pad& p) { return p.instance == instance; });
    if (it == pads.end()) return;
    // Copied out first, since erasing the entry makes the iterator invalid and the number is still
    // needed for the report.
    int device = it->device;
    SDL_GameControllerClose(it->gc);
    pads.erase(it);
    Input::joy_connection(device, false);
}

// Gives a finger the lowest index not in use and keeps it while the finger is down. With fingers 0
// and 1 down, lifting 0 frees that index and the next finger to land gets 0 again. When down is
// false, an unknown finger gives -1 and nothing is added.
int finger_index(SDL_FingerID id, bool down) {
    auto& f = ss().fingers;
    auto it = f.find(id);
    if (it != f.end()) return it->second;
    if (!down) return -1;
    int idx = 0;
    while (std::any_of(f.begin(), f.end(), [idx](const auto& kv) { return kv.second == idx; })) ++idx;
    f[id] = idx;
    return idx;
}

// Scales SDL's window fractions to pixels: x = 0.5 in a window 1280 wide gives 640. There is no
// offset in the sum, so translate uses it for drag distances as well as positions. Window id 0, or
// an id SDL does not know, falls back to the stored touch area.
Vector2 touch_pixels(uint32_t window_id, float x, float y) {
    int w = ss().touch_w, h = ss().touch_h;
    if (SDL_Window* win = window_id ? SDL_GetWindowFromID(window_id) : nullptr) SDL_GetWindowSize(win, &w, &h);
    return {x * w, y * h};
}

// Converted bit by bit, because SDL orders its bits left, middle, right and the engine has its own
// numbering.
int mask_from_sdl(uint32_t state) {
    int m = 0;
    if (state & SDL_BUTTON_LMASK) m |= mouse_button_bit(MOUSE_BUTTON_LEFT);
    if (state & SDL_BUTTON_RMASK) m |= mouse_button_bit(MOUSE_BUTTON_RIGHT);
    if (state & SDL_BUTTON_MMASK) m |= mouse_button_bit(MOUSE_BUTTON_MIDDLE);
    if (state & SDL_BUTTON_X1MASK) m |= mouse_button_bit(MOUSE_BUTTON_XBUTTON1);
    if (state & SDL_BUTTON_X2MASK) m |= mouse_button_bit(MOUSE_BUTTON_XBUTTON2);
    return m;
}

int mouse_device(uint32_t which) { return which == SDL_TOUCH_MOUSEID ? kTouchMouseDevice : 0; }

// Appends one pair however large the step is: an amount of 3 gives a single press and release,
// both with factor 3. The wheel's own bit is in the mask for the press and not added for the
// release. The device is left for the caller to set.
void add_wheel(std::vector<std::unique_ptr<InputEvent>>& out, int button, double amount, const Vector2& pos,
               int mask, Modifiers mods) {
    // A wheel step is a press and a release, as buttons are.
    for (bool pressed : {true, false}) {
        auto ev = std::make_unique<InputEventMouseButton>(InputEventMouseButton::make(button, pressed, pos));
        ev->factor = amount;
        ev->button_mask = mask | (pressed ? mouse_button_bit(button) : 0);
        ev->mods = mods;
        out.push_back(std::move(ev));
    }
}

}  // namespace

void SdlInput::open_connected_pads() {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) open_pad(i);
}

// close_pad removes the entry it is given, so the list shrinks on each round and the loop ends.
// Each pad is reported as disconnected on the way.
void SdlInput::close_all_pads() {
    while (!ss().pads.empty()) close_pad(ss().pads.back().instance);
}

// Sizes below 1 are raised to 1, so touch positions never scale to zero or negative pixels because
// of the area.
void SdlInput::set_touch_area(int width, int height) {
    ss().touch_w = std::max(1, width);
    ss().touch_h = std::max(1, height);
}

// Codes without a case give JOY_BUTTON_INVALID, which translate recognises as a negative number
// and drops.
int SdlInput::button_from_sdl(int b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return JOY_BUTTON_A;
        case SDL_CONTROLLER_BUTTON_B: return JOY_BUTTON_B;
        case SDL_CONTROLLER_BUTTON_X: return JOY_BUTTON_X;
        case SDL_CONTROLLER_BUTTON_Y: return JOY_BUTTON_Y;
        case SDL_CONTROLLER_BUTTON_BACK: return JOY_BUTTON_BACK;
        case SDL_CONTROLLER_BUTTON_GUIDE: return JOY_BUTTON_GUIDE;
        case SDL_CONTROLLER_BUTTON_START: return JOY_BUTTON_START;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return JOY_BUTTON_LEFT_STICK;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return JOY_BUTTON_RIGHT_STICK;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return JOY_BUTTON_LEFT_SHOULDER;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return JOY_BUTTON_RIGHT_SHOULDER;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return JOY_BUTTON_DPAD_UP;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return JOY_BUTTON_DPAD_DOWN;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return JOY_BUTTON_DPAD_LEFT;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return JOY_BUTTON_DPAD_RIGHT;
        case SDL_CONTROLLER_BUTTON_MISC1: return JOY_BUTTON_MISC1;
        case SDL_CONTROLLER_BUTTON_PADDLE1: return JOY_BUTTON_PADDLE1;
        case SDL_CONTROLLER_BUTTON_PADDLE2: return JOY_BUTTON_PADDLE2;
        case SDL_CONTROLLER_BUTTON_PADDLE3: return JOY_BUTTON_PADDLE3;
        case SDL_CONTROLLER_BUTTON_PADDLE4: return JOY_BUTTON_PADDLE4;
        case SDL_CONTROLLER_BUTTON_TOUCHPAD: return JOY_BUTTON_TOUCHPAD;
        default: return JOY_BUTTON_INVALID;
    }
}

int SdlInput::axis_from_sdl(int a) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX: return JOY_AXIS_LEFT_X;
        case SDL_CONTROLLER_AXIS_LEFTY: return JOY_AXIS_LEFT_Y;
        case SDL_CONTROLLER_AXIS_RIGHTX: return JOY_AXIS_RIGHT_X;
        case SDL_CONTROLLER_AXIS_RIGHTY: return JOY_AXIS_RIGHT_Y;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return JOY_AXIS_TRIGGER_LEFT;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return JOY_AXIS_TRIGGER_RIGHT;
        default: return JOY_AXIS_INVALID;
    }
}

// The negative side has one more step than the positive, hence two divisors: -16384 / 32768 gives
// -0.5 and 32767 / 32767 gives 1. Triggers rest at 0 and have one direction, so negative readings
// are clamped to 0.
double SdlInput::axis_value_from_sdl(int a, int16_t raw) {
    if (a == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        return std::clamp(raw / 32767.0, 0.0, 1.0);
    // -32768 and 32767 are both full tilt.
    return raw < 0 ? raw / 32768.0 : raw / 32767.0;
}

int SdlInput::mouse_button_from_sdl(int b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return MOUSE_BUTTON_LEFT;
        case SDL_BUTTON_MIDDLE: return MOUSE_BUTTON_MIDDLE;
        case SDL_BUTTON_RIGHT: return MOUSE_BUTTON_RIGHT;
        case SDL_BUTTON_X1: return MOUSE_BUTTON_XBUTTON1;
        case SDL_BUTTON_X2: return MOUSE_BUTTON_XBUTTON2;
        default: return MOUSE_BUTTON_NONE;
    }
}

int SdlInput::device_for_instance(int32_t instance_id) {
    for (const auto& p : ss().pads)
        if (p.instance == instance_id) return p.device;
    return -1;
}

// Events that lead to nothing, such as an unmapped button or an unknown finger, give an empty
// vector. Besides building events it also opens and closes pads and tracks fingers, so calling it
// twice for one SDL event is not harmless.
std::vector<std::unique_ptr<InputEvent>> SdlInput::translate(const SDL_Event& e) {
    std::vector<std::unique_ptr<InputEvent>> out;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            auto ev = std::make_unique<InputEventKey>();
            ev->keycode = e.key.keysym.sym;
            ev->scancode = e.key.keysym.scancode;
            ev->pressed = e.type == SDL_KEYDOWN;
            ev->echo = e.key.repeat != 0;
            ev->mods = Modifiers::from_sdl(e.key.keysym.mod);
            // Covers printable ASCII, 32 to 126. SDL keycodes ignore Shift, so Shift+A still gives
            // 'a' here; typed characters come through SDL_TEXTINPUT.
            if (ev->keycode >= 32 && ev->keycode < 127) ev->unicode = static_cast<uint32_t>(ev->keycode);
            out.push_back(std::move(ev));
            break;
        }
        case SDL_TEXTINPUT:
            out.push_back(std::make_unique<InputEventText>(InputEventText::make(e.text.text)));
            break;
        case SDL_MOUSEMOTION: {
            auto ev = std::make_unique<InputEventMouseMotion>(InputEventMouseMotion::make(
                Vector2(e.motion.x, e.motion.y), Vector2(e.motion.xrel, e.motion.yrel), mask_from_sdl(e.motion.state)));
            ev->device = mouse_device(e.motion.which);
            // SDL's mouse events carry no modifier keys, so the current keyboard state is asked
            // for instead.
            ev->mods = Modifiers::from_sdl(SDL_GetModState());
            out.push_back(std::move(ev));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int button = mouse_button_from_sdl(e.button.button);
            if (button == MOUSE_BUTTON_NONE) break;
            bool pressed = e.type == SDL_MOUSEBUTTONDOWN;
            // The last argument is true for a press with a click count of 2 or more, and false for
            // its release.
            auto ev = std::make_unique<InputEventMouseButton>(
                InputEventMouseButton::make(button, pressed, Vector2(e.button.x, e.button.y), pressed && e.button.clicks >= 2));
            ev->device = mouse_device(e.button.which);
            ev->mods = Modifiers::from_sdl(SDL_GetModState());
            // The SDL event comes after its button changed; report the mask as it is now.
            uint32_t state = SDL_GetMouseState(nullptr, nullptr);
            ev->button_mask = mask_from_sdl(state);
            // SDL's state can be ahead of the queue: on a quick click the button may already be up
            // when its press is handled. Forcing this button's bit keeps the mask in step with the
            // event.
            if (pressed) ev->button_mask |= mouse_button_bit(button);
            else ev->button_mask &= ~mouse_button_bit(button);
            out.push_back(std::move(ev));
            break;
        }
        case SDL_MOUSEWHEEL: {
            double y = e.wheel.preciseY, x = e.wheel.preciseX;
            // A flipped wheel reports opposite signs, so both are turned back before a direction
            // is chosen.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                x = -x;
                y = -y;
            }
            Vector2 pos(e.wheel.mouseX, e.wheel.mouseY);
            int mask = mask_from_sdl(SDL_GetMouseState(nullptr, nullptr));
            Modifiers mods = Modifiers::from_sdl(SDL_GetModState());
            // The axes are handled separately, so a diagonal scroll gives two pairs and a zero
            // axis gives none. The sign picks the button and the factor stays positive: y = -2
            // becomes WHEEL_DOWN with factor 2.
            if (y > 0) add_wheel(out, MOUSE_BUTTON_WHEEL_UP, y, pos, mask, mods);
            if (y < 0) add_wheel(out, MOUSE_BUTTON_WHEEL_DOWN, -y, pos, mask, mods);
            if (x > 0) add_wheel(out, MOUSE_BUTTON_WHEEL_RIGHT, x, pos, mask, mods);
            if (x < 0) add_wheel(out, MOUSE_BUTTON_WHEEL_LEFT, -x, pos, mask, mods);
            for (auto& ev : out) ev->device = mouse_device(e.wheel.which);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            bool down = e.type == SDL_FINGERDOWN;
            int idx = finger_index(e.tfinger.fingerId, down);
            if (idx < 0) break;
            // Erased after the lookup, so the release still carries the finger's index, which is
            // then free for the next touch.
            if (!down) ss().fingers.erase(e.tfinger.fingerId);
            out.push_back(std::make_unique<InputEventScreenTouch>(
                InputEventScreenTouch::make(idx, touch_pixels(e.tfinger.windowID, e.tfinger.x, e.tfinger.y), down)));
            break;
        }
        case SDL_FINGERMOTION: {
            // Passing false means that a motion never starts a touch; a finger whose press was not
            // seen is ignored.
            int idx = finger_index(e.tfinger.fingerId, false);
            if (idx < 0) break;
            Vector2 pos = touch_pixels(e.tfinger.windowID, e.tfinger.x, e.tfinger.y);
            Vector2 rel = touch_pixels(e.tfinger.windowID, e.tfinger.dx, e.tfinger.dy);
            out.push_back(std::make_unique<InputEventScreenDrag>(InputEventScreenDrag::make(idx, pos, rel)));
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device SDL puts the joystick index in this field; for a removed one it
            // is the instance id. The two helpers expect just that.
            open_pad(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            close_pad(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            int dev = device_for_instance(e.cbutton.which);
            int button = button_from_sdl(e.cbutton.button);
            if (dev < 0 || button < 0) break;
            out.push_back(std::make_unique<InputEventJoypadButton>(
                InputEventJoypadButton::make(dev, button, e.type == SDL_CONTROLLERBUTTONDOWN)));
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            int dev = device_for_instance(e.caxis.which);
            int axis = axis_from_sdl(e.caxis.axis);
            if (dev < 0 || axis < 0) break;
            out.push_back(std::make_unique<InputEventJoypadMotion>(
                InputEventJoypadMotion::make(dev, axis, axis_value_from_sdl(e.caxis.axis, e.caxis.value))));
            break;
        }
        default:
            break;
    }
    return out;
}

// The events belong to the local vector and are destroyed on return, so the references passed on
// are valid during the call. Pad plugging gives false although it was acted on, because it yields
// no InputEvent.
bool SdlInput::handle(const SDL_Event& e) {
    auto events = translate(e);
    for (const auto& ev : events) Input::parse_input_event(*ev);
    return !events.empty();
}

}  // namespace mv
