// The HUD's clock on the real HUD, on simulated time: when the game's time runs, its folds,
// the midnight end of the storage bonus, the sleep window, the tint of the zone, a system
// clock that goes back, the play-time counter, and sleeping through the sleep question.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/render/Effects.h"
#include "engine/ui/BaseButton.h"
#include "engine/ui/Label.h"
#include "game/hud/GameClock.h"
#include "game/zones/Economix.h"
#include "tests/game/hud/HudFixture.h"

namespace miravel::test {
namespace {

// Checks the HUD's clock by moving simulated time and reading the hour, minutes and day in the
// game state, the face, the sleep button and a colour filter that the fixture adds to the level.
// Two times run side by side: the system clock, and the game's time, which gains one minute per
// system second at speed 1. at_time lines the two up, so tests call it before they count seconds.
// gs.gamestatus decides whether the game's time moves, and some tests set it to dialog to hold a
// minute still while they look.
class ClockTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        // The base SetUp has to run first, as the level is looked up in its tree.
        mv::Node* level = tree->get_node("Game/Level");
        ASSERT_TRUE(level);
        // White under Multiply leaves the picture as it is, so a tint seen later comes from the
        // clock.
        filter = level->create_child<mv::ScreenFilter>("nightfilter", mv::Color(1, 1, 1, 1), mv::BlendMode::Multiply);
        clock = at<GameClock>("%Time");
        ASSERT_TRUE(clock);
    }
    void frame() { tree->advance(1.0 / 60.0); }
    // n real seconds and half a frame, so the last whole second has surely ticked.
    void seconds(double n) { run_for(n + 1.0 / 120.0); }
    // The time set at the start of a whole second of the system clock.
    void at_time(int hour, int minutes) {
        mv::Clock::set_unix_time(mv::Clock::unix_time() + 1);
        // This frame uses up the new second on the old time. If the time were set before it, 10:15
        // could already be 10:16 when the test starts. The second frame falls within the same
        // second and brings face, button and tint up to date.
        frame();
        GameState& gs = gamestate();
        gs.hour = hour;
        gs.minutes = minutes;
        frame();
    }
    std::string shown() const {
        return clock->get_node_as<mv::Label>("Panel/VBox/Hbox/hour")->get_text() + ":" +
               clock->get_node_as<mv::Label>("Panel/VBox/Hbox/minute")->get_text();
    }
    // conv pads to two digits, so hour 7 reads 07. Minutes are not folded here, which lets a test
    // see 23:60.
    std::string now() const { return GameClock::conv(gamestate().hour) + ":" + GameClock::conv(gamestate().minutes); }
    bool sleepshown() {
        auto* b = at<mv::BaseButton>("%sleepbutton");
        // A button that is visible but disabled counts as not shown.
        return b->is_visible() && !b->is_disabled();
    }

    mv::ScreenFilter* filter = nullptr;
    GameClock* clock = nullptr;
};

TEST_F(ClockTest, TimeRunsInTheFreeStatusesOnlyAndIsNeverCaughtUp) {
    struct Case {
        const char* status;
        bool runs;
    } cases[] = {{"game", true},        {"photocam", true},  {"inventory", true},   {"breeder", true},
                 {"wetlandshack", true}, {"bongshack", true}, {"groveshack", true},  {"dialog", false},
                 {"event", false},       {"cutscene", false}, {"shop", false},       {"sleeppanel", false},
                 {"sleeping", false},    {"loading", false},  {"tutorial", false},   {"settings", false}};
    GameState& gs = gamestate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        gs.gamestatus = c.status;
        at_time(10, 15);
        seconds(30);
        // Thirty system seconds are thirty game minutes: 10:15 becomes 10:45, or stays put in a
        // frozen status.
        EXPECT_EQ(now(), c.runs ? "10:45" : "10:15");
        EXPECT_EQ(shown(), now()) << "the face shows the time";
        // Back in the world, the frozen half minute is not made up.
        gs.gamestatus = "game";
        at_time(10, 15);
        seconds(1);
        EXPECT_EQ(now(), "10:16");
    }
    EXPECT_TRUE(at("%Time/Panel/VBox/Hbox/day") && !at("%Time/Panel/VBox/Hbox/day")->is_visible());
}

