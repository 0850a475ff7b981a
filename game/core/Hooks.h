// The platform services that the game core calls, gathered in one place so the core runs the
// same in the game, headless and in tests. The program wires them to the engine's window, mixer
// and input map; tests may replace any of them. Nodes are driven through typed handles
// (NodeLookup.h) and time comes from mv::Clock, not from here.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Signal.h"
#include "engine/core/Variant.h"

namespace miravel {

struct Hooks {
    std::function<std::string()> os_name;
    std::function<mv::Vector2()> window_size;
    std::function<void(const std::string& bus, double percent)> set_bus_volume;
    // One key event for the action (the action is made when missing, its events replaced).
    std::function<void(const std::string& action, int keycode)> rebind_key;
    // The pad button on devices 0 and 1; -1 leaves the action without events.
    std::function<void(const std::string& action, int button)> rebind_pad;
    std::function<bool(int device)> is_pad_connected;
    mv::Signal<int, bool> joy_connection_changed;

    Hooks();
    void reset();  // back to the defaults below
};

// Defaults: "Linux", a 1280x720 window, everything else inert.
Hooks& hooks();

}  // namespace miravel
