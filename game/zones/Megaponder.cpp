/*
 * Merges two matching ponds that lie side by side into one megapond. ready() finds the parent pond
 * in a fixed table, shapes a detector over the cells where the partner must lie and sets four test
 * points inside the pond's own footprint. adjacentpond() searches the detector and shows a sign if
 * the partner's points fit; a click on it, or autoplacemegapond(), goes through placemegapond() to
 * merge(). That task fades both ponds out, replaces their records with one and frees them.
 * otherpond carries the partner from search to merge, and merging_ blocks a second start.
 */
#include "game/zones/Megaponder.h"

#include <array>
#include <cmath>

#include "engine/core/Console.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneTree.h"
#include "engine/core/Tween.h"
#include "engine/physics/CollisionShape2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/Sprite.h"
#include "game/core/AudioEngine.h"
#include "game/core/GameState.h"
#include "game/hud/NoticeStyle.h"
#include "game/zones/ArtIndex.h"
#include "game/zones/Economix.h"
#include "game/zones/GridSystem.h"
#include "game/zones/PlaceableParts.h"
#include "game/zones/PondParts.h"
#include "game/zones/WetlandObject.h"

namespace miravel {

namespace {

// Moving pond, its turn, partner, the partner's turn, the megapond; then where the partner
// lies in the moving pond's cells and whether the megapond is turned against it. A pond that
// must be turned to merge sees its partner through its mirrored frame.
const std::array<MegapondPair, 10> kPairs = {{
    {"pond2", "megapond1", 0, 1, -2, -1, -1, 0, false},   // row of pond1
    {"pond1", "megapond1", 1, 0, -1, 0, -2, -1, true},    // pond2
    {"pond4", "megapond2", 0, 0, -2, 0, -2, -1, false},   // pond3: a turned pond4 behind it
    {"pond3", "megapond2", 0, 0, -2, -1, -2, 0, false},   // pond4: a turned pond3 beside it
    {"pond6", "megapond3", 0, 0, -4, -2, -2, 0, false},   // pond5
    {"pond5", "megapond3", 0, 0, -4, -2, -2, 0, false},   // pond6
    {"pond8", "megapond4", -1, 0, -3, 0, -4, -2, false},  // pond7
    {"pond7", "megapond4", 1, 0, -4, -2, -3, 0, true},    // pond8
    {"pond14", "megapond5", -1, 0, -8, -4, -4, 0, false}, // pond13
    {"pond13", "megapond5", -1, 0, -8, -4, -4, 0, false}, // pond14
}};
// The type at each index here is the moving pond of the kPairs row at the same index, so the two
// arrays must be kept in the same order.
const std::array<const char*, 10> kMovers = {"pond1", "pond2", "pond3", "pond4", "pond5",
                                            "pond6", "pond7", "pond8", "pond13", "pond14"};

// Condition 0 accepts either turn, 1 needs a turned pond and -1 an unturned one.
bool turnmeets(int condition, bool flipped) { return condition == 0 || (condition == 1) == flipped; }

mv::Vector2 at(double u, double v) { return GridSystem::orthoTOdim({u, v}); }

// The corners run around the edge, so they form a simple outline and not a crossed one.
std::vector<mv::Vector2> rect(double u0, double u1, double v0, double v1) {
    return {at(u1, v1), at(u1, v0), at(u0, v0), at(u0, v1)};
}

}  // namespace

// Looks at the type alone, whatever the pond's turn. ready() and layout() rely on this to prepare
// a pond that may be turned later; megapondpair() adds the test of the turn.
std::optional<MegapondPair> megapondrow(const std::string& type) {
    for (size_t i = 0; i < kMovers.size(); ++i)
        if (type == kMovers[i]) return kPairs[i];
    return std::nullopt;
}

std::optional<MegapondPair> megapondpair(const std::string& type, bool flipped) {
    auto row = megapondrow(type);
    if (!row || !turnmeets(row->turn, flipped)) return std::nullopt;
    return row;
}

Megaponder::Megaponder(std::string name) : mv::Node2D(std::move(name)) {}

WetlandObject* Megaponder::pond() const { return dynamic_cast<WetlandObject*>(get_parent()); }

void Megaponder::ready() {
    WetlandObject* own = pond();
    auto row = own ? megapondrow(own->objecttype) : std::nullopt;
    if (!row) {
        // Only the ponds of the merge table merge.
        set_physics_process(false);
        hide();
        if (auto* d = get_node_as<mv::Area2D>("detector")) d->set_monitoring(false);
        return;
    }
    pondtype = row->pondtype;
    const PictureInfo info = ArtIndex::picture(std::string(WetlandObject::pondpictures) + own->objecttype + ".png");
    layout(info.footprint_a, info.footprint_b);
    if (auto* sign = get_node_as<mv::Area2D>("mergesign")) {
        sign->input_event.connect(this, [this](const mv::InputEvent& ev, int) {
            if (signshown()) placemegapond(ev);
        });
    }
    showsign(false);
}

void Megaponder::layout(int a, int b) {
    auto row = megapondrow(pond() ? pond()->objecttype : "");
    if (!row) return;
    const double c = GridSystem::cell;
    if (auto* d = get_node_as<mv::Area2D>("detector")) {
        // The margin g widens the partner's cells on all four sides, so points of a partner that
        // lies exactly on its cells are well inside the detector.
        const double g = detectorgrow;
        parts::setshape(d, rect(row->u0 * c - g, row->u1 * c + g, row->v0 * c - g, row->v1 * c + g));
    }
    if (mv::Node* points = get_node("gridpoints")) {
        // The points are pulled in from the footprint's corners, as a point right on the edge
        // could also touch a neighbouring area. With a = b = 2 they lie at -i and -2c + i on both
        // axes. Existing points are moved, not added again, so layout() can be repeated.
        const double i = pointinset;
        const std::array<mv::Vector2, 4> corners = {at(-i, -i), at(-a * c + i, -i), at(-a * c + i, -b * c + i),
                                                    at(-i, -b * c + i)};
        for (size_t k = 0; k < corners.size(); ++k) {
            const std::string name = "point" + std::to_string(k + 1);
            auto* p = points->get_node_as<mv::Node2D>(name);
            if (!p) p = points->create_child<mv::Node2D>(name);
            p->set_position(corners[k]);
        }
    }
    // Where the sign floats: over the seam of the two ponds.
    const mv::Vector2 seam = at((row->u0 + std::min(row->u1, 0)) * c / 2.0, (row->v0 + std::min(row->v1, 0)) * c / 2.0);
    if (auto* sign = get_node_as<mv::Node2D>("mergesign")) sign->set_position(seam * 0.5 + mv::Vector2(0, -40));
    if (auto* pos = get_node_as<mv::Node2D>("megapondpos")) pos->set_position({0, 0});
}

bool Megaponder::signshown() const {
    auto* sign = get_node_as<mv::CanvasItem>("mergesign");
    return sign && sign->is_visible();
}

// Visibility and picking change together, so a hidden sign takes no clicks. The sign's visibility
// is also the record that a merge is on offer, which signshown() reads.
void Megaponder::showsign(bool on) {
    if (auto* sign = get_node_as<mv::CanvasItem>("mergesign")) sign->set_visible(on);
    if (auto* area = get_node_as<mv::Area2D>("mergesign")) area->set_input_pickable(on);
}

void Megaponder::adjacentpond() {
    WetlandObject* own = pond();
    if (!own || merging_ || !mv::array_has(gamestate().tech, "megaponds")) return;
    auto row = megapondpair(own->objecttype, own->flipped);
    bool possible = false;
    if (row) {
        pondtype = row->pondtype;
        // Dropped before the search, so that a partner from an earlier call cannot pass for one
        // found now.
        otherpond.reset();
        if (auto* d = get_node_as<mv::Area2D>("detector")) {
            for (mv::Area2D* a : d->get_overlapping_areas()) {
                auto* other = dynamic_cast<WetlandObject*>(a);
                if (!other || other == own || a->name().find("pond") == std::string::npos) continue;
                if (other->objecttype != row->partner || !turnmeets(row->partnerturn, other->flipped)) continue;
                otherpond = mv::Ref<WetlandObject>(other);
                break;  // only the first partner found is tried
            }
        }
        possible = otherpond && pondsaligned(otherpond.get());
    }
    // Visitors are sent off as soon as the merge is offered, before the sign is clicked; the
    // partner's leave in merge().
    if (possible) own->visitorsleave();
    showsign(possible);
}

// Tests the partner's four points against the detectors, not the ponds' positions. The total must
// be exactly 4: a partner shifted by a cell leaves points uncovered and fails, and an extra hit
// from another detector refuses the merge too.
bool Megaponder::pondsaligned(mv::Node* partner) {
    if (!partner) return false;
    mv::Node* points = partner->get_node("Megaponder/gridpoints");
    auto* world = mv::PhysicsWorld2D::for_tree(get_tree());
    if (!points || !world || !partner->get_node("Megaponder")) return false;
    int count = 0;
    for (mv::Node* c : points->get_children()) {
        auto* p = dynamic_cast<mv::Node2D*>(c);
        if (!p) continue;
        for (mv::Area2D* a : world->intersect_point(p->get_global_position(), 0x7FFFFFFFu))
            if (a->name() == "detector") ++count;
    }
    return count == 4;
}

// Only withdraws the offer, when the partner is gone or has moved out of line. Showing the sign
// again takes a new call of adjacentpond().
void Megaponder::physics_process(double) {
    if (merging_ || !signshown()) return;
    if (!otherpond || !pondsaligned(otherpond.get())) showsign(false);
}

// The scale is set outright and not multiplied, so calling this twice with the same value does not
// turn the parts back.
void Megaponder::setflip(bool flip) {
    if (auto* sign = get_node_as<mv::Node2D>("mergesign")) sign->set_scale({flip ? -1.0 : 1.0, 1.0});
    if (auto* pos = get_node_as<mv::Node2D>("megapondpos")) pos->set_scale({flip ? -1.0 : 1.0, 1.0});
}

// Sends a made-up left press down the same path as a real click, so the checks of placemegapond()
// hold here too.
void Megaponder::autoplacemegapond() {
    placemegapond(mv::InputEventMouseButton::make_without_position(mv::MOUSE_BUTTON_LEFT, true));
}

void Megaponder::placemegapond(const mv::InputEvent& event) {
    if (merging_ || !mv::array_has(gamestate().tech, "megaponds")) return;
    if (!otherpond || !pondsaligned(otherpond.get()) || !notice::left_press(event)) return;
    // Set before the task starts: merge() waits several times, and another click in between would
    // begin a second merge.
    merging_ = true;
    start(merge());
}

mv::Task Megaponder::merge() {
    mv::Ref<WetlandObject> own(pond());
    mv::Ref<WetlandObject> partner = otherpond;
    GameState& gs = gamestate();
    own->manualplace();
    showsign(false);
    const std::string scene = gs.getItemData(pondtype)["objscene"].as_string();
    std::unique_ptr<mv::Node> made = mv::SceneRegistry::has(scene) ? mv::SceneRegistry::make(scene) : nullptr;
    auto* mega = dynamic_cast<WetlandObject*>(made.get());
    if (!mega) {
        mv::print_line("placemegapond: no megapond scene " + scene + " for " + pondtype);
        merging_ = false;
        co_return;
    }
    mega->objecttype = pondtype;
    mega->zone = gs.location;
    if (partner) partner->visitorsleave();
    co_await mv::wait(0.5);
    // Looked up after the wait, since the tree or the ponds may have gone by then. Leaving here
    // also frees the new pond, which `made` still owns.
    mv::Node* layer = get_tree() ? get_tree()->get_node("Game/Level/YSort/Wetland") : nullptr;
    if (!layer || !own || !partner) {
        merging_ = false;
        co_return;
    }
    mega->hide();
    mega->set_modulate(mv::Color(1, 1, 1, 0));
    // Ownership passes to the layer; `mega` still points to the same node. It was hidden and made
    // transparent first, so it does not show before the old ponds have faded.
    layer->add_child(std::move(made));
    mv::Ref<WetlandObject> megapond(mega);
    // The ponds fade one after the other, the partner first, so this loop takes about 1 s. Each
    // wait can outlast a node, hence the tests after it.
    for (WetlandObject* p : {partner.get(), own.get()}) {
        mv::Tween* tw = mv::create_tween(p);
        tw->tween_property(p, "modulate:a", 0.0, 0.5);
        co_await mv::until(tw->finished);
        if (!megapond || !own || !partner) co_return;
        p->hide();
    }
    // The megapond lies over both ponds: placed from this pond's marker, turned so.
    auto row = megapondrow(own->objecttype);
    auto* marker = get_node_as<mv::Node2D>("megapondpos");
    megapond->set_position(marker ? marker->get_global_position() : own->get_global_position());
    megapond->placed = true;
    megapond->state = "placed";
    // A turned pond2 has turnedagainst set, so true != true gives an unturned megapond; a row
    // without it passes on the pond's own turn.
    megapond->flipped = row && (own->flipped != row->turnedagainst);
    megapond->watered = true;
    megapond->waternear = true;
    megapond->setdata(mv::Dictionary{{"wetlandonly", true}, {"harvestable", false}, {"value", 0}, {"flip", megapond->flipped}});
    megapond->setwaterstage(2);
    megapond->show();
    mv::create_tween(megapond.get())->tween_property(megapond.get(), "modulate:a", 1.0, 0.5);
    megapond->changewaterstatus();
    megapond->checkoverlaps();
    megapond->checkbrownspots();
    if (auto* lilies = dynamic_cast<Waterlily*>(megapond->get_node("waterlily"))) lilies->spawnlilies();
    co_await mv::wait(0.3);
    if (!megapond || !own) co_return;
    megapond->objectunselected();
    megapond->updatedata();
    audioengine().play("placeitem");
    parts::arrowcursor();
    // Copied before the ponds' IDs are cleared, because the records are removed by them and the
    // megapond takes over the first.
    const std::string id = own->ID;
    const std::string partnerid = partner ? partner->ID : std::string();
    // The two ponds linger for a moment: they must not write into the megapond's record.
    own->ID.clear();
    if (partner) partner->ID.clear();
    if (mv::Array* list = parts::zonelist()) {
        for (const std::string& gone : {id, partnerid})
            if (mv::Variant* rec = parts::findrecord(*list, gone)) list->erase(list->begin() + (rec - list->data()));
    }
    co_await mv::physics_frames(1);
    if (!megapond) co_return;
    // The list is fetched again after the wait rather than kept across it. With both old records
    // removed, a list of 10 now ends at 9.
    if (mv::Array* list = parts::zonelist()) {
        list->push_back(mv::Dictionary{{"type", pondtype},
                                       {"position", megapond->get_global_position()},
                                       {"ID", id},
                                       {"objdata", mv::Dictionary()}});
        megapond->ID = id;
        // Its turn is written at once: a reload must lay it over the same cells.
        megapond->updatedata();
    }
    co_await mv::wait(0.5);
    if (partner) partner->queue_free();
    if (has_economix()) economix().updatebiodata();
    // Must stay the last step: this node is a child of the pond and is freed along with it.
    if (own) own->queue_free();
}

}  // namespace miravel
