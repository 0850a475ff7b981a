/*
 * Brings the publishing layer up as a small state machine: process() calls step() each frame, and
 * a step either starts one service or waits for the one before it. The order is consent,
 * analytics, facade, ads, first ad load. The handler pointers double as progress marks, null until
 * their step has begun. Only the last step hands the facade and the ad handler to the base class,
 * so in development mode they stay unset although the start-up counts as complete.
 */
#include "game/publishing/PubStartup.h"

#include "engine/core/Console.h"
#include "engine/io/ConfigFile.h"
#include "engine/io/Files.h"
#include "game/publishing/PubUUID.h"
#include "game/publishing/PublishSettings.h"

namespace miravel {

PubStartup::PubStartup() {
    privacy_child_ = create_child<PubPrivacyHandler>();
    gravity_child_ = create_child<PubGravityHandler>();
    track_child_ = create_child<PubDataTrackNode>();
    ads_child_ = create_child<ToBidAdsHandler>();
}

void PubStartup::process(double) {
    if (!initComplete_) step();
}

void PubStartup::step() {
    const PublishSettings& ps = publishsettings();
    if (initComplete_) return;
    if (ps.is_dev_mode()) {
        initComplete_ = true;
        return;
    }
    // With every service ready at once this takes six frames: consent, analytics, facade, ad
    // start, ad load, completion.
    if (!privacyHandler_) {
        privacyHandler_ = privacy_child_.get();
        if (privacyHandler_) privacyHandler_->show_privacy_policy();
        return;
    }
    if (!privacyHandler_->is_privacy_policy_accepted()) return;
    if (!gravityHandler_) {
        gravityHandler_ = gravity_child_.get();
        if (!gravityHandler_) return;
        SDKLogin* login = sdklogin();
        gravityHandler_->initialize_gravity(ps.get_gravity_access_token(), get_puid(), "",
                                            login ? login->getChannel() : "", false);
        return;
    }
    if (!gravityHandler_->is_gravity_initialized()) return;
    if (!dataTrack_) {
        dataTrack_ = track_child_.get();
        if (dataTrack_) dataTrack_->set_gravity_handler(gravityHandler_);
        return;
    }
    if (!tobidHandler_) {
        tobidHandler_ = ads_child_.get();
        if (!tobidHandler_) return;
        // The facade goes in first, so that whatever the ad start reports has somewhere to go.
        tobidHandler_->set_data_track(dataTrack_);
        tobidHandler_->init_tobid_sdk(ps.get_tobid_app_id());
        return;
    }
    if (!tobidHandler_->is_tobid_initialized()) return;
    if (tobidHandler_->is_first_load_rewarded_ad()) {
        tobidHandler_->load_rewarded_ad(ps.get_tobid_reward_placement_id(), get_puid());
        return;
    }
    // Completion waits for the first load to be requested, not for an ad to be ready.
    initComplete_ = true;
    track_ = dataTrack_;
    tobid_ = tobidHandler_;
    mv::print_line("PubManager: start-up complete");
}

bool PubStartup::asking_player() const {
    const PubPrivacyHandler* p = privacy_child_.get();
    return p && p->has_node("ConsentLayer");
}

std::string PubStartup::get_puid() {
    if (!puid_.empty()) return puid_;
    mv::ConfigFile cfg;
    if (mv::Files::kind(kPuidFile) == mv::Files::Kind::File && cfg.load(kPuidFile)) {
        const mv::Variant v = cfg.get_value("PUID", "puid");
        if (v.is_string() && !v.as_string().empty()) {
            puid_ = v.as_string();
            return puid_;
        }
    }
    // No device id on the desktop: every installation gets a fresh random id.
    const std::string id = PubUUID::v4();
    // The empty result is not cached, so the next call tries again.
    if (id.empty()) return "";
    puid_ = id;
    cfg.set_value("PUID", "puid", puid_);
    // The id still serves this run, but the next start will find no file and make another.
    if (!cfg.save(kPuidFile)) mv::print_line("PubManager: the player id could not be written");
    return puid_;
}

}  // namespace miravel
