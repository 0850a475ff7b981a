// The HUD's rewarded-ad offers with a scripted ad handler: what a press refuses, what the
// confirm panel says, what a reward grants and how long the timed bonuses last.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/ui/Label.h"
#include "engine/ui/Range.h"
#include "game/core/PubFacade.h"
#include "game/hud/AdOffers.h"
#include "tests/game/RecordingTracker.h"
#include "tests/game/hud/HudFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

// Plays no video: it says whether an ad is ready and keeps the keys it was asked to show.
struct ScriptedAds : PubToBidHandler {
    bool ready = true;
    std::vector<std::string> shown;
    bool is_rewarded_ad_ready(const std::string&) override { return ready; }
    // Reports the video as started and stops there. No reward follows by itself: the tests emit
    // reward_got when they want it and with the key they want.
    bool show_rewarded_ad(const std::string& key) override {
        shown.push_back(key);
        return true;
    }
};

class AdOffersTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        GameState& gs = gamestate();
        gs.satchelversion = true;
        // With skip_ad off a press has to go through the panel and the handler. The caps name two
        // keys with 5 uses a day; the storage offer has no entry and so no cap.
        gs.skip_ad = false;
        gs.ad_reward_times = mv::Dictionary{{"ad_accelerate_production", 5}, {"ad_auto_collect", 5}};
        gs.ad_reward_usage = mv::Dictionary{};
        offers = dynamic_cast<AdOffers*>(ui->get_node("AdOffers"));
        ASSERT_NE(offers, nullptr);
        dynamic_cast<mv::CanvasItem*>(offers->get_node("Offers"))->show();  // the phone edition's
    }
    // The manager and the game state outlive a test. The tracker also points at a list local to a
    // test body, which is gone by now, so it has to be dropped before another event is reported.
    void TearDown() override {
        pubmanager()->set_tobid_handler(nullptr);
        pubmanager()->set_data_track(nullptr);
        gamestate().skip_ad = false;
        HudFixture::TearDown();
    }
    // The manager owns the handler; the returned pointer is good until the next set_tobid_handler.
    ScriptedAds* install() {
        auto ads = std::make_unique<ScriptedAds>();
        ScriptedAds* h = ads.get();
        pubmanager()->set_tobid_handler(std::move(ads));
        return h;
    }
    mv::Control* offer(const char* name) { return dynamic_cast<mv::Control*>(offers->get_node(std::string("%") + name)); }
    bool panelshows() { return dynamic_cast<mv::CanvasItem*>(offers->get_node("%confirmFilter"))->is_visible(); }
    std::string paneltext() {
        return dynamic_cast<mv::Label*>(offers->get_node("%confirmFilter/ConfirmPanel/Panel/MarginContainer/Salesbox/textLabel"))->get_text();
    }
    std::string usesleft() {
        return dynamic_cast<mv::Label*>(offers->get_node("%confirmFilter/ConfirmPanel/Panel/MarginContainer/Salesbox/HBox/ad_info/ad_times"))->get_text();
    }
    std::string label(const char* button) {
        return dynamic_cast<mv::Label*>(offers->get_node(std::string("%") + button + "/Panel/Vbox/text"))->get_text();
    }
    void confirm() { press(dynamic_cast<mv::Control*>(offers->get_node("%confirmFilter/ConfirmPanel/Panel/MarginContainer/Salesbox/HBox/Confirm"))); }
    // The meaning follows the key: one ending in _time gives the seconds of bonus left, the plain
    // one the uses counted today, which go up with a grant.
    int64_t left(const char* key) { return gamestate().get_ad_reward_data(key); }

    AdOffers* offers = nullptr;
};

}  // namespace

