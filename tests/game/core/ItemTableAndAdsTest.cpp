/*
 * Checks item records and pictures read from the resource folder, and the bookkeeping around
 * rewards: levels, money reports, daily allowances and the publishing handlers. Tests that need
 * other resources point the global resource folder at a temporary one and must set it back.
 * Reports are observed through a tracker that is installed on the publishing manager and appends
 * to a list in the fixture. The daily tests move the clock by hand, so the dates do not depend on
 * the day of the run.
 */
#include <fstream>

#include "engine/core/Console.h"
#include "game/core/PubFacade.h"
#include "tests/game/GameFixture.h"
#include "tests/game/RecordingTracker.h"

using namespace miravel;
using miravel::test::GameFixture;
using miravel::test::RecordingTracker;

namespace {

class ItemTableTest : public GameFixture {};
class AdRewardsTest : public GameFixture {
protected:
    std::vector<std::pair<std::string, Dictionary>> events;
    // The tracker goes to the manager but writes through a pointer into this fixture's list. Tests
    // that skip this call see the behaviour without a tracker, where a report only reaches the
    // console.
    void install_tracker() { pubmanager()->set_data_track(std::make_unique<RecordingTracker>(&events)); }
};

}  // namespace

TEST_F(ItemTableTest, LookupsGiveCopiesAndEmptyForUnknown) {
    GameState& gs = gamestate();
    Dictionary pond = gs.getItemData("pond1");
    ASSERT_FALSE(pond.empty());
    EXPECT_EQ(pond["name"].as_string(), "pond1");
    // Changing the returned record must not reach the table, so a second lookup is compared and
    // not the first one again.
    pond["objtex"] = "changed.png";
    EXPECT_NE(gs.getItemData("pond1")["objtex"].as_string(), "changed.png");
    EXPECT_TRUE(gs.getItemData("").empty());
    EXPECT_TRUE(gs.getItemData("no-such-item").empty());
    Dictionary jam = gs.getItemData("jam");
    ASSERT_FALSE(jam.empty());
    // A field the item lacks stays absent, so callers have to ask with has() before they use it.
    EXPECT_FALSE(jam.has("objscene"));
}

TEST_F(ItemTableTest, BadTableGivesEmptyRecordsWithAConsoleLine) {
    struct Case { const char* content; const char* message; };
    // A null content means that no file is written at all; the second row is JSON cut off in the
    // middle.
    const Case cases[] = {{nullptr, "get_json: file cannot been read"},
                          {"[{\"name\": \"pond1\",", "get_json: error while parsing"}};
    for (const Case& c : cases) {
        // mkdtemp writes the chosen name into its argument, so this must be a modifiable array,
        // made fresh for each round.
        char tmpl[] = "/tmp/miravel-res-XXXXXX";
        std::string res = mkdtemp(tmpl);
        if (c.content) {
            std::filesystem::create_directories(res + "/Objects");
            std::ofstream(res + "/Objects/objectdata.json") << c.content;
        }
        mv::Files::set_res_dir(res);
        mv::ConsoleCapture cap;
        // The table has to be read again, as changing the folder alone does not touch records
        // already loaded.
        gamestate().reload_item_table();
        EXPECT_TRUE(gamestate().getItemData("pond1").empty());
        EXPECT_TRUE(cap.contains(c.message)) << c.message;
        // The folder is a global setting. The checks above are EXPECTs, which do not leave the
        // loop, so this line is reached even when one fails.
        mv::Files::set_res_dir(MIRAVEL_RES_DIR);
        std::filesystem::remove_all(res);
    }
}

TEST_F(AdRewardsTest, LevelFollowsTotalReputation) {
    GameState& gs = gamestate();
    struct Case { int64_t total; int64_t level; };
    // The rows fit total / 200 + 1 in whole numbers: 199 gives 1, 200 gives 2, and 1399 gives 6 +
    // 1 = 7.
    for (const Case& c : {Case{0, 1}, Case{199, 1}, Case{200, 2}, Case{1000, 6}, Case{1399, 7}}) {
        gs.totalreputation = c.total;
        gs.sync_level();
        EXPECT_EQ(gs.level, c.level) << c.total;
    }
}

