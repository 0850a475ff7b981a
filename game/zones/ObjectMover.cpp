/*
 * Turns input events on one placeable object into a carry, and moves that object while the carry
 * lasts. The event handler passes to a pad or a mouse path; both ask the game state for a
 * selection when nothing is selected, and the mouse path also keeps `dragging` and `dragoffset` on
 * the object. Each physics step then reads those two, works out a target from the mouse or the pad
 * cursor, and writes the object's position. None of it acts until ready has accepted the parent,
 * because placeable() gives nullptr while `myobject` is unset.
 */
#include "game/zones/ObjectMover.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/input/Input.h"
#include "engine/input/InputMap.h"
#include "engine/physics/Area2D.h"
#include "game/core/GameState.h"
#include "game/core/Hooks.h"
#include "game/core/Placeable.h"
#include "game/core/Visibility.h"
#include "game/zones/GridSystem.h"

namespace miravel {

namespace {

bool on_nx() { return hooks().os_name() == "NX"; }

void pointer_shape(mv::CursorShape shape) {
    if (!on_nx()) mv::Input::set_default_cursor_shape(shape);
}

// Clamped into [lo, hi]; a range turned inside out (a tiny window, a huge picture) gives lo
// rather than undefined behaviour.
double keepwithin(double v, double lo, double hi) { return std::max(lo, std::min(v, hi)); }

bool finite(mv::Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Accepts null, so the result of a failed event cast can be passed straight in.
bool is_left(const mv::InputEventMouseButton* mb) { return mb && mb->button_index == mv::MOUSE_BUTTON_LEFT; }

// The area that stands for an object in overlap tests: its "Obstaclearea", else itself.
mv::Area2D* overlaparea(mv::Node* obj) {
    if (auto* a = obj->get_node_as<mv::Area2D>("Obstaclearea")) return a;
    return dynamic_cast<mv::Area2D*>(obj);
}

}  // namespace

ObjectMover::ObjectMover(std::string name) : mv::Node2D(std::move(name)) {
    set_physics_process(false);  // switched on by whoever picks the object up
}

void ObjectMover::register_scene() {
    mv::SceneRegistry::add(scene, [] { return std::make_unique<ObjectMover>(); });
}

std::string ObjectMover::confirmaction() { return on_nx() ? "padB" : "padA"; }

// Looked up at every use and not cached, so callers must test the result each time.
IPlaceable* ObjectMover::placeable() const {
    mv::Node2D* n = myobject.get();
    return n ? dynamic_cast<IPlaceable*>(n) : nullptr;
}

// The lookup is repeated until a camera is found, so one that enters the tree after ready still
// gets picked up.
mv::Camera2D* ObjectMover::camera() {
    if (!cam && get_tree()) cam = get_tree()->get_node_as<mv::Camera2D>("Game/Camera");
    return cam.get();
}

void ObjectMover::ready() {
    auto* parent = dynamic_cast<mv::Node2D*>(get_parent());
    // When this test fails `myobject` stays unset and no event is connected, so the component
    // stays idle under a wrong parent.
    if (!parent || !dynamic_cast<IPlaceable*>(parent)) {
        mv::print_line("objectmover: " + (get_parent() ? get_parent()->name() : std::string("nothing")) +
                       " is not a placeable object");
        return;
    }
    myobject = parent;
    thesprite = parent->get_node_as<mv::Sprite>("Sprite");
    topleft = parent->get_node_as<mv::Node2D>("topleft");
    bottomright = parent->get_node_as<mv::Node2D>("bottomright");
    if (!thesprite) mv::print_line("objectmover: " + parent->name() + " has no Sprite");
    if (!bottomright) mv::print_line("objectmover: " + parent->name() + " has no bottomright marker");
    if (!camera()) mv::print_line("objectmover: no Game/Camera");
    // The pad's confirm button, when no binding has made it yet.
    auto& map = mv::InputMap::singleton();
    for (auto [action, button] : {std::pair{"padA", mv::JOY_BUTTON_A}, std::pair{"padB", mv::JOY_BUTTON_B}}) {
        // An action that already exists is left whole, which keeps its bindings and avoids adding
        // the button twice.
        if (map.has_action(action)) continue;
        map.add_action(action);
        map.action_add_event(action, mv::InputEventJoypadButton::make(mv::kAllDevices, button, true));
    }
    if (auto* area = dynamic_cast<mv::Area2D*>(parent)) {
        area->input_event.connect(this, [this](const mv::InputEvent& ev, int shape) { _on_object_input_event(ev, shape); });
    } else {
        mv::print_line("objectmover: " + parent->name() + " has no area for the pointer");
    }
}

void ObjectMover::_on_object_input_event(const mv::InputEvent& ev, int) {
    GameState& gs = gamestate();
    if (gs.gamestatus != "game" || !gs.editoron) return;
    IPlaceable* obj = placeable();
    if (!obj) return;
    if (gs.joypadon) padclick(ev, *obj);
    else mouseclick(ev, *obj);
}

// A press has two meanings. With nothing selected it selects this object; with this object being
// dragged it tries to put it down. A press while something is selected but this object is not
// dragged does nothing.
void ObjectMover::padclick(const mv::InputEvent& ev, IPlaceable& obj) {
    if (!ev.is<mv::InputEventJoypadButton>() || !ev.is_action_pressed(confirmaction())) return;
    GameState& gs = gamestate();
    mv::Camera2D* c = camera();
    if (!c) return;
    mv::Node2D* node = myobject.get();
    if (!gs.selectedobject) {
        // The offset from the object to the middle of the view, in world units: screen pixels
        // divided by the zoom. With the middle at x 640, the object at screen x 500 and zoom 2, it
        // is (640 - 500) / 2 = 70. padtarget subtracts it from the cursor's position again.
        const mv::Vector2 d =
            (c->get_viewport_size() * 0.5 - c->world_to_screen(node->get_global_position())) / c->get_zoom();
        gs.objectselection(node, d);
        // Written after the selection call, so this value stands whatever that call left in the
        // field.
        obj.dragoffset = d;
        return;
    }
    if (!obj.dragging) return;
    obj.manualplace();
    if (!obj.placeable) return;  // still in the way: stays carried
    set_node_visible(node->get_node("Menu"), false);
    gs.padcursorON.emit();
}

// Remembers which point of the object was grabbed, so pointertarget can keep that point under the
// pointer and the object does not jump to it by its origin. Without a camera nothing changes and
// `dragging` keeps its old value.
void ObjectMover::startdrag(IPlaceable& obj, mv::Vector2 pointer) {
    GameState& gs = gamestate();
    mv::Camera2D* c = camera();
    if (!c) return;
    obj.dragoffset = (pointer - c->world_to_screen(myobject->get_global_position())) / c->get_zoom();
    obj.dragging = true;
    gs.camdragon = false;
}

// Three cases, in order: nothing is selected, so a left press offers this object for selection;
// another object is selected, so the press is ignored or refused; this object is the selected one,
// so the event starts, moves or ends its carry.
void ObjectMover::mouseclick(const mv::InputEvent& ev, IPlaceable& obj) {
    GameState& gs = gamestate();
    mv::Node2D* node = myobject.get();
    mv::Node* selected = gs.selectedobject.get();
    const auto* mb = ev.as<mv::InputEventMouseButton>();

    if (!selected) {
        if (is_left(mb) && mb->pressed) gs.objectselection(node);
        return;
    }
    if (selected != node) {
        if (!is_left(mb) || !mb->pressed) return;
        mv::Area2D* theirs = overlaparea(selected);
        mv::Area2D* mine = dynamic_cast<mv::Area2D*>(node);
        mv::Area2D* myobstacle = node->get_node_as<mv::Area2D>("Obstaclearea");
        // Over the carried object: the click belongs to it.
        if (theirs && ((mine && theirs->shapes_overlap(*mine)) || (myobstacle && theirs->shapes_overlap(*myobstacle))))
            return;
        auto* other = dynamic_cast<mv::Node2D*>(selected);
        mv::Camera2D* c = camera();
        if (!other || !c || !mb->has_pointer_position()) return;
        // Measured in world units from the carried object's origin. With that object at (1000,
        // 500), a click at (1200, 500) is 200 away and passes silently, while one at (1400, 500)
        // is 400 away and brings the message.
        if (c->screen_to_world(mb->position).distance_to(other->get_global_position()) > farclick)
            gs.simplepopup.emit("Place existing object first.");
        return;
    }

    if (const auto* drag = ev.as<mv::InputEventScreenDrag>()) {
        // A carry begun here leaves `helddrag_` unset, so the carry step does not end it for want
        // of a pressed mouse button.
        if (!gs.mobilephone) startdrag(obj, drag->position);
    } else if (is_left(mb) && mb->pressed && !obj.dragging && mb->has_pointer_position()) {
        startdrag(obj, mb->position);
        // Copied from the object and not simply set to true, because startdrag may have returned
        // without a camera.
        helddrag_ = obj.dragging;
        if (obj.dragging) pointer_shape(mv::CursorShape::Move);
    } else if (is_left(mb) && !mb->pressed && obj.dragging) {
        enddrag(obj);
    }

    // A phone: a new touch while carrying grabs the object where the finger is.
    if (gs.mobilephone && mb && mb->has_pointer_position()) {
        // Runs after the chain above, which starts a drag only when none is going on. Here the
        // offset is taken afresh even for an object already being dragged.
        if (is_left(mb) && mb->pressed) {
            startdrag(obj, mb->position);
        } else if (is_left(mb) && !mb->pressed) {
            obj.dragging = false;
            gs.camdragon = true;
        }
    }
}

// Ends the dragging only; the object stays selected. The next carry step sees `dragging` false and
// brings the menu back if the object is not placed yet.
void ObjectMover::enddrag(IPlaceable& obj) {
    pointer_shape(mv::CursorShape::Arrow);
    obj.dragging = false;
    helddrag_ = false;
    gamestate().camdragon = true;
}

void ObjectMover::physics_process(double) { carrystep(); }

// The target in world coordinates; without a pad cursor it is the object's present position, so
// the object stays put. The right bound leaves room for the picture: with limit_right 2000 and the
// bottomright marker at x 80, x can reach 2000 - (80 + 120) = 1800.
mv::Vector2 ObjectMover::padtarget(IPlaceable& obj, mv::Camera2D& c) {
    GameState& gs = gamestate();
    auto* cursor = get_tree()->get_node_as<mv::Node2D>("Game/PadCursor");
    if (!cursor) return myobject->get_global_position();
    mv::Vector2 p = cursor->get_global_position() - obj.dragoffset;
    const double right = bottomright ? bottomright->get_position().x : 0.0;
    p.x = keepwithin(p.x, limitinset, c.limit_right - (right + 120));
    p.y = keepwithin(p.y, limitinset, c.limit_bottom - 100);
    gs.camdragon = true;
    // The stick keeps moving the hidden cursor.
    if (cursor->has_property("isactive")) cursor->set_property("isactive", true);
    return p;
}

// Clamps twice, first to the camera's limits and then to the visible part of the world. The second
// clamp has the last word, so the object stays on screen where the two ranges disagree.
mv::Vector2 ObjectMover::pointertarget(IPlaceable& obj, mv::Camera2D& c) {
    GameState& gs = gamestate();
    const mv::Vector2 mouse = mv::Input::get_mouse_position();
    mv::Vector2 p = c.screen_to_world(mouse) - obj.dragoffset;
    p.x = keepwithin(p.x, c.limit_left + limitinset, c.limit_right - limitinset);
    p.y = keepwithin(p.y, c.limit_top + limitinset, c.limit_bottom - limitinset);

    // Edge scrolling, judged in window pixels so it holds at every zoom.
    const mv::Vector2 window = c.get_viewport_size();
    // Sent again on every carry step while the pointer stays in the margin. The four tests are
    // independent, so a pointer in a corner scrolls both ways; in a window 1280 wide, the right
    // margin begins beyond x 1230.
    if (mouse.x < edgezone) gs.cameramove.emit(CameraMove::toward("left"));
    if (mouse.x > window.x - edgezone) gs.cameramove.emit(CameraMove::toward("right"));
    if (mouse.y < edgezone) gs.cameramove.emit(CameraMove::toward("top"));
    if (mouse.y > window.y - edgezone) gs.cameramove.emit(CameraMove::toward("bottom"));

    // On screen, with the picture's top inside the view.
    const mv::Vector2 view = window / c.get_zoom();
    const mv::Vector2 corner = c.screen_to_world({0, 0});
    const double height = thesprite ? thesprite->get_rect().size.y : 0.0;
    // World units from here on. A window 1280 wide at zoom 2 shows 640 units, so with the view's
    // left edge at 100, x is held between 150 and 690.
    p.x = keepwithin(p.x, corner.x + edgezone, corner.x + view.x - edgezone);
    p.y = keepwithin(p.y, corner.y + height, corner.y + view.y);
    return p;
}

void ObjectMover::carrystep() {
    if (gamestate().gamestatus != "game") return;
    IPlaceable* obj = placeable();
    if (!obj || !obj->dragging) {
        helddrag_ = false;
        // Let go while still carried (bought from the build bar, or after the move button hid
        // the menu): the menu comes back, so the object can be dropped, turned or sold.
        if (carrying_ && obj && !obj->placed) set_node_visible(myobject->get_node("Menu"), true);
        carrying_ = false;
        return;
    }
    carrying_ = true;
    // The pad is exempt because its carry does not depend on a held mouse button. Returning at
    // once leaves the object at its last carried position.
    if (helddrag_ && !gamestate().joypadon && !mv::Input::is_mouse_button_pressed(mv::MOUSE_BUTTON_LEFT)) {
        enddrag(*obj);
        return;
    }
    obj->checkoverlaps();
    obj = placeable();  // the test may have ended the carry
    mv::Camera2D* c = camera();
    if (!obj || !obj->dragging || !c) return;
    mv::Node2D* node = myobject.get();
    const mv::Vector2 p = gamestate().joypadon ? padtarget(*obj, *c) : pointertarget(*obj, *c);
    // The object keeps its last position when the target is not a finite number.
    if (!finite(p)) return;
    if (!obj->hasgrid) {
        node->set_global_position(p);
        return;
    }
    // The lattice runs through the origin of the object's layer.
    auto* layer = dynamic_cast<mv::Node2D*>(node->get_parent());
    // Unlike the gridless branch, which sets a world position, this one works in the parent's
    // space, as set_position expects. The grid gets the same snapped point, so the two agree.
    const mv::Vector2 snapped = GridSystem::dimsnap(layer ? layer->to_local(p) : p);
    node->set_position(snapped);
    if (GridSystem* g = obj->grid.get()) g->objpos = snapped;
}

}  // namespace miravel
