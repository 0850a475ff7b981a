// The HUD frame in a real tree: the top bar's numbers, the action menu's toggle, edit mode
// with its locks and grids, and the game core switching the HUD's input off and on.
#include <gtest/gtest.h>

#include "engine/input/InputMap.h"
#include "engine/ui/Label.h"
#include "engine/ui/Range.h"
#include "engine/ui/TextureButton.h"
#include "game/zones/GridSystem.h"
#include "tests/game/hud/HudFixture.h"

namespace miravel::test {

using HudFrame = HudFixture;

// Each level takes 200 reputation: the label shows the whole steps plus one, and the bar shows the
// rest as a percentage. So 350 gives level 2 with 150 of 200, a bar of 75, while 199 is still
// level 1 at 99.5 and 200 starts level 2 with an empty bar.
TEST_F(HudFrame, TopBarShowsMoneyLevelAndTheZonesCounters) {
    struct Case {
        int64_t reputation;
        const char* level;
        double bar;
    } cases[] = {{0, "1", 0.0}, {199, "1", 99.5}, {200, "2", 0.0}, {350, "2", 75.0}, {1000, "6", 0.0}};
    GameState& gs = gamestate();
    for (const auto& c : cases) {
        gs.totalreputation = c.reputation;
        // The reputation is written straight to the field with no signal, so this one frame is all
        // the HUD gets to pick it up.
        tree->advance(1.0 / 60.0);
        EXPECT_EQ(at<mv::Label>("%level")->get_text(), c.level) << c.reputation;
        EXPECT_NEAR(at<mv::Range>("%levelprog")->get_value(), c.bar, 1e-9) << c.reputation;
    }
    gs.money = 4321;
    run_for(0.5);  // the figure counts to a new sum
    gs.storage["berries"] = 12;
    gs.storage["reeds"] = 3;
    gs.storage["saltbush"] = 40;
    gs.storage["pandan"] = 7;
    // The same counter stands for another crop in each zone. At home the first reads the 12
    // berries and the third the 3 reeds, at the billabong the first reads the 40 saltbush. A
    // counter whose crop is not in stock must read "0" and not stay blank or keep the last zone's
    // figure.
    struct Zone {
        const char* location;
        const char* first;
        const char* third;
    } zones[] = {{"home", "12", "3"}, {"billabong", "40", "0"}, {"mangrove", "0", "7"}};
    for (const auto& z : zones) {
        gs.location = z.location;
        tree->advance(1.0 / 60.0);
        EXPECT_EQ(at<mv::Label>("%money")->get_text(), "4321");
        EXPECT_EQ(at<mv::Label>("%Ressource1/Label")->get_text(), z.first) << z.location;
        EXPECT_EQ(at<mv::Label>("%Ressource3/Label")->get_text(), z.third) << z.location;
    }
}

TEST_F(HudFrame, ClosingTheMenuWithItsToggleSticksUntilThePlayerOpensIt) {
    ASSERT_TRUE(ui->ActionMenuOpen);
    press("%actionbutton");
    EXPECT_FALSE(ui->ActionMenuOpen);
    // This flag is what remembers that the player closed the menu. The bus request further down
    // must leave the menu shut because of it.
    EXPECT_TRUE(ui->hidemenuoption);
    // ActionMenuOpen flips at the press, but the list only fades afterwards, so its alpha is
    // checked half a second later.
    run_for(0.5);
    EXPECT_LT(at("%Actionlist")->get_modulate().a, 0.05) << "HideMenu played";
    // A building panel closing asks for the menu: the player's choice wins.
    gamestate().openactionpanel.emit();
    EXPECT_FALSE(ui->ActionMenuOpen);
    press("%actionbutton");
    EXPECT_TRUE(ui->ActionMenuOpen);
    run_for(0.5);
    EXPECT_GT(at("%Actionlist")->get_modulate().a, 0.95) << "ShowMenu played";
    // A full-screen panel takes the toggle away too.
    gamestate().closeactionpanel.emit(true);
    EXPECT_FALSE(at("%actionbutton")->is_visible());
    gamestate().openactionpanel.emit();
    // Being visible is not enough for the toggle, which also has to be opaque again, so the wait
    // covers its fade.
    run_for(1.2);
    EXPECT_TRUE(at("%actionbutton")->is_visible());
    EXPECT_GT(at("%actionbutton")->get_modulate().a, 0.95);
}

TEST_F(HudFrame, EditModeShowsTheGridsAndLocksTheWorldButtons) {
    GameState& gs = gamestate();
    auto* bg = tree->get_node("Game/Level")->add_child(std::make_unique<mv::Node2D>("BG"));
    const auto grids = GridSystem::makezonegrids(bg, "home");
    ASSERT_FALSE(grids.empty());
    tree->advance(1.0 / 60.0);
    // Counts the grids whose "Griddraw" child is visible. A grid without that child counts as not
    // shown, so matching grids.size() also proves that every grid has an overlay.
    auto overlay_shown = [&] {
        int n = 0;
        for (GridSystem* g : grids)
            if (auto* o = g->get_node_as<mv::Node2D>("Griddraw"); o && o->is_visible()) ++n;
        return n;
    };
    // The overlays start hidden, so the count after the button press can only come from edit mode.
    for (GridSystem* g : grids) g->hidegrid();
    auto* placed = put(wetland, "pond", {400, 300});
    placed->add_to_group("object");
    tree->advance(1.0 / 60.0);

    press("%EditorButton");
    EXPECT_TRUE(ui->EditorMode);
    EXPECT_TRUE(gs.editoron);
    EXPECT_EQ(overlay_shown(), static_cast<int>(grids.size()));
    EXPECT_TRUE(at("%BottomMenu")->is_visible());
    EXPECT_TRUE(at("%Editorframe")->is_visible());
    EXPECT_FALSE(at("%HarvestPanel")->is_visible());
    EXPECT_FALSE(at("%actionbutton")->is_visible());
    for (const char* b : {"%TravButton", "%CamButton", "%AlbButton", "%FrogButton"}) {
        EXPECT_TRUE(at<mv::BaseButton>(b)->is_disabled()) << b;
        // The padlock is a child of the button, so the path becomes for example
        // "%TravButton/lock".
        EXPECT_TRUE(at(std::string(b) + "/lock")->is_visible()) << b;
    }

    // Drops what placing the pond and entering edit mode may have noted, so the checks below count
    // only the calls made on leaving.
    g_calls.clear();
    press("%editorexit");
    EXPECT_FALSE(ui->EditorMode);
    EXPECT_FALSE(gs.editoron);
    EXPECT_EQ(overlay_shown(), 0);
    EXPECT_FALSE(at("%BottomMenu")->is_visible());
    EXPECT_TRUE(at("%HarvestPanel")->is_visible());
    // The fixture starts at home, so it is the wetland's grid of build slots that must be visible
    // again while the billabong's stays hidden.
    EXPECT_TRUE(at("%wetlandgrid")->is_visible());
    EXPECT_FALSE(at("%billabonggrid")->is_visible());
    for (const char* b : {"%TravButton", "%CamButton", "%AlbButton", "%FrogButton"})
        EXPECT_FALSE(at<mv::BaseButton>(b)->is_disabled()) << b;
    // The whole list is compared, so a second unselected call to the pond, or one to another
    // object, fails as well.
    EXPECT_EQ(calls_starting("unselected:"), std::vector<std::string>{"unselected:" + placed->name()});
    EXPECT_EQ(calls_starting("inventoryclosed").size(), 1u) << "the inventory closes with edit mode";
    EXPECT_TRUE(dynamic_cast<TestInventory*>(ui->get_node("%Inventory")));
}

// Two separate rules are mixed here. Floors and walls are locked whenever "building" is missing,
// whatever the platform. Ponds and plants are locked only when satchelversion is set and
// "gowetlands" has not happened. The row {true, false, true} therefore locks the floors and opens
// the ponds.
TEST_F(HudFrame, EditModeLocksCategoriesByTechAndStory) {
    struct Case {
        bool satchel, building, gowetlands;
        bool floors_locked, ponds_locked;
    } cases[] = {
        // On phones the ponds and plants wait for "gowetlands"; elsewhere they are always open.
        {true, true, false, false, true}, {true, true, true, false, false}, {true, false, true, true, false},
        {true, false, false, true, true}, {false, false, false, true, false},
    };
    GameState& gs = gamestate();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.satchel << c.building << c.gowetlands);
        gs.satchelversion = c.satchel;
        // Both arrays are replaced as a whole, so nothing unlocked in one case is carried into the
        // next.
        gs.tech = c.building ? Array{"building"} : Array{};
        gs.events = c.gowetlands ? Array{"gowetlands"} : Array{};
        ui->editoron();
        EXPECT_EQ(at<mv::BaseButton>("%floors")->is_disabled(), c.floors_locked);
        EXPECT_EQ(at<mv::BaseButton>("%walls")->is_disabled(), c.floors_locked);
        EXPECT_EQ(at("%walls/lock")->is_visible(), c.floors_locked);
        EXPECT_EQ(at<mv::BaseButton>("%ponds")->is_disabled(), c.ponds_locked);
        EXPECT_EQ(at<mv::BaseButton>("%vegetation")->is_disabled(), c.ponds_locked);
        // The locks are worked out on entering edit mode, so it has to be left again before the
        // next case can enter with its own flags.
        ui->editoroff();
    }
}

