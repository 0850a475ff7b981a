// The sign notice, scene "UI/popupsign": a paper board with a picture (%Img), a title line
// (%Message1), a second line (%Message2, hidden when empty) and a "+10" reputation badge for
// a tamed frog (%reputation). The HUD adds it under the name "popupsign", which the popup
// queue and the pad cursor look for. A click or the pad's B closes it once it has been up
// for a second, so a click meant for the world does not dismiss it unseen.
#pragma once

#include <string>

#include "engine/core/AnimationPlayer.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextureRect.h"
#include "game/core/BusTypes.h"

namespace miravel {

class Popupsign : public mv::Control {
public:
    static constexpr double kCloseAfter = 1.0;
    static constexpr double kOpenTime = 0.25;
    static constexpr double kBoardW = 600, kBoardH = 480;
    static constexpr const char* kScene = "UI/popupsign";

    explicit Popupsign(std::string name = "popupsign");
    static void register_scene();

    // What the HUD does on gamestate.popupsign: refused (nullptr) while a child of `hud`
    // with "popup" in its name is up; otherwise the notice, filled in and added as
    // "popupsign".
    static Popupsign* open(mv::Node* hud, const std::string& first, const std::string& second,
                           const SignPicture& picture);

    void set_lines(const std::string& first, const std::string& second);
    void set_picture(const SignPicture& picture);
    void show_reputation(bool on);
    // The picture behind a baked frog (the sunburst of "new frog!" or "frog tamed!").
    void set_backdrop(const std::string& res_path);
    // Hides and frees itself at the end of the frame.
    void disappear();
    double shown_for() const { return shown_for_; }

    void ready() override;
    void process(double dt) override;
    void input(const mv::InputEvent& ev) override;

private:
    mv::Ref<mv::Label> first_, second_;
    mv::Ref<mv::TextureRect> img_;
    mv::Ref<mv::Control> reputation_, center_;
    double shown_for_ = 0.0;
    bool closing_ = false;
};

}  // namespace miravel
