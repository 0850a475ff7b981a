// Starting a dialogue in the box when the popup queue lets one through.
#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/input/Input.h"
#include "game/core/GameState.h"
#include "game/core/HudGate.h"
#include "game/core/Hooks.h"
#include "game/story/Dialoguebox.h"

namespace miravel {

namespace {

// Carries a dialogue request from dodialog() to the dialogue box. The Array form unpacks a queued
// request and finds its origin node by path; the typed form refuses or accepts it, prepares the
// screen and starts run_dialog() on the box with these arguments. That task waits 0.3 s, loads and
// starts the dialogue, then waits for its end before it emits dialogover and brings the settings
// menu back.
struct DialogArgs {
    std::string dialogname;
    mv::Ref<mv::Node> origin;
    Vector2 pos;
    std::string data;
    bool visioconf = false;
    bool hideUI = true;
};

mv::Task run_dialog(mv::Ref<Dialoguebox> box, DialogArgs a) {
    co_await mv::wait(0.3);
    // The box or the game state may have gone during the wait.
    if (!box || !has_gamestate()) co_return;
    GameState& gs = gamestate();
    gs.gamestatus = "dialog";
    box->currentgamestatus = "dialog";
    box->visioconf = a.visioconf;
    // An empty dialogue ends inside start(): listen before starting.
    auto ended = std::make_shared<bool>(false);
    box->dialogue_finished.connect(box.get(), [ended] { *ended = true; }, mv::CONNECT_ONE_SHOT);
    box->loaddialogue(a.dialogname, a.data);
    box->start(a.origin.get() ? a.origin.get() : box.get(), a.pos, a.hideUI);
    // If the flag is already set, the signal has fired, and waiting for it now would hang with the
    // settings menu still off.
    if (!*ended) co_await mv::until(box->dialogue_finished);
    if (!has_gamestate()) co_return;
    gamestate().dialogover.emit();
    if (IHudGate* h = game_hud(gamestate())) h->settingsmenu(true);
}

}  // namespace

void GameState::dodialog(const Array& request) {
    const Variant r(request);
    const std::string origin = r[1].as_string();
    mv::SceneTree* tree = get_tree();
    mv::Node* node = (tree && !origin.empty()) ? tree->get_node(origin) : nullptr;
    dodialog(r[0].as_string(), node, r[2].as_vector2(), r[3].as_string(), r[4].as_bool(false), r[5].as_bool(true));
}

void GameState::dodialog(const std::string& dialogname, mv::Node* originnode, Vector2 pos, const std::string& data,
                         bool visioconf, bool hideUI) {
    auto* box = dynamic_cast<Dialoguebox*>(game_node(*this, "Game/UIpopups/Dialoguebox"));
    if (!box) {
        mv::print_line("dodialog: no dialogue box for " + dialogname);
        return;
    }
    if (gamestatus == "dialog" || box->is_visible()) return;  // one dialogue at a time
    if (mv::Node* ui = game_node(*this, "Game/UI")) {
        for (mv::Node* c : ui->find_children_containing("Sleeppanel")) c->queue_free();
    }
    // Set here as well as in run_dialog(), so a second request during the 0.3 s wait, while the
    // box is still hidden, is refused.
    gamestatus = "dialog";
    solveobjconflict();
    cameradrag.emit(false);
    if (hooks().os_name() != "NX") mv::Input::set_default_cursor_shape(mv::CursorShape::Arrow);
    if (IHudGate* h = game_hud(*this)) h->settingsmenu(false);
    // Owned by the box: a dialogue whose box is gone is never waited for.
    box->start(run_dialog(mv::Ref<Dialoguebox>(box),
                          DialogArgs{dialogname, mv::Ref<mv::Node>(originnode), pos, data, visioconf, hideUI}));
}

}  // namespace miravel
