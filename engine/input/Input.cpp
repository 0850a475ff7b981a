/*
 * Keeps one process-wide record of held keys, mouse buttons, pad inputs and actions, and answers
 * polling queries from it. An event goes through parse_input_event, which may mark it as a double
 * click or double tap, records it with update_state and then pushes it into the target tree. Each
 * action holds a set of physical sources, and its pressed state and strengths are recomputed
 * whenever one of them changes. "Just pressed" and "just released" compare a stored frame number
 * with the current epoch, which flush_frame advances, so the epoch must move once per frame. The
 * InputEvent helpers at the end judge a single event against the input map and do not read the
 * held state.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/Clock.h"
#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"

namespace mv {

// ------------------------------------------------------------ double click

bool DoubleClickDetector::press(uint64_t time_ms, const Vector2& pos, int button) {
    // With a last press at 1000 ms, a press at 1400 ms can still pair and one at 1401 ms cannot.
    // The time_ms >= last_ms_ test comes before the subtraction because the values are unsigned:
    // an earlier time would wrap to a huge interval.
    bool dbl = has_last_ && button == last_button_ && time_ms >= last_ms_ && time_ms - last_ms_ <= kMaxIntervalMs &&
               pos.distance_to(last_pos_) <= kMaxDistance;
    if (dbl) {
        has_last_ = false;
        return true;
    }
    has_last_ = true;
    last_ms_ = time_ms;
    last_pos_ = pos;
    last_button_ = button;
    return false;
}

// ------------------------------------------------------------ state

namespace {

// An input that concerns an action: held past the dead zone, or an axis tilted
// less (its raw strength still counts for get_vector).
struct SourceState {
    bool pressed = false;
    double strength = 0.0;
    double raw = 0.0;
    bool exact = false;
};

// The fields other than sources and the two frame stamps are derived by recompute; change sources
// through apply_source so they stay in step.
struct ActionState {
    std::map<std::string, SourceState> sources;  // what holds the action down
    bool pressed = false;
    bool pressed_exact = false;
    // UINT64_MAX stands for "never happened". The epoch starts at 0, so a stamp of 0 would make an
    // untouched action look just pressed in the first frame.
    uint64_t pressed_frame = UINT64_MAX;
    uint64_t released_frame = UINT64_MAX;
    double strength = 0.0;
    double raw = 0.0;
};

struct InputState : Object {
    // Number of the current frame; stamps are compared with it for equality.
    uint64_t epoch = 0;
    std::map<std::string, ActionState> actions;
    std::set<int> keys;
    std::set<int> scancodes;
    int mouse_mask = 0;
    Vector2 mouse_pos;
    std::set<std::pair<int, int>> joy_buttons;
    std::map<std::pair<int, int>, double> joy_axes;
    std::map<int, std::string> pads;
    DoubleClickDetector mouse_clicks;
    DoubleClickDetector taps;

    Ref<SceneTree> attached;
    // True means the target is SceneTree::current(), looked up on each use, and attached is
    // ignored.
    bool follow_current = true;
    // The tree whose process_frame was last connected, remembered so that repeated events do not
    // connect it again.
    Ref<SceneTree> hooked;
};

InputState& st() {
    static InputState s;
    return s;
}

// Identity of the physical input behind an event, so its release finds its press.
std::string source_of(const InputEvent& ev) {
    // The letter prefixes keep the kinds apart, so keycode 5 ("k5") and scancode 5 ("s5") are
    // different sources. The scancode serves only when the key has no keycode.
    if (auto* k = ev.as<InputEventKey>())
        return k->keycode != SDLK_UNKNOWN ? "k" + std::to_string(k->keycode) : "s" + std::to_string(k->scancode);
    if (auto* m = ev.as<InputEventMouseButton>()) return "m" + std::to_string(m->button_index);
    if (auto* j = ev.as<InputEventJoypadButton>())
        return "j" + std::to_string(j->device) + ":" + std::to_string(j->button_index);
    // Both directions of an axis share one source, so swinging a stick from one side to the other
    // replaces its earlier contribution.
    if (auto* a = ev.as<InputEventJoypadMotion>())
        return "a" + std::to_string(a->device) + ":" + std::to_string(a->axis);
    // The same name is used by action_press and action_release, so an action event and those calls
    // can release each other's hold.
    if (ev.is<InputEventAction>()) return "code";
    return "";
}

SceneTree* target_tree() {
    InputState& s = st();
    if (!s.follow_current) return s.attached.get();
    return SceneTree::current();
}

// The frame boundary is the end of the tree's frame: the deferred calls run last.
void hook_tree(SceneTree* tree) {
    InputState& s = st();
    if (!tree || s.hooked.get() == tree) return;
    s.hooked = tree;
    // The flush is deferred rather than run in the signal handler, so code that runs later in the
    // same frame still sees the "just" flags.
    tree->process_frame.connect(&s, [tree]() { tree->call_deferred([] { Input::flush_frame(); }); });
}

// Rebuilds the totals from all sources. Strengths combine by maximum, not by sum: a key at 1.0 and
// a stick at 0.4 give 1.0. A source that is not pressed adds to raw only.
void recompute(ActionState& a) {
    a.pressed_exact = false;
    a.strength = 0.0;
    a.raw = 0.0;
    a.pressed = false;
    for (const auto& [_, src] : a.sources) {
        a.raw = std::max(a.raw, src.raw);
        if (!src.pressed) continue;
        a.pressed = true;
        a.strength = std::max(a.strength, src.strength);
        a.pressed_exact = a.pressed_exact || src.exact;
    }
}

// Sets or removes one source's hold on an action, then stamps the frame if the combined state
// flipped. If two keys for one action go down in epochs 5 and 7, pressed_frame stays 5, and
// released_frame is set only when the last of them lets go. A null match removes the source.
void apply_source(const std::string& action, const std::string& src, const ActionMatch* m, bool exact) {
    InputState& s = st();
    ActionState& a = s.actions[action];
    bool was = a.pressed;
    // A tilt that is not pressed is still stored for its raw value, with strength 0 and exact
    // false.
    if (m && (m->pressed || m->raw_strength > 0.0))
        a.sources[src] = SourceState{m->pressed, m->pressed ? m->strength : 0.0, m->raw_strength, exact && m->pressed};
    else a.sources.erase(src);
    recompute(a);
    if (a.pressed && !was) a.pressed_frame = s.epoch;
    if (!a.pressed && was) a.released_frame = s.epoch;
}

// Null has two causes: an unknown name, which is reported, or a known action that no input has
// touched yet. Callers answer false or 0 for both.
const ActionState* known_action(const std::string& action) {
    if (!InputMap::singleton().has_action(action)) {
        InputMap::singleton().report_unknown(action);
        return nullptr;
    }
    auto& acts = st().actions;
    auto it = acts.find(action);
    return it == acts.end() ? nullptr : &it->second;
}

void release_device(int device) {
    InputState& s = st();
    for (auto it = s.joy_buttons.begin(); it != s.joy_buttons.end();)
        it = it->first == device ? s.joy_buttons.erase(it) : std::next(it);
    for (auto it = s.joy_axes.begin(); it != s.joy_axes.end();)
        it = it->first.first == device ? s.joy_axes.erase(it) : std::next(it);
    // The closing colon keeps device 1 from matching the sources of device 10, as "j1:" is no
    // prefix of "j10:0".
    std::string jb = "j" + std::to_string(device) + ":", ja = "a" + std::to_string(device) + ":";
    for (auto& [name, a] : s.actions) {
        // Names are gathered first because apply_source erases from a.sources, which would
        // invalidate the iterator of a loop over it.
        std::vector<std::string> gone;
        for (const auto& [src, _] : a.sources)
            if (src.rfind(jb, 0) == 0 || src.rfind(ja, 0) == 0) gone.push_back(src);
        for (const auto& g : gone) apply_source(name, g, nullptr, false);
    }
}

void record_devices(const InputEvent& ev) {
    InputState& s = st();
    if (auto* k = ev.as<InputEventKey>()) {
        if (k->pressed) {
            s.keys.insert(k->keycode);
            s.scancodes.insert(k->scancode);
        } else {
            s.keys.erase(k->keycode);
            s.scancodes.erase(k->scancode);
        }
    } else if (auto* m = ev.as<InputEventMouseButton>()) {
        // Wheel buttons never enter the mask, so they do not read as held.
        if (!m->is_wheel()) {
            if (m->pressed) s.mouse_mask |= mouse_button_bit(m->button_index);
            else s.mouse_mask &= ~mouse_button_bit(m->button_index);
        }
        if (m->has_position) s.mouse_pos = m->global_position;
    } else if (auto* mm = ev.as<InputEventMouseMotion>()) {
        if (mm->has_position) s.mouse_pos = mm->global_position;
    } else if (auto* j = ev.as<InputEventJoypadButton>()) {
        if (j->pressed) s.joy_buttons.insert({j->device, j->button_index});
        else s.joy_buttons.erase({j->device, j->button_index});
    } else if (auto* a = ev.as<InputEventJoypadMotion>()) {
        s.joy_axes[{a->device, a->axis}] = a->axis_value;
    }
}

void record_actions(const InputEvent& ev) {
    if (ev.is_echo()) return;  // repeats change nothing held
    InputState& s = st();
    const InputMap& map = InputMap::singleton();
    std::string src = source_of(ev);
    if (src.empty()) return;
    if (auto* act = ev.as<InputEventAction>()) {
        if (!map.has_action(act->action)) return;
        // A code-made action event has no dead zone, so its raw strength equals its strength, and
        // both are 0 on release.
        ActionMatch m{act->pressed, act->pressed ? act->strength : 0.0, act->pressed ? act->strength : 0.0};
        apply_source(act->action, src, &m, true);
        return;
    }
    std::set<std::string> touched;
    for (const auto& name : map.actions_for_event(ev)) {
        ActionMatch m;
        map.event_is_action(ev, name, false, &m);
        ActionMatch exact_m;
        // The second query asks for an exact match; it counts only if that match is also pressed.
        bool exact = map.event_is_action(ev, name, true, &exact_m) && exact_m.pressed;
        apply_source(name, src, &m, exact);
        touched.insert(name);
    }
    // A release lets go of what this input held even after a rebinding.
    if (!ev.is_pressed()) {
        // Actions already handled above are skipped, since their source has just been updated from
        // the current map. Calling apply_source inside this loop adds no entry to s.actions,
        // because each name comes from that map.
        for (auto& [name, a] : s.actions)
            if (!touched.count(name) && a.sources.count(src)) apply_source(name, src, nullptr, false);
    }
}

}  // namespace

// ------------------------------------------------------------ events

void Input::update_state(const InputEvent& ev) {
    hook_tree(target_tree());
    record_devices(ev);
    record_actions(ev);
}

// State is recorded before the push, so a handler in the tree that polls Input already sees this
// event applied.
void Input::parse_input_event(const InputEvent& ev) {
    InputState& s = st();
    std::unique_ptr<InputEvent> changed;
    const InputEvent* use = &ev;
    if (auto* mb = ev.as<InputEventMouseButton>();
        mb && mb->pressed && mb->has_position && mb->button_index == MOUSE_BUTTON_LEFT) {
        bool dbl = s.mouse_clicks.press(Clock::ticks_msec(), mb->global_position, mb->button_index);
        if (dbl && !mb->double_click) {
            // The incoming event is const, so the flag is set on a clone, which lives in changed
            // until the push returns.
            changed = mb->clone();
            changed->as<InputEventMouseButton>()->double_click = true;
            use = changed.get();
        }
    } else if (auto* t = ev.as<InputEventScreenTouch>(); t && t->pressed) {
        // The finger index takes the place of the button, so taps by two different fingers do not
        // pair up.
        bool dbl = s.taps.press(Clock::ticks_msec(), t->position, 1 + t->index);
        if (dbl && !t->double_tap) {
            changed = t->clone();
            changed->as<InputEventScreenTouch>()->double_tap = true;
            use = changed.get();
        }
    }
    update_state(*use);
    if (SceneTree* tree = target_tree()) tree->push_input(*use);
}

// Nothing is cleared; older stamps simply stop matching the epoch.
void Input::flush_frame() { ++st().epoch; }

void Input::attach_tree(SceneTree* tree) {
    InputState& s = st();
    s.attached = tree;
    s.follow_current = tree == nullptr;
    hook_tree(target_tree());
}

// The attached tree and its hook survive, and the epoch moves on instead of returning to 0. Pads
// are dropped without emitting joy_connection_changed.
void Input::reset() {
    InputState& s = st();
    s.actions.clear();
    s.keys.clear();
    s.scancodes.clear();
    s.mouse_mask = 0;
    s.mouse_pos = {};
    s.joy_buttons.clear();
    s.joy_axes.clear();
    s.pads.clear();
    s.mouse_clicks.reset();
    s.taps.reset();
    ++s.epoch;
}

// ------------------------------------------------------------ actions

bool Input::is_action_pressed(const std::string& action, bool exact) {
    const ActionState* a = known_action(action);
    return a && (exact ? a->pressed_exact : a->pressed);
}

// Stays true for the rest of the frame even if the action is released in it, so a quick tap is not
// lost. Releasing clears pressed_exact, hence an exact query also accepts an action that is no
// longer pressed.
bool Input::is_action_just_pressed(const std::string& action, bool exact) {
    const ActionState* a = known_action(action);
    return a && a->pressed_frame == st().epoch && (!exact || a->pressed_exact || !a->pressed);
}

// The exact flag is ignored, as exactness is not kept once the action is released.
bool Input::is_action_just_released(const std::string& action, bool /*exact*/) {
    const ActionState* a = known_action(action);
    return a && a->released_frame == st().epoch;
}