TEST_F(AdRewardsTest, LevelChangeIsReportedOnce) {
    install_tracker();
    GameState& gs = gamestate();
    gs.totalreputation = 150;
    // Sets the starting level to 1 without a report. The total then grows to 350, which is level
    // 2, and the first check reports the step and stores the new level, so the second finds no
    // change.
    gs.sync_level();
    gs.totalreputation += 200;
    EXPECT_TRUE(gs.check_and_report_level_change("place_furniture"));
    EXPECT_FALSE(gs.check_and_report_level_change("place_furniture"));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "level_up");
    EXPECT_EQ(events[0].second["old_level"].as_int(), 1);
    EXPECT_EQ(events[0].second["level"].as_int(), 2);
    EXPECT_EQ(events[0].second["action_type"].as_string(), "place_furniture");
}

TEST_F(AdRewardsTest, MoneyReportLeavesMoneyAlone) {
    GameState& gs = gamestate();
    {
        mv::ConsoleCapture cap;
        gs.report_money_change("increase", 50, "sell_all", "main_shop");
        EXPECT_TRUE(cap.contains("金钱变化埋点,未上报: increase 50 sell_all"));
    }
    install_tracker();
    // Each report works out new_money from the current 100 and does not apply it: 100 + 50 = 150,
    // then 100 - 30 = 70, not 120. A kind that is neither increase nor decrease reports 0.
    gs.report_money_change("increase", 50, "sell_all", "main_shop");
    gs.report_money_change("decrease", 30, "buy_item", "main_shop");
    gs.report_money_change("other", 30, "x");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].second["old_money"].as_int(), 100);
    EXPECT_EQ(events[0].second["new_money"].as_int(), 150);
    EXPECT_EQ(events[1].second["new_money"].as_int(), 70);
    EXPECT_EQ(events[2].second["new_money"].as_int(), 0);
    EXPECT_EQ(gs.money, 100);
}

TEST_F(AdRewardsTest, DailyCapsResetOnANewDateOnly) {
    GameState& gs = gamestate();
    mv::Clock::set_unix_time(1767484800 + 3600);  // 2026-01-04
    gs.check_and_reset_ad_reward_daily();
    EXPECT_EQ(gs.ad_reward_usage["_last_reset_date"].as_string(), "2026-1-4");
    // Five uses take up the whole daily allowance of five. The next two entries are of another
    // sort: collected time and the storage expansion, which lifts the limit from 150 to 300.
    gs.update_ad_reward_data("ad_auto_collect", 5);
    gs.update_ad_reward_data("ad_auto_collect_time", 600);
    gs.update_ad_reward_data("is_expand_storage", 1);
    EXPECT_EQ(gs.get_ad_reward_left_times("ad_auto_collect"), 0);
    EXPECT_EQ(gs.get_ad_reward_left_times("ad_expand_storage"), 0);
    EXPECT_EQ(gs.get_storage_limit(), 300);
    gs.check_and_reset_ad_reward_daily();  // same day: kept
    EXPECT_EQ(gs.get_ad_reward_data("ad_auto_collect"), 5);

    // Saved with the old date inside, so the load on the next day has something to reset.
    gs.savegame(true, true);
    mv::Clock::set_unix_time(1767571200 + 7200);  // 2026-01-05: the load resets
    ASSERT_TRUE(gs.loadgame());
    EXPECT_EQ(gs.get_ad_reward_data("ad_auto_collect"), 0);
    EXPECT_EQ(gs.get_ad_reward_left_times("ad_auto_collect"), 5);
    // The new day clears the use count but not what was earned with it: the 600 of collecting time
    // and the larger storage stay. The storage limit falls back only through its own reset.
    EXPECT_EQ(gs.get_ad_reward_data("ad_auto_collect_time"), 600);
    EXPECT_EQ(gs.get_storage_limit(), 300);
    gs.reset_storage_limit();
    EXPECT_EQ(gs.get_storage_limit(), 150);
}

