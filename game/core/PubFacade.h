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
    virtual void report_ad_show_event(const std::string&, const std::string&, const std::string&,
                                      const std::string&, const std::string&, double) {}
    virtual void set_user_property(const mv::Dictionary&) {}
    virtual void init_user_property(const mv::Dictionary&) {}
    virtual void add_user_property(const mv::Dictionary&) {}
};

// Rewarded-ad handler (`get_tobid_handler`).
class PubToBidHandler : public mv::Node {
public:
    explicit PubToBidHandler(std::string name = "ToBidAdsHandler") : mv::Node(std::move(name)) {}
    virtual bool is_rewarded_ad_ready(const std::string& scene_key = "default") = 0;
    virtual bool show_rewarded_ad(const std::string& scene_key = "default") = 0;
    mv::Signal<bool, std::string> reward_got;  // is_reward, scene_key
};

class PubManager : public mv::Node {
public:
    PubManager() : mv::Node("PubManager") {}
    // The layer's start-up has finished; the base has nothing to start.
    virtual bool isInitComplete() const { return true; }
    // A question of the layer (the privacy consent) holds the screen: menus beneath wait.
    virtual bool asking_player() const { return false; }
    // The player id; the base keeps none.
    virtual std::string get_puid() { return ""; }
    PubDataTrack* get_data_track() const { return owned_track_ ? owned_track_.get() : track_; }
    PubToBidHandler* get_tobid_handler() const { return owned_tobid_ ? owned_tobid_.get() : tobid_; }
    // Stand-ins installed by tests; they take precedence over what the start-up hands out.
    void set_data_track(std::unique_ptr<PubDataTrack> t) { owned_track_ = std::move(t); }
    void set_tobid_handler(std::unique_ptr<PubToBidHandler> h) { owned_tobid_ = std::move(h); }

protected:
    // Handed out by the start-up once it is complete; children of the manager.
    PubDataTrack* track_ = nullptr;
    PubToBidHandler* tobid_ = nullptr;

private:
    std::unique_ptr<PubDataTrack> owned_track_;
    std::unique_ptr<PubToBidHandler> owned_tobid_;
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
    // The channel of the chosen login; "" while none is chosen.
    std::string getChannel() const { return backend_ ? "" : "local"; }
    mv::Signal<std::string, std::string> login_success;

private:
    bool login_success_ = false;
    Backend backend_;
};

PubManager* pubmanager();  // null before the singletons exist
SDKLogin* sdklogin();

}  // namespace miravel