double Input::get_action_strength(const std::string& action, bool exact) {
    const ActionState* a = known_action(action);
    if (!a || (exact && !a->pressed_exact)) return 0.0;
    return a->strength;
}

double Input::get_action_raw_strength(const std::string& action, bool exact) {
    const ActionState* a = known_action(action);
    if (!a || (exact && !a->pressed_exact)) return 0.0;
    return a->raw;
}

// Opposite inputs cancel: 0.8 positive and 0.3 negative give 0.5.
double Input::get_axis(const std::string& negative, const std::string& positive) {
    return get_action_strength(positive) - get_action_strength(negative);
}

// Works from raw strengths, so the dead zone is applied once to the length of the whole vector and
// not to each action separately.
Vector2 Input::get_vector(const std::string& neg_x, const std::string& pos_x, const std::string& neg_y,
                          const std::string& pos_y, double deadzone) {
    Vector2 v(get_action_raw_strength(pos_x) - get_action_raw_strength(neg_x),
              get_action_raw_strength(pos_y) - get_action_raw_strength(neg_y));
    if (deadzone < 0.0) {
        const InputMap& m = InputMap::singleton();
        deadzone = 0.25 * (m.action_get_deadzone(neg_x) + m.action_get_deadzone(pos_x) +
                           m.action_get_deadzone(neg_y) + m.action_get_deadzone(pos_y));
    }
    double len = v.length();
    // Returning here also keeps the division by len below from dividing by zero.
    if (len <= deadzone || len == 0.0) return {};
    // Rescale so the edge of the dead zone is 0 and full tilt is 1, keeping the direction.
    double span = 1.0 - deadzone;
    // With a dead zone of 0.2, a raw (0.6, 0) has length 0.6 and becomes (0.6 - 0.2) / 0.8 = 0.5,
    // giving (0.5, 0). A raw (1, 1) is longer than 1 and is clamped to unit length, about (0.71,
    // 0.71). A dead zone of 1 or more leaves no span, so whatever passes it counts as full tilt.
    double scaled = span > 0 ? std::clamp((len - deadzone) / span, 0.0, 1.0) : 1.0;
    return v / len * scaled;
}

