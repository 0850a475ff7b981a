// The engine services that the game core calls, gathered in one place so the core
// runs the same in the game, headless and in tests. The program wires them to the
// engine's window, mixer, input map and widgets; tests may replace any of them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Signal.h"
#include "engine/core/Variant.h"

namespace miravel {

struct Hooks {
    std::function<uint64_t()> ticks_msec;
    std::function<std::string()> os_name;
    std::function<mv::Vector2()> window_size;
    std::function<void(const std::string& bus, double percent)> set_bus_volume;
    // One key event for the action (the action is made when missing, its events replaced).
    std::function<void(const std::string& action, int keycode)> rebind_key;
    // The pad button on devices 0 and 1; -1 leaves the action without events.
    std::function<void(const std::string& action, int button)> rebind_pad;
    std::function<bool(int device)> is_pad_connected;
    std::function<void(bool)> show_mouse;
    std::function<void(mv::Node*, bool)> set_visible;
    std::function<void(mv::Node*, const std::string& res_path)> set_picture;
    std::function<void(mv::Node*, const std::string&)> set_text;
    std::function<void(mv::Node*)> release_focus;
    std::function<void(mv::Node*, const std::string& animation)> play_animation;
    mv::Signal<int, bool> joy_connection_changed;
    // The save file's password: a build setting, never printed.
    std::string save_password;

    Hooks();
    void reset();  // back to the defaults below
};

// Defaults: the engine clock, "Linux", a 1280x720 window, everything else inert.
Hooks& hooks();

}  // namespace miravel
