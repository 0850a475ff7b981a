// The credits, scene "UI/credits", opened from the title screen: who made the game and what
// it is made with, scrolling up a pixel at a time. At the end they pause, fade back to the
// top and scroll again, more slowly. A click, the pad's A or any key closes them.
#pragma once

#include <string>

#include "engine/core/Task.h"
#include "engine/core/Timer.h"
#include "engine/ui/ScrollContainer.h"

namespace miravel {

class Credits : public mv::Control {
public:
    static constexpr double kFirstTick = 0.05, kLaterTick = 0.1;
    static constexpr double kStartAfter = 1.0, kEndPause = 1.0, kFade = 0.5;
    static constexpr int kPadStep = 4;
    static constexpr const char* kScene = "UI/credits";

    explicit Credits(std::string name = "Credits");
    static void register_scene();

    double scrollmaxvalue = 0.0;
    int scroll_offset() const { return offset_; }
    double tick() const;  // the scrolling tick's period, 0 while stopped
    bool is_closing() const { return closing_; }

    void scrollit();
    void close();

    void ready() override;
    void physics_process(double dt) override;
    void input(const mv::InputEvent& ev) override;

private:
    mv::Task begin();
    mv::Task back_to_top();
    void apply_offset();
    bool stick(int direction) const;  // -1 up, 1 down

    mv::Ref<mv::ScrollContainer> scroller_;
    mv::Ref<mv::Control> panel_;
    mv::Ref<mv::Timer> scrolltimer_, cooldown_;
    int offset_ = 0;
    bool closing_ = false;
};

}  // namespace miravel
