/*
 * Reads the live scene tree to find places worth clicking and to name the current screen.
 * find_targets() walks the controls and asks the Gui which one is topmost at a drawn point, then
 * adds physics areas with a shape whose centre no control covers. pick() chooses among the
 * results, and screen_name() walks the same tree for large controls. Points and picks draw from
 * the caller's generator, so calling them moves its sequence on.
 */
#include "soak/Targets.h"

#include <algorithm>
#include <set>

#include "engine/physics/Area2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/CanvasLayer.h"
#include "engine/ui/Control.h"
#include "engine/ui/Gui.h"

namespace miravel::soak {

namespace {

// Controls fully faded out are there but not seen.
constexpr double kSeen = 0.05;

template <class F>
void walk(mv::Node* from, F&& visit) {
    if (!from) return;
    std::vector<mv::Node*> stack{from};
    while (!stack.empty()) {
        mv::Node* n = stack.back();
        stack.pop_back();
        visit(n);
        const auto& kids = n->get_children();
        // Pushed in reverse so that the first child is popped first: a parent is visited, then its
        // children in order.
        stack.insert(stack.end(), kids.rbegin(), kids.rend());
    }
}

mv::Vector2 inside(const mv::Rect2& r, mv::Rng& rng) {
    // Away from the edges, where a player aims.
    return {r.position.x + r.size.x * rng.randf_range(0.2, 0.8), r.position.y + r.size.y * rng.randf_range(0.2, 0.8)};
}

}  // namespace

const Target* Targets::pick(mv::Rng& rng) const {
    if (empty()) return nullptr;
    const bool control = areas.empty() || (!controls.empty() && rng.randf() < 0.5);
    const auto& from = control ? controls : areas;
    // Both bounds of the draw are inclusive, hence the minus 1.
    return &from[static_cast<size_t>(rng.randi_range(0, static_cast<int64_t>(from.size()) - 1))];
}

Targets find_targets(mv::SceneTree& tree, mv::Vector2 screen, mv::Rng& rng) {
    Targets out;
    const mv::Rect2 view(mv::Vector2(), screen);
    mv::Gui* gui = mv::Gui::of(&tree);
    walk(tree.root(), [&](mv::Node* n) {
        auto* c = dynamic_cast<mv::Control*>(n);
        if (!c || c->get_mouse_filter() == mv::MouseFilter::Ignore || !c->is_visible_in_tree()) return;
        if (c->get_global_modulate().a < kSeen) return;
        const mv::Rect2 r = c->get_screen_rect().abs().intersection(view);
        if (r.size.x < 2 || r.size.y < 2) return;
        // One point is tried per control; a control that is covered just there is left out this
        // time.
        const mv::Vector2 at = inside(r, rng);
        if (gui && gui->control_at(at) != c) return;  // covered where it shows
        out.controls.push_back({at, c->get_path()});
    });
    if (auto* world = mv::PhysicsWorld2D::for_tree(&tree)) {
        for (mv::Area2D* a : world->areas()) {
            if (!a->is_inside_tree() || !a->is_input_pickable()) continue;
            for (mv::CollisionShape2D* s : a->shapes()) {
                // The first shape whose centre is on screen, inside the area and clear of controls
                // stands for the area, and the break keeps it to one entry.
                const mv::Rect2 b = s->placed().bounds;
                const mv::Vector2 at = a->get_canvas_transform().xform(b.center());
                if (!view.has_point(at) || !a->contains_point(b.center())) continue;
                if (gui && gui->control_at(at)) continue;  // a control takes the pointer there
                out.areas.push_back({at, a->get_path()});
                break;
            }
        }
    }
    return out;
}

std::string screen_name(mv::SceneTree& tree, mv::Vector2 screen, const std::string& zone) {
    mv::Node* scene = tree.current_scene();
    std::string name = (scene ? scene->name() : std::string("(no scene)")) + " " + zone;
    std::set<std::string> shown;
    // At 1280 by 720 this is 73728 pixels, a square of about 271 by 271.
    const double big = screen.x * screen.y * 0.08;
    walk(tree.root(), [&](mv::Node* n) {
        auto* c = dynamic_cast<mv::Control*>(n);
        // A control directly under another control is passed over, so the inner parts of a panel
        // are not named.
        if (!c || dynamic_cast<mv::Control*>(c->get_parent()) || !c->is_visible_in_tree()) return;
        if (c->get_global_modulate().a < kSeen) return;
        if (c->get_screen_rect().abs().intersection(mv::Rect2(mv::Vector2(), screen)).area() < big) return;
        shown.insert(c->name());
    });
    // The set is sorted, so the same panels give the same text in whatever order the walk met
    // them.
    for (const std::string& s : shown) name += " +" + s;
    return name;
}

}  // namespace miravel::soak
