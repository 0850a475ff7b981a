// The event card in the popup layer of a game tree, raised on the bus and clicked with real
// mouse events: what a card does before and after its click, card by card; names the table
// does not hold; a second card over one on show; the close the travel button uses.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Console.h"
#include "engine/core/SceneBuilder.h"
#include "game/hud/PopupQueue.h"
#include "game/story/EventCards.h"
#include "tests/game/story/StoryFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

// Drives the event card through the whole popup layer: a name raised on the bus goes to the queue,
// which shows the card, and real clicks or a pad press then carry out what the card stands for.
// The fixture listens on the same bus and writes each dialogue, journal opening and tip into one
// list, so both content and order can be compared. Game status, HUD visibility, story flags and
// the save file are the other traces checked. Since the queue and the fades take time, every step
// is followed by a run of frames before anything is expected.
class EventCardsTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        GameState& gs = gamestate();
        // Must stand before the scene is built below: the mangrovenow case later expects an
        // objective offset of 7, although the score has moved on by then.
        gs.grovescore = 7;  // the Mangrove score as the game scene is entered
        auto game = std::make_unique<mv::Node>("Game");
        hud = game->create_child<StoryHud>();
        tree->set_current_scene(std::move(game));
        // The tree owns the scene after the move, so the node is fetched back from it; hud, queue
        // and card are likewise plain pointers into that tree.
        mv::Node* g = tree->current_scene();
        queue = static_cast<PopupQueue*>(g->add_child(mv::SceneRegistry::make(PopupQueue::kScene)));
        card = queue->get_node_as<Events>("Events");
        ASSERT_NE(card, nullptr);
        // The conversations a card hands over to are heard on the bus, not played here.
        if (mv::Node* box = queue->get_node("Dialoguebox")) (void)queue->remove_child(box);
        gs.gamestatus = "game";
        gs.events = mv::Array{};
        gs.tutosteps = 4;
        gs.tutorialON = false;
        gs.UIpopup.connect(card, [this](const std::string& kind, const mv::Variant& p) {
            if (kind == "dialog") said.push_back("dialog:" + p[0].as_string());
        });
        // The number of objectives is noted at the moment the journal opens, which proves order:
        // mangrovenow must give its objective first and reads 1, while meetanita gives none and
        // reads 0.
        gs.openjournal.connect(card, [this] {
            said.push_back("journal(objectives:" + std::to_string(gamestate().objectives.size()) + ")");
        });
        gs.tutopopup.connect(card, [this](const TipRequest& t) { said.push_back("tip:" + t.key); });
        frames(1);
    }
    // Seconds become frames at 60 a second. Adding 0.5 rounds to the nearest frame, so a product
    // that lands a hair under a whole number does not lose one; 1.1 s gives 66 frames.
    void run(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    // Raised as the story raises it; shown once the queue lets it through.
    void raise(const std::string& name) {
        gamestate().event.emit(name);
        run(1.1);
    }
    void click_card() { click(centre(card->frame())); }
    // Counts copies rather than asking whether the flag is there, so a flag stored both at set-up
    // and at the click would show as 2.
    int count(const char* flag) const { return static_cast<int>(std::count(gamestate().events.begin(), gamestate().events.end(), mv::Variant(flag))); }
    // Tells only that a save file exists, not when it was written; a test that asks more than once
    // has to delete the file in between.
    bool saved() const { return std::filesystem::exists(gamestate().save_file_path()); }

    StoryHud* hud = nullptr;
    PopupQueue* queue = nullptr;
    Events* card = nullptr;
    std::vector<std::string> said;
};

TEST_F(EventCardsTest, TheTableHoldsThe35CardsInJournalOrderWithTheirPictures) {
    const eventscontent table;
    ASSERT_EQ(table.content.size(), 35u);
    EXPECT_EQ(table.content.front()["name"].as_string(), "firstday");
    EXPECT_EQ(table.content.back()["name"].as_string(), "memorable8");
    int working = 0;
    for (const mv::Variant& r : table.content) {
        const std::string name = r["name"].as_string();
        EXPECT_FALSE(r["recurring"].as_bool(true)) << name;
        EXPECT_EQ(r["trigger"]["precondition"].as_string(), "automatic") << name;
        EXPECT_TRUE(mv::Files::res_exists(r["image"].as_string())) << name << ": " << r["image"].as_string();
        // An untranslated key comes back unchanged from tr, so a result that differs from the name
        // means the card has its text.
        EXPECT_NE(mv::translations().tr(name), name) << name << " has its text";
        if (!r["text"].as_string().empty()) ++working;
    }
    EXPECT_EQ(working, 14) << "the writers' working copies of the first cards";
    EXPECT_EQ((*table.find("notutorial"))["image"].as_string(), (*table.find("firstday"))["image"].as_string());
}

