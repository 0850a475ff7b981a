/*
 * Decides which control receives each input event and offers it up the chain of parents until
 * something takes it. Pointer events are hit-tested against a cached drawing order; the rest,
 * touches aside, starts at the focused control and, if not accepted, may move the focus. Focus,
 * hover and capture persist between events. Handlers run in the middle of these steps and can
 * change that state or remove controls, so it is looked up again after them.
 */
#include "engine/ui/Gui.h"

#include <algorithm>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/render/CanvasLayer.h"

namespace mv {

namespace {

// Sort key of one control: layer 1 with z 0 is drawn after layer 0 with z 5, as the layer outranks
// z. seq settles equal pairs.
struct Candidate {
    int layer;
    int z;
    size_t seq;
    Control* control;
};

// Controls in drawing order: by canvas layer (the world is 0), z index, then tree order.
void gather(Node* n, int layer, std::vector<Candidate>& out) {
    // Hidden parts are kept: visibility is checked when hit, as it changes without notice.
    if (auto* cl = dynamic_cast<CanvasLayer*>(n)) {
        layer = cl->get_layer();
    } else if (auto* c = dynamic_cast<Control*>(n)) {
        // out.size() is read before the push, so seq counts 0, 1, 2 with a parent ahead of its
        // children; at equal z a child therefore lies above its parent.
        out.push_back({layer, c->get_absolute_z_index(), out.size(), c});
    }
    for (Node* k : n->get_children()) gather(k, layer, out);
}

bool clipped_away(const Control* c, Vector2 screen) {
    // Starts at the parent, since control_at() tests the control's own bounds. Each ancestor
    // checks the point in its own space.
    for (Control* p = c->get_parent_control(); p; p = p->get_parent_control())
        if (p->is_clipping_contents() && !Rect2(Vector2(), p->get_size()).has_point(p->screen_to_local(screen)))
            return true;
    return false;
}

// Factor from screen lengths to local ones, taken from the x scale: a control drawn at 2 gives
// 0.5, so 10 pixels become 5 units. A zero scale gives 1.
double relative_scale(const Control* c) {
    const Vector2 s = c->get_global_transform_with_canvas().get_scale();
    return s.x != 0.0 ? 1.0 / std::abs(s.x) : 1.0;
}

}  // namespace

void install_gui(SceneTree& tree) {
    Gui* g = Gui::of(&tree);
    tree.gui_input = [g](const InputEvent& ev) { return g->input(ev); };
}

Gui::Gui(SceneTree& tree) : tree_(&tree) {
    // Walking a big world for every mouse motion would be slow; the order is kept for
    // the frame. Moves of siblings and z changes show from the next frame on.
    tree.node_added.connect(this, [this](Node*) { order_dirty_ = true; });
    tree.node_removed.connect(this, [this](Node*) { order_dirty_ = true; });
    tree.process_frame.connect(this, [this] { order_dirty_ = true; });
}

const std::vector<Ref<Control>>& Gui::drawing_order() const {
    if (!order_dirty_) return order_;
    order_dirty_ = false;
    std::vector<Candidate> all;
    gather(tree_->root(), 0, all);
    std::stable_sort(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.z != b.z) return a.z < b.z;
        return a.seq < b.seq;
    });
    order_.clear();
    order_.reserve(all.size());
    // Held as Ref, not as bare pointers, because an entry can outlive its control until the next
    // rebuild; control_at() skips those that come back null.
    for (const auto& c : all) order_.emplace_back(c.control);
    return order_;
}

Control* Gui::control_at(Vector2 screen) const {
    const auto& order = drawing_order();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Control* c = it->get();
        if (!c || !c->is_inside_tree() || c->get_mouse_filter() == MouseFilter::Ignore) continue;
        if (!c->has_point(c->screen_to_local(screen))) continue;
        if (!c->is_visible_in_tree()) continue;
        if (clipped_away(c, screen)) continue;
        return c;
    }
    return nullptr;
}

