// Analytics through the facade into the local events file, the ad handler's contract with its
// plugin, the desktop rewarded card, and the daily caps across midnight.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Clock.h"
#include "engine/io/Files.h"
#include "engine/ui/Button.h"
#include "game/app/App.h"
#include "game/frogs/FrogRegistration.h"
#include "game/publishing/PublishingPanels.h"
#include "tests/game/publishing/PubScripted.h"

using namespace miravel;

namespace {

// Every line of the events file, parsed, in order.
std::vector<mv::Dictionary> file_lines(const std::string& rel = AnalyticsFile::kFile) {
    std::vector<mv::Dictionary> out;
    // If the file does not exist the stream fails at once, so the result is an empty list and not
    // an error; callers must check for that before using front() or back().
    std::ifstream in(mv::Files::user_path(rel));
    for (std::string l; std::getline(in, l);) out.push_back(mv::Variant::parse_json(l).as_dict());
    return out;
}

// The layer started for real (desktop plugins) after a consent given at an earlier start.
class LiveLayer : public test::PubFixture {
protected:
    // The order matters: the consent file is written and the settings are loaded before the first
    // frame, so the start-up finds the consent already given and development mode off. With no
    // local text, the ids stay as empty as the shipped ones.
    void SetUp() override {
        PubFixture::SetUp();
        attach_input();
        register_game_scenes();
        std::ofstream(user_dir + "/" + DesktopPrivacy::kFile) << "[privacy]\naccepted=true\n";
        publishsettings().load_texts(&test::kShippedSettings, "");
        // When each service answers at once the start-up needs six frames, so ten leave some
        // slack. The loop stops on completion, and the assertion below catches a start-up that got
        // stuck.
        for (int i = 0; i < 10 && !pub().isInitComplete(); ++i) frame();
        ASSERT_TRUE(pub().isInitComplete());
    }
    void TearDown() override {
        detach_input();
        PubFixture::TearDown();
    }
    std::vector<mv::Dictionary> events() {
        std::vector<mv::Dictionary> out;
        // Only records whose type is "event" are kept, so the counts in the tests do not move when
        // another kind of line is written to the same file.
        for (auto& l : file_lines())
            if (l["type"].as_string() == "event") out.push_back(l);
        return out;
    }
    // The card is looked up afresh on each call and is null when it is not in the tree, so a test
    // can use this to see both that it appeared and that it went away.
    RewardedCard* card() { return dynamic_cast<RewardedCard*>(pub().ads_child()->get_node("RewardedLayer/Rewardedcard")); }
};

// Each case sends one event and compares the whole parameter dictionary, so an extra key fails as
// much as a missing one. The money reports do not change gs.money: both cases start from 300,
// giving 300 + 120 = 420 and 300 - 50 = 250.
TEST_F(LiveLayer, EventsOfTheBuiltFeaturesReachTheFileWithTheirParameters) {
    GameState& gs = gamestate();
    gs.money = 300;
    gs.totalreputation = 390;
    gs.level = 1;
    struct Case {
        const char* what;
        std::function<void()> send;
        std::string name;
        mv::Dictionary params;
    };
    // The frog is built from internal keys, while the expected parameters hold the Chinese texts,
    // so the cases also check the translation made by reportfrog.
    const FrogData frog{"victulus", "banana", "aqua", {}, ""};
    const std::vector<Case> cases = {
        {"money up", [&] { gs.report_money_change("increase", 120, "sale_item", "main_shop"); }, "money_change",
         mv::Dictionary{{"change_type", "increase"}, {"amount", 120}, {"old_money", 300}, {"new_money", 420},
                        {"reason", "sale_item"}, {"location", "main_shop"}}},
        {"money down", [&] { gs.report_money_change("decrease", 50, "buy_building", "wetland_editor"); }, "money_change",
         mv::Dictionary{{"change_type", "decrease"}, {"amount", 50}, {"old_money", 300}, {"new_money", 250},
                        {"reason", "buy_building"}, {"location", "wetland_editor"}}},
        {"level up", [&] { gs.totalreputation = 410; gs.check_and_report_level_change("place_furniture"); }, "level_up",
         mv::Dictionary{{"old_level", 2}, {"level", 3}, {"total_reputation", 410}, {"action_type", "place_furniture"}}},
        {"frog known", [&] { reportfrog("frog_unlock", frog, "interaction"); }, "frog_unlock",
         mv::Dictionary{{"frog_shape", "跳跳蛙"}, {"frog_color1", "芒"}, {"frog_color2", "青"}, {"unlock_method", "interaction"}}},
        {"frog tamed", [&] { reportfrog("frog_tame", frog, "direct_feed"); }, "frog_tame",
         mv::Dictionary{{"frog_shape", "跳跳蛙"}, {"frog_color1", "芒"}, {"frog_color2", "青"}, {"tame_method", "direct_feed"}}},
    };
    // Without this step the level would still be the 1 set above, and the level_up case would not
    // report old_level 2.
    gs.sync_level();  // level 2 from 390
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file keeps growing through the cases, so each one measures from its own starting
        // count and reads only the newest event.
        const size_t before = events().size();
        c.send();
        const auto ev = events();
        ASSERT_EQ(ev.size(), before + 1);
        EXPECT_EQ(ev.back()["name"].as_string(), c.name);
        EXPECT_EQ(ev.back()["params"].as_dict(), c.params);
    }
    // The same level again sends nothing.
    const size_t before = events().size();
    // The level_up case left the level at 3 with a reputation of 410, so there is no change to
    // report and the call returns false.
    EXPECT_FALSE(gs.check_and_report_level_change("tame_frog"));
    EXPECT_EQ(events().size(), before);
}

