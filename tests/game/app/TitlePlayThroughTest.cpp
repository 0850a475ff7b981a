// The program from its first scene, headless and in a (dummy-driver) window, with SDL events
// pushed into the real loop at the buttons where they show, on simulated time: the title with
// no save, New game, quit, a second start that continues; a damaged save; --zone; and the first
// frame of the game scene already at the home view.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/io/Files.h"
#include "engine//core/Clock.h"
#include "engine/io/EncryptedFile.h"
#include "engine/ui/Button.h"
#include "game/app/App.h"
#include "game/app/GameScene.h"
#include "game/app/TitleScene.h"
#include "game/core/GameCamera.h"
#include "game/core/GameState.h"
#include "game/core/Hooks.h"
#include "game/hud/Loadscreen.h"
#include "game/zones/Economix.h"
#include "tests/game/IntroHands.h"
#include "tests/game/core/PlayFixture.h"

using namespace miravel;

namespace fs = std::filesystem;

namespace {

// Runs the whole program again and again on one user folder, so what one run leaves on disk is
// what the next one finds. A test calls start(), looks up the title or the game afresh, sends
// presses through the loop and steps frames until a condition such as home_built() holds. quit()
// ends a run through the same event a closed window sends, and the following start() shows what
// was saved. Node pointers and state references belong to one run, so they are fetched again after
// each restart.
class TitlePlay : public test::PlayFixture {
protected:
    // The program started again on the same user folder, from its title screen unless `zone`.
    void start(std::string zone = "", bool headless = true) {
        // Both options are written on each call, so a zone or a window asked for by an earlier
        // start() does not carry over into the next.
        options.zone = std::move(zone);
        options.headless = headless;
        restart();
        frames(2);
    }
    Titlescreen* title() { return tree().get_node_as<Titlescreen>("Titlescreen"); }
    // Null once the title has given way to another scene, so a test first asserts that title() is
    // there before it uses the result.
    mv::Button* button(const char* path) { return title() ? title()->get_node_as<mv::Button>(path) : nullptr; }
    // Polled by run_until() while the title or the intro may still be up, so game() is tested for
    // null first. The zone name alone is not enough, because set-up can still be running under it.
    bool home_built() {
        return game() && game()->builtzone() == "home" && !game()->settingup() && gamestate().gamestatus == "game";
    }
    void click(mv::Control* c) { press(c); }
    // The event is only queued by the push; the one frame after it lets the loop read it and pass
    // the request on to the tree.
    void quit() {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
        frames(1);
        EXPECT_TRUE(tree().quit_requested());
    }
    std::string save() const { return dir + "/user/SAVES/savedgame.save"; }
    // The tree is fetched through a call because the reader is built with the fixture, before
    // start() has run. The written return type matters: without it the lambda would return a
    // SceneTree by value.
    test::IntroReader reader{[this] { frames(1); }, [this](mv::Vector2 at) { test::sdl::click(at); frames(1); },
                       [this]() -> mv::SceneTree& { return tree(); }};
};

TEST_F(TitlePlay, NewGameThenQuitThenContinueBringsTheSameGameBack) {
    start();
    ASSERT_NE(title(), nullptr) << "the first scene";
    ASSERT_TRUE(title()->menushown());
    EXPECT_TRUE(button("%Continue")->is_disabled()) << "no save yet";
    click(button("%NewGame"));
    reader.read_through();
    ASSERT_TRUE(run_until([this] { return home_built(); }, 10));
    GameState& gs = gamestate();
    EXPECT_EQ(gs.location, "home");
    EXPECT_EQ(gs.money, 500);
    EXPECT_EQ(gs.reputation, 0);
    EXPECT_EQ(gs.storage["berries"].as_int(), 10);
    EXPECT_EQ(gs.inventory.size(), 20u);
    EXPECT_EQ(gs.tech, (Array{"pond1", "berrybush"}));
    EXPECT_EQ(gs.dayingame, 1);
    EXPECT_EQ(gs.hour, 9);
    EXPECT_TRUE(gs.events.empty() || !mv::array_has(gs.events, Variant("gowetlands")))
        << "only the story records gowetlands";

    // Some play, then the window is closed: the quit saves.
    gs.money = 777;
    // The values set here differ from a new game's, such as 777 money against 500, day 3 against 1
    // and hour 15 against 9, so a second run that began afresh would fail the checks below.
    gs.storage["reeds"] = 4;
    gs.homeobj.push_back(Dictionary{{"type", "pond1"}, {"position", mv::Vector2(2400, 1200)}, {"objdata", Dictionary()}});
    gs.objectives = Array{Dictionary{{"name", "firstfurniture"}, {"status", "todo"}}};
    gs.dayingame = 3;
    gs.hour = 15;
    // Copied out now, so the comparison after the restart does not read through gs.
    const std::string saveid = gs.settings["saveid"].as_string();
    quit();

    start();
    ASSERT_NE(title(), nullptr);
    ASSERT_FALSE(button("%Continue")->is_disabled()) << "a save now";
    click(button("%Continue"));
    ASSERT_TRUE(run_until([this] { return home_built(); }, 10));
    GameState& again = gamestate();
    EXPECT_EQ(again.money, 777);
    EXPECT_EQ(again.storage["reeds"].as_int(), 4);
    // Still 20 and not 40: continuing does not hand out the starting items a second time.
    EXPECT_EQ(again.inventory.size(), 20u);
    ASSERT_EQ(again.homeobj.size(), 1u);
    EXPECT_EQ(again.homeobj[0]["type"].as_string(), "pond1");
    EXPECT_EQ(again.objectives.size(), 1u);
    EXPECT_EQ(again.dayingame, 3);
    EXPECT_EQ(again.hour, 15);
    EXPECT_EQ(again.settings["saveid"].as_string(), saveid);
}

// The bad file has to be in place before start(), since the title looks for a save as it opens.
TEST_F(TitlePlay, ADamagedSaveIsSaidKeptAsideAndSurvivesANewGame) {
    fs::create_directories(dir + "/user/SAVES");
    std::ofstream(save(), std::ios::binary) << "one bad byte too many";
    start();
    ASSERT_NE(title(), nullptr);
    EXPECT_TRUE(button("%Continue")->is_disabled());
    auto* notice = title()->get_node_as<mv::Control>("%savenotice");
    ASSERT_TRUE(notice && notice->is_visible_in_tree());
    ASSERT_EQ(gamestate().unreadablesaves.size(), 1u);
    const std::string moved = mv::Files::user_path(gamestate().unreadablesaves[0]);
    // rfind() with position 0 can match only at the start, so this is a prefix test and leaves
    // room for more text after the date.
    EXPECT_EQ(moved.rfind(save() + ".unreadable-2026-01-05", 0), 0u) << moved;
    ASSERT_TRUE(fs::exists(moved));
    click(button("%NewGame"));
    EXPECT_FALSE(title() && title()->get_node_as<mv::Control>("%NewgamePopup")->is_visible_in_tree())
        << "there is no game to lose";
    reader.read_through();
    ASSERT_TRUE(run_until([this] { return home_built(); }, 10));
    ASSERT_TRUE(fs::exists(save())) << "the first zone wrote a fresh save";
    // Cleared in memory, so the 500 below can only come from the file.
    gamestate().money = 0;
    EXPECT_TRUE(gamestate().loadgame());
    EXPECT_EQ(gamestate().money, 500);
    std::ifstream kept(moved, std::ios::binary);
    // The new game has written its own save by now, and the file set aside must still hold the
    // same bytes.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "one bad byte too many");
}

// --zone is a developer's start past the title: the save or a new game, then that zone.
TEST_F(TitlePlay, ZoneOptionTravelsThereHeadlessAndInTheWindow) {
    // Both passes share the user folder, so the window pass starts on the save that the headless
    // pass wrote when it quit.
    for (bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "window");
        start("billabong", headless);
        EXPECT_EQ(app->renderer()->window() != nullptr, !headless) << "the windowed start-up path";
        ASSERT_NE(game(), nullptr) << "no title screen";
        ASSERT_TRUE(run_until([this] { return game()->builtzone() == "billabong" && !game()->settingup(); }, 15));
        EXPECT_EQ(gamestate().location, "billabong");
        quit();
    }
    start("home");
    ASSERT_TRUE(run_until([this] { return home_built(); }, 10));
    EXPECT_EQ(gamestate().money, 500) << "the save the billabong runs wrote is a new game's";
}

