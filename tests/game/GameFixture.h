// A fresh tree with the program's singletons, a temporary user folder and simulated time.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioServer.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneTree.h"
#include "engine/input/Input.h"
#include "engine/input/InputMap.h"
#include "engine/io/Translation.h"
#include "engine/ui/Gui.h"
#include "engine/io/Files.h"
#include "game/core/GameState.h"
#include "game/core/Hooks.h"
#include "game/app/Singletons.h"

namespace miravel::test {

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/miravel-test-XXXXXX";
        user_dir = mkdtemp(tmpl);
        mv::Files::set_user_dir(user_dir);
        mv::Files::set_res_dir(MIRAVEL_RES_DIR);
        mv::Clock::use_simulated(true);
        mv::Clock::set_ticks_msec(0);
        mv::Clock::set_unix_time(1767571200);  // 2026-01-05 00:00 UTC
        hooks().reset();
        tree = std::make_unique<mv::SceneTree>();
        // The null mixer advances with the tree, as the game loop drives it.
        tree->process_frame.connect([t = tree.get()] { mv::audio().update(t->last_dt()); });
        Singletons::install(*tree);
        gamestate().randnb.seed(12345);
    }
    void TearDown() override {
        Singletons::uninstall();
        tree.reset();
        hooks().reset();
        mv::Clock::use_simulated(false);
        std::error_code ec;
        std::filesystem::remove_all(user_dir, ec);
    }
    // Input through the engine's path into this tree, from a clean action map, with the GUI
    // and the English texts; detach_input in TearDown.
    void attach_input() {
        mv::InputMap::singleton().clear();
        mv::Input::reset();
        mv::Input::attach_tree(tree.get());
        mv::install_gui(*tree);
        mv::translations().load_res_folder("UI/translations");
        mv::translations().set_locale("en");
    }
    static void detach_input() {
        mv::Input::attach_tree(nullptr);
        mv::Input::reset();
    }
    // Frames of 1/60 s until `seconds` have passed.
    void run_for(double seconds) {
        int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) tree->advance(1.0 / 60.0);
    }

    std::string user_dir;
    std::unique_ptr<mv::SceneTree> tree;
};

}  // namespace miravel::test
