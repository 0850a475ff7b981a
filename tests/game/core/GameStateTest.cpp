/*
 * Drives the game state through public fields and single calls, then reads back fields, recorded
 * hook calls, console lines or scene nodes. Tests that care about engine effects take one of two
 * routes: they replace a hook with a lambda that records into a local map, or they install the
 * real hooks and inspect the input map. Tests that need nodes build a small scene whose names,
 * groups and unique names are what the tested methods search for. Tables of cases share one game
 * state, so each row sets the fields it depends on before it calls.
 */
#include <set>

#include "engine/core/Console.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputMap.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Containers.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextureButton.h"
#include "engine/ui/TextureRect.h"
#include "game/core/EngineHooks.h"
#include "game/zones/Economix.h"
#include "tests/game/GameFixture.h"

using namespace miravel;
using miravel::test::GameFixture;

using GameStateTest = GameFixture;

// Both ends are inclusive, so diceroll(3) must give the four values 0 to 3, and diceroll(0) only
// 0. With fair rolls, 2000 draws over the widest range of 26 values miss a given value with a
// chance of about (25/26)^2000, so the coverage check does not fail by luck.
TEST_F(GameStateTest, DicerollStaysWithinBoundsAndCoversThem) {
    for (int maxnum : {0, 1, 3, 25}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int r = gamestate().diceroll(maxnum);
            ASSERT_GE(r, 0);
            ASSERT_LE(r, maxnum);
            seen.insert(r);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), maxnum + 1) << maxnum;
    }
}

// The satchel rows agree with one scale for both axes, the smaller of w/1280 and h/720: 1920x720
// gives min(1.5, 1) = 1, and 960x720 gives min(0.75, 1) = 0.75. With neither flag set the axes may
// differ, as 0.8 by 1 shows.
TEST_F(GameStateTest, StretchVectorPerEdition) {
    struct Case { bool satchel, brainvale; double w, h, sx, sy; };
    const Case cases[] = {
        {true, false, 1280, 720, 1, 1},       {false, false, 1280, 720, 0.8, 1},
        {true, false, 1920, 720, 1, 1},       {true, false, 1920, 1080, 1.5, 1.5},
        {true, false, 960, 720, 0.75, 0.75},  {false, true, 1920, 1080, 0.75, 0.75},
    };
    GameState& gs = gamestate();
    for (const auto& c : cases) {
        // Both flags are written for every row, or a row would inherit the edition of the one
        // before it.
        gs.satchelversion = c.satchel;
        gs.brainvaleversion = c.brainvale;
        Vector2 v = gs.getstretchvec(c.w, c.h);
        EXPECT_DOUBLE_EQ(v.x, c.sx) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(v.y, c.sy) << c.w << "x" << c.h;
    }
}

TEST_F(GameStateTest, DefaultsMatchTheGameStart) {
    GameState& gs = gamestate();
    EXPECT_EQ(gs.money, 100);
    EXPECT_EQ(gs.reputation, 100);
    // First and last keys are compared here and below because the dictionaries keep insertion
    // order, and a reordered table is meant to fail.
    EXPECT_EQ(gs.storage.keys().front(), "cattails");
    EXPECT_EQ(gs.storage.size(), 11u);
    EXPECT_EQ(gs.products.size(), 20u);
    EXPECT_EQ(gs.products.keys().back(), "shirt");
    EXPECT_EQ(gs.customcontrols.size(), 8u);
    EXPECT_EQ(gs.customcontrols["accept"]["action"].as_string(), "ui_accept");
    EXPECT_EQ(gs.settings.keys().size(), 12u);
    EXPECT_EQ(gs.tech, (Array{"pond1"}));
    EXPECT_EQ(gs.palette.size(), 16u);
    EXPECT_EQ(gs.frogmix["victulus"].as_int(), 70);
    EXPECT_EQ(gs.frogmix.keys().back(), "zarafa");
    EXPECT_EQ(gs.frogtypes.size(), 13u);
    EXPECT_EQ(gs.frogtypes["staticfrog"][1].as_int(), 1);
    // Saved fields take their fresh values from the save table.
    EXPECT_EQ(gs.lang, "en");
    EXPECT_EQ(gs.dayingame, 1);
    EXPECT_EQ(gs.hour, 9);
    EXPECT_EQ(gs.minutes, 0);
    EXPECT_EQ(gs.level, 1);
    EXPECT_EQ(gs.totalmoney, 0);
    EXPECT_FALSE(gs.tutorialON);
    EXPECT_EQ(gs.lastconnected, (Dictionary{{"year", 0}, {"month", 0}, {"day", 0}}));
    EXPECT_EQ(gs.photoquest.keys(), (std::vector<std::string>{"item1", "item2", "frog", "reward"}));
    EXPECT_EQ(gs.wetlandquest["dailyquest"].as_int(), 1);
    EXPECT_DOUBLE_EQ(gs.settings["buildnb"].as_float(), 8.2);
    EXPECT_TRUE(gs.homeobj.empty());
    EXPECT_EQ(economix().insectlog, Economix::default_insectlog());  // the counters hold their start content
}

