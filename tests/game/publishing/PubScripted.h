// Scripted stand-ins for the publishing layer's plugins, and a tree whose layer has its settings.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/publishing/PubPlugins.h"
#include "game/publishing/PubStartup.h"
#include "game/publishing/PublishSettings.h"
#include "tests/game/GameFixture.h"

namespace miravel::test {

struct ScriptedPrivacy : PrivacyPlugin {
    int shown = 0;
    bool accepted = false;
    void showPrivacyPolicy(mv::Node&) override { ++shown; }
    bool isPrivacyPolicyAccepted() override { return accepted; }
};

struct ScriptedGravity : GravityPlugin {
    bool initialized = false;
    // Set to false, this leaves initialized untouched by the init call, so a test can hold the
    // start-up at this wait and release it by hand.
    bool init_at_once = true;
    std::vector<std::string> calls;  // one line per plugin call, in order
    std::vector<std::pair<std::string, mv::Dictionary>> events;
    void initializeGravity(const std::string& token, const std::string& id, const std::string& name,
                           const std::string& channel, bool sync) override {
        calls.push_back("init " + token + "|" + id + "|" + name + "|" + channel + "|" + (sync ? "1" : "0"));
        if (init_at_once) initialized = true;
    }
    bool isGravityInitialized() override { return initialized; }
    void reportCustomEvent(const std::string& name, const mv::Dictionary& params) override {
        events.emplace_back(name, params);
    }
    void reportAdShowEvent(const std::string& u, const std::string& p, const std::string& s, const std::string& t,
                           const std::string& n, double ecpm) override {
        // std::to_string writes six decimals, so an ecpm of 2.5 is recorded as 2.500000 and
        // expected lines must be spelled that way.
        calls.push_back("adshow " + u + "|" + p + "|" + s + "|" + t + "|" + n + "|" + std::to_string(ecpm));
    }
    void setUserProperty(const mv::Dictionary& d) override { calls.push_back("set " + mv::Variant(d).dump_json(-1)); }
    void initUserProperty(const mv::Dictionary& d) override { calls.push_back("init_prop " + mv::Variant(d).dump_json(-1)); }
    void addUserProperty(const mv::Dictionary& d) override { calls.push_back("add " + mv::Variant(d).dump_json(-1)); }
};

struct ScriptedAds : ToBidPlugin {
    bool initialized = false;
    bool init_at_once = true;
    // A recorded load does not change this; the test alone decides when an ad is ready.
    bool ready = false;
    std::vector<std::string> calls;
    void tobidInit(const std::string& app_id) override {
        calls.push_back("init " + app_id);
        if (init_at_once) initialized = true;
    }
    bool isToBidInitialized() override { return initialized; }
    void loadRewardedAd(const std::string& placement, const std::string& user) override {
        calls.push_back("load " + placement + "|" + user);
    }
    bool isRewardedAdReady() override { return ready; }
    void showRewardedAd(mv::Node&) override { calls.push_back("show"); }
};

inline const std::string kShippedSettings =
    "[SettingConfigs]\nisDevMode=false\nappId=\"\"\nappSecret=\"\"\ngravity_access_token=\"\"\n"
    "tobid_app_id=\"\"\ntobid_reward_placement_id=\"\"\n";

class PubFixture : public GameFixture {
protected:
    // The settings are unloaded before the base class tears down, so that they do not carry over
    // into the next test.
    void TearDown() override {
        publishsettings().unload();
        GameFixture::TearDown();
    }
    // The cast is unchecked and relies on the manager being a PubStartup.
    PubStartup& pub() { return *static_cast<PubStartup*>(pubmanager()); }
    // The layer with its settings and scripted plugins in place of the desktop ones.
    void script(const std::string& local = "") {
        publishsettings().load_texts(&kShippedSettings, local);
        auto p = std::make_unique<ScriptedPrivacy>();
        auto g = std::make_unique<ScriptedGravity>();
        auto a = std::make_unique<ScriptedAds>();
        // The raw pointers are taken before the moves below, which leave p, g and a null.
        privacy = p.get();
        gravity = g.get();
        ads = a.get();
        pub().privacy_child()->set_plugin(std::move(p));
        pub().gravity_child()->set_plugin(std::move(g));
        pub().ads_child()->set_plugin(std::move(a));
    }
    // The start-up takes at most one step per frame, so tests count its progress in calls to this.
    void frame() { tree->advance(1.0 / 60.0); }

    ScriptedPrivacy* privacy = nullptr;
    ScriptedGravity* gravity = nullptr;
    ScriptedAds* ads = nullptr;
};

}  // namespace miravel::test
