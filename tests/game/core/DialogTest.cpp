// Dialogues queued through the popup signal and run through the dialogue box, with the
// status, the HUD and `dialogover` around them.
#include <gmock/gmock.h>

#include "tests/game/core/ZoneFixture.h"

using namespace miravel;
using namespace miravel::test;
using ::testing::ElementsAre;

namespace {

// Counts dialogover and openactionpanel from SetUp on, so that a test can tell a conversation that
// ended once from one that never ended or ended twice. The base SetUp runs first.
class Dialog : public ZoneFixture {
protected:
    void SetUp() override {
        ZoneFixture::SetUp();
        gamestate().dialogover.connect([this] { ++dialogovers; });
        gamestate().openactionpanel.connect([this] { ++actionpanels; });
    }
    // Presses the box's button with the mouse, where it shows.
    void press_ok() {
        // The click point is worked out from the button's rectangle at this moment, position plus
        // half the size, so the box has to be on screen before this is called.
        mv::Rect2 r = box->ok_button()->get_screen_rect();
        click(r.position + r.size / 2);
    }
    // Waits out the typing of the line on screen.
    void read_line() { run_for(box->text_label()->get_total_character_count() * Dialoguebox::kCharTime + 0.05); }

    int dialogovers = 0;
    int actionpanels = 0;
};

}  // namespace

TEST_F(Dialog, QueuesOneRequestWithTheOriginAsItsPath) {
    std::vector<Variant> requests;
    gamestate().UIpopup.connect([&](const std::string& kind, const Variant& r) { requests.push_back(Array{kind, r}); });
    gamestate().dialog("morningchat", hud, {3, 4}, "zone2", true, false);
    gamestate().dialog("morningchat", hud, {3, 4}, "zone2", true, false);
    // Stops the test here if a request is missing, as the lines below index into the list.
    ASSERT_EQ(requests.size(), 2u);
    // The node given as origin turns into its path in the tree, so the request holds plain values
    // only and two equal calls compare equal.
    EXPECT_EQ(requests[0], (Array{"dialog", Array{"morningchat", "/root/Game/UI", Vector2(3, 4), "zone2", true, false}}));
    EXPECT_EQ(requests[0], requests[1]) << "the queue can tell equal requests apart";
    EXPECT_EQ(dialogovers, 0) << "queued, not run";
}

TEST_F(Dialog, RunsTheWholeConversationAndGivesTheGameBack) {
    // Put there only to be removed: starting a dialogue has to take this panel away within a
    // frame.
    hud->create_child<mv::Control>("Sleeppanel");
    std::vector<bool> drags;
    gamestate().cameradrag.connect([&](bool on) { drags.push_back(on); });
    auto* npc = furniture->create_child<mv::Node2D>("Anabel");

    std::vector<Variant> requests;
    gamestate().UIpopup.connect([&](const std::string& kind, const Variant& r) { requests.push_back(Array{kind, r}); });
    gamestate().dialog("morningchat", npc);
    // What the popup queue does when the game is free.
    gamestate().dodialog(requests.at(0)[1].as_array());
    // The status changes and the settings menu goes off inside the call, while the box is still
    // hidden one frame later and appears within the next 0.3 s.
    EXPECT_EQ(gamestate().gamestatus, "dialog");
    EXPECT_THAT(g_calls, ElementsAre("settingsmenu:off"));
    EXPECT_EQ(drags, (std::vector<bool>{false}));
    tree->advance(1.0 / 60.0);
    EXPECT_EQ(hud->get_node("Sleeppanel"), nullptr) << "the offer to sleep is withdrawn";
    EXPECT_FALSE(box->is_visible());

    run_for(0.3);
    ASSERT_TRUE(box->is_visible());
    EXPECT_FALSE(hud->is_visible());
    // The request carried only a path, so this shows that the path was resolved back to the same
    // node.
    EXPECT_EQ(box->originnode(), npc);
    EXPECT_EQ(box->speaker_label()->get_text(), "ANABELLE");
    EXPECT_EQ(box->text_label()->get_text(),
              "Good morning! The pond looks happier already. Did you hear the frogs singing last night?");
    EXPECT_TRUE(box->is_typing());

    // The wait is the number of characters times kCharTime, plus 0.05 s, so the press falls on a
    // line that has been typed out.
    read_line();
    press_ok();
    EXPECT_EQ(box->current_node(), "reply");
    EXPECT_EQ(box->speaker_label()->get_text(), "ZUZI");
    read_line();
    press_ok();
    EXPECT_EQ(box->current_node(), "plan");
    EXPECT_EQ(box->ok_button()->get_text(), "end");
    read_line();
    // Reading the last line to its end does not close the conversation; only the press on "end"
    // does.
    EXPECT_EQ(dialogovers, 0);
    EXPECT_EQ(gamestate().gamestatus, "dialog");
    press_ok();

    // These results are there as soon as the press returns, with no frame in between. The
    // activateUI call comes later, within 0.25 s, which is why the log is compared twice.
    EXPECT_EQ(dialogovers, 1);
    EXPECT_EQ(actionpanels, 1);
    EXPECT_EQ(gamestate().gamestatus, "game");
    EXPECT_FALSE(box->is_visible());
    EXPECT_TRUE(hud->is_visible());
    EXPECT_THAT(g_calls, ElementsAre("settingsmenu:off", "settingsmenu:on"));
    run_for(0.25);
    EXPECT_THAT(g_calls, ElementsAre("settingsmenu:off", "settingsmenu:on", "activateUI"));
}

