/*
 * Holds popup requests in a list and opens them one at a time. Signals from the game state feed
 * addtostack, which drops duplicates; the timer calls checkifpossible, which asks may_open_oldest
 * about the front entry and passes it to triggerevent. triggerevent removes the entry and picks
 * the popup by the request's kind. The timer's path considers only the front entry, so a blocked
 * request holds back those behind it.
 */
#include "game/hud/PopupQueue.h"

#include "engine/core/Console.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneTree.h"
#include "game/core/GameCamera.h"
#include "game/core/GameState.h"
#include "game/core/Visibility.h"
#include "game/core/PopupTargets.h"
#include "game/story/Dialoguebox.h"
#include "game/story/Tutorial.h"

namespace miravel {

namespace {

const mv::Variant& kind_of(const mv::Variant& request) { return request[0]; }
const mv::Variant& payload_of(const mv::Variant& request) { return request[1]; }

// A tip's payload is a tiprequest whose first element is its key.
bool is_tip(const mv::Variant& request, const char* key) {
    // The kind is tested first because payloads differ by kind: an event carries a plain string,
    // not a list with a key at index 0.
    return kind_of(request).as_string() == "tutorial" && payload_of(request)[0].as_string() == key;
}
bool is_dialogue(const mv::Variant& request, const char* name) {
    return kind_of(request).as_string() == "dialog" && payload_of(request)[0].as_string() == name;
}

}  // namespace

PopupQueue::PopupQueue(std::string name) : mv::CanvasLayer(std::move(name), kLayer) {}

void PopupQueue::enter_tree() {
    if (!has_gamestate()) return;
    gamestate().UIpopup.connect(this, [this](const std::string& kind, const mv::Variant& payload) {
        addtostack(kind, payload);
    });
}

void PopupQueue::ready() {
    // The card panel turns card requests into popups itself; without one the queue does, and says so.
    if (has_gamestate())
        gamestate().event.connect(this, [this](const std::string& name) {
            // Looked up at each event, not once on connecting, so the queue steps aside as soon as
            // a card panel is there.
            if (!get_node("Events")) addtostack("event", mv::Variant(name));
        });
    timer_ = get_node_as<mv::Timer>("UIpopuptimer");
    if (!timer_) {
        mv::print_line("UIpopups: no UIpopuptimer; requests wait forever");
        return;
    }
    timer_->timeout.connect(this, [this] { checkifpossible(); });
    timer_->start(kCheckEvery);
}

void PopupQueue::addtostack(const std::string& kind, const mv::Variant& payload) {
    addtostack(mv::Array{kind, payload});
}

// A request equal in kind and payload to a waiting one is dropped; once that one has been taken
// out, the same request can queue again.
void PopupQueue::addtostack(const mv::Array& event) {
    const mv::Variant request(event);
    // The story asks again on every pass until the card or dialogue has shown.
    if (mv::array_has(popupstack, request)) return;
    popupstack.push_back(request);
}

bool PopupQueue::may_open_oldest() const {
    if (popupstack.empty() || !has_gamestate()) return false;
    const GameState& gs = gamestate();
    const mv::Variant& oldest = popupstack.front();
    if (gs.gamestatus != "game") {
        const std::string& st = gs.gamestatus;
        // Any request may open here at steps 17 to 19, so step 18 lets a dialogue through, while
        // at step 20 only the "helpers1" tip passes.
        if (st == "wetlandshack") return (gs.tutosteps >= 17 && gs.tutosteps <= 19) || is_tip(oldest, "helpers1");
        if (st == "shop") return is_dialogue(oldest, "shopquest") || is_tip(oldest, "shopquest1");
        if (st == "frogpanel") return is_tip(oldest, "feedfrog1");
        return false;
    }
    mv::SceneTree* tree = get_tree();
    auto* camera = dynamic_cast<const GameCamera*>(gs.cameranode.get());
    if (!camera && tree) camera = tree->get_node_as<GameCamera>("Game/Camera");
    // With no camera found, this check does not hold the queue back.
    if (camera && camera->adjusting) return false;
    // A visible child is a popup still open; the timer is skipped by name because it is no popup.
    for (mv::Node* c : get_children())
        if (c->name() != "UIpopuptimer" && node_visible(c)) return false;
    if (mv::Node* ui = tree ? tree->get_node("Game/UI") : nullptr) {
        for (const char* panel : {"popupsign", "Album", "Permatutorial"})
            if (ui->get_node(panel)) return false;
    }
    // The help book may also sit straight under the game scene, where the settings go.
    if (mv::Node* game = tree ? tree->get_node("Game") : nullptr)
        if (game->get_node("Permatutorial")) return false;
    return true;
}

void PopupQueue::checkifpossible() {
    if (!may_open_oldest()) return;
    // A new array, not a reference into popupstack, since triggerevent erases the entry there.
    const mv::Array oldest = mv::Array{popupstack.front()[0], popupstack.front()[1]};
    triggerevent(oldest);
}

void PopupQueue::triggerevent(const mv::Array& event) {
    const mv::Variant request(event);
    // Removal comes before opening, so a request that fails below is dropped and not retried at
    // each tick. Only the first match goes, and the loop must stop there because erase invalidates
    // the iterator. A request that was never queued still opens.
    for (auto it = popupstack.begin(); it != popupstack.end(); ++it)
        if (*it == request) {
            popupstack.erase(it);
            break;
        }
    const std::string kind = kind_of(request).as_string();
    const mv::Variant& payload = payload_of(request);
    if (kind == "dialog") {
        if (!payload.is_array() || payload.as_array().size() < 6) {
            mv::print_line("UIpopups: a dialogue request without its six values");
            return;
        }
        // Needs a gamestate: may_open_oldest has checked for it on the timer's path, but a direct
        // caller must make sure of it.
        gamestate().dodialog(payload.as_array());
    } else if (kind == "event") {
        if (auto* card = dynamic_cast<IEventCard*>(get_node("Events"))) card->setupevent(payload.as_string());
        else mv::print_line("UIpopups: no event card for \"" + payload.as_string() + "\"");
    } else if (kind == "tutorial") {
        if (auto* tip = get_node_as<Tutorial>("Tutorial")) tip->popup(payload);
        else mv::print_line("UIpopups: no tip pop-up for " + payload[0].as_string());
    } else if (kind == "minitutorial") {
        if (auto* mini = dynamic_cast<IMiniTutorial*>(get_node("satcheltutorial"))) mini->displaythetuto(payload.as_string());
        else {
            // A phase waits for the page; without the tutorial it must not wait for ever.
            mv::print_line("UIpopups: no mini tutorial for the page \"" + payload.as_string() + "\"; taken as read");
            gamestate().tutofinished.emit();
        }
    }
}

void PopupQueue::register_scene() {
    // Made per build: the event card and the mini tutorial come from other parts of the game
    // and may be registered later than this; the queue runs without them.
    mv::SceneRegistry::add(kScene, [] {
        using namespace mv;
        std::vector<NodeSpec> popups;
        popups.push_back(node<Timer>("UIpopuptimer").prop("wait_time", kCheckEvery));
        popups.push_back(node<Dialoguebox>("Dialoguebox"));
        popups.push_back(instance("Tutorial/tutorial"));
        // A popup left out here is met by the null checks in triggerevent, which print a line
        // instead of opening it.
        for (const char* key : {"UI/Events", "UI/satcheltutorial"})
            if (SceneRegistry::has(key)) popups.push_back(instance(key));
        return node<PopupQueue>("UIpopups").children(std::move(popups)).NodeSpec::build();
    });
}

}  // namespace miravel
