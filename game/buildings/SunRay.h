// The kitchen's sun phase: the two mirrors on their rails, the ray from the sun that they
// carry to the pot, and the ruler game that pays a bonus unit for a press while its rolling
// ball stands on a target. The phase's operations are the kitchen panel's (SunRay.cpp); here
// are its own nodes and the ray's path as plain geometry.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/render/Transform2D.h"
#include "engine/ui/Range.h"
#include "engine/ui/TextureRect.h"

namespace mv {
class Area2D;
class PhysicsWorld2D;
class CanvasLayer;
}  // namespace mv

namespace miravel {

class KitchenPanel;

// A mirror's rail: a vertical range whose child `mirror` rides up and down with the value
// (the maximum at the top), dragged by the mirror or anywhere on the rail.
class MirrorSlider : public mv::Range {
public:
    static constexpr double kMirrorHeight = 80;
    explicit MirrorSlider(std::string name = "MirrorSlider");

    bool is_editable() const { return editable_; }
    void set_editable(bool on);
    bool is_dragging() const { return dragging_; }
    // The mirror's top inside the rail for the current value.
    double mirror_y() const;
    double mirror_y_for(double value) const;

    mv::Signal<> drag_started;
    mv::Signal<bool> drag_ended;  // the value changed during the drag

    void gui_input(const mv::InputEvent& ev) override;

private:
    double value_at(double y) const;
    bool editable_ = true;
    bool dragging_ = false;
    double grab_dy_ = 0;
    double start_value_ = 0;
};

// One traced ray: its corners in canvas space, what each stretch met, and whether it reached
// the pot. A stretch that meets nothing ends at the edge of `bounds`.
struct SunPath {
    std::vector<mv::Vector2> points;
    std::vector<mv::Area2D*> hits;  // per stretch after the first point; null at the edge
    bool reachedpot = false;
};

// From `start` at `angle` (radians, y down): the first stretch, then one reflection off an
// upright mirror (angle π - a, leaving out the mirror just met), then straight to `target`.
// A stretch ending on an area whose name holds "wall", or on nothing, ends the ray.
SunPath tracesunray(const mv::PhysicsWorld2D& world, const mv::CanvasLayer* canvas, mv::Vector2 start, double angle,
                    mv::Vector2 target, const mv::Rect2& bounds, double reach, uint32_t layer);

// Where a ray from `from` along `dir` leaves `bounds` (from inside); `from` when it is outside.
mv::Vector2 leavebounds(mv::Vector2 from, mv::Vector2 dir, const mv::Rect2& bounds);

// The ruler's ball: light green over a target, light pink elsewhere.
class RulerBall : public mv::TextureRect {
public:
    static inline const mv::Color kOnTarget{0x90 / 255.0, 0xEE / 255.0, 0x90 / 255.0, 1};
    static inline const mv::Color kOffTarget{0xFF / 255.0, 0xB6 / 255.0, 0xC1 / 255.0, 1};
    explicit RulerBall(std::string name = "rulerball");
    void _on_ballarea_area_entered(mv::Area2D* area);
    void _on_ballarea_area_exited(mv::Area2D* area);
    bool ontarget() const;
};

class RulerGame : public mv::Control {
public:
    static constexpr double kRollLength = 2.4;  // one way and back, at speed 1
    explicit RulerGame(std::string name = "Ruler");

    KitchenPanel* kitchennode = nullptr;
    bool turning = false;

    void startplaying();
    void stopplaying();
    void _on_rulerclick_pressed();
    double rollspeed() const;

    void ready() override;
    void physics_process(double dt) override;

private:
    mv::Task beginplaying();
    mv::Task award();
    bool playing_ = false;
};

}  // namespace miravel
