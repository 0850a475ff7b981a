#include "game/core/EngineHooks.h"

#include <algorithm>

#include "engine/core/AnimationPlayer.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputMap.h"
#include "engine/render/CanvasItem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextureButton.h"
#include "engine/ui/TextureRect.h"
#include "engine/platform/OS.h"
#include "game/core/Hooks.h"

namespace miravel {

void install_engine_hooks(mv::Renderer* renderer) {
    Hooks& h = hooks();
    h.window_size = [renderer] {
        mv::Renderer* r = mv::Renderer::current() ? mv::Renderer::current() : renderer;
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
        map.action_erase_events(action);
        if (button < 0) return;
        for (int device : {0, 1}) map.action_add_event(action, mv::InputEventJoypadButton::make(device, button, true));
    };
    h.is_pad_connected = [](int device) {
        auto pads = mv::Input::get_connected_joypads();
        return std::find(pads.begin(), pads.end(), device) != pads.end();
    };
    h.show_mouse = [](bool on) { mv::Input::set_mouse_mode(on ? mv::MouseMode::Visible : mv::MouseMode::Hidden); };
    h.set_visible = [](mv::Node* n, bool on) {
        if (auto* c = dynamic_cast<mv::CanvasItem*>(n)) c->set_visible(on);
    };
    h.release_focus = [](mv::Node* n) {
        if (auto* c = dynamic_cast<mv::Control*>(n)) c->release_focus();
    };
    h.set_text = [](mv::Node* n, const std::string& text) {
        if (auto* l = dynamic_cast<mv::Label*>(n)) l->set_text(text);  // rich labels too
    };
    h.set_picture = [](mv::Node* n, const std::string& path) {
        if (auto* t = dynamic_cast<mv::TextureRect*>(n)) t->set_texture(mv::Texture::load(path));
        else if (auto* s = dynamic_cast<mv::Sprite*>(n)) s->set_texture_path(path);
        else if (auto* b = dynamic_cast<mv::TextureButton*>(n)) b->set_normal_texture(mv::Texture::load(path));
    };
    h.play_animation = [](mv::Node* n, const std::string& name) {
        if (auto* a = dynamic_cast<mv::AnimationPlayer*>(n)) a->play(name);
    };
    // Once per run: a second program start (tests) must not forward each event twice.
    static mv::Connection forward;
    if (!mv::Input::joy_connection_changed.is_connected(forward))
        forward = mv::Input::joy_connection_changed.connect([](int device, bool connected) {
            hooks().joy_connection_changed.emit(device, connected);
        });
}

}  // namespace miravel
