#include <set>

#include "engine/core/Console.h"
#include "game/zones/Economix.h"
#include "tests/game/GameFixture.h"

using namespace miravel;
using miravel::test::GameFixture;

using GameStateTest = GameFixture;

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

TEST_F(GameStateTest, StretchVectorPerEdition) {
    struct Case { bool satchel, brainvale; double w, h, sx, sy; };
    const Case cases[] = {
        {true, false, 1280, 720, 1, 1},       {false, false, 1280, 720, 0.8, 1},
        {true, false, 1920, 720, 1, 1},       {true, false, 1920, 1080, 1.5, 1.5},
        {true, false, 960, 720, 0.75, 0.75},  {false, true, 1920, 1080, 0.75, 0.75},
    };
    GameState& gs = gamestate();
    for (const auto& c : cases) {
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
}

TEST_F(GameStateTest, ApplySettingsFallsBackToDefaultVolume) {
    std::map<std::string, double> buses;
    hooks().set_bus_volume = [&](const std::string& b, double p) { buses[b] = p; };
    GameState& gs = gamestate();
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
    for (const Case& c : {Case{"AB", 0, 1}, Case{"BA", 1, 0}, Case{"XY", -1, -1}, Case{Variant(), 0, 1}}) {
        if (c.ab.is_nil()) gs.settings.erase("padAB");
        else gs.settings["padAB"] = c.ab;
        gs.applycustomcontrols();
        EXPECT_EQ(pads["padA"], c.a) << c.ab.to_string();
        EXPECT_EQ(pads["padB"], c.b) << c.ab.to_string();
    }
    EXPECT_EQ(gs.settings["padAB"].as_string(), "AB");  // created when missing
    EXPECT_EQ(keys.size(), 8u);
    EXPECT_EQ(keys["camera_up"], 'w');
}

TEST_F(GameStateTest, SwappedPadButtonsShowCancelPictureOnIconA) {
    GameState& gs = gamestate();
    std::map<std::string, std::string> shown;
    hooks().set_picture = [&](mv::Node* n, const std::string& p) { shown[n->name()] = p; };
    mv::Node* prompt = tree->root()->create_child<mv::Node>("Prompt");
    prompt->add_to_group("joypadUI");
    prompt->create_child<mv::Node>("iconA");
    prompt->create_child<mv::Node>("iconB");
    gs.joypadon = true;
    gs.settings["padtype"] = "ps";
    gs.settings["padAB"] = "BA";
    gs.displaypadAB();
    EXPECT_EQ(shown["iconA"], "Icons/PS/circle.png");
    EXPECT_EQ(shown["iconB"], "Icons/PS/cross.png");
}

TEST_F(GameStateTest, UnpluggingPadDuringPanelLeavesPadModeButKeepsFocus) {
    GameState& gs = gamestate();
    auto game = std::make_unique<mv::Node>("Game");
    auto* list = game->create_child<mv::Node>("UI")->create_child<mv::Node>("Actionlist");
    list->set_unique_name(true);
    list->create_child<mv::Node>("CamButton")->create_child<mv::Node>("JoypadUI");
    game->own_subtree();
    tree->set_current_scene(std::move(game));
    int released = 0, cursor_off = 0;
    hooks().release_focus = [&](mv::Node*) { ++released; };
    gs.padcursorOFF.connect([&] { ++cursor_off; });
    for (const char* status : {"shop", "game"}) {
        gs.joypadon = true;
        gs.gamestatus = status;
        mv::ConsoleCapture cap;
        hooks().joy_connection_changed.emit(0, false);
        EXPECT_FALSE(gs.joypadon) << status;
        EXPECT_TRUE(cap.contains("Joypad disactivated"));
    }
    EXPECT_EQ(released, 1);  // only while "game"
    EXPECT_EQ(cursor_off, 1);
}

TEST_F(GameStateTest, FillVurezadoKeepsDiscoveryOrderPerShape) {
    GameState& gs = gamestate();
    gs.fillvurezado();
    EXPECT_EQ(gs.vurezado.size(), 8u);
    for (const auto& [shape, list] : gs.vurezado) EXPECT_TRUE(list.as_array().empty()) << shape;
    gs.knownfrogs = Array{Dictionary{{"shapes", "zebra"}, {"col1", "aqua"}},
                          Dictionary{{"shapes", "victulus"}, {"col1", "pink"}},
                          Dictionary{{"shapes", "zebra"}, {"col1", "kiwi"}}};
    gs.fillvurezado();
    ASSERT_EQ(gs.vurezado["zebra"].size(), 2u);
    EXPECT_EQ(gs.vurezado["zebra"][1]["col1"].as_string(), "kiwi");
    EXPECT_EQ(gs.vurezado["victulus"].size(), 1u);
}
