// The travel menu on the real HUD: real clicks on the travel button and the zone cards, the
// titles and the pin, the refusals (inventory shown, the button's cooldown, the travel lockout,
// the zone already on show), the panels that close before a trip, and the pad's focus.
#include <gtest/gtest.h>

#include "engine/core/Timer.h"
#include "engine/ui/Label.h"
#include "game/hud/PopupTargets.h"
#include "tests/game/app/ZoneLoadFixture.h"
#include "tests/game/hud/HudFixture.h"

namespace miravel::test {

namespace {

// Presses the travel button and zone cards on the real HUD and checks which trip is asked for. In
// the TravelMenu tests the zone signals are only recorded in went, so no zone is built and a
// refusal shows as an empty list; the last test builds real zones in the game scene. Several
// clocks overlap: a fifth of a second between presses, a 0.3 s cooldown after closing, and the
// lockout on traveltimer. The waits between steps are chosen to fall inside or outside them. The
// class here is an event card that reports itself as open and logs being closed.
class TestEventCard : public mv::Control, public IEventCard {
public:
    TestEventCard() : mv::Control("Events") {}
    void setupevent(const std::string&) override {}
    bool eventisON() const override { return true; }
    void closeevent() override { note("closeevent"); }
};

// Starts each test with the travel button shown, the travel tech owned and no lockout running.
class TravelMenu : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        own({"travel"});
        at("%TravButton")->show();
        GameState& gs = gamestate();
        // Each signal adds its zone's name to went, so one list shows both where a trip would go
        // and how often it was asked for.
        gs.gohomezone.connect(ui, [this] { went.push_back("home"); });
        gs.gobillabong.connect(ui, [this] { went.push_back("billabong"); });
        gs.gomangrove.connect(ui, [this] { went.push_back("mangrove"); });
        gs.gowetlands.connect(ui, [this] { went.push_back("wetlands"); });
        run_for(0.6);  // past the HUD's lockout of its first 3 s
        // A lockout still running would make the cards refuse for the wrong reason. A fatal
        // failure during set-up keeps the test body from running.
        ASSERT_TRUE(lock()->is_stopped());
    }
    mv::Timer* lock() { return ui->get_node_as<mv::Timer>("traveltimer"); }
    bool menu_shown() { return at("%travelmenu")->is_visible(); }
    // Expects a closed menu, as the same button closes an open one. The assertion leaves only this
    // helper, so after a failure the calling test still runs on.
    void open_menu() {
        press("%TravButton");
        run_for(0.25);
        ASSERT_TRUE(menu_shown());
    }
    std::string title(const char* card) { return at<mv::Label>(std::string(card) + "/margins/VBox/title")->get_text(); }
    bool pinned(const char* card) { return at(std::string(card) + "/here")->is_visible(); }

    // Zones asked for, oldest first. It is not emptied by opening the menu, so tests that check
    // several trips clear it themselves.
    std::vector<std::string> went;
};

}  // namespace

TEST_F(TravelMenu, OpensWithTheZonesTitlesAndTheMangroveOnceItIsOpen) {
    open_menu();
    EXPECT_EQ(title("%travhome"), "Home");
    EXPECT_EQ(title("%travwetlands"), "Wetland");
    EXPECT_EQ(title("%travbillabong"), "Billabong");
    EXPECT_FALSE(at("%travmangrove")->is_visible()) << "no Mangrove card before its tech";
    EXPECT_TRUE(pinned("%travhome"));
    EXPECT_FALSE(pinned("%travbillabong"));
    // The three visible zone cards and one more entry. With the Mangrove there are five, and its
    // card takes index 3, just before the last.
    ASSERT_EQ(ui->travelmenu.size(), 4u);

    press("%exittravel");
    EXPECT_FALSE(menu_shown());
    own({"mangrove"});
    gamestate().location = "billabong";
    // Outlasts the 0.3 s cooldown that follows closing; without it the next press on the button
    // would be ignored.
    run_for(0.4);
    open_menu();
    EXPECT_TRUE(at("%travmangrove")->is_visible());
    EXPECT_EQ(title("%travmangrove"), "Mangrove");
    EXPECT_TRUE(pinned("%travbillabong"));
    EXPECT_FALSE(pinned("%travhome"));
    ASSERT_EQ(ui->travelmenu.size(), 5u);
    EXPECT_EQ(ui->travelmenu[3].get(), at("%travmangrove"));
    // Opening and closing the menu twice must not ask for a trip.
    EXPECT_TRUE(went.empty());

    // The titles follow a language chosen meanwhile.
    press("%exittravel");
    mv::translations().set_locale("fr");
    run_for(0.4);
    open_menu();
    EXPECT_EQ(title("%travhome"), "Maison");
    EXPECT_EQ(title("%travmangrove"), "Mangrove");
    // The locale is shared, so it is put back for the tests that run after this one.
    mv::translations().set_locale("en");
}

