// Money changes on the bus: the HUD reports each one, lands it on gamestate.money at once
// (capped for a spend) and lets only the top bar's figure count there over half a second,
// however many changes come while it counts.
#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "game/core/PubFacade.h"
#include "tests/game/hud/HudFixture.h"

namespace miravel::test {

namespace {

// Keeps the parameters of each money_change in the order they were sent and drops other events.
// The list belongs to the fixture; this only holds a pointer to it.
struct Recorder : PubDataTrack {
    std::vector<Dictionary>* changes;
    explicit Recorder(std::vector<Dictionary>* c) : changes(c) {}
    void report_custom_event(const std::string& name, const Dictionary& params) override {
        if (name == "money_change") changes->push_back(params);
    }
};

// Pairs two views of one change: the reports caught in `changes`, and the figure read from the top
// bar frame by frame. Tests compare both with gamestate.money, which is the real amount.
class MoneyCount : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        pubmanager()->set_data_track(std::make_unique<Recorder>(&changes));
    }
    // Reads the leading digits of the label, so it would stop at a thousands separator and throw
    // on text that has no number; the amounts in these tests stay small.
    int64_t shown() { return std::stoll(at<mv::Label>("%money")->get_text()); }
    // The figure on show after each frame for `seconds`.
    std::vector<int64_t> watch(double seconds) {
        std::vector<int64_t> seen;
        // The added 0.5 rounds to the nearest frame, so 1.0 / 60 seconds gives one frame and 0.25
        // gives 15, even when the product falls a hair short. Each value is read after its frame,
        // which makes seen[14] the figure at a quarter second.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            tree->advance(1.0 / 60.0);
            seen.push_back(shown());
        }
        return seen;
    }
    void expect_report(size_t i, const char* type, int64_t amount, int64_t old_money, int64_t new_money) {
        // Guards the index below: with too few reports the check fails here and leaves the helper.
        ASSERT_LT(i, changes.size());
        const Dictionary& c = changes[i];
        EXPECT_EQ(c["change_type"].as_string(), type) << i;
        EXPECT_EQ(c["amount"].as_int(), amount) << i;
        EXPECT_EQ(c["old_money"].as_int(), old_money) << i;
        EXPECT_EQ(c["new_money"].as_int(), new_money) << i;
    }
    // Equal neighbours pass, since a whole-number figure may stand still for a frame; only a step
    // in the wrong direction fails.
    static void expect_steady(const std::vector<int64_t>& seen, bool rising, const std::string& what) {
        for (size_t i = 1; i < seen.size(); ++i) {
            if (rising) EXPECT_GE(seen[i], seen[i - 1]) << what << " at frame " << i;
            else EXPECT_LE(seen[i], seen[i - 1]) << what << " at frame " << i;
        }
    }
    std::vector<Dictionary> changes;
};

}  // namespace

TEST_F(MoneyCount, ASaleLandsAtOnceAndTheFigureCountsUp) {
    GameState& gs = gamestate();
    gs.money = 100;
    // Set apart from money, so 1030 later shows that the total grows by the gain and is not copied
    // from what is held.
    gs.totalmoney = 1000;
    // Setting money directly also makes the figure count, so it needs a little over half a second
    // to settle before the test begins.
    run_for(0.6);
    ASSERT_EQ(shown(), 100);
    gs.moneyup.emit(30, "sale_item", "main_shop");
    expect_report(0, "increase", 30, 100, 130);
    EXPECT_EQ(changes[0]["reason"].as_string(), "sale_item");
    EXPECT_EQ(changes[0]["location"].as_string(), "main_shop");
    EXPECT_EQ(gs.money, 130) << "the money is there for the next purchase at once";
    EXPECT_EQ(gs.totalmoney, 1030);
    const auto seen = watch(0.5);
    EXPECT_GT(seen[14], 100) << "a quarter second in, the figure is on its way";
    EXPECT_LT(seen[14], 130);
    EXPECT_EQ(seen.back(), 130);
    expect_steady(seen, true, "sale");
}

