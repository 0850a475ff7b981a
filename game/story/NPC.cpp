/*
 * Runs the characters of the zones. ready adds the bubble and click area a node lacks, and a press
 * then reaches click_NPC, which plays the pending quest or lets defaultspeech pick an ordinary
 * line. The tables in characters supply quests and lines, while the game state holds the shared
 * record of told events, tech and stores. Effects that must follow a conversation sit in the
 * coroutines quest and trade, which wait for dialogover and then test whether the node still
 * exists.
 */
#include "game/story/NPC.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/physics/CollisionShape2D.h"
#include "engine/io/Files.h"
#include "engine/io/Translation.h"
#include "engine/render/Sprite.h"
#include "game/core/GameState.h"
#include "game/core/StatLogs.h"
#include "game/story/Characters.h"

namespace miravel {

namespace {

using characters::Gate;

bool leftpress(const mv::InputEvent& ev) {
    const auto* mb = ev.as<mv::InputEventMouseButton>();
    // mb is null for other kinds of event. A release is refused too, so one click counts once.
    return mb && mb->pressed && mb->button_index == mv::MOUSE_BUTTON_LEFT;
}

// The character's own picture: the first sprite among its children.
mv::Sprite* picture(mv::Node& npc) {
    // A bubble supplied by the scene is passed over, or ready would measure it as if it were the
    // figure.
    for (mv::Node* c : npc.get_children())
        if (auto* s = dynamic_cast<mv::Sprite*>(c); s && s->name() != "bubble") return s;
    return nullptr;
}

}  // namespace

std::function<bool(const std::string&)> NPC::conversationexists = [](const std::string& dialogue) {
    return mv::Files::res_exists("Dialogues/" + dialogue + ".json");
};

NPC::NPC(std::string name) : mv::Node2D(std::move(name)) { add_to_group("NPC"); }

// A conversation not written yet is said in one line and skipped, so that nothing waits on it.
bool NPC::say(const std::string& dialogue, bool visioconf) {
    // An empty conversationexists skips the test, and each name is then queued.
    if (conversationexists && !conversationexists(dialogue)) {
        mv::print_line("character " + NPCname + ": no conversation \"" + dialogue + "\" yet");
        return false;
    }
    gamestate().dialog(dialogue, this, {}, "", visioconf);
    return true;
}

const mv::Node::Properties& NPC::class_properties() {
    static const Properties table = Properties::declare<NPC>("NPC", mv::Node2D::class_properties())
                                        .read("NPCname", &NPC::NPCname)
                                        .read("currentevent", &NPC::currentevent)
                                        .read("talking", &NPC::talking);
    return table;
}

void NPC::ready() {
    if (NPCname.empty()) NPCname = name();
    mv::Sprite* own = picture(*this);
    // Without a picture, a box 80 wide and 200 high standing on the node's origin gives the bubble
    // and click area their measures.
    const mv::Rect2 drawn = own ? own->get_rect() : mv::Rect2({-40, -200}, {80, 200});
    if (!get_node("bubble")) {
        auto* bubble = create_child<mv::Sprite>("bubble");
        bubble->set_texture_path(kBubble);
        bubble->set_centered(false);
        // Moves the texture so that its bottom centre lies on the bubble's position: 40 by 60
        // gives an offset of (-20, -60).
        if (const mv::TextureRef& t = bubble->get_texture())
            bubble->set_offset({-t->width() / 2.0, -static_cast<double>(t->height())});
        const mv::Vector2 at = own ? own->get_position() : mv::Vector2();
        // The frame has air above the head: the bubble sits just over the hair.
        bubble->set_position({at.x + drawn.position.x + drawn.size.x / 2, at.y + drawn.position.y + drawn.size.y * 0.17});
        bubble->set_z_index(1);
    }
    bool hasarea = false;
    for (mv::Node* c : get_children())
        if (auto* area = dynamic_cast<mv::Area2D*>(c)) {
            area->input_event.connect(this, [this](const mv::InputEvent& ev, int) { click_NPC(ev); });
            hasarea = true;
        }
    if (!hasarea) {
        auto* area = create_child<mv::Area2D>("Collision");
        // The figure stands in the middle of its frame: the frame's margins are not the character.
        const mv::Vector2 body(drawn.size.x * 0.5, drawn.size.y * 0.85);
        auto* shape = area->create_child<mv::CollisionShape2D>("Shape", mv::Shape2D::rectangle(body));
        const mv::Vector2 at = own ? own->get_position() : mv::Vector2();
        // Puts the body's lower edge on the frame's lower edge. For the 80 by 200 box the body is
        // 40 by 170 and its centre (0, -85), so it reaches from -170 to 0.
        shape->set_position(at + drawn.position + mv::Vector2(drawn.size.x / 2, drawn.size.y - body.y / 2));
        area->input_event.connect(this, [this](const mv::InputEvent& ev, int) { click_NPC(ev); });
    }
    if (mv::Node* p = get_parent()) {
        // A "clickarea" beside the character is preferred; failing that, the parent serves if it
        // is an area itself.
        if (auto* area = dynamic_cast<mv::Area2D*>(p->get_node("clickarea"))) parentarea = mv::Ref<mv::Area2D>(area);
        else if (auto* self = dynamic_cast<mv::Area2D*>(p)) parentarea = mv::Ref<mv::Area2D>(self);
    }
    // Must come before showbubble, since it fills the currentevent that decides whether the bubble
    // shows.
    checkbarks();
    showbubble(!currentevent.empty());
}

mv::Spec<NPC> NPC::spec(const std::string& who, mv::Vector2 at, bool flip) {
    using namespace mv;
    return node<NPC>(who)
        .set([who, at](NPC& n) {
            n.NPCname = who;
            n.set_position(at);
        })
        .children(node<Sprite>("Figure").set([who, flip](Sprite& s) {
            s.set_texture_path("Characters/" + who + ".png");
            s.set_centered(false);
            s.set_flip_h(flip);
            // The figure's feet stand on the node's point.
            s.set_offset({-75, -232});
        }));
}

void NPC::showbubble(bool on) {
    if (auto* b = get_node_as<mv::CanvasItem>("bubble")) b->set_visible(on);
}

bool NPC::bubbleshown() const {
    const auto* b = get_node_as<mv::CanvasItem>("bubble");
    return b && b->is_visible();
}

void NPC::checkbarks() {
    // A running conversation keeps its quest to itself: no new one is set until talking falls.
    if (talking) return;
    // The loop does not stop at a match, so of several pending quests the last in the table wins.
    for (const characters::Quest& q : characters::quests())
        if (NPCname == q.character && q.pending(*this)) currentevent = q.dialogue;
}

bool NPC::speaks() const {
    const characters::Lines* l = characters::lines(NPCname);
    if (!l) return false;
    // An empty gatetech counts as not owned, whatever the tech list holds.
    const bool owned = *l->gatetech && mv::array_has(gamestate().tech, l->gatetech);
    switch (l->gate) {
        case Gate::Always: return true;
        case Gate::Visible: return is_visible_in_tree();
        case Gate::Tech: return owned;
        case Gate::VisibleAndTech: return is_visible_in_tree() && owned;
    }
    return false;
}

void NPC::joypadclick() { click_NPC(mv::InputEventMouseButton::make(mv::MOUSE_BUTTON_LEFT, true, {})); }

void NPC::click_NPC(const mv::InputEvent& ev) {
    GameState& gs = gamestate();
    // All these must allow the click: no option panel, a tutorial that is off or has reached step
    // 35, and the status "game".
    if (gs.optionpanelopen() || (gs.tutorialON && gs.tutosteps < 35) || gs.gamestatus != "game" || !leftpress(ev))
        return;
    gs.solveobjconflict();
    if (!bubbleshown()) defaultspeech();
    if (currentevent.empty()) return;
    // Copied because currentevent is cleared below, while the name is still needed for the quest's
    // wait.
    const std::string name = currentevent;
    // Raised before the quest's effects run, so a checkbarks call in between cannot set another
    // quest.
    talking = true;
    const bool told = say(name);
    // Recorded even when the conversation has no file, and before the quest's immediate effect
    // runs.
    gs.events.push_back(name);
    const characters::Quest* q = characters::quest(name);
    if (q && q->now) q->now(*this);
    currentevent.clear();
    showbubble(false);
    if (!told) {
        // Nothing to wait for: what the quest gives is given now.
        if (q && q->after) q->after(*this);
        talking = false;
        return;
    }
    // Waited for by the game state, which outlives the zone: a building rebuilt meanwhile does
    // not lose what the quest gives.
    gs.start(quest(name));
}

// The name is taken by value: the coroutine keeps its own copy across the wait, where a reference
// to the caller's string could dangle.
mv::Task NPC::quest(std::string name) {
    mv::Ref<NPC> self(this);
    co_await mv::until(gamestate().dialogover);
    const characters::Quest* q = characters::quest(name);
    if (q && q->after) {
        if (self) q->after(*self);
        else {
            // Its node is gone: the effect still lands, on a stand-in that carries the name.
            NPC standin(q->character);
            standin.NPCname = q->character;
            q->after(standin);
        }
    }
    if (self) self->talking = false;
}

void NPC::defaultspeech() {
    if (!speaks()) return;
    GameState& gs = gamestate();
    if (NPCname == "Jack") {
        // With 9 fireflies Jack refuses. With 10 he talks and trade gives the gift afterwards; if
        // that conversation has no file, the gift comes at once.
        if (gs.storage.get("fireflies", 0).as_int() < kTrade) say("jacknoflies");
        else if (say("jackgetsflies")) gs.start(trade());
        else giveinsectfurniture();
        return;
    }
    // Not null here, because speaks has already returned false for a name without lines.
    const characters::Lines* l = characters::lines(NPCname);
    for (const characters::Bark& b : l->barks) {
        // A bark already told or not yet allowed is passed over without holding back those after
        // it; the first one left ends the search.
        if (mv::array_has(gs.events, b.name) || !characters::holds(b)) continue;
        const std::string bark = b.name;
        // Its turn taken in silence once cutscene 3 has told it.
        const bool silent = bark == "axelbark3" && mv::array_has(gs.events, "memorable3");
        // A bark not written yet waits for its file, so it is not lost.
        if (silent || say(bark, bark == "rusticfurniture")) gs.events.push_back(bark);
        return;
    }
    // The everyday line is not recorded in events, so it can be repeated.
    say(l->fallback);
}

mv::Task NPC::trade() {
    mv::Ref<NPC> self(this);
    co_await mv::until(gamestate().dialogover);
    if (self) self->giveinsectfurniture();
}

bool NPC::giveinsectfurniture() {
    GameState& gs = gamestate();
    const int64_t flies = gs.storage.get("fireflies", 0).as_int();
    // Counted afresh, since the store may have changed while trade waited for the dialogue.
    if (flies < kTrade) return false;
    // Tested before the payment, so a full inventory costs no fireflies.
    if (gs.inventoryfull()) {
        gs.simplepopup.emit("inventory-full");
        return false;
    }
    gs.storage["fireflies"] = std::max<int64_t>(0, flies - kTrade);
    StatLogs* eco = statlogs();
    const int64_t given = eco && eco->genlog.has("insectfurniture") ? eco->genlog["insectfurniture"].as_int() : 0;
    std::string gift;
    std::string shown;
    // A new game counts 0 gifts: that, like no count at all, is the first gift.
    if (given <= 0) {
        gift = "insectchair";
        shown = "Furniture/icontextures/icon-insectchair.png";
        if (eco) eco->genlog["insectfurniture"] = 1;
    } else {
        // The seven pieces come round in turn: a count of 1 gives index 0, 7 gives 6, and 8 gives
        // 0 again. The branch above keeps the index from going negative.
        gift = characters::kInsectFurniture[(given - 1) % 7];
        shown = "Furniture/images/" + gift + ".png";
        if (eco) eco->genlog["insectfurniture"] = given + 1;
    }
    const Dictionary item = gs.getItemData(gift);
    // Missing or malformed colours become an empty dictionary, so the inventory entry always has
    // its two parts.
    const Variant colors = item.has("colors") && item["colors"].is_dict() ? item["colors"] : Variant(Dictionary());
    gs.inventory.push_back(Array{gift, colors});
    gs.popupsign.emit(mv::translations().tr("new-furniture"), "", SignPicture(shown));
    return true;
}

}  // namespace miravel
