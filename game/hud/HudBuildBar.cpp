// The HUD's build bar: the category buttons fill the slot row with the zone's owned offers;
// a slot buys its item, flies it in from the slot and hands it to the player to place.
#include <algorithm>
#include <cctype>

#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Node2D.h"
#include "engine/render/Texture.h"
#include "engine/ui/Containers.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextureButton.h"
#include "engine/ui/TextureRect.h"
#include "game/core/AudioEngine.h"
#include "game/core/NodeLookup.h"
#include "game/core/Placeable.h"
#include "game/core/Visibility.h"
#include "game/hud/EditorSlot.h"
#include "game/hud/HUD.h"
#include "game/hud/HudParts.h"

namespace miravel {

namespace {

// Node names of the category buttons. Three are plural where the category strings passed around
// are singular, as in "%walls" for "wall".
constexpr const char* kCategoryButtons[] = {"%ponds", "%vegetation", "%walls", "%floors"};

// `parentpath` uses this list to send plants to the wetland layer. It has to hold each vegetation
// offer of `categoryitems`; a plant left out would land among the furniture.
const std::vector<std::string>& vegetation_types() {
    static const std::vector<std::string> all = {
        "berrybush", "berrybush2", "berrybush3", "reeds",     "reeds2",     "reeds3",      "cattails",
        "cattails2", "cattails3",  "saltbush",   "saltbush2", "niaouli",    "niaouli2",    "spinifex",
        "spinifex2", "nipa",       "nipa2",      "pandan",    "pandan2",    "rhizophora",  "rhizophora2"};
    return all;
}

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Children of the zone's wetland layer whose names hold "pond", else "berry", else "reeds".
struct WetlandCount {
    int ponds = 0, berries = 0, reeds = 0;
};
WetlandCount count_wetland(const mv::Node* hud) {
    WetlandCount c;
    // A zone without this layer gives zero counts rather than an error.
    const mv::Node* wetland = hud->get_node("/root/Game/Level/YSort/Wetland");
    if (!wetland) return c;
    for (const mv::Node* n : wetland->get_children()) {
        const std::string& name = n->name();
        // The tests are exclusive, so a child adds to one count at most, and "berrybush2" counts
        // as a berry just as "berrybush" does.
        if (contains(name, "pond")) ++c.ponds;
        else if (contains(name, "berry")) ++c.berries;
        else if (contains(name, "reeds")) ++c.reeds;
    }
    return c;
}

// The slot names the step tutorial keeps locked at this moment.
std::vector<std::string> tutorial_locks(const GameState& gs, const WetlandCount& c) {
    // At step 23 one pond locks "pond1" and one berry bush locks "berrybush". At step 25 a second
    // berry bush or second reeds locks that offer, and "pond1" is locked whatever the counts.
    // Other steps lock nothing.
    std::vector<std::string> locked;
    if (gs.tutosteps == 23) {
        if (c.ponds > 0) locked.push_back("pond1");
        if (c.berries > 0) locked.push_back("berrybush");
    } else if (gs.tutosteps == 25) {
        if (c.berries > 1) locked.push_back("berrybush");
        if (c.reeds > 1) locked.push_back("reeds");
        locked.push_back("pond1");
    }
    return locked;
}

// Points into the game state itself, so what `purchase` appends lands in the zone's own list. Null
// for another location, where `purchase` then records nothing.
Array* zone_list(GameState& gs) {
    if (gs.location == "home") return &gs.homeobj;
    if (gs.location == "billabong") return &gs.billabongobj;
    if (gs.location == "mangrove") return &gs.mangroveobj;
    return nullptr;
}

}  // namespace

// Walls and floors are the same in each zone; ponds and vegetation depend on it. The order here is
// the order of the slots. An unknown category or zone gives an empty list, which leaves the row
// empty.
std::vector<std::string> HUD::categoryitems(const std::string& category, const std::string& location) {
    if (category == "wall") return {"woodwall", "stonewall", "fencewall", "bushwall", "brickwall"};
    if (category == "floor") return {"woodfloor", "stonefloor", "tilefloor", "tatamifloor"};
    if (category == "pond") {
        if (location == "home") return {"pond1", "pond2", "pond3", "pond4", "pond5", "pond6"};
        if (location == "billabong") return {"pond7", "pond8", "pond9", "pond10"};
        if (location == "mangrove") return {"pond11", "pond12", "pond14", "pond13"};
    }
    if (category == "vegetation") {
        if (location == "home")
            return {"berrybush", "berrybush2", "berrybush3", "reeds", "reeds2", "reeds3", "cattails", "cattails2", "cattails3"};
        if (location == "billabong") return {"saltbush", "saltbush2", "niaouli", "niaouli2", "spinifex", "spinifex2"};
        if (location == "mangrove") return {"nipa", "nipa2", "pandan", "pandan2", "rhizophora", "rhizophora2"};
    }
    return {};
}

std::string HUD::parentpath(const std::string& type) {
    // "floor" is tested first, then ponds and plants; what remains goes to the furniture layer. So
    // "tilefloor" goes to YSortFloors, "pond7" to Wetland and "brickwall" to Furniture. The path
    // has no "/root/" in front; `purchase` adds it.
    if (contains(type, "floor")) return "Game/Level/YSortFloors";
    const auto& veg = vegetation_types();
    if (contains(type, "pond") || std::find(veg.begin(), veg.end(), type) != veg.end()) return "Game/Level/YSort/Wetland";
    return "Game/Level/YSort/Furniture";
}

// One above the highest number in use, so gaps are not refilled: "W2" and "W12" give "W13", and an
// empty list gives "W1". The caller must append its record before asking again, or it gets the
// same ID twice.
std::string HUD::allocateID(const Array& objarray) {
    int64_t highest = 0;
    for (const Variant& rec : objarray) {
        const std::string id = rec.get("ID", "").as_string();
        int64_t n = 0;
        // The digits after the first letter; a malformed ID counts as 0 rather than failing.
        for (size_t i = 1; i < id.size() && std::isdigit(static_cast<unsigned char>(id[i])); ++i) {
            // Stops before the next digit could overflow and keeps the number read so far. The
            // largest value this lets through is still below INT64_MAX, so the final + 1 fits too.
            if (n > (INT64_MAX - 9) / 10) break;
            n = n * 10 + (id[i] - '0');
        }
        highest = std::max(highest, n);
    }
    return "W" + std::to_string(highest + 1);
}

// Slots waiting to be freed are still children of the row until the frame ends. Skipping them
// keeps the hint, the pad focus and the tutorial locks from acting on the old category's slots.
std::vector<mv::Control*> HUD::slots() const {
    std::vector<mv::Control*> out;
    if (const mv::Node* row = get_node("%BuildMenu"))
        for (mv::Node* n : row->get_children())
            if (auto* c = dynamic_cast<mv::Control*>(n); c && !n->is_queued_for_deletion()) out.push_back(c);
    return out;
}

// Leaves `currentcategory` alone; `populatebuildmenu` still needs it after this call to notice a
// second press on the same category.
void HUD::resetbuildmenu() {
    if (mv::Node* row = get_node("%BuildMenu")) {
        // Freed at the end of the frame: a slot may be the one whose press got us here.
        for (mv::Node* n : row->get_children()) {
            n->queue_free();
            // Hidden at once, since the freeing comes later and the old slots would otherwise stay
            // on screen beside the new ones.
            set_node_visible(n, false);
        }
    }
    for (const char* p : kCategoryButtons) set_shown(get_node(p), true, "resetbuildmenu");
    markcategory("");
}

void HUD::markcategory(const std::string& category) {
    // The open category keeps its glow; an empty row says why it is empty.
    static const std::pair<const char*, const char*> buttons[] = {
        {"pond", "ponds"}, {"vegetation", "vegetation"}, {"wall", "walls"}, {"floor", "floors"}};
    // With "wall" open, the walls button loads "UI/hud/walls_hover.png" and the others their plain
    // picture. An empty category matches none, so no button glows.
    for (const auto& [cat, glyph] : buttons)
        if (auto* b = part<mv::TextureButton>(std::string("%") + glyph))
            b->set_normal_texture(mv::Texture::load(std::string("UI/hud/") + glyph + (category == cat ? "_hover" : "") + ".png"));
    if (auto* hint = part<mv::Label>("%buildhint")) {
        hint->set_text(category.empty() ? "hud-buildhint" : "hud-buildnone");
        // Shown only while the row has no live slots, so this has to run after the slots were
        // added or queued for freeing.
        hint->set_visible(slots().empty());
    }
}

// Rebuilds the row from scratch: clear it, list the zone's offers, keep those in `gs.tech` that
// have item data, and wire a slot for each. `buildobjectbutton` takes over when a slot is pressed.
void HUD::populatebuildmenu(const std::string& category) {
    GameState& gs = gamestate();
    if (has_audioengine()) audioengine().play("clickmain");
    gs.editoron = true;
    resetbuildmenu();
    const auto items = categoryitems(category, gs.location);
    // With the pointer, a second press on the open category closes it, and the row is already
    // cleared by then. With a pad the same category is filled again instead.
    if (!gs.joypadon && category == currentcategory) {
        currentcategory.clear();
        return;
    }
    currentcategory = category;
    auto* row = part<mv::Control>("%BuildMenu");
    if (!row) return;
    for (const std::string& item : items) {
        if (!mv::array_has(gs.tech, item)) continue;
        const Dictionary data = gs.getItemData(item);
        if (data.empty()) continue;
        auto made = EditorSlot::make(item, data.get("objtex", "").as_string(), data.get("value", 0).as_int());
        EditorSlot* slot = row->add_child(std::move(made));
        // The press handler holds a Ref and tests it before use. The hover and focus handlers are
        // connected to the slot's own signals, so their plain pointer is the sender.
        slot->pressed.connect(this, [this, s = mv::Ref<EditorSlot>(slot)] {
            if (s) buildobjectbutton(s.get());
        });
        slot->mouse_entered.connect(this, [this, slot] { buttonON(slot); });
        slot->focus_entered.connect(this, [this, slot] { buttonON(slot); });
        slot->mouse_exited.connect(this, [this, slot] { buttonOFF(slot); });
        slot->focus_exited.connect(this, [this, slot] { buttonOFF(slot); });
        checkmoney(slot);
        // Runs once the slot is in the row, because `tutolocker` finds its slots by walking it.
        if (gs.tutorialON && gs.tutosteps < 30) tutolocker();
    }
    row->show();
    // Comes after the loop, so the hint reports an empty row only when no offer made it in.
    markcategory(category);
    if (gs.joypadon) {
        if (auto first = slots(); !first.empty()) first.front()->grab_focus();
    }
}

void HUD::buttonON(mv::Control* slot) { hoverslot(slot, true); }

void HUD::buttonOFF(mv::Control* slot) { hoverslot(slot, false); }

void HUD::hoverslot(mv::Control* slot, bool over) {
    // Focus and hover also end while the game scene is torn down, after the game state.
    if (!slot || !has_gamestate()) return;
    // Money may have changed since the row was filled, so the sign is refreshed whenever the
    // pointer or focus comes or goes.
    checkmoney(slot);
    // The slot's own alpha is carried over, so the tint does not undo a fade.
    const double a = slot->get_modulate().a;
    slot->set_modulate(over ? mv::Color(0.9, 1, 0.9, a) : mv::Color(1, 1, 1, a));
    if (gamestate().joypadon) set_node_visible(slot->get_node("JoypadUI"), over);
}

void HUD::checkmoney(mv::Control* slot) {
    auto* s = dynamic_cast<EditorSlot*>(slot);
    if (!s || s->name() == "ponds" || s->name() == "vegetation") return;
    // An item that costs exactly the money held counts as affordable, in line with the test in
    // `buildobjectbutton`.
    s->nomoneysign(s->objcost > gamestate().money ? "on" : "off");
}

// Sets both states on each slot, so it also unlocks. Outside the tutorial the list is empty and
// the whole row is opened up.
void HUD::tutolocker() {
    GameState& gs = gamestate();
    const auto locked = gs.tutorialON ? tutorial_locks(gs, count_wetland(this)) : std::vector<std::string>{};
    for (mv::Control* c : slots()) {
        auto* s = dynamic_cast<EditorSlot*>(c);
        if (!s) continue;
        const bool lock = std::find(locked.begin(), locked.end(), s->name()) != locked.end();
        s->set_disabled(lock);
        s->set_modulate(lock ? mv::Color::from_hex("#fea7a7") : mv::Color(1, 1, 1, 1));
        set_node_visible(s->get_node("%money"), !lock);
        set_node_visible(s->get_node("%lock"), lock);
    }
}

void HUD::buildobjectbutton(EditorSlot* slot) {
    if (!slot) return;
    GameState& gs = gamestate();
    if (slot->objcost > gs.money || gs.selectedobject) return;
    // The locks are worked out again from the wetland as it is at the press, so a slot whose look
    // is out of date still cannot buy a locked item. Steps 22 and 24 lock nothing.
    if (gs.tutorialON && gs.tutosteps >= 22 && gs.tutosteps <= 25) {
        if (gs.tutosteps == 22) gs.tutounpop.emit();
        const auto locked = tutorial_locks(gs, count_wetland(this));
        if (std::find(locked.begin(), locked.end(), slot->objtype) != locked.end()) return;
    }
    closeinventory();
    // One object at a time: while another waits to be placed, the player gets a notice and no
    // money is spent.
    if (gs.objselected) {
        gs.simplepopup.emit("hud-placefirst");
        gs.gamestatus = "game";
        return;
    }
    start(purchase(mv::Ref<EditorSlot>(slot)));
}

// Everything up to the wait runs in one stretch: create the object, charge for it, record it,
// refresh the locks. Type and cost are copied first, and the slot is not used after the wait, when
// it may be gone.
mv::Task HUD::purchase(mv::Ref<EditorSlot> slot) {
    GameState& gs = gamestate();
    const std::string type = slot->objtype;
    const int64_t cost = slot->objcost;
    const Dictionary item = gs.getItemData(type);
    const std::string key = item.get("objscene", "").as_string();
    // Both early exits come before the charge, so an item without a scene or a parent costs
    // nothing.
    if (key.empty() || !mv::SceneRegistry::has(key)) {
        mv::print_line("buildobjectbutton: no scene for " + type);
        co_return;
    }
    mv::Node* parent = get_node("/root/" + parentpath(type));
    std::unique_ptr<mv::Node> made = mv::SceneRegistry::make(key);
    // A second view of the object that `made` owns. It stays valid after ownership passes to the
    // parent, but only as long as the node lives.
    auto* placeable = dynamic_cast<IPlaceable*>(made.get());
    if (!parent || !placeable) {
        mv::print_line("buildobjectbutton: nowhere to put " + type);
        co_return;
    }
    // Set before `add_child`, so the object already knows its type and that it is not placed when
    // it enters the tree.
    placeable->placed = false;
    placeable->objecttype = type;
    mv::Node* obj = parent->add_child(std::move(made));
    mv::Ref<mv::Node> objref(obj);
    placeable->setdata(item);
    placeable->objectselected();

    // The slot's place in the world, so the object flies in from under the pointer.
    Vector2 origin;
    if (auto* cam = dynamic_cast<mv::Camera2D*>(get_node("/root/Game/Camera"))) {
        const Vector2 zoom = cam->get_zoom();
        const Vector2 vp = cam->get_viewport_size();
        // Screen distances are divided by the zoom to get world distances. With zoom 2, a 1280 by
        // 720 view centred on (1000, 500) has its corner at (680, 320); a slot at screen (200,
        // 600) then maps to (780, 620). Without a camera the origin stays (0, 0).
        const Vector2 corner = cam->get_screen_center() - Vector2(vp.x / 2 / zoom.x, vp.y / 2 / zoom.y);
        const Vector2 at = slot ? slot->get_screen_rect().position : Vector2();
        origin = corner + Vector2(at.x / zoom.x, at.y / zoom.y);
    }
    placeable->spawnVFX(origin, origin + Vector2(0, -100));

    gs.moneydown.emit(cost, "buy_building", "wetland_editor");
    if (has_audioengine()) audioengine().play("purchaseconfirm");

    if (Array* list = zone_list(gs)) {
        // Taken before the new record is appended, then written to both the record and the object,
        // so the two can be matched by ID.
        const std::string id = allocateID(*list);
        Vector2 pos;
        if (auto* n2 = dynamic_cast<mv::Node2D*>(obj)) pos = n2->get_position();
        list->push_back(Dictionary{{"type", type},
                                   {"position", pos},
                                   {"ID", id},
                                   {"objdata", Dictionary{{"state", placeable->state}, {"flip", false}}}});
        placeable->ID = id;
    }
    // The new object is now a child of its layer, so the tutorial counts include it and a slot can
    // lock right after its purchase.
    tutolocker();
    // With a pad the bar closes after each purchase, leaving the controls to the object being
    // placed.
    if (gs.joypadon) {
        buildmenu(false);
        resetbuildmenu();
        gs.padcursorOFF.emit();
        if (auto* l = part<mv::Label>("%padeditorlabel")) l->set_text("open");
    }
    co_await mv::wait(0.4);
    // The object can be removed during the wait, and `placeable` would then dangle, so the Ref is
    // tested before it is used.
    if (!objref) co_return;
    placeable->startmoving();
    gs.gamestatus = "game";
}

void HUD::openwetlandpanel() {
    resetbuildmenu();
    for (const char* p : {"%BottomMenu", "%BuildMenu"}) set_shown(get_node(p), true, "openwetlandpanel");
    // Only "home" switches the counter grids here; in other zones they stay as they were.
    if (gamestate().location == "home") {
        set_node_visible(get_node("%wetlandgrid"), true);
        set_node_visible(get_node("%billabonggrid"), false);
        set_node_visible(get_node("%mangrovegrid"), false);
        counters_icons();
    }
    if (ActionMenuOpen) closeactionmenu();
}

void HUD::closewetlandpanel() { resetbuildmenu(); }

}  // namespace miravel