TEST_F(LiveLayer, TheEventsFileIsRotatedBeforeItPassesOneMegabyte) {
    PubDataTrack* t = pubmanager()->get_data_track();
    ASSERT_NE(t, nullptr);
    // 400 events with 4000 bytes of padding each come to more than 1.6 million bytes, enough to
    // fill a one-megabyte file once and leave the remainder in the current one.
    const std::string pad(4000, 'x');
    for (int i = 0; i < 400; ++i) t->report_custom_event("task_done", mv::Dictionary{{"task_id", pad}, {"n", i}});
    const auto size = std::filesystem::file_size(mv::Files::user_path(AnalyticsFile::kFile));
    const auto prev = std::filesystem::file_size(mv::Files::user_path(AnalyticsFile::kPrevious));
    EXPECT_LE(size, static_cast<uintmax_t>(AnalyticsFile::kMaxBytes));
    EXPECT_LE(prev, static_cast<uintmax_t>(AnalyticsFile::kMaxBytes));
    // One line is a little over 4000 bytes, so a file that turns only when the next line would not
    // fit ends less than 5000 bytes short of the limit. A larger gap would mean it turned too
    // early.
    EXPECT_GT(prev, static_cast<uintmax_t>(AnalyticsFile::kMaxBytes) - 5000) << "filled before it turned";
    // Nothing lost between the two files' ends: the newest line is the last event.
    const auto lines = file_lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["params"]["n"].as_int(), 399);
    // The numbers must run on across the turn: if the previous file ends with n = 250, the current
    // one has to begin with 251. A line dropped or written twice at the turn breaks this.
    EXPECT_EQ(file_lines(AnalyticsFile::kPrevious).back()["params"]["n"].as_int() + 1,
              lines.front()["params"]["n"].as_int());
}