// What each kind of card does at its click, in order, and what it leaves before.
TEST_F(EventCardsTest, ACardWaitsForItsClickThenCarriesOutItsConsequencesInOrder) {
    struct Case {
        const char* name;
        const char* said;        // what the bus heard after the click, in order
        int tutoplus;
        int flags;               // copies of the card's name in the flags after the click
        const char* objective;   // the objective given, with its offset, or ""
        bool closes;             // fades out, gives the HUD back and saves (else hands over)
    };
    // The dialogue need not bear the card's name: memorable3 hands over to refugeplus. Cards that
    // only set their flag expect an empty string.
    const Case cases[] = {
        {"firstday", "dialog:firstday", 1, 1, "", false},
        {"furnituremission", "dialog:furnituremission", 0, 1, "", false},
        {"meetanita", "journal(objectives:0)", 0, 1, "", true},
        {"memorable3", "dialog:refugeplus", 0, 1, "", false},
        {"mangrovenow", "journal(objectives:1)", 0, 1, "grovescore1@7", true},
        {"flowerbaskets", "tip:flowermania1", 0, 1, "", true},
        {"bongrefuge", "journal(objectives:0)", 0, 1, "", true},
        {"meetjen", "", 0, 1, "", true},
        {"memorable1", "", 0, 1, "", true},
        {"firstnight", "", 0, 1, "", true},
    };
    GameState& gs = gamestate();
    // All ten cases share one fixture, so whatever a card can change is put back at the top of
    // each round.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gs.events = mv::Array{};
        gs.objectives = mv::Array{};
        gs.tutosteps = 4;
        // The score is now 30, yet mangrovenow must still give grovescore1@7: the offset is the
        // score from entering the scene, not the one at the click.
        gs.grovescore = 30;  // changed since the table was made
        said.clear();
        // Cards that hand over to a conversation leave the HUD hidden, and no conversation is
        // played here to bring it back.
        hud->set_visible(true);
        std::filesystem::remove(gs.save_file_path());
        queue->popupstack.clear();
        raise(c.name);
        ASSERT_TRUE(card->is_visible());
        EXPECT_EQ(gs.gamestatus, "event");
        EXPECT_FALSE(hud->is_visible()) << "the HUD hides behind the card";
        // Counted before the click as well as after it: 1 both times means the flag is set when
        // the card appears and the click adds nothing.
        EXPECT_EQ(count(c.name), 1) << "the flag stands from the set-up";
        EXPECT_EQ(card->text()->get_text(), mv::translations().tr(c.name));
        run(2.0);
        EXPECT_TRUE(said.empty()) << "nothing before the click";
        EXPECT_EQ(gs.tutosteps, 4);

        click_card();
        // With firstday a click that counted twice would move tutosteps from 4 to 6 instead of 5
        // and put the dialogue in the list twice.
        click_card();  // a second click does nothing more
        run(0.1);
        if (!c.closes) EXPECT_TRUE(said.empty()) << "the conversation comes 0.2 s after the click";
        // Together with the 0.1 s above this makes 0.7 s, well past the 0.2 s delay of the
        // conversation and long enough for the fade.
        run(0.6);
        std::string heard;
        // Joined with spaces into one string, so a missing, extra or swapped message fails the
        // same comparison.
        for (const std::string& s : said) heard += (heard.empty() ? "" : " ") + s;
        EXPECT_EQ(heard, c.said);
        EXPECT_EQ(gs.tutosteps, 4 + c.tutoplus);
        EXPECT_EQ(count(c.name), c.flags) << "storeevent adds no second copy";
        std::string objective;
        for (const mv::Variant& o : gs.objectives)
            objective = o["name"].as_string() + "@" + o["offset"].to_string() + (o["status"].as_string() == "todo" ? "" : "!");
        EXPECT_EQ(objective, c.objective);
        EXPECT_FALSE(card->is_visible());
        EXPECT_FALSE(card->eventisON());
        EXPECT_TRUE(card->currentevent.empty());
        if (c.closes) {
            // The tip queued by the flower baskets shows as soon as the card has gone.
            EXPECT_EQ(gs.gamestatus, c.name == std::string("flowerbaskets") ? "tutorial" : "game");
            EXPECT_TRUE(hud->is_visible());
            EXPECT_TRUE(saved());
        } else {
            EXPECT_FALSE(hud->is_visible()) << "the conversation gives the HUD back";
            EXPECT_FALSE(saved()) << "the conversation saves when it ends";
            EXPECT_EQ(gs.gamestatus, "game") << "the status before the card, for the queue to start the dialogue";
        }
        // Puts away the tip that flowerbaskets leaves on screen; the status is then set back to
        // game so that the next card starts from the same state.
        gs.tutounpop.emit();
        run(0.6);
        gs.gamestatus = "game";
    }
}

TEST_F(EventCardsTest, TheEndOfTheRoadCardOpensItsScreenUnderTheHud) {
    raise("endofproto");
    click_card();
    run(0.3);
    EXPECT_FALSE(card->is_visible());
    // The screen is looked up as a child of the HUD, so this checks where it was attached as well
    // as that it opened.
    EXPECT_NE(hud->get_node("protofinished"), nullptr);
    EXPECT_TRUE(mv::array_has(gamestate().events, "endofproto"));
}

