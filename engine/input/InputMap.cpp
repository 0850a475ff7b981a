/*
 * Translates device events into named actions. Actions sit in a vector in creation order, each
 * with a dead zone and its own copies of the bound events, and are found by a linear search on the
 * name. Queries run an event through binding_matches() for each binding, while same_binding()
 * decides identity when bindings are added, erased or looked up. An action has to exist before
 * events can be bound to it; several calls that miss a name go through report_unknown(), which
 * remembers what it has printed.
 */
#include "engine/input/InputMap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Console.h"

namespace mv {

// Built on first use, so other static initialisers may call it too.
InputMap& InputMap::singleton() {
    static InputMap map;
    return map;
}

// The pointer aims into actions_, so adding or erasing an action can invalidate it; use it at once
// and don't store it.
const InputMap::Action* InputMap::find(const std::string& name) const {
    for (const auto& a : actions_)
        if (a.name == name) return &a;
    return nullptr;
}

InputMap::Action* InputMap::find(const std::string& name) {
    for (auto& a : actions_)
        if (a.name == name) return &a;
    return nullptr;
}

void InputMap::add_action(const std::string& name, double deadzone) {
    if (name.empty()) {
        print_line("input map: an action needs a name");
        return;
    }
    // Forgets an earlier report, so if this action is erased later the next miss prints again.
    std::erase(reported_, name);
    if (Action* a = find(name)) {
        // The dead zone is replaced even when the caller left it out: re-adding an action that had
        // 0.2 without naming one sets it to 0.5.
        a->deadzone = deadzone;
        return;
    }
    actions_.push_back(Action{name, deadzone, {}});
}

void InputMap::erase_action(const std::string& name) {
    // An unknown name is silently ignored.
    std::erase_if(actions_, [&](const Action& a) { return a.name == name; });
}

bool InputMap::has_action(const std::string& name) const { return find(name) != nullptr; }

std::vector<std::string> InputMap::get_actions() const {
    std::vector<std::string> out;
    out.reserve(actions_.size());
    for (const auto& a : actions_) out.push_back(a.name);
    return out;
}

void InputMap::clear() {
    actions_.clear();
    reported_.clear();
}

void InputMap::report_unknown(const std::string& name) const {
    // reported_ is mutable so that const queries can record a miss here.
    if (std::find(reported_.begin(), reported_.end(), name) != reported_.end()) return;
    reported_.push_back(name);
    print_line("input map: no action " + name);
}

void InputMap::action_set_deadzone(const std::string& name, double deadzone) {
    if (Action* a = find(name)) a->deadzone = deadzone;
    else report_unknown(name);
}

// Unlike the setter, a miss here prints nothing.
double InputMap::action_get_deadzone(const std::string& name) const {
    const Action* a = find(name);
    return a ? a->deadzone : 0.5;
}

void InputMap::action_add_event(const std::string& name, const InputEvent& ev) {
    Action* a = find(name);
    if (!a) {
        report_unknown(name);
        return;
    }
    for (const auto& e : a->events)
        if (same_binding(*e, ev)) return;
    // The clone detaches the binding from the caller's event, which may be a temporary.
    a->events.push_back(InputEventPtr(ev.clone()));
}

void InputMap::action_erase_event(const std::string& name, const InputEvent& ev) {
    if (Action* a = find(name))
        std::erase_if(a->events, [&](const InputEventPtr& e) { return same_binding(*e, ev); });
}

void InputMap::action_erase_events(const std::string& name) {
    if (Action* a = find(name)) a->events.clear();
}

bool InputMap::action_has_event(const std::string& name, const InputEvent& ev) const {
    const Action* a = find(name);
    if (!a) return false;
    for (const auto& e : a->events)
        if (same_binding(*e, ev)) return true;
    return false;
}

// The list is a copy but its events are shared and const, so it stays usable after the action is
// changed or erased.
std::vector<InputEventPtr> InputMap::action_get_events(const std::string& name) const {
    const Action* a = find(name);
    return a ? a->events : std::vector<InputEventPtr>{};
}

namespace {
// The wildcard works only on the binding's side: a binding for kAllDevices takes pad 0 and pad 1,
// one for pad 1 takes only pad 1.
bool device_ok(int binding_device, int ev_device) {
    return binding_device == kAllDevices || binding_device == ev_device;
}
// Without exact, extra modifiers are tolerated: a Ctrl binding accepts Ctrl+Shift, but Shift alone
// fails. With exact, Ctrl+Shift fails as well.
bool mods_ok(const Modifiers& want, const Modifiers& have, bool exact) {
    if (exact) return want == have;
    return (!want.shift || have.shift) && (!want.ctrl || have.ctrl) && (!want.alt || have.alt) &&
           (!want.meta || have.meta);
}
void set_button(ActionMatch* out, bool pressed) {
    if (!out) return;
    out->pressed = pressed;
    out->strength = pressed ? 1.0 : 0.0;
    out->raw_strength = out->strength;
}
}  // namespace

// Devices are compared literally for pads, without the wildcard, so a binding for all pads and one
// for pad 0 count as different and can coexist.
bool InputMap::same_binding(const InputEvent& a, const InputEvent& b) {
    if (auto* ka = a.as<InputEventKey>()) {
        auto* kb = b.as<InputEventKey>();
        if (!kb) return false;
        // Scancodes decide only when neither side has a keycode; a keycode binding never equals a
        // scancode-only one.
        if (ka->keycode != SDLK_UNKNOWN || kb->keycode != SDLK_UNKNOWN)
            return ka->keycode == kb->keycode && ka->mods == kb->mods;
        return ka->scancode == kb->scancode && ka->mods == kb->mods;
    }
    if (auto* ma = a.as<InputEventMouseButton>()) {
        auto* mb = b.as<InputEventMouseButton>();
        return mb && ma->button_index == mb->button_index && ma->mods == mb->mods;
    }
    if (auto* ja = a.as<InputEventJoypadButton>()) {
        auto* jb = b.as<InputEventJoypadButton>();
        return jb && ja->button_index == jb->button_index && ja->device == jb->device;
    }
    if (auto* xa = a.as<InputEventJoypadMotion>()) {
        auto* xb = b.as<InputEventJoypadMotion>();
        // Only the direction counts: 0.3 and 0.9 are the same binding, -0.9 is another. Zero falls
        // on the positive side.
        return xb && xa->axis == xb->axis && xa->device == xb->device &&
               (xa->axis_value < 0) == (xb->axis_value < 0);
    }
    if (auto* aa = a.as<InputEventAction>()) {
        auto* ab = b.as<InputEventAction>();
        return ab && aa->action == ab->action;
    }
    return false;
}

bool InputMap::binding_matches(const InputEvent& binding, const InputEvent& ev, double deadzone, bool exact,
                               ActionMatch* out) {
    if (auto* bk = binding.as<InputEventKey>()) {
        auto* k = ev.as<InputEventKey>();
        if (!k) return false;
        // A binding without a keycode is tied to the physical key and so holds across keyboard
        // layouts.
        bool same = bk->keycode != SDLK_UNKNOWN ? bk->keycode == k->keycode : bk->scancode == k->scancode;
        if (!same) return false;
        // A release counts whatever the modifiers did meanwhile, so nothing sticks.
        if (k->pressed && !mods_ok(bk->mods, k->mods, exact)) return false;
        set_button(out, k->pressed);
        return true;
    }
    if (auto* bm = binding.as<InputEventMouseButton>()) {
        auto* m = ev.as<InputEventMouseButton>();
        if (!m || m->button_index != bm->button_index) return false;
        // As with keys, modifiers are checked on the press only, so letting go of Ctrl before the
        // button still releases the action.
        if (m->pressed && !mods_ok(bm->mods, m->mods, exact)) return false;
        set_button(out, m->pressed);
        return true;
    }
    if (auto* bj = binding.as<InputEventJoypadButton>()) {
        auto* j = ev.as<InputEventJoypadButton>();
        if (!j || j->button_index != bj->button_index || !device_ok(bj->device, j->device)) return false;
        set_button(out, j->pressed);
        return true;
    }
    if (auto* ba = binding.as<InputEventJoypadMotion>()) {
        auto* a = ev.as<InputEventJoypadMotion>();
        if (!a || a->axis != ba->axis || !device_ok(ba->device, a->device)) return false;
        // The axis going back or to the other side also concerns the action: it releases it.
        bool same_side = (a->axis_value < 0) == (ba->axis_value < 0) && a->axis_value != 0.0;
        // Movement on the other side counts as zero, which reads as a release below.
        double mag = same_side ? std::fabs(a->axis_value) : 0.0;
        if (out) {
            out->raw_strength = std::min(mag, 1.0);
            // The test against 0 keeps a resting axis from counting as pressed when the dead zone
            // is 0.
            out->pressed = mag > 0.0 && mag >= deadzone;
            double span = 1.0 - deadzone;
            // Rescales the travel past the dead zone to 0..1: with a dead zone of 0.2, a push of
            // 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. A dead zone of 1 leaves no span, so a full push
            // gives 1 without a division by zero.
            out->strength = out->pressed ? (span > 0 ? std::clamp((mag - deadzone) / span, 0.0, 1.0) : 1.0) : 0.0;
        }
        return true;
    }
    if (auto* bact = binding.as<InputEventAction>()) {
        auto* act = ev.as<InputEventAction>();
        if (!act || act->action != bact->action) return false;
        if (out) {
            out->pressed = act->pressed;
            out->strength = act->pressed ? act->strength : 0.0;
            out->raw_strength = out->strength;
        }
        return true;
    }
    return false;
}

bool InputMap::event_is_action(const InputEvent& ev, const std::string& action, bool exact,
                               ActionMatch* out) const {
    const Action* a = find(action);
    if (!a) {
        report_unknown(action);
        return false;
    }
    // A code-fired action names itself.
    if (auto* act = ev.as<InputEventAction>()) {
        if (act->action != action) return false;
        if (out) {
            out->pressed = act->pressed;
            out->strength = act->pressed ? act->strength : 0.0;
            out->raw_strength = out->strength;
        }
        return true;
    }
    // Lets the first match in even at strength 0, so that releases are reported. With the axis at
    // -0.8, a positive binding answers 0 and a negative one 0.8, whichever comes first.
    bool any = false;
    ActionMatch best;
    for (const auto& b : a->events) {
        ActionMatch m;
        if (!binding_matches(*b, ev, a->deadzone, exact, &m)) continue;
        // With two bindings on one axis (both directions) the stronger answer wins.
        if (!any || m.raw_strength > best.raw_strength) best = m;
        any = true;
    }
    // On no match the caller's struct is left untouched.
    if (any && out) *out = best;
    return any;
}

std::vector<std::string> InputMap::actions_for_event(const InputEvent& ev) const {
    std::vector<std::string> out;
    for (const auto& a : actions_) {
        if (auto* act = ev.as<InputEventAction>()) {
            if (act->action == a.name) out.push_back(a.name);
            continue;
        }
        for (const auto& b : a.events) {
            // Modifiers are matched loosely here, and no match details are needed. The break lists
            // an action once even if several of its bindings fit.
            if (binding_matches(*b, ev, a.deadzone, false, nullptr)) {
                out.push_back(a.name);
                break;
            }
        }
    }
    return out;
}

}  // namespace mv