TEST_F(AdOffersTest, PressesAreRefusedSilentlyWithoutAnAdHandlerUsesOrWhileRunning) {
    GameState& gs = gamestate();
    struct Case {
        const char* button;
        bool handler;
        int64_t used;      // of the capped key today
        int64_t running;   // seconds of the bonus still left (storage: 1 when granted)
        bool panel;
        const char* why;
    } cases[] = {
        {"ad_Accelerate", false, 0, 0, false, "no ad handler yet"},
        {"ad_Accelerate", true, 5, 0, false, "five used today"},
        {"ad_Accelerate", true, 0, 120, false, "still running"},
        {"ad_Accelerate", true, 4, 0, true, "one use left"},
        {"ad_Collect", true, 0, 300, false, "collecting already"},
        {"ad_Collect", true, 0, 0, true, "offered"},
        {"ad_Expansion", true, 0, 1, false, "expanded already"},
        {"ad_Expansion", false, 0, 0, false, "no ad handler"},
        {"ad_Expansion", true, 0, 0, true, "offered, with no cap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        pubmanager()->set_tobid_handler(nullptr);
        if (c.handler) install();
        const std::string b = c.button;
        const char* key = b == "ad_Accelerate" ? "ad_accelerate_production" : b == "ad_Collect" ? "ad_auto_collect" : "";
        const char* remainder = b == "ad_Accelerate" ? "ad_accelerate_production_time"
                                : b == "ad_Collect"  ? "ad_auto_collect_time"
                                                     : "is_expand_storage";
        // The remainder is written twice because the daily check may clear the usage, and the used
        // count comes after it for the same reason. With a cap of 5, a count of 5 refuses and a
        // count of 4 still opens the panel.
        gs.ad_reward_usage = mv::Dictionary{{remainder, c.running}};
        gs.check_and_reset_ad_reward_daily();  // today's counts, so the offer's own date check keeps them
        gs.ad_reward_usage[remainder] = c.running;
        if (*key) gs.update_ad_reward_data(key, c.used);
        // Closes a panel that the case before left open; otherwise a refused press would look
        // accepted.
        offers->_on_ConfirmPanel_canceled();
        press(offer(c.button));
        EXPECT_EQ(panelshows(), c.panel);
        // The key is taken over even when the press is refused, so current_scene_key names the
        // last offer pressed, not the last one accepted.
        EXPECT_EQ(offers->current_scene_key, *key ? std::string(key) : std::string("ad_expand_storage"));
    }
}

TEST_F(AdOffersTest, TheConfirmPanelSaysTheOfferAndTheUsesLeft) {
    install();
    press(offer("ad_Accelerate"));
    ASSERT_TRUE(panelshows());
    EXPECT_NE(paneltext().find("5 minutes"), std::string::npos) << "it says what is granted: " << paneltext();
    // The cap of 5 less the 0 uses of today. The 5 minutes are the grant of 300 s, whereas the 300
    // expected for the storage offer is the new limit, not seconds.
    EXPECT_EQ(usesleft(), "5 left today");
    offers->_on_ConfirmPanel_canceled();
    press(offer("ad_Expansion"));
    EXPECT_NE(paneltext().find("300"), std::string::npos);
    EXPECT_EQ(usesleft(), "") << "the storage offer has no cap";
}

TEST_F(AdOffersTest, OnlyAnEarnedRewardForTheOfferPressedLastGrants) {
    GameState& gs = gamestate();
    ScriptedAds* ads = install();
    TrackedEvents events;
    pubmanager()->set_data_track(std::make_unique<RecordingTracker>(&events));

    press(offer("ad_Collect"));
    ads->ready = false;
    // Confirming closes the panel even when no ad is ready, so the next try has to begin with a
    // press on an offer.
    confirm();
    EXPECT_FALSE(panelshows());
    EXPECT_TRUE(ads->shown.empty()) << "no ad ready: nothing shows and nothing is said";

    ads->ready = true;
    press(offer("ad_Accelerate"));
    confirm();
    ASSERT_EQ(ads->shown, std::vector<std::string>{"ad_accelerate_production"});
    ads->reward_got.emit(false, "ad_accelerate_production");
    EXPECT_EQ(left("ad_accelerate_production_time"), 0) << "not earned";
    EXPECT_EQ(left("ad_accelerate_production"), 0) << "no use counted";
    // Both the flag and the key must fit. The collect offer was pressed earlier but the speed-up
    // last, so a reward under the collect key grants nothing. The matching one adds the time and
    // counts the use, which neither the press nor the confirm did.
    ads->reward_got.emit(true, "ad_auto_collect");
    EXPECT_EQ(left("ad_auto_collect_time"), 0) << "another offer's reward";
    ads->reward_got.emit(true, "ad_accelerate_production");
    EXPECT_EQ(left("ad_accelerate_production_time"), AdOffers::total_accelerate_production_time);
    EXPECT_EQ(left("ad_accelerate_production"), 1);
    EXPECT_EQ(label("ad_Accelerate"), "Speeding up");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "ad_fast_vegetable");

    press(offer("ad_Expansion"));
    confirm();
    ads->reward_got.emit(true, "ad_expand_storage");
    EXPECT_EQ(gs.get_storage_limit(), 300);
    EXPECT_EQ(label("ad_Expansion"), "Expanded");
    // The limit goes back first and the signal follows, so that the button finds the new state
    // when it redraws its label.
    gs.reset_storage_limit();
    gs.reset_storage_limit_signal.emit();  // as midnight and sleep do
    EXPECT_EQ(label("ad_Expansion"), "Bigger store");
    EXPECT_EQ(gs.get_storage_limit(), 150);
}

