// Switching the world's and the HUD's input around panels, telling whether a panel covers
// the game, and asking the popup queue for a dialogue (the box starts it: DialogStart.cpp).
#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/input/Input.h"
#include "game/core/GameState.h"
#include "game/core/HudGate.h"
#include "game/core/Hooks.h"
#include "game/core/Visibility.h"

namespace miravel {

// Null while the game state is outside a scene tree, so callers have to test the result.
mv::Node* game_node(const GameState& gs, std::string_view path) {
    mv::SceneTree* tree = gs.get_tree();
    return tree ? tree->get_node(path) : nullptr;
}

// The cast gives null both for an absent node and for one that is not an `IHudGate`.
IHudGate* game_hud(const GameState& gs) { return dynamic_cast<IHudGate*>(game_node(gs, "Game/UI")); }

namespace {

void padcursor_input(const GameState& gs, bool on) {
    mv::Node* cursor = game_node(gs, "Game/PadCursor");
    if (!cursor) return;
    cursor->set_process_input(on);
    cursor->set_process_unhandled_input(on);
    cursor->set_physics_process(on);
}

mv::Task enable_later(GameState& gs) {
    // Input comes back 0.2 seconds after the request, whereas `disableUI` acts at once. The joypad
    // flag, cursor and HUD are read after the wait, so a scene changed meanwhile is handled as it
    // then stands.
    co_await mv::wait(0.2);
    if (gs.joypadon) padcursor_input(gs, true);
    if (IHudGate* h = game_hud(gs)) h->activateUI();
}

}  // namespace

void GameState::disableUI(bool darken) {
    if (joypadon) padcursor_input(*this, false);
    if (IHudGate* h = game_hud(*this)) h->disactivateUI(darken);
}

void GameState::enableUI() { start(enable_later(*this)); }

bool GameState::panelopen() const {
    static const char* const panels[] = {"popupsign", "Album",    "Vurezado",      "kitchenpanel", "shackpanel",
                                         "papermill", "shoppanel", "managerpanel", "Frogarium",    "BreederPanel",
                                         "Craftshop", "basketry",  "billabongshack", "Batikpanel", "groveshack"};
    if (mv::Node* ui = game_node(*this, "Game/UI")) {
        // Being present under the UI node is enough here: a panel counts as open even if hidden,
        // so it has to leave the tree to count as closed.
        for (const char* name : panels)
            if (ui->get_node(name)) return true;
    }
    if (mv::Node* popups = game_node(*this, "Game/UIpopups")) {
        // Popups are judged by visibility instead, since hidden ones may stay as children. The
        // timer node is skipped because it is no panel.
        for (mv::Node* c : popups->get_children())
            if (c->name() != "UIpopuptimer" && node_visible(c)) return true;
    }
    return false;
}

// These two hang directly under the game node, where `panelopen` does not look, so a caller that
// cares about both kinds must ask both.
bool GameState::optionpanelopen() const {
    mv::Node* game = game_node(*this, "Game");
    return game && (game->get_node("Settingspanel") || game->get_node("Permatutorial"));
}

void GameState::dialog(const std::string& dialogname, mv::Node* originnode, Vector2 pos, const std::string& data,
                       bool visioconf, bool hideUI) {
    // The origin travels as its path, so equal requests compare equal in the queue.
    const std::string origin = originnode ? originnode->get_path() : "";
    // Listeners read these values by position, so their order is part of the signal. A request
    // without an origin sends an empty path.
    UIpopup.emit("dialog", Array{dialogname, origin, pos, data, visioconf, hideUI});
}

}  // namespace miravel
