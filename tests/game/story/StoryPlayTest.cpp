// The first story beats of a new game, played headless as the player plays them: the real
// game scene, simulated time, and mouse events as SDL delivers them at the dialogue box's
// buttons where they show. The first day's card leads to Axel's welcome, its lessons and the
// furniture mission; once that objective is done the trip to the wetlands is told, and its
// conversations give the next objective.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/DrawTree.h"
#include "engine/render/Renderer.h"
#include "engine/render/Node2D.h"
#include "engine/ui/Label.h"
#include "game/app/App.h"
#include "game/app/GameScene.h"
#include "game/app/NewGame.h"
#include "game/story/Dialoguebox.h"
#include "game/story/Cutscene.h"
#include "game/story/EventCards.h"
#include "game/story/StoryBuildings.h"
#include "tests/engine/render/RenderTestUtil.h"
#include "tests/game/ScenePlayFixture.h"
#include "tests/game/story/JournalAlbum.h"
#include "tests/game/zones/EditorInput.h"

using namespace miravel;
using namespace miravel::test;

namespace {

class StoryPlay : public ScenePlayFixture {
protected:
    void start() {
        open_window(1280, 720);
        newgame(gamestate());
        // A new game leaves the wetlands to the story: only its beat records this flag.
        mv::array_erase(gamestate().events, "gowetlands");
        tree->set_current_scene(mv::SceneRegistry::make(GameScene::kSceneKey));
        game = tree->get_node_as<GameScene>("Game");
        ASSERT_NE(game, nullptr);
        box = tree->get_node_as<Dialoguebox>("Game/UIpopups/Dialoguebox");
        ASSERT_NE(box, nullptr);
        run_for(0.1);  // the scene starts its first set-up a frame after it enters
        for (int i = 0; i < 600 && (game->settingup() || gamestate().gamestatus != "game"); ++i) frame();
        ASSERT_EQ(gamestate().gamestatus, "game");
    }

    bool waitfordialogue(double seconds = 6.0) { return hands.await_dialogue(box, seconds); }
    std::vector<std::string> clickthrough() { return hands.read_through(box); }
    static bool has(const mv::Array& a, const char* v) { return mv::array_has(a, v); }
    static std::string objectives() { return Variant(gamestate().objectives).to_string(); }
    mv::Label* hint() const { return tree->get_node_as<mv::Label>("Game/UI/%Tutotext"); }

