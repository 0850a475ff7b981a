// The end-of-content screen, scene "UI/protofinished", added to the HUD when the story has
// nothing more to tell: it holds the game in status "endofproto", shows its lines one after
// another, and after a click offers the title screen or a return to the game.
#pragma once

#include <string>

#include "engine/core/Signal.h"
#include "engine/core/Task.h"
#include "engine/ui/Containers.h"

namespace miravel {

class Protofinished : public mv::Control {
public:
    static constexpr double kFade = 0.5, kFirstLine = 0.6, kLineGap = 1.5;
    static constexpr int kSmallFont = 35;
    static constexpr const char* kScene = "UI/protofinished";

    explicit Protofinished(std::string name = "protofinished");
    static void register_scene();

    int fontsize = 50;
    mv::Color fontcolor = mv::Color::from_hex("4f331e");
    mv::Signal<> screenclick;

    bool offers_choice() const { return offering_; }
    void titlescreen();
    void backtogame();

    void ready() override;
    void input(const mv::InputEvent& ev) override;

private:
    mv::Task unfold();
    void style_line(mv::Node* n) const;
    mv::Ref<mv::Control> lines_, closing_;
    bool offering_ = false;
    bool left_ = false;
};

}  // namespace miravel
