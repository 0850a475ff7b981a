/*
 * Drives the periodic work of a running game from one timer: a tick that is not held advances a
 * counter and does the one job that number selects. The ripening job works on the record lists in
 * the game state, not on nodes, which is how plants of zones off screen grow too. Crops that turn
 * ripe are matched to a HUD column; those with room are gathered during the walk over the records
 * and announced one physics step later. Column lookups are cached for one production tick and must
 * be reset at its start.
 */
#include "game/app/GameEvents.h"

#include <string_view>

#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/render/CanvasItem.h"
#include "game/core/GameState.h"
#include "game/core/HostContracts.h"
#include "game/core/TickerContracts.h"
#include "game/zones/Economix.h"

namespace miravel {

namespace {

// The crops of one zone: the words that name them, the HUD column that takes their harvest,
// and the plain types that may ask for the automatic harvest while that zone is on screen.
struct CropRow {
    // Place of this row in columns_ and looked_, so it must be unique and below 3.
    size_t index;
    // Matched as substrings, so "berrybush3" belongs to the home row.
    std::array<const char*, 3> words;
    const char* column;
    const char* zone;
    // Compared whole, unlike the words: "berrybush3" is not listed and asks for no automatic
    // harvest.
    std::array<const char*, 3> autotypes;
};

const CropRow kCropRows[] = {
    {0, {"berrybush", "reeds", "cattails"}, "Game/UI/%wetlandgrid", "home", {"berrybush", "cattails", "reeds"}},
    {1, {"saltbush", "spinifex", "niaouli"}, "Game/UI/%billabonggrid", "billabong",
     {"saltbush", "spinifex", "niaouli"}},
    {2, {"nipa", "rhizophora", "pandan"}, "Game/UI/%mangrovegrid", "mangrove", {"nipa", "rhizophora", "pandan"}},
};

bool has_part(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

const CropRow* croprow(const std::string& objecttype) {
    // The first row with a matching word wins, so a new word must not occur inside a type of
    // another row. A type that holds none of the words gives null.
    for (const CropRow& row : kCropRows)
        for (const char* word : row.words)
            if (has_part(objecttype, word)) return &row;
    return nullptr;
}

const std::string kType = "type";
const std::string kObjdata = "objdata";
const std::string kWatered = "watered";
const std::string kHarvesttimer = "harvesttimer";
const std::string kRipetime = "ripetime";

}  // namespace

GameEvents::GameEvents(std::string name) : mv::Node2D(std::move(name)) {
    eventstimer_ = create_child<mv::Timer>("eventstimer");
    eventstimer_->wait_time = timeticker;
    eventstimer_->timeout.connect(this, [this] { gameevents(); });
}

void GameEvents::ready() {
    if (mv::Timer* t = eventstimer_.get()) t->start(timeticker);
}

// ------------------------------------------------------------------------ the cycle

template <class T>
T* GameEvents::stepnode(bool& warned, const char* what) {
    // Searched by type on each call, so a child added later is found without being registered
    // anywhere.
    for (mv::Node* c : get_children())
        if (auto* found = dynamic_cast<T*>(c)) return found;
    if (!warned) mv::print_line(std::string("gameevents: no ") + what + " yet; its step is skipped");
    warned = true;
    return nullptr;
}

void GameEvents::gameevents() {
    GameState& gs = gamestate();
    // The holds return before the counter moves, so play resumes with the step that was due, not
    // with step 1.
    if (gs.editoron) return;
    if (gs.gamestatus != "game" && gs.gamestatus != "photocam") return;
    if (gs.tutorialON && gs.tutosteps < 4) return;
    ++eventcounter;
    switch (eventcounter) {
        case 1:
            if (auto* director = stepnode<IStoryDirector>(warned_story_, "story director"))
                director->narrativeevents();
            break;
        case 2:
            frogspawner();
            break;
        case 3:
            productionticker();
            break;
        case 4:
            gs.checkobjectives.emit();
            break;
        default:
            if (auto* events = stepnode<IZoneEvents>(warned_zone_, "zone events")) {
                if (gs.location == "home") events->wetlandevents();
                else if (gs.location == "billabong") events->bongevents();
                else if (gs.location == "mangrove") events->groveevents();
                events->fireflyevents();
            }
            // Reset even when the zone events child is missing; otherwise the counter would climb
            // on and the other four steps would not come round again.
            eventcounter = 0;
            break;
    }
}

// ------------------------------------------------------------------- frog arrivals

int& GameEvents::frogcounter() {
    // The result refers to the live count, the scene's or this node's own, so callers can assign
    // through it. Ask again rather than keep it, as the scene may go.
    mv::SceneTree* tree = get_tree();
    if (auto* counters = tree ? dynamic_cast<ZoneCounters*>(tree->get_node("Game")) : nullptr) return counters->frogs;
    return frogs_;
}

int GameEvents::frogcap(int64_t level) {
    // Levels up to 6 allow 4 frogs, 7 to 12 allow 5, and 13 upward allow 6.
    if (level > 12) return 6;
    if (level > 6) return 5;
    return 4;
}

void GameEvents::updatefrogs() { frogcounter() = static_cast<int>(gamestate().frogsonscreen.size()); }

void GameEvents::frogspawner() {
    GameState& gs = gamestate();
    updatefrogs();
    mv::SceneTree* tree = get_tree();
    if (!tree || frogcounter() >= frogcap(gs.level)) return;
    const std::vector<mv::Node*> hosts = tree->get_nodes_in_group("frogfurniture");
    if (hosts.empty()) return;
    // The roll's bound is the last index, so an empty list must have returned above: its bound
    // would be -1. One host is tried per step; if it is taken, the step ends without another pick.
    mv::Node* picked = hosts[static_cast<size_t>(gs.diceroll(static_cast<int>(hosts.size()) - 1))];
    auto* host = dynamic_cast<IFrogHost*>(picked);
    if (!host || host->frogthere) return;
    if (picked->is_in_group("ponds")) {
        // At most two ponds hold a frog at once. The picked pond is known to be free, so the count
        // covers the others.
        int taken = 0;
        for (mv::Node* pond : tree->get_nodes_in_group("ponds")) {
            auto* p = dynamic_cast<IFrogHost*>(pond);
            if (p && p->frogthere) ++taken;
        }
        if (taken >= 2) return;
    }
    auto* frog = dynamic_cast<IFrog*>(picked->get_node("Frog"));
    if (!frog) return;  // the host has no frog spot
    const bool tutorial = gs.tutorialON && gs.tutosteps < 10;
    // Before tutorial step 10 the frog is asked for without a roll; otherwise a roll of 9 or more
    // ends the step.
    if (!tutorial && gs.diceroll(10) >= 9) return;
    frog->frogspawn();
    ++frogcounter();  // whatever the frog answered; the next step counts afresh
}

// ---------------------------------------------------------------- production tick

void GameEvents::productionticker() {
    GameState& gs = gamestate();
    double boost = 1.0;
    if (gs.get_ad_reward_data("ad_accelerate_production_time") > 0) {
        boost = 2.0;
        gs.check_accelerate_production.emit();
    }
    // This hold stops the ripening of all the zones and the auto-collect check below, but only
    // while the home list has something in it.
    if (mv::array_has(gs.tutorial, "minituto-phase2") && !gs.homeobj.empty()) return;

    // Last tick's columns are forgotten, so a HUD built since then is found.
    looked_.fill(false);
    const bool eco = has_economix();
    const double wet = eco ? economix().wetprodcoeff : 1.0;
    const double bong = eco ? economix().bongprodcoeff : 1.0;
    const double grove = eco ? economix().groveprodcoeff : 1.0;
    const std::pair<mv::Array*, double> lists[] = {
        {&gs.homeobj, wet}, {&gs.wetlandobj, wet}, {&gs.billabongobj, bong}, {&gs.mangroveobj, grove}};
    for (auto [list, coeff] : lists)
        for (mv::Variant& item : *list) tickitem(item, coeff * boost);

    // A moved-from vector has no specified content, so the clear() below makes it surely empty for
    // the next tick.
    if (!ripe_.empty()) start(sendharvests(std::move(ripe_)));
    ripe_.clear();
    gs.check_auto_collect.emit();
}

void GameEvents::tickitem(mv::Variant& item, double coeff) {
    // The checks read through a const view; the record is opened for writing only once it is known
    // to be a watered plant.
    const mv::Variant& record = item;
    if (!record.is_dict()) return;
    const std::string& type = record[kType].as_string();
    const mv::Variant& data = record[kObjdata];
    if (has_part(type, "pond") || !data.has(kWatered)) return;
    if (!data[kWatered].as_bool()) return;  // a dry plant does not ripen

    mv::Dictionary& objdata = item[kObjdata].dict();
    double timer = objdata[kHarvesttimer].as_float();
    // A plant with ripetime 40, coefficient 1.5 and the boost of 2 loses 3 a tick and is ripe on
    // the 14th, at -2. The overshoot is dropped: the next countdown begins at 40, not 38. A
    // missing ripetime restarts at 0, which makes the plant ripe at every production tick.
    if (timer > 0) {
        timer -= coeff;
        objdata[kHarvesttimer] = timer;
    }
    if (timer > 0) return;
    // Ripe: the countdown restarts at once, whether or not the harvest finds room.
    objdata[kHarvesttimer] = objdata.get(kRipetime, 0);
    ripe(type);
}

void GameEvents::ripe(const std::string& objecttype) {
    // harvestready() answers false both for a full column and for a type that is no crop; the row
    // lookup below tells the two apart.
    if (harvestready(objecttype)) {
        ripe_.push_back(harvestname(objecttype));
        return;
    }
    // No room: the crop is lost. The plain crops of the zone on screen ask for the HUD's
    // automatic harvest, which runs while its reward lasts.
    const CropRow* row = croprow(objecttype);
    if (!row || gamestate().location != row->zone) return;
    for (const char* t : row->autotypes) {
        if (objecttype == t) {
            gamestate().auto_harvest.emit();
            return;
        }
    }
}

mv::Task GameEvents::sendharvests(std::vector<std::string> names) {
    // The names came by value and live in the coroutine's frame through the wait. By then the walk
    // over the records has ended, so listeners run outside it.
    co_await mv::physics_frames(1);
    for (const std::string& name : names) gamestate().harvestready.emit(name, mv::Vector2(0, 0));
}

// ------------------------------------------------------------ harvest column room

std::string GameEvents::harvestname(const std::string& objecttype) {
    std::string name = objecttype;
    const size_t at = name.find("berrybush");
    if (at != std::string::npos) name.replace(at, 9, "berries");
    return name;
}

mv::Node* GameEvents::column(size_t index, const char* path) {
    // looked_ is kept apart from the pointer so that a miss is remembered too, and the path is not
    // searched again for each crop.
    if (!looked_[index]) {
        looked_[index] = true;
        mv::SceneTree* tree = get_tree();
        columns_[index] = tree ? tree->get_node(path) : nullptr;
    }
    return columns_[index].get();
}

bool GameEvents::harvestready(const std::string& objecttype) {
    const CropRow* row = croprow(objecttype);
    if (!row) return false;  // not a crop of any column
    mv::Node* col = column(row->index, row->column);
    if (!col) return true;  // no HUD to ask: the message goes out and nobody takes it
    std::string resource = harvestname(objecttype);
    // Slots are compared with the name without its digit: "berrybush3" becomes "berries3", then
    // "berries".
    std::erase_if(resource, [](char c) { return c == '2' || c == '3'; });
    for (mv::Node* c : col->get_children()) {
        auto* slot = dynamic_cast<IHarvestSlot*>(c);
        if (!slot || slot->harvesting) continue;
        auto* shown = dynamic_cast<mv::CanvasItem*>(c);
        // A hidden slot is free for whatever crop comes. A shown one takes only its own resource
        // and only below the limit: 9 berries leave room, 10 do not.
        if (shown && !shown->is_visible()) return true;
        if (slot->type == resource && slot->quantity < kHarvestSlotMax) return true;
    }
    return false;
}

}  // namespace miravel
