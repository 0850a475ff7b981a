// The story's panels in a real game tree: Game/UI is a HUD that records what it is asked
// (click catcher, help and options buttons) and holds the tutorial arrow; Game/UIpopups holds
// the real tip pop-up.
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
#include "game/app/App.h"
#include "game/core/HudGate.h"
#include "game/story/Tutorial.h"
#include "tests/game/WindowFixture.h"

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

class StoryFixture : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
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

    StoryHud* hud = nullptr;
    mv::Sprite* arrow = nullptr;
    mv::CanvasLayer* popups = nullptr;
    Tutorial* tip = nullptr;
};

}  // namespace miravel::test
