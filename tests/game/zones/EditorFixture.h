// The editor as the game drives it: the zone fixture's game scene with a real camera at
// Game/Camera, a stand-in pad cursor that presses world objects with a made-up pad confirm as
// the real one does, and a small placeable object with a sprite, corner markers and the real
// menu and mover scenes. Pointer input goes in as SDL events, pad input as pad events.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>

#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/core/GameCamera.h"
#include "game/app/App.h"
#include "game/zones/GridSystem.h"
#include "game/zones/ObjectMenu.h"
#include "game/zones/ObjectMover.h"
#include "tests/game/zones/EditorInput.h"
#include "tests/game/core/ZoneFixture.h"

namespace miravel::test {

// Each axis gets its own non-fatal check, so a wrong point reports both coordinates and the test
// runs on.
inline void expect_near(mv::Vector2 got, mv::Vector2 want, const std::string& what, double tol = 1e-6) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
}

// A placeable thing that behaves as the editor expects: picked up, tested, dropped.
class TestPlaceable : public mv::Area2D, public IPlaceable {
public:
    // The corner markers span (-60, -90) to (60, 0), the size of the 120 by 90 picture and
    // standing on the node's origin. The collision shape is larger than the picture by default,
    // 300 by 160.
    explicit TestPlaceable(std::string name, mv::Vector2 size = {300, 160}) : mv::Area2D(std::move(name)) {
        objclass = "furniture";
        create_child<mv::CollisionShape2D>("Shape", mv::Shape2D::rectangle(size));
        auto* s = create_child<mv::Sprite>("Sprite", mv::Texture::from_image(mv::Image(120, 90, mv::Color(0.4, 0.6, 0.8))));
        s->set_offset({0, -45});
        create_child<mv::Node2D>("topleft")->set_position({-60, -90});
        create_child<mv::Node2D>("bottomright")->set_position({60, 0});
        create_child<mv::Node2D>("MenuPos")->set_position({100, -120});
        holder = create_child<mv::Node2D>("Menu");
        holder->hide();
        holder->set_scale({0.8, 0.8});
        // Ownership leaves the scene registry's pointer through release() and is wrapped again at
        // once under the concrete type. The static_cast checks nothing, so the scene must really
        // make an ObjectMenu.
        menu = holder->add_child(std::unique_ptr<ObjectMenu>(static_cast<ObjectMenu*>(
            mv::SceneRegistry::make(ObjectMenu::scene).release())));
    }
    void ready() override {
        // The mover is made here and not in the constructor, so mover stays null until ready() has
        // run; selecting and dropping both dereference it.
        mover = static_cast<ObjectMover*>(add_child(mv::SceneRegistry::make(ObjectMover::scene)));
    }

    bool blocked = false;  // what the overlap test finds
    int overlaptests = 0;
    mv::Node2D* holder = nullptr;
    ObjectMenu* menu = nullptr;
    ObjectMover* mover = nullptr;

    void setdata(const Dictionary&) override {}
    void objectselected() override {
        GameState& gs = gamestate();
        // Selecting the object already held does nothing, so its note is written once per pick-up.
        if (gs.selectedobject.get() == this) return;
        note("selected:" + name());
        mover->set_physics_process(true);
        gs.objselected = true;
        gs.selectedobject = this;
        gs.camdragon = false;
        // placed must be cleared on pick-up: checkoverlaps, manualplace and objectunselected all
        // return early while it is true.
        placed = false;
        state = "";
        holder->show();
    }
    void checkoverlaps() override {
        if (placed) return;
        // Only tests made while the object is carried are counted; calls on a placed one return
        // above.
        ++overlaptests;
        placeable = !blocked;
        menu->placeable = placeable;
    }
    void manualplace() override {
        // The overlap test runs again right before the drop, so a change to blocked since the last
        // test counts. A blocked object stays selected and writes no note.
        checkoverlaps();
        if (placed || !placeable) return;
        note("manualplace:" + name());
        objectunselected();
    }
    void objectunselected() override {
        // Dragging ends even when the drop is refused below; the object then stays selected with
        // its menu state untouched.
        dragging = false;
        // This trusts the last overlap result and does not test again, unlike manualplace.
        if (placed || !placeable) return;
        GameState& gs = gamestate();
        placed = true;
        state = "placed";
        holder->hide();
        mover->set_physics_process(false);
        gs.camdragon = true;
        gs.objselected = false;
        gs.selectedobject.reset();
    }
    void startmoving() override {
        note("startmoving:" + name());
        // The object stays selected while it is dragged; only the menu goes and the camera drag is
        // switched off.
        dragging = true;
        gamestate().camdragon = false;
        holder->hide();
    }
    void setflip() override { note(std::string("setflip:") + (flipped ? "flipped" : "straight")); }
    void _on_WalkButton_pressed() override { note("walk:" + name()); }
};

