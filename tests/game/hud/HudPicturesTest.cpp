// The HUD drawn as a player sees it, at 1280 x 720 and 1920 x 1080, on the headless software
// renderer: pictures go to the build folder to be looked at, and the test checks the HUD
// keeps to the window and is drawn at the window's scale.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Sprite.h"
#include "game/core/Hooks.h"
#include "game/hud/HarvestButton.h"
#include "tests/game/hud/HudFixture.h"

namespace miravel::test {

// The tests call window_of before they draw and must keep the renderer it returns alive until the
// picture is saved. It may return null, which the callers assert on.
class HudPictures : public HudFixture {
protected:
    // A software window of that size, current, with the HUD fitted to it.
    std::unique_ptr<mv::Renderer> window_of(Vector2 window) {
        auto r = mv::Renderer::create_software(int(window.x), int(window.y));
        if (!r) return r;
        r->make_current();
        // The controls' viewport and the window hook are set to the same size before the frame
        // runs, so that frame fits the HUD to the new window.
        mv::Control::set_viewport_size(window);
        hooks().window_size = [window] { return window; };
        tree->advance(1.0 / 60.0);
        return r;
    }
};

namespace {

// A bit of meadow with ponds and plants so the HUD is seen over a zone.
void meadow(mv::Node* layer, Vector2 window) {
    auto* ground = layer->create_child<mv::Node2D>("Meadow");
    ground->set_z_index(-10);
    // The window is captured by value, since the callback runs at drawing time, long after this
    // function has returned.
    ground->on_draw = [window](mv::DrawContext& ctx) {
        // The ground reaches 2000 beyond the window on every side, so no edge shows wherever the
        // camera stands.
        ctx.draw_rect(mv::Rect2({-2000, -2000}, {window.x + 4000, window.y + 4000}), mv::Color::from_hex("#9CC77A"));
    };
    const struct {
        const char* pic;
        Vector2 at;
        int frames;
    } things[] = {{"Wetlands/Objects/pond/pond3.png", {560, 430}, 3}, {"Wetlands/Objects/pond/pond5.png", {880, 330}, 3},
                  {"Wetlands/Objects/plant/berrybush2_ripe.png", {420, 360}, 1},
                  {"Wetlands/Objects/plant/reeds3.png", {700, 300}, 3}, {"Wetlands/Objects/plant/cattails2_ripe.png", {1000, 470}, 1},
                  {"Wetlands/Objects/plant/berrybush.png", {330, 520}, 3}};
    for (const auto& t : things) {
        auto* s = layer->create_child<mv::Sprite>("Thing");
        s->set_texture_path(t.pic);
        s->set_hframes(t.frames);
        // Frames count from zero, so the last of a strip of 3 is frame 2 and a single picture uses
        // frame 0.
        s->set_frame(t.frames - 1);
        // The positions are written for a window 1280 wide. At 1920 the factor is 1.5 and the pond
        // at 560, 430 would go to 840, 645.
        s->set_position(t.at * (window.x / 1280.0));
        s->set_scale(Vector2(window.x / 1280.0, window.x / 1280.0));
    }
}

}  // namespace

TEST_F(HudPictures, TheHudAtBothWindowSizes) {
    GameState& gs = gamestate();
    gs.money = 265;
    gs.totalreputation = 350;
    gs.hour = 9;
    gs.minutes = 40;
    gs.dayingame = 3;
    gs.storage["berries"] = 42;
    gs.storage["cattails"] = 118;
    gs.storage["reeds"] = 7;
    gs.events = Array{"gowetlands"};
    own({"berrybush", "berrybush2", "berrybush3", "reeds", "reeds2", "reeds3", "cattails", "cattails2", "cattails3", "building"});
    // The scenery is made once, for the small window, and is not remade for the large one. Only
    // the HUD is refitted between the pictures.
    meadow(wetland, {1280, 720});

    for (Vector2 window : {Vector2(1280, 720), Vector2(1920, 1080)}) {
        const std::string size = std::to_string(int(window.x)) + "x" + std::to_string(int(window.y));
        SCOPED_TRACE(size);
        auto r = window_of(window);
        ASSERT_TRUE(r);
        const double s = gs.getstretchvec().x;
        EXPECT_NEAR(at("%Topmenu")->get_scale().x, s, 1e-9);

        // Playing: crop waits on the harvest panel.
        for (const char* crop : {"berries2", "berries3", "reeds", "cattails3", "cattails2"}) gs.harvestready.emit(crop, {});
        // Gives the crops time to land on the panel before the picture is taken.
        run_for(2.0);
        mv::draw_tree(*tree, *r);
        // The file goes beside the resource folder, for example as hud-1280x720-play.png.
        ASSERT_TRUE(mv::save_screenshot(*r, std::string(MIRAVEL_RES_DIR) + "/../hud-" + size + "-play.png"));
        // Empties the harvest panel, so the second window starts with the same five stacks and not
        // with ten units waiting.
        ui->HarvestAll_pressed();
        run_for(0.6);

        // Building: the plants row open, the dearer offers out of reach.
        gs.money = 25;
        press("%EditorButton");
        press("%vegetation");
        run_for(0.3);
        const mv::Rect2 bar = at("%bottomline")->get_screen_rect();
        EXPECT_GE(bar.position.x, 0);
        // Half a pixel is allowed for rounding when the layout is scaled.
        EXPECT_LE(bar.end().x, window.x + 0.5) << "the build bar fits the window";
        EXPECT_LE(bar.end().y, window.y + 0.5);
        for (mv::Node* n : ui->get_node("%BuildMenu")->get_children()) {
            const mv::Rect2 slot = dynamic_cast<mv::Control*>(n)->get_screen_rect();
            EXPECT_LE(slot.end().x, bar.end().x + 0.5) << n->name() << " stays on the bar";
        }
        mv::draw_tree(*tree, *r);
        ASSERT_TRUE(mv::save_screenshot(*r, std::string(MIRAVEL_RES_DIR) + "/../hud-" + size + "-build.png"));
        press("%editorexit");
        // The money and the viewport are put back, so the second round starts as the first did.
        gs.money = 265;
        mv::Control::clear_viewport_size();
    }
}

TEST_F(HudPictures, TheTravelMenuAtBothWindowSizes) {
    GameState& gs = gamestate();
    gs.money = 265;
    gs.location = "billabong";
    own({"travel", "billabong", "mangrove"});
    // The travel button is shown by hand, as the test is about the menu and not about how the
    // button is earned.
    at("%TravButton")->show();
    meadow(wetland, {1280, 720});
    run_for(0.6);  // past the lockout of the HUD's first seconds

    for (Vector2 window : {Vector2(1280, 720), Vector2(1920, 1080)}) {
        const std::string size = std::to_string(int(window.x)) + "x" + std::to_string(int(window.y));
        SCOPED_TRACE(size);
        auto r = window_of(window);
        ASSERT_TRUE(r);
        press("%TravButton");
        run_for(0.3);
        ASSERT_TRUE(at("%travelmenu")->is_visible());
        const double s = gs.getstretchvec().x;
        EXPECT_NEAR(at("%LeftMenu")->get_scale().x, s, 1e-9) << "the menu grows with the HUD";
        const mv::Rect2 menu = at("%travelmenu")->get_screen_rect();
        EXPECT_LE(menu.end().x, window.x + 0.5) << "the menu fits the window";
        EXPECT_LE(menu.end().y, window.y + 0.5);
        for (const char* card : {"%travhome", "%travwetlands", "%travbillabong", "%travmangrove"}) {
            // Both rectangles are in screen space, after scaling, so they can be compared directly
            // at either window size.
            const mv::Rect2 c = at(card)->get_screen_rect();
            EXPECT_GE(c.position.x, menu.position.x) << card;
            EXPECT_LE(c.end().x, menu.end().x + 0.5) << card << " stays on the menu";
            EXPECT_LE(c.end().y, menu.end().y + 0.5) << card;
        }
        mv::draw_tree(*tree, *r);
        ASSERT_TRUE(mv::save_screenshot(*r, std::string(MIRAVEL_RES_DIR) + "/../hud-" + size + "-travel.png"));
        // The menu has to be closed again, and given time to go, so the next round's press opens
        // it afresh.
        press("%exittravel");
        run_for(0.4);
        mv::Control::clear_viewport_size();
    }
}

}  // namespace miravel::test