TEST_F(TravelMenu, ACardSendsItsZoneAndGrantsItsAchievement) {
    GameState& gs = gamestate();
    own({"billabong", "mangrove"});
    // Each row ties a card to the zone it must ask for and to the achievement the press must
    // grant.
    struct Case {
        const char* card;
        const char* zone;
        const char* achievement;
    } cases[] = {{"%travbillabong", "billabong", "new_horizons"}, {"%travmangrove", "mangrove", "mangrove_magic"}};
    for (const Case& c : cases) {
        went.clear();
        open_menu();
        press(c.card);
        EXPECT_EQ(went, std::vector<std::string>{c.zone}) << c.card;
        EXPECT_FALSE(menu_shown()) << c.card;
        EXPECT_TRUE(mv::array_has(gs.steamachievements, c.achievement)) << c.card;
        run_for(0.4);
    }
    // The home card is refused while the player is at home, so the trip back has to start
    // somewhere else.
    gs.location = "mangrove";
    went.clear();
    open_menu();
    press("%travhome");
    EXPECT_EQ(went, std::vector<std::string>{"home"});
}

// A refusal still closes the menu; the only sign of it is that went stays empty.
TEST_F(TravelMenu, RefusedDestinationsCloseTheMenuAndGoNowhere) {
    GameState& gs = gamestate();
    struct Case {
        const char* what;
        const char* location;
        const char* card;
        bool locked;
    } cases[] = {
        {"within 2 s of arriving", "home", "%travbillabong", true},
        {"the zone on show", "home", "%travhome", false},
        {"the wetland lies in the home zone", "home", "%travwetlands", false},
        {"the Billabong from the Billabong", "billabong", "%travbillabong", false},
    };
    for (const Case& c : cases) {
        gs.location = c.location;
        open_menu();
        if (c.locked) lock()->start(2.0);  // as every zone set-up does
        press(c.card);
        EXPECT_FALSE(menu_shown()) << c.what;
        EXPECT_TRUE(went.empty()) << c.what;
        run_for(0.4);
    }
    // Once the lockout has run out, the same card goes.
    gs.location = "home";
    lock()->start(2.0);
    // The menu then takes another 0.25 s to open, so the card is pressed 2.25 s after a lockout of
    // 2 s began.
    run_for(2.0);
    open_menu();
    press("%travbillabong");
    EXPECT_EQ(went, std::vector<std::string>{"billabong"});
}

TEST_F(TravelMenu, TheTravelButtonRefusesWhileTheInventoryShowsOrItCoolsDown) {
    // The inventory panel on show.
    at("%Inventory")->show();
    press("%TravButton");
    // Longer than the 0.25 s in which the menu normally appears, so a menu that was merely slow to
    // open would be caught.
    run_for(0.4);
    EXPECT_FALSE(menu_shown());
    at("%Inventory")->hide();

    // Pressed while the menu shows, it closes it; for 0.3 s after, presses do nothing.
    open_menu();
    press("%TravButton");
    EXPECT_FALSE(menu_shown());
    // Puts the next press 0.1 s into the 0.3 s cooldown. After the 0.4 s that follow, the cooldown
    // is over and the third press opens the menu.
    run_for(0.1);
    press("%TravButton");
    run_for(0.4);
    EXPECT_FALSE(menu_shown()) << "pressed during the cooldown";
    press("%TravButton");
    run_for(0.25);
    EXPECT_TRUE(menu_shown());
}

TEST_F(TravelMenu, TwoPressesWithinAFifthOfASecondActOnce) {
    // Without the travel tech the button at home only says so on the bus, once per press.
    gamestate().tech.clear();
    press("%TravButton");
    // The second press comes 0.1 s after the first and is dropped; the third, 0.4 s later still,
    // counts, which makes two requests in all.
    run_for(0.1);
    press("%TravButton");
    run_for(0.4);
    EXPECT_EQ(went, std::vector<std::string>{"wetlands"});
    EXPECT_FALSE(menu_shown());
    press("%TravButton");
    run_for(0.4);
    EXPECT_EQ(went.size(), 2u);
}