namespace {
// Plays no video: answers as scripted and reports the reward at once.
struct ScriptedAds : PubToBidHandler {
    bool ready = false;
    bool grant = true;
    std::string last_key = "default";
    bool is_rewarded_ad_ready(const std::string&) override { return ready; }
    bool show_rewarded_ad(const std::string& scene_key) override {
        // The key is stored before the readiness check, so a refused request changes it too. A
        // request that is ready raises the reward signal before this method returns.
        last_key = scene_key;
        if (!ready) return false;
        reward_got.emit(grant, last_key);
        return true;
    }
};
}  // namespace

TEST_F(AdRewardsTest, PublishingGettersAreNullUntilInstalledAndRewardsCarryTheirKey) {
    EXPECT_EQ(pubmanager()->get_data_track(), nullptr);
    EXPECT_EQ(pubmanager()->get_tobid_handler(), nullptr);
    EXPECT_FALSE(sdklogin()->is_login_success());
    int logins = 0;
    sdklogin()->login_success.connect([&](const std::string&, const std::string&) { ++logins; });
    sdklogin()->mark_login_success("open-id", "default");
    sdklogin()->mark_login_success("open-id", "default");  // raised once
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(sdklogin()->is_login_success());

    auto ads = std::make_unique<ScriptedAds>();
    // The raw pointer is taken before the move, because the manager owns the handler afterwards.
    ScriptedAds* handler = ads.get();
    pubmanager()->set_tobid_handler(std::move(ads));
    ASSERT_EQ(pubmanager()->get_tobid_handler(), handler);
    // A listener keeps only its own key, as every offer does.
    int mine = 0;
    // Four requests follow and one counts: the first is not ready, the second has another key, the
    // third matches, and the last is shown but not granted. A true result only says that the ad
    // was shown, so rewards must hang on the signal.
    handler->reward_got.connect([&](bool ok, const std::string& key) {
        if (ok && key == "ad_auto_collect") ++mine;
    });
    EXPECT_FALSE(handler->show_rewarded_ad("ad_auto_collect"));  // not ready
    handler->ready = true;
    EXPECT_TRUE(handler->show_rewarded_ad("ad_helper_Jon"));
    EXPECT_TRUE(handler->show_rewarded_ad("ad_auto_collect"));
    handler->grant = false;
    EXPECT_TRUE(handler->show_rewarded_ad("ad_auto_collect"));
    EXPECT_EQ(mine, 1);
}

TEST_F(ItemTableTest, LoadToImageCopiesAResourcePicture) {
    char tmpl[] = "/tmp/miravel-img-XXXXXX";
    std::string res = mkdtemp(tmpl);
    mv::Image(4, 3, mv::Color(1, 0, 0, 1)).save_png(res + "/pic.png");
    mv::Files::set_res_dir(res);
    mv::Image a = gamestate().loadtoimg("pic.png");
    mv::Image b = gamestate().loadtoimg("pic.png");
    EXPECT_EQ(a.width(), 4);
    // Turns one pixel of the first picture blue; a shared buffer would show the change in the
    // second as well.
    a.set_pixel(0, 0, mv::Color(0, 0, 1, 1));
    EXPECT_EQ(b.get_pixel(0, 0), mv::Color(1, 0, 0, 1));  // each call gives its own picture
    mv::ConsoleCapture cap;
    EXPECT_TRUE(gamestate().loadtoimg("missing.png").empty());
    // The file exists, but not above the resource folder where this path leads; like a missing
    // picture, it gives an empty image.
    EXPECT_TRUE(gamestate().loadtoimg("../pic.png").empty());
    EXPECT_TRUE(cap.contains("missing.png"));
    mv::Files::set_res_dir(MIRAVEL_RES_DIR);
    std::filesystem::remove_all(res);
}
