// The real HUD at Game/UI of a small game tree: the zone layers, a camera over a 1280 x 720
// window, the pad cursor and the popup layer (ZoneFixture), zone objects made from test
// scenes through the item table. Clicks go in as SDL events at the buttons' screen rects.
#pragma once

#include "engine/render/DrawTree.h"
#include "engine/render/Renderer.h"
#include "engine/ui/BaseButton.h"
#include "engine/ui/Control.h"
#include "game/app/App.h"
#include "game/core/GameCamera.h"
#include "game/hud/HUD.h"
#include "game/hud/HudParts.h"
#include "tests/game/core/ZoneFixture.h"

namespace miravel::test {

// The inventory panel as the HUD sees it: it records being opened and closed.
class TestInventory : public mv::Control, public IInventoryPanel {
public:
    TestInventory() : mv::Control("Inventory") { hide(); }
    void _CloseButton_pressed() override {
        note("inventoryclosed");
        hide();
    }
    void activateinventory() override {
        note("inventoryopened");
        show();
    }
};

class HudFixture : public ZoneFixture {
protected:
    void SetUp() override {
        ZoneFixture::SetUp();
        register_game_scenes();
        mv::SceneRegistry::add(HUD::kInventoryKey, [] { return std::make_unique<TestInventory>(); });
        GameState& gs = gamestate();
        gs.money = 100;
        gs.location = "home";
        gs.gamestatus = "game";
        mv::Node* game = tree->get_node("Game");
        // The recording stand-in makes way for the real thing.
        game->remove_child(hud).reset();
        ZoneFixture::hud = nullptr;
        auto* cam = game->add_child(std::make_unique<GameCamera>());
        cam->set_viewport_size_override({1280, 720});
        auto made = mv::SceneRegistry::make(HUD::kSceneKey);
        ASSERT_TRUE(made);
        ui = dynamic_cast<HUD*>(made.get());
        ASSERT_TRUE(ui);
        game->add_child(std::move(made));
        run_for(2.5);  // the menus have faded in
    }
    void TearDown() override {
        mv::Control::clear_viewport_size();
        ZoneFixture::TearDown();
    }

    template <class T = mv::Control>
    T* at(std::string_view path) const {
        T* n = dynamic_cast<T*>(ui->get_node(path));
        EXPECT_TRUE(n) << path;
        return n;
    }
    // A real click in the middle of a control, then a frame for the GUI to settle.
    void press(mv::Control* c) {
        ASSERT_TRUE(c);
        ASSERT_TRUE(c->is_visible_in_tree()) << c->get_path();
        click(c->get_screen_rect().center());
        tree->advance(1.0 / 60.0);
    }
    void press(std::string_view path) { press(at(path)); }
    static void send(const mv::InputEvent& ev) { mv::Input::parse_input_event(ev); }
    // A key as SDL delivers it.
    static void key(SDL_Keycode sym, bool pressed) {
        SDL_Event e{};
        e.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        mv::SdlInput::handle(e);
    }

    std::vector<std::string> slotnames() const {
        std::vector<std::string> out;
        for (mv::Node* n : ui->get_node("%BuildMenu")->get_children())
            if (!n->is_queued_for_deletion()) out.push_back(n->name());
        return out;
    }
    // One unit of berries on the home column, landed.
    void ripe_one() {
        gamestate().harvestready.emit("berries", Vector2());
        run_for(0.4);
    }
    void own(std::initializer_list<const char*> techs) {
        for (const char* t : techs) gamestate().tech.push_back(t);
    }

    HUD* ui = nullptr;
};

}  // namespace miravel::test