// One step adds the minutes and the following step folds them, so 60 or more minutes can stand for
// a frame. At speed 4, 23:58 becomes 23:62, then 00:00 on the next day; the two minutes over 60
// are dropped, not carried on to 00:02.
TEST_F(ClockTest, MinutesFoldIntoHoursAndDaysOneStepLate) {
    GameState& gs = gamestate();
    struct Case {
        int speed, hour, minutes;
        const char* reached;  // after one second, for one step
        const char* folded;   // the step after
        int days;
    } cases[] = {
        {1, 9, 54, "09:55", "09:55", 0},
        {2, 9, 54, "09:56", "09:56", 0},
        {8, 9, 54, "09:63", "10:00", 0},
        {1, 23, 59, "23:60", "00:00", 1},
        {4, 23, 58, "23:62", "00:00", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + " from " + c.reached);
        gs.timeaccelerator = c.speed;
        gs.dayingame = 3;
        at_time(c.hour, c.minutes);
        // To the step where the second passes, then one more.
        const int64_t from = mv::Clock::unix_time();
        while (mv::Clock::unix_time() == from) frame();
        EXPECT_EQ(now(), c.reached);
        frame();
        EXPECT_EQ(now(), c.folded);
        EXPECT_EQ(gs.dayingame, 3 + c.days);
    }
}

TEST_F(ClockTest, TheStorageBonusEndsAtMidnightAndWhenSleeping) {
    GameState& gs = gamestate();
    int refreshed = 0;
    gs.reset_storage_limit_signal.connect(ui, [&refreshed] { ++refreshed; });
    gs.update_ad_reward_data("is_expand_storage", 1);
    at_time(23, 58);
    seconds(1);
    EXPECT_EQ(gs.get_ad_reward_data("is_expand_storage"), 1) << "23:59 still has it";
    EXPECT_EQ(refreshed, 0);
    // The second turns 23:59 into 23:60 and the fold comes a frame later, so slightly more than a
    // second is needed to reach 00:00.
    seconds(1.1);
    EXPECT_EQ(now(), "00:00");
    EXPECT_EQ(gs.get_ad_reward_data("is_expand_storage"), 0) << "midnight ends it";
    EXPECT_GE(refreshed, 1) << "the HUD is told";

    // Staying up keeps it; sleeping ends it at any hour.
    for (bool sleeps : {false, true}) {
        SCOPED_TRACE(sleeps ? "sleep" : "stay up");
        gs.gamestatus = "game";
        // Midnight above has taken the bonus, so it is granted anew in both rounds.
        gs.update_ad_reward_data("is_expand_storage", 1);
        at_time(21, 30);
        press("%sleepbutton");
        ASSERT_TRUE(ui->get_node("Sleeppanel"));
        run_for(0.4);
        // At 21:30 midnight is far off, so a bonus that is gone after this press was ended by
        // sleeping.
        press(sleeps ? "Sleeppanel/Center/Panel/VBox/choice/sleep" : "Sleeppanel/Center/Panel/VBox/choice/continue");
        run_for(0.5);
        EXPECT_EQ(gs.get_ad_reward_data("is_expand_storage"), sleeps ? 0 : 1);
        // With the 0.5 before it this makes 7.5 seconds, longer than the 6.5 after which
        // SleepingWakesAtSevenOnTheRightDay finds the night screen gone.
        run_for(7);
    }
}