void Input::action_press(const std::string& action, double strength) {
    if (!InputMap::singleton().has_action(action)) {
        InputMap::singleton().report_unknown(action);
        return;
    }
    hook_tree(target_tree());
    // Strength is clamped, so 1.5 becomes 1.0. The action counts as pressed even at strength 0.
    ActionMatch m{true, std::clamp(strength, 0.0, 1.0), std::clamp(strength, 0.0, 1.0)};
    apply_source(action, "code", &m, true);
}

void Input::action_release(const std::string& action) {
    if (!InputMap::singleton().has_action(action)) {
        InputMap::singleton().report_unknown(action);
        return;
    }
    // Only the hold made from code is dropped; a key or pad still holding the action keeps it
    // pressed.
    apply_source(action, "code", nullptr, false);
}

// ------------------------------------------------------------ devices

bool Input::is_key_pressed(int keycode) { return st().keys.count(keycode) > 0; }
bool Input::is_physical_key_pressed(int scancode) { return st().scancodes.count(scancode) > 0; }
bool Input::is_mouse_button_pressed(int button) { return (st().mouse_mask & mouse_button_bit(button)) != 0; }
int Input::get_mouse_button_mask() { return st().mouse_mask; }
Vector2 Input::get_mouse_position() { return st().mouse_pos; }

