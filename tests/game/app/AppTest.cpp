/*
 * Checks the program from its command line to its shutdown. Option parsing is tested twice, first
 * on AppOptions alone and then by running the built program and reading its output and exit code.
 * The fixture tests start an App in this process on a temporary user folder, step it with frame()
 * or run(), and end it through a queued SDL quit event or by destroying it. What was saved is then
 * judged by loading it back into the global gamestate() or by starting a second App on the same
 * folder. That state and hooks() are shared across the process, so the fixture resets the hooks
 * around its tests.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "engine/core/Clock.h"
#include "engine/core/Console.h"
#include "engine/io/Files.h"
#include "game/app/App.h"
#include "game/app/GameScene.h"
#include "game/zones/InsectJar.h"
#include "game/core/AudioEngine.h"
#include "game/core/GameState.h"
#include "game/core/Hooks.h"
#include "game/zones/Economix.h"

using namespace miravel;

TEST(AppOptions, ParsesTheCommandLine) {
    struct Case { std::vector<std::string> args; bool ok; bool headless; long frames; std::string shot; };
    // Columns are the arguments, whether parsing succeeds, then the expected headless, frames and
    // screenshot values. A frames value of -1 is what an unset --frames leaves, yet "--frames -2"
    // must be refused.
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
        {{"--help"}, true, false, -1, ""},
        {{"-h", "--headless"}, true, true, -1, ""},
    };
    for (const Case& c : cases) {
        AppOptions o;
        std::string err;
        EXPECT_EQ(o.parse(c.args, &err), c.ok) << (c.args.empty() ? "" : c.args[0]);
        // A refused command line only has to give a reason. The remaining columns of such a row
        // are fillers and are not compared.
        if (!c.ok) {
            EXPECT_FALSE(err.empty());
            continue;
        }
        EXPECT_EQ(o.headless, c.headless);
        EXPECT_EQ(o.frames, c.frames);
        EXPECT_EQ(o.screenshot, c.shot);
        // The expected help flag is worked out from the first argument alone, so a row that asks
        // for help must put it first: {"-h", "--headless"} expects true, and the empty row expects
        // false.
        EXPECT_EQ(o.help, !c.args.empty() && (c.args[0] == "--help" || c.args[0] == "-h"));
    }
}

// The program itself: --help and -h print the options and succeed, a wrong option fails
// with 2 and the reason.
TEST(AppOptions, TheProgramsHelpAndAWrongOption) {
    struct Case {
        const char* args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"--help", 0, "--zone Z"},
        {"-h", 0, "usage: miravel"},
        {"--fly", 2, "unknown option --fly"},
        {"--headless --frames", 2, "--frames needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // popen reads standard output only; 2>&1 joins the error stream to it, so the reason for a
        // refusal lands in text too.
        const std::string command = std::string(MIRAVEL_PROGRAM) + " " + c.args + " 2>&1";
        FILE* out = ::popen(command.c_str(), "r");
        ASSERT_NE(out, nullptr);
        std::string text;
        char buf[512];
        while (size_t n = std::fread(buf, 1, sizeof buf, out)) text.append(buf, n);
        // pclose returns a wait status, not the exit code. WIFEXITED must hold before WEXITSTATUS
        // can give the 0 or 2 in the table; a program ended by a signal fails there.
        const int status = ::pclose(out);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        if (c.status == 2) {
            EXPECT_NE(text.find("usage: miravel"), std::string::npos);
        }
    }
}

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so this has to be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/miravel-app-XXXXXX";
        dir = mkdtemp(tmpl);
        hooks().reset();
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        hooks().reset();
    }
    // With frames at -1, run() goes on until a quit event arrives, so a test passing -1 must queue
    // one before calling it. The user folder and the screenshot both lie under dir, which TearDown
    // deletes.
    AppOptions headless(long frames) {
        AppOptions o;
        o.headless = true;
        o.frames = frames;
        o.res_dir = MIRAVEL_RES_DIR;
        o.user_dir = dir + "/user";
        o.screenshot = dir + "/shot.png";
        return o;
    }
    // Past the title, into the home zone, as a developer starts it.
    AppOptions athome() {
        AppOptions o = headless(-1);
        o.zone = "home";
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
    // Five in total, so start() itself has not advanced the tree.
    EXPECT_EQ(app.tree().frame(), 5u);
    EXPECT_TRUE(std::filesystem::exists(dir + "/shot.png"));
}

TEST_F(AppTest, QuitDuringTheGameSavesFirst) {
    App app(headless(-1));
    ASSERT_TRUE(app.start());
    // A plain node with this name stands in for the whole scene, which is enough for quitting to
    // save.
    app.tree().set_current_scene(std::make_unique<mv::Node>("Game"));
    gamestate().money = 987;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(app.run(), 0);
    EXPECT_TRUE(std::filesystem::exists(mv::Files::user_path("SAVES/savedgame.save")));
    // Overwritten first, so the 987 below can only have come from the file.
    gamestate().money = 0;
    ASSERT_TRUE(gamestate().loadgame());
    EXPECT_EQ(gamestate().money, 987);
}

TEST_F(AppTest, AJarInHandAtQuitIsInTheInventoryNextTimeOnce) {
    AppOptions o = headless(-1);
    o.zone = "home";
    App app(o);
    ASSERT_TRUE(app.start());
    // Waits at most 600 frames, ten simulated seconds, for play to begin; the 120 frames after it
    // add two more seconds.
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
    // Of two jars one was taken out. Losing it would leave 1, and returning it for both the save
    // and the quit would leave 3.
    EXPECT_EQ(gs.inventory.size(), 2u) << "the save in hand and the quit give it back once";
    EXPECT_TRUE(gs.jarsout.empty());
}

// A program that ends without its quit save (killed, its window destroyed) has still written
// the save of the home set-up: the next start the same day goes on with the same game.
TEST_F(AppTest, AStartAfterOnlyTheSetUpSaveIsTheSameGameOnTheSameDay) {
    // The first 30 frames matter because settingup() may still be false before the set-up starts,
    // which would end the wait below too early.
    auto built = [](App& app) {
        for (int i = 0; i < 30; ++i) app.frame(1.0 / 60.0);  // the set-up has begun
        auto* game = app.tree().get_node_as<GameScene>("Game");
        ASSERT_NE(game, nullptr);
        for (int i = 0; i < 600 && (game->settingup() || gamestate().gamestatus != "game"); ++i) app.frame(1.0 / 60.0);
        ASSERT_FALSE(game->settingup());
    };
    std::string id;
    {
        mv::ConsoleCapture console;
        // Declared inside the block so that it is destroyed at the closing brace without run() or
        // a quit event. The file it leaves is therefore the set-up's own save.
        App app(athome());
        ASSERT_TRUE(app.start());
        built(app);
        EXPECT_TRUE(console.contains("no saved game"));
        EXPECT_TRUE(console.contains("new day"));
        id = gamestate().settings["saveid"].as_string();
        EXPECT_EQ(id.size(), 10u) << "the new game has its identity";
        ASSERT_TRUE(std::filesystem::exists(mv::Files::user_path("SAVES/savedgame.save"))) << "the set-up saved";
    }  // gone without a quit
    // A fresh capture, so the messages of the first start cannot satisfy or spoil the checks on
    // the second.
    mv::ConsoleCapture console;
    App app(athome());
    ASSERT_TRUE(app.start());
    built(app);
    EXPECT_FALSE(console.contains("no saved game"));
    for (const char* line : {"created saveid", "reset ad_reward_usage", "new day"})
        EXPECT_FALSE(console.contains(line)) << line;
    EXPECT_TRUE(console.contains("same day"));
    EXPECT_EQ(gamestate().settings["saveid"].as_string(), id);
}

// The counterpart of the quit during the game: the same event with the title as current scene must
// leave no file.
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
        // run() is not called here; start() alone has to put the window size hook in place.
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
    // The threadsafe style runs the test binary again for the dying child instead of continuing
    // from a bare fork, so threads already running here do no harm.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The death checks mean something only while nothing is installed. GoogleTest runs suites
    // whose names end in DeathTest ahead of the others, before an App has been started.
    ASSERT_FALSE(has_gamestate());
    EXPECT_DEATH(gamestate(), "fatal: gamestate was used before the program's singletons were installed");
    EXPECT_DEATH(economix(), "fatal: economix was used before");
    EXPECT_DEATH(audioengine(), "fatal: audioengine was used before");
}