// The window runs over midnight, so it is no single range from low to high: an hour counts when it
// is 21 or later, or below 5. The rows stand on both sides of its edges, 20:59 and 21:00, then
// 4:59 and 5:00.
TEST_F(ClockTest, TheSleepButtonShowsFrom2100To0459) {
    GameState& gs = gamestate();
    gs.gamestatus = "dialog";  // the time stands while each hour is looked at
    struct Case {
        int hour, minutes;
        bool shown;
    } cases[] = {{12, 0, false}, {20, 59, false}, {21, 0, true}, {23, 59, true},
                 {0, 0, true},   {4, 59, true},   {5, 0, false}, {19, 59, false}};
    for (const Case& c : cases) {
        at_time(c.hour, c.minutes);
        EXPECT_EQ(sleepshown(), c.shown) << c.hour << ":" << c.minutes;
    }
    // In pad mode one button claims or offers sleep: a claim waiting hides sleep.
    gs.joypadon = true;
    at_time(22, 0);
    EXPECT_TRUE(sleepshown());
    // The waiting achievement is the claim. The button follows on the next frame, hence the
    // frame() before the check.
    gs.achievement = Dictionary{{"name", "bio15"}, {"text", "obj-bio15"}};
    frame();
    EXPECT_FALSE(sleepshown());
    gs.joypadon = false;
    frame();
    EXPECT_TRUE(sleepshown()) << "with the mouse both buttons show";
}

// The blended colours are midpoints of two key colours, because 20:15, 20:45, 5:15 and 5:45 lie
// halfway through half-hour blends: white to sundown, sundown to night, night to sunset, sunset to
// white. At 20:15 red is therefore (white.r + sundown.r) / 2.
TEST_F(ClockTest, TheZoneIsTintedAtDuskNightAndDawnButNotTheHud) {
    GameState& gs = gamestate();
    gs.gamestatus = "dialog";
    // Compares red, green and blue; alpha is left out.
    auto near = [](mv::Color got, mv::Color want, const char* what) {
        EXPECT_NEAR(got.r, want.r, 1e-9) << what;
        EXPECT_NEAR(got.g, want.g, 1e-9) << what;
        EXPECT_NEAR(got.b, want.b, 1e-9) << what;
    };
    const mv::Color w = GameClock::white, down = GameClock::sundown, set = GameClock::sunset, n = GameClock::night;
    at_time(20, 15);
    near(filter->get_color(), mv::Color((w.r + down.r) / 2, (w.g + down.g) / 2, (w.b + down.b) / 2, 1), "20:15");
    EXPECT_TRUE(filter->is_visible());
    at_time(20, 45);
    near(filter->get_color(), mv::Color((down.r + n.r) / 2, (down.g + n.g) / 2, (down.b + n.b) / 2, 1), "20:45");
    at_time(23, 0);
    near(filter->get_color(), n, "night");
    at_time(5, 15);
    near(filter->get_color(), mv::Color((n.r + set.r) / 2, (n.g + set.g) / 2, (n.b + set.b) / 2, 1), "5:15");
    at_time(5, 45);
    near(filter->get_color(), mv::Color((set.r + w.r) / 2, (set.g + w.g) / 2, (set.b + w.b) / 2, 1), "5:45");
    at_time(12, 0);
    near(filter->get_color(), w, "day");
    EXPECT_FALSE(filter->is_visible()) << "by day the filter draws nothing";
    at_time(23, 0);
    EXPECT_EQ(ui->get_layer(), 1) << "the HUD is a layer of its own, above the filter";
}

TEST_F(ClockTest, ASystemClockSetBackGivesNoTimeNeverNegativeTime) {
    GameState& gs = gamestate();
    at_time(10, 0);
    // The system clock now differs by -3600 seconds. Taken as it is, that would pull the game back
    // by 3600 minutes, so the next frame must leave 10:00 alone.
    mv::Clock::set_unix_time(mv::Clock::unix_time() - 3600);
    frame();
    EXPECT_EQ(now(), "10:00");
    seconds(2);
    EXPECT_EQ(now(), "10:02") << "it runs on from the new time";
    EXPECT_EQ(gs.dayingame, gamestate().dayingame);
}

TEST_F(ClockTest, PlayTimeCountsAMinuteEvery60SecondsInEveryStatus) {
    GameState& gs = gamestate();
    // A cutscene holds the game's time still, which shows that this counter does not depend on it.
    gs.gamestatus = "cutscene";
    const int before = gs.timeingame;
    // The half second keeps the check off the edge of the minute and carries over: the second run
    // ends at 120.5 seconds.
    run_for(60.5);
    EXPECT_EQ(gs.timeingame, before + 1);
    gs.gamestatus = "game";
    run_for(60);
    EXPECT_EQ(gs.timeingame, before + 2);
}

