// The first days of a new game, played from the title screen as a newcomer plays them: the
// whole program headless on simulated time, every action a mouse event where the control or
// cell shows. No save: Continue is off and New game starts at home; the first story beats
// tell their conversations and give their objectives; a pond and a bush are built; the clock
// runs into the night, sleep is taken and day 2 brings a frog to the pond; the window closes
// (saving) and Continue on the next start brings the same game back.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/render/CanvasItem.h"
#include "engine/ui/Button.h"
#include "game/app/TitleScene.h"
#include "game/core/GameState.h"
#include "game/story/Dialoguebox.h"
#include "game/zones/Economix.h"
#include "tests/game/IntroHands.h"
#include "tests/game/PlayerHands.h"
#include "tests/game/core/PlayFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

class FirstDays : public PlayFixture {
protected:
    // The program started on the user folder with no developer option: its title screen.
    void start_at_title() {
        options.zone = "";
        restart();
        frames(2);
    }
    Titlescreen* title() { return tree().get_node_as<Titlescreen>("Titlescreen"); }
    mv::Button* title_button(const char* path) { return title() ? title()->get_node_as<mv::Button>(path) : nullptr; }
    bool at_home_and_free() {
        return game() && game()->builtzone() == "home" && !game()->settingup() && gamestate().gamestatus == "game";
    }
    Dialoguebox* box() { return tree().get_node_as<Dialoguebox>("Game/UIpopups/Dialoguebox"); }
    static bool has(const mv::Array& a, const char* v) { return mv::array_has(a, v); }
    void quit() {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
        frames(1);
        ASSERT_TRUE(tree().quit_requested());
    }
    // What a second start must bring back. Storage counts at 0 are left out: a load adds the
    // keys that older saves lack, at 0.
    static std::string kept(const GameState& gs) {
        Dictionary stored;
        for (const auto& [k, v] : gs.storage)
            if (v.as_int() != 0) stored[k] = v;
        Dictionary d{{"money", gs.money},         {"reputation", gs.reputation}, {"day", gs.dayingame},
                     {"hour", gs.hour},           {"minutes", gs.minutes},       {"storage", stored},
                     {"objectives", gs.objectives}, {"events", gs.events},       {"tech", gs.tech}};
        Array records;
        for (const Variant& r : gs.homeobj) records.push_back(r["type"].as_string() + "@" + r["position"].to_string());
        d["homeobj"] = records;
        return Variant(d).to_string();
    }

    PlayerHands hands{[this] { frames(1); }, [this] { return tree().root(); },
                      [this] { return mv::Vector2(app->renderer()->width(), app->renderer()->height()); }};
};

