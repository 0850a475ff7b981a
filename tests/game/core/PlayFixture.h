// The whole program, headless, on simulated time: App with its singletons, the real game
// scene, HUD and popup layer, frames of 1/60 s through App::frame (input, advance, draw).
// Input goes in as SDL events pushed onto SDL's own queue, which the frame polls, so a click
// travels the same road as the player's.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/render/Camera2D.h"
#include "engine/render/DrawTree.h"
#include "engine/ui/Control.h"
#include "game/app/App.h"
#include "game/app/GameScene.h"
#include "game/core/GameState.h"
#include "game/core/Hooks.h"
#include "tests/engine/render/RenderTestUtil.h"
#include "tests/game/Consent.h"
#include "tests/game/zones/EditorInput.h"

namespace miravel::test {

class PlayFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        char tmpl[] = "/tmp/miravel-play-XXXXXX";
        dir = mkdtemp(tmpl);
        mv::Clock::use_simulated(true);
        mv::Clock::set_ticks_msec(0);
        mv::Clock::set_unix_time(1767607200);  // 2026-01-05 10:00 UTC
        hooks().reset();
        options.headless = true;
        options.zone = "home";  // past the title screen, as a developer starts it
        options.res_dir = MIRAVEL_RES_DIR;
        options.user_dir = dir + "/user";
        options.screenshot = dir + "/last.png";  // keeps each drawn frame for the pictures
        if (consent_given()) give_consent(dir + "/user");
        app = std::make_unique<App>(options);
        ASSERT_TRUE(app->start());
        gamestate().events.push_back("firstday");  // the story is played in its own tests
    }
    // The program closed and started again on the same user folder: it continues the save.
    void restart() {
        app.reset();
        hooks().reset();
        app = std::make_unique<App>(options);
        ASSERT_TRUE(app->start());
    }
    void TearDown() override {
        app.reset();
        hooks().reset();
        mv::Clock::use_simulated(false);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // A player who accepted the privacy policy at an earlier start; the consent's own
    // play-through answers it by hand.
    virtual bool consent_given() const { return true; }

    mv::SceneTree& tree() { return app->tree(); }
    GameScene* game() { return tree().get_node_as<GameScene>("Game"); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) app->frame(kFrame);
    }
    void run_for(double seconds) { frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    // Frames until `done` holds, at most `seconds`; whether it came.
    template <class F>
    bool run_until(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
            if (done()) return true;
            app->frame(kFrame);
        }
        return done();
    }
    // The same, without drawing the frames: for the long waits of a day going by.
    template <class F>
    bool run_until_undrawn(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
            if (done()) return true;
            app->frame(kFrame, false);
        }
        return done();
    }
    // Until a zone set-up has begun (the first one starts a frame after the scene), has run
    // through and the world is free again.
    bool settle(double seconds = 10) {
        run_until([this] { return game() && game()->settingup(); }, 1.0);
        return run_until([this] { return game() && !game()->settingup() && gamestate().gamestatus == "game"; },
                         seconds);
    }

    static void push_button(bool down, mv::Vector2 at) {
        SDL_Event e = sdl::button_event(down, at);
        SDL_PushEvent(&e);
    }
    static void push_motion(mv::Vector2 at) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<Sint32>(at.x);
        e.motion.y = static_cast<Sint32>(at.y);
        SDL_PushEvent(&e);
    }
    // The pointer moves there, presses and lets go, a frame apart, as a hand does.
    void click(mv::Vector2 at) {
        push_motion(at);
        frames(1);
        push_button(true, at);
        frames(1);
        push_button(false, at);
        frames(1);
    }
    // The pointer travels from `from` to `to` with the button held, a few frames a step, and
    // rests there a moment (areas see what came over them) before letting go.
    void drag(mv::Vector2 from, mv::Vector2 to) {
        push_motion(from);
        frames(2);
        push_button(true, from);
        frames(2);
        for (int i = 1; i <= 6; ++i) {
            push_motion(from + (to - from) * (i / 6.0));
            frames(2);
        }
        frames(3);
        push_button(false, to);
        frames(2);
    }
    // A control clicked in its middle; it must be shown.
    void press(mv::Control* c) {
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->is_visible_in_tree()) << c->get_path();
        click(c->get_screen_rect().center());
    }
    // A world point in window pixels, through the current camera.
    mv::Vector2 screen(mv::Vector2 world) {
        mv::Camera2D* cam = mv::Camera2D::get_current(&tree());
        return cam ? cam->world_to_screen(world) : world;
    }
    // The last drawn frame, into the build folder.
    void shot(const std::string& name) { EXPECT_TRUE(mv::save_screenshot(*app->renderer(), mv::test::out_path(name))) << name; }

    std::string dir;
    AppOptions options;
    std::unique_ptr<App> app;
};

}  // namespace miravel::test
