// The travel menu: the travel button opens a card for each zone the player may go to; a card
// sends the zone's travel signal to the game scene root, which builds the zone and locks
// travel for a while after (`traveltimer`).
#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/core/Timer.h"
#include "engine/io/Translation.h"
#include "engine/ui/BaseButton.h"
#include "engine/ui/Label.h"
#include "game/core/AudioEngine.h"
#include "game/core/NodeLookup.h"
#include "game/core/Visibility.h"
#include "game/hud/HUD.h"
#include "game/hud/HudParts.h"
#include "game/core/PopupTargets.h"
#include "game/zones/Economix.h"

namespace miravel {

namespace {

// Each travel card and the translation key of its title.
constexpr std::pair<const char*, const char*> kTitles[] = {
    {"%travhome", "HOME"}, {"%travwetlands", "WETLAND"}, {"%travbillabong", "BILLABONG"}, {"%travmangrove", "MANGROVE"}};

}  // namespace

// Matches by substring, so "Album" also catches a child named "Album2". Returns true if at least
// one child was queued here; a null parent or children already queued give false.
bool HUD::freechildren(mv::Node* parent, std::initializer_list<const char*> parts) {
    if (!parent) return false;
    bool freed = false;
    for (mv::Node* c : parent->get_children())
        for (const char* p : parts)
            if (c->name().find(p) != std::string::npos && !c->is_queued_for_deletion()) {
                // Hidden at once, because queue_free leaves the node in the tree until later.
                set_node_visible(c, false);
                c->queue_free();
                freed = true;
                // One match is enough; going on would test a child that is already queued against
                // the other names.
                break;
            }
    return freed;
}

// A missing Cooldown timer counts as not cooling, so input is then not held back.
bool HUD::cooling() const {
    auto* t = get_node_as<mv::Timer>("Cooldown");
    return t && !t->is_stopped();
}

void HUD::cooldown(double seconds) {
    if (auto* t = get_node_as<mv::Timer>("Cooldown")) t->start(seconds);
}

// Picks the first button in list order that is visible and enabled. Null entries and controls that
// are not buttons are passed over, and if none qualifies the focus stays as it was.
void HUD::focusfirst(const std::vector<mv::Control*>& buttons) {
    for (mv::Control* c : buttons) {
        auto* b = dynamic_cast<mv::BaseButton*>(c);
        if (b && b->is_visible_in_tree() && !b->is_disabled()) {
            b->grab_focus();
            return;
        }
    }
}

// Works as a toggle: a press closes an open menu and otherwise starts travel_task. Presses are
// dropped while the inventory shows or the cooldown runs.
void HUD::_on_TravButton_pressed() {
    if (node_visible(get_node("%Inventory")) || cooling()) return;
    if (node_visible(get_node("%travelmenu"))) {
        cooldown(0.3);
        set_shown(get_node("%travelmenu"), false, "travel");
        return;
    }
    if (has_audioengine()) audioengine().play("clickmain");
    // As long as the wait inside travel_task, so a quick second press does not start another task
    // before the menu has opened.
    cooldown(0.2);
    start(travel_task());
}

// Clears other panels, waits, then chooses by state: with the "travel" tech the menu opens;
// without it, only a player at "home" gets a signal, and elsewhere nothing more happens.
mv::Task HUD::travel_task() {
    GameState& gs = gamestate();
    gs.solveobjconflict();
    // Panels that belong to the zone being left close first.
    freechildren(this, {"Album", "Vurezado", "Photocam", "Permatutorial"});
    mv::Node* game = get_node("/root/Game");
    freechildren(game, {"Settingspanel", "Permatutorial"});
    if (auto* card = dynamic_cast<IEventCard*>(get_node("/root/Game/UIpopups/Events")); card && card->eventisON())
        card->closeevent();
    if (node_visible(get_node("/root/Game/UIpopups/Tutorial"))) gs.tutounpop.emit();
    co_await mv::wait(0.2);
    if (gs.zumoversion) mv::print_line("travel: no portal wrapper for a commercial break");
    set_travel_button_texts();
    if (mv::array_has(gs.tech, "travel")) {
        set_shown(get_node("%travelmenu"), true, "travel");
        const bool mangrove = mv::array_has(gs.tech, "mangrove");
        set_shown(get_node("%travmangrove"), mangrove, "travel");
        // Rebuilt on each opening, since the mangrove card depends on the tech held now. The order
        // of names below is also the order in which focusfirst tries them.
        travelmenu.clear();
        for (const char* b : {"%travhome", "%travwetlands", "%travbillabong", "%travmangrove", "%exittravel"}) {
            if (!mangrove && std::string_view(b) == "%travmangrove") continue;
            if (auto* c = part<mv::Control>(b)) travelmenu.emplace_back(c);
        }
        if (gs.joypadon) triggertravelmenu();
    } else if (gs.location == "home") {
        gs.gowetlands.emit();  // no part of the game listens yet
        if (gs.joypadon) triggeractionmenu();
    }
}

void HUD::set_travel_button_texts() {
    for (const auto& [button, key] : kTitles)
        if (mv::Node* b = get_node(button))
            if (auto* title = b->get_node_as<mv::Label>("margins/VBox/title")) title->set_text(mv::translations().tr(key));
    // The card of the zone on show carries a pin.
    const std::string here = gamestate().location;
    // The pin is set on each card found, so the old one goes out as the new one shows: at
    // "billabong", %travbillabong gets it and %travhome loses it.
    for (const auto& [button, key] : kTitles)
        if (mv::Node* b = get_node(button)) {
            const std::string_view name(button);
            const bool at = (here == "home" && name == "%travhome") || (here == "billabong" && name == "%travbillabong") ||
                            (here == "mangrove" && name == "%travmangrove");
            set_node_visible(b->get_node("here"), at);
        }
}

// Hands the joypad from the action list to the travel cards. The two flags swap here and swap back
// in closetravel_task, so they must be changed together.
void HUD::triggertravelmenu() {
    joyactionactive = false;
    if (mv::Node* list = get_node("%Actionlist"))
        for (mv::Node* n : list->get_children())
            if (auto* c = dynamic_cast<mv::Control*>(n)) c->release_focus();
    travelactive = true;
    std::vector<mv::Control*> buttons;
    // An entry may be empty by the time it is read, so each is tested before use.
    for (const auto& r : travelmenu)
        if (r) buttons.push_back(r.get());
    focusfirst(buttons);
}

void HUD::closetravelmenu() {
    set_shown(get_node("%travelmenu"), false, "closetravelmenu");
    start(closetravel_task());
}

// Gives the joypad back to the action list after a short wait. The flags are read after the wait,
// so a menu that was never under joypad control leaves the focus alone.
mv::Task HUD::closetravel_task() {
    co_await mv::wait(0.1);
    if (!gamestate().joypadon || !travelactive) co_return;
    travelactive = false;
    joyactionactive = true;
    std::vector<mv::Control*> buttons;
    if (mv::Node* list = get_node("%Actionlist"))
        for (mv::Node* n : list->get_children())
            if (auto* c = dynamic_cast<mv::Control*>(n)) buttons.push_back(c);
    focusfirst(buttons);
}

void HUD::on_destination(const std::string& destination) {
    GameState& gs = gamestate();
    // Comes before the checks below, so the menu closes even when the trip is then refused.
    if (mv::array_has(gs.tech, "travel")) closetravelmenu();
    // A running traveltimer refuses the trip; if the timer is missing, there is no lock.
    if (auto* lock = get_node_as<mv::Timer>("traveltimer"); lock && !lock->is_stopped()) return;
    // Picking the current zone sends no signal, so it is not built again.
    if (destination == gs.location) return;
    if (destination == "home") {
        gs.gohomezone.emit();
    } else if (destination == "billabong") {
        gs.gobillabong.emit();
        if (has_economix()) economix().checkachievement("new_horizons");
    } else if (destination == "mangrove") {
        gs.gomangrove.emit();
        if (has_economix()) economix().checkachievement("mangrove_magic");
    }
}

}  // namespace miravel