bool Gui::input(const InputEvent& ev) {
    if (ev.is<InputEventMouseButton>() || ev.is<InputEventMouseMotion>()) return pointer_event(ev);
    // Touches also arrive as mouse events; taking both would act twice.
    if (ev.is<InputEventScreenTouch>() || ev.is<InputEventScreenDrag>()) return false;
    return focus_event(ev);
}

void Gui::update_hover(Control* over) {
    if (over == hover_.get()) return;
    Ref<Control> old = hover_;
    // Set before the exit handlers, so get_hovered() already gives the new control inside them. If
    // they change the hover again, the check below skips the outdated enter call.
    hover_ = over;
    if (Control* o = old.get()) {
        o->hover_changed(false);
        o->mouse_exited.emit();
    }
    if (over && hover_.get() == over) {
        over->hover_changed(true);
        over->mouse_entered.emit();
    }
}

bool Gui::pointer_event(const InputEvent& ev) {
    if (!ev.has_pointer_position()) return false;  // made-up presses are for the world
    const Vector2 pos = ev.pointer_position();
    mouse_ = pos;
    const bool captured = capture_buttons_ != 0 && capture_.get() != nullptr;
    // While a button is held, hover stays with the capturing control even when the pointer has
    // left it; others get no mouse_entered until the release.
    Control* over = captured ? capture_.get() : control_at(pos);
    update_hover(over);

    const auto* mb = ev.as<InputEventMouseButton>();
    if (!mb) return over ? deliver(ev, over, true, false) : false;

    if (mb->is_wheel()) {
        Control* target = captured ? control_at(pos) : over;
        return target ? deliver(ev, target, true, true) : false;
    }

    const int bit = mouse_button_bit(mb->button_index);
    if (mb->pressed) {
        if (!captured) {
            // With no control here the press goes to the world. A further button pressed during a
            // capture skips this and goes to the same control.
            capture_ = over;
            capture_buttons_ = 0;
        }
        Control* target = capture_.get();
        if (!target) return false;
        capture_buttons_ |= bit;
        if (mb->button_index == MOUSE_BUTTON_LEFT) {
            // Focus goes to the first focusable control up to where the click stops.
            for (Control* c = target; c; c = c->get_parent_control()) {
                if (c->get_focus_mode() != FocusMode::None) {
                    // A focusable control that cannot take focus now still ends the search; its
                    // parents are not tried.
                    if (c->can_take_focus()) c->grab_focus();
                    break;
                }
                if (c->get_mouse_filter() == MouseFilter::Stop) break;
            }
        }
        return deliver(ev, target, true, false);
    }

    // A release reaches controls only when a control got the press.
    Control* target = capture_.get();
    // Cleared before delivery, while capture_ stays set so the handler still finds it. With left
    // and right held, releasing left leaves right's bit and the capture goes on.
    capture_buttons_ &= ~bit;
    bool taken = false;
    if (target) taken = deliver(ev, target, true, false);
    if (capture_buttons_ == 0 || !capture_.get()) {
        capture_.reset();
        capture_buttons_ = 0;
        // Hover was pinned to the capturing control, so look up what is under the pointer now.
        update_hover(control_at(pos));
    }
    return taken;
}

bool Gui::deliver(const InputEvent& ev, Control* target, bool pointer, bool wheel) {
    accepted_ = false;
    bool stopped = false;
    Ref<Control> c = target;
    while (Control* ctl = c.get()) {
        // The filter concerns pointer events only: a focused control set to Ignore still gets
        // keys. An ignoring parent is passed over and the climb continues.
        const bool ignore = pointer && ctl->get_mouse_filter() == MouseFilter::Ignore;
        if (!ignore) {
            if (pointer) {
                auto local = ev.xformed([ctl](Vector2 p) { return ctl->screen_to_local(p); }, relative_scale(ctl));
                ctl->gui_input_signal.emit(*local);
                if (c.get() && !accepted_) ctl->gui_input(*local);
            } else {
                ctl->gui_input_signal.emit(ev);
                if (c.get() && !accepted_) ctl->gui_input(ev);
            }
        }
        if (accepted_ || !c.get() || !ctl->is_inside_tree()) break;
        if (pointer && !ignore && ctl->get_mouse_filter() == MouseFilter::Stop) {
            // Remembered for the result: a wheel that nobody above accepts still counts as taken,
            // so the world does not get it.
            stopped = true;
            if (!wheel) break;  // a wheel still looks for a scroll container above
        }
        c = ctl->get_parent_control();
    }
    const bool taken = accepted_ || stopped;
    accepted_ = false;
    return taken;
}