TEST_F(MoneyCount, ASpendBeyondTheMoneyTakesItAllAndReportsWhatWasTaken) {
    GameState& gs = gamestate();
    gs.money = 50;
    run_for(0.6);
    // 80 is asked but only 50 is held, so the report must give 50 as the amount, not 80.
    gs.moneydown.emit(80, "buy_building", "wetland_editor");
    EXPECT_EQ(gs.money, 0);
    expect_report(0, "decrease", 50, 50, 0);
    const auto seen = watch(0.5);
    EXPECT_GT(seen[14], 0);
    EXPECT_EQ(seen.back(), 0);
    expect_steady(seen, false, "spend");
    // Amounts below zero move nothing either way.
    gs.moneydown.emit(-30, "unknown", "");
    gs.moneyup.emit(-30, "unknown", "");
    EXPECT_EQ(gs.money, 0);
    EXPECT_EQ(gs.totalmoney, 0);
}

TEST_F(MoneyCount, APurchaseDuringACountSeesTheRealMoney) {
    GameState& gs = gamestate();
    gs.money = 100;
    run_for(0.6);
    gs.moneyup.emit(50, "sell_all", "main_shop");
    run_for(0.1);
    // A tenth of a second is about 6 of the count's 30 frames, so the figure lies somewhere
    // between 100 and 150.
    ASSERT_LT(shown(), 150) << "still counting";
    // A shop that checks what is held before selling sees all 150.
    EXPECT_EQ(gs.money, 150);
    gs.moneydown.emit(150, "buy_item", "main_shop");
    // Report 0 is the gain; this spend is report 1. Its old money is the full 150, not the lower
    // figure that was on show.
    expect_report(1, "decrease", 150, 150, 0);
    EXPECT_EQ(gs.money, 0);
    run_for(0.5);
    EXPECT_EQ(shown(), 0);
}

TEST_F(MoneyCount, ChangesDuringACountRetargetTheFigure) {
    struct Step {
        bool gain;
        int64_t amount;
        double after;  // seconds before the next step
    };
    // The final sums start from 100: the gain of 100 and spend of 180 leave 20, and the spend of
    // 60 and gain of 10 leave 50.
    struct Case {
        const char* what;
        std::vector<Step> steps;
        int64_t final_money;
    } cases[] = {
        {"two gains of 50 within half a second", {{true, 50, 0.25}, {true, 50, 0.0}}, 200},
        {"a spend while a gain counts", {{true, 100, 0.25}, {false, 180, 0.0}}, 20},
        {"a gain while a spend counts", {{false, 60, 0.1}, {true, 10, 0.0}}, 50},
        {"three quick gains", {{true, 10, 1.0 / 60}, {true, 10, 1.0 / 60}, {true, 10, 0.0}}, 130},
    };
    GameState& gs = gamestate();
    for (const Case& c : cases) {
        // Resets the amount without a signal; the wait lets the figure arrive before the first
        // step.
        gs.money = 100;
        run_for(0.6);
        ASSERT_EQ(shown(), 100) << c.what;
        for (const Step& s : c.steps) {
            // Must be read before the signal, as the point from which the count has to go on.
            const int64_t before = shown();
            if (s.gain) gs.moneyup.emit(s.amount, "test", "");
            else gs.moneydown.emit(s.amount, "test", "");
            // From the figure on show, straight towards what is now held.
            const auto seen = watch(s.after > 0 ? s.after : 0.5);
            // The way left is spread over 30 frames, with one added for rounding: a figure at 150
            // heading for 20 may move 130 / 30 + 1 = 5 in its first frame.
            const int64_t step = std::abs(gs.money - before) / 30 + 1;  // one frame of the count
            EXPECT_LE(std::abs(seen.front() - before), step) << c.what << ": the figure does not jump";
            // The direction comes from the figure on show, not from the kind of change. When 10 is
            // gained while a spend counts down from 100 towards 40, the new target is 50 and the
            // figure still falls.
            expect_steady(seen, gs.money >= before, c.what);
        }
        EXPECT_EQ(gs.money, c.final_money) << c.what;
        EXPECT_EQ(shown(), c.final_money) << c.what << ": half a second after the last change";
    }
}

TEST_F(MoneyCount, TheDebugPanelsMoneyShowsThroughTheCount) {
    GameState& gs = gamestate();
    gs.money = 100;
    run_for(0.6);
    // What the debug panel's money button does to the state.
    gs.report_money_change("increase", 200, "debug_panel", "debug_panel");
    gs.money += 200;
    expect_report(0, "increase", 200, 100, 300);
    const auto seen = watch(0.5);
    EXPECT_GT(seen[14], 100);
    EXPECT_LT(seen[14], 300);
    EXPECT_EQ(seen.back(), 300);
    expect_steady(seen, true, "debug money");
}

}  // namespace miravel::test
