// What every button shares: press on release inside (as desktop UIs do), toggle mode,
// disabled, keyboard/pad activation while focused, and the signals.
#pragma once

#include "engine/ui/Control.h"

namespace mv {

class BaseButton : public Control {
public:
    enum class DrawMode : uint8_t { Normal, Pressed, Hover, Disabled, HoverPressed };
    enum class ActionMode : uint8_t { ButtonPress, ButtonRelease };

    explicit BaseButton(std::string name = "BaseButton");

    bool is_disabled() const { return disabled_; }
    void set_disabled(bool on);
    bool is_toggle_mode() const { return toggle_mode_; }
    void set_toggle_mode(bool on);
    // The toggle state; emits `toggled` when it changes (toggle mode only).
    bool is_pressed() const { return pressed_; }
    void set_pressed(bool on);
    void set_pressed_no_signal(bool on);
    ActionMode get_action_mode() const { return action_mode_; }
    void set_action_mode(ActionMode m) { action_mode_ = m; }
    // Mouse buttons that press it, as a mouse_button_bit() mask (left by default).
    int get_button_mask() const { return button_mask_; }
    void set_button_mask(int mask) { button_mask_ = mask; }

    // As if clicked: toggles in toggle mode, then `pressed`. Disabled buttons ignore it.
    void emit_pressed();
    // Held down by the pointer or a key right now.
    bool is_pressing() const { return press_attempt_ || key_pressing_; }
    bool is_hovered_now() const { return hovering_; }
    DrawMode get_draw_mode() const;

    Signal<> pressed;
    Signal<bool> toggled;
    Signal<> button_down;
    Signal<> button_up;

    void gui_input(const InputEvent& ev) override;

    static const Properties& class_properties();
    const Properties& properties() const override { return class_properties(); }

protected:
    void hover_changed(bool hovered) override { hovering_ = hovered; }
    void focus_changed(bool has) override;
    // The toggle state changed by a click or set_pressed (drawing updates).
    virtual void toggled_changed() {}

private:
    void activate();
    void end_press();

    bool disabled_ = false;
    bool toggle_mode_ = false;
    bool pressed_ = false;
    bool press_attempt_ = false;
    bool pressing_inside_ = false;
    bool key_pressing_ = false;
    bool hovering_ = false;
    ActionMode action_mode_ = ActionMode::ButtonRelease;
    int button_mask_ = 1;  // left
};

}  // namespace mv
