// The sign notice and the simple notice as the HUD makes them, closed with real clicks.
#include <gmock/gmock.h>

#include "engine/ui/Label.h"
#include "game/hud/Popupsign.h"
#include "game/hud/Simplepopup.h"
#include "tests/game/hud/PopupFixture.h"

using namespace miravel;
using namespace miravel::test;
using ::testing::ElementsAre;

namespace {

class Notices : public PopupFixture {
protected:
    // Matches part of the name, so "popup" finds both kinds of notice, the sign and the simple
    // one.
    int count(const std::string& part) const {
        int n = 0;
        for (mv::Node* c : hud->get_children())
            if (c->name().find(part) != std::string::npos) ++n;
        return n;
    }
};

// The clicks fall at about 0.3, 0.6 and 1.1 seconds. The first two are too early and must leave no
// trace, or the notice would be gone before the third.
TEST_F(Notices, SignNoticeIgnoresClicksInItsFirstSecondThenCloses) {
    Popupsign* sign = Popupsign::open(hud, "New furniture!", "Reed bench", "Icons/reputation.png");
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->name(), "popupsign");
    run(0.3);
    click({640, 360});
    run(0.3);
    click({640, 360});
    EXPECT_NE(hud->get_node("popupsign"), nullptr) << "early clicks are not kept for later";
    run(0.5);
    click({640, 360});
    EXPECT_EQ(hud->get_node("popupsign"), nullptr);
}

TEST_F(Notices, ASignNoticeIsRefusedWhileAnotherNoticeIsUp) {
    ASSERT_NE(Popupsign::open(hud, "New furniture!", "Reed bench", ""), nullptr);
    EXPECT_EQ(Popupsign::open(hud, "A frog found a home!", "", ""), nullptr);
    frames(1);
    EXPECT_EQ(count("popup"), 1);
    // Takes the sign past its first second, so that the click counts.
    run(1.1);
    click({640, 360});
    EXPECT_EQ(count("popup"), 0);
    // A simple notice counts too: notices never stack.
    Simplepopup::open(hud, "inventory-full");
    EXPECT_EQ(Popupsign::open(hud, "New furniture!", "", ""), nullptr);
}

TEST_F(Notices, SignNoticeLinesAndTheTamedFrogBadge) {
    // An empty second line hides its label. The badge depends on the first line being the
    // translated "frog tamed!" text, so the case builds it through the same translation.
    struct Case {
        std::string first, second;
        bool second_shown, badge;
    };
    const Case cases[] = {
        {"New furniture!", "Reed bench", true, false},
        {"New furniture!", "", false, false},
        {mv::translations().tr("frog tamed!"), "Pip", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first + "/" + c.second);
        Popupsign* sign = Popupsign::open(hud, c.first, c.second, "");
        ASSERT_NE(sign, nullptr);
        EXPECT_EQ(sign->get_node_as<mv::Label>("%Message1")->get_text(), c.first);
        EXPECT_EQ(sign->get_node_as<mv::Control>("%Message2")->is_visible(), c.second_shown);
        auto* badge = sign->get_node_as<mv::Control>("%reputation");
        EXPECT_EQ(badge->is_visible(), c.badge);
        if (c.badge) {
            EXPECT_EQ(badge->get_node_as<mv::Label>("Panel/HBox/amount")->get_text(), "+10");
        }
        // The old notice has to be gone before the next pass, because open refuses a new sign
        // while one is up.
        sign->disappear();
        frames(1);
    }
}

TEST_F(Notices, SimpleNoticeTurnsInputOffWhileItCanBeClosed) {
    Simplepopup* n = Simplepopup::open(hud, "inventory-full");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->get_node_as<mv::Label>("%Label")->get_text(), mv::translations().tr("inventory-full"));
    run(0.3);
    click({640, 360});
    // At 0.3 seconds the click is ignored and the HUD has not been asked for anything; both change
    // together by 0.6 seconds.
    EXPECT_FALSE(n->deletable);
    EXPECT_TRUE(hud->calls.empty());
    run(0.3);
    EXPECT_TRUE(n->deletable);
    EXPECT_THAT(hud->calls, ElementsAre("disactivateUI"));
    click({640, 360});
    run(0.45);
    // The HUD stays off during the fade. It is switched on again only by the end of it, so the
    // click that closes the notice cannot be followed by others on the HUD behind it.
    EXPECT_EQ(count("simplepopup"), 1) << "it fades for half a second";
    EXPECT_THAT(hud->calls, ElementsAre("disactivateUI"));
    run(0.3);
    EXPECT_EQ(count("simplepopup"), 0);
    EXPECT_THAT(hud->calls, ElementsAre("disactivateUI", "activateUI"));
}

TEST_F(Notices, SimpleNoticeInPadModeHandsThePadCursorBackUnlessAnObjectIsHeld) {
    for (bool held : {false, true}) {
        SCOPED_TRACE(held ? "an object selected" : "nothing selected");
        gamestate().joypadon = true;
        std::vector<std::string> cursor;
        gamestate().padcursorOFF.connect(hud, [&] { cursor.push_back("off"); });
        gamestate().padcursorON.connect(hud, [&] { cursor.push_back("on"); });
        Simplepopup* n = Simplepopup::open(hud, "no-building");
        run(0.6);
        EXPECT_TRUE(n->get_node_as<mv::Control>("%JoypadUI")->is_visible());
        // Set while the notice is already up, so what counts is whether an object is held when it
        // closes. The cursor goes off in both cases and comes back only with nothing held.
        gamestate().objselected = held;
        n->closeit();
        run(0.6);
        const std::vector<std::string> want = held ? std::vector<std::string>{"off"} : std::vector<std::string>{"off", "on"};
        EXPECT_EQ(cursor, want);
        // The slots refer to this pass's `cursor`, which is about to go out of scope; left
        // connected, they would also write to it in the next pass.
        gamestate().padcursorOFF.disconnect_all();
        gamestate().padcursorON.disconnect_all();
        gamestate().objselected = false;
    }
}

}  // namespace
