// The loading screen, the credits, the end-of-content screen and the beta question, in a
// real tree with simulated time; and how the notice and the loading screen look.
#include <gmock/gmock.h>

#include "engine/platform/OS.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollContainer.h"
#include "game/hud/Betapanel.h"
#include "game/hud/Credits.h"
#include "game/hud/Loadscreen.h"
#include "game/hud/Popupsign.h"
#include "game/hud/Protofinished.h"
#include "game/hud/Simplepopup.h"
#include "tests/game/hud/PopupFixture.h"

using namespace miravel;
using namespace miravel::test;
using ::testing::ElementsAre;

namespace {

// Puts each small screen into the real tree by its scene name, moves simulated time past its fades
// and pauses, and checks what the player would see and which game status is left behind. Screens
// are reached through signals, real clicks and keys, or direct calls where only the result
// matters. Many run times sit just before or just after a change, so altering a fade or a delay in
// a screen means adjusting them here. The last two tests write screenshots for a person to look
// at.
class SmallScreens : public PopupFixture {
protected:
    // Builds the scene from the registry and hands it to the parent, which owns it from then on;
    // the returned pointer is only borrowed. The cast is unchecked, so T must be the class
    // registered under that scene name.
    template <class T>
    T* add(mv::Node* parent, const char* scene) {
        return static_cast<T*>(parent->add_child(mv::SceneRegistry::make(scene)));
    }
    // The launcher is shared by the whole process, and the one set in BetaQuestion refers to a
    // local vector. Resetting it here also covers a test that stops early at a failed assertion.
    void TearDown() override {
        mv::OS::set_url_launcher(nullptr);
        PopupFixture::TearDown();
    }
};

TEST_F(SmallScreens, LoadingScreenFollowsTheSignalAndAHideDuringTheFadeInWins) {
    auto* screen = add<Loadscreen>(tree->current_scene(), Loadscreen::kScene);
    frames(1);
    EXPECT_TRUE(screen->is_visible()) << "the game scene starts covered";
    EXPECT_DOUBLE_EQ(screen->screen()->get_modulate().a, 1.0);
    gamestate().loadingscreen.emit(false);
    run(0.2);
    EXPECT_FALSE(screen->is_visible());
    gamestate().loadingscreen.emit(true);
    EXPECT_TRUE(screen->is_visible()) << "shown at once";
    // Three frames land in the middle of the fade, which is over within 0.2 s, so the opacity must
    // lie strictly between its ends.
    frames(3);
    EXPECT_GT(screen->screen()->get_modulate().a, 0.0);
    EXPECT_LT(screen->screen()->get_modulate().a, 1.0);
    // Sent while the fade in is still running. If that fade were left to go on, it would bring the
    // opacity back up after the hide.
    gamestate().loadingscreen.emit(false);
    run(0.2);
    EXPECT_FALSE(screen->is_visible());
    EXPECT_DOUBLE_EQ(screen->screen()->get_modulate().a, 0.0);
    // Shows once more, to prove that the interrupted fade left nothing behind that blocks the next
    // one.
    gamestate().loadingscreen.emit(true);
    run(0.2);
    EXPECT_TRUE(screen->is_visible());
    EXPECT_DOUBLE_EQ(screen->screen()->get_modulate().a, 1.0);
    auto* frog = screen->get_node_as<mv::Control>("Screen/sleepyfrog");
    // For the 1280 by 720 window: 1280 x 0.75 = 960 and 720 x 0.75 = 540.
    EXPECT_EQ(centre(frog), mv::Vector2(960, 540)) << "at three quarters of the window";
}

TEST_F(SmallScreens, CreditsScrollThenPauseRestartSlowerAndCloseOnAKey) {
    // Switched off by hand so that the last check can tell that closing the credits switched it on
    // again.
    tree->current_scene()->set_process_input(false);  // the title screen while credits show
    auto* credits = add<Credits>(tree->current_scene(), Credits::kScene);
    run(0.95);
    EXPECT_EQ(credits->scroll_offset(), 0) << "a second's rest before scrolling";
    run(0.1);
    EXPECT_GT(credits->scrollmaxvalue, 1000.0) << "the credits are taller than the window";
    // Set only after the check above, by which time the credits have measured their real height.
    credits->scrollmaxvalue = 30;  // a short run to the end
    run(0.5);
    // 0.5 s at 0.05 s a pixel makes 10; the allowance of one covers where the steps fall between
    // frames.
    EXPECT_NEAR(credits->scroll_offset(), 10, 1) << "one pixel every 0.05 s";
    // tick() is above zero while the credits scroll and drops to zero for the pause, which ends
    // the loop; the guard ends it if that never happens.
    int guard = 0;
    while (credits->tick() > 0 && ++guard < 600) frames(1);
    // With a maximum of 30 the limit is 25, and the first whole pixel past it is 26.
    EXPECT_EQ(credits->scroll_offset(), 26) << "stops past the end less five";
    // Just short of the 1.5 s that the pause and the fade out take together; the next 0.1 s
    // crosses it.
    run(1.45);
    EXPECT_EQ(credits->scroll_offset(), 26) << "a second's pause, then half a second fading out";
    run(0.1);
    EXPECT_EQ(credits->scroll_offset(), 0) << "back at the top";
    EXPECT_DOUBLE_EQ(credits->tick(), 0.0) << "still fading in";
    run(0.5);
    EXPECT_DOUBLE_EQ(credits->tick(), Credits::kLaterTick);
    const int top = credits->scroll_offset();
    run(1.0);
    // Half the first speed: 1.0 s at 0.1 s a pixel makes 10 again.
    EXPECT_NEAR(credits->scroll_offset() - top, 10, 1) << "now one pixel every 0.1 s";

    key(SDLK_SPACE);
    EXPECT_TRUE(credits->is_closing());
    // Closing is not immediate: is_closing() is already true while the node still needs this time
    // to leave the tree.
    run(0.6);
    EXPECT_EQ(tree->current_scene()->get_node("Credits"), nullptr);
    EXPECT_TRUE(tree->current_scene()->is_processing_input()) << "the title screen listens again";
}

TEST_F(SmallScreens, EndOfContentFontFollowsTheResolution) {
    for (const char* res : {"HD", "FullHD", ""}) {
        SCOPED_TRACE(res);
        // Set before the screen is added, since the font size is read from the new screen one
        // frame later. The empty value stands for a setting that names neither size and gets 50,
        // like FullHD.
        gamestate().settings["resolution"] = res;
        auto* end = add<Protofinished>(hud, Protofinished::kScene);
        frames(1);
        EXPECT_EQ(end->fontsize, std::string(res) == "HD" ? 35 : 50);
        EXPECT_EQ(gamestate().gamestatus, "endofproto");
        end->backtogame();
        frames(1);
    }
}

TEST_F(SmallScreens, EndOfContentShowsItsLinesInTurnThenOffersAChoice) {
    auto* end = add<Protofinished>(hud, Protofinished::kScene);
    auto* lines = end->get_node("Container/VBox");
    // Reads a line's opacity by its place in the box; the unchecked cast relies on the children
    // asked for being controls.
    auto alpha = [&](int i) { return static_cast<mv::Control*>(lines->get_children()[i])->get_modulate().a; };
    run(0.5);
    EXPECT_DOUBLE_EQ(alpha(0), 0.0);
    // Now 1.2 s in: the first line has begun to appear and the second has not. At 2.7 s, after the
    // next run, the second has begun too.
    run(0.7);
    EXPECT_GT(alpha(0), 0.0);
    EXPECT_DOUBLE_EQ(alpha(1), 0.0);
    run(1.5);
    EXPECT_GT(alpha(1), 0.0);
    click({640, 360});  // too early: it waits for every line first
    run(4.0);
    // The early click is not remembered: 6.7 s in, with the lines shown, the choice still waits
    // for a new click.
    EXPECT_FALSE(end->offers_choice());
    click({640, 360});
    run(0.6);
    ASSERT_TRUE(end->offers_choice());
    auto* back = end->get_node_as<mv::Button>("%Backbutton");
    EXPECT_EQ(back->get_text(), "Keep playing");
    click(centre(back));
    frames(1);
    EXPECT_EQ(gamestate().gamestatus, "game");
    EXPECT_EQ(hud->get_node("protofinished"), nullptr);
}

TEST_F(SmallScreens, BetaQuestion) {
    std::vector<std::string> opened_urls;
    // Takes the place of the system's browser call, so nothing really opens; the address is the
    // last argument.
    mv::OS::set_url_launcher([&](const std::vector<std::string>& argv) {
        opened_urls.push_back(argv.back());
        return true;
    });
    // During the early tutorial it does not show at all.
    gamestate().tutorialON = true;
    // The last step at which the panel removes itself; at 35, below, it stays.
    gamestate().tutosteps = 34;
    add<Betapanel>(hud, Betapanel::kScene);
    frames(2);
    EXPECT_EQ(hud->get_node("betapanel"), nullptr);

    gamestate().tutosteps = 35;
    // Set by hand, so that the return to "game" checked below is the panel's own doing.
    gamestate().gamestatus = "betapanel";
    auto* panel = add<Betapanel>(hud, Betapanel::kScene);
    frames(2);
    auto* yes = panel->get_node_as<mv::Button>("%Buttonyes");
    auto* no = panel->get_node_as<mv::Button>("%Buttonno");
    EXPECT_TRUE(no->is_visible());
    click(centre(yes));
    EXPECT_THAT(opened_urls, ElementsAre(Betapanel::feedback_address()));
    EXPECT_EQ(opened_urls[0].rfind("https://", 0), 0u) << "our own address, from the links file";
    EXPECT_NE(hud->get_node("betapanel"), nullptr) << "the panel stays for No";
    click(centre(no));
    frames(1);
    EXPECT_EQ(hud->get_node("betapanel"), nullptr);
    EXPECT_EQ(gamestate().gamestatus, "game");

    // After the Billabong's end only Yes is offered, and it also takes the player back.
    gamestate().events.push_back("bongend");
    gamestate().gamestatus = "betapanel";
    // A new panel: yes and no above belong to the one already closed, so the buttons are looked up
    // again.
    panel = add<Betapanel>(hud, Betapanel::kScene);
    frames(2);
    EXPECT_FALSE(panel->get_node_as<mv::Button>("%Buttonno")->is_visible());
    click(centre(panel->get_node_as<mv::Button>("%Buttonyes")));
    frames(1);
    // The list was not cleared, so two means that this click opened exactly one more address.
    EXPECT_EQ(opened_urls.size(), 2u);
    EXPECT_EQ(hud->get_node("betapanel"), nullptr);
    EXPECT_EQ(gamestate().gamestatus, "game");
}

TEST_F(SmallScreens, ScreenshotsOfTheSignNoticeAndTheLoadingScreen) {
    Popupsign* sign = Popupsign::open(hud, mv::translations().tr("frog tamed!"), "Pip the tree frog",
                                      "UI/notice/betafrog.png");
    ASSERT_NE(sign, nullptr);
    run(0.5);
    mv::Image a = screenshot("popupsign.png");
    EXPECT_EQ(a.width(), 1280);
    sign->disappear();
    frames(1);

    auto* screen = add<Loadscreen>(tree->current_scene(), Loadscreen::kScene);
    frames(1);
    // Called directly instead of through the signal; 0.3 s is longer than the fade, so the picture
    // shows the screen fully opaque.
    screen->loader(true);
    run(0.3);
    mv::Image b = screenshot("loadscreen.png");
    EXPECT_EQ(b.height(), 720);
}

}  // namespace