TEST_F(Dialog, ASecondDialogueWhileOneRunsIsDropped) {
    gamestate().dodialog("morningchat", nullptr);
    gamestate().dodialog("morningchat", nullptr);  // status already "dialog"
    // Long enough for the first box to open, so the third call meets a box on screen and not just
    // a status.
    run_for(0.5);
    gamestate().gamestatus = "game";  // even so, a box on screen refuses
    gamestate().dodialog("morningchat", nullptr);
    run_for(0.5);
    EXPECT_EQ(box->current_node(), "hello");
    // A conversation started anew would also stand at "hello", so it is the single
    // settingsmenu:off that proves the later calls did nothing.
    EXPECT_THAT(calls_starting("settingsmenu"), ElementsAre("settingsmenu:off"));
}

TEST_F(Dialog, AMissingOrUnsafeDialogueEndsAtOnceAndIsStillReported) {
    // A name that contains a path ends the same way as one that does not exist: one console line,
    // then the normal end of a dialogue.
    for (const char* name : {"nosuchdialogue", "../Objects/objectdata", "/etc/passwd", ""}) {
        SCOPED_TRACE(name);
        mv::ConsoleCapture console;
        dialogovers = 0;
        gamestate().gamestatus = "game";
        gamestate().dodialog(name, nullptr);
        // No button is pressed in this time; the end has to come by itself, with the status and
        // the HUD back as they were.
        run_for(0.35);
        EXPECT_TRUE(console.contains("get_json: file cannot been read")) << "one line for the developer";
        EXPECT_EQ(dialogovers, 1) << "nobody waits forever";
        EXPECT_EQ(gamestate().gamestatus, "game");
        EXPECT_FALSE(box->is_visible());
        EXPECT_TRUE(hud->is_visible());
    }
}

TEST_F(Dialog, KeepsTheHudWhenAskedAndComesOnlyThroughTheBox) {
    // With both flags false the HUD stays visible beside the box, unlike in the full conversation
    // above, which leaves them at their defaults.
    gamestate().dodialog("morningchat", nullptr, {}, "", false, false);
    run_for(0.35);
    EXPECT_TRUE(box->is_visible());
    EXPECT_TRUE(hud->is_visible());
    EXPECT_EQ(box->originnode(), box) << "without an origin the box reads its own fields";

    // No box in the scene: one line, no status change.
    box->queue_free();
    tree->advance(1.0 / 60.0);
    // The dialogue above is still running, so the status is set back by hand; otherwise the check
    // below could not show that the refused call left it alone.
    gamestate().gamestatus = "game";
    mv::ConsoleCapture console;
    gamestate().dodialog("morningchat", nullptr);
    EXPECT_TRUE(console.contains("dodialog: no dialogue box"));
    EXPECT_EQ(gamestate().gamestatus, "game");
}

TEST_F(Dialog, SettlesTheCarriedObjectFirst) {
    auto* obj = put(furniture, "carried", {300, 300});
    obj->objclass = "furniture";
    // Placeable, so the expected outcome is manualplace and not a deletion.
    obj->placeable = true;
    gamestate().selectedobject = obj;
    gamestate().dodialog("morningchat", nullptr);
    run_for(0.05);
    // The log also holds the settingsmenu call of the dialogue, so the two steps of the carried
    // object are picked out by their prefix.
    EXPECT_THAT(calls_starting("checkoverlaps"), ElementsAre("checkoverlaps:carried"));
    EXPECT_THAT(calls_starting("manualplace"), ElementsAre("manualplace:carried"));
}