class EditorFixture : public ZoneFixture {
protected:
    inline static const mv::Vector2 kWindow{1280, 720};
    inline static const mv::Vector2 kView{1000, 600};  // the camera's centre

    void SetUp() override {
        ZoneFixture::SetUp();
        register_game_scenes();
        mv::Control::set_viewport_size(kWindow);
        mv::Node* game = tree->get_node("Game");
        // The zone fixture's own pad cursor goes first, so that one pad A release is not answered
        // by two cursors.
        game->remove_and_free(padcursor);
        pad = game->add_child(std::make_unique<TestPadCursor>());
        game->get_node("Level/YSort")->create_child<mv::Node2D>("Utilities")->create_child<mv::Node2D>("Spawnpoint")->set_position(kView);
        auto cam = std::make_unique<GameCamera>();
        cam->set_viewport_size_override(kWindow);
        camera = game->add_child(std::move(cam));
        camera->set_position(kView);
        // One frame runs with the new nodes in place before the editor flags below are set.
        tree->advance(1.0 / 60.0);
        GameState& gs = gamestate();
        gs.editoron = true;
        gs.gamestatus = "game";
        gs.location = "home";
    }
    void TearDown() override {
        // Viewport size and cursor shape are static state shared by the whole test program, so
        // they are put back before the next fixture starts.
        mv::Control::clear_viewport_size();
        mv::Input::set_default_cursor_shape(mv::CursorShape::Arrow);
        ZoneFixture::TearDown();
    }

    TestPlaceable* place(const std::string& name, mv::Vector2 at, const std::string& type = "armchair",
                         const std::string& id = "") {
        // The object is put down directly, without pick-up or drop: placed is set by hand, no note
        // is written and no game state changes. The type is looked up in the item data for its
        // wetlandonly flag.
        auto* o = wetland->add_child(std::make_unique<TestPlaceable>(name));
        o->set_position(at);
        o->objecttype = type;
        o->ID = id;
        o->placed = true;
        o->wetlandonly = gamestate().getItemData(type)["wetlandonly"].as_bool();
        tree->advance(1.0 / 60.0);
        return o;
    }
    mv::Vector2 screen(mv::Vector2 world) const { return camera->world_to_screen(world); }
    mv::Vector2 world(mv::Vector2 window) const { return camera->screen_to_world(window); }

    static void sdl_button(bool down, mv::Vector2 at) { sdl::button(down, at); }
    static void sdl_motion(mv::Vector2 from, mv::Vector2 to, bool held) { sdl::motion(from, to, held); }
    // A click on a menu button where it shows on screen.
    void press_button(const char* name, TestPlaceable* o) {
        auto* b = o->menu->get_node_as<mv::Control>(name);
        ASSERT_NE(b, nullptr) << name;
        // The click goes through SDL input to the button's real screen position. The ASSERT above
        // ends only this helper, not the calling test.
        click(b->get_screen_rect().center());
        tree->advance(1.0 / 60.0);
    }
    static void pad_a() { sdl::pad_a(); }
    // Picked up by a click, as the player does first.
    void pick_up(TestPlaceable* o) {
        // The object's origin must be in view and inside its collision shape, with nothing else
        // there to take the click.
        click(screen(o->get_global_position()));
        run_for(0.2);
        ASSERT_EQ(gamestate().selectedobject.get(), o);
    }
    bool save_written() const { return std::filesystem::exists(user_dir + "/SAVES/savedgame.save"); }

    TestPadCursor* pad = nullptr;
    GameCamera* camera = nullptr;
};

}  // namespace miravel::test
