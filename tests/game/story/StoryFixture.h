// The story's panels in a real game tree: Game/UI is a HUD that records what it is asked
// (click catcher, help and options buttons) and holds the tutorial arrow; Game/UIpopups holds
// the real tip pop-up. Input goes in as real SDL mouse events; time is simulated; a frame can
// be drawn by the software renderer at 1280 x 720.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputMap.h"
#include "engine/input/SdlInput.h"
#include "engine/io/Translation.h"
#include "engine/render/CanvasLayer.h"
#include "engine/render/DrawTree.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Gui.h"
#include "engine/ui/RichLabel.h"
#include "game/core/App.h"
#include "game/core/HudGate.h"
#include "game/story/Tutorial.h"
#include "tests/game/GameFixture.h"

namespace miravel::test {

class StoryHud : public mv::CanvasLayer, public IHudGate {
public:
    StoryHud() : mv::CanvasLayer("UI", 1) {}
    std::vector<std::string> calls;
    void disactivateUI(bool) override { calls.push_back("disactivateUI"); }
    void activateUI() override { calls.push_back("activateUI"); }
    void settingsmenu(bool on) override { calls.push_back(on ? "settingsmenu:on" : "settingsmenu:off"); }
    void screenclickerON() override { calls.push_back("screenclicker:on"); }
    void screenclickerOFF() override { calls.push_back("screenclicker:off"); }
};

class StoryFixture : public GameFixture {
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

        auto game = std::make_unique<mv::Node>("Game");
        hud = game->create_child<StoryHud>();
        arrow = hud->create_child<mv::Sprite>("tutoarrow");
        arrow->set_texture_path("UI/tutoarrow.png");
        arrow->hide();
        popups = game->create_child<mv::CanvasLayer>("UIpopups", 5);
        tree->set_current_scene(std::move(game));
        tip = static_cast<Tutorial*>(popups->add_child(mv::SceneRegistry::make("Tutorial/tutorial")));
        run_for(0.5);  // past the pop-up's input delay
        gamestate().gamestatus = "game";
    }
    void TearDown() override {
        mv::Input::attach_tree(nullptr);
        mv::Input::reset();
        mv::Control::clear_viewport_size();
        GameFixture::TearDown();
    }

    void frames(int n) {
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

    StoryHud* hud = nullptr;
    mv::Sprite* arrow = nullptr;
    mv::CanvasLayer* popups = nullptr;
    Tutorial* tip = nullptr;
};

}  // namespace miravel::test
