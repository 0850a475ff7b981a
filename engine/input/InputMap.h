// Named actions and the events bound to them. Actions are made and erased at run
// time (the controls screen rebinds them), so nothing here is fixed at start-up.
#pragma once

#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace mv {

// How one event relates to one binding.
struct ActionMatch {
    bool pressed = false;
    double strength = 0.0;      // 0..1, remapped past the dead zone
    double raw_strength = 0.0;  // 0..1 as the device gave it (same direction only)
};

class InputMap {
public:
    static InputMap& singleton();

    void add_action(const std::string& name, double deadzone = 0.5);  // keeps an existing action's events
    void erase_action(const std::string& name);
    bool has_action(const std::string& name) const;
    std::vector<std::string> get_actions() const;  // in the order they were made
    void clear();

    void action_set_deadzone(const std::string& name, double deadzone);
    double action_get_deadzone(const std::string& name) const;  // 0.5 for unknown

    // Events are copied; binding the same event twice keeps one copy.
    void action_add_event(const std::string& name, const InputEvent& ev);
    void action_erase_event(const std::string& name, const InputEvent& ev);
    void action_erase_events(const std::string& name);
    bool action_has_event(const std::string& name, const InputEvent& ev) const;
    std::vector<InputEventPtr> action_get_events(const std::string& name) const;

    // Whether `ev` concerns `action` (a press, a release, or an axis moving either
    // way); fills `out` when given. Unknown actions print one line and answer false.
    bool event_is_action(const InputEvent& ev, const std::string& action, bool exact_match = false,
                         ActionMatch* out = nullptr) const;
    // Every action `ev` concerns, in action order.
    std::vector<std::string> actions_for_event(const InputEvent& ev) const;

    // One event against one binding with a dead zone; false when unrelated.
    static bool binding_matches(const InputEvent& binding, const InputEvent& ev, double deadzone,
                                bool exact_match, ActionMatch* out);
    // Same device input (ignores pressed/value): used to avoid duplicate bindings.
    static bool same_binding(const InputEvent& a, const InputEvent& b);

    // One console line per unknown action name, however often it is asked for
    // (handlers poll every frame). Adding the action or clear() re-arms it.
    void report_unknown(const std::string& name) const;

private:
    struct Action {
        std::string name;
        double deadzone = 0.5;
        std::vector<InputEventPtr> events;
    };
    const Action* find(const std::string& name) const;
    Action* find(const std::string& name);

    std::vector<Action> actions_;
    mutable std::vector<std::string> reported_;
};

}  // namespace mv
