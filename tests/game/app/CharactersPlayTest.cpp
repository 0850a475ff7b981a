// From the title screen, as a newcomer plays it, headless on simulated time with every action a
// mouse event where the thing shows: New game reads the intro's five lines and opens the game;
// after the first day's talks Axel, clicked beside his shop, says his barks in their order and
// then his everyday line; later in the story Anabel at the breeding lab shows her quest bubble,
// her click tells the quest, and the quest gives its flag once, however often she is clicked.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/app/TitleScene.h"
#include "game/core/GameCamera.h"
#include "game/core/GameState.h"
#include "game/story/Dialoguebox.h"
#include "game/story/NPC.h"
#include "tests/game/IntroHands.h"
#include "tests/game/PlayerHands.h"
#include "tests/game/core/PlayFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

class CharactersPlay : public PlayFixture {
protected:
    Titlescreen* title() { return tree().get_node_as<Titlescreen>("Titlescreen"); }
    bool at_home_and_free() {
        return game() && game()->builtzone() == "home" && !game()->settingup() && gamestate().gamestatus == "game";
    }
    Dialoguebox* box() { return tree().get_node_as<Dialoguebox>("Game/UIpopups/Dialoguebox"); }
    NPC* character(const char* path) { return tree().get_node_as<NPC>(std::string("Game/Level/YSort/Utilities/") + path); }
    // The middle of the character's click area, in the world.
    static mv::Vector2 body(NPC* npc) {
        auto* area = npc->get_node_as<mv::Area2D>("Collision");
        auto* shape = area ? area->get_node_as<mv::Node2D>("Shape") : nullptr;
        return shape ? shape->get_global_position() : npc->get_global_position();
    }
    // Every conversation that comes within `seconds`, read to its end; their lines.
    std::vector<std::string> talks(double seconds) {
        std::vector<std::string> lines;
        while (hands.await_dialogue(box(), seconds))
            for (const std::string& l : hands.read_through(box())) lines.push_back(l);
        return lines;
    }
    // The view brought to the character (dragged where the zone's edge allows, else set
    // there), then a click on it where it shows.
    void click_on(NPC* npc) {
        bring(npc);
        click(screen(body(npc)));
    }
    void bring(NPC* npc) {
        if (auto* cam = tree().get_node_as<GameCamera>("Game/Camera")) cam->placeat(body(npc));
        run_for(0.3);
        const mv::Vector2 at = screen(body(npc));
        EXPECT_TRUE(at.x > 0 && at.y > 0 && at.x < 1280 && at.y < 720) << "on screen at " << at.x << "," << at.y;
    }

    PlayerHands hands{[this] { frames(1); }, [this] { return tree().root(); },
                      [this] { return mv::Vector2(app->renderer()->width(), app->renderer()->height()); }};
    std::vector<std::string> said;
};

TEST_F(CharactersPlay, ANewGameOpensWithTheIntroThenAxelBarksInOrderAndAnabelsQuestGivesOnce) {
    // The barks are read off what the characters ask the popup queue for, written yet or not.
    const auto kept = NPC::conversationexists;
    NPC::conversationexists = [](const std::string&) { return true; };
    struct Restore {
        std::function<bool(const std::string&)> f;
        ~Restore() { NPC::conversationexists = f; }
    } restore{kept};
    options.zone = "";
    restart();
    frames(2);
    ASSERT_TRUE(run_until([this] { return title() && title()->menushown(); }, 3.0));
    hands.press(title()->get_node_as<mv::Button>("%NewGame"));
    IntroReader intro{[this] { frames(1); }, [this](mv::Vector2 at) { click(at); },
                      [this]() -> mv::SceneTree& { return tree(); }};
    const std::vector<std::string> lines = intro.read_through();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_NE(lines[0].find("marsh"), std::string::npos) << lines[0];
    EXPECT_NE(lines[4].find("refuge"), std::string::npos) << lines[4];
    ASSERT_TRUE(run_until([this] { return at_home_and_free(); }, 10));
    GameState& gs = gamestate();
    EXPECT_EQ(gs.money, 500);
    EXPECT_EQ(gs.tutosteps, 37);

    // The first day's card, once clicked, hands over to Axel; his lessons and the furniture
    // mission follow. Then the player goes to see him.
    EXPECT_EQ(hands.click_card(), "firstday");
    std::vector<std::string> first = talks(6.0);
    for (int i = 0; i < 5; ++i) hands.read_page(8.0);
    for (const std::string& l : talks(8.0)) first.push_back(l);
    EXPECT_EQ(hands.read_page(4.0), "journal");
    EXPECT_FALSE(first.empty()) << "the first day is told";
    ASSERT_TRUE(run_until([this] { return at_home_and_free(); }, 5));
    gs.UIpopup.connect([this](const std::string& kind, const Variant& r) {
        if (kind == "dialog") said.push_back(r.as_array()[0].as_string());
    });
    NPC* axel = character("Shop/Axel");
    ASSERT_NE(axel, nullptr) << "Axel stands by his shop";
    hands.look_at(body(axel));  // the player drags the view to him
    for (int i = 0; i < 3; ++i) {
        click_on(axel);
        talks(2.0);
        ASSERT_TRUE(run_until([this] { return at_home_and_free(); }, 5));
    }
    EXPECT_EQ(said, (std::vector<std::string>{"axelbark1", "axelbark2", "axeldefault"}));
    EXPECT_TRUE(mv::array_has(gs.events, "axelbark1"));
    EXPECT_TRUE(mv::array_has(gs.events, "axelbark2"));

    // Later: Anita has come by. The next time the home zone is built, Anabel has a quest.
    gs.events.push_back("meetanita");
    gs.gohomezone.emit();
    ASSERT_TRUE(settle());
    NPC* anabel = character("Breeder/Anabel");
    ASSERT_NE(anabel, nullptr);
    ASSERT_TRUE(anabel->bubbleshown()) << "her quest shows";
    bring(anabel);
    run_for(0.5);
    shot("character-quest-bubble.png");
    said.clear();
    click(screen(body(anabel)));
    EXPECT_FALSE(anabel->bubbleshown());
    click(screen(body(anabel)));  // again, before her talk is over
    talks(3.0);
    ASSERT_TRUE(run_until([this] { return at_home_and_free(); }, 5));
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said[0], "insecthotel") << "the quest's talk";
    auto count = [&](const char* flag) {
        return std::count_if(gs.events.begin(), gs.events.end(), [flag](const Variant& e) { return e == Variant(flag); });
    };
    EXPECT_EQ(count("insecthotel"), 1) << "given once";
    click_on(anabel);
    talks(2.0);
    EXPECT_EQ(count("insecthotel"), 1) << "a later click tells no quest";
    EXPECT_NE(said.back(), "insecthotel");
}

}  // namespace
