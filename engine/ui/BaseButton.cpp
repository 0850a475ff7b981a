/*
 * Turns pointer, keyboard and joypad events into presses and toggles. gui_input() tracks a held
 * press in a few flags, and activate() flips the toggle state and emits the signals for clicks,
 * keys and emit_pressed() alike. get_draw_mode() condenses the same flags for drawing. A signal
 * handler may destroy the button, so members are touched after an emit only while the self
 * reference still holds.
 */
#include "engine/ui/BaseButton.h"

#include "engine/input/InputEvent.h"

namespace mv {

namespace {
bool is_accept_key(const InputEvent& ev) {
    if (const auto* k = ev.as<InputEventKey>())
        return k->keycode == SDLK_RETURN || k->keycode == SDLK_KP_ENTER || k->keycode == SDLK_SPACE;
    if (const auto* j = ev.as<InputEventJoypadButton>()) return j->button_index == JOY_BUTTON_A;
    return false;
}
}  // namespace

BaseButton::BaseButton(std::string name) : Control(std::move(name)) { set_focus_mode(FocusMode::All); }

// Disabling drops a press in progress, because gui_input() returns early while disabled and would
// not see the release, leaving is_pressing() true. The toggle state is kept.
void BaseButton::set_disabled(bool on) {
    if (on == disabled_) return;
    disabled_ = on;
    if (on) {
        press_attempt_ = false;
        pressing_inside_ = false;
        key_pressing_ = false;
    }
}

void BaseButton::set_toggle_mode(bool on) {
    toggle_mode_ = on;
    if (!on) pressed_ = false;
}

void BaseButton::set_pressed(bool on) {
    if (!toggle_mode_ || on == pressed_) return;
    pressed_ = on;
    toggled_changed();
    toggled.emit(on);
}

void BaseButton::set_pressed_no_signal(bool on) {
    if (!toggle_mode_ || on == pressed_) return;
    pressed_ = on;
    toggled_changed();
}

void BaseButton::emit_pressed() {
    if (disabled_) return;
    activate();
}

void BaseButton::activate() {
    Ref<Control> self(this);
    if (toggle_mode_) {
        pressed_ = !pressed_;
        toggled_changed();
        toggled.emit(pressed_);
        if (!self) return;
    }
    pressed.emit();
}

// Disabled wins, then a held press, then the toggle state, then hover. A press dragged outside no
// longer counts as down, so a plain button falls back to Hover or Normal until the pointer
// returns.
BaseButton::DrawMode BaseButton::get_draw_mode() const {
    if (disabled_) return DrawMode::Disabled;
    const bool down = (press_attempt_ && pressing_inside_) || key_pressing_;
    if (down) return DrawMode::Pressed;
    if (toggle_mode_ && pressed_) return hovering_ ? DrawMode::HoverPressed : DrawMode::Pressed;
    return hovering_ ? DrawMode::Hover : DrawMode::Normal;
}

// Ends a key press without activating, so a release that arrives after focus has moved does not
// count as a click.
void BaseButton::focus_changed(bool has) {
    if (!has && key_pressing_) {
        key_pressing_ = false;
        button_up.emit();
    }
}

void BaseButton::end_press() {
    press_attempt_ = false;
    pressing_inside_ = false;
    button_up.emit();
}

void BaseButton::gui_input(const InputEvent& ev) {
    if (disabled_) return;  // still takes the event by its mouse filter, so nothing below reacts
    Ref<Control> self(this);
    if (const auto* mb = ev.as<InputEventMouseButton>()) {
        if (mb->is_wheel() || !(mouse_button_bit(mb->button_index) & button_mask_)) return;
        if (mb->pressed) {
            // A second button of the mask going down during a press does not start another one.
            if (press_attempt_) return;
            press_attempt_ = true;
            pressing_inside_ = true;
            button_down.emit();
            if (self && action_mode_ == ActionMode::ButtonPress) activate();
        } else if (press_attempt_) {
            // A release outside ends the press without activating.
            if (has_point(mb->position) && action_mode_ == ActionMode::ButtonRelease) activate();
            if (self) end_press();
        }
        return;
    }
    if (const auto* mm = ev.as<InputEventMouseMotion>()) {
        if (press_attempt_) pressing_inside_ = has_point(mm->position);
        return;
    }
    // Echoes are skipped, so holding the key down activates once.
    if (is_accept_key(ev) && !ev.is_echo()) {
        if (ev.is_pressed()) {
            if (!key_pressing_) {
                key_pressing_ = true;
                button_down.emit();
                if (self && action_mode_ == ActionMode::ButtonPress) activate();
            }
        } else if (key_pressing_) {
            key_pressing_ = false;
            if (action_mode_ == ActionMode::ButtonRelease) activate();
            if (self) button_up.emit();
        }
        if (self) accept_event();
    }
}

const Node::Properties& BaseButton::class_properties() {
    static const Properties table = Properties::declare<BaseButton>("BaseButton", Control::class_properties())
        .add("disabled", &BaseButton::disabled_, &BaseButton::set_disabled)
        .add("pressed", &BaseButton::pressed_, &BaseButton::set_pressed)
        .add("toggle_mode", &BaseButton::toggle_mode_, &BaseButton::set_toggle_mode);
    return table;
}

}  // namespace mv
