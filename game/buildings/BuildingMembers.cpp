/*
 * Gives each workshop its own gates, pictures and characters by overriding hooks of
 * ProductionBuilding. Who is shown is worked out from the techs and events in gamestate when
 * onenter runs, while methods such as firstencounter and jenappears make similar changes without
 * asking gamestate. Parts are reached by node path, so the names here must match the children
 * given to each building in its scene.
 */
#include "game/buildings/BuildingMembers.h"

#include "engine/core/AnimationPlayer.h"
#include "engine/core/SceneTree.h"
#include "engine/physics/Area2D.h"
#include "engine/ui/Control.h"
#include "game/core/GameState.h"
#include "game/story/NPC.h"

namespace miravel {

namespace {

bool has_tech(const char* t) { return mv::array_has(gamestate().tech, t); }
bool has_event(const char* e) { return mv::array_has(gamestate().events, e); }

void barks(mv::Node* who) {
    // A null or non-NPC node fails the cast and is ignored, so callers can pass the result of
    // get_node unchecked.
    if (auto* npc = dynamic_cast<NPC*>(who)) npc->checkbarks();
}

}  // namespace

// ---------------------------------------------------------------- Wetlands kitchen

WetlandsKitchen::WetlandsKitchen(std::string name) : ProductionBuilding(std::move(name)) {}

bool WetlandsKitchen::gateafter() {
    const GameState& gs = gamestate();
    // Refuses only while the tutorial is on and below step 27; step 27 itself passes.
    return !(gs.tutorialON && gs.tutosteps < 27);
}

void WetlandsKitchen::afterwalk() {
    gamestate().gamestatus = "kitchen";
    if (auto* anim = get_node_as<mv::AnimationPlayer>("AnimationPlayer")) {
        // The pulse changes the picture's scale and tint. Stopping it alone could leave the
        // kitchen enlarged in mid-beat; RESET puts both back.
        anim->stop();
        anim->play("RESET");
    }
}

void WetlandsKitchen::tutorialevent() {
    if (auto* anim = get_node_as<mv::AnimationPlayer>("AnimationPlayer")) anim->play("pulse");
}

// ---------------------------------------------------------------- papermill

Papermill::Papermill(std::string name) : ProductionBuilding(std::move(name)) { idlecharacter = "Jon"; }

bool Papermill::clickgate(const mv::InputEventMouseButton& ev) {
    if (has_tech("papermill")) return true;
    // Only the press raises the popup, so letting the button go does not raise it again.
    if (ev.pressed) gamestate().simplepopup.emit("no-building");
    return false;
}

// The scene is built with the open picture; without the tech showjon(false) puts the closed one in
// its place.
void Papermill::onenter() { showjon(has_tech("papermill")); }

void Papermill::showjon(bool on) {
    // The two branches are not mirror images: hiding Jon also closes the mill, but showing him
    // leaves the picture alone. That is why firstencounter calls showmill itself.
    if (on) {
        showpart("Jon", true);
        barks(get_node("Jon"));
    } else {
        hidemill();
        showpart("Jon", false);
    }
}

void Papermill::hidemill() { setpicture(kClosed); }
void Papermill::showmill() { setpicture(kOpen); }

void Papermill::firstencounter() {
    walkhere(false);
    showjon(true);
    showmill();
}

void Papermill::idlemove() {
    // The eyes are a separate part that does not follow the leaning bust, so they are hidden
    // before it moves.
    showpart("Jon/eyes", false);
    playpart("Jon/bust", "move", "idle", "Jon/eyes");
}

// ---------------------------------------------------------------- basketry

Basketry::Basketry(std::string name) : ProductionBuilding(std::move(name)) { idlecharacter = "Jen"; }

bool Basketry::clickgate(const mv::InputEventMouseButton&) { return has_event("meetjen"); }

void Basketry::onenter() {
    const bool jen = has_event("meetjen");
    if (jen) setpicture(kLit);
    showpart("Jen", jen);
    showpart("Lights", jen);
    if (has_event("photoquest")) photoboard();
    // Connected whether or not the board is on show yet, so a later call of photoboard() needs no
    // second connection. The handler checks visibility itself.
    if (auto* board = get_node_as<mv::Area2D>("photoboard/photoboardarea"))
        board->input_event.connect(this, [this](const mv::InputEvent& ev, int) { _on_photoboard_gui_input(ev); });
}

void Basketry::objectselected() {
    // With a pad, pressing on the building while the cursor rests on the board opens the board.
    auto* board = get_node_as<mv::CanvasItem>("photoboard");
    auto* area = get_node_as<mv::Area2D>("photoboard/photoboardarea");
    if (board && area && board->is_visible()) {
        for (mv::Area2D* a : area->get_overlapping_areas()) {
            // Matches a part of the name, so a cursor node with a prefix or suffix is recognised
            // too.
            if (a->name().find("Padcursor") != std::string::npos) {
                openphotoboard();
                return;
            }
        }
    }
    ProductionBuilding::objectselected();
}

void Basketry::jenappears() {
    setpicture(kLit);
    walkhere(false);
    showpart("Jen", true);
    showpart("Lights", true);
}

void Basketry::photoboard() { showpart("photoboard", true); }

void Basketry::openphotoboard() { addpanel("Billabong/buildings/basketrybong/photoboard"); }

void Basketry::_on_photoboard_gui_input(const mv::InputEvent& ev) {
    auto* mb = ev.as<mv::InputEventMouseButton>();
    auto* board = get_node_as<mv::CanvasItem>("photoboard");
    // The area keeps its connection while the board is hidden, so clicks on an invisible board
    // must be dropped here.
    if (!mb || !mb->pressed || mb->button_index != mv::MOUSE_BUTTON_LEFT || !board || !board->is_visible()) return;
    if (gamestate().gamestatus == "game") openphotoboard();
}

void Basketry::idlemove() {
    showpart("Jen/eyes", false);
    // jenlook is the side she faces now. It starts as left, so the first move turns her right and
    // the next one back; head turn, eyes and jenlook have to change together.
    if (jenlook == "left") {
        playpart("Jen/head", "turnLtoR", "idleR", "Jen/eyes");
        jenlook = "right";
    } else {
        playpart("Jen/head", "turnRtoL", "idleL", "Jen/eyes");
        jenlook = "left";
    }
}

// ---------------------------------------------------------------- Billabong kitchen

BongKitchen::BongKitchen(std::string name) : ProductionBuilding(std::move(name)) { idlecharacter = "Liam"; }

bool BongKitchen::gatebefore() { return has_event("meetliam"); }

void BongKitchen::onenter() {
    const bool liam = has_event("meetliam");
    showpart("Liam", liam);
    showpart("Dog", liam);
}

void BongKitchen::idlemove() { playpart("Liam/leg", "move", "idle"); }

// ---------------------------------------------------------------- batik workshop

Batikshop::Batikshop(std::string name) : ProductionBuilding(std::move(name)) {}

bool Batikshop::clickgate(const mv::InputEventMouseButton&) { return has_tech("batik"); }
bool Batikshop::gatebefore() { return has_tech("batik"); }

void Batikshop::onenter() { checkbulan(); }

void Batikshop::checkbulan() {
    // The event brings Bulan and the lights, the tech the open picture, and the picture is set
    // only when both are there. With the tech alone the building can be used but shows no one.
    const bool bulan = has_event("meetbulan");
    showpart("Bulan", bulan);
    showpart("Lights", bulan);
    if (bulan) {
        barks(get_node("Bulan"));
        if (has_tech("batik")) setpicture(kOpen);
    }
}

}  // namespace miravel