bool Gui::focus_event(const InputEvent& ev) {
    Control* f = focus_.get();
    if (f && !f->is_visible_in_tree()) {
        // Focus held by a hidden control is given up here, at the next event, and that event goes
        // to the world.
        drop_focus(f);
        f = nullptr;
    }
    if (!f) return false;
    if (deliver(ev, f, false, false)) return true;
    return navigate(ev);
}

bool Gui::navigate(const InputEvent& ev) {
    // Read again, as the handlers in deliver() may have moved or dropped the focus.
    Control* f = focus_.get();
    if (!f || !ev.is_pressed()) return false;
    Control* to = nullptr;
    bool handled = false;
    if (const auto* k = ev.as<InputEventKey>()) {
        handled = true;
        switch (k->keycode) {
            case SDLK_TAB: to = k->mods.shift ? f->find_prev_valid_focus() : f->find_next_valid_focus(); break;
            case SDLK_LEFT: to = f->find_focus_neighbour(SIDE_LEFT); break;
            case SDLK_RIGHT: to = f->find_focus_neighbour(SIDE_RIGHT); break;
            case SDLK_UP: to = f->find_focus_neighbour(SIDE_TOP); break;
            case SDLK_DOWN: to = f->find_focus_neighbour(SIDE_BOTTOM); break;
            default: handled = false;
        }
    } else if (const auto* j = ev.as<InputEventJoypadButton>()) {
        handled = true;
        switch (j->button_index) {
            case JOY_BUTTON_DPAD_LEFT: to = f->find_focus_neighbour(SIDE_LEFT); break;
            case JOY_BUTTON_DPAD_RIGHT: to = f->find_focus_neighbour(SIDE_RIGHT); break;
            case JOY_BUTTON_DPAD_UP: to = f->find_focus_neighbour(SIDE_TOP); break;
            case JOY_BUTTON_DPAD_DOWN: to = f->find_focus_neighbour(SIDE_BOTTOM); break;
            default: handled = false;
        }
    }
    if (!handled || !to) return false;
    return move_focus(to);
}

bool Gui::move_focus(Control* to) {
    if (!to || !to->can_take_focus()) return false;
    to->grab_focus();
    return focus_.get() == to;
}

void Gui::set_focus(Control* c) {
    if (!c || focus_.get() == c) return;
    Ref<Control> old = focus_;
    focus_ = c;
    if (Control* o = old.get()) {
        o->focus_changed(false);
        o->focus_exited.emit();
    }
    if (focus_.get() == c) {
        c->focus_changed(true);
        c->focus_entered.emit();
    }
}

void Gui::drop_focus(Control* c) {
    if (!c || focus_.get() != c) return;
    focus_.reset();
    c->focus_changed(false);
    c->focus_exited.emit();
}

void Gui::control_leaving(Control* c) {
    // Covers the whole subtree: removing a dialog also takes focus, capture and hover from a
    // button inside it.
    auto covers = [c](Control* x) { return x && (x == c || c->is_ancestor_of(x)); };
    if (covers(focus_.get())) drop_focus(focus_.get());
    if (covers(capture_.get())) {
        capture_.reset();
        capture_buttons_ = 0;
    }
    if (Control* h = hover_.get(); covers(h)) {
        hover_.reset();
        h->hover_changed(false);
        h->mouse_exited.emit();
    }
}

}  // namespace mv
