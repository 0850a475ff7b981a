/*
 * Makes a zone building clickable and lays out its picture. A left press goes to `click_`, and the
 * release asks GameState for the selection only if `click_` accepts it, the status is "game" and
 * nothing is selected. objectselected() passes the outcome on through `opened`.
 */
#include "game/zones/ZoneBuilding.h"

#include "engine/physics/CollisionShape2D.h"
#include "engine/render/Sprite.h"
#include "game/core/GameState.h"

namespace miravel {

ZoneBuilding::ZoneBuilding(std::string name) : mv::Area2D(std::move(name)) {
    add_to_group("building");
    input_event.connect(this, [this](const mv::InputEvent& ev, int) {
        auto* mb = ev.as<mv::InputEventMouseButton>();
        if (!mb || mb->button_index != mv::MOUSE_BUTTON_LEFT) return;
        GameState& gs = gamestate();
        if (mb->pressed) {
            click_.press(gs, mb->position);
            return;
        }
        // A drag of the view that starts or ends on a building stays a drag.
        if (!click_.release(mb->position)) return;
        if (gs.gamestatus != "game" || gs.selectedobject) return;
        gs.objectselection(this);
    });
}

void ZoneBuilding::setup(const std::string& picture, mv::Vector2 click) {
    auto* sprite = create_child<mv::Sprite>("Sprite");
    sprite->set_texture_path(picture);
    sprite->set_centered(false);
    // A picture of 200 by 120 gets the offset (-100, -104), which leaves 16 pixels of it below the
    // building's point.
    if (const mv::TextureRef& t = sprite->get_texture())
        sprite->set_offset({-t->width() / 2.0, -t->height() + kFoot});
    auto* shape = create_child<mv::CollisionShape2D>("Shape", mv::Shape2D::rectangle(click));
    shape->set_position({0, -click.y / 2});
}

void ZoneBuilding::objectselected() { opened.emit(); }

}  // namespace miravel
