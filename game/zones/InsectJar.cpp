/*
 * Carries an insect jar from the inventory to a frog seat in the zone, or back again. takeoutjar
 * makes the node, starts its flight, selects it and moves its entry from gs.inventory to
 * gs.jarsout; checkoverlaps then looks for a host under it that can take it. The two ways out,
 * _on_PlaceButton_pressed and backtoinventory, both set settled_, call unlist and then release, so
 * a jar is used or returned once. returnjars ends all carrying, with jarsout as the record of what
 * is still owed.
 */
#include "game/zones/InsectJar.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneTree.h"
#include "engine/core/Tween.h"
#include "engine/physics/CollisionShape2D.h"
#include "engine/render/Camera2D.h"
#include "engine/ui/TextureButton.h"
#include "engine/ui/TextureRect.h"
#include "game/core/GameState.h"
#include "game/core/HostContracts.h"
#include "game/core/NodeLookup.h"
#include "game/core/Visibility.h"
#include "game/zones/ArtIndex.h"
#include "game/zones/Footprint.h"
#include "game/zones/Insect.h"
#include "game/zones/ObjectMenu.h"
#include "game/zones/PlaceableParts.h"

namespace miravel {

namespace {

const mv::Color kRefused(1, 0.8, 0.8, 1);
const mv::Color kShadow(0, 0, 0, 0.5);
const mv::Vector2 kShadowOffset(5, 5);
constexpr double kWorldScale = 0.75;  // the inventory's picture, a little smaller in the zone
constexpr const char* kGroup = "insectjar";

// Two states hide in the colours: an alpha below 1 means the jar is still fading in, and a
// self_modulate other than white means showrefused has marked it. objectunselected reads both to
// decide whether the jar may be let go.
bool untinted(const mv::CanvasItem& c) {
    const mv::Color m = c.get_modulate(), s = c.get_self_modulate();
    return m.a >= 1.0 && s == mv::Color(1, 1, 1, 1);
}

// The frog host an area belongs to: the area itself or the first host above it.
IFrogHost* hostof(mv::Node* area) {
    // The overlapping area may be a child of the seat, so the search climbs from it. A null area
    // gives null.
    for (mv::Node* n = area; n; n = n->get_parent())
        if (auto* h = dynamic_cast<IFrogHost*>(n)) return h;
    return nullptr;
}

// A host that is no ISpawnable has no placed flag and counts as placed.
bool hostplaced(IFrogHost* host) {
    auto* s = dynamic_cast<ISpawnable*>(host);
    return !s || s->placed;
}

// Takes the first listed entry of `jar` out of `list`; false when there is none.
bool takeentry(mv::Array& list, const std::string& jar) {
    // Entries are arrays with the jar's name first; anything else is passed over. With two
    // "flyjar" entries listed, one call removes one of them.
    auto it = std::find_if(list.begin(), list.end(), [&](const mv::Variant& e) {
        return e.is_array() && !e.as_array().empty() && e[0].as_string() == jar;
    });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

}  // namespace

// ---------------------------------------------------------------- the scene

InsectJar::InsectJar(std::string name) : mv::Area2D(std::move(name)) {
    objclass = "insectjar";
    hasgrid = false;
}

JarMenu::JarMenu(std::string name) : mv::VBoxContainer(std::move(name)) {
    set_separation(4);
    set_mouse_filter(mv::MouseFilter::Ignore);
}

void JarMenu::draw_control(mv::DrawContext& ctx) { ObjectMenu::drawcard(ctx, get_rect()); }

void InsectJar::register_scene() {
    using namespace mv;
    mv::SceneRegistry::add(
        scene,
        node<InsectJar>("insectjar")
            .group("object")
            .group(kGroup)
            .children(node<CollisionShape2D>("CollisionShape2D"),
                      node<Sprite>("Sprite").prop("scale", Vector2(kWorldScale, kWorldScale)),
                      node<JarMenu>("Menu")
                          .prop("visible", false)
                          .children(ObjectMenu::storebutton("InvButton"),
                                    ObjectMenu::editorbutton("DropButton", "confirm"),
                                    ObjectMenu::editorbutton("MoveButton", "move"))));
}

void InsectJar::applytype() {
    // Does nothing until a type is set, and nothing again for the type already shown, so it can be
    // called repeatedly.
    if (objecttype.empty() || objecttype == applied_) return;
    applied_ = objecttype;
    const std::string path = std::string(Insect::pictures) + objecttype + ".png";
    const PictureInfo info = ArtIndex::picture(path);
    mv::Sprite* s = sprite_.get();
    if (!s) return;
    footprint::showpicture(*s, path, info);
    parts::setcorners(this, *s, topleft, bottomright);
    // Clicked and tested on the glass, a little inside the picture's edge.
    const mv::Vector2 size = info.frame_size * kWorldScale;
    // A frame 100 wide and 160 high with its anchor at y 160 is 75 by 120 in the zone. That gives
    // w = 30 and top = -114: a box 60 wide that stops 6 short of the top. The menu then goes to x
    // = 37.5 + 10 = 47.5.
    const double w = size.x * 0.4, top = -info.anchor.y * kWorldScale * 0.95;
    parts::setshape(this, {{-w, top}, {w, top}, {w, 0}, {-w, 0}});
    if (auto* m = menu_.get()) {
        m->set_position({size.x * 0.5 + 10, top});
        m->set_scale({menuscale_, menuscale_});
    }
}

void InsectJar::ready() {
    sprite_ = find_node<mv::Sprite>(this, "Sprite", "insectjar");
    menu_ = find_node<mv::Control>(this, "Menu", "insectjar");
    GameState& gs = gamestate();
    // A starting place for a jar added without a flight; flyin sets its own position afterwards.
    if (auto* cam = mv::Camera2D::get_current(get_tree())) set_global_position(cam->get_screen_center());
    if (gs.mobilephone) {
        // Has to be set before applytype below, which scales the menu by it.
        menuscale_ = 1.0;
        set_shown(get_node("Menu/MoveButton"), false, "insectjar");
    }
    if (auto* b = get_node_as<mv::BaseButton>("Menu/InvButton")) {
        b->pressed.connect(this, [this] { _on_InvButton_pressed(); });
        show_picture(b->get_node("Icon"), "Icons/inv-small.png", "insectjar");
    }
    if (auto* b = get_node_as<mv::BaseButton>("Menu/DropButton")) b->pressed.connect(this, [this] { _on_PlaceButton_pressed(); });
    if (auto* b = get_node_as<mv::BaseButton>("Menu/MoveButton")) b->pressed.connect(this, [this] { _on_MoveButton_pressed(); });
    // Measured after the move button may have been hidden and the icon set, so the size fits what
    // the menu really shows.
    if (auto* m = menu_.get()) m->set_size(m->get_combined_minimum_size());
    applytype();
    mover = mv::Ref<mv::Node>(parts::addmover(this));
    parts::switchmover(mover.get(), selected);
}

// ---------------------------------------------------------------- flying in, carrying

void InsectJar::spawnVFX(mv::Vector2 origin, mv::Vector2 target) { start(flyin(origin, target)); }

mv::Task InsectJar::flyin(mv::Vector2 origin, mv::Vector2 target) {
    GameState& gs = gamestate();
    gs.gamestatus = "flyingobject";
    const PictureInfo info = ArtIndex::picture(std::string(Insect::pictures) + objecttype + ".png");
    // With a pad the jar goes to the middle of the screen and is in drag mode from the start;
    // otherwise it lands beside its origin and waits for the move button.
    if (gs.joypadon) {
        if (auto* cam = mv::Camera2D::get_current(get_tree())) target = cam->get_screen_center();
        dragging = true;
    } else {
        // The picture's corner at the origin, then a short hop to the right of it.
        origin += info.anchor * kWorldScale;
        // Both terms are in zone size. From origin x 100 with a frame 80 wide anchored at 40, the
        // jar starts at 100 + 30 = 130 and lands at 130 + 30 + 200 = 360.
        target = mv::Vector2(origin.x + info.frame_size.x * kWorldScale * 0.5, origin.y) + mv::Vector2(200, 0);
    }
    set_global_position(origin);
    set_modulate(mv::Color(1, 1, 1, 0));
    mv::Tween* tw = mv::create_tween(this);
    tw->tween_property(this, "modulate:a", 1.0, fadetime);
    tw->tween_property(this, "global_position", target, flytime);
    co_await mv::until(tw->finished);
    // Tested once the flight is over, so that the tint and the drop button match the landing
    // place.
    checkoverlaps();
    // returnjars can settle the jar in mid-flight; it must not become the selected object after
    // that.
    if (settled_) co_return;
    gs.selectedobject = mv::Ref<mv::Node>(this);
    gs.objselected = true;
    gs.gamestatus = "game";
}

void InsectJar::objectselected() {
    GameState& gs = gamestate();
    // Selecting it twice would only repeat the work, and a settled jar is on its way out.
    if (gs.selectedobject.get() == this || settled_) return;
    parts::switchmover(mover.get(), true);
    selected = true;
    gs.objselected = true;
    gs.camdragon = false;
    gs.selectedobject = mv::Ref<mv::Node>(this);
    set_z_index(3);
    if (auto* s = sprite_.get()) parts::makeshadow(this, *s, kShadowOffset, kShadow);
    set_shown(menu_.get(), true, "insectjar");
    if (mv::SceneTree* tree = get_tree()) {
        // Unselecting the others runs their code, which might remove this jar; the reference shows
        // whether it is still there before the loop or the lines below touch it again.
        mv::Ref<mv::Node> me(this);
        for (mv::Node* n : tree->get_nodes_in_group("object")) {
            if (n == this) continue;
            if (auto* p = dynamic_cast<IPlaceable*>(n)) p->objectunselected();
            if (!me) return;
        }
    }
    // Set a second time because the loop can undo it: another jar's objectunselected, for one,
    // clears objselected and turns camdragon on.
    gs.objselected = true;
    gs.selectedobject = mv::Ref<mv::Node>(this);
    gs.camdragon = false;
}

void InsectJar::_on_MoveButton_pressed() {
    if (settled_) return;
    // Half the height of the top left corner: with the corner at y -120 the offset is -60, which
    // is the jar's middle rather than its foot. Without a corner it is 0.
    dragoffset = mv::Vector2(0, topleft ? topleft->get_position().y * 0.5 : 0);
    parts::movecursor();
    dragging = true;
    gamestate().camdragon = false;
    set_shown(menu_.get(), false, "insectjar");
}

void InsectJar::showrefused(bool refused) {
    // The tint is also what objectunselected checks, so a refused jar stays in hand until it lies
    // over a host that takes it.
    if (auto* s = sprite_.get()) s->set_self_modulate(refused ? kRefused : mv::Color(1, 1, 1, 1));
    if (auto* drop = get_node_as<mv::BaseButton>("Menu/DropButton")) drop->set_disabled(refused);
}

void InsectJar::checkoverlaps() {
    // Starts from "no host" each time, so a seat the jar has left is forgotten. If several hosts
    // qualify, the last one in the list is kept.
    placeable = false;
    closefurniture.reset();
    for (mv::Area2D* a : get_overlapping_areas()) {
        if (!a->is_in_group("frogfurniture") || parts::is_own(this, a)) continue;
        IFrogHost* host = hostof(a);
        // A seat being carried has no frog to come: only a placed one takes the jar.
        if (!host || !host->insectjar.empty() || !hostplaced(host)) continue;
        placeable = true;
        // Held as a node reference, not as a bare host pointer, since the seat can go away before
        // the drop button is pressed.
        closefurniture = mv::Ref<mv::Node>(dynamic_cast<mv::Node*>(host));
    }
    showrefused(!placeable);
}

void InsectJar::objectunselected() {
    GameState& gs = gamestate();
    selected = false;
    gs.objselected = false;
    // Still flying in, or over nothing that takes it: it stays in hand.
    if (auto* s = sprite_.get(); !untinted(*this) || (s && !untinted(*s))) return;
    parts::dropshadow(this);
    set_shown(menu_.get(), false, "insectjar");
    // Clears the selection only if it is still this jar; something else may have been selected
    // meanwhile.
    if (gs.selectedobject.get() == this) gs.selectedobject.reset();
    set_z_index(0);
    dragging = false;
    parts::switchmover(mover.get(), false);
    gs.camdragon = true;
    gs.gamestatus = "game";
}

// ---------------------------------------------------------------- putting it down

void InsectJar::release() {
    GameState& gs = gamestate();
    // The same care as in objectunselected: another object's selection is left alone.
    if (gs.selectedobject.get() == this) {
        gs.objselected = false;
        gs.selectedobject.reset();
    }
    gs.camdragon = true;
    // Gives the pad its cursor back now that nothing is being carried.
    if (gs.joypadon) gs.padcursorON.emit();
    parts::switchmover(mover.get(), false);
    hide();
    queue_free();
}

void InsectJar::unlist() {
    // out_ drops to false on the first call, so one jar never takes two entries off jarsout, even
    // when another of the same type is out.
    if (!out_) return;
    out_ = false;
    if (!takeentry(gamestate().jarsout, objecttype))
        mv::print_line("insectjar: " + objecttype + " was not listed as out of the inventory");
}

void InsectJar::_on_PlaceButton_pressed() {
    if (settled_) return;
    // Relies on the last checkoverlaps; without a host the press does nothing and the jar stays in
    // hand.
    auto* host = dynamic_cast<IFrogHost*>(closefurniture.get());
    if (!host) return;
    // A seat that already holds a jar refuses it; it stays in hand, never used up for nothing.
    if (!host->placeinsect(objecttype)) {
        // Looks again, since the host's answer shows the earlier result was out of date; tint and
        // button follow.
        checkoverlaps();
        return;
    }
    // The host has the jar now. It leaves jarsout without going back to the inventory.
    settled_ = true;
    unlist();
    release();
}

void InsectJar::manualplace() {
    // Refreshes closefurniture first, as the jar may have moved since the last test.
    checkoverlaps();
    _on_PlaceButton_pressed();
    GameState& gs = gamestate();
    // release has already brought the cursor back when the jar was placed, so this covers the case
    // where it was not.
    if (!settled_ && gs.joypadon) gs.padcursorON.emit();
    gs.savegame();
}

void InsectJar::backtoinventory() {
    if (settled_) return;
    // Set first, so a second call cannot add the jar to the inventory again.
    settled_ = true;
    unlist();
    gamestate().inventory.push_back(mv::Array{objecttype, mv::Dictionary()});
    release();
}

void InsectJar::_on_InvButton_pressed() {
    if (settled_) return;
    // Saving is done here and not in backtoinventory, so returnjars can send back several jars
    // without a save for each.
    backtoinventory();
    gamestate().savegame();
}

// ---------------------------------------------------------------- properties

const mv::Node::Properties& InsectJar::class_properties() {
    // Writing "objecttype" changes the string alone; the picture follows at the next applytype.
    static const Properties table =
        Properties::declare<InsectJar>("InsectJar", mv::Area2D::class_properties())
            .add("objecttype", [](const InsectJar& j) { return j.objecttype; },
                 [](InsectJar& j, const std::string& v) { j.objecttype = v; })
            .read("objclass", [](const InsectJar& j) { return j.objclass; })
            .read("placeable", [](const InsectJar& j) { return j.placeable; })
            .read("selected", &InsectJar::selected)
            .read("dragging", [](const InsectJar& j) { return j.dragging; });
    return table;
}

// ---------------------------------------------------------------- in and out of the inventory

InsectJar* takeoutjar(const std::string& jar, mv::Vector2 origin) {
    GameState& gs = gamestate();
    // Up to the erase near the end, each failure returns null with the inventory untouched, so the
    // jar is not lost.
    if (insectofjar(jar).empty()) {
        mv::print_line("takeoutjar: " + jar + " is no insect jar");
        return nullptr;
    }
    auto held = std::find_if(gs.inventory.begin(), gs.inventory.end(), [&](const mv::Variant& e) {
        return e.is_array() && !e.as_array().empty() && e[0].as_string() == jar;
    });
    if (held == gs.inventory.end()) {
        mv::print_line("takeoutjar: no " + jar + " in the inventory");
        return nullptr;
    }
    mv::SceneTree* tree = gs.get_tree();
    mv::Node* layer = tree ? find_node<mv::Node>(tree->root(), "Game/Level/YSort/Furniture", "takeoutjar") : nullptr;
    if (!layer) return nullptr;
    // The item's own scene is used if it is registered, else the common jar scene.
    std::string key = gs.getItemData(jar)["objscene"].as_string();
    if (key.empty() || !mv::SceneRegistry::has(key)) key = InsectJar::scene;
    std::unique_ptr<mv::Node> made = mv::SceneRegistry::make(key);
    // The plain pointer stays usable after add_child takes over ownership. If the cast fails,
    // `made` destroys the node on return.
    auto* node = dynamic_cast<InsectJar*>(made.get());
    if (!node) {
        mv::print_line("takeoutjar: the scene " + key + " makes no insect jar");
        return nullptr;
    }
    // Must come before add_child, because ready() calls applytype and skips an empty type.
    node->objecttype = jar;  // its picture as it enters
    layer->add_child(std::move(made));
    node->spawnVFX(origin, origin + mv::Vector2(200, 0));
    node->setdata({});
    node->objectselected();
    // Out of the inventory and listed in one step: a save in between cannot lose it.
    gs.inventory.erase(held);
    gs.jarsout.push_back(mv::Array{jar, mv::Dictionary()});
    // Marks the node as listed, so that unlist later takes the entry off again.
    node->markout();
    gs.savegame();
    return node;
}

void returnjars() {
    GameState& gs = gamestate();
    // Each jar still in the zone returns itself and removes its own entry, so the loop below adds
    // just the rest. With two listed and one node left, the node gives back one and the list the
    // other.
    if (mv::SceneTree* tree = gs.get_tree()) {
        for (mv::Node* n : tree->get_nodes_in_group(kGroup)) {
            auto* jar = dynamic_cast<InsectJar*>(n);
            if (jar) jar->backtoinventory();
        }
    }
    // Listed jars whose node went some other way (a scene change) are owed all the same.
    for (mv::Variant& entry : gs.jarsout) gs.inventory.push_back(entry);
    // Emptied after the copy, or the same jars would be paid out again at the next call.
    gs.jarsout.clear();
}

}  // namespace miravel
