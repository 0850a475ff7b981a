// SDL events to InputEvents. Touches arrive twice from SDL: as touch events and as
// mouse events it makes from them (device kTouchMouseDevice), so taps work on
// everything that listens to the mouse. Pads go through SDL_GameController and get
// small stable device numbers (0, 1, ...) in the order they were plugged in.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/input/InputEvent.h"

namespace mv {

class SdlInput {
public:
    // Opens the pads already plugged in (needs SDL_INIT_GAMECONTROLLER); later ones
    // come through SDL_CONTROLLERDEVICEADDED.
    static void open_connected_pads();
    static void close_all_pads();

    // Zero or more events for one SDL event. Pad plug/unplug events are handled
    // here too (Input::joy_connection) and produce no InputEvent.
    static std::vector<std::unique_ptr<InputEvent>> translate(const SDL_Event& e);
    // translate + Input::parse_input_event for each; true if the SDL event was input.
    static bool handle(const SDL_Event& e);

    // Size used to turn touch coordinates (0..1) into pixels when the event's window
    // is unknown (headless, tests).
    static void set_touch_area(int width, int height);

    // Our numbering from SDL's; -1 for what we do not use.
    static int button_from_sdl(int sdl_controller_button);
    static int axis_from_sdl(int sdl_controller_axis);
    // Sticks to -1..1, triggers to 0..1.
    static double axis_value_from_sdl(int sdl_controller_axis, int16_t raw);
    static int mouse_button_from_sdl(int sdl_button);
    // Our device number for an SDL joystick instance id; -1 if not open.
    static int device_for_instance(int32_t instance_id);
};

}  // namespace mv
