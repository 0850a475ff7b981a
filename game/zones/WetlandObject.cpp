/*
 * Gives a pond or plant its look, carries it through pick-up, drag and drop, and tests whether it
 * may stand where it is. ready collects the child nodes and then calls applytype, which sizes
 * pictures, areas and grid points from `objecttype`; setdata fills in the record's values.
 * objectselected clears `placed`, checkoverlaps works out `placeable` while it is clear, and
 * objectunselected sets `placed` again only if `placeable` holds. A state timer calls waterstatus
 * and harveststatus every two seconds. Several steps are coroutines that resume frames or seconds
 * later, so the placing ones test the flags again after the wait.
 */
#include "game/zones/WetlandObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/physics/CollisionShape2D.h"
#include "engine/io/Files.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Particles.h"
#include "game/core/AudioEngine.h"
#include "game/core/GameState.h"
#include "game/core/NodeLookup.h"
#include "game/zones/ArtIndex.h"
#include "game/zones/Economix.h"
#include "game/zones/Footprint.h"
#include "game/zones/Insect.h"
#include "game/zones/JarSpot.h"
#include "game/zones/Megaponder.h"
#include "game/zones/PondParts.h"
#include "game/zones/PlaceableParts.h"

namespace miravel {

namespace {

const mv::Color kRefused(0.5, 0.6, 0.6, 1);
const mv::Color kOutline(0.9, 0.9, 1, 1);
const mv::Color kShadow(0, 0, 0, 0.45);
// Added in objectselected and subtracted in objectunselected, so both must use the same value: a
// picture at (-60, -100) is carried at (-65, -105) and returns to (-60, -100).
const mv::Vector2 kLift(-5, -5);
const mv::Vector2 kShadowOffset(6, 6);

}  // namespace

// Ponds and plants share one `objclass`; is_pond tells them apart by the text of `objecttype`.
WetlandObject::WetlandObject(std::string name) : mv::Area2D(std::move(name)) {
    objclass = "wetlandobject";
    hasgrid = true;
}

// ---------------------------------------------------------------- the look of its type

void WetlandObject::applytype() {
    // An empty type returns without touching `applied_`, so the next call with a real type still
    // does the full layout.
    if (objecttype.empty() || objecttype == applied_) return;
    applied_ = objecttype;
    const std::string path = (is_pond() ? pondpictures : plantpictures) + objecttype + ".png";
    const PictureInfo info = ArtIndex::picture(path);
    const int a = info.footprint_a, b = info.footprint_b;
    if (auto* s = sprite_.get()) {
        footprint::showpicture(*s, path, info);
        // The frame index is the water stage itself, so a change of type keeps the stage the
        // object had.
        s->set_frame(stage_);
    }
    // Neighbours may stand on the next cells: the obstacle keeps off the cell edges.
    parts::setshape(obstacle_.get(), footprint::outline(a, b, -6));
    // A pond waters the ring of cells around it, corners included.
    if (is_pond()) parts::setshape(waterspot_.get(), footprint::outline(a, b, GridSystem::cell));
    if (is_pond()) {
        parts::setshape(this, footprint::outline(a, b, 0));
    } else {
        // A plant is clicked on its leaves as well as its cell.
        const double w = info.frame_size.x * 0.6, h = info.anchor.y * 0.9;
        // The box rises from the anchor, where y is 0. With a frame 100 wide and an anchor at y
        // 150, w is 60 and h is 135, so clicks count from -30 to 30 across and from -135 to 0 in
        // height.
        parts::setshape(this, {{-w / 2, -h}, {w / 2, -h}, {w / 2, 0}, {-w / 2, 0}});
    }
    // The points of the former type go first. Left in place, they would be read by setgridpoints
    // together with the new ones, and the placement test would ask for cells the object does not
    // cover.
    if (auto* holder = gridholder_.get()) {
        while (holder->get_child_count() > 0) holder->remove_child(holder->get_child(-1)).reset();
        for (mv::Vector2 p : footprint::cellpoints(a, b)) holder->create_child<mv::Node2D>("point")->set_position(p);
    }
    // Distance from the anchor to the right edge of the frame: 200 wide with the anchor at x 80
    // gives 120, which puts the menu at x 132.
    const double right = info.frame_size.x - info.anchor.x;
    if (auto* m = menupos_.get()) m->set_position({right + 12, -info.anchor.y * 0.55});
    if (auto* n = nowater_.get()) n->set_position({0, -info.anchor.y - 14});
    if (auto* w = walktopos_.get()) w->set_position({0, 28});
    if (auto* i = insectpos_.get()) i->set_position(footprint::centre(a, b) + mv::Vector2(0, -6));
    // The seat moves 24 to the left for each cell of a, so a footprint with a = 2 seats the frog
    // 48 left of the centre.
    if (auto* f = frog_.get()) f->set_position(footprint::centre(a, b) + mv::Vector2(-24 * a, 4));
    if (auto* s = sprite_.get()) parts::setcorners(this, *s, topleft, bottomright);
}

// ---------------------------------------------------------------- entering the scene

void WetlandObject::ready() {
    // Stays hidden until entering shows it one physics frame later, when the set-up below is done.
    hide();
    sprite_ = find_node<mv::Sprite>(this, "Sprite", "wetlandobject");
    menuholder_ = find_node<mv::Node2D>(this, "Menu", "wetlandobject");
    menupos_ = find_node<mv::Node2D>(this, "MenuPos", "wetlandobject");
    gridcells_ = find_node<mv::Node>(this, "gridcells", "wetlandobject");
    gridholder_ = get_node("gridpoints");
    obstacle_ = get_node_as<mv::Area2D>("Obstaclearea");
    nowater_ = get_node_as<mv::Node2D>("nowater");
    walktopos_ = find_node<mv::Node2D>(this, "Walktopos", "wetlandobject");
    insectpos_ = get_node_as<mv::Node2D>("InsectPos");
    frog_ = get_node_as<mv::Node2D>("Frog");
    mv::Node* detector = get_node("Waterdetector");
    if (detector) {
        watertimer_ = find_node<mv::Timer>(detector, "watertimer", "wetlandobject");
        waterspot_ = detector->get_node_as<mv::Area2D>("waterspot");
    }
    // Must follow the lookups above: applytype skips a null child but still notes the type as
    // applied, so an earlier call would leave the children without shapes and a later one would
    // return at once.
    applytype();

    if (frog_) add_to_group("frogfurniture");
    if (is_pond()) add_to_group("ponds");
    // Only ponds water.
    if (detector && name().find("pond") == std::string::npos) {
        // This test goes by the node name while is_pond goes by `objecttype`. A pond's node
        // therefore has to keep "pond" in its name, or its waterspot is freed here.
        if (mv::Area2D* spot = waterspot_.get()) detector->remove_and_free(spot);
        waterspot_.reset();
    }
    // The first wetland grid is a starting value; checkoverlaps replaces it with the grid whose
    // zone the object touches.
    if (has_gamestate() && !gamestate().wetlandgrids.empty())
        grid = mv::Ref<GridSystem>(dynamic_cast<GridSystem*>(gamestate().wetlandgrids.front().get()));
    set_shown(gridcells_.get(), false, "wetlandobject");
    if (auto* s = sprite_.get()) s->set_frame(0);
    stage_ = 0;
    if (auto* f = frog_.get()) {
        f->hide();
        if (auto* pic = f->get_node_as<mv::CanvasItem>("Frog")) pic->set_modulate(mv::Color(1, 1, 1, 0));
    }
    if (has_gamestate() && gamestate().mobilephone) {
        menuscale_ = 1.0;
        parts::hidemovebutton(get_node("Menu/Menu"));
    }
    // Comes after the phone test, because the menu is placed with `menuscale_`, which is 0.8
    // unless that test raised it to 1.0.
    parts::placemenu(menuholder_.get(), menupos_.get(), flipped, menuscale_);
    if (detector) start(initialwaterstatus());
    createstatetimer();
    setgridpoints();
    start(entering());
}

mv::Task WetlandObject::entering() {
    co_await mv::physics_frames(1);
    show();
    mover = mv::Ref<mv::Node>(parts::addmover(this));
}

void WetlandObject::createstatetimer() {
    auto timer = std::make_unique<mv::Timer>("statemachine");
    timer->wait_time = statetime;
    timer->timeout.connect(this, [this] {
        waterstatus();
        harveststatus();
    });
    // The tree takes over the timer; `timer` is empty after the move, so it is started through the
    // kept reference.
    statemachine_ = add_child(std::move(timer));
    statemachine_->start();
}

// ---------------------------------------------------------------- state from records

void WetlandObject::setdata(const mv::Dictionary& data) {
    // The layout has to exist before setflip, further down, places the menu and reads the grid
    // points.
    applytype();
    parts::take(data, "state", state);
    parts::take(data, "flip", flipped);
    parts::take(data, "harvestable", harvestable);
    parts::take(data, "ripetime", ripetime);
    parts::take(data, "wetlandonly", wetlandonly);
    parts::take(data, "value", value);
    const mv::Variant& timer = data["harvesttimer"];
    // A time that is not a number, or is NaN or infinite, becomes 0, and updatedata is called at
    // once instead of carrying the bad value on.
    if (timer.is_number() && std::isfinite(timer.as_float())) {
        harvesttimer = timer.as_float();
    } else {
        harvesttimer = 0;
        updatedata();
    }
    parts::setdelicon(get_node("Menu/Menu"), wetlandonly ? "Icons/trashcan-small.png" : "Icons/inv-small.png");
    // The last argument depends on x, so plants side by side get different values: x 200 gives 2.6
    // and x 300 gives 3.9.
    if (auto* s = sprite_.get(); s && placed && harvestable) s->set_sway(1.5, 0.35, get_position().x * 0.013);
    setflip();
    set_position(GridSystem::dimsnap(get_position()));
    start(checklater(0.5));
}

// An object placed during the wait is left alone, since checkoverlaps returns at once when
// `placed` is set.
mv::Task WetlandObject::checklater(double seconds) {
    co_await mv::wait(seconds);
    checkoverlaps();
}

void WetlandObject::setgridpoints() {
    // Rebuilt from the holder's children, so it follows the latest applytype. When they yield no
    // point, the single point (0, -22) stands in and checkzone still has a cell to test.
    gridpoints.clear();
    if (mv::Node* holder = gridholder_.get(); holder && holder->get_child_count() > 0) {
        for (mv::Node* c : holder->get_children())
            if (auto* p = dynamic_cast<mv::Node2D*>(c)) gridpoints.push_back(p->get_position());
    }
    if (gridpoints.empty()) gridpoints.push_back({0, -22});
    // Only a plant near water gets the Watered mark; a pond's cells start as Free even when
    // `waternear` is set.
    GridSystem::makecellmarkers(gridcells_.get(), gridpoints,
                                waternear && !is_pond() ? CellMark::Watered : CellMark::Free);
}

void WetlandObject::setflip() {
    const mv::Vector2 s = get_scale();
    // Taking the absolute value first makes the call repeatable: a flipped object at x scale -1
    // stays at -1 instead of turning back.
    set_scale(mv::Vector2(flipped ? -std::abs(s.x) : std::abs(s.x), s.y));
    parts::placemenu(menuholder_.get(), menupos_.get(), flipped, menuscale_);
    // What sits on the pond reads the right way round.
    if (auto* i = insectpos_.get()) i->set_scale(mv::Vector2(flipped ? -1 : 1, 1));
    if (auto* merge = get_node_as<Megaponder>("Megaponder")) merge->setflip(flipped);
    if (auto* f = dynamic_cast<IFrog*>(frog_.get())) f->flipfrog(flipped);
    showjar();
    updatedata();
    setgridpoints();
    start(checklater(0.3));
}

// ---------------------------------------------------------------- placement test

mv::Area2D* WetlandObject::testarea() { return obstacle_ ? obstacle_.get() : this; }

bool WetlandObject::overlaps_group(const char* group) {
    for (mv::Area2D* a : testarea()->get_overlapping_areas())
        if (a->is_in_group(group) && !parts::is_own(this, a)) return true;
    return false;
}

void WetlandObject::checkoverlaps() {
    // A placed object keeps the verdict it was dropped with. For a carried one the verdict is
    // built in two passes: a grid may grant it, then a foreign obstacle or floor can only take it
    // away. Swapped, the grid would overrule the obstacle.
    if (placed) return;
    placeable = false;
    const auto areas = testarea()->get_overlapping_areas();
    for (mv::Area2D* a : areas) {
        if (!a->is_in_group("culturezone")) continue;
        auto* g = dynamic_cast<GridSystem*>(a->get_parent());
        if (!g || g->name().find("wetlandgrid") == std::string::npos) continue;
        grid = mv::Ref<GridSystem>(g);
        // The grid counts cells in its parent's space.
        mv::Vector2 at = get_global_position();
        if (auto* space = dynamic_cast<mv::Node2D*>(g->get_parent())) at = space->to_local(at);
        // If the object touches more than one wetland grid, the last one visited sets both `grid`
        // and the verdict.
        placeable = g->checkzone(at, gridpoints, flipped);
    }
    for (mv::Area2D* a : areas) {
        if (parts::is_own(this, a)) continue;
        if (a->is_in_group("obstacle") || a->is_in_group("floor")) placeable = false;
    }
    if (placeable)
        if (auto* merge = get_node_as<Megaponder>("Megaponder")) merge->adjacentpond();
    // Being over water changes the tint of the cell markers only; `placeable` is not affected.
    const bool overwater = !is_pond() && obstacle_ && overlaps_group("waterzone");
    if (auto* s = sprite_.get()) s->set_self_modulate(placeable ? mv::Color(1, 1, 1, 1) : kRefused);
    GridSystem::tintmarkers(gridcells_.get(), GridSystem::cellmark(placeable, overwater, is_pond()));
    parts::showplaceable(get_node("Menu/Menu"), placeable);
}

// ---------------------------------------------------------------- carrying and dropping

void WetlandObject::objectselected() {
    GameState& gs = gamestate();
    if (gs.selectedobject.get() == this) return;
    audioengine().play("clickmain");
    parts::switchmover(mover.get(), true);
    if (gs.joypadon) gs.padcursorOFF.emit();
    gs.objselected = true;
    gs.selectedobject = mv::Ref<mv::Node>(this);
    gs.camdragon = false;
    // Has to be cleared before the checkoverlaps at the end, which does nothing while `placed` is
    // set.
    placed = false;
    state = "";
    visitorsleave();
    shownowater(false);
    setgridpoints();
    set_shown(gridcells_.get(), true, "objectselected");
    setlilies(false);
    if (auto* m = menuholder_.get()) m->show();
    set_z_index(3);
    // `lifted_` keeps a second selection from lifting the picture again. A refused object can be
    // selected twice without a drop between, and objectunselected takes back one lift only.
    if (auto* s = sprite_.get(); s && !lifted_) {
        parts::makeshadow(this, *s, kShadowOffset, kShadow);
        s->set_position(s->get_position() + kLift);
        lifted_ = true;
        s->set_outline(kOutline, 2.0);
    }
    if (mv::SceneTree* tree = get_tree()) {
        // Becomes empty when the object is freed, so it can still be tested when `this` may no
        // longer be used.
        mv::Ref<mv::Node> me(this);
        // The others are asked to drop. One that is placeable settles; one that is refused returns
        // early from objectunselected and stays unplaced.
        for (mv::Node* n : tree->get_nodes_in_group("object")) {
            if (n == this) continue;
            if (auto* p = dynamic_cast<IPlaceable*>(n)) p->objectunselected();
            if (!me) return;  // a handler freed us
        }
    }
    // A drop among the others clears the selection: it is ours.
    gs.objselected = true;
    gs.selectedobject = mv::Ref<mv::Node>(this);
    gs.camdragon = false;
    gs.gamestatus = "game";
    // Where it stands it was placeable: a drop before any drag must not be refused.
    checkoverlaps();
}

void WetlandObject::visitorsleave() {
    // The frog leaves as if its timer had run out, and its picture is made transparent at once.
    if (auto* f = dynamic_cast<IFrog*>(frog_.get())) f->Frogtimer_timeout();
    if (auto* f = frog_.get()) {
        if (auto* pic = f->get_node_as<mv::CanvasItem>("Frog")) pic->set_modulate(mv::Color(1, 1, 1, 0));
    }
    // The insect sits on the pond as its child "insect" (older callers put it under InsectPos).
    std::vector<mv::Node*> sitting = get_children();
    // `sitting` is a copy that joins both places, so an insect that leaves the tree in its handler
    // does not change the list being walked.
    if (mv::Node* spot = insectpos_.get()) sitting.insert(sitting.end(), spot->get_children().begin(), spot->get_children().end());
    for (mv::Node* c : sitting)
        if (auto* insect = dynamic_cast<IPondInsect*>(c)) insect->insecttimerOUT();
    if (mv::Node* animals = get_node("Animalspawner")) {
        for (mv::Node* c : animals->get_children())
            if (auto* item = dynamic_cast<mv::CanvasItem*>(c)) item->hide();
        hasanimal = false;
    }
}

void WetlandObject::setlilies(bool on) {
    auto* lilies = dynamic_cast<Waterlily*>(get_node("waterlily"));
    // Plants and single ponds have no "waterlily" child and pass through unchanged; the megapond
    // scene has one.
    if (!lilies) return;
    if (on) lilies->spawnlilies();
    else lilies->fastfade();
}

void WetlandObject::setwaterstage(int stage) {
    // Out-of-range stages are pulled in: -1 becomes 0 and 5 becomes 2. `watered` holds at stage 2
    // only, so a half-filled object does not count.
    stage_ = std::clamp(stage, 0, 2);
    if (auto* s = sprite_.get()) s->set_frame(stage_);
    watered = stage_ == 2;
}

void WetlandObject::spawnVFX(mv::Vector2 origin, mv::Vector2 target) { start(flyin(origin, target)); }

mv::Task WetlandObject::flyin(mv::Vector2 origin, mv::Vector2 target) {
    GameState& gs = gamestate();
    // This status spans the whole flight, waits included, and returns to "game" in the last line,
    // once the object is snapped to the grid and selected.
    gs.gamestatus = "flyingobject";
    if (gs.joypadon) {
        // With a joypad the object flies to the middle of the screen instead of the given target;
        // without a current camera the given target stays.
        if (auto* cam = mv::Camera2D::get_current(get_tree())) target = cam->get_screen_center();
        dragging = true;
    }
    const double sx = flipped ? -1 : 1;
    set_position(origin);
    // A zero scale loses the sign of a turned object, so `sx` takes it from `flipped`: the tween
    // ends at (-1, 1) or (1, 1).
    set_scale(mv::Vector2(0, 0));
    auto* shadow = get_node_as<mv::CanvasItem>("shadow");
    if (shadow) shadow->hide();
    mv::Tween* tw = mv::create_tween(this);
    tw->tween_property(this, "position", target, 0.3);
    tw->parallel()->tween_property(this, "scale", mv::Vector2(sx, 1), 0.3);
    co_await mv::until(tw->finished);
    // Looked up again instead of using `shadow`, because the child may have gone during the 0.3
    // seconds of flight.
    if (auto* s = get_node_as<mv::CanvasItem>("shadow")) s->show();
    checkoverlaps();
    co_await mv::physics_frames(1);
    set_position(GridSystem::dimsnap(get_position()));
    if (auto* g = grid.get()) g->objpos = get_position();
    set_shown(gridcells_.get(), true, "spawnVFX");
    gs.selectedobject = mv::Ref<mv::Node>(this);
    gs.gamestatus = "game";
}

void WetlandObject::startmoving() {
    GameState& gs = gamestate();
    // Measured from the picture as it is now, lift included: a sprite at (-65, -105) gives the
    // offset (-65, -125).
    dragoffset = (sprite_ ? sprite_->get_position() : mv::Vector2()) + mv::Vector2(0, -20);
    parts::movecursor();
    dragging = true;
    gs.camdragon = false;
    if (auto* m = menuholder_.get()) m->hide();
}

void WetlandObject::objectunselected() {
    // Cleared before the test below, so dragging ends for a refused object too, though it remains
    // selected and unplaced.
    dragging = false;
    if (placed || !placeable) return;  // a refused object stays carried
    GameState& gs = gamestate();
    parts::dropshadow(this);
    if (auto* sign = get_node_as<mv::CanvasItem>("Megaponder/mergesign")) sign->hide();
    if (auto* sign = get_node_as<mv::Area2D>("Megaponder/mergesign")) sign->set_input_pickable(false);
    if (auto* s = sprite_.get()) {
        s->clear_outline();
        if (harvestable) s->set_sway(1.5, 0.35, get_position().x * 0.013);
        else s->set_sway(0);
        if (lifted_) s->set_position(s->get_position() - kLift);
        lifted_ = false;
    }
    if (auto* m = menuholder_.get()) m->hide();
    set_z_index(0);
    placed = true;
    state = "placed";
    // Picking the pond up faded its lilies; they come back only if it still holds water.
    if (watered && is_pond()) setlilies(true);
    checkoverlaps();
    checkbrownspots();
    waterstatus();
    changewaterstatus();
    set_shown(gridcells_.get(), false, "objectunselected");
    parts::arrowcursor();
    parts::switchmover(mover.get(), false);
    gs.camdragon = true;
    gs.objselected = false;
    // Another object's objectselected also calls this, with the newcomer already selected, so only
    // a selection that points here is cleared.
    if (gs.selectedobject.get() == this) gs.selectedobject.reset();
    gs.gamestatus = "game";
}

void WetlandObject::manualplace() {
    // Refreshes the verdict for the present position; placelater tests the flags once more, one
    // physics frame on.
    checkoverlaps();
    if (placed || !placeable) return;
    start(placelater());
}

mv::Task WetlandObject::placelater() {
    co_await mv::physics_frames(1);
    // Put down meanwhile (a second drop in the same frame), or refused since.
    if (placed || !placeable) co_return;
    GameState& gs = gamestate();
    objectunselected();
    if (!placed) co_return;
    updatedata();
    gs.checkobjectives.emit();
    audioengine().play("placeitem");
    parts::arrowcursor();
    if (gs.joypadon) gs.padcursorON.emit();
    co_await mv::wait(1.0);
    // The object may have been picked up again during the second's wait, hence the new test of
    // `placed`. The sign belongs to frame 0, the dry stage.
    if (placed && nowater_ && sprite_ && sprite_->get_frame() == 0) shownowater(true);
    if (!has_economix()) co_return;
    Economix& eco = economix();
    eco.updatebiodata();
    eco.checkachievement(is_pond() ? "pond_manager" : "green_thumb");
    eco.checkachievement("biodiversity_champ");
}

void WetlandObject::_on_WalkButton_pressed() {
    objectunselected();
    GameState& gs = gamestate();
    // Without a Walktopos node the player is sent to the object's own position.
    gs.walktoobject.emit(walktopos_ ? walktopos_->get_global_position() : get_global_position());
    gs.playerdir.emit("right");
}

// ---------------------------------------------------------------- the jar on the frog seat

void WetlandObject::showjar() {
    // Read the right way round on a turned pond; a little larger than on furniture, to stand
    // out among the reeds.
    if (auto* pic = get_node_as<mv::Node2D>("insectjar")) pic->set_scale({flipped ? -0.9 : 0.9, 0.9});
}

mv::Vector2 WetlandObject::jarspot() const {
    // Counted in the object's own space: 26 to the right of the insect's spot and 4 lower, which a
    // flipped pond shows to the left.
    return (insectpos_ ? insectpos_->get_position() : mv::Vector2()) + mv::Vector2(26, 4);
}

bool WetlandObject::placeinsect(const std::string& jar) {
    // The host contract decides first; if it refuses, no jar is laid and no offer starts. showjar
    // has to follow lay, since it only scales an "insectjar" node that is already there.
    if (!IFrogHost::placeinsect(jar)) return false;
    jarspot::lay(this, jar, jarspot());
    showjar();
    start(jarspot::offer(this, feedwait));
    return true;
}

void WetlandObject::eatinsect() {
    // The field is emptied before the coroutine starts, so it does not depend on how long that
    // runs.
    insectjar.clear();
    start(jarspot::eaten(this, jarspot()));
}

void WetlandObject::editorfrog() {
    if (auto* sign = get_node_as<mv::CanvasItem>("Frog/Editorfrog")) sign->set_visible(gamestate().editoron);
}

void WetlandObject::openinfo() {
    // Ripening times go along for a harvestable object only; otherwise the panel is opened with
    // the type alone.
    if (harvestable) parts::openinfo(this, objecttype, harvesttimer, ripetime);
    else parts::openinfo(this, objecttype);
}

void WetlandObject::checkbrownspots() {
    if (!is_pond()) return;
    if (mv::SceneTree* tree = get_tree())
        tree->call_group_as<IBrownSpot>("brownspots", [](IBrownSpot* spot) { spot->checkwaterpresence(); });
}

// ---------------------------------------------------------------- properties

const mv::Node::Properties& WetlandObject::class_properties() {
    // Built on the first call and then shared. Only "objecttype" has a setter, and it changes the
    // text alone: pictures and areas follow at the next applytype.
    static const Properties table =
        Properties::declare<WetlandObject>("WetlandObject", mv::Area2D::class_properties())
            .add("objecttype", [](const WetlandObject& o) { return o.objecttype; },
                 [](WetlandObject& o, const std::string& v) { o.objecttype = v; })
            .read("ID", [](const WetlandObject& o) { return o.ID; })
            .read("objclass", [](const WetlandObject& o) { return o.objclass; })
            .read("state", [](const WetlandObject& o) { return o.state; })
            .read("placed", [](const WetlandObject& o) { return o.placed; })
            .read("placeable", [](const WetlandObject& o) { return o.placeable; })
            .read("waternear", &WetlandObject::waternear)
            .read("watered", &WetlandObject::watered)
            .read("harvesttimer", &WetlandObject::harvesttimer)
            .read("flipped", &WetlandObject::flipped)
            .read("frogthere", [](const WetlandObject& o) { return o.frogthere; })
            .read("hasinsect", &WetlandObject::hasinsect)
            .read("hasanimal", &WetlandObject::hasanimal);
    return table;
}

}  // namespace miravel