TEST_F(TravelMenu, ATripClosesThePanelsOfTheZoneBeingLeft) {
    mv::Node* game = tree->get_node("Game");
    // Permatutorial is created under the HUD here and under the game below, as the clearing has to
    // reach both parents.
    for (const char* name : {"Album", "Vurezado", "Photocam", "Permatutorial"}) ui->create_child<mv::Node>(name);
    for (const char* name : {"Settingspanel", "Permatutorial"}) game->create_child<mv::Node>(name);
    // A node with a name the menu does not look for, to show that the HUD is not simply emptied.
    auto* kept = ui->create_child<mv::Node>("Keepme");
    // The popups node takes ownership of the card.
    popups->add_child(std::make_unique<TestEventCard>());
    auto* tip = popups->create_child<mv::Control>("Tutorial");
    int unpopped = 0;
    gamestate().tutounpop.connect(ui, [&unpopped] { ++unpopped; });
    // Drops whatever was logged during set-up, so the count below holds only what opening the menu
    // caused.
    g_calls.clear();
    // No card is pressed in this test: the panels go as soon as the menu opens.
    open_menu();
    for (const char* name : {"Album", "Vurezado", "Photocam", "Permatutorial"}) EXPECT_FALSE(ui->get_node(name)) << name;
    for (const char* name : {"Settingspanel", "Permatutorial"}) EXPECT_FALSE(game->get_node(name)) << name;
    EXPECT_EQ(ui->get_node("Keepme"), kept);
    EXPECT_EQ(calls_starting("closeevent").size(), 1u);
    EXPECT_EQ(unpopped, 1);
    tip->hide();
}

TEST_F(TravelMenu, InPadModeTheMenuTakesTheFocusAndGivesItBack) {
    GameState& gs = gamestate();
    gs.joypadon = true;
    open_menu();
    // The two flags trade places: while the menu has the pad, the action menu must not react to it
    // as well.
    EXPECT_TRUE(ui->travelactive);
    EXPECT_FALSE(ui->joyactionactive);
    EXPECT_TRUE(at("%travhome")->has_focus());
    press("%exittravel");
    EXPECT_FALSE(menu_shown());
    // The hand-over is not checked at once after closing; by 0.15 s the flags and the focus must
    // be back.
    run_for(0.15);
    EXPECT_FALSE(ui->travelactive);
    EXPECT_TRUE(ui->joyactionactive);
    EXPECT_TRUE(at("%TravButton")->has_focus()) << "the first enabled button of the action menu";
}

}  // namespace miravel::test

namespace miravel::test {

// The whole trip in the real game scene: the set-up locks travel for 2 s after arriving.
using TravelInTheGame = ZoneLoadFixture;

// Uses real set-ups instead of recorded signals: one trip out, one refused while the lockout runs,
// and one home after it.
TEST_F(TravelInTheGame, ACardBuildsTheZoneAndTheNextTripWaitsForTheLockout) {
    GameState& gs = gamestate();
    gs.tech = Array{"travel", "billabong"};
    gs.events.push_back("meetekala");  // no video call over the menu
    start_game();
    mv::Node* ui = tree->get_node("Game/UI");
    ASSERT_TRUE(ui);
    // Returns null after noting the failure if the node is absent or not a control; press checks
    // for that before using it.
    auto control = [ui](const char* path) {
        auto* c = dynamic_cast<mv::Control*>(ui->get_node(path));
        EXPECT_TRUE(c) << path;
        return c;
    };
    auto press = [&](const char* path) {
        mv::Control* c = control(path);
        // Also demands that the control can be seen, so each press of a card proves that the menu
        // had really opened.
        ASSERT_TRUE(c && c->is_visible_in_tree()) << path;
        click(c->get_screen_rect().center());
        run_for(0.3);
    };
    run_for(3.0);  // the HUD's own lockout after it starts
    press("%TravButton");
    ASSERT_TRUE(control("%travelmenu")->is_visible());
    press("%travbillabong");
    // The zone is built over a number of frames, so the location is read only once that is done.
    settle();
    EXPECT_EQ(gs.location, "billabong");
    EXPECT_TRUE(mv::array_has(gs.steamachievements, "new_horizons"));

    auto* lock = ui->get_node_as<mv::Timer>("traveltimer");
    ASSERT_TRUE(lock && !lock->is_stopped()) << "the set-up locked travel";
    // The button still opens the menu during the lockout; it is the card that refuses the trip.
    press("%TravButton");
    press("%travhome");
    EXPECT_FALSE(control("%travelmenu")->is_visible());
    // Gives a trip that was wrongly accepted time to show itself, either as a new location or as a
    // set-up in progress.
    run_for(0.5);
    EXPECT_EQ(gs.location, "billabong") << "refused within 2 s of arriving";
    EXPECT_FALSE(game->settingup());

    // With the two presses of 0.3 s and the 0.5 s above, over 3 s have passed since the lockout
    // was seen running, well past its 2 s.
    run_for(2.0);
    press("%TravButton");
    press("%travhome");
    settle();
    EXPECT_EQ(gs.location, "home");
}

}  // namespace miravel::test
