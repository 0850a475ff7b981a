// The popup queue in a real game tree: order, spacing, what holds a request back, the
// exceptions outside the plain game status, and equal requests queued once.
#include <gmock/gmock.h>

#include <functional>

#include "game/hud/Popupsign.h"
#include "game/story/TipTable.h"
#include "game/story/Tutorial.h"
#include "tests/game/hud/PopupFixture.h"

using namespace miravel;
using namespace miravel::test;
using ::testing::ElementsAre;

namespace {

// Feeds requests to the popup queue through the game state's signals and the event helper, lets
// simulated time pass with run and frames, then compares what opened, in order. A request waits in
// queue->popupstack until a check finds nothing in its way; checks come half a second apart, so
// running 0.55 s is sure to cover one. opened() lists openings as kind:name strings, and g_opened
// also holds their times. An event card holds the queue while it is up, so a test that expects
// more after it calls card->finish() first.
class PopupQueueTest : public PopupFixture {};

TEST_F(PopupQueueTest, ThreeRequestsInOneFrameOpenInArrivalOrderHalfASecondApart) {
    gamestate().UIpopup.emit("minitutorial", "shop");
    event("heron");
    event("flood");
    run(0.55);
    ASSERT_THAT(opened(), ElementsAre("mini:shop")) << "one request per check";
    // Brings the total to 1.05 s, enough for a second check but not a third, so flood must still
    // be waiting.
    run(0.5);
    EXPECT_THAT(opened(), ElementsAre("mini:shop", "event:heron"));
    // The mini tutorial did not need closing for heron to open, but the event card does before
    // flood can.
    card->finish();
    run(1.0);
    ASSERT_THAT(opened(), ElementsAre("mini:shop", "event:heron", "event:flood"));
    // The tiny allowance absorbs rounding in the summed frame times, so a gap of exactly half a
    // second passes.
    EXPECT_GE(g_opened[1].at - g_opened[0].at, 0.5 - 1e-9);
    EXPECT_GE(g_opened[2].at - g_opened[1].at, 0.5 - 1e-9);
    EXPECT_TRUE(queue->popupstack.empty());
}

TEST_F(PopupQueueTest, EqualRequestsAreQueuedOnceAndOthersKept) {
    event("heron");
    event("heron");  // the story asks again on its next pass
    event("flood");
    gamestate().UIpopup.emit("minitutorial", "journal");
    gamestate().UIpopup.emit("minitutorial", "journal");
    EXPECT_EQ(queue->popupstack.size(), 3u);
    // Six rounds of 0.5 s leave room for more checks than the three requests need, so a duplicate
    // left in the queue would show up as an extra opening.
    for (int i = 0; i < 6; ++i) {
        run(0.5);
        if (card->is_visible()) card->finish();
    }
    EXPECT_THAT(opened(), ElementsAre("event:heron", "event:flood", "mini:journal")) << "each shows once";
    // Once opened, the same request may come again: it is a new showing.
    event("heron");
    run(0.6);
    EXPECT_THAT(opened(), ElementsAre("event:heron", "event:flood", "mini:journal", "event:heron"));
}

// Each case holds the queue back until `release`; the request opens at the next check after.
struct Hold {
    const char* what;
    // Gets the fixture as an argument, so the lambdas in the table capture nothing; the status
    // case ignores it and sets the game state directly.
    std::function<void(PopupQueueTest&)> hold;
    std::function<void(PopupQueueTest&)> release;
};

TEST_F(PopupQueueTest, WaitsWhileTheGameIsBusyAndOpensAtTheFirstCheckAfter) {
    const Hold cases[] = {
        {"a popup up", [](PopupQueueTest& t) { t.card->show(); }, [](PopupQueueTest& t) { t.card->hide(); }},
        {"the album", [](PopupQueueTest& t) { t.hud->create_child<mv::Control>("Album"); },
         [](PopupQueueTest& t) { t.hud->get_node("Album")->queue_free(); }},
        {"the help book in the HUD",
         [](PopupQueueTest& t) { t.hud->add_child(mv::SceneRegistry::make("Tutorial/permatutorial")); },
         [](PopupQueueTest& t) { t.hud->get_node("Permatutorial")->queue_free(); }},
        {"a panel's status", [](PopupQueueTest&) { gamestate().gamestatus = "inventory"; },
         [](PopupQueueTest&) { gamestate().gamestatus = "game"; }},
    };
    for (const Hold& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one tree, so the list is emptied to make the comparisons below speak of
        // this case alone.
        g_opened.clear();
        c.hold(*this);
        event("heron");
        // About four checks pass in this time, and each must leave the request in the queue.
        run(2.0);
        EXPECT_TRUE(opened().empty());
        c.release(*this);
        run(0.55);
        EXPECT_THAT(opened(), ElementsAre("event:heron"));
        // A card left up would itself hold back the next case, whatever that case meant to test.
        card->finish();
        run(0.1);
    }
}

TEST_F(PopupQueueTest, NothingOpensWhileTheCameraGlidesToItsPoint) {
    camera->adjustcam(Vector2(3000, 2000));
    ASSERT_TRUE(camera->adjusting);
    event("heron");
    int frames_gliding = 0;
    // The cap of 600 frames keeps a glide that never ends from hanging the test; the assertion
    // after the loop then reports it.
    while (camera->adjusting && frames_gliding < 600) {
        frames(1);
        ++frames_gliding;
        // The frame that ends the glide may also open the request, so an opening counts as a
        // failure only if the camera is still adjusting after that frame.
        ASSERT_TRUE(opened().empty() || !camera->adjusting) << "opened during the glide";
    }
    ASSERT_FALSE(camera->adjusting);
    EXPECT_GT(frames_gliding, 40) << "a glide long enough to span checks";
    run(0.55);
    EXPECT_THAT(opened(), ElementsAre("event:heron"));
}

TEST_F(PopupQueueTest, ARequestSentDuringASignNoticeWaitsForItsClose) {
    Popupsign* sign = Popupsign::open(hud, "New furniture!", "Reed bench", "");
    ASSERT_NE(sign, nullptr);
    event("heron");
    run(2.0);
    EXPECT_TRUE(opened().empty());
    // The middle of the 1280 by 720 window.
    click({640, 360});  // a real click on the notice, past its first second
    run(0.55);
    EXPECT_EQ(hud->get_node("popupsign"), nullptr);
    EXPECT_THAT(opened(), ElementsAre("event:heron"));
}

TEST_F(PopupQueueTest, AnEventCardWaitsForTheWholeDialogueBeforeIt) {
    gamestate().dialog("morningchat", nullptr);
    event("heron");
    run(1.0);
    ASSERT_TRUE(box->is_visible()) << "the dialogue came first";
    EXPECT_EQ(gamestate().gamestatus, "dialog");
    // One round per line of the dialogue: the first two clicks move it on and the third closes the
    // box, which is checked after the loop.
    for (int line = 0; line < 3; ++line) {
        run(4.0);  // long enough to read
        EXPECT_TRUE(opened().empty()) << "nothing opens over the dialogue";
        // Read afresh each round, so the click lands in the middle of the button even if the box
        // has been laid out differently for the new line.
        const mv::Rect2 r = box->ok_button()->get_screen_rect();
        click(r.position + r.size / 2);
    }
    ASSERT_FALSE(box->is_visible());
    run(0.55);
    EXPECT_THAT(opened(), ElementsAre("event:heron"));
}

// One row of the table below: the game status and tutorial step to set, the request to send, and
// whether the queue should let it open.
struct Exception {
    const char* status;
    // Matters to the wetlandshack rows: events pass at steps 17 and 19 and are held at 20.
    int tutosteps;
    const char* kind;
    const char* name;
    bool opens;
};

TEST_F(PopupQueueTest, OutsideTheGameOnlyTheNamedRequestsOpenWhenOldest) {
    // Kind and name both count. In the shop the dialog shopquest may open while an event of the
    // same name may not, and the frogpanel status takes the tip feedfrog1 but refuses shopquest1,
    // which the shop accepts.
    const Exception cases[] = {
        {"wetlandshack", 17, "event", "anything", true},   {"wetlandshack", 19, "event", "anything", true},
        {"wetlandshack", 20, "event", "anything", false},  {"wetlandshack", 16, "tutorial", "helpers1", true},
        {"wetlandshack", 16, "tutorial", "helpers2", false}, {"shop", 0, "dialog", "shopquest", true},
        {"shop", 0, "tutorial", "shopquest1", true},       {"shop", 0, "event", "shopquest", false},
        {"shop", 0, "dialog", "morningchat", false},        {"frogpanel", 0, "tutorial", "feedfrog1", true},
        {"frogpanel", 0, "tutorial", "shopquest1", false},  {"inventory", 18, "tutorial", "helpers1", false},
    };
    for (const Exception& c : cases) {
        SCOPED_TRACE(std::string(c.status) + " " + c.kind + " " + c.name + " step " + std::to_string(c.tutosteps));
        // Makes the request sent below the oldest one, since that is the one may_open_oldest
        // judges.
        queue->popupstack.clear();
        gamestate().gamestatus = c.status;
        gamestate().tutosteps = c.tutosteps;
        // Each kind has its own payload: a tip travels as an array built from its request, a
        // dialogue as an array of six values, and an event as its bare name. The casts give all
        // the branches the same type.
        const Variant payload = std::string(c.kind) == "tutorial" ? Variant(tiprequest_to_array(tip(c.name)))
                                : std::string(c.kind) == "dialog" ? Variant(Array{c.name, "", Vector2(), "", false, true})
                                                                  : Variant(c.name);
        gamestate().UIpopup.emit(c.kind, payload);
        // Asked directly, with no time run, so nothing opens and the cases stay independent of
        // when checks fall.
        EXPECT_EQ(queue->may_open_oldest(), c.opens);
    }
}

TEST_F(PopupQueueTest, InTheShopAnOlderRequestBlocksTheShopTip) {
    gamestate().gamestatus = "shop";
    // Sent first on purpose: the shop would let shopquest1 through if it were the oldest, but it
    // does not let this event through, and the queue does not skip ahead.
    event("heron");
    gamestate().UIpopup.emit("tutorial", tiprequest_to_array(tip("shopquest1")));
    auto* popup = queue->get_node_as<Tutorial>("Tutorial");
    run(2.0);
    EXPECT_FALSE(popup->is_visible());
    EXPECT_EQ(queue->popupstack.size(), 2u);
    gamestate().gamestatus = "game";  // the player leaves the shop
    run(0.55);
    EXPECT_THAT(opened(), ElementsAre("event:heron"));
}

TEST_F(PopupQueueTest, ATipRequestShowsTheRealTipPopUp) {
    auto* popup = queue->get_node_as<Tutorial>("Tutorial");
    ASSERT_NE(popup, nullptr);
    // A second way into the queue: this signal takes the tip request itself, where UIpopup takes
    // it as an array.
    gamestate().tutopopup.emit(tip("tuto-shop1"));
    EXPECT_FALSE(popup->is_visible()) << "it waits its turn in the queue";
    run(0.6);
    EXPECT_TRUE(popup->is_visible());
    EXPECT_EQ(popup->tutoname, "tuto-shop1");
}

TEST_F(PopupQueueTest, ABadRequestLeavesTheQueueAndTheNextOneStillOpens) {
    mv::ConsoleCapture console;
    // An unknown kind first, then a known kind with a payload of the wrong shape.
    gamestate().UIpopup.emit("fireworks", "now");
    gamestate().UIpopup.emit("dialog", "not a list");
    card->queue_free();
    // Lets the removal take effect before the event is requested; card must not be used from here
    // on.
    frames(1);
    event("heron");  // no card in the scene
    gamestate().UIpopup.emit("minitutorial", "journal");
    // Room for four checks half a second apart, enough even if each of the four requests uses one
    // up.
    run(2.1);
    EXPECT_TRUE(queue->popupstack.empty());
    EXPECT_THAT(opened(), ElementsAre("mini:journal"));
    EXPECT_TRUE(console.contains("UIpopups: no event card for \"heron\""));
    EXPECT_FALSE(mv::array_has(gamestate().events, "heron")) << "nothing shown, nothing recorded";
    EXPECT_TRUE(console.contains("UIpopups: a dialogue request without its six values"));
}

}  // namespace
