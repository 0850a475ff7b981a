// The services a phone build reaches through its platform plugins, as the publishing layer
// sees them. The desktop has none of them, so each has a small desktop form of ours (below);
// tests put scripted ones in their place.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Signal.h"
#include "engine/core/Variant.h"

namespace miravel {

class PrivacyPlugin : public mv::Object {
public:
    // Asks the player, on `host`'s screen, unless the answer is known.
    virtual void showPrivacyPolicy(mv::Node& host) = 0;
    virtual bool isPrivacyPolicyAccepted() = 0;
    mv::Signal<> privacy_accepted;
    mv::Signal<> privacy_rejected;
};

class GravityPlugin {
public:
    virtual ~GravityPlugin() = default;
    virtual void initializeGravity(const std::string& access_token, const std::string& user_client_id,
                                   const std::string& user_client_name, const std::string& channel,
                                   bool enable_sync_attribution) = 0;
    virtual bool isGravityInitialized() = 0;
    virtual void reportCustomEvent(const std::string& name, const mv::Dictionary& params) = 0;
    virtual void reportAdShowEvent(const std::string& ad_union_type, const std::string& placement_id,
                                   const std::string& source_id, const std::string& ad_type,
                                   const std::string& adn_type, double ecpm) = 0;
    virtual void setUserProperty(const mv::Dictionary& props) = 0;
    virtual void initUserProperty(const mv::Dictionary& props) = 0;
    virtual void addUserProperty(const mv::Dictionary& props) = 0;
    virtual void flush() {}
};

class ToBidPlugin : public mv::Object {
public:
    virtual void tobidInit(const std::string& app_id) = 0;
    virtual bool isToBidInitialized() = 0;
    virtual void loadRewardedAd(const std::string& placement_id, const std::string& user_id) = 0;
    virtual bool isRewardedAdReady() = 0;
    // Plays the ad on `host`'s screen.
    virtual void showRewardedAd(mv::Node& host) = 0;
    mv::Signal<mv::Dictionary> init_callback;
    mv::Signal<mv::Dictionary> rewarded_ad_callback;
};

// The consent asked in a panel of the game; an acceptance is kept in the user folder, so it is
// asked once. A rejection is not kept: the game closes, and asks again at the next start.
class DesktopPrivacy : public PrivacyPlugin {
public:
    static constexpr const char* kFile = "privacy_consent.cfg";
    void showPrivacyPolicy(mv::Node& host) override;
    bool isPrivacyPolicyAccepted() override;
    void answer(bool accepted);  // the panel's buttons

private:
    int known_ = -1;  // -1 not read yet, 0 not accepted, 1 accepted
};

// Events and user properties as JSON lines in a file of the user folder, never sent anywhere.
// The file is rotated when it would pass 1 MB: the previous one is kept as ".1".
class AnalyticsFile : public GravityPlugin {
public:
    static constexpr const char* kFile = "ANALYTICS/events.jsonl";
    static constexpr const char* kPrevious = "ANALYTICS/events.1.jsonl";
    static constexpr int64_t kMaxBytes = 1 << 20;

    void initializeGravity(const std::string&, const std::string&, const std::string&, const std::string& channel,
                           bool) override;
    bool isGravityInitialized() override { return initialized_; }
    void reportCustomEvent(const std::string& name, const mv::Dictionary& params) override;
    void reportAdShowEvent(const std::string& ad_union_type, const std::string& placement_id,
                           const std::string& source_id, const std::string& ad_type, const std::string& adn_type,
                           double ecpm) override;
    void setUserProperty(const mv::Dictionary& props) override { line("user_set", "", props); }
    void initUserProperty(const mv::Dictionary& props) override { line("user_init", "", props); }
    void addUserProperty(const mv::Dictionary& props) override { line("user_add", "", props); }

private:
    void line(const std::string& kind, const std::string& name, const mv::Dictionary& params);
    bool initialized_ = false;
    bool failed_ = false;  // a write failed: said once
    std::string channel_;
};

// A rewarded card of the game in place of a video: a short countdown, then the reward; its
// close button ends it at any time, without the reward before the count is over.
class DesktopAds : public ToBidPlugin {
public:
    static constexpr const char* kPlacement = "desktop-rewarded";
    void tobidInit(const std::string& app_id) override;
    bool isToBidInitialized() override { return initialized_; }
    void loadRewardedAd(const std::string& placement_id, const std::string& user_id) override;
    bool isRewardedAdReady() override { return ready_; }
    void showRewardedAd(mv::Node& host) override;
    // The card's reports.
    void card_finished();
    void card_closed(bool rewarded);

private:
    bool initialized_ = false;
    bool ready_ = false;
    std::string placement_;
};

}  // namespace miravel
