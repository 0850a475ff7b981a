// The real game scene on a software window, from a new game at home, with the player's hands
// on it: the buildings of the zone are pressed where they stand on screen.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneBuilder.h"
#include "game/app/GameScene.h"
#include "game/app/NewGame.h"
#include "game/buildings/ProductionBuilding.h"
#include "game/core/GameCamera.h"
#include "game/core/GameState.h"
#include "game/hud/HUD.h"
#include "tests/game/ScenePlayFixture.h"
#include "tests/game/zones/EditorInput.h"

namespace miravel::test {

class BuildingPlayFixture : public ScenePlayFixture {
protected:
    void start(int w = 1280, int h = 720) {
        open_window(w, h);
        newgame(gamestate());
        gamestate().events.push_back("firstday");
        tree->set_current_scene(mv::SceneRegistry::make(GameScene::kSceneKey));
        game = tree->get_node_as<GameScene>("Game");
        ASSERT_NE(game, nullptr);
        ui = tree->get_node_as<HUD>("Game/UI");
        ASSERT_NE(ui, nullptr);
        run_for(0.1);
        settle();
        run_for(2.5);
    }
    void settle() {
        for (int i = 0; i < 600 && (game->settingup() || gamestate().gamestatus != "game"); ++i) frame();
        ASSERT_FALSE(game->settingup());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    template <class T = ProductionBuilding>
    T* building(const std::string& name) const {
        return tree->get_node_as<T>("Game/Level/YSort/Utilities/" + name);
    }
    // Where a building's walls stand on screen, once the view shows it.
    // The view is dragged by the ground in front of it: a drag that began on the building
    // and moved less than 20 px would be a click on it.
    mv::Vector2 onscreen(ProductionBuilding* b) {
        const mv::Vector2 wall = b->get_global_position() + mv::Vector2(0, -90);
        hands.look_at(wall + mv::Vector2(0, 200));
        return hands.screen(wall);
    }
    // A press at `at` and a release `drag` further on, as the mouse does it.
    void press_release(mv::Vector2 at, mv::Vector2 drag = {}) {
        hands.move_to(at);
        sdl::button(true, at);
        frames(2);
        if (drag.length() > 0) {
            sdl::motion(at, at + drag, true);
            frames(2);
        }
        sdl::button(false, at + drag);
        hands.pointer = at + drag;
        frames(12);  // the click's arbitration waits 0.1 s
    }
    mv::Node* panel(const std::string& name) const { return ui->get_node(name); }

    GameScene* game = nullptr;
    HUD* ui = nullptr;
};

}  // namespace miravel::test
