// What the editor tests feed in: left-button and motion events as SDL delivers them, pad
// confirm presses, and a stand-in pad cursor that presses world objects as the real one does.
#pragma once

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/Node2D.h"
#include "game/zones/ObjectMover.h"

namespace miravel::test::sdl {

// A left-button event at a window point, as SDL makes it.
inline SDL_Event button_event(bool down, mv::Vector2 at) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(at.x);
    e.button.y = static_cast<Sint32>(at.y);
    return e;
}

inline void button(bool down, mv::Vector2 at) {
    SDL_Event e = button_event(down, at);
    mv::SdlInput::handle(e);
}

inline void motion(mv::Vector2 from, mv::Vector2 to, bool held) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.state = held ? SDL_BUTTON_LMASK : 0;
    e.motion.x = static_cast<Sint32>(to.x);
    e.motion.y = static_cast<Sint32>(to.y);
    e.motion.xrel = static_cast<Sint32>(to.x - from.x);
    e.motion.yrel = static_cast<Sint32>(to.y - from.y);
    mv::SdlInput::handle(e);
}

// A left press and release at one window point.
inline void click(mv::Vector2 at) {
    button(true, at);
    button(false, at);
}

// Pad A pressed and let go, as the pad sends it.
inline void pad_a() {
    mv::Input::parse_input_event(mv::InputEventJoypadButton::make(0, mv::JOY_BUTTON_A, true));
    mv::Input::parse_input_event(mv::InputEventJoypadButton::make(0, mv::JOY_BUTTON_A, false));
}

}  // namespace miravel::test::sdl

namespace miravel::test {

// The pad cursor as far as the editor needs it: it presses what lies under it on pad A's
// release, with a made-up press that carries no pointer, as the real cursor does.
class TestPadCursor : public mv::Node2D {
public:
    TestPadCursor() : mv::Node2D("PadCursor") {}
    bool isactive = false;
    static const Properties& class_properties() {
        static const Properties table = Properties::declare<TestPadCursor>("TestPadCursor", mv::Node2D::class_properties())
            .add("isactive", &TestPadCursor::isactive);
        return table;
    }
    const Properties& properties() const override { return class_properties(); }
    void unhandled_input(const mv::InputEvent& ev) override {
        auto* b = ev.as<mv::InputEventJoypadButton>();
        if (!b || b->button_index != mv::JOY_BUTTON_A || b->pressed) return;
        const auto press = mv::InputEventJoypadButton::make(0, mv::JOY_BUTTON_A, true);
        for (mv::Area2D* a : mv::PhysicsWorld2D::for_tree(get_tree())->intersect_point(get_global_position()))
            if (auto* m = a->get_node_as<ObjectMover>("objectmover")) m->_on_object_input_event(press);
    }
};

}  // namespace miravel::test
