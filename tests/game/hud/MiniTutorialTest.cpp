// The phone's mini tutorial in the real game scene: pages asked through the popup queue, read
// with real clicks on what they point at, and the world they prepare.
#include <gtest/gtest.h>

#include "game/app/GameScene.h"
#include "game/app/NewGame.h"
#include "game/hud/MiniTutorial.h"
#include "tests/game/ScenePlayFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

// Drives the whole game scene, so each test calls start() itself before anything else; game and
// mini are null until then. Pages go in through the popup queue, are read by the inherited hands,
// and leave their mark on gamestate, which the tests then check.
class MiniTutorialPlay : public ScenePlayFixture {
protected:
    void start() {
        open_window(1280, 720);
        newgame(gamestate());
        gamestate().events.push_back("firstday");  // no story beat asks for pages meanwhile
        tree->set_current_scene(mv::SceneRegistry::make(GameScene::kSceneKey));
        game = tree->get_node_as<GameScene>("Game");
        ASSERT_NE(game, nullptr);
        run_for(0.1);
        // Waits until the scene has set itself up and play is free, for at most 600 frames, so a
        // scene that never gets there cannot hang the test.
        for (int i = 0; i < 600 && (game->settingup() || gamestate().gamestatus != "game"); ++i) frame();
        run_for(2.5);
        mini = hands.minitutorial();
        ASSERT_NE(mini, nullptr);
        // Counts from here on, so a test that reads one page expects exactly 1.
        gamestate().tutofinished.connect(mini, [this] { ++finished; });
    }
    // Asks by signal and not by calling the page, so the request takes the same way through the
    // queue as the game's own; the page is not up yet when this returns.
    void ask(const char* page) { gamestate().UIpopup.emit("minitutorial", mv::Variant(page)); }
    // A product that was never stored counts as 0.
    int64_t jam() { return gamestate().products.get("jam", 0).as_int(); }

    GameScene* game = nullptr;
    MiniTutorial* mini = nullptr;
    int finished = 0;
};

}  // namespace

// Numbers are compared as numbers and the letter in front is ignored: H3 and W7 give 7 + 1, so H8.
// H12 and H2 give H13, where comparing text would rank H2 higher. IDs without a number, such as H
// and Hx, are passed over, and an empty list starts at H0.
TEST(MiniTutorialIds, ANewHomeIdIsOneMoreThanTheLargestNumber) {
    struct Case {
        std::vector<const char*> ids;
        const char* next;
    } cases[] = {
        {{}, "H0"},
        {{"H3", "W7"}, "H8"},
        {{"H12", "H2", "W3"}, "H13"},
        {{"H", "Hx", "H1"}, "H2"},
    };
    for (const Case& c : cases) {
        mv::Array list;
        for (const char* id : c.ids) list.push_back(mv::Dictionary{{"ID", id}});
        EXPECT_EQ(MiniTutorial::allocateID(list), c.next);
    }
}

TEST_F(MiniTutorialPlay, EachPageClosesOnlyByWhatItOffersAndRaisesTutofinishedOnce) {
    start();
    ask("inventory");
    run_for(0.7);
    ASSERT_TRUE(mini->is_visible());
    EXPECT_EQ(mini->currentpage, "inventory");
    // Only the inventory button is live; the rest of the action list is off.
    for (const char* b : {"%TravButton", "%CamButton", "%AlbButton", "%FrogButton", "%EditorButton"}) {
        auto* other = dynamic_cast<mv::BaseButton*>(mini->get_node(b));
        // Hidden counts as off just as disabled does, since neither can be clicked.
        EXPECT_TRUE(other->is_disabled() || !other->is_visible_in_tree()) << b;
    }
    // A click elsewhere on the screen does nothing to the page.
    hands.move_to({640, 600});
    sdl::click({640, 600});
    run_for(0.5);
    EXPECT_TRUE(mini->is_visible());
    // The page is still open, so nothing may have been announced yet; the count goes to 1 only
    // when the page is read below.
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(hands.read_page(), "inventory");
    EXPECT_EQ(finished, 1);
    // The page opened the inventory with its mark; the player closed it, which lets the mark go.
    EXPECT_FALSE(mv::array_has(gamestate().tutorial, "minituto-invopened"));
    EXPECT_FALSE(mini->is_visible());
}

