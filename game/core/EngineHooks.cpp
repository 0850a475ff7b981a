/*
 * Gives the game core its view of the engine: the functions stored here ask the renderer, the
 * input map, the pads or the system at the moment of the call. Pad changes travel the other way,
 * from the engine's signal into the hooks' own signal.
 */
#include "game/core/EngineHooks.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputMap.h"
#include "engine/platform/OS.h"
#include "engine/render/Renderer.h"
#include "game/core/Hooks.h"

namespace miravel {

void install_engine_hooks() {
    Hooks& h = hooks();
    h.window_size = [] {
        mv::Renderer* r = mv::Renderer::current();
        // Until there is a renderer, callers get 1280 by 720.
        return r ? r->get_size() : mv::Vector2(1280, 720);
    };
    h.os_name = [] { return mv::OS::get_name(); };
    h.rebind_key = [](const std::string& action, int keycode) {
        auto& map = mv::InputMap::singleton();
        if (!map.has_action(action)) map.add_action(action);
        else map.action_erase_events(action);
        map.action_add_event(action, mv::InputEventKey::make(keycode, true));
    };
    h.rebind_pad = [](const std::string& action, int button) {
        auto& map = mv::InputMap::singleton();
        if (!map.has_action(action)) map.add_action(action);
        // Erased before the check below, so a negative button leaves the action known but bound to
        // nothing. Button 1 gives two events, one for device 0 and one for device 1.
        map.action_erase_events(action);
        if (button < 0) return;
        for (int device : {0, 1}) map.action_add_event(action, mv::InputEventJoypadButton::make(device, button, true));
    };
    h.is_pad_connected = [](int device) {
        auto pads = mv::Input::get_connected_joypads();
        return std::find(pads.begin(), pads.end(), device) != pads.end();
    };
    // Once per run: a second program start (tests) must not forward each event twice.
    static mv::Connection forward;
    if (!mv::Input::joy_connection_changed.is_connected(forward))
        forward = mv::Input::joy_connection_changed.connect([](int device, bool connected) {
            hooks().joy_connection_changed.emit(device, connected);
        });
}

}  // namespace miravel
