// The HUD's three rewarded-ad offers (faster production, automatic harvest, a larger store
// for the day) and their confirm panel. A press asks for confirmation, the confirmation asks
// the publishing layer's ad handler for an ad, and the reward it reports grants the bonus.
// The timed bonuses count down in real seconds while the production tick runs.
// Scene key "UI/adoffers", a child "AdOffers" of Game/UI.
#pragma once

#include <string>

#include "engine/ui/Control.h"

namespace miravel {

class PubToBidHandler;

class AdOffers : public mv::Control {
public:
    static constexpr const char* kSceneKey = "UI/adoffers";
    static constexpr int64_t total_accelerate_production_time = 300;
    static constexpr int64_t total_auto_collect_time = 900;
    static constexpr double kAwayGap = 10.0;  // a longer gap between checks is time away

    explicit AdOffers(std::string name = "AdOffers");

    std::string current_scene_key;
    double last_accelerate_production_check_time = 0;
    double last_auto_collect_check_time = 0;

    void _on_accelerate_production_ad_pressed();
    void _on_auto_collect_ad_pressed();
    void _on_expand_storage_ad_pressed();
    void _on_ConfirmPanel_confirmed();
    void _on_ConfirmPanel_canceled();
    void show_ad_panel(const std::string& text, int64_t viewTimes);
    void _on_ad_reward_signal(bool is_reward, const std::string& scene_key);
    bool check_and_refresh_accelerate_production_button();
    bool check_and_refresh_auto_collect_button();
    bool check_and_refresh_storage_button();
    void do_auto_harvest();
    // The row of offers shows in the phone edition while edit mode is off.
    void showoffers(bool on);

    // The real clock the countdown reads, in seconds with fractions.
    static double now();
    static void register_scene();

    void ready() override;
    void process(double dt) override;

private:
    struct Timed {
        const char* key;        // the offer
        const char* remainder;  // its key in ad_reward_usage
        const char* button;
        const char* running;    // label keys
        const char* idle;
        int64_t total;
        double* last;
        double* carry;
    };
    Timed accelerate() ;
    Timed collect();
    bool checktimed(const Timed& t);
    void presstimed(const Timed& t, const char* offer);
    void grant(const std::string& key);
    PubToBidHandler* handler() const;
    void connecthandler();

    double accelerate_carry_ = 0;  // the part of a second not yet taken off
    double collect_carry_ = 0;
    bool handlerlinked_ = false;
    bool shown_ = true;
};

}  // namespace miravel
