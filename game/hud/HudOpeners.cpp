// The HUD's openers: the action menu's and top bar's buttons that open a panel over the game,
// and the two notices other parts raise on the bus. Panels come from the PanelRegistry; one
// whose scene is not built yet is refused before anything changes.
#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/io/Translation.h"
#include "engine/ui/BaseButton.h"
#include "game/core/AudioEngine.h"
#include "game/core/NodeLookup.h"
#include "game/core/Selectable.h"
#include "game/core/Visibility.h"
#include "game/hud/HUD.h"
#include "game/hud/HudParts.h"
#include "game/hud/PanelRegistry.h"
#include "game/hud/Popupsign.h"
#include "game/hud/Simplepopup.h"

namespace miravel {

namespace {

void play(const char* title) {
    if (has_audioengine()) audioengine().play(title);
}

// The name only has to contain the text, so "Album2" also counts as "Album". A child already
// queued for deletion does not count, so a panel can be opened again while its old copy is going
// away.
bool holds_child(const mv::Node* parent, const std::string& part) {
    if (!parent) return false;
    for (mv::Node* c : parent->get_children())
        if (!c->is_queued_for_deletion() && c->name().find(part) != std::string::npos) return true;
    return false;
}

// The status has to equal one of the words exactly, and an empty list gives false.
bool status_in(std::initializer_list<const char*> statuses) {
    const std::string& now = gamestate().gamestatus;
    for (const char* s : statuses)
        if (now == s) return true;
    return false;
}

}  // namespace

void HUD::_on_CamButton_pressed() {
    if (gamestate().gamestatus != "game" || holds_child(this, "Photocam")) return;
    // The panel is made before the inventory is closed or a sound is played, so a null result
    // leaves the HUD as it was. The other openers keep this order too.
    auto panel = PanelRegistry::make("photocam", "camera");
    if (!panel) return;
    closeinventory();
    settingsmenu(false);
    play("clickmain");
    add_child(std::move(panel));
    start(camera_task());
}

mv::Task HUD::camera_task() {
    cooldown(0.2);
    // The wait matches the cooldown just started, so the action menu closes as the cooldown runs
    // out.
    co_await mv::wait(0.2);
    closeactionmenu();
    if (mv::SceneTree* tree = get_tree())
        for (mv::Node* n : tree->get_nodes_in_group("insectsign"))
            if (auto* sign = dynamic_cast<IInsectSign*>(n)) sign->cameraON();
    if (gamestate().joypadon) set_node_visible(get_node("/root/Game/PadCursor"), false);
}

void HUD::_on_AlbButton_pressed() {
    if (holds_child(this, "Album")) return;
    auto panel = PanelRegistry::make("album", "album");
    if (!panel) return;
    closeinventory();
    set_shown(get_node("%travelmenu"), false, "album");
    if (gamestate().joypadon) closeactionmenu();
    play("clickmain");
    add_child(std::move(panel));
}

void HUD::OpenVurezado() {
    if (holds_child(this, "Vurezado")) return;
    auto panel = PanelRegistry::make("vurezado", "vurezado");
    if (!panel) return;
    closeinventory();
    set_shown(get_node("%travelmenu"), false, "vurezado");
    play("clickmain");
    add_child(std::move(panel));
    GameState& gs = gamestate();
    // Opening this panel is what tutorial step 9 waits for, so the two signals go out only after
    // the panel has been added.
    if (gs.tutorialON && gs.tutosteps == 9) {
        gs.tutoover.emit();
        gs.tutoarrowstop.emit();
    }
    start(vurezado_task());
}

mv::Task HUD::vurezado_task() {
    cooldown(0.2);
    co_await mv::wait(0.2);
    if (gamestate().joypadon) triggeractionmenu();
}

void HUD::_onInvButton_pressed() {
    auto* inventory = dynamic_cast<IInventoryPanel*>(get_node("%Inventory"));
    if (!inventory) {
        mv::print_line("inventory: the inventory panel (" + PanelRegistry::find("inventory")->scene + ") is not built yet");
        return;
    }
    GameState& gs = gamestate();
    inventory->activateinventory();
    set_shown(get_node("%travelmenu"), false, "inventory");
    if (gs.objselected) {
        gs.simplepopup.emit(mv::translations().tr("place-first"));
        return;
    }
    play("clickmain");
    if (!slots().empty()) resetbuildmenu();
    if (gs.joypadon) start(inventory_task());
}

mv::Task HUD::inventory_task() {
    // The flags and the focus are cleared one physics frame after the press, not during it.
    co_await mv::physics_frames(1);
    joyeditoractive = false;
    joyactionactive = false;
    if (mv::Node* list = get_node("%Actionlist"))
        for (mv::Node* n : list->get_children())
            if (auto* c = dynamic_cast<mv::Control*>(n)) c->release_focus();
}

void HUD::closeinventory() {
    if (auto* inv = dynamic_cast<IInventoryPanel*>(get_node("%Inventory"))) inv->_CloseButton_pressed();
}

void HUD::TutoButton_pressed() {
    GameState& gs = gamestate();
    if (!node_visible(get_node("%TutoButton"))) return;
    if (status_in({"tutorial", "photocam", "settingspanel"}) || gs.optionpanelopen() || EditorMode) return;
    // The button works as a toggle: when freechildren reports that it removed an open
    // Permatutorial, the press ends here and no new panel is made.
    if (freechildren(this, {"Permatutorial"})) return;
    if (auto panel = PanelRegistry::make("help", "help")) add_child(std::move(panel));
}

void HUD::_on_OptionButton_pressed() {
    GameState& gs = gamestate();
    if (!node_visible(get_node("%OptionButton"))) return;
    if (status_in({"tutorial", "photocam", "settingspanel", "vurezado", "breeder"}) || gs.optionpanelopen() || EditorMode)
        return;
    // The settings panel hangs under the Game node and not under the HUD, so that node is looked
    // up before a panel is made for it.
    mv::Node* game = get_node("/root/Game");
    if (!game) return;
    auto panel = PanelRegistry::make("settings", "options");
    if (!panel) return;
    mv::Node* added = game->add_child(std::move(panel));
    start(options_task(mv::Ref<mv::Node>(added)));
    if (gs.joypadon && joyactionactive) triggeractionmenu();
}

mv::Task HUD::options_task(mv::Ref<mv::Node> panel) {
    co_await mv::physics_frames(1);
    // The panel may have been freed during the frame just waited, which is why the task holds a
    // Ref and not a bare pointer.
    if (!panel) co_return;
    if (mv::Node* game = panel->get_parent()) game->move_child(panel.get(), -1);  // drawn over the HUD
    if (auto* bg = dynamic_cast<ISettingsPanel*>(panel->get_node("BG"))) bg->callfromgame();
    else mv::print_line("options: the settings panel has no BG to call");
}

void HUD::_sleep_pressed() {
    // Any status other than "game" turns the press away, so the sleep panel does not open over
    // another mode.
    if (gamestate().gamestatus != "game") return;
    if (auto panel = PanelRegistry::make("sleep", "sleep")) add_child(std::move(panel));
}

void HUD::_achievement_pressed() {
    auto* clock = dynamic_cast<IClockPanel*>(get_node("%Time"));
    if (!clock) {
        mv::print_line("achievement: the clock that claims objectives is not built yet");
        return;
    }
    clock->achievementbutton();
    if (EditorMode) gamestate().editorOFF.emit();
}

void HUD::_on_DebugButton_pressed() {
    if (!PanelRegistry::built("debug")) {
        mv::print_line("debug: the debug panel (" + PanelRegistry::find("debug")->scene + ") is not built yet");
        return;
    }
    if (mv::Node* panel = get_node("%DebugPanel")) set_node_visible(panel, !node_visible(panel));
}

void HUD::_on_Button_focus_entered(const std::string& bttntype) {
    // The two words are the ones leftmenu() binds to its buttons. Any other word gives a null
    // path, and nothing is scaled.
    const char* path = bttntype == "settings" ? "%OptionButton" : bttntype == "permatuto" ? "%TutoButton" : nullptr;
    if (auto* b = path ? part<mv::Control>(path) : nullptr) b->set_scale({1.1, 1.1});
}

void HUD::_on_Button_focus_exited(const std::string& bttntype) {
    const char* path = bttntype == "settings" ? "%OptionButton" : bttntype == "permatuto" ? "%TutoButton" : nullptr;
    // This must restore exactly the scale that the focus-entered handler changed, or the button
    // stays enlarged after focus has moved on.
    if (auto* b = path ? part<mv::Control>(path) : nullptr) b->set_scale({1, 1});
}

void HUD::opensignal(const std::string& first, const std::string& second, const std::string& picture) {
    Popupsign::open(this, first, second, picture);
}

void HUD::simplepopup(const std::string& message) { Simplepopup::open(this, message); }

}  // namespace miravel