// Nothing of the world shows before the view stands where the home zone is seen from.
TEST_F(TitlePlay, TheFirstDrawnFrameOfTheGameIsAlreadyAtTheHomeView) {
    start();
    click(button("%NewGame"));
    reader.read_through();
    ASSERT_TRUE(run_until([this] { return game() != nullptr; }, 5));
    std::optional<mv::Vector2> first;
    // Stops at the first frame that shows the world. The limit of 600 turns a world that never
    // shows into a failure below instead of an endless loop.
    for (int i = 0; i < 600 && !first; ++i) {
        frames(1);
        auto* cover = tree().get_node_as<Loadscreen>("Game/Loadscreen");
        auto* cam = tree().get_node_as<GameCamera>("Game/Camera");
        ASSERT_NE(cam, nullptr);
        // Only a fully opaque curtain hides the world: at an alpha of 0.99 the frame already
        // counts as seen.
        const bool covered = cover && cover->is_visible() && cover->screen()->get_modulate().a >= 1.0;
        if (!covered && game()->get_modulate().a > 0.0) first = cam->get_screen_center();
    }
    ASSERT_TRUE(first) << "the world never showed";
    ASSERT_TRUE(run_until([this] { return home_built(); }, 10));
    frames(120);  // and no glide afterwards
    auto* cam = tree().get_node_as<GameCamera>("Game/Camera");
    // A camera that started elsewhere and glided home would leave a gap between the first centre
    // seen and the one it rests at.
    EXPECT_LT(first->distance_to(cam->get_screen_center()), 1.0)
        << "first seen at " << first->x << "," << first->y << "; settles at " << cam->get_screen_center().x
        << "," << cam->get_screen_center().y;
}

}  // namespace
