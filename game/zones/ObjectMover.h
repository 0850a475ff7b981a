// `objectmover`: the drag component every placeable object adds as its child "objectmover".
// It hands clicks on its object to the click arbitration, starts and ends carrying, and while
// switched on (physics processing) moves the carried object with the pointer or the pad
// cursor inside the camera's limits, snapping it to the lattice when the object has a grid.
// It is off when made; the object's objectselected switches it on, objectunselected off.
#pragma once

#include <string>

#include "engine/input/InputEvent.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Node2D.h"
#include "engine/render/Sprite.h"

namespace miravel {

class IPlaceable;

class ObjectMover : public mv::Node2D {
public:
    static constexpr const char* scene = "Objects/objectmover";
    // Window margins of the carry step, in pixels.
    static constexpr double limitinset = 150;  // from the camera's limits
    static constexpr double edgezone = 50;     // the pointer this near an edge scrolls the view
    static constexpr double farclick = 300;    // a click this far from the carried object is refused

    explicit ObjectMover(std::string name = "objectmover");

    mv::Ref<mv::Node2D> myobject;  // the parent, also an IPlaceable
    mv::Ref<mv::Sprite> thesprite;
    mv::Ref<mv::Node2D> topleft;
    mv::Ref<mv::Node2D> bottomright;
    mv::Ref<mv::Camera2D> cam;

    // A pointer event on the object's area, or a made-up pad confirm press from the pad cursor.
    void _on_object_input_event(const mv::InputEvent& ev, int shape = 0);
    // One carry step: overlap test, follow the pointer or pad cursor, clamp, snap.
    void carrystep();

    void ready() override;
    void physics_process(double dt) override;

    // The confirm action of the pad in this edition ("padB" on the Switch).
    static std::string confirmaction();
    static void register_scene();

private:
    IPlaceable* placeable() const;
    mv::Camera2D* camera();
    void startdrag(IPlaceable& obj, mv::Vector2 pointer);
    void padclick(const mv::InputEvent& ev, IPlaceable& obj);
    void mouseclick(const mv::InputEvent& ev, IPlaceable& obj);
    mv::Vector2 padtarget(IPlaceable& obj, mv::Camera2D& c);
    mv::Vector2 pointertarget(IPlaceable& obj, mv::Camera2D& c);
    void enddrag(IPlaceable& obj);

    // A carry held with the left button: its release may land beside the object (the object
    // stays inside the view and on the lattice), so the carry step watches the button too.
    bool helddrag_ = false;
    bool carrying_ = false;  // dragging on the last carry step
};

}  // namespace miravel
