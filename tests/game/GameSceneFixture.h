// The game scene's skeleton that the grids and the camera live in: Game/Level/BG for the
// grids, Game/Level/YSort with the player marker and the zone's spawn point, Game/Camera.
// Real input goes in through Input::parse_input_event at window positions.
#pragma once

#include "engine/input/Input.h"
#include "engine/input/InputMap.h"
#include "engine/platform/OS.h"
#include "engine/render/Node2D.h"
#include "game/app/App.h"
#include "game/core/GameCamera.h"
#include "tests/game/GameFixture.h"

namespace miravel::test {

inline void expect_near(Vector2 got, Vector2 want, const std::string& what, double tol = 1e-6) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
}

// Game, Level/BG, Level/YSort/{Utilities/Spawnpoint, Player} and Camera, not yet in a tree.
inline std::unique_ptr<mv::Node> make_game_skeleton(Vector2 spawn) {
    auto game = std::make_unique<mv::Node>("Game");
    auto* level = game->create_child<mv::Node2D>("Level");
    level->create_child<mv::Node2D>("BG");
    auto* ysort = level->create_child<mv::YSort>("YSort");
    ysort->create_child<mv::Node2D>("Utilities")->create_child<mv::Node2D>("Spawnpoint")->set_position(spawn);
    ysort->create_child<mv::Node2D>("Player")->set_position(spawn);
    game->create_child<GameCamera>();
    return game;
}

class GameSceneFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        mv::Input::attach_tree(nullptr);  // into this test's tree
        mv::Input::reset();
        register_game_scenes();
    }
    void TearDown() override {
        mv::Input::reset();
        mv::Input::set_mouse_mode(mv::MouseMode::Visible);
        mv::Input::set_default_cursor_shape(mv::CursorShape::Arrow);
        mv::OS::set_name_override("");
        GameFixture::TearDown();
    }

    // Builds and enters the scene; the camera sees a window of `window` pixels.
    void build(Vector2 window = {1280, 720}, Vector2 spawn = {1500, 1000}) {
        auto game = make_game_skeleton(spawn);
        bg = game->get_node_as<mv::Node2D>("Level/BG");
        player = game->get_node_as<mv::Node2D>("Level/YSort/Player");
        camera = game->get_node_as<GameCamera>("Camera");
        camera->set_viewport_size_override(window);
        tree->set_current_scene(std::move(game));
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) tree->advance(1.0 / 60.0);
    }
    static void send(const mv::InputEvent& ev) { mv::Input::parse_input_event(ev); }
    static void key(int keycode, bool pressed) { send(mv::InputEventKey::make(keycode, pressed)); }
    static void left(bool pressed, Vector2 at = {640, 360}) {
        send(mv::InputEventMouseButton::make(mv::MOUSE_BUTTON_LEFT, pressed, at));
    }
    static void motion(Vector2 at, Vector2 relative, bool held = true) {
        send(mv::InputEventMouseMotion::make(at, relative, held ? mv::mouse_button_bit(mv::MOUSE_BUTTON_LEFT) : 0));
    }
    static void wheel(int button, Vector2 at = {640, 360}) {
        send(mv::InputEventMouseButton::make(button, true, at));
        send(mv::InputEventMouseButton::make(button, false, at));
    }

    mv::Node2D* bg = nullptr;
    mv::Node2D* player = nullptr;
    GameCamera* camera = nullptr;
};

}  // namespace miravel::test
