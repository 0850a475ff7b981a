// The children of the publishing manager: the privacy consent, the analytics handler and its
// facade, and the rewarded-ad handler. Each wraps its plugin and does nothing without one.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "game/core/PubFacade.h"
#include "game/publishing/PubPlugins.h"

namespace miravel {

// The start-up calls show_privacy_policy() once, then polls is_privacy_policy_accepted() on every
// step until it completes, so analytics and ads both wait behind this node's answer.
class PubPrivacyHandler : public mv::Node {
public:
    PubPrivacyHandler();
    void set_plugin(std::unique_ptr<PrivacyPlugin> p);
    PrivacyPlugin* plugin() const { return plugin_.get(); }
    void show_privacy_policy();
    bool is_privacy_policy_accepted();

private:
    // Sole owner of the plugin: the pointer that plugin() returns must not be deleted or kept
    // beyond this node.
    std::unique_ptr<PrivacyPlugin> plugin_;
};

class PubGravityHandler : public mv::Node {
public:
    PubGravityHandler();
    // Taking a new plugin destroys the one held before, so pointers got earlier from plugin()
    // dangle after this call.
    void set_plugin(std::unique_ptr<GravityPlugin> p) { plugin_ = std::move(p); }
    GravityPlugin* plugin() const { return plugin_.get(); }
    // The start-up passes the player id as user_client_id, an empty user_client_name and false for
    // enable_sync_attribution, then polls is_gravity_initialized() on later frames.
    void initialize_gravity(const std::string& access_token, const std::string& user_client_id,
                            const std::string& user_client_name, const std::string& channel,
                            bool enable_sync_attribution);
    bool is_gravity_initialized();
    void report_custom_event(const std::string& name, const mv::Dictionary& params);
    void report_ad_show_event(const std::string& ad_union_type, const std::string& placement_id,
                              const std::string& source_id, const std::string& ad_type,
                              const std::string& adn_type, double ecpm);
    void set_user_property(const mv::Dictionary& props);
    void init_user_property(const mv::Dictionary& props);
    void add_user_property(const mv::Dictionary& props);

private:
    std::unique_ptr<GravityPlugin> plugin_;
};

// The facade every feature reports through.
class PubDataTrackNode : public mv::Node, public PubDataTrack {
public:
    PubDataTrackNode() : mv::Node("PubDataTrack") {}
    // Called by the start-up once analytics reports itself initialized, and before the ad handler
    // is given this facade.
    void set_gravity_handler(PubGravityHandler* h) { gravity_ = h; }
    void report_custom_event(const std::string& event_name, const mv::Dictionary& event_params = {}) override;
    void report_ad_show_event(const std::string& ad_union_type, const std::string& placement_id,
                              const std::string& source_id, const std::string& ad_type, const std::string& adn_type,
                              double ecpm) override;
    void set_user_property(const mv::Dictionary& props) override;
    void init_user_property(const mv::Dictionary& props) override;
    void add_user_property(const mv::Dictionary& props) override;

private:
    mv::Ref<PubGravityHandler> gravity_;
};

class ToBidAdsHandler : public PubToBidHandler {
public:
    ToBidAdsHandler();
    void set_plugin(std::unique_ptr<ToBidPlugin> p);
    ToBidPlugin* plugin() const { return plugin_.get(); }
    // Where the ad reports go; the start-up gives its facade.
    void set_data_track(PubDataTrack* t) { track_ = t; }

    // The start-up ignores the result and polls is_tobid_initialized() instead, so a failed start
    // shows there as a wait that does not end.
    bool init_tobid_sdk(const std::string& app_id);
    bool is_tobid_initialized();
    // While this is true the start-up calls load_rewarded_ad() and stops for that frame; it
    // completes only after this has turned false.
    bool is_first_load_rewarded_ad() const { return first_load_; }
    bool load_rewarded_ad(const std::string& placement_id, const std::string& user_id);
    // A default argument is picked by the static type of the caller's pointer, not by the override
    // that runs. Keep "default" equal here, in the base class and in current_scene_key_.
    bool is_rewarded_ad_ready(const std::string& scene_key = "default") override;
    bool show_rewarded_ad(const std::string& scene_key = "default") override;
    const std::string& current_scene_key() const { return current_scene_key_; }

    mv::Signal<mv::Dictionary> init_event;
    mv::Signal<mv::Dictionary> rewarded_ad_event;

private:
    bool usable(const char* what);
    void on_init(const mv::Dictionary& d);
    void on_rewarded(const mv::Dictionary& d);
    void report(const std::string& name, const mv::Dictionary& params);
    std::unique_ptr<ToBidPlugin> plugin_;
    // Not owned. The start-up sets it before init_tobid_sdk(), so it is already in place when the
    // plugin starts.
    PubDataTrack* track_ = nullptr;
    std::string reward_placement_id_;
    std::string reward_user_id_;
    bool first_load_ = true;
    std::string current_scene_key_ = "default";
};

}  // namespace miravel
