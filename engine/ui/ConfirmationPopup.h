// A question with OK and Cancel. While shown it covers its parent area (dimmed) and takes
// every click, so nothing behind reacts; either answer hides it.
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Containers.h"
#include "engine/ui/Label.h"

namespace mv {

class ConfirmationPopup : public Control {
public:
    explicit ConfirmationPopup(std::string name = "ConfirmationPopup", std::string text = "");

    void set_text(std::string text) { label_->set_text(std::move(text)); }
    const std::string& get_text() const { return label_->get_text(); }
    void set_ok_text(std::string text) { ok_->set_text(std::move(text)); }
    void set_cancel_text(std::string text) { cancel_->set_text(std::move(text)); }
    Color get_dim_color() const { return dim_; }
    void set_dim_color(Color c) { dim_ = c; }

    // Shows it over the parent area with the OK button focused.
    void popup_centered();
    // Same as a click on the buttons.
    void confirm();
    void cancel();

    Button* get_ok_button() const { return ok_; }
    Button* get_cancel_button() const { return cancel_; }
    Label* get_label() const { return label_; }
    PanelContainer* get_panel() const { return panel_; }

    Signal<> confirmed;
    Signal<> canceled;

    void gui_input(const InputEvent& ev) override;
    void draw_control(DrawContext& ctx) override;

private:
    Label* label_;
    Button* ok_;
    Button* cancel_;
    PanelContainer* panel_;
    Color dim_{0, 0, 0, 0.35};
};

}  // namespace mv