bool Input::is_joy_button_pressed(int device, int button) { return st().joy_buttons.count({device, button}) > 0; }

// An axis that has not reported yet reads as 0.
double Input::get_joy_axis(int device, int axis) {
    auto& axes = st().joy_axes;
    auto it = axes.find({device, axis});
    return it == axes.end() ? 0.0 : it->second;
}

std::vector<int> Input::get_connected_joypads() {
    std::vector<int> out;
    for (const auto& [dev, _] : st().pads) out.push_back(dev);
    return out;
}

std::string Input::get_joy_name(int device) {
    auto& pads = st().pads;
    auto it = pads.find(device);
    return it == pads.end() ? "" : it->second;
}

void Input::joy_connection(int device, bool connected, const std::string& name) {
    InputState& s = st();
    bool had = s.pads.count(device) > 0;
    if (connected) {
        s.pads[device] = name;
        // A repeated connection updates the name but emits no signal.
        if (had) return;
    } else {
        if (!had) return;
        s.pads.erase(device);
        // Runs before the signal, so listeners already find the pad's buttons, axes and action
        // holds gone.
        release_device(device);
    }
    joy_connection_changed.emit(device, connected);
}

// ------------------------------------------------------------ InputEvent helpers

bool InputEvent::is_action(const std::string& action) const {
    return InputMap::singleton().event_is_action(*this, action);
}

bool InputEvent::is_action_pressed(const std::string& action, bool allow_echo) const {
    ActionMatch m;
    if (!InputMap::singleton().event_is_action(*this, action, false, &m)) return false;
    return m.pressed && (allow_echo || !is_echo());
}

// True for a matching event that is not pressed; it does not check that the action was held
// before.
bool InputEvent::is_action_released(const std::string& action) const {
    ActionMatch m;
    if (!InputMap::singleton().event_is_action(*this, action, false, &m)) return false;
    return !m.pressed;
}

double InputEvent::get_action_strength(const std::string& action) const {
    ActionMatch m;
    if (!InputMap::singleton().event_is_action(*this, action, false, &m)) return 0.0;
    return m.strength;
}

}  // namespace mv