namespace {

// The other screens, for the eye: written to the build folder next to the two above.
TEST_F(SmallScreens, ScreenshotsOfTheOtherScreens) {
    Simplepopup::open(hud, "inventory-full");
    run(0.6);
    screenshot("simplepopup.png");
    // Clears the HUD without needing the notice's node name; the frame after lets the removals
    // happen before the next screen is added.
    for (mv::Node* c : hud->get_children()) c->queue_free();
    frames(1);

    auto* end = add<Protofinished>(hud, Protofinished::kScene);
    // Long enough for the lines to have appeared, as the test of their timing finds them done by
    // 6.7 s.
    run(7.0);
    screenshot("protofinished.png");
    end->backtogame();
    frames(1);

    add<Betapanel>(hud, Betapanel::kScene);
    frames(2);
    screenshot("betapanel.png");
    for (mv::Node* c : hud->get_children()) c->queue_free();
    frames(1);

    add<Credits>(hud, Credits::kScene);
    run(1.0);
    auto* credits = hud->get_node_as<Credits>("Credits");
    // Steps the scroll by hand to reach the middle of the text: at 0.05 s a step, 420 steps would
    // take 21 s of simulated time.
    for (int i = 0; i < 420; ++i) credits->scrollit();
    frames(1);
    screenshot("credits.png");
}

}  // namespace
