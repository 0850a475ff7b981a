/*
 * Gives each replaceable service a callable default, so hooks() works before any wiring; reset()
 * restores those functions but leaves joy_connection_changed and its connections untouched.
 */
#include "game/core/Hooks.h"

namespace miravel {

Hooks::Hooks() { reset(); }

void Hooks::reset() {
    os_name = [] { return std::string("Linux"); };
    window_size = [] { return mv::Vector2(1280, 720); };
    set_bus_volume = [](const std::string&, double) {};
    rebind_key = [](const std::string&, int) {};
    rebind_pad = [](const std::string&, int) {};
    is_pad_connected = [](int) { return false; };
}

Hooks& hooks() {
    static Hooks h;
    return h;
}

}  // namespace miravel
