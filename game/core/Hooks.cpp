#include "game/core/Hooks.h"

#include "engine/core/Clock.h"

#ifndef MIRAVEL_SAVE_PASSWORD
#define MIRAVEL_SAVE_PASSWORD "pebblyfern"
#endif

namespace miravel {

Hooks::Hooks() { reset(); }

void Hooks::reset() {
    ticks_msec = [] { return mv::Clock::ticks_msec(); };
    os_name = [] { return std::string("Linux"); };
    window_size = [] { return mv::Vector2(1280, 720); };
    set_bus_volume = [](const std::string&, double) {};
    rebind_key = [](const std::string&, int) {};
    rebind_pad = [](const std::string&, int) {};
    is_pad_connected = [](int) { return false; };
    show_mouse = [](bool) {};
    set_visible = [](mv::Node*, bool) {};
    set_picture = [](mv::Node*, const std::string&) {};
    set_text = [](mv::Node*, const std::string&) {};
    release_focus = [](mv::Node*) {};
    play_animation = [](mv::Node*, const std::string&) {};
    save_password = MIRAVEL_SAVE_PASSWORD;
}

Hooks& hooks() {
    static Hooks h;
    return h;
}

}  // namespace miravel