TEST_F(GameStateTest, ApplySettingsFallsBackToDefaultVolume) {
    std::map<std::string, double> buses;
    // The hook is replaced by a recorder, so the test sees the volumes asked for without any
    // audio. A bus set twice still counts once in the map.
    hooks().set_bus_volume = [&](const std::string& b, double p) { buses[b] = p; };
    GameState& gs = gamestate();
    // A missing key, not a zero, is what triggers the fallback: Music then gets 70. The single
    // "uivol" value of 30 reaches two buses, Jingle and Effect.
    gs.settings.erase("musicvol");
    gs.settings["uivol"] = 30;
    gs.applysettings();
    EXPECT_EQ(buses["Music"], 70);
    EXPECT_EQ(buses["Jingle"], 30);
    EXPECT_EQ(buses["Effect"], 30);
    EXPECT_EQ(buses.size(), 5u);
}

TEST_F(GameStateTest, CustomControlsRebindKeysAndSwapPadButtons) {
    std::map<std::string, int> keys, pads;
    hooks().rebind_key = [&](const std::string& a, int k) { keys[a] = k; };
    hooks().rebind_pad = [&](const std::string& a, int b) { pads[a] = b; };
    GameState& gs = gamestate();
    struct Case { Variant ab; int a, b; };
    // Row order matters for "XY". The maps still hold 1 and 0 from the "BA" row, so reading -1
    // proves that the hook was called for an unknown layout and not skipped. The nil row erases
    // the setting and expects the "AB" layout.
    for (const Case& c : {Case{"AB", 0, 1}, Case{"BA", 1, 0}, Case{"XY", -1, -1}, Case{Variant(), 0, 1}}) {
        if (c.ab.is_nil()) gs.settings.erase("padAB");
        else gs.settings["padAB"] = c.ab;
        gs.applycustomcontrols();
        EXPECT_EQ(pads["padA"], c.a) << c.ab.to_string();
        EXPECT_EQ(pads["padB"], c.b) << c.ab.to_string();
    }
    EXPECT_EQ(gs.settings["padAB"].as_string(), "AB");  // created when missing
    // One rebind for each of the eight default custom controls; the map is keyed by action, so the
    // repeated calls of the loop add nothing.
    EXPECT_EQ(keys.size(), 8u);
    EXPECT_EQ(keys["camera_up"], 'w');
}

