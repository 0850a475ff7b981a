#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Clock.h"
#include "engine/io/Files.h"
#include "game/app/App.h"
#include "game/zones/InsectJar.h"
#include "game/core/AudioEngine.h"
#include "game/core/GameState.h"
#include "game/core/Hooks.h"
#include "game/zones/Economix.h"

using namespace miravel;

TEST(AppOptions, ParsesTheCommandLine) {
    struct Case { std::vector<std::string> args; bool ok; bool headless; long frames; std::string shot; };
    const Case cases[] = {
        {{}, true, false, -1, ""},
        {{"--headless", "--frames", "60"}, true, true, 60, ""},
        {{"--screenshot", "out.png", "--frames", "3"}, true, false, 3, "out.png"},
        {{"--frames"}, false, false, -1, ""},
        {{"--frames", "ten"}, false, false, -1, ""},
        {{"--frames", "-2"}, false, false, -1, ""},
        {{"--fly"}, false, false, -1, ""},
        {{"--zone", "mangrove"}, true, false, -1, ""},
        {{"--zone", "moon"}, false, false, -1, ""},
        {{"--zone"}, false, false, -1, ""},
        {{"--size", "1920x1080"}, true, false, -1, ""},
        {{"--size", "1920"}, false, false, -1, ""},
    };
    for (const Case& c : cases) {
        AppOptions o;
        std::string err;
        EXPECT_EQ(o.parse(c.args, &err), c.ok) << (c.args.empty() ? "" : c.args[0]);
        if (!c.ok) {
            EXPECT_FALSE(err.empty());
            continue;
        }
        EXPECT_EQ(o.headless, c.headless);
        EXPECT_EQ(o.frames, c.frames);
        EXPECT_EQ(o.screenshot, c.shot);
    }
}

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/miravel-app-XXXXXX";
        dir = mkdtemp(tmpl);
        hooks().reset();
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        hooks().reset();
    }
    AppOptions headless(long frames) {
        AppOptions o;
        o.headless = true;
        o.frames = frames;
        o.res_dir = MIRAVEL_RES_DIR;
        o.user_dir = dir + "/user";
        o.screenshot = dir + "/shot.png";
        return o;
    }
    std::string dir;
};

TEST_F(AppTest, HeadlessRunStartsAtTheTitleScreenWithTheSingletons) {
    App app(headless(5));
    ASSERT_TRUE(app.start());
    EXPECT_EQ(app.tree().current_scene()->name(), "Titlescreen");
    for (const char* single : {"gamestate", "economix", "audioengine", "PubManager", "SDKLogin"})
        EXPECT_TRUE(app.tree().has_node(single)) << single;
    // Singletons come before the scene in the root's children.
    EXPECT_LT(app.tree().get_node("gamestate")->get_index(), app.tree().current_scene()->get_index());
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.tree().frame(), 5u);
    EXPECT_TRUE(std::filesystem::exists(dir + "/shot.png"));
}

TEST_F(AppTest, QuitDuringTheGameSavesFirst) {
    App app(headless(-1));
    ASSERT_TRUE(app.start());
    app.tree().set_current_scene(std::make_unique<mv::Node>("Game"));
    gamestate().money = 987;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(app.run(), 0);
    EXPECT_TRUE(std::filesystem::exists(mv::Files::user_path("SAVES/savedgame.save")));
    gamestate().money = 0;
    ASSERT_TRUE(gamestate().loadgame());
    EXPECT_EQ(gamestate().money, 987);
}

TEST_F(AppTest, AJarInHandAtQuitIsInTheInventoryNextTimeOnce) {
    AppOptions o = headless(-1);
    o.zone = "home";
    App app(o);
    ASSERT_TRUE(app.start());
    for (int i = 0; i < 600 && gamestate().gamestatus != "game"; ++i) app.frame(1.0 / 60.0);
    for (int i = 0; i < 120; ++i) app.frame(1.0 / 60.0);
    GameState& gs = gamestate();
    gs.inventory = mv::Array{mv::Array{"flyjar", mv::Dictionary()}, mv::Array{"flyjar", mv::Dictionary()}};
    ASSERT_NE(takeoutjar("flyjar", {1500, 900}), nullptr);  // saves with the jar in hand
    for (int i = 0; i < 60; ++i) app.frame(1.0 / 60.0);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(app.run(), 0);
    gs.inventory.clear();
    ASSERT_TRUE(gs.loadgame());
    EXPECT_EQ(gs.inventory.size(), 2u) << "the save in hand and the quit give it back once";
    EXPECT_TRUE(gs.jarsout.empty());
}

TEST_F(AppTest, QuitOnTheTitleWritesNoSave) {
    App app(headless(-1));
    ASSERT_TRUE(app.start());
    app.tree().set_current_scene(std::make_unique<mv::Node>("Titlescreen"));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(app.run(), 0);
    EXPECT_FALSE(std::filesystem::exists(mv::Files::user_path("SAVES/savedgame.save")));
}

TEST_F(AppTest, WindowSizeHookOutlivesTheApp) {
    {
        AppOptions o = headless(1);
        o.width = 640;
        o.height = 360;
        App app(o);
        ASSERT_TRUE(app.start());
        EXPECT_EQ(hooks().window_size(), mv::Vector2(640, 360));
    }
    // The renderer is gone: the hook answers the default size instead of reading freed memory.
    EXPECT_EQ(hooks().window_size(), mv::Vector2(1280, 720));
}

TEST(SingletonsDeathTest, UsedBeforeInstallStopsWithAMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_FALSE(has_gamestate());
    EXPECT_DEATH(gamestate(), "fatal: gamestate was used before the program's singletons were installed");
    EXPECT_DEATH(economix(), "fatal: economix was used before");
    EXPECT_DEATH(audioengine(), "fatal: audioengine was used before");
}