TEST_F(LiveLayer, TheRewardedCardCountsDownGrantsOnceAndCloses) {
    ToBidAdsHandler* h = pub().ads_child();
    std::vector<std::pair<bool, std::string>> rewards;
    h->reward_got.connect([&](bool ok, const std::string& key) { rewards.emplace_back(ok, key); });
    ASSERT_TRUE(h->is_rewarded_ad_ready("ad_sell_item_double_reward"));
    ASSERT_TRUE(h->show_rewarded_ad("ad_sell_item_double_reward"));
    frame();
    ASSERT_NE(card(), nullptr);
    EXPECT_FALSE(h->is_rewarded_ad_ready()) << "one card per load";
    // The wait stops half a second before the end of the count and the next one runs half a second
    // past it, so a frame more or less does not change the outcome.
    run_for(RewardedCard::kSeconds - 0.5);
    EXPECT_TRUE(rewards.empty()) << "not before the count is over";
    run_for(1.0);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0], std::make_pair(true, std::string("ad_sell_item_double_reward")));
    card()->_on_Close_pressed();
    frame();
    EXPECT_EQ(card(), nullptr);
    // Closing after the count has ended must not report a second time, neither as earned nor as
    // refused.
    EXPECT_EQ(rewards.size(), 1u);
    EXPECT_TRUE(h->is_rewarded_ad_ready()) << "the close loads the next";
    // Closed early: a reward reported as not earned.
    ASSERT_TRUE(h->show_rewarded_ad("ad_auto_collect"));
    run_for(1.0);
    card()->_on_Close_pressed();
    // No frame passes between the press and this check, so the refusal has to be reported before
    // the close handler returns.
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[1], std::make_pair(false, std::string("ad_auto_collect")));
    // What the file holds of it, in order.
    std::vector<std::string> names;
    for (auto& e : events()) names.push_back(e["name"].as_string());
    // (the offer's query, the card's start, the test's own query, the close's, the test's again, ...)
    const std::vector<std::string> want = {"REWARDED_READY_QUERY", "ADS_REVENUE",          "REWARDED_READY_QUERY",
                                           "REWARDED_READY_QUERY", "REWARDED_READY_QUERY", "ADS_REVENUE",
                                           "REWARDED_READY_QUERY"};
    // Seven events in all: the second show adds one revenue event and its early close one more
    // query. show_rewarded_ad logs no readiness query of its own, or there would be extra entries
    // before each ADS_REVENUE.
    EXPECT_EQ(names, want);
}

class AdContract : public test::PubFixture {
protected:
    // The scripted plugins go in and the consent is set before any frame runs; otherwise the
    // start-up would stop at the consent step and the handler would not be ready for use.
    void SetUp() override {
        PubFixture::SetUp();
        script();
        privacy->accepted = true;
        for (int i = 0; i < 10; ++i) frame();
        ASSERT_TRUE(pub().isInitComplete());
        h = pub().ads_child();
        h->reward_got.connect([this](bool ok, const std::string& key) { rewards.emplace_back(ok, key); });
        // The start-up has already recorded an init and a load here. Clearing them lets each test
        // compare the list with its own calls alone.
        ads->calls.clear();
    }
    // Emits the signal as the plugin would, so the handler reacts within this call and no frame is
    // needed before checking.
    void callback(mv::Dictionary d) { ads->rewarded_ad_callback.emit(d); }
    ToBidAdsHandler* h = nullptr;
    std::vector<std::pair<bool, std::string>> rewards;
};

// The callbacks carry no reward key, so the handler has to remember the one given to the last show
// and attach it to each reward it reports.
TEST_F(AdContract, CallbacksReportRevenueAndCarryTheLastShownKey) {
    ads->ready = true;
    ASSERT_TRUE(h->show_rewarded_ad("ad_helper_Jon"));
    // The plugin gives e_cpm in hundredths: 250 comes out as 2.5 in the event, the ad report and
    // the user totals.
    callback({{"event", "play_start"}, {"placement_id", "pl"}, {"network_id", "n7"}, {"network_name", "net"}, {"e_cpm", 250}});
    ASSERT_FALSE(gravity->events.empty());
    EXPECT_EQ(gravity->events.back().first, "ADS_REVENUE");
    EXPECT_EQ(gravity->events.back().second,
              (mv::Dictionary{{"ecpm", 2.5}, {"placementId", "pl"}, {"sourceId", "n7"}, {"adType", "reward"}, {"adnType", "net"}}));
    // The list still holds the analytics init from the start-up, so only its last two entries
    // belong to this callback.
    const std::vector<std::string> calls(gravity->calls.end() - 2, gravity->calls.end());
    EXPECT_EQ(calls[0], "adshow self|pl|n7|rewarded|net|2.500000");
    EXPECT_EQ(calls[1], "add {\"totalEcpm\":2.5,\"totalIpu\":1,\"rewardEcpm\":2.5,\"rewardIpu\":1}");
    struct Case {
        mv::Dictionary d;
        std::vector<std::pair<bool, std::string>> after;
    };
    // Only a boolean true earns the reward. A missing is_reward or the text "yes" still reports,
    // but as false, while other events and unknown ones report nothing.
    const std::vector<Case> cases = {
        {{{"event", "play_end"}}, {}},
        {{{"event", "clicked"}}, {}},
        {{{"event", "rewarded"}, {"is_reward", true}}, {{true, "ad_helper_Jon"}}},
        {{{"event", "rewarded"}, {"is_reward", false}}, {{false, "ad_helper_Jon"}}},
        {{{"event", "rewarded"}}, {{false, "ad_helper_Jon"}}},
        {{{"event", "rewarded"}, {"is_reward", "yes"}}, {{false, "ad_helper_Jon"}}},
        {{{"event", "something new"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(mv::Variant(c.d).dump_json(-1));
        rewards.clear();
        callback(c.d);
        EXPECT_EQ(rewards, c.after);
    }
    // The close checks readiness and reloads when none is ready.
    ads->ready = false;
    ads->calls.clear();
    callback({{"event", "closed"}});
    // The placement before the bar is empty because the shipped settings leave it empty; only the
    // player id follows it.
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"load |" + pub().get_puid()}));
    // The close asks for readiness without naming a scene, which is logged under "default".
    EXPECT_EQ(gravity->events.back().second, (mv::Dictionary{{"scene", "default"}, {"ready", false}}));
}

