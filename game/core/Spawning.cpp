// Zone objects made from their records, the click arbitration between objects under one
// press, settling the carried object before something takes over, and the inventory's room.
#include <algorithm>
#include <set>

#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/input/Input.h"
#include "engine/render/Node2D.h"
#include "game/core/GameState.h"
#include "game/core/HudGate.h"
#include "game/core/Hooks.h"
#include "game/core/Placeable.h"

namespace miravel {

namespace {

// Item names that older saves still carry.
std::string current_type_name(const std::string& type) {
    static const std::pair<const char*, const char*> renamed[] = {
        {"pallet", "palletcabinet"}, {"insectmansion", "insecthotel"}, {"kidchair", "frogchair"},
        {"kidslide", "frogslide"},   {"kidseesaw", "frogseesaw"},     {"teepee", "kidteepee"},
    };
    for (auto& [from, to] : renamed)
        if (type == from) return to;
    return type;
}

// A record's "ID" as text, whatever it was saved as.
std::string idtext(const Variant& rec) {
    const Variant& id = rec["ID"];
    return id.is_string() ? id.as_string() : id.to_string();
}

bool has_part(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

bool is_plant(const std::string& type) {
    static const std::set<std::string> plants = {
        "cattails", "cattails2", "cattails3", "berrybush", "berrybush2", "berrybush3", "reeds",
        "reeds2",   "reeds3",    "saltbush",  "saltbush2", "niaouli",    "niaouli2",   "spinifex",
        "spinifex2", "nipa",     "nipa2",     "rhizophora", "rhizophora2", "pandan",   "pandan2"};
    return plants.count(type) > 0;
}

// The layer an object of `type` goes to in `zone`; "" when it does not belong there.
std::string layer_for(const std::string& type, const std::string& zone) {
    if (has_part(type, "floor")) return "Game/Level/YSortFloors";
    if (has_part(type, "pond")) return "Game/Level/YSort/Wetland";
    if (has_part(type, "flower") && !has_part(type, "basket"))
        return zone == "mangrove" ? "Game/Level/YSort/Wetland" : "";
    if (has_part(type, "weeds")) return zone == "home" ? "Game/Level/YSort/Wetland" : "";
    if (is_plant(type)) return "Game/Level/YSort/Wetland";
    return "Game/Level/YSort/Furniture";
}

void arrow_pointer() {
    if (hooks().os_name() != "NX") mv::Input::set_default_cursor_shape(mv::CursorShape::Arrow);
}

void call_selected(mv::Node* n) {
    if (auto* s = dynamic_cast<ISelectable*>(n)) s->objectselected();
    else mv::print_line("objectselection: " + n->name() + " cannot be selected");
}

// A re-made weed or flower: its identity names the record it stands for ("weed3", "flower0").
bool remade(const std::string& objID) { return objID.rfind("weed", 0) == 0 || objID.rfind("flower", 0) == 0; }

mv::Task place_later(GameState& gs, std::unique_ptr<mv::Node> instance, std::string type, Vector2 pos,
                     std::string objID, Dictionary objdata, Dictionary item, std::string zone) {
    co_await mv::wait(0.2);
    // The zone was left meanwhile: the object would stand in another zone's layers.
    if (gs.location != zone) co_return;
    mv::SceneTree* tree = gs.get_tree();
    const std::string layer = layer_for(type, zone);
    if (layer.empty()) co_return;  // a flower or weed outside its zone
    mv::Node* parent = tree ? tree->get_node(layer) : nullptr;
    if (!parent) {
        mv::print_line("spawn: no layer " + layer + " for " + type);
        co_return;
    }
    auto* obj = dynamic_cast<ISpawnable*>(instance.get());
    obj->objecttype = type;
    obj->zone = zone;
    if (objID != "weed" && objID != "flower" && remade(objID)) obj->reloadof = objID;
    if (auto* n2d = dynamic_cast<mv::Node2D*>(instance.get())) n2d->set_position(pos);
    mv::Node* node = parent->add_child(std::move(instance));  // its own name, made unique
    obj->placed = true;
    if (item.has("harvestable")) obj->harvestable = item["harvestable"].as_bool();
    if (item.has("ripetime")) obj->ripetime = item["ripetime"].as_int();
    if (item.has("wetlandonly")) obj->wetlandonly = item["wetlandonly"].as_bool();
    obj->setdata(objdata);
    // Flowers keep the identity they give themselves, weeds too.
    if (!remade(objID)) obj->ID = objID;
    if (type == "insecthotel" || type == "beehive") {
        if (auto* sp = dynamic_cast<ISingleProd*>(node->get_node("singleprod"))) sp->location = zone;
    }
}

mv::Task settle_click(GameState& gs) {
    co_await mv::wait(0.1);
    // The first report to wake settles the list for every report of the same click.
    auto listed = std::move(gs.clickedobjects);
    gs.clickedobjects.clear();
    std::vector<mv::Node*> objs;
    for (auto& ref : listed) {
        mv::Node* n = ref.get();
        if (n && !n->is_queued_for_deletion() && std::find(objs.begin(), objs.end(), n) == objs.end())
            objs.push_back(n);
    }
    if (objs.size() > 1) {
        auto b = std::find_if(objs.begin(), objs.end(), [](mv::Node* n) { return n->is_in_group("building"); });
        if (b != objs.end()) objs.erase(b);
    }
    if (objs.empty()) co_return;

    for (mv::Node* n : objs) {
        const std::string& name = n->name();
        if (n->is_in_group("insectsign")) {
            if (auto* sign = dynamic_cast<IInsectSign*>(n)) sign->closeinsect();
            else mv::print_line("objectselection: insect sign " + name + " cannot be caught");
            gs.cameradrag.emit(false);
            arrow_pointer();
            co_return;
        }
        if (has_part(name, "Weeds") || has_part(name, "groveflower") || has_part(name, "Firefly")) {
            call_selected(n);
            co_return;
        }
        if (name == "frogsign") {
            if (mv::Node* sign = n->get_parent()) call_selected(sign);
            co_return;
        }
        if (has_part(name, "Frog")) {
            call_selected(n);
            co_return;
        }
    }

    // Otherwise the object lowest on screen; the one reported last among equals.
    auto height = [](mv::Node* n) {
        auto* n2d = dynamic_cast<mv::Node2D*>(n);
        return n2d ? n2d->get_position().y : 0.0;
    };
    mv::Node* candidate = objs.back();
    double best = height(candidate);
    for (mv::Node* n : objs) {
        if (height(n) > best) {
            candidate = n;
            best = height(n);
        }
    }
    mv::Ref<mv::Node> keep(candidate);
    call_selected(candidate);
    if (gs.joypadon && keep && candidate->get_node("objectmover")) {
        if (auto* p = dynamic_cast<IPlaceable*>(candidate)) p->dragging = true;
        gs.padcursorOFF.emit();
    }
    gs.cameradrag.emit(false);
    arrow_pointer();
}

mv::Task settle_carried(GameState& gs) {
    auto* first = dynamic_cast<IPlaceable*>(gs.selectedobject.get());
    if (!first) co_return;
    first->checkoverlaps();
    co_await mv::physics_frames(1);  // lets the overlap test run
    mv::Node* node = gs.selectedobject.get();
    auto* obj = dynamic_cast<IPlaceable*>(node);
    if (!obj || node->is_queued_for_deletion()) co_return;  // put down or gone meanwhile
    if (obj->placeable) {
        obj->manualplace();
    } else if (obj->objclass == "furniture" || obj->objclass == "wetlandobject") {
        if (auto* menu = dynamic_cast<IObjectMenu*>(node->get_node("Menu/Menu"))) menu->_on_DelButton_pressed();
        else mv::print_line("solveobjconflict: " + node->name() + " has no object menu");
    } else if (obj->objclass == "insectjar") {
        if (auto* jar = dynamic_cast<IInsectJar*>(node)) jar->_on_InvButton_pressed();
    }
    if (gs.editoron) gs.editorOFF.emit();
}

}  // namespace

void GameState::spawn(const std::string& type_in, Vector2 pos, const std::string& objID, Dictionary& objdata) {
    const std::string type = current_type_name(type_in);
    Dictionary item = getItemData(type);
    if (item.empty()) return;
    const std::string key = item["objscene"].as_string();
    if (key.empty() || !mv::SceneRegistry::has(key)) return;
    std::unique_ptr<mv::Node> instance = mv::SceneRegistry::make(key);
    if (!instance) return;
    if (!dynamic_cast<ISpawnable*>(instance.get())) {
        mv::print_line("spawn: the scene " + key + " of " + type + " makes no zone object");
        return;
    }
    // The record is written now: holding it across the wait could outlive it.
    if (!layer_for(type, location).empty()) objdata["state"] = "placed";
    start(place_later(*this, std::move(instance), type, pos, objID, objdata, std::move(item), location));
}

Array* GameState::zonerecords(const std::string& zone) {
    if (zone == "home") return &homeobj;
    if (zone == "billabong") return &billabongobj;
    if (zone == "mangrove") return &mangroveobj;
    return nullptr;
}

Dictionary* GameState::findrecord(const std::string& zone, const std::string& id) {
    Array* list = zonerecords(zone);
    if (!list || id.empty()) return nullptr;
    for (Variant& rec : *list) {
        if (!rec.is_dict() || !rec.has("ID")) continue;
        if (idtext(rec) == id) return &rec.dict();
    }
    return nullptr;
}

void GameState::putrecord(Array& list, const Dictionary& record, const std::string& replaces) {
    if (!replaces.empty()) {
        for (Variant& rec : list) {
            if (rec.is_dict() && rec.has("ID") && idtext(rec) == replaces) {
                rec = record;
                return;
            }
        }
    }
    list.push_back(record);
}

void GameState::spawn(const std::string& type, Vector2 pos, const std::string& objID) {
    Dictionary none;
    spawn(type, pos, objID, none);
}

void GameState::objectselection(mv::Node* myobject, Vector2 /*offset*/) {
    if (!myobject) return;
    // While the HUD is off (a panel is open, or closed less than 0.2 s ago) a click is the
    // panel's, not the world's.
    if (const IHudGate* hud = game_hud(*this); hud && !hud->uiactive()) return;
    clickedobjects.emplace_back(myobject);
    start(settle_click(*this));
}

void GameState::solveobjconflict() { start(settle_carried(*this)); }

bool GameState::inventoryfull() const {
    std::set<std::string> types;
    for (const Variant& entry : inventory) {
        const std::string& name = entry.is_array() ? entry[0].as_string() : entry.as_string();
        if (name.empty() || has_part(name, "jar")) continue;  // jars have their own row
        types.insert(name);
    }
    return static_cast<int64_t>(types.size()) >= inventorymax;
}

}  // namespace miravel