TEST_F(GameStateTest, CustomControlsReachTheEngineInputMap) {
    install_engine_hooks();
    auto& map = mv::InputMap::singleton();
    // The input map is a singleton shared by the whole process, so it is emptied before the test
    // and again at the end to keep bindings from leaking into other tests.
    map.clear();
    map.add_action("camera_up");
    map.action_add_event("camera_up", mv::InputEventKey::make('k', true));  // replaced, not kept
    GameState& gs = gamestate();
    gs.settings["padAB"] = "BA";
    gs.applycustomcontrols();
    // A count of one shows that the old key was removed; finding 'w' alone would also pass if 'k'
    // had stayed beside it.
    EXPECT_EQ(map.action_get_events("camera_up").size(), 1u);
    EXPECT_TRUE(map.action_has_event("camera_up", mv::InputEventKey::make('w', true)));
    EXPECT_TRUE(map.action_has_event("ui_accept", mv::InputEventKey::make(' ', true)));
    // Each pad action is bound once per device, for devices 0 and 1, which is why "padA" ends with
    // two events.
    for (int device : {0, 1}) {
        EXPECT_TRUE(map.action_has_event("padA", mv::InputEventJoypadButton::make(device, 1, true))) << device;
        EXPECT_TRUE(map.action_has_event("padB", mv::InputEventJoypadButton::make(device, 0, true))) << device;
    }
    EXPECT_EQ(map.action_get_events("padA").size(), 2u);
    // An unknown layout takes the old pad events away and adds none, so the action is left without
    // a button.
    gs.settings["padAB"] = "none";
    gs.applycustomcontrols();
    EXPECT_TRUE(map.action_get_events("padA").empty());
    map.clear();
}

TEST_F(GameStateTest, SwappedPadButtonsShowCancelPictureOnIconA) {
    GameState& gs = gamestate();
    mv::Node* prompt = tree->root()->create_child<mv::Control>("Prompt");
    // Only the parent joins the group. The icons are reached as its children and told apart by the
    // start of their names, so "iconA2" follows the same picture as "iconA".
    prompt->add_to_group("joypadUI");
    auto* icon_a = prompt->create_child<mv::TextureRect>("iconA");
    auto* icon_b = prompt->create_child<mv::Sprite>("iconB");
    auto* icon_a2 = prompt->create_child<mv::TextureButton>("iconA2");
    prompt->create_child<mv::Node>("iconBlabel");  // cannot show a picture: said, not skipped
    gs.joypadon = true;
    gs.settings["padtype"] = "ps";
    gs.settings["padAB"] = "BA";
    mv::ConsoleCapture cap;
    gs.displaypadAB();
    // An assertion, since the following lines dereference the texture and a null one would end the
    // whole run.
    ASSERT_TRUE(icon_a->get_texture());
    EXPECT_EQ(icon_a->get_texture()->path(), "Icons/PS/circle.png");
    EXPECT_EQ(icon_b->get_texture()->path(), "Icons/PS/cross.png");
    EXPECT_EQ(icon_a2->get_normal_texture()->path(), "Icons/PS/circle.png");
    EXPECT_TRUE(cap.contains("displaypadAB: iconBlabel cannot show a picture"));
    gs.settings["padAB"] = "AB";
    gs.displaypadAB();
    EXPECT_EQ(icon_a->get_texture()->path(), "Icons/PS/cross.png");
}

// Losing the pad always ends pad mode, shows the mouse and hides prompts in the "joypadUI" group.
// Focus, the focused button's own prompt and the cursor signal depend on gamestatus: "shop" keeps
// focus, "game" drops it and raises padcursorOFF.
TEST_F(GameStateTest, UnpluggingPadDuringPanelLeavesPadModeButKeepsFocus) {
    mv::install_gui(*tree);
    GameState& gs = gamestate();
    auto game = std::make_unique<mv::Node>("Game");
    auto* list = game->create_child<mv::Control>("UI")->create_child<mv::VBoxContainer>("Actionlist");
    list->set_unique_name(true);
    auto* button = list->create_child<mv::Button>("CamButton");
    button->set_focus_mode(mv::FocusMode::All);
    auto* button_prompt = button->create_child<mv::TextureRect>("JoypadUI");
    auto* hud_prompt = game->create_child<mv::TextureRect>("PadHint");
    hud_prompt->add_to_group("joypadUI");
    game->own_subtree();
    // The tree takes ownership here, so from now on only the raw pointers taken above may be used,
    // not `game`.
    tree->set_current_scene(std::move(game));
    int cursor_off = 0;
    gs.padcursorOFF.connect([&] { ++cursor_off; });
    struct Step { const char* status; bool focus_kept; };
    for (const Step& s : {Step{"shop", true}, Step{"game", false}}) {
        // The state is built anew for each step, because the disconnection in the first one has
        // already cleared pad mode, hidden the prompt and shown the mouse.
        button->grab_focus();
        ASSERT_TRUE(button->has_focus());
        button_prompt->set_visible(true);
        hud_prompt->set_visible(true);
        mv::Input::set_mouse_mode(mv::MouseMode::Hidden);
        gs.joypadon = true;
        gs.gamestatus = s.status;
        mv::ConsoleCapture cap;
        hooks().joy_connection_changed.emit(0, false);
        EXPECT_FALSE(gs.joypadon) << s.status;
        EXPECT_TRUE(cap.contains("Joypad disactivated"));
        EXPECT_EQ(mv::Input::get_mouse_mode(), mv::MouseMode::Visible) << s.status;
        EXPECT_FALSE(hud_prompt->is_visible()) << s.status;
        EXPECT_EQ(button->has_focus(), s.focus_kept) << s.status;
        EXPECT_EQ(button_prompt->is_visible(), s.focus_kept) << s.status;
    }
    EXPECT_EQ(cursor_off, 1);  // only while "game"
}

