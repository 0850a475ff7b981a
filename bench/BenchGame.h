// The real game scene of a new game on a software window of w x h: the program's singletons,
// the GUI, every scene registered, and a frame as the game loop makes it (the tree's frame,
// then the drawing). `enter()` puts the game scene up and waits until its zone is set up.
#pragma once

#include <SDL.h>

#include <memory>

#include "bench/BenchDirs.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneTree.h"
#include "engine/render/DrawTree.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Gui.h"
#include "game/app/App.h"
#include "game/app/GameScene.h"
#include "game/app/NewGame.h"
#include "game/app/Singletons.h"
#include "game/core/GameState.h"
#include "game/core/Hooks.h"

namespace miravel::bench {

struct SoftwareGame {
    UserDir dir;
    std::unique_ptr<mv::Renderer> screen;
    std::unique_ptr<mv::SceneTree> tree;

    SoftwareGame(int w, int h) {
        mv::Clock::use_simulated(true);
        screen = mv::Renderer::create_software(w, h);
        screen->make_current();
        hooks().window_size = [w, h] { return mv::Vector2(w, h); };
        tree = std::make_unique<mv::SceneTree>();
        mv::install_gui(*tree);
        Singletons::install(*tree);
        register_game_scenes();
        newgame(gamestate());
    }
    ~SoftwareGame() {
        Singletons::uninstall();
        tree.reset();
        hooks().reset();
        mv::Clock::use_simulated(false);
    }
    SoftwareGame(const SoftwareGame&) = delete;
    SoftwareGame& operator=(const SoftwareGame&) = delete;

    void enter() {
        tree->set_current_scene(mv::SceneRegistry::make(GameScene::kSceneKey));
        auto* game = tree->get_node_as<GameScene>("Game");
        for (int i = 0; i < 600 && (i < 30 || game->settingup() || gamestate().gamestatus != "game"); ++i) frame();
    }
    void frame() { tree->advance(1.0 / 60.0); }
    void run(double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) frame();
    }
    void draw() {
        mv::draw_tree(*tree, *screen, mv::Color(0, 0, 0, 1));
        SDL_RenderFlush(screen->sdl());
    }
};

}  // namespace miravel::bench
