/*
 * Free functions that build, adjust and record the parts of a placeable object. They keep no state
 * of their own: they work on the nodes passed in, and the record functions edit the zone lists
 * inside the game state directly. Menu parts are found by name at each call, so a missing menu or
 * button makes the call do nothing. Saving a position goes from the current zone's list to the
 * matching record and then to its objdata, which the caller can go on filling.
 */
#include "game/zones/PlaceableParts.h"

#include <cmath>

#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/input/Input.h"
#include "engine/physics/CollisionShape2D.h"
#include "engine/render/CanvasItem.h"
#include "game/core/GameState.h"
#include "game/core/Hooks.h"
#include "game/core/NodeLookup.h"
#include "game/core/Placeable.h"

namespace miravel::parts {

// A child's whole subtree is searched before the next sibling, so a match deep under an early
// child wins over a direct child that comes later. `from` itself is not tested.
mv::Node* find_descendant(const mv::Node* from, std::string_view name) {
    if (!from) return nullptr;
    for (mv::Node* c : from->get_children()) {
        if (c->name() == name) return c;
        if (mv::Node* deeper = find_descendant(c, name)) return deeper;
    }
    return nullptr;
}

bool is_own(const mv::Node* obj, const mv::Node* node) {
    return node && obj && (node == obj || obj->is_ancestor_of(node));
}

// Does not look for a menu that is already there, so a second call on the same holder adds
// another; addmover, by contrast, returns the existing child.
void fillmenu(mv::Node2D& holder) {
    if (!mv::SceneRegistry::has(menuscene)) return;  // the editor's menu comes later
    if (auto menu = mv::SceneRegistry::make(menuscene)) {
        menu->set_name("Menu");
        holder.add_child(std::move(menu));
    }
}

mv::Node* addmover(mv::Node* obj) {
    if (!obj || !mv::SceneRegistry::has(moverscene)) return nullptr;
    // Repeated calls give back the first component, so the object's input events are not handled
    // by two movers.
    if (mv::Node* there = obj->get_node("objectmover")) return there;
    auto mover = mv::SceneRegistry::make(moverscene);
    if (!mover) return nullptr;
    mover->set_name("objectmover");
    mv::Node* made = obj->add_child(std::move(mover));
    // Bought from the build bar, the object was picked up before its drag component came.
    if (has_gamestate() && gamestate().selectedobject.get() == obj) switchmover(made, true);
    return made;
}

void switchmover(mv::Node* mover, bool on) {
    if (!mover) return;
    mover->set_process(on);
    mover->set_physics_process(on);
}

// A flipped object mirrors its children, so x and the x scale are negated here to cancel that. A
// marker at (40, -90) with size 0.5 gives position (-40, -90) and scale (-0.5, 0.5), which the
// object's own mirroring turns back to 40 and 0.5. Without a marker the menu stands at the
// object's origin.
void placemenu(mv::Node2D* holder, const mv::Node2D* marker, bool flipped, double size) {
    if (!holder) return;
    const mv::Vector2 at = marker ? marker->get_position() : mv::Vector2();
    holder->set_position(mv::Vector2(flipped ? -at.x : at.x, at.y));
    holder->set_scale(mv::Vector2(flipped ? -size : size, size));
}

void showplaceable(mv::Node* menu, bool placeable) {
    if (!menu) return;
    if (auto* drop = dynamic_cast<mv::CanvasItem*>(find_descendant(menu, "DropButton")))
        drop->set_modulate(placeable ? mv::Color(0.6, 1, 0.6, 1) : mv::Color(0.6, 0.6, 0.6, 1));
    // The menu's timer drops only a placeable object.
    if (menu->has_property("placeable")) menu->set_property("placeable", placeable);
}

void setdelicon(mv::Node* menu, const std::string& picture) {
    if (mv::Node* del = find_descendant(menu, "DelButton")) show_picture(del, picture, "setdata");
}

void hidemovebutton(mv::Node* menu) {
    if (auto* move = dynamic_cast<mv::CanvasItem*>(find_descendant(menu, "MoveButton"))) move->hide();
}

// Replaces an earlier shadow, so calling it again does not pile them up. The picture, frame, flip
// and scale are copied once; when the sprite changes later, the shadow has to be made again to
// match.
mv::Sprite* makeshadow(mv::Node* obj, const mv::Sprite& sprite, mv::Vector2 offset, mv::Color color) {
    if (!obj) return nullptr;
    dropshadow(obj);
    auto shadow = std::make_unique<mv::Sprite>("shadow", sprite.get_texture());
    shadow->set_centered(sprite.is_centered());
    shadow->set_offset(sprite.get_offset());
    shadow->set_hframes(sprite.get_hframes());
    shadow->set_vframes(sprite.get_vframes());
    shadow->set_frame(sprite.get_frame());
    shadow->set_flip_h(sprite.is_flipped_h());
    shadow->set_position(sprite.get_position() + offset);
    shadow->set_scale(sprite.get_scale());
    shadow->set_modulate(color);
    mv::Sprite* made = obj->add_child(std::move(shadow));
    obj->move_child(made, 0);
    return made;
}

void dropshadow(mv::Node* obj) {
    if (mv::Node* old = obj ? obj->get_node("shadow") : nullptr) obj->remove_and_free(old);
}

// Creates a marker only when its reference is empty, so later calls move the same two nodes. A
// sprite at (10, 0) whose rectangle starts at (-32, -64) and measures 64 by 64 gives topleft (-22,
// -64) and bottomright (42, 0).
void setcorners(mv::Node* obj, const mv::Sprite& sprite, mv::Ref<mv::Node2D>& topleft,
                mv::Ref<mv::Node2D>& bottomright) {
    const mv::Rect2 r = sprite.get_rect();
    const mv::Vector2 at = sprite.get_position();
    auto marker = [obj](mv::Ref<mv::Node2D>& ref, const char* name) {
        if (!ref) ref = obj->create_child<mv::Node2D>(name);
        return ref.get();
    };
    marker(topleft, "topleft")->set_position(at + r.position);
    marker(bottomright, "bottomright")->set_position(at + r.position + r.size);
}

// On a missing key or a wrong type `out` is left untouched, so callers can set the default
// beforehand.
void take(const mv::Dictionary& d, const char* key, std::string& out) {
    if (d[key].is_string()) out = d[key].as_string();
}
void take(const mv::Dictionary& d, const char* key, bool& out) {
    if (d[key].is_bool()) out = d[key].as_bool();
}
void take(const mv::Dictionary& d, const char* key, int64_t& out) {
    // Fractional numbers are accepted too; infinities and NaN are refused because they have no
    // integer value.
    if (d[key].is_number() && std::isfinite(d[key].as_float())) out = d[key].as_int();
}

void setshape(mv::Area2D* area, std::vector<mv::Vector2> outline) {
    if (!area) return;
    // Only the first shape is replaced; further shapes of the area stay as they are.
    auto shapes = area->get_shapes();
    mv::Shape2D shape = mv::Shape2D::convex_polygon(std::move(outline));
    if (shapes.empty()) area->create_child<mv::CollisionShape2D>("CollisionShape2D", std::move(shape));
    else shapes.front()->set_shape(std::move(shape));
}

mv::Array* zonelist() {
    GameState& gs = gamestate();
    if (gs.location == "home") return &gs.homeobj;
    if (gs.location == "billabong") return &gs.billabongobj;
    if (gs.location == "mangrove") return &gs.mangroveobj;
    return nullptr;
}

namespace {
// Brings the forms an ID may take to one text: "12", 12 and 12.0 all read as "12". A fraction such
// as 12.5, or a value of another kind, gives "", which findrecord never matches.
std::string idtext(const mv::Variant& v) {
    if (v.is_string()) return v.as_string();
    if (v.is_int()) return std::to_string(v.as_int());
    if (v.is_float() && std::isfinite(v.as_float()) && v.as_float() == std::floor(v.as_float()))
        return std::to_string(static_cast<long long>(v.as_float()));
    return std::string();
}
}  // namespace

// With duplicate IDs the first record wins. The pointer leads into the list itself, so use it
// before the list is changed.
mv::Variant* findrecord(mv::Array& list, const std::string& id) {
    if (id.empty()) return nullptr;
    for (mv::Variant& rec : list)
        if (rec.is_dict() && idtext(rec["ID"]) == id) return &rec;
    return nullptr;
}

mv::Dictionary& objdata_of(mv::Variant& record) {
    mv::Variant& data = record["objdata"];
    // Whatever else was stored under the key is overwritten by an empty dictionary, so the
    // returned reference can be written to at once.
    if (!data.is_dict()) data = mv::Dictionary();
    return data.dict();
}

// The position goes into the record itself, beside objdata and not inside it. The returned
// dictionary lives in the same record, so the caller's further writes reach the zone's list
// without being copied back.
mv::Dictionary* writeposition(const std::string& id, mv::Vector2 position) {
    if (!has_gamestate()) return nullptr;
    mv::Array* list = zonelist();
    mv::Variant* record = list ? findrecord(*list, id) : nullptr;
    if (!record) return nullptr;
    (*record)["position"] = position;
    return &objdata_of(*record);
}

void arrowcursor() {
    if (hooks().os_name() != "NX") mv::Input::set_default_cursor_shape(mv::CursorShape::Arrow);
}

void movecursor() {
    if (hooks().os_name() != "NX") mv::Input::set_default_cursor_shape(mv::CursorShape::Move);
}

// `obj` must not be null, as its tree is asked for at once. Without a registered panel scene, a
// tree or the Game/UI node, nothing opens.
void openinfo(mv::Node* obj, const std::string& type, double harvesttimer, int64_t ripetime) {
    if (!mv::SceneRegistry::has(infoscene)) return;
    mv::SceneTree* tree = obj->get_tree();
    mv::Node* ui = tree ? find_node<mv::Node>(tree->root(), "Game/UI", "openinfo") : nullptr;
    if (!ui) return;
    auto panel = mv::SceneRegistry::make(infoscene);
    if (!panel) return;
    // Added first: the panel takes the game status when it enters, and refuses a second one.
    mv::Node* added = ui->add_child(std::move(panel));
    if (auto* info = dynamic_cast<IObjectInfo*>(added)) info->setinfo(type, obj, harvesttimer, ripetime);
}

}  // namespace miravel::parts
