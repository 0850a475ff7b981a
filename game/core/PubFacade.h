// What the game asks of the publishing layer: the login, the analytics tracker and
// the rewarded-ad handler. Until the layer has started, the getters answer null and
// every caller skips its report or its ad.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Signal.h"
#include "engine/core/Variant.h"

namespace miravel {

// Analytics tracker (`get_data_track`).
class PubDataTrack {
public:
    virtual ~PubDataTrack() = default;
    virtual void report_custom_event(const std::string& event_name, const mv::Dictionary& event_params = {}) = 0;
};

// Rewarded-ad handler (`get_tobid_handler`).
class PubToBidHandler : public mv::Object {
public:
    virtual ~PubToBidHandler() = default;
    virtual bool is_rewarded_ad_ready(const std::string& scene_key = "default") = 0;
    virtual bool show_rewarded_ad(const std::string& scene_key = "default") = 0;
    mv::Signal<bool, std::string> reward_got;  // is_reward, scene_key
};

class PubManager : public mv::Node {
public:
    PubManager() : mv::Node("PubManager") {}
    PubDataTrack* get_data_track() const { return data_track_.get(); }
    PubToBidHandler* get_tobid_handler() const { return tobid_.get(); }
    // Installed by the publishing start-up when it completes (or by tests).
    void set_data_track(std::unique_ptr<PubDataTrack> t) { data_track_ = std::move(t); }
    void set_tobid_handler(std::unique_ptr<PubToBidHandler> h) { tobid_ = std::move(h); }

private:
    std::unique_ptr<PubDataTrack> data_track_;
    std::unique_ptr<PubToBidHandler> tobid_;
};

class SDKLogin : public mv::Node {
public:
    // What signs the player in: it calls mark_login_success when it is done, maybe later.
    using Backend = std::function<void(SDKLogin&)>;

    SDKLogin() : mv::Node("SDKLogin") {}
    bool is_login_success() const { return login_success_; }
    // Starts (or tries again) the login. Until the publishing layer exists, a local stand-in
    // signs in at once on the channel "local".
    void login() {
        if (login_success_) return;
        if (backend_) backend_(*this);
        else mark_login_success("local-player", "local");
    }
    void set_backend(Backend b) { backend_ = std::move(b); }
    // Raised once when the login and the identity-service steps are complete.
    void mark_login_success(const std::string& open_id, const std::string& channel) {
        if (login_success_) return;
        login_success_ = true;
        login_success.emit(open_id, channel);
    }
    mv::Signal<std::string, std::string> login_success;

private:
    bool login_success_ = false;
    Backend backend_;
};

PubManager* pubmanager();  // null before the singletons exist
SDKLogin* sdklogin();

}  // namespace miravel
