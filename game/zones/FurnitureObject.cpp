/*
 * Runs one placed or carried piece of furniture, wall or floor, from its picture and shapes to its
 * saved record. ready() finds the child nodes, then applytype() builds the look from objecttype,
 * and setdata() adds the saved state and colours. Picking a piece clears `placed` and drops the
 * others of the "object" group; manualplace() tests the spot, snaps, drops and saves. Selection is
 * shared through the game state's selectedobject and objselected, so the order of these writes
 * matters. Longer steps are coroutines, and the state can change while they wait.
 */
#include "game/zones/FurnitureObject.h"

#include <cmath>

#include "engine/core/AnimationPlayer.h"
#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/core/Tween.h"
#include "engine/input/Input.h"
#include "engine/physics/CollisionShape2D.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Effects.h"
#include "engine/ui/Label.h"
#include "game/core/AudioEngine.h"
#include "game/core/GameState.h"
#include "game/core/NodeLookup.h"
#include "game/zones/ArtIndex.h"
#include "game/zones/Footprint.h"
#include "game/zones/GridSystem.h"
#include "game/zones/JarSpot.h"
#include "game/zones/PlaceableParts.h"

namespace miravel {

namespace {

// Also a marker: objectunselected() takes a sprite whose self modulate is not exactly this colour
// as refused.
const mv::Color kWhite(1, 1, 1, 1);
const mv::Color kRefused(0.6, 0.6, 0.6, 1);

// A colour of coldata: "#RRGGBB" or "RRGGBB"; false for "" or anything unreadable.
bool readcolor(const std::string& hex, mv::Color& out) {
    if (hex.empty()) return false;
    std::string h = hex[0] == '#' ? hex.substr(1) : hex;
    // "#dccdab" passes as "dccdab", while "abc" fails on its length. On false `out` is left as it
    // was.
    if (h.size() != 6 && h.size() != 8) return false;
    for (char c : h)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    out = mv::Color::from_hex(h);
    return true;
}

// Where a frog sits on a piece, by its kind: lying on beds and couches, half in the water of
// baths and pools, peeking from lamps and houses, cheering on the toys.
std::string seatpose(const std::string& type) {
    // Matches parts of the name and the first hit wins: "palletbed" gives sleepyfrog, "bathsink"
    // halffrog, and a name with no listed part, such as "birdhouse", sittingfrog.
    auto has = [&](const char* part) { return type.find(part) != std::string::npos; };
    if (has("bed") || has("couch") || has("crib")) return "sleepyfrog";
    if (has("bath") || has("pool") || has("fountain") || has("well")) return "halffrog";
    if (has("lamp") || has("teepee")) return "peakingfrog";
    if (has("slide") || has("seesaw") || has("swing")) return "victoryfrog";
    return "sittingfrog";
}

}  // namespace

// Factories for the frog seat and the production sign. While one is empty, piecetype() builds the
// piece without that child.
std::function<std::unique_ptr<mv::Node>(const std::string&)> FurnitureObject::makefrogseat;
std::function<std::unique_ptr<mv::Node>()> FurnitureObject::makesingleprod;

// Compares whole names, unlike seatpose(): "woodlamp" counts, another type merely containing
// "lamp" does not. updateUIrect() works for these types alone.
bool FurnitureObject::photoquesttype(const std::string& type) {
    static const char* const types[] = {"palletlamp", "rattanlamp", "lamppost", "palletbed", "rattanbed", "rockcouch",
                                        "bath",       "birdhouse",  "bathsink", "woodlamp",  "woodcouch", "rattanchair"};
    for (const char* t : types)
        if (type == t) return true;
    return false;
}

// Gives bare digits, "#dccdabff" becoming "dccdab", and "" for a value that is neither colour nor
// string. The digits are not checked here; readcolor() does that.
std::string FurnitureObject::colortext(const mv::Variant& colour) {
    if (colour.is_color()) return colour.as_color().to_hex(false);
    if (!colour.is_string()) return "";
    std::string h = colour.as_string();
    if (!h.empty() && h[0] == '#') h.erase(0, 1);
    if (h.size() == 8) h.resize(6);  // the renderer takes no alpha
    return h;
}

// Counts up to the first gap: an empty second colour gives 1 even when the third is set.
int FurnitureObject::maskcount(const std::string& c2, const std::string& c3) {
    if (c2.empty()) return 1;
    if (c3.empty()) return 2;
    return 3;
}

FurnitureObject::FurnitureObject(std::string name) : mv::Area2D(std::move(name)) { objclass = "furniture"; }

// Builds pictures, mask layers and shapes once per type; a repeated call with the same objecttype
// returns at once. ready() looks up sprite_, obstacle_ and menupos_ before calling it, because a
// type applied without them would be marked as done yet not drawn.
void FurnitureObject::applytype() {
    if (objecttype.empty() || objecttype == applied_) return;
    applied_ = objecttype;
    // -1 means no layer for that mask, and updatecolors() skips it. Layer numbers of the former
    // type must not survive, since clear_layers() drops those layers.
    for (int& l : masklayer_) l = -1;
    if (!is_wall() && !is_floor()) {
        piecetype(has_gamestate() ? gamestate().getItemData(objecttype) : mv::Dictionary());
        return;
    }
    const bool floor = is_floor();
    const std::string path = (floor ? floorpictures : wallpictures) + objecttype + ".png";
    const PictureInfo info = ArtIndex::picture(path);
    if (auto* s = sprite_.get()) {
        footprint::showpicture(*s, path, info);
        // Only a wall with two or more frames has a second side for setflip() to show.
        wallframes_ = !floor && info.frames >= 2;
        if (auto* masked = dynamic_cast<mv::MaskSprite*>(s)) {
            masked->clear_layers();
            const std::string mask = (floor ? floorpictures : wallpictures) + objecttype + "_mask.png";
            if (ArtIndex::picture(mask).found) {
                masklayer_[1] = masked->add_layer(mv::Texture::load(mask), kWhite);
                masked->set_layer_visible(0, false);  // until the piece is coloured
            }
        }
    }
    if (floor) {
        // Floors meet edge to edge: a floor keeps off the next cell's floor.
        parts::setshape(obstacle_.get(), footprint::outline(1, 1, -4));
        parts::setshape(this, footprint::outline(1, 1, 0));
    } else {
        // A wall stands on the upper-left edge of its cell (the upper-right one when turned).
        const double c = GridSystem::cell;
        // A strip 14 units thick, from 2 to 16 inside the far edge of the first axis, and 2 units
        // short of the cell at both ends. Turning needs no second shape: the negative x scale from
        // setflip() mirrors this one to the other edge.
        parts::setshape(obstacle_.get(), {GridSystem::orthoTOdim({-c + 2, -2}), GridSystem::orthoTOdim({-c + 2, -c + 2}),
                                   GridSystem::orthoTOdim({-c + 16, -c + 2}), GridSystem::orthoTOdim({-c + 16, -2})});
        const double w = info.frame_size.x / 2, top = -info.anchor.y;
        parts::setshape(this, {{-w, top}, {w, top}, {w, 0}, {-w, 0}});
    }
    if (auto* m = menupos_.get()) m->set_position({info.frame_size.x - info.anchor.x + 12, -info.anchor.y * 0.6});
    if (auto* s = sprite_.get()) parts::setcorners(this, *s, topleft, bottomright);
}

// Lays out an ordinary piece: picture and footprint come from the art index, while `item` decides
// which masks, frog seat and production sign it gets. An empty `item` leaves the bare body.
void FurnitureObject::piecetype(const mv::Dictionary& item) {
    const std::string dir = std::string(piecepictures) + objecttype + "/";
    const std::string path = dir + "body.png";
    const PictureInfo info = ArtIndex::picture(path);
    if (auto* s = sprite_.get()) {
        footprint::showpicture(*s, path, info);
        if (auto* masked = dynamic_cast<mv::MaskSprite*>(s)) {
            masked->clear_layers();
            // Only the masks the item colours have a layer; each stays off until coloured.
            const mv::Variant& colors = item["colors"];
            // Layer numbers are not mask numbers: with colours for mask1 and mask3 alone there are
            // two layers, so masklayer_ keeps which layer belongs to which mask.
            for (int k = 1; k <= 3; ++k) {
                const std::string key = "mask" + std::to_string(k);
                if (!colors.is_dict() || colortext(colors[key]).empty()) continue;
                masklayer_[k] = masked->add_layer(mv::Texture::load(dir + key + ".png"), kWhite);
                masked->set_layer_visible(masklayer_[k], false);
            }
        }
    }
    const int a = info.footprint_a, b = info.footprint_b;
    // Shrunk by 12 units a side, so pieces on neighbouring cells keep 24 units between their
    // obstacle areas and do not refuse each other.
    parts::setshape(obstacle_.get(), footprint::outline(a, b, -12));
    // Picture corners seen from the origin: a 120 by 100 frame with anchor (60, 90) gives tl (-60,
    // -90) and br (60, 10). The area below stops at y 0, leaving out the part of the picture under
    // the origin.
    const mv::Vector2 tl = -info.anchor, br = info.frame_size - info.anchor;
    parts::setshape(this, {{tl.x + 8, tl.y + 8}, {br.x - 8, tl.y + 8}, {br.x - 8, 0}, {tl.x + 8, 0}});
    if (auto* m = menupos_.get()) m->set_position({br.x + 12, tl.y * 0.6});
    if (auto* s = sprite_.get()) parts::setcorners(this, *s, topleft, bottomright);
    const mv::Vector2 middle = footprint::centre(a, b);
    auto* centre = get_node_as<mv::Node2D>("centerpos");
    if (!centre) centre = create_child<mv::Node2D>("centerpos");
    centre->set_position(middle + mv::Vector2(0, tl.y * 0.45));
    if (auto* gain = get_node_as<mv::Node2D>("reputationgain")) gain->set_position({middle.x, -0.7 * info.frame_size.y});
    // An existing Frog is kept, so a change of type adds no second seat. InsectPos is made only
    // along with the seat; without it placeinsect() refuses the jar.
    if (item["frogs"].as_bool() && !get_node("Frog") && makefrogseat) {
        mv::Node* seat = add_child(makefrogseat(seatpose(objecttype)));
        if (auto* n2d = dynamic_cast<mv::Node2D*>(seat)) n2d->set_position(middle + mv::Vector2(0, tl.y * 0.35));
        auto* spot = create_child<mv::Node2D>("InsectPos");
        spot->set_position(middle + mv::Vector2(34, -10));
    }
    if (item.has("singleprod") && !get_node("singleprod") && makesingleprod) {
        mv::Node* sign = add_child(makesingleprod());
        if (auto* n2d = dynamic_cast<mv::Node2D*>(sign)) n2d->set_position({0, tl.y - 24});
    }
}

void FurnitureObject::ready() {
    sprite_ = find_node<mv::Sprite>(this, "Sprite", "furniture");
    menuholder_ = find_node<mv::Node2D>(this, "Menu", "furniture");
    menupos_ = find_node<mv::Node2D>(this, "MenuPos", "furniture");
    obstacle_ = get_node_as<mv::Area2D>("Obstaclearea");
    applytype();
    add_to_group("furniture");
    // Looked up after applytype(), which may just have added the seat.
    if (auto* f = get_node_as<mv::CanvasItem>("Frog")) {
        add_to_group("frogfurniture");
        f->hide();
        if (auto* pic = f->get_node_as<mv::CanvasItem>("Frog")) pic->set_modulate(mv::Color(1, 1, 1, 0));
    }
    if (name().find("ground") != std::string::npos) {
        set_show_behind_parent(true);
        if (mv::Node* p = get_parent()) p->move_child(this, 0);
    }
    // Has to come before placemenu(), which takes menuscale_.
    if (has_gamestate() && gamestate().mobilephone) {
        menuscale_ = 1.0;
        parts::hidemovebutton(get_node("Menu/Menu"));
    }
    parts::placemenu(menuholder_.get(), menupos_.get(), flipped, menuscale_);
    start(entering());
}

// The overlap test, the grid and the mover come 0.3 seconds after ready(). A piece already placed
// by then skips the test; without a tree the grid stays empty.
mv::Task FurnitureObject::entering() {
    co_await mv::wait(0.3);
    if (!placed) checkoverlaps();
    if (hasgrid) {
        mv::SceneTree* tree = get_tree();
        grid = mv::Ref<GridSystem>(tree ? tree->get_node_as<GridSystem>("Game/Level/BG/Grid") : nullptr);
    }
    mover = mv::Ref<mv::Node>(parts::addmover(this));
}

// Takes over a saved record. The type goes first because updatecolors() needs its mask layers.
void FurnitureObject::setdata(const mv::Dictionary& objdata) {
    applytype();
    parts::take(objdata, "state", state);
    parts::take(objdata, "flip", flipped);
    parts::take(objdata, "singleprod", singleprod);
    parts::take(objdata, "reputation", reputation);
    parts::take(objdata, "value", value);
    const mv::Variant& colours = objdata["data"];
    // Without a "mask1" key the colours stay as they are; with one, all three are replaced.
    if (colours.is_dict() && colours.has("mask1")) {
        data = mv::Dictionary();
        for (const char* k : {"mask1", "mask2", "mask3"}) data[k] = colortext(colours[k]);
        updatecolors(data["mask1"].as_string(), data["mask2"].as_string(), data["mask3"].as_string());
    }
    // Ends in updatedata(), which writes flip and singleprod back to the record, so both must have
    // been taken from it before.
    setflip();
    // Walls and floors are sold, not stored.
    if (is_wall() || is_floor()) parts::setdelicon(get_node("Menu/Menu"), "Icons/trashcan-small.png");
    updateUIrect();
}

// Shows and tints the layers in use. With "dccdab", "" and "aabbcc" maskcount() gives 1, so the
// third mask is hidden although its colour is readable.
void FurnitureObject::updatecolors(const std::string& c1, const std::string& c2, const std::string& c3) {
    auto* masked = dynamic_cast<mv::MaskSprite*>(sprite_.get());
    if (!masked) return;
    const int used = maskcount(c2, c3);
    const std::string colours[3] = {c1, c2, c3};
    for (int k = 1; k <= 3; ++k) {
        const int layer = masklayer_[k];
        if (layer < 0 || layer >= masked->layer_count()) continue;
        // An unused or unreadable mask is transparent: the body shows as drawn.
        mv::Color c;
        const bool on = k <= used && readcolor(colours[k - 1], c);
        masked->set_layer_visible(layer, on);
        if (on) masked->set_layer_color(layer, c);
    }
}

mv::Area2D* FurnitureObject::testarea() { return obstacle_ ? obstacle_.get() : this; }

void FurnitureObject::checkoverlaps() {
    GameState& gs = gamestate();
    // Before this event every spot in the billabong is refused, and manualplace() then returns
    // without placing.
    if (gs.location == "billabong" && !mv::array_has(gs.events, mv::Variant("bongrefuge"))) {
        placeable = false;
        return;
    }
    placeable = true;
    for (mv::Area2D* a : testarea()->get_overlapping_areas()) {
        if (parts::is_own(this, a)) continue;
        // A floor is stopped by another floor and by obstacles whose parent is not furniture, so
        // it can be laid under standing pieces. Anything else is stopped by every obstacle area
        // but its own.
        if (is_floor()) {
            mv::Node* owner = a->get_parent();
            if (a->is_in_group("floor")) placeable = false;
            if (a->is_in_group("obstacle") && !(owner && owner->is_in_group("furniture"))) placeable = false;
        } else if (a->is_in_group("obstacle")) {
            placeable = false;
        }
    }
    // More than a display: objectunselected() reads this tint to decide whether the piece may be
    // dropped.
    if (auto* s = sprite_.get()) s->set_self_modulate(placeable ? kWhite : kRefused);
    parts::showplaceable(get_node("Menu/Menu"), placeable);
}

void FurnitureObject::objectselected() { start(selectlater()); }

mv::Task FurnitureObject::selectlater() {
    co_await mv::wait(0.05);
    GameState& gs = gamestate();
    // A press still held is a drag of the view, not a pick.
    if (mv::Input::is_mouse_button_pressed(mv::MOUSE_BUTTON_LEFT) || gs.selectedobject.get() == this) co_return;
    if (gs.joypadon) gs.padcursorOFF.emit();
    audioengine().play("clickmain");
    gs.objselected = true;
    gs.selectedobject = mv::Ref<mv::Node>(this);
    // Must be false for a later drop to work, as objectunselected() returns at once on a placed
    // piece.
    placed = false;
    state = "";
    gs.camdragon = false;
    if (auto* f = dynamic_cast<IFrog*>(get_node("Frog"))) f->Frogtimer_timeout();
    if (auto* m = menuholder_.get()) m->show();
    set_z_index(3);
    if (auto* s = sprite_.get()) parts::makeshadow(this, *s, mv::Vector2(5, 5), mv::Color(0, 0, 0, 0.5));
    // Dropping the others runs their code, which might free this piece; the reference tells
    // afterwards whether it still exists.
    mv::Ref<mv::Node> me(this);
    // Out of the group during the loop, or this piece, no longer `placed`, would be dropped
    // together with the others.
    remove_from_group("object");
    if (mv::SceneTree* tree = get_tree()) {
        for (mv::Node* n : tree->get_nodes_in_group("object"))
            if (auto* p = dynamic_cast<IPlaceable*>(n)) p->objectunselected();
    }
    if (!me) co_return;
    add_to_group("object");
    // A drop among the others clears the selection: it is ours.
    gs.objselected = true;
    gs.selectedobject = mv::Ref<mv::Node>(this);
    gs.camdragon = false;
    parts::switchmover(mover.get(), true);
}

void FurnitureObject::spawnVFX(mv::Vector2 origin, mv::Vector2 target) { start(flyin(origin, target)); }

// Flies a new piece in while gamestatus holds "flyingobject", which makes a second call return at
// once. The status goes back to "game" only after the landing and its overlap test.
mv::Task FurnitureObject::flyin(mv::Vector2 origin, mv::Vector2 target) {
    GameState& gs = gamestate();
    if (gs.gamestatus == "flyingobject") co_return;  // another object is on its way
    gs.gamestatus = "flyingobject";
    auto* cam = mv::Camera2D::get_current(get_tree());
    const mv::Rect2 view = cam ? cam->get_view_rect() : mv::Rect2(mv::Vector2(), mv::Vector2(1280, 720));
    const double zoom = cam ? cam->get_zoom().x : 1.0;
    const mv::Vector2 L = view.position, R = view.position + view.size;
    const mv::Vector2 marker = menupos_ ? menupos_->get_position() : mv::Vector2();
    if (gs.joypadon) {
        target = view.position + view.size * 0.5;
        origin = mv::Vector2(L.x, R.y);  // in from the view's lower left corner
        dragging = true;
    } else if (is_wall() || is_floor()) {
        origin = R;
        // The target comes in screen pixels: at zoom 2, (430, 300) lands (250, 150) from the
        // view's corner. The two limits keep 250 units to the right of the menu marker and 320
        // below it inside the view.
        target = L + (target + mv::Vector2(70, 0)) / zoom;
        if (target.x + marker.x > R.x - 250) target.x = R.x - 250 - marker.x;
        if (target.y + marker.y + 320 > R.y) target.y = R.y - 320 - marker.y;
    } else if (auto* s = sprite_.get()) {
        const mv::Rect2 r = s->get_rect();
        // Subtracting the offset adds the anchor. For a 120 by 100 picture with offset (-60, -90),
        // origin (0, 0) becomes (120, 140) and the target (380, 140).
        origin += r.size * 0.5 - s->get_offset();
        target = mv::Vector2(origin.x + r.size.x * 0.5, origin.y) + mv::Vector2(200, 0);
    }
    // The scale starts from zero, which loses the sign, so the tween has to bring a turned piece
    // back to -1.
    const double sx = flipped ? -1 : 1;
    set_position(origin);
    set_scale(mv::Vector2(0, 0));
    set_modulate(mv::Color(1, 1, 1, 0));
    show();
    auto* shadow = get_node_as<mv::CanvasItem>("shadow");
    if (shadow) shadow->hide();
    mv::Tween* tw = mv::create_tween(this);
    tw->tween_property(this, "modulate:a", 1.0, 0.1);
    tw->parallel()->tween_property(this, "position", target, 0.5);
    tw->parallel()->tween_property(this, "scale", mv::Vector2(sx, 1), 0.1);
    co_await mv::until(tw->finished);
    // Looked up anew, since the node may have changed during the flight.
    if (auto* s = get_node_as<mv::CanvasItem>("shadow")) s->show();
    checkoverlaps();
    gs.selectedobject = mv::Ref<mv::Node>(this);
    gs.gamestatus = "game";
}

void FurnitureObject::startmoving() {
    const double h = sprite_ ? sprite_->get_rect().size.y : 0.0;
    dragoffset = mv::Vector2(0, -h / 2);
    parts::movecursor();
    dragging = true;
    gamestate().camdragon = false;
    if (auto* m = menuholder_.get()) m->hide();
}

// Drops the piece if its spot was accepted. The selection is cleared when it is this piece's or
// empty; another piece's selection stays.
void FurnitureObject::objectunselected() {
    if (placed) return;
    GameState& gs = gamestate();
    dragging = false;
    if (gs.selectedobject.get() == this || !gs.selectedobject) {
        gs.objselected = false;
        gs.selectedobject.reset();
    }
    parts::switchmover(mover.get(), false);
    // `placed` stays false and the menu and shadow remain, so a later call can try again. The
    // mover is already off by then.
    if (sprite_ && sprite_->get_self_modulate() != kWhite) return;  // refused: stays where it is
    parts::dropshadow(this);
    if (auto* s = sprite_.get()) s->clear_outline();
    if (auto* m = menuholder_.get()) m->hide();
    set_z_index(0);
    placed = true;
    gs.camdragon = true;
    updateUIrect();
    if (gs.tutorialON && gs.tutosteps == 3) {
        gs.tutorial.push_back("firstobject");
        gs.editorOFF.emit();
    }
}

// Places the piece if its spot is free. Snapping comes before objectunselected(), whose
// updateUIrect() needs the final position, and updatedata() after it, because only then is
// `placed` true and saved as "placed".
void FurnitureObject::manualplace() {
    checkoverlaps();
    if (placed || !placeable) return;
    GameState& gs = gamestate();
    if (hasgrid) set_position(GridSystem::dimsnap(get_position()));
    audioengine().play("placeitem");
    objectunselected();
    updatedata();
    parts::arrowcursor();
    if (auto* sp = dynamic_cast<ISingleProd*>(get_node("singleprod"))) sp->location = gs.location;
    // Reputation is paid once per type: a second piece of the same objecttype finds itself in
    // usedfurniture and adds nothing. Both totals are raised before the level check.
    if (reputation > 0 && !mv::array_has(gs.usedfurniture, mv::Variant(objecttype))) {
        gs.usedfurniture.push_back(objecttype);
        showreputation();
        gs.reputation += reputation;
        gs.totalreputation += reputation;
        gs.check_and_report_level_change("place_furniture");
    }
    if (gs.joypadon) gs.padcursorON.emit();
}

void FurnitureObject::updatedata() {
    // Null means there is no record to write to, and nothing more is saved.
    mv::Dictionary* d = parts::writeposition(ID, get_position());
    if (!d) return;
    (*d)["flip"] = flipped;
    (*d)["singleprod"] = singleprod;
    (*d)["state"] = placed ? "placed" : "";
}

void FurnitureObject::setflip() {
    const mv::Vector2 s = get_scale();
    // Taking the absolute value first makes repeated calls harmless: a turned piece stays at -1
    // instead of flipping back.
    set_scale(mv::Vector2(flipped ? -std::abs(s.x) : std::abs(s.x), s.y));
    parts::placemenu(menuholder_.get(), menupos_.get(), flipped, menuscale_);
    // A turned wall shows its other side's picture, lit as the room lights it.
    if (auto* sp = sprite_.get(); sp && wallframes_) {
        sp->set_frame(flipped ? 1 : 0);
        // Cancels the mirroring by the negative scale, so frame 1 appears the way it was drawn.
        sp->set_flip_h(flipped);
    }
    if (auto* f = dynamic_cast<IFrog*>(get_node("Frog"))) f->flipfrog(flipped);
    updatedata();
}

void FurnitureObject::editorfrog() {
    if (auto* sign = get_node_as<mv::CanvasItem>("Frog/Editorfrog")) sign->set_visible(gamestate().editoron);
}

// ---------------------------------------------------------------- reputation, frog seat, photo spot

void FurnitureObject::showreputation() {
    auto* popup = get_node_as<mv::Node2D>("reputationgain");
    if (!popup) return;
    if (auto* amount = popup->get_node_as<mv::Label>("VBox/amount")) amount->set_text("+" + std::to_string(reputation));
    if (auto* anim = popup->get_node_as<mv::AnimationPlayer>("AnimationPlayer")) anim->play(flipped ? "popup-flipped" : "popup");
}

// Lays a jar beside the frog and offers it. False, with nothing changed, when the piece has no
// InsectPos or still holds a jar; eatinsect() frees the place again.
bool FurnitureObject::placeinsect(const std::string& jar) {
    auto* spot = get_node_as<mv::Node2D>("InsectPos");
    if (!spot || !insectjar.empty()) return false;
    insectjar = jar;
    jarspot::lay(this, jar, spot->get_position());
    // On a turned piece -0.7 times the parent's -1 gives 0.7, so the jar is not mirrored.
    if (auto* pic = get_node_as<mv::Node2D>("insectjar")) pic->set_scale({flipped ? -0.7 : 0.7, 0.7});
    start(jarspot::offer(this, 1.0));
    return true;
}

void FurnitureObject::eatinsect() {
    insectjar.clear();
    auto* spot = get_node_as<mv::Node2D>("InsectPos");
    start(jarspot::eaten(this, spot ? spot->get_position() : mv::Vector2()));
}

// Takes a snapshot of where the piece's centre lies on the canvas: a centre at (400, 300) gives a
// 20 by 20 square from (390, 290). Moving the view later does not update it by itself.
void FurnitureObject::updateUIrect() {
    if (!photoquesttype(objecttype)) return;
    auto* centre = get_node_as<mv::Node2D>("centerpos");
    if (!centre || !is_inside_tree()) return;
    const mv::Vector2 at = centre->get_global_transform_with_canvas().xform(mv::Vector2());
    UIrect = mv::Rect2(at - mv::Vector2(10, 10), mv::Vector2(20, 20));
}

// Hidden at once because queue_free() removes the node only later. The saved record is not touched
// here.
void FurnitureObject::deletepiece() {
    hide();
    queue_free();
}

void FurnitureObject::openinfo() { parts::openinfo(this, objecttype); }

// The table is built on the first call and extends that of Area2D. Setting "objecttype" only
// stores the name; the look changes with the next applytype().
const mv::Node::Properties& FurnitureObject::class_properties() {
    static const Properties table =
        Properties::declare<FurnitureObject>("FurnitureObject", mv::Area2D::class_properties())
            .add("objecttype", [](const FurnitureObject& o) { return o.objecttype; },
                 [](FurnitureObject& o, const std::string& v) { o.objecttype = v; })
            .add("hasgrid", [](const FurnitureObject& o) { return o.hasgrid; },
                 [](FurnitureObject& o, bool v) { o.hasgrid = v; })
            .read("ID", [](const FurnitureObject& o) { return o.ID; })
            .read("placed", [](const FurnitureObject& o) { return o.placed; })
            .read("placeable", [](const FurnitureObject& o) { return o.placeable; })
            .read("flipped", &FurnitureObject::flipped);
    return table;
}

}  // namespace miravel
