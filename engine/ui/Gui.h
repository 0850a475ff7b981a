// Routes input to controls. Installed as SceneTree::gui_input; answers true when a
// control took the event, so the world does not get it.
//
//  - Pointer events go to the topmost visible control under the pointer (canvas layers by
//    layer, then z index, then tree order, last drawn first), skipping mouse filter Ignore
//    and points outside clipping ancestors. The event bubbles to the parent controls until
//    one accepts it or a Stop control is reached; Pass controls let it go on, and when no
//    Stop control nor accept_event() took it the world gets it.
//  - A press captures the pointer: motion and the release go to the control that got the
//    press (buttons press on release inside). Wheel events go to the control under the
//    pointer and bubble past Stop controls to a scroll container, unless accepted.
//  - Hover follows the pointer: mouse_exited on the old control, mouse_entered on the new.
//  - Keys, text, joypad and actions go to the focused control and bubble up; when nobody
//    accepts them, Tab / Shift+Tab and the arrows or d-pad move the focus.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/SceneTree.h"
#include "engine/ui/Control.h"

namespace mv {

class Gui : public TreeExtension {
public:
    // Made by the tree (SceneTree::ext); use of().
    explicit Gui(SceneTree& tree);

    // The GUI state of a tree, made on first use; nullptr for a null tree.
    static Gui* of(SceneTree* tree) { return tree ? &tree->ext<Gui>() : nullptr; }

    bool input(const InputEvent& ev);

    Control* get_focus_owner() const { return focus_.get(); }
    Control* get_hovered() const { return hover_.get(); }
    Control* get_mouse_capture() const { return capture_.get(); }
    Vector2 get_mouse_position() const { return mouse_; }
    // Topmost control under an output-pixel point that takes the pointer (nullptr if none).
    Control* control_at(Vector2 screen) const;

    // Engine use (Control's focus and event calls).
    void set_focus(Control* c);
    void drop_focus(Control* c);  // only when c has it
    void accept_event() { accepted_ = true; }
    bool is_event_accepted() const { return accepted_; }
    void control_leaving(Control* c);
    bool move_focus(Control* to);

    // Drops the cached drawing order (made again at the next pointer event). Done on
    // every frame and whenever nodes join or leave the tree.
    void invalidate_order() { order_dirty_ = true; }

private:
    const std::vector<Ref<Control>>& drawing_order() const;
    bool pointer_event(const InputEvent& ev);
    bool focus_event(const InputEvent& ev);
    bool navigate(const InputEvent& ev);
    void update_hover(Control* over);
    // Sends ev to c and its parents as described above; true when taken.
    bool deliver(const InputEvent& ev, Control* target, bool pointer, bool wheel);

    SceneTree* tree_;
    Ref<Control> focus_;
    Ref<Control> hover_;
    Ref<Control> capture_;
    int capture_buttons_ = 0;
    Vector2 mouse_;
    bool accepted_ = false;
    mutable std::vector<Ref<Control>> order_;  // controls, first drawn first
    mutable bool order_dirty_ = true;
};

// Sets tree.gui_input to the tree's Gui.
void install_gui(SceneTree& tree);

}  // namespace mv
