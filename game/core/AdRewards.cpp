// Rewarded-ad counters, the storage limit, and the level and money reports.
#include "engine/core/Clock.h"
#include "engine/core/Console.h"
#include "game/core/GameState.h"
#include "game/core/PubFacade.h"

namespace miravel {

namespace {
// Looked up again at each report. Null when there is no manager, so callers test it and skip the
// event.
PubDataTrack* tracker() {
    PubManager* pm = pubmanager();
    return pm ? pm->get_data_track() : nullptr;
}
}  // namespace

int64_t GameState::get_ad_reward_data(const std::string& key) const { return ad_reward_usage.get(key, 0).as_int(); }

void GameState::update_ad_reward_data(const std::string& key, int64_t data) { ad_reward_usage[key] = data; }

// The daily reset runs first, so the first query of a new day sees a used count of 0. A limit of 5
// with 2 used gives 3. A key with no limit counts as limit 0.
int64_t GameState::get_ad_reward_left_times(const std::string& key) {
    check_and_reset_ad_reward_daily();
    return ad_reward_times.get(key, 0).as_int() - get_ad_reward_data(key);
}

void GameState::check_and_reset_ad_reward_daily() {
    Dictionary now = mv::Clock::datetime();
    // Month and day carry no zero padding, so this string serves for equality tests and not for
    // sorting by date.
    const std::string today = std::to_string(now["year"].as_int()) + "-" + std::to_string(now["month"].as_int()) +
                              "-" + std::to_string(now["day"].as_int());
    const Variant& last = ad_reward_usage["_last_reset_date"];
    if (last.is_string() && last.as_string() == today) return;
    // Only keys that have a limit in `ad_reward_times` go back to 0. Other entries of the usage
    // table, such as a flag without a limit, keep their value across days.
    for (const std::string& key : ad_reward_times.keys()) ad_reward_usage[key] = 0;
    ad_reward_usage["_last_reset_date"] = today;
    mv::print_line("reset ad_reward_usage: " + today);
}

// The storage flag shares the usage table with the ad counters. Exactly 1 means expanded; a
// missing key reads 0 and gives 150.
int GameState::get_storage_limit() const { return get_ad_reward_data("is_expand_storage") == 1 ? 300 : 150; }

void GameState::reset_storage_limit() { update_ad_reward_data("is_expand_storage", 0); }

bool GameState::check_and_report_level_change(const std::string& action_type) {
    const int64_t old_level = level;
    // Integer division: reputation 399 gives level 2, 400 gives level 3. `sync_level` repeats this
    // formula, so change both together.
    const int64_t new_level = 1 + totalreputation / 200;
    mv::print_line("check_and_report_level_change: " + action_type + " old_level: " + std::to_string(old_level) +
                   " new_level: " + std::to_string(new_level));
    // Stored before the early return and the tracker test, so the level is right even when nothing
    // can be reported.
    level = new_level;
    if (new_level == old_level) return false;
    if (PubDataTrack* t = tracker()) {
        Dictionary params{{"old_level", old_level},
                          {"level", new_level},
                          {"total_reputation", totalreputation},
                          {"action_type", action_type}};
        t->report_custom_event("level_up", params);
        mv::print_line("等级变更埋点上报: " + Variant(params).to_string());
    }
    return true;
}

void GameState::sync_level() { level = 1 + totalreputation / 200; }

// Only reports; `money` is not changed here. Since the old balance is read from `money`, call this
// before applying the change: with 100 in hand, a decrease of 30 reports 100 and 70.
void GameState::report_money_change(const std::string& change_type, int64_t amount, const std::string& reason,
                                    const std::string& location) {
    const int64_t old_money = money;
    int64_t new_money = 0;
    if (change_type == "increase") new_money = old_money + amount;
    else if (change_type == "decrease") new_money = old_money - amount;
    if (PubDataTrack* t = tracker()) {
        Dictionary params{{"change_type", change_type}, {"amount", amount},  {"old_money", old_money},
                          {"new_money", new_money},     {"reason", reason},  {"location", location}};
        t->report_custom_event("money_change", params);
        mv::print_line("金钱变化埋点上报: " + Variant(params).to_string());
    } else {
        mv::print_line("金钱变化埋点,未上报: " + change_type + " " + std::to_string(amount) + " " + reason);
    }
}

void GameState::switchboost(bool) {}
void GameState::switchsetup() {}

}  // namespace miravel
