/*
 * Runs the two zone shacks on top of ProductionBuilding: a one-second timer compares the helpers'
 * job stamps with the game clock and raises the insect sign. Subclasses fill zonehelpers and
 * idlecharacter in their constructors, set their own look in onenter and then call
 * ShackBuilding::onenter, which starts that timer. WetlandsShack can also be opened by the
 * openhelpers signal, which skips objectselected and its gates and goes straight to the helpers'
 * tab.
 */
#include "game/buildings/ShackBuilding.h"

#include "engine/core/AnimationPlayer.h"
#include "engine/core/SceneTree.h"
#include "engine/core/Task.h"
#include "engine/core/Timer.h"
#include "engine/physics/CollisionShape2D.h"
#include "game/buildings/ShackPanel.h"
#include "game/core/GameState.h"
#include "game/story/NPC.h"

namespace miravel {

ShackBuilding::ShackBuilding(std::string name) : ProductionBuilding(std::move(name)) {}

void ShackBuilding::onenter() {
    auto* timer = create_child<mv::Timer>("helpertimer");
    timer->wait_time = 1.0;
    // The call is virtual, so in the Wetlands shack the check for Dylan comes first on a tick.
    timer->timeout.connect(this, [this] { helperchecker(); });
    timer->start();
}

bool ShackBuilding::jobdone(const mv::Variant& record, const std::array<std::string, 2>& names, int64_t now) {
    if (!record.is_dict()) return false;
    const std::string who = record["name"].as_string();
    if (who != names[0] && who != names[1]) return false;
    if (record["workingon"].as_string() == "nothing") return false;
    const int64_t stamp = record["timestamp"].as_int();
    // A job stamped 1000 is unfinished at 1059 and done at 1060. Stamp 0 counts as no job, the
    // value ShackPanel gives a new helper record.
    return stamp != 0 && now - stamp >= kWorktime;
}

void ShackBuilding::helperchecker() {
    const int64_t now = gameminutes();
    for (const mv::Variant& r : gamestate().helpers) {
        if (jobdone(r, zonehelpers, now)) {
            showpart("bugsign", true);
            // One finished job is enough for the sign, so the search stops.
            return;
        }
    }
}

// ---------------------------------------------------------------- Wetlands shack

WetlandsShack::WetlandsShack(std::string name) : ShackBuilding(std::move(name)) {
    zonehelpers = {"Dylan", "Jon"};
    idlecharacter = "Dylan";
}

void WetlandsShack::onenter() {
    GameState& gs = gamestate();
    showdylan(mv::array_has(gs.tech, "Dylan"));
    gs.openhelpers.connect(this, [this] { openhelpers(); });
    nettlegrinder();
    ShackBuilding::onenter();
}

void WetlandsShack::helperchecker() {
    if (!mv::array_has(gamestate().tech, "Dylan")) return;
    ShackBuilding::helperchecker();
}

bool WetlandsShack::gatebefore() {
    GameState& gs = gamestate();
    if (gs.tutorialON && gs.tutosteps < 16) {
        gs.simplepopup.emit("no-building");
        return false;
    }
    return true;
}

void WetlandsShack::openhelpers() { start(openhelpers_task()); }

mv::Task WetlandsShack::openhelpers_task() {
    GameState& gs = gamestate();
    gs.editorOFF.emit();
    walkhere();
    mv::Node* made = addpanel(panelscene);
    if (!made) co_return;
    // Held as a Ref across the wait and asked again afterwards; a null result makes the cast null
    // and skips the tab switch.
    mv::Ref<mv::Node> panel(made);
    // Index 10 at most, and the last place when the UI has fewer children: with 5 children,
    // min(10, 4) = 4.
    if (mv::Node* ui = made->get_parent()) ui->move_child(made, std::min<long>(10, ui->get_child_count() - 1));
    co_await mv::wait(0.2);
    if (auto* p = dynamic_cast<ShackPanel*>(panel.get())) p->sidebar("assistant");
    gs.gamestatus = "wetlandshack";
}

void WetlandsShack::showdylan(bool on) {
    auto* dylan = get_node_as<mv::CanvasItem>("Dylan");
    if (!dylan) return;
    dylan->set_visible(on);
    if (auto* npc = dynamic_cast<NPC*>(dylan); npc && on) npc->checkbarks();
    // The hidden character takes no click.
    if (auto* shape = get_node_as<mv::CollisionShape2D>("Dylan/Dylan/Collision")) shape->set_disabled(!on);
}

void WetlandsShack::nettlegrinder() {
    // The grinder stands beside the shack once it is built; until then there is nothing to switch.
    mv::Node* parent = get_parent();
    auto* grinder = parent ? dynamic_cast<INettleGrinder*>(parent->get_node("nettlegrinder")) : nullptr;
    if (!grinder) return;
    if (mv::array_has(gamestate().tech, "nettles")) grinder->grinderON();
    else grinder->grinderOFF();
}

void WetlandsShack::tutorialevent() {
    if (auto* anim = get_node_as<mv::AnimationPlayer>("AnimationPlayer")) anim->play("pulse");
}

void WetlandsShack::idlemove() {
    showpart("Dylan/eyes", false);
    playpart("Dylan/bust", "move", "idle", "Dylan/eyes");
}

// ---------------------------------------------------------------- Mangrove shack

GroveShack::GroveShack(std::string name) : ShackBuilding(std::move(name)) {
    zonehelpers = {"Rindu", "Bulan"};
    facing = "right";
    idlecharacter = "Rindu";
}

void GroveShack::onenter() {
    // The event list is read on entering, so the flowers are back whenever the shack is set up
    // again.
    if (mv::array_has(gamestate().events, "memorable6")) flowershack();
    ShackBuilding::onenter();
}

void GroveShack::flowershack() { setpicture("Mangrove/buildings/groveshack/images/shackgroveflowers.png"); }

void GroveShack::idlemove() {
    // rindusarm holds the pose the arm was last sent to, so successive idle moves alternate
    // between lowering and raising it.
    if (rindusarm == "up") {
        playpart("Rindu/arm", "movedown", "down");
        rindusarm = "down";
    } else {
        playpart("Rindu/arm", "moveup", "up");
        rindusarm = "up";
    }
}

}  // namespace miravel
