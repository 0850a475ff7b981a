/*
 * Turns a left click on a building's click area into an open panel under Game/UI. building_input
 * pairs a press with a release through click_ and hands the building to the game state's
 * objectselection; objectselected then runs the gates, the walk to the door and addpanel. ready
 * wires the signals before it calls onenter, so subclasses set themselves up on a building that
 * already listens. Apart from clicks, a timer drives idle moves, and playpart keeps in pending_
 * what a character part does after its move.
 */
#include "game/buildings/ProductionBuilding.h"

#include "engine/core/Console.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneTree.h"
#include "engine/core/Timer.h"
#include "engine/physics/Area2D.h"
#include "engine/platform/OS.h"
#include "engine/render/Sprite.h"
#include "game/core/GameState.h"

namespace miravel {

int64_t gameminutes() {
    const GameState& gs = gamestate();
    // Day 2 at 03:05 gives 2 * 1440 + 3 * 60 + 5 = 3065. The cast widens the day before the
    // multiplication, so a long game cannot overflow an int there.
    return gs.minutes + gs.hour * 60 + static_cast<int64_t>(gs.dayingame) * 1440;
}

ProductionBuilding::ProductionBuilding(std::string name) : mv::Node2D(std::move(name)) { add_to_group("building"); }

void ProductionBuilding::ready() {
    if (auto* area = get_node_as<mv::Area2D>("clickarea")) {
        area->add_to_group("building");
        area->input_event.connect(this, [this](const mv::InputEvent& ev, int shape) { building_input(ev, shape); });
    } else {
        mv::print_line("buildings: " + name() + " has no click area");
    }
    auto* timer = get_node_as<mv::Timer>("animtimer");
    if (!timer) timer = get_node_as<mv::Timer>("Timer");
    if (timer) timer->timeout.connect(this, [this] { _on_animtimer_timeout(); });
    onenter();
}

bool ProductionBuilding::clickgate(const mv::InputEventMouseButton&) { return true; }

void ProductionBuilding::building_input(const mv::InputEvent& ev, int) {
    auto* mb = ev.as<mv::InputEventMouseButton>();
    if (!mb || mb->button_index != mv::MOUSE_BUTTON_LEFT) return;
    // The gate is asked for the release as well as the press, so an override must answer for both.
    if (!clickgate(*mb)) return;
    if (mb->pressed) {
        clickpos = mb->position;
        click_.press(gamestate(), mb->position);
        return;
    }
    if (click_.release(mb->position)) gamestate().objectselection(this);
}

void ProductionBuilding::objectselected() {
    GameState& gs = gamestate();
    if (!gatebefore()) return;
    if (gs.selectedobject || gs.gamestatus != "game") return;
    if (!gateafter()) return;
    // Checked before the walk, so a building without a registered panel neither moves the player
    // nor turns the editor off.
    if (!mv::SceneRegistry::has(panelscene)) {
        mv::print_line("buildings: " + name() + ": its panel " + panelscene + " is not built yet");
        return;
    }
    if (gs.editoron) gs.editorOFF.emit();
    walkhere();
    afterwalk();
    if (boosts() && mv::OS::get_name() == "NX") gs.switchboost(true);
    addpanel(panelscene);
}

void ProductionBuilding::walkhere(bool turn) {
    GameState& gs = gamestate();
    if (auto* at = get_node_as<mv::Node2D>("walktopos")) gs.walktoobject.emit(at->get_global_position());
    if (turn) gs.playerdir.emit(facing);
}

mv::Node* ProductionBuilding::addpanel(const std::string& scene) {
    mv::SceneTree* tree = get_tree();
    mv::Node* ui = tree ? tree->get_node("Game/UI") : nullptr;
    if (!ui) {
        mv::print_line("buildings: " + name() + ": no Game/UI to open " + scene + " in");
        return nullptr;
    }
    if (!mv::SceneRegistry::has(scene)) {
        mv::print_line("buildings: " + name() + ": its panel " + scene + " is not built yet");
        return nullptr;
    }
    return ui->add_child(mv::SceneRegistry::make(scene));
}

void ProductionBuilding::setpicture(const std::string& path) {
    if (auto* s = get_node_as<mv::Sprite>("building")) s->set_texture_path(path);
}

void ProductionBuilding::showpart(const std::string& path, bool on) {
    if (auto* item = get_node_as<mv::CanvasItem>(path)) item->set_visible(on);
}

void ProductionBuilding::playpart(const std::string& part, const std::string& anim, const std::string& after,
                                  const std::string& showafter) {
    auto* s = get_node_as<mv::AnimatedSprite>(part);
    if (!s || !s->has_animation(anim)) return;
    if (!pending_.count(part)) {
        // One connection per part: when a one-shot move ends, the part settles into its idle
        // loop and the eyes come back.
        s->animation_finished.connect(this, [this, part, s] {
            auto it = pending_.find(part);
            // An emptied anim means the move was already settled; a different current animation
            // means this end belongs to something else.
            if (it == pending_.end() || it->second.anim.empty() || s->get_animation() != it->second.anim) return;
            // Copied first, because the reset on the next line empties the strings still needed
            // below.
            const Pending p = it->second;
            it->second = {};
            if (!p.showafter.empty()) {
                auto* eyes = get_node_as<mv::AnimatedSprite>(p.showafter);
                // When the showafter part has the `after` animation, that part plays it and this
                // one stays where its move ended. Otherwise the part is just shown and this one
                // goes on to `after`.
                if (eyes && eyes->has_animation(p.after)) {
                    eyes->play(p.after);
                    eyes->show();
                    return;
                }
                showpart(p.showafter, true);
            }
            if (s->has_animation(p.after)) s->play(p.after);
        });
    }
    // Recorded before play, so the end of the move finds its record.
    pending_[part] = {anim, after, showafter};
    s->play(anim);
}

void ProductionBuilding::_on_animtimer_timeout() {
    // Nobody to move while the character has not come yet: no draw either.
    auto* who = idlecharacter.empty() ? nullptr : get_node_as<mv::CanvasItem>(idlecharacter);
    if (!who || !who->is_visible()) return;
    if (gamestate().diceroll(1) == 0) idlemove();
}

}  // namespace miravel