TEST_F(FirstDays, FromTheTitleANewGameTellsItsStoryBuildsSleepsMeetsAFrogAndContinues) {
    start_at_title();
    ASSERT_NE(title(), nullptr) << "the first scene";
    ASSERT_TRUE(run_until([this] { return title()->menushown(); }, 3.0)) << "the sign-in lets the menu show";
    EXPECT_TRUE(title_button("%Continue")->is_disabled()) << "no save yet";
    hands.press(title_button("%NewGame"));
    IntroReader intro{[this] { frames(1); }, [this](mv::Vector2 at) { sdl::click(at); frames(1); },
                      [this]() -> mv::SceneTree& { return tree(); }};
    EXPECT_EQ(intro.read_through().size(), 5u);
    ASSERT_TRUE(run_until([this] { return at_home_and_free(); }, 10));
    GameState& gs = gamestate();
    EXPECT_EQ(gs.money, 500);
    EXPECT_EQ(gs.storage["berries"].as_int(), 10);
    EXPECT_EQ(gs.inventory.size(), 20u);
    EXPECT_EQ(gs.tech, (Array{"pond1", "berrybush"}));
    EXPECT_EQ(gs.dayingame, 1);
    EXPECT_FALSE(has(gs.events, "gowetlands"));

    // The story's first pass: the first day's card, once clicked, hands over to Axel, whose lesson ends on
    // the furniture mission and the first objective.
    Dialoguebox* talk = box();
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(hands.click_card(), "firstday") << "the first day's card waits for a click";
    ASSERT_TRUE(hands.await_dialogue(talk)) << "the first day is told";
    EXPECT_TRUE(has(gs.events, "firstday"));
    EXPECT_FALSE(hands.read_through(talk).empty());
    // The phone's first lessons, each page read by pressing what it points at.
    std::vector<std::string> lessons;
    for (int i = 0; i < 5; ++i) lessons.push_back(hands.read_page(8.0));
    EXPECT_EQ(lessons, (std::vector<std::string>{"shop", "inventory", "editor", "frog", "camera"}));
    ASSERT_TRUE(hands.await_dialogue(talk, 8.0)) << "the furniture mission follows the lessons";
    EXPECT_FALSE(hands.read_through(talk).empty());
    EXPECT_EQ(hands.read_page(4.0), "journal");
    run_for(1.0);
    ASSERT_EQ(gs.objectives.size(), 1u);
    EXPECT_EQ(gs.objectives[0]["name"].as_string(), "firstfurniture");
    EXPECT_EQ(gs.objectives[0]["status"].as_string(), "todo");
    EXPECT_EQ(gs.reputation, 20);
    EXPECT_TRUE(has(gs.tech, "building"));
    EXPECT_EQ(gs.gamestatus, "game");
    run_for(2.5);  // the HUD's menus are back

    // The wetland opens on the phone once the furniture mission is done; the furniture itself
    // is placed in the furniture play-through, so here its outcome is granted.
    gs.events.push_back("gowetlands");
    // A pond and a berry bush side by side, from the build bar.
    ASSERT_NO_FATAL_FAILURE(hands.build_pond_and_bush());
    ASSERT_EQ(gs.homeobj.size(), 3u) << "the frog lesson's bath, the pond and the bush";
    run_for(1.5);

    // The day goes by at a game minute a second, into the night; sleep is offered and taken.
    auto* sleep = hands.hud<mv::BaseButton>("%sleepbutton");
    ASSERT_NE(sleep, nullptr);
    EXPECT_FALSE(sleep->is_visible_in_tree());
    gs.tutorial.push_back("sleeptuto");  // the phone's page about sleep is read in its own test
    ASSERT_TRUE(run_until_undrawn([&] { return gs.hour >= 21 && sleep->is_visible_in_tree(); }, 13 * 60.0))
        << "night at " << gs.hour << ":" << gs.minutes;
    // A sleep before 22:00 wakes on the same day; the player stays up a little.
    ASSERT_TRUE(run_until_undrawn([&] { return gs.hour >= 22; }, 61.0));
    EXPECT_EQ(gs.dayingame, 1);
    auto* night = tree().get_node_as<mv::CanvasItem>("Game/Level/nightfilter");
    ASSERT_NE(night, nullptr);
    EXPECT_TRUE(night->is_visible()) << "the zone is tinted for the night";
    frames(1);
    shot("firstdays-night.png");
    hands.press(sleep);
    run_for(0.4);
    mv::Node* question = hands.ui()->get_node("Sleeppanel");
    ASSERT_NE(question, nullptr) << "sleep is offered";
    hands.press(dynamic_cast<mv::Control*>(question->get_node("Center/Panel/VBox/choice/sleep")));
    run_for(5.5);
    ASSERT_TRUE(settle());
    EXPECT_EQ(gs.hour, 7);
    // Slept late in the evening, so the morning is the next day's.
    EXPECT_EQ(gs.dayingame, 2);

    // From the second day frogs come to the pond.
    ASSERT_TRUE(run_until_undrawn([&] { return !gs.frogsonscreen.empty(); }, 120.0)) << "no frog came on day 2";
    hands.look_at(lattice(42, 0));
    run_for(1.0);
    shot("firstdays-frog-on-day2.png");

    // The window closes, which saves; the next start offers Continue, which brings it back.
    const std::string before = kept(gs);
    quit();
    start_at_title();
    ASSERT_NE(title(), nullptr);
    ASSERT_TRUE(run_until([this] { return title()->menushown(); }, 3.0));
    ASSERT_FALSE(title_button("%Continue")->is_disabled()) << "a save now";
    hands.press(title_button("%Continue"));
    ASSERT_TRUE(run_until([this] { return at_home_and_free(); }, 10));
    EXPECT_EQ(kept(gamestate()), before);
}

}  // namespace