TEST_F(AdContract, ANotReadyShowReportsAndReloadsAndAnUnstartedPluginRefuses) {
    ads->ready = false;
    EXPECT_FALSE(h->show_rewarded_ad("ad_accelerate_production"));
    EXPECT_EQ(gravity->events.back().first, "REWARDED_SHOW_NOT_READY");
    EXPECT_EQ(gravity->events.back().second, (mv::Dictionary{{"scene", "ad_accelerate_production"}}));
    // The single call is the reload, so the refused show never reached the plugin.
    EXPECT_EQ(ads->calls.size(), 1u);
    EXPECT_EQ(ads->calls[0].rfind("load ", 0), 0u);
    // With the service not started, each request returns false before anything is logged, which
    // the unchanged event count shows.
    ads->initialized = false;
    const size_t events = gravity->events.size();
    EXPECT_FALSE(h->is_rewarded_ad_ready("x"));
    EXPECT_FALSE(h->show_rewarded_ad("x"));
    EXPECT_FALSE(h->load_rewarded_ad("p", "u"));
    EXPECT_EQ(gravity->events.size(), events);
    h->set_plugin(nullptr);
    EXPECT_FALSE(h->init_tobid_sdk("a"));
    EXPECT_FALSE(h->is_tobid_initialized());
}

TEST_F(AdContract, DailyCapsFollowTheCalendarWithoutALoad) {
    GameState& gs = gamestate();
    mv::Clock::set_unix_time(1767657000);  // 2026-01-05 23:50 UTC
    gs.check_and_reset_ad_reward_daily();
    // The remaining count is read before each use and the used count raised by one after it, so
    // the loop sees 5, 4, 3, 2 and 1 left.
    for (int i = 0; i < 5; ++i) {
        ASSERT_GT(gs.get_ad_reward_left_times("ad_sell_item_double_reward"), 0) << "offer " << i + 1;
        gs.update_ad_reward_data("ad_sell_item_double_reward", gs.get_ad_reward_data("ad_sell_item_double_reward") + 1);
    }
    EXPECT_EQ(gs.get_ad_reward_left_times("ad_sell_item_double_reward"), 0) << "the sixth is refused";
    EXPECT_EQ(gs.get_ad_reward_left_times("ad_expand_storage"), 0) << "no cap, no count";
    mv::Clock::set_unix_time(1767657000 + 20 * 60);  // past midnight, the game still running
    // No reset is called after the clock moves to 00:10, so the query itself has to notice the new
    // day and start the count again.
    EXPECT_EQ(gs.get_ad_reward_left_times("ad_sell_item_double_reward"), 5);
    EXPECT_EQ(gs.get_ad_reward_left_times("ad_helper_Jon"), 5);
}

}  // namespace
