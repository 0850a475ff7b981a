/*
 * Stands between the game and the publishing plugins, so callers need not check whether a plugin
 * is there. The privacy and analytics handlers mostly forward calls, and PubDataTrackNode relays
 * reports to the analytics handler. ToBidAdsHandler does more: it remembers the ids of the last
 * load and the scene of the last show request, reloads when no ad is ready, and turns plugin
 * events into reports and the reward_got signal. An ad therefore runs through init, load and show
 * in that order, and its outcome arrives by signal, not as a return value.
 */
#include "game/publishing/PubHandlers.h"

#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"

namespace miravel {

namespace {
void no_plugin(const char* name) { mv::print_line(std::string("Couldn't find plugin ") + name); }
}  // namespace

// ---- privacy

PubPrivacyHandler::PubPrivacyHandler() : mv::Node("PubPrivacyHandler") {
    set_plugin(std::make_unique<DesktopPrivacy>());
}

void PubPrivacyHandler::set_plugin(std::unique_ptr<PrivacyPlugin> p) {
    // The signals belong to the plugin, so the connections below are made anew for each plugin
    // set.
    plugin_ = std::move(p);
    if (!plugin_) {
        no_plugin("PubPrivacyPlugin");
        return;
    }
    plugin_->privacy_accepted.connect(this, [] { mv::print_line("用户同意了隐私政策"); });
    // Refusing the policy ends the game, provided the handler is in a scene tree.
    plugin_->privacy_rejected.connect(this, [this] {
        mv::print_line("用户拒绝了隐私政策");
        if (mv::SceneTree* t = get_tree()) t->quit();
    });
    mv::print_line("PubPrivacyPlugin 插件加载成功");
}

void PubPrivacyHandler::show_privacy_policy() {
    if (!plugin_) return no_plugin("PubPrivacyPlugin");
    // The handler passes itself as the host, so the consent layer is created beneath it.
    plugin_->showPrivacyPolicy(*this);
}

// A missing plugin counts as not accepted.
bool PubPrivacyHandler::is_privacy_policy_accepted() {
    if (!plugin_) {
        no_plugin("PubPrivacyPlugin");
        return false;
    }
    return plugin_->isPrivacyPolicyAccepted();
}

// ---- analytics

PubGravityHandler::PubGravityHandler() : mv::Node("PubGravityHandler"), plugin_(std::make_unique<AnalyticsFile>()) {}

void PubGravityHandler::initialize_gravity(const std::string& access_token, const std::string& user_client_id,
                                           const std::string& user_client_name, const std::string& channel,
                                           bool enable_sync_attribution) {
    if (!plugin_) return no_plugin("PubGravityPlugin");
    plugin_->initializeGravity(access_token, user_client_id, user_client_name, channel, enable_sync_attribution);
}

bool PubGravityHandler::is_gravity_initialized() { return plugin_ && plugin_->isGravityInitialized(); }

// Reports and user properties are dropped without a message when there is no plugin; only
// initialize_gravity prints one.
void PubGravityHandler::report_custom_event(const std::string& name, const mv::Dictionary& params) {
    if (plugin_) plugin_->reportCustomEvent(name, params);
}

void PubGravityHandler::report_ad_show_event(const std::string& ad_union_type, const std::string& placement_id,
                                             const std::string& source_id, const std::string& ad_type,
                                             const std::string& adn_type, double ecpm) {
    if (plugin_) plugin_->reportAdShowEvent(ad_union_type, placement_id, source_id, ad_type, adn_type, ecpm);
}

void PubGravityHandler::set_user_property(const mv::Dictionary& props) {
    if (plugin_) plugin_->setUserProperty(props);
}
void PubGravityHandler::init_user_property(const mv::Dictionary& props) {
    if (plugin_) plugin_->initUserProperty(props);
}
void PubGravityHandler::add_user_property(const mv::Dictionary& props) {
    if (plugin_) plugin_->addUserProperty(props);
}

// This node owns no plugin: a call goes on to the analytics handler if gravity_ still refers to
// one and is otherwise dropped.
void PubDataTrackNode::report_custom_event(const std::string& event_name, const mv::Dictionary& event_params) {
    if (PubGravityHandler* g = gravity_.get()) g->report_custom_event(event_name, event_params);
}
void PubDataTrackNode::report_ad_show_event(const std::string& ad_union_type, const std::string& placement_id,
                                            const std::string& source_id, const std::string& ad_type,
                                            const std::string& adn_type, double ecpm) {
    if (PubGravityHandler* g = gravity_.get())
        g->report_ad_show_event(ad_union_type, placement_id, source_id, ad_type, adn_type, ecpm);
}
void PubDataTrackNode::set_user_property(const mv::Dictionary& props) {
    if (PubGravityHandler* g = gravity_.get()) g->set_user_property(props);
}
void PubDataTrackNode::init_user_property(const mv::Dictionary& props) {
    if (PubGravityHandler* g = gravity_.get()) g->init_user_property(props);
}
void PubDataTrackNode::add_user_property(const mv::Dictionary& props) {
    if (PubGravityHandler* g = gravity_.get()) g->add_user_property(props);
}

// ---- rewarded ads

ToBidAdsHandler::ToBidAdsHandler() : PubToBidHandler("ToBidAdsHandler") { set_plugin(std::make_unique<DesktopAds>()); }

void ToBidAdsHandler::set_plugin(std::unique_ptr<ToBidPlugin> p) {
    plugin_ = std::move(p);
    // Null is allowed: the handler then has no ads, and usable prints a message and returns false
    // on each request.
    if (!plugin_) return;
    plugin_->init_callback.connect(this, [this](const mv::Dictionary& d) { on_init(d); });
    plugin_->rewarded_ad_callback.connect(this, [this](const mv::Dictionary& d) { on_rewarded(d); });
}

// The gate for loading, querying and showing. `what` names the action refused and completes the
// printed sentence.
bool ToBidAdsHandler::usable(const char* what) {
    if (!plugin_) {
        mv::print_line("ToBid插件未初始化");
        return false;
    }
    if (!plugin_->isToBidInitialized()) {
        mv::print_line(std::string("ToBid SDK未初始化，无法") + what);
        return false;
    }
    return true;
}

void ToBidAdsHandler::report(const std::string& name, const mv::Dictionary& params) {
    if (track_) track_->report_custom_event(name, params);
}

// True means the call reached a plugin, not that it succeeded; the result comes through
// init_callback to on_init.
bool ToBidAdsHandler::init_tobid_sdk(const std::string& app_id) {
    if (!plugin_) {
        mv::print_line("ToBid插件未初始化");
        return false;
    }
    plugin_->tobidInit(app_id);
    return true;
}

bool ToBidAdsHandler::is_tobid_initialized() { return plugin_ && plugin_->isToBidInitialized(); }

bool ToBidAdsHandler::load_rewarded_ad(const std::string& placement_id, const std::string& user_id) {
    if (!usable("加载激励广告")) return false;
    // Kept so that later reloads ask for the same placement and user.
    reward_placement_id_ = placement_id;
    reward_user_id_ = user_id;
    plugin_->loadRewardedAd(placement_id, user_id);
    first_load_ = false;
    return true;
}

// A query that finds nothing ready also starts a load, yet returns the answer from before it. With
// DesktopAds, which loads at once, the first query gives false and the next one true. The report
// carries the same value as the return.
bool ToBidAdsHandler::is_rewarded_ad_ready(const std::string& scene_key) {
    if (!usable("查询激励广告")) return false;
    const bool ready = plugin_->isRewardedAdReady();
    if (!ready) plugin_->loadRewardedAd(reward_placement_id_, reward_user_id_);
    report("REWARDED_READY_QUERY", mv::Dictionary{{"scene", scene_key}, {"ready", ready}});
    return ready;
}

bool ToBidAdsHandler::show_rewarded_ad(const std::string& scene_key) {
    if (!usable("展示激励广告")) return false;
    // Stored before the ad is shown, because on_rewarded hands it on with the result.
    current_scene_key_ = scene_key;
    if (!plugin_->isRewardedAdReady()) {
        report("REWARDED_SHOW_NOT_READY", mv::Dictionary{{"scene", scene_key}});
        // The request is not queued: the load only prepares the next attempt, and the caller has
        // to ask again.
        plugin_->loadRewardedAd(reward_placement_id_, reward_user_id_);
        return false;
    }
    plugin_->showRewardedAd(*this);
    // True means the request was passed on. A card that could not be made is reported as a
    // play_error event instead.
    return true;
}

void ToBidAdsHandler::on_init(const mv::Dictionary& d) {
    init_event.emit(d);
    mv::print_line("ToBid init: " + d.get("event", "").to_string());
}

void ToBidAdsHandler::on_rewarded(const mv::Dictionary& d) {
    // Listeners get the plugin's own event first, whatever its kind, before it is evaluated here.
    rewarded_ad_event.emit(d);
    const std::string event = d.get("event", "").to_string();
    if (event == "play_start") {
        // The plugin's figure is divided by 100, so 1250 is reported as 12.5; a missing one
        // becomes 0.
        const double ecpm = d.get("e_cpm", 0).as_float() / 100.0;
        const std::string placement = d.get("placement_id", "").to_string();
        const std::string network_id = d.get("network_id", "").to_string();
        const std::string network_name = d.get("network_name", "").to_string();
        if (track_) {
            track_->report_ad_show_event("self", placement, network_id, "rewarded", network_name, ecpm);
            track_->report_custom_event("ADS_REVENUE", mv::Dictionary{{"ecpm", ecpm},
                                                                      {"placementId", placement},
                                                                      {"sourceId", network_id},
                                                                      {"adType", "reward"},
                                                                      {"adnType", network_name}});
            // These are amounts to add, not totals: each ad started raises the two counts by 1 and
            // the two sums by its ecpm.
            track_->add_user_property(
                mv::Dictionary{{"totalEcpm", ecpm}, {"totalIpu", 1}, {"rewardEcpm", ecpm}, {"rewardIpu", 1}});
        }
    } else if (event == "rewarded") {
        const mv::Variant& r = d.get("is_reward", false);
        // Only a real boolean true grants the reward; a missing value, or a number or text in its
        // place, does not.
        const bool is_reward = r.is_bool() && r.as_bool();
        // A copy, so that a listener which requests another ad, and so changes current_scene_key_,
        // does not alter the key being delivered.
        const std::string key = current_scene_key_;
        mv::print_line("ToBid rewarded: " + key + (is_reward ? " granted" : " not granted"));
        reward_got.emit(is_reward, key);
    } else if (event == "closed") {
        // Called for its side effect: when no ad is ready it loads the next one, with the ids kept
        // from the last load.
        is_rewarded_ad_ready();
    } else {
        // Other events, such as load_success, play_end or play_error, are only printed here.
        mv::print_line("ToBid ad: " + event);
    }
}

}  // namespace miravel
