// The sleep question `Game/UI/Sleeppanel` (scene "UI/sleeppanel"), opened by the HUD's sleep
// button at night: stay up (`%continue`) or sleep until morning (`%sleep`). It holds the game
// in its own status while it is open.
#pragma once

#include "engine/core/Task.h"
#include "engine/ui/Control.h"

namespace miravel {

class Sleeppanel : public mv::Control {
public:
    static constexpr const char* kScene = "UI/sleeppanel";
    static constexpr double kFade = 0.3;

    explicit Sleeppanel(std::string name = "Sleeppanel");
    static void register_scene();

    void ready() override;
    void physics_process(double dt) override;
    // In pad mode the d-pad moves between the two answers and A takes the one in focus.
    void input(const mv::InputEvent& ev) override;
    void _on_continue_pressed();
    void _on_sleep_pressed();

private:
    mv::Task fade_out_and_close();
    bool open_ = false;  // holds the status "sleeppanel" until a choice is made
};

}  // namespace miravel
