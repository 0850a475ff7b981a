/*
 * Builds a modal question from nested containers and reports the answer through two signals. The
 * buttons and the Escape key all end in confirm() or cancel(), which hide the popup and then emit.
 * It starts hidden, and popup_centered() brings it up.
 */
#include "engine/ui/ConfirmationPopup.h"

#include "engine/input/InputEvent.h"

namespace mv {

ConfirmationPopup::ConfirmationPopup(std::string name, std::string text) : Control(std::move(name)) {
    set_anchors_and_offsets_preset(LayoutPreset::FullRect, PresetMode::KeepSize);
    auto* center = create_child<CenterContainer>("Center");
    center->set_anchors_and_offsets_preset(LayoutPreset::FullRect, PresetMode::KeepSize);
    // The centring container covers the whole popup, so it ignores the mouse and leaves clicks
    // beside the panel to the popup.
    center->set_mouse_filter(MouseFilter::Ignore);
    panel_ = center->create_child<PanelContainer>("Panel");
    StyleBox style = StyleBox::flat(Color(0.13, 0.15, 0.18, 0.97), 8, 2, Color(0.45, 0.5, 0.58, 1));
    style.content_margin[SIDE_LEFT] = style.content_margin[SIDE_RIGHT] = 16;
    style.content_margin[SIDE_TOP] = style.content_margin[SIDE_BOTTOM] = 12;
    panel_->set_style(style);
    auto* box = panel_->create_child<VBoxContainer>("Box");
    box->set_separation(12);
    label_ = box->create_child<Label>("Text", std::move(text));
    label_->set_h_align(TextAlign::Center);
    label_->set_autowrap(true);
    // Gives the wrapping text a width to wrap in, so the panel does not shrink around it.
    label_->set_custom_minimum_size(Vector2(280, 0));
    auto* row = box->create_child<HBoxContainer>("Buttons");
    row->set_alignment(BoxAlign::Center);
    row->set_separation(16);
    ok_ = row->create_child<Button>("OK", "OK");
    cancel_ = row->create_child<Button>("Cancel", "Cancel");
    ok_->set_custom_minimum_size(Vector2(90, 0));
    cancel_->set_custom_minimum_size(Vector2(90, 0));
    ok_->pressed.connect(this, [this] { confirm(); });
    cancel_->pressed.connect(this, [this] { cancel(); });
    hide();
}

void ConfirmationPopup::popup_centered() {
    set_anchors_and_offsets_preset(LayoutPreset::FullRect, PresetMode::KeepSize);
    show();
    ok_->grab_focus();
}

// Hides before emitting, so a handler that shows the popup again is not undone.
void ConfirmationPopup::confirm() {
    hide();
    confirmed.emit();
}

void ConfirmationPopup::cancel() {
    hide();
    canceled.emit();
}

void ConfirmationPopup::gui_input(const InputEvent& ev) {
    if (const auto* k = ev.as<InputEventKey>(); k && k->pressed && !k->echo && k->keycode == SDLK_ESCAPE) {
        // Accepted first, because a handler run by cancel() may destroy the popup.
        accept_event();
        cancel();
    }
}

void ConfirmationPopup::draw_control(DrawContext& ctx) {
    if (dim_.a > 0) ctx.draw_rect(Rect2(Vector2(), get_size()), dim_);
}

}  // namespace mv