TEST_F(AdOffersTest, TheBoostLastsTheSecondsItGrantsAndTimeAwayIsNotCounted) {
    GameState& gs = gamestate();
    gs.skip_ad = true;  // a development build grants at once
    press(offer("ad_Accelerate"));
    ASSERT_EQ(left("ad_accelerate_production_time"), 300);
    // The production tick asks every 2.5 s.
    double elapsed = 0;
    // 300 s at 2.5 s a tick is 120 rounds, and the result may be off by one tick. The bound of 400
    // ends the loop if the bonus does not run down.
    while (left("ad_accelerate_production_time") > 0 && elapsed < 400) {
        run_for(2.5);
        elapsed += 2.5;
        gs.check_accelerate_production.emit();
    }
    EXPECT_NEAR(elapsed, 300.0, 2.5) << "the grant lasts its 300 s, not three and a half minutes";
    EXPECT_EQ(label("ad_Accelerate"), "Speed up");
    EXPECT_FALSE(dynamic_cast<mv::CanvasItem*>(offers->get_node("%ad_Accelerate/Panel/Vbox/progress"))->is_visible());

    // 200 s left, then an hour away: the first check after it counts nothing.
    gs.update_ad_reward_data("ad_accelerate_production_time", 200);
    offers->check_and_refresh_accelerate_production_button();
    // The clock jumps with no tick in between. Regular checks charge the time since the one
    // before, but a gap of an hour takes nothing, so 200 s stay. The bar shows whole percent
    // rounded down: 200 / 300 is 66.67, shown as 66.
    mv::Clock::advance_simulated(3600);
    gs.check_accelerate_production.emit();
    EXPECT_EQ(left("ad_accelerate_production_time"), 200);
    auto* bar = dynamic_cast<mv::ProgressBar*>(offers->get_node("%ad_Accelerate/Panel/Vbox/progress"));
    EXPECT_TRUE(bar->is_visible());
    EXPECT_EQ(bar->get_value(), 66.0);
}

TEST_F(AdOffersTest, AutoHarvestPressesHarvestAllOnlyWhileItRuns) {
    GameState& gs = gamestate();
    gs.storage["berries"] = 0;
    ripe_one();
    // This emit must leave the ripe column standing, since the second one harvests the same column
    // once 100 s of bonus are set. The 1 s run then gives the harvest time to reach the storage.
    gs.auto_harvest.emit();
    EXPECT_EQ(gs.storage["berries"].as_int(), 0) << "not granted";
    gs.update_ad_reward_data("ad_auto_collect_time", 100);
    gs.auto_harvest.emit();
    run_for(1.0);
    EXPECT_EQ(gs.storage["berries"].as_int(), 1) << "the column went into storage";
}