TEST_F(MiniTutorialPlay, TheShopTakesTheJamAndTheSaleGivesThreeOnlyWhenThereIsNone) {
    start();
    GameState& gs = gamestate();
    gs.products["jam"] = 5;
    ask("shop");
    EXPECT_EQ(hands.read_page(), "shop");
    EXPECT_EQ(jam(), 0) << "the shop page always empties the jam";
    // With no jam the sale page gives three; with five it adds nothing, so the result is 5 and not
    // 8.
    struct Case {
        int64_t before, after;
    } cases[] = {{0, 3}, {5, 5}};
    for (const Case& c : cases) {
        gs.products["jam"] = c.before;
        ask("sale");
        EXPECT_EQ(hands.read_page(), "sale");
        EXPECT_EQ(jam(), c.after) << "from " << c.before;
        // Lets the last page finish leaving before the next one is asked for.
        run_for(1.0);
    }
}

TEST_F(MiniTutorialPlay, TheInsectsPageLaysAWateredPondAndBushThatAReloadKeeps) {
    start();
    GameState& gs = gamestate();
    // Taken before the page runs, because a new game may already have objects in the list; the
    // page's own two then sit at before and before + 1, pond first.
    const size_t before = gs.homeobj.size();
    ask("insects");
    EXPECT_EQ(hands.read_page(), "insects");
    ASSERT_EQ(gs.homeobj.size(), before + 2);
    const mv::Variant pond = gs.homeobj[before], bush = gs.homeobj[before + 1];
    EXPECT_EQ(pond["type"].as_string(), "pond1");
    EXPECT_EQ(pond["position"].as_vector2(), mv::Vector2(2280, 840));
    EXPECT_EQ(bush["type"].as_string(), "berrybush");
    EXPECT_EQ(bush["position"].as_vector2(), mv::Vector2(2220, 861));
    ask("harvest");
    EXPECT_EQ(hands.read_page(), "harvest");
    gs.editorOFF.emit();

    gs.gohomezone.emit();  // a reload of the home zone
    // Gives the reload time to begin. Without it the loop below could see the old, settled scene
    // and stop at once.
    run_for(3.0);
    for (int i = 0; i < 600 && (game->settingup() || gs.gamestatus != "game"); ++i) frame();
    run_for(1.0);
    int found = 0;
    for (mv::Node* n : tree->get_node("Game/Level/YSort/Wetland")->get_children()) {
        auto* w = dynamic_cast<WetlandObject*>(n);
        if (!w) continue;
        // The reload builds new nodes, so the two are known again by type and exact position
        // together; another pond elsewhere in the zone does not count.
        if ((w->objecttype == "pond1" && w->get_position() == mv::Vector2(2280, 840)) ||
            (w->objecttype == "berrybush" && w->get_position() == mv::Vector2(2220, 861))) {
            ++found;
            EXPECT_TRUE(w->watered) << w->objecttype << " still watered";
        }
    }
    EXPECT_EQ(found, 2);
}

TEST_F(MiniTutorialPlay, TheSleepAndAchievementPagesHandOnToTheClockAndTheObjectives) {
    start();
    GameState& gs = gamestate();
    int slept = 0, claimed = 0;
    gs.sleep.connect(mini, [&] { ++slept; });
    gs.closeachievement.connect(mini, [&] { ++claimed; });
    // The expected counts are running totals, not counts for one page: the sleep row still has
    // claimed at 1 because the achievement page raised it before, which also shows that sleep
    // claims nothing.
    struct Case {
        const char* page;
        int slept, claimed;
    } cases[] = {{"achievement", 0, 1}, {"sleep", 1, 1}};
    for (const Case& c : cases) {
        ask(c.page);
        EXPECT_EQ(hands.read_page(), c.page);
        EXPECT_EQ(slept, c.slept) << c.page;
        EXPECT_EQ(claimed, c.claimed) << c.page;
        run_for(6.0);  // a night's sleep, if it was that
    }
}

// An unknown name shows nothing but must still raise tutofinished once, since whoever asked may be
// waiting for that signal.
TEST_F(MiniTutorialPlay, APageWithoutAName) {
    start();
    ask("nosuchpage");
    run_for(1.0);
    EXPECT_FALSE(mini->is_visible());
    EXPECT_EQ(finished, 1) << "taken as read, so no phase waits for ever";
}