    GameScene* game = nullptr;
    Dialoguebox* box = nullptr;
};

TEST_F(StoryPlay, ANewGameStartsItsStoryAndTheWetlandsFollowTheFurnitureMission) {
    start();
    GameState& gs = gamestate();
    const std::optional<Vector2> shop = storybuildings::walkpoint(game, "Shop");
    ASSERT_TRUE(shop.has_value()) << "the home shop's walk marker";

    // The first pass (step 1 of the ticker, within its first 2.5 s): the first day's card.
    // It waits for its click and only then hands over to Axel.
    auto* card = tree->get_node_as<Events>("Game/UIpopups/Events");
    ASSERT_NE(card, nullptr);
    for (int i = 0; i < 6 * 60 && !card->is_visible(); ++i) frame();
    ASSERT_TRUE(card->is_visible()) << "the first day's card";
    EXPECT_TRUE(has(gs.events, "firstday")) << "recorded as it shows";
    EXPECT_EQ(gs.gamestatus, "event");
    const int steps = gs.tutosteps;
    run_for(3.0);
    EXPECT_TRUE(card->is_visible()) << "it waits for the player";
    EXPECT_FALSE(box->is_visible_in_tree());
    EXPECT_EQ(gs.tutosteps, steps) << "nothing carried out before the click";
    shot("story-card-firstday.png");
    EXPECT_EQ(hands.click_card(), "firstday");
    ASSERT_TRUE(waitfordialogue());
    EXPECT_FALSE(card->is_visible());
    EXPECT_EQ(gs.tutosteps, steps + 1);
    EXPECT_TRUE(has(gs.tech, "building"));
    EXPECT_TRUE(has(gs.tutorial, "minituto-phase1"));
    EXPECT_EQ(dynamic_cast<mv::Node2D*>(gs.playernode.get())->get_global_position(), *shop) << "at the shop";
    EXPECT_EQ(gs.gamestatus, "dialog");
    EXPECT_EQ(box->speaker_label()->get_text(), "AXEL");
    run_for(box->typing_time() + 0.1);
    shot("story-dialogue-firstday.png");

    const auto firstday = clickthrough();
    EXPECT_EQ(firstday, (std::vector<std::string>{"a1", "p1", "a2"}));
    // Its instruction: the lessons, page by page, then Axel's furniture mission.
    std::vector<std::string> lessons;
    for (int i = 0; i < 5; ++i) lessons.push_back(hands.read_page(8.0));
    EXPECT_EQ(lessons, (std::vector<std::string>{"shop", "inventory", "editor", "frog", "camera"}));
    ASSERT_TRUE(waitfordialogue(8.0)) << "the furniture mission follows the lessons";
    EXPECT_EQ(objectives(), Variant(Array{Dictionary{{"name", "firstfurniture"}, {"status", "todo"}, {"offset", 0}}}).to_string());
    EXPECT_EQ(gs.reputation, 20);
    EXPECT_FALSE(clickthrough().empty());
    EXPECT_EQ(hands.read_page(4.0), "journal") << "the journal's page comes after the mission";
    run_for(1.0);
    EXPECT_FALSE(has(gs.tutorial, "minituto-phase1")) << "the first phase is over";
    ASSERT_NE(hint(), nullptr);
    EXPECT_TRUE(hint()->is_visible_in_tree());
    EXPECT_EQ(hint()->get_text(), "objectives2");
    EXPECT_EQ(gs.gamestatus, "game");

    // Passes go on with nothing to tell until the mission is done.
    run_for(6.0);
    EXPECT_FALSE(box->is_visible_in_tree());
    EXPECT_FALSE(has(gs.events, "gowetlands"));

    // The player's OK on the met objective (the objective checker's claim button) marks it done.
    gs.objectives[0].dict()["status"] = "done";
    ASSERT_TRUE(waitfordialogue(6.0)) << "the trip to the wetlands is told";
    EXPECT_TRUE(has(gs.events, "gowetlands"));
    EXPECT_TRUE(has(gs.tutorial, "minituto-phase2"));
    EXPECT_FALSE(hint()->is_visible_in_tree()) << "the old hint goes";
    EXPECT_EQ(dynamic_cast<mv::Node2D*>(gs.playernode.get())->get_global_position(), Vector2(2500, 900));
    shot("story-dialogue-gotowetlands.png");
    EXPECT_FALSE(clickthrough().empty());
    std::vector<std::string> wetland;
    for (int i = 0; i < 6; ++i) wetland.push_back(hands.read_page(8.0));
    EXPECT_EQ(wetland, (std::vector<std::string>{"plants", "insects", "harvest", "kitchen", "sale", "theshack"}));
    ASSERT_TRUE(waitfordialogue(8.0)) << "the wetland mission follows its six lessons";
    EXPECT_FALSE(clickthrough().empty());
    run_for(0.5);
    ASSERT_EQ(gs.objectives.size(), 2u);
    EXPECT_EQ(gs.objectives[1]["name"].as_string(), "firstreeds");
    EXPECT_FALSE(gs.objectives[1].has("offset"));
    EXPECT_EQ(hint()->get_text(), "objectives3");
    EXPECT_TRUE(hint()->is_visible_in_tree());
    EXPECT_FALSE(has(gs.tutorial, "minituto-phase2"));
    shot("story-hint-objectives3.png");

    // Once told, nothing repeats.
    run_for(6.0);
    EXPECT_FALSE(box->is_visible_in_tree());
    EXPECT_EQ(std::count(gs.events.begin(), gs.events.end(), Variant("gowetlands")), 1);
}

}  // namespace