TEST_F(ClockTest, SleepingWakesAtSevenOnTheRightDay) {
    GameState& gs = gamestate();
    // Day 4 becomes 5 when sleeping from 22:10 or 23:59. At 02:00 midnight has already counted the
    // day, so it stays 4.
    struct Case {
        int hour, minutes, days;
    } cases[] = {{21, 30, 0}, {22, 10, 1}, {23, 59, 1}, {2, 0, 0}};
    int reloads = 0;
    gs.gohomezone.connect(ui, [&reloads] { ++reloads; });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minutes));
        gs.gamestatus = "game";
        gs.dayingame = 4;
        at_time(c.hour, c.minutes);
        // The log and the reload count keep growing over the cases, so both are compared with
        // their value from before the press.
        const int64_t slept = economix().genlog.get("sleep", 0).as_int();
        const int before = reloads;
        press("%sleepbutton");
        run_for(0.4);
        EXPECT_EQ(gs.gamestatus, "sleeppanel");
        seconds(3);
        EXPECT_EQ(now(), GameClock::conv(c.hour) + ":" + GameClock::conv(c.minutes)) << "the question stops the clock";
        press("Sleeppanel/Center/Panel/VBox/choice/sleep");
        // Status, time and day are already set when the press returns, before the night screen has
        // run.
        EXPECT_EQ(gs.gamestatus, "sleeping");
        EXPECT_EQ(now(), "07:00");
        EXPECT_EQ(gs.dayingame, 4 + c.days);
        run_for(1.0);
        EXPECT_TRUE(at("%sleepBG")->is_visible_in_tree()) << "the night screen";
        EXPECT_EQ(at("%sleepBG")->get_modulate().a, 1.0);
        EXPECT_FALSE(sleepshown()) << "morning";
        // By 5.5 seconds after the press the zone has been set up once more and play is open; the
        // night screen gets one further second to go.
        run_for(4.5);
        EXPECT_EQ(reloads, before + 1) << "the zone is set up again";
        EXPECT_EQ(gs.gamestatus, "game");
        run_for(1.0);
        EXPECT_FALSE(at("%sleepBG")->is_visible());
        EXPECT_EQ(economix().genlog["sleep"].as_int(), slept + 1);
        EXPECT_EQ(ui->get_node("Sleeppanel"), nullptr);
    }
}

TEST_F(ClockTest, TheSleepQuestionOpensOnlyInTheFreeGameAndStayingUpChangesNothing) {
    GameState& gs = gamestate();
    at_time(22, 0);
    gs.gamestatus = "dialog";
    // Called directly, so the refusal has to come from the handler and not from the button's
    // state.
    ui->_sleep_pressed();
    EXPECT_EQ(ui->get_node("Sleeppanel"), nullptr);
    gs.gamestatus = "game";
    // Made while the game is free but added once the status is inventory, so a check at creation
    // alone would let the panel through.
    auto panel = mv::SceneRegistry::make("UI/sleeppanel");
    gs.gamestatus = "inventory";
    ui->add_child(std::move(panel));
    run_for(0.1);
    EXPECT_EQ(ui->get_node("Sleeppanel"), nullptr) << "made outside the free game, it closes at once";
    // Closing must not put the status back to game, since inventory was there first.
    EXPECT_EQ(gs.gamestatus, "inventory");

    gs.gamestatus = "game";
    at_time(22, 0);
    press("%sleepbutton");
    run_for(0.4);
    EXPECT_FALSE(ui->is_processing_input()) << "the HUD waits behind the question";
    const int day = gs.dayingame;
    press("Sleeppanel/Center/Panel/VBox/choice/continue");
    run_for(0.6);
    EXPECT_EQ(ui->get_node("Sleeppanel"), nullptr);
    EXPECT_EQ(gs.gamestatus, "game");
    EXPECT_TRUE(ui->is_processing_input());
    EXPECT_EQ(gs.dayingame, day);
    // About a second has passed since 22:00, a minute or so of game time, so the hour could not
    // have moved on by itself.
    EXPECT_EQ(gs.hour, 22);
}

}  // namespace
}  // namespace miravel::test
