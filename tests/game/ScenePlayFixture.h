// The game scene played by hand on a software window: a fresh tree with the program's singletons
// (GameFixture), the engine's input path into it, every scene registered, the window the pictures
// are drawn to, and the player's hands on it.
#pragma once

#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/render/DrawTree.h"
#include "engine/render/Renderer.h"
#include "game/app/App.h"
#include "game/core/Hooks.h"
#include "tests/engine/render/RenderTestUtil.h"
#include "tests/game/GameFixture.h"
#include "tests/game/PlayerHands.h"

namespace miravel::test {

class ScenePlayFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        attach_input();
        register_game_scenes();
    }
    void TearDown() override {
        detach_input();
        mv::Input::set_default_cursor_shape(mv::CursorShape::Arrow);
        GameFixture::TearDown();
        screen_.reset();
    }
    // The window the game is drawn to, of this size, as the program's window.
    void open_window(int w, int h) {
        screen_ = mv::Renderer::create_software(w, h);
        screen_->make_current();
        hooks().window_size = [r = screen_.get()] { return r->get_size(); };
    }
    void frame() { tree->advance(1.0 / 60.0); }
    // The window as the player sees it, written to the build folder.
    void shot(const std::string& name) {
        mv::draw_tree(*tree, *screen_, mv::Color(0, 0, 0, 1));
        ASSERT_TRUE(mv::save_screenshot(*screen_, mv::test::out_path(name)));
    }

    std::unique_ptr<mv::Renderer> screen_;
    PlayerHands hands{[this] { frame(); }, [this] { return tree->root(); },
                      [this] { return mv::Vector2(screen_->width(), screen_->height()); }};
};

}  // namespace miravel::test