TEST_F(EventCardsTest, AnUnknownNameShowsNothingAndChangesNothing) {
    GameState& gs = gamestate();
    // A plain unknown word, an empty name, a known name in the wrong case, and the number just
    // after memorable8, the last card in the table.
    for (const char* name : {"heron", "", "Firstday", "memorable9"}) {
        SCOPED_TRACE(name);
        // A new capture for each name, so a message from the round before cannot satisfy the
        // check.
        mv::ConsoleCapture console;
        raise(name);
        EXPECT_FALSE(card->is_visible());
        EXPECT_EQ(gs.gamestatus, "game");
        EXPECT_TRUE(hud->is_visible());
        EXPECT_TRUE(gs.events.empty()) << "no flag for a card that never showed";
        EXPECT_TRUE(console.contains("Events: no card named \"" + std::string(name) + "\""));
        EXPECT_FALSE(saved());
    }
    // An unknown name must not leave the queue waiting for a card that never closes.
    raise("firstnight");
    EXPECT_TRUE(card->is_visible()) << "the next card still shows";
}

TEST_F(EventCardsTest, ACardOverOneOnShowKeepsItsFlagAndTheFirstGivesTheGameBack) {
    GameState& gs = gamestate();
    raise("firstnight");
    ASSERT_TRUE(card->is_visible());
    // The queue would hold this card back while another is up, so the call goes to the card
    // itself. The flag is stored, but the card on show stays the current one.
    card->setupevent("secondday");  // straight in, past the queue
    EXPECT_TRUE(mv::array_has(gs.events, "secondday"));
    EXPECT_EQ(card->currentevent["name"].as_string(), "firstnight");
    click_card();
    run(0.8);
    // The first card found game, the second would have found event. Had the second overwritten the
    // remembered status, closing would restore event and the game would stay stuck in it.
    EXPECT_EQ(gs.gamestatus, "game") << "not the status the second card found";
    EXPECT_TRUE(hud->is_visible());
}

TEST_F(EventCardsTest, TheTravelButtonsCloseIsTheNormalOne) {
    GameState& gs = gamestate();
    raise("meetdylan");
    ASSERT_TRUE(card->eventisON());
    // Closing gives back the status and the HUD and saves, as a click does, but skips the
    // consequences, so the bus stays silent.
    card->closeevent();
    run(0.4);
    EXPECT_FALSE(card->is_visible());
    EXPECT_EQ(gs.gamestatus, "game");
    EXPECT_TRUE(hud->is_visible());
    EXPECT_TRUE(saved());
    EXPECT_TRUE(said.empty()) << "closed, not clicked: no conversation";
}

TEST_F(EventCardsTest, WithThePadTheHintShowsAndAPressOfAIsTheClick) {
    auto& map = mv::InputMap::singleton();
    map.add_action("padA");
    // The action is bound here because the press below is sent as a raw button event and has to
    // resolve to padA.
    map.action_add_event("padA", mv::InputEventJoypadButton::make(0, mv::JOY_BUTTON_A, true));
    GameState& gs = gamestate();
    gs.joypadon = true;
    raise("firstnight");
    ASSERT_TRUE(card->is_visible());
    EXPECT_TRUE(card->padhint()->is_visible());
    mv::Input::parse_input_event(mv::InputEventJoypadButton::make(0, mv::JOY_BUTTON_A, true));
    run(0.6);
    EXPECT_FALSE(card->is_visible());
    EXPECT_EQ(gs.gamestatus, "game");
    gs.joypadon = false;
    // Cleared first, so that finding it true at the end can only come from the mouse click.
    gs.camdragon = false;
    raise("secondday");
    EXPECT_FALSE(card->padhint()->is_visible()) << "no pad, no hint";
    click_card();
    run(0.6);
    EXPECT_TRUE(gs.camdragon) << "with the mouse the view may be dragged again";
}

TEST_F(EventCardsTest, InJapaneseTheCloseLabelReadsClose) {
    gamestate().lang = "ja";
    mv::translations().set_locale("ja");
    // Built after the switch of language, since the card from SetUp was made before it.
    auto again = mv::SceneRegistry::make(Events::kScene);
    auto* fresh = static_cast<Events*>(queue->add_child(std::move(again)));
    EXPECT_EQ(fresh->closelabel()->get_text(), mv::translations().tr("close"));
    // The literal is needed too: with the translation missing, tr would give back the key on both
    // sides and the comparison above would still pass.
    EXPECT_EQ(fresh->closelabel()->get_text(), "閉じる");
    // The checks above are EXPECTs, which do not leave the test on failure, so the language is put
    // back either way.
    gamestate().lang = "en";
    mv::translations().set_locale("en");
}

}  // namespace
