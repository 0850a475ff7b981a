// The publishing manager: runs the layer's start-up one step a frame (consent, analytics, ads),
// keeps the player id, and hands out the analytics facade and the ad handler once complete.
#pragma once

#include <string>

#include "game/core/PubFacade.h"
#include "game/publishing/PubHandlers.h"

namespace miravel {

class PubStartup : public PubManager {
public:
    static constexpr const char* kPuidFile = "puid_info.cfg";

    PubStartup();
    bool isInitComplete() const override { return initComplete_; }
    std::string get_puid() override;
    bool asking_player() const override;
    void process(double dt) override;
    // One frame's step; public for the frame-by-frame tests.
    void step();

    PubPrivacyHandler* privacy_child() const { return privacy_child_.get(); }
    PubGravityHandler* gravity_child() const { return gravity_child_.get(); }
    PubDataTrackNode* track_child() const { return track_child_.get(); }
    ToBidAdsHandler* ads_child() const { return ads_child_.get(); }
    // Which steps have begun, for the tests: a taken child marks its step.
    bool privacy_taken() const { return privacyHandler_ != nullptr; }
    bool gravity_taken() const { return gravityHandler_ != nullptr; }
    bool track_taken() const { return dataTrack_ != nullptr; }
    bool ads_taken() const { return tobidHandler_ != nullptr; }

private:
    bool initComplete_ = false;
    mv::Ref<PubPrivacyHandler> privacy_child_;
    mv::Ref<PubGravityHandler> gravity_child_;
    mv::Ref<PubDataTrackNode> track_child_;
    mv::Ref<ToBidAdsHandler> ads_child_;
    PubPrivacyHandler* privacyHandler_ = nullptr;
    PubGravityHandler* gravityHandler_ = nullptr;
    PubDataTrackNode* dataTrack_ = nullptr;
    ToBidAdsHandler* tobidHandler_ = nullptr;
    std::string puid_;
};

}  // namespace miravel
