// The simple notice, scene "UI/simplepopup": one line on a small paper card. Half a second
// after it opens it switches the interface input off and becomes closable; a click (or the
// pad's A or B) then closes it, and half a second later the input comes back.
#pragma once

#include <string>

#include "engine/core/Task.h"
#include "engine/ui/Label.h"

namespace miravel {

class Simplepopup : public mv::Control {
public:
    static constexpr double kDelay = 0.5;
    static constexpr const char* kScene = "UI/simplepopup";

    explicit Simplepopup(std::string name = "simplepopup");
    static void register_scene();

    // What the HUD does on gamestate.simplepopup: the notice under `hud`, its line the
    // translation of `message` (a key, or a text already translated).
    static Simplepopup* open(mv::Node* hud, const std::string& message);

    bool deletable = false;

    void closeit();
    void ready() override;
    void input(const mv::InputEvent& ev) override;

private:
    mv::Task opening();
    mv::Task closing();
    void rescale();
    mv::Ref<mv::Control> panel_;
    bool closed_ = false;
};

}  // namespace miravel