// The border lies between tutorial steps 33 and 34: up to 33, entering edit mode leaves the
// buttons as they are, from 34 it locks them as in normal play.
TEST_F(HudFrame, EarlyTutorialStepsLeaveTheWorldButtonsAlone) {
    GameState& gs = gamestate();
    gs.tutorialON = true;
    struct Case {
        int step;
        bool locked;
    } cases[] = {{20, false}, {33, false}, {34, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        gs.tutosteps = c.step;
        // Opened by hand, so a disabled button afterwards is the work of editoron. The frog button
        // gets no such reset, which is why the one locking step comes last.
        at<mv::BaseButton>("%CamButton")->set_disabled(false);
        ui->editoron();
        EXPECT_EQ(at<mv::BaseButton>("%CamButton")->is_disabled(), c.locked);
        EXPECT_EQ(at<mv::BaseButton>("%FrogButton")->is_disabled(), c.locked);
        ui->editoroff();
    }
}

TEST_F(HudFrame, TheEditorButtonWithAnObjectMenuOpenSettlesTheObjectFirst) {
    GameState& gs = gamestate();
    press("%EditorButton");
    ASSERT_TRUE(ui->EditorMode);
    auto* carried = put(wetland, "pond", {400, 300});
    // The object counts as carried only through these settings together: its class, its placeable
    // flag, and the game state pointing at it with objselected set.
    carried->objclass = "wetlandobject";
    carried->placeable = true;
    gs.selectedobject = carried;
    gs.objselected = true;
    ui->toggleEditor();
    EXPECT_TRUE(ui->EditorMode) << "edit mode ends only through editorOFF";
    // Edit mode does not end inside toggleEditor. The object is placed first and the end follows
    // from that a little later, so both are checked after a wait.
    run_for(0.3);
    EXPECT_EQ(calls_starting("manualplace:").size(), 1u);
    EXPECT_FALSE(ui->EditorMode) << "the settled object ended edit mode";
}

TEST_F(HudFrame, TheGameCoreSwitchesTheHudsInputOffAndBackOn) {
    auto& map = mv::InputMap::singleton();
    map.add_action("editor");
    // The test binds the action itself, so the key reaches the HUD as "editor" without the game's
    // own key setup.
    map.action_add_event("editor", mv::InputEventKey::make('e', true));
    GameState& gs = gamestate();

    gs.disableUI();
    // The key goes down and up again each time, so the next press is a new one and not a key still
    // held.
    key(SDLK_e, true);
    key(SDLK_e, false);
    tree->advance(1.0 / 60.0);
    EXPECT_FALSE(ui->EditorMode) << "the HUD ignores keys while a panel holds it";

    gs.enableUI();
    run_for(0.1);
    key(SDLK_e, true);
    key(SDLK_e, false);
    EXPECT_FALSE(ui->EditorMode) << "it comes back 0.2 s later, not at once";

    // With the 0.1 s from before, 0.3 s have now passed since enableUI, which is beyond the 0.2 s
    // delay.
    run_for(0.2);
    key(SDLK_e, true);
    key(SDLK_e, false);
    EXPECT_TRUE(ui->EditorMode);

    // The help and options buttons go around dialogues.
    ui->settingsmenu(false);
    // One call governs both corner buttons: the options button stands for the hiding here and the
    // help button for the return.
    EXPECT_FALSE(at("%OptionButton")->is_visible());
    ui->settingsmenu(true);
    EXPECT_TRUE(at("%TutoButton")->is_visible());
}

TEST_F(HudFrame, PadTriggersAreDebouncedAndIgnoredWhileAnObjectMenuIsOpen) {
    GameState& gs = gamestate();
    gs.joypadon = true;
    auto& map = mv::InputMap::singleton();
    map.add_action("padL");
    map.action_add_event("padL", mv::InputEventJoypadButton::make(0, 9, true));
    // One full pull: the axis goes to 0.9 and back to rest. Without the return the trigger would
    // count as held and a second pull could not start.
    auto pull = [&](int axis) {
        send(mv::InputEventJoypadMotion::make(0, axis, 0.9));
        send(mv::InputEventJoypadMotion::make(0, axis, 0.0));
    };
    pull(4);
    run_for(0.1);
    pull(4);
    // The left trigger toggles edit mode, so if both pulls had acted the second would have closed
    // it again. Being open proves that exactly one counted.
    EXPECT_TRUE(ui->EditorMode) << "two pulls within 0.2 s act once";
    ui->editoroff();
    ripe_one();
    run_for(0.3);
    pull(5);
    EXPECT_EQ(gs.storage["berries"].as_int(), 1) << "the right trigger collects the first stack";

    run_for(0.6);
    ui->openactionmenu();
    ASSERT_TRUE(ui->ActionMenuOpen);
    gs.objselected = true;
    // The event is a release, not a press: padL acts when the button is let go, so this is the
    // moment that must have no effect.
    send(mv::InputEventJoypadButton::make(0, 9, false));
    EXPECT_TRUE(ui->ActionMenuOpen) << "padL does nothing while an object menu is open";
    gs.objselected = false;
    int cursor_off = 0;
    gs.padcursorOFF.connect(ui, [&cursor_off] { ++cursor_off; });
    // padL works in two steps. With the menu open but the pad elsewhere, the first release gives
    // the pad to the menu and turns the cursor off; only the next one closes the menu and lets the
    // pad go.
    send(mv::InputEventJoypadButton::make(0, 9, false));
    run_for(0.3);
    EXPECT_TRUE(ui->joyactionactive) << "the menu takes the pad";
    EXPECT_GE(cursor_off, 1);
    send(mv::InputEventJoypadButton::make(0, 9, false));
    EXPECT_FALSE(ui->ActionMenuOpen);
    EXPECT_FALSE(ui->joyactionactive);
}

// A spend of 80 from 50 stops at 0 and does not go to -30. Negative amounts are expected to leave
// the sum alone in both directions, and totalmoney counts earnings only, so the spend does not
// lower it and it ends at 25.
TEST_F(HudFrame, MoneyChangesNeverGoTheWrongWay) {
    GameState& gs = gamestate();
    gs.money = 50;
    gs.moneydown.emit(80, "buy_building", "");
    EXPECT_EQ(gs.money, 0) << "a spend is capped at what is held";
    gs.moneydown.emit(-30, "unknown", "");
    gs.moneyup.emit(-30, "unknown", "");
    EXPECT_EQ(gs.money, 0);
    gs.moneyup.emit(25, "sell", "shop");
    EXPECT_EQ(gs.money, 25);
    EXPECT_EQ(gs.totalmoney, 25);
}

TEST_F(HudFrame, ToggleUiShrinksTheWholeHudAndBack) {
    gamestate().toggleUI.emit();
    EXPECT_FALSE(ui->UIon);
    // Switched off means a scale of one hundredth, not hidden and not zero. A scale of zero could
    // not be inverted to map points back.
    EXPECT_NEAR(ui->get_scale().x, 0.01, 1e-12);
    gamestate().toggleUI.emit();
    EXPECT_TRUE(ui->UIon);
    EXPECT_NEAR(ui->get_scale().x, 1.0, 1e-12);
}

TEST_F(HudFrame, ScreenClickerBlocksThePointer) {
    int caught = 0;
    ui->screenclicked.connect(ui, [&caught] { ++caught; });
    ui->screenclickerON();
    // The catcher gets a frame to be laid out before the click arrives.
    tree->advance(1.0 / 60.0);
    click(at("%actionbutton")->get_screen_rect().center());
    tree->advance(1.0 / 60.0);
    EXPECT_TRUE(ui->ActionMenuOpen) << "the press went to the catcher";
    EXPECT_EQ(caught, 1);
    EXPECT_FALSE(at("%OptionButton")->is_visible());
    ui->screenclickerOFF();
    // The same spot is pressed once more with the catcher gone. The menu closing now shows that it
    // was the catcher, and not the button's own state, that stopped the first click.
    press("%actionbutton");
    EXPECT_FALSE(ui->ActionMenuOpen);
}

}  // namespace miravel::test