namespace {

// Cutscene 1 at its beat: the wetland's fifteen points of biodiversity claimed, the story
// plays the heron's cutscene over the game, read with clicks; its close leaves memorable1,
// gives the game back, saves, and the story goes on to Anita. The journal's viewer replays it.
TEST_F(StoryPlay, TheWetlandsCutscenePlaysAtItsBeatLeavesItsFlagAndReplaysFromTheJournal) {
    open_window(1280, 720);
    GameState& gs = gamestate();
    newgame(gs);
    gs.events = mv::Array{"firstday", "gowetlands", "meetanabel", "firstbiomission"};
    gs.objectives = mv::Array{Dictionary{{"name", "bio15"}, {"status", "done"}, {"offset", 0}}};
    tree->set_current_scene(mv::SceneRegistry::make(GameScene::kSceneKey));
    game = tree->get_node_as<GameScene>("Game");
    ASSERT_NE(game, nullptr);
    box = tree->get_node_as<Dialoguebox>("Game/UIpopups/Dialoguebox");
    Cutscene* cut = nullptr;
    for (int i = 0; i < 8 * 60 && !cut; ++i) {
        frame();
        cut = tree->get_node_as<Cutscene>("Game/UI/cutscene1");
    }
    ASSERT_NE(cut, nullptr) << "the beat of bio15 plays the first cutscene";
    EXPECT_EQ(gs.gamestatus, "cutscene");
    mv::Ref<Cutscene> alive(cut);
    auto click_at = [&](mv::Vector2 at) {
        sdl::motion(hands.pointer, at, false);
        hands.pointer = at;
        frame();
        sdl::click(at);
        hands.frames(2);
    };
    run_for(0.7);
    EXPECT_EQ(cut->step, 1);
    EXPECT_EQ(cut->textbox()->get_text(), mv::translations().tr("cut-wetlands1"));
    click_at({640, 300});  // the whole line
    run_for(0.2);
    click_at({640, 300});  // the next one
    EXPECT_EQ(cut->step, 2);
    run_for(2.1);
    shot("story-cutscene1.png");
    for (int i = 2; i < 5; ++i) {
        click_at({640, 300});
        run_for(2.1);
    }
    EXPECT_EQ(cut->step, 5);
    EXPECT_TRUE(cut->lasttext);
    run_for(1.1);
    ASSERT_TRUE(cut->closebutton()->is_visible_in_tree());
    hands.press(cut->closebutton());
    run_for(0.7);
    EXPECT_FALSE(alive);
    EXPECT_TRUE(has(gs.events, "memorable1"));
    EXPECT_EQ(gs.gamestatus, "game");
    EXPECT_TRUE(std::filesystem::exists(gs.save_file_path()));
    ASSERT_TRUE(waitfordialogue(6.0)) << "Anita comes once the wetland is awake";
    EXPECT_TRUE(has(gs.events, "meetanita"));
    clickthrough();
    EXPECT_EQ(hands.click_card(), "meetanita") << "her card after her words";
    run_for(1.0);
    EXPECT_EQ(gs.gamestatus, "game");

    // The journal's camera button on the memorable1 page.
    const size_t flags = gs.events.size();
    std::filesystem::remove(gs.save_file_path());
    gs.gamestatus = "album";
    auto* album = static_cast<JournalAlbum*>(hands.ui()->add_child(std::make_unique<JournalAlbum>()));
    album->set_size({1280, 720});
    auto* viewer = album->create_child<mv::Control>("journalviewport");
    viewer->set_position({320, 120});
    viewer->set_size({640, 360});
    Cutscene* replay = launchcutscene("memorable1", viewer, album);
    ASSERT_NE(replay, nullptr);
    run_for(0.7);
    for (int i = 1; i < 5; ++i) {
        click_at({640, 300});
        click_at({640, 300});
    }
    click_at({640, 300});
    run_for(1.1);
    hands.press(replay->closebutton());
    run_for(0.7);
    EXPECT_EQ(album->stopped, 1);
    EXPECT_EQ(gs.events.size(), flags) << "a replay adds no flag";
    EXPECT_EQ(gs.gamestatus, "album");
    EXPECT_FALSE(std::filesystem::exists(gs.save_file_path())) << "nor saves";
}

}  // namespace
