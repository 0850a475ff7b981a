// The desktop's own screens for what a phone's plugins would show: the privacy consent and the
// rewarded card. Each reports to the plugin that opened it.
#pragma once

#include <string>

#include "engine/input/InputEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"
#include "engine/ui/Range.h"

namespace miravel {

class DesktopPrivacy;
class DesktopAds;

class ConsentPanel : public mv::Control {
public:
    static constexpr const char* kScene = "game-publishing/privacy/consentpanel";
    explicit ConsentPanel(std::string name = "Consentpanel") : mv::Control(std::move(name)) {}
    static void register_scene();
    void set_plugin(DesktopPrivacy* p) { plugin_ = p; }
    void ready() override;
    // Keys and a pad answer too: left and right choose, Enter, Space or A confirms.
    void input(const mv::InputEvent& ev) override;
    void _on_Accept_pressed();
    void _on_Reject_pressed();

private:
    void answer(bool accepted);
    DesktopPrivacy* plugin_ = nullptr;
    bool on_accept_ = true;  // the choice keys and a pad move
    bool answered_ = false;
};

class RewardedCard : public mv::Control {
public:
    static constexpr const char* kScene = "game-publishing/ads/rewardedcard";
    static constexpr double kSeconds = 5.0;
    explicit RewardedCard(std::string name = "Rewardedcard") : mv::Control(std::move(name)) {}
    static void register_scene();
    void set_plugin(DesktopAds* p) { plugin_ = p; }
    void ready() override;
    void input(const mv::InputEvent& ev) override;  // Enter, Space, Escape or A, B close it
    void process(double dt) override;
    void _on_Close_pressed();
    bool finished() const { return finished_; }
    double left() const { return left_; }

private:
    void redraw();
    DesktopAds* plugin_ = nullptr;
    double left_ = kSeconds;
    bool finished_ = false;
    bool closed_ = false;
    mv::Ref<mv::Label> count_;
    mv::Ref<mv::ProgressBar> bar_;
    mv::Ref<mv::Button> close_;
};

void register_publishing_scenes();

}  // namespace miravel
