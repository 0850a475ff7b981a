// A game tree as the player's window sees it: the input path and the GUI attached, a
// 1280 x 720 viewport, the translations and the game's scenes. Input goes in as real SDL
// events; time is simulated; a frame can be drawn by the software renderer.
#pragma once

#include <SDL.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/input/InputMap.h"
#include "engine/input/SdlInput.h"
#include "engine/io/Translation.h"
#include "engine/render/DrawTree.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Gui.h"
#include "game/app/App.h"
#include "tests/game/GameFixture.h"

namespace miravel::test {

class WindowFixture : public GameFixture {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        GameFixture::SetUp();
        mv::InputMap::singleton().clear();
        mv::Input::reset();
        mv::Input::attach_tree(tree.get());
        mv::install_gui(*tree);
        mv::Control::set_viewport_size({1280, 720});
        mv::translations().load_res_folder("UI/translations");
        mv::translations().set_locale("en");
        register_game_scenes();
    }
    void TearDown() override {
        mv::Input::attach_tree(nullptr);
        mv::Input::reset();
        mv::Control::clear_viewport_size();
        GameFixture::TearDown();
    }

    virtual void frames(int n) {
        for (int i = 0; i < n; ++i) tree->advance(kFrame);
    }

    // A real left press and release at a window point, a frame apart.
    void click(mv::Vector2 at) {
        mouse(SDL_MOUSEBUTTONDOWN, at);
        mouse(SDL_MOUSEBUTTONUP, at);
    }
    // One real SDL mouse event (a motion holds the left button), then a frame.
    void mouse(Uint32 type, mv::Vector2 at) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<Sint32>(at.x);
            e.motion.y = static_cast<Sint32>(at.y);
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = static_cast<Sint32>(at.x);
            e.button.y = static_cast<Sint32>(at.y);
        }
        mv::SdlInput::handle(e);
        frames(1);
    }
    // A real key press, then a frame.
    void key(SDL_Keycode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = code;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
        mv::SdlInput::handle(e);
        frames(1);
    }
    static mv::Vector2 centre(const mv::Control* c) {
        const mv::Rect2 r = c->get_global_rect();
        return r.position + r.size / 2.0;
    }

    // The whole window as the player sees it, written to the build folder.
    mv::Image screenshot(const std::string& file) {
        auto r = mv::Renderer::create_software(1280, 720);
        mv::draw_tree(*tree, *r, mv::Color(0.56, 0.74, 0.5, 1));  // a meadow under the panels
        mv::Image img = r->capture_last_frame();
        std::string res = MIRAVEL_RES_DIR;
        img.save_png(res.substr(0, res.find_last_of('/')) + "/" + file);
        return img;
    }
};

}  // namespace miravel::test