TEST_F(GameStateTest, MissingOrMistypedNodesAreSaidOnce) {
    auto game = std::make_unique<mv::Node>("Game");
    auto* ui = game->create_child<mv::Control>("UI");
    auto* panel = ui->create_child<mv::Panel>("DebugPanel");
    panel->set_unique_name(true);
    // Hidden first, so that the visibility check proves debugtext itself opens the panel.
    panel->set_visible(false);
    auto* label = panel->create_child<mv::VBoxContainer>("VBox")->create_child<mv::Label>("Label2");
    game->own_subtree();
    tree->set_current_scene(std::move(game));
    GameState& gs = gamestate();
    gs.debugtext("frogs: 12");
    EXPECT_TRUE(panel->is_visible());
    EXPECT_EQ(label->get_text(), "frogs: 12");

    struct Case { const char* what; std::function<void()> damage; const char* line; };
    // The rows run in order and their damage adds up: the label goes, a plain node takes its name,
    // then the whole panel goes. The panel row must stay last, as the second row still uses the
    // panel pointer.
    const Case cases[] = {
        {"label missing", [&] { label->queue_free(); }, "debugtext: no node VBox/Label2"},
        {"label of another kind", [&] { panel->get_node("VBox")->create_child<mv::Node>("Label2"); },
         "debugtext: VBox/Label2 is not the kind of node it needs"},
        {"panel missing", [&] { panel->queue_free(); }, "debugtext: no node Game/UI/%DebugPanel"},
    };
    for (const Case& c : cases) {
        c.damage();
        tree->advance(0.0);  // frees what was queued
        mv::ConsoleCapture cap;
        gs.debugtext("x");
        // Exactly one line: the first failed lookup is reported and the call stops there, without
        // further complaints about what depended on it.
        EXPECT_EQ(cap.lines().size(), 1u) << c.what;
        EXPECT_TRUE(cap.contains(c.line)) << c.what;
    }
}

TEST_F(GameStateTest, FillVurezadoKeepsDiscoveryOrderPerShape) {
    GameState& gs = gamestate();
    gs.fillvurezado();
    // Every shape has an entry even when no frog is known, so readers can index by shape without
    // checking first.
    EXPECT_EQ(gs.vurezado.size(), 8u);
    for (const auto& [shape, list] : gs.vurezado) EXPECT_TRUE(list.empty()) << shape;
    // The two zebras are separated by another shape, so the test shows both the grouping and the
    // kept order: aqua at index 0, kiwi at index 1.
    gs.knownfrogs = FrogList{make_frog("zebra", "aqua", ""), make_frog("victulus", "pink", ""),
                             make_frog("zebra", "kiwi", "")};
    gs.fillvurezado();
    ASSERT_EQ(gs.vurezado["zebra"].size(), 2u);
    EXPECT_EQ(gs.vurezado["zebra"][1]->col1, "kiwi");
    EXPECT_EQ(gs.vurezado["victulus"].size(), 1u);
}
