// Ponds and plants in a real home zone: water stages across neighbours, the dry restart of
// the countdown, the records written back, the placement test and the carried look.
#include <gtest/gtest.h>

#include "engine/core/Console.h"
#include "engine/io/Json.h"
#include "tests/game/zones/WetlandFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

using Wetland = WetlandFixture;

// Gives null for a null node as well as for another class, so a failed load ends at the caller's
// ASSERT_TRUE and not in a crash.
WetlandObject* wo(mv::Node* n) { return dynamic_cast<WetlandObject*>(n); }

}  // namespace

TEST_F(Wetland, LoadedObjectsTakeTheirWaterStageAtOnce) {
    // berrybush ripens in 10 ticks; its record is 4 ticks from a harvest.
    auto* pond = wo(load("pond1", lattice(40, 2)));
    // Records are appended in load order, so objdata(0) is the pond, objdata(1) this plant and
    // objdata(2) the one far away.
    auto* near = wo(load("berrybush", lattice(41, 2), {{"harvesttimer", 4}, {"watered", true}}));
    auto* far = wo(load("reeds", lattice(46, -5), {{"harvesttimer", 7}}));
    ASSERT_TRUE(pond && near && far);
    run_for(0.25);
    struct Case {
        WetlandObject* obj;
        const char* what;
        int frame;
        bool watered;
        bool sign;
    };
    // The picture's frame is the water stage: 0 dry, 1 half, 2 watered. The "nowater" sign belongs
    // to the dry plant alone.
    for (const Case& c : {Case{pond, "a pond", 2, true, false}, Case{near, "a plant by the pond", 2, true, false},
                          Case{far, "a plant alone", 0, false, true}}) {
        EXPECT_EQ(frame(c.obj), c.frame) << c.what;
        EXPECT_EQ(c.obj->watered, c.watered) << c.what;
        EXPECT_EQ(c.obj->get_node_as<mv::CanvasItem>("nowater")->is_visible(), c.sign) << c.what;
        EXPECT_TRUE(c.obj->is_visible()) << c.what;
    }
    EXPECT_EQ(objdata(1)["harvesttimer"].as_int(), 4) << "a plant loaded by water keeps its countdown";
    // The lonely plant never ripens: its countdown is held at the full time.
    run_for(4.0);
    // The record was loaded with 7; 16 is the full time of reeds, put back because the plant
    // stands dry.
    EXPECT_EQ(objdata(2)["harvesttimer"].as_int(), 16);
    EXPECT_EQ(frame(pond), 2);
    EXPECT_EQ(objdata(0)["harvesttimer"].as_int(), 0) << "a pond never ripens";
    EXPECT_TRUE(objdata(0)["watered"].as_bool());
}

TEST_F(Wetland, APlantDroppedByAPondStepsUpAndOneThatLosesItStepsDown) {
    auto* pond = wo(load("pond1", lattice(40, 2)));
    auto* plant = carry("cattails", lattice(41, 2));
    ASSERT_TRUE(pond && plant);
    EXPECT_TRUE(plant->placeable) << "a free cell by the pond";
    plant->manualplace();
    frames(1);
    ASSERT_TRUE(plant->placed);
    // Through the 0.6 s fade to the half stage, then watered two seconds after the drop.
    struct Step {
        double at;  // seconds since the drop
        int frame;
        bool watered;
    };
    double t = 0;
    // 0.7 s is just past the first 0.6 s fade, 1.9 s just before the next water step, and 2.7 s
    // past that step at 2 s plus its own fade. Each round waits only the difference, 0.7, then
    // 1.2, then 0.8 s.
    for (const Step& s : {Step{0.7, 1, false}, Step{1.9, 1, false}, Step{2.7, 2, true}}) {
        run_for(s.at - t);
        t = s.at;
        EXPECT_EQ(frame(plant), s.frame) << "at " << s.at << " s";
        EXPECT_EQ(plant->watered, s.watered) << "at " << s.at << " s";
    }
    // This reference into the home list is used to the end of the case, so no object is loaded or
    // carried while it is held.
    mv::Dictionary& rec = objdata(1);
    EXPECT_EQ(rec["state"].as_string(), "placed");
    EXPECT_TRUE(rec["watered"].as_bool());
    EXPECT_EQ(rec["ripetime"].as_int(), 24);
    EXPECT_EQ(rec["harvesttimer"].as_int(), 24) << "the countdown starts from the full time";

    // The production tick counts the record down; losing the pond holds it at the full time.
    rec["harvesttimer"] = 5.5;
    // From here on `pond` must not be used; the node is gone after the next frame.
    pond->queue_free();
    frames(1);
    // -1 means not seen yet. The loop goes frame by frame for at most 10 s, which covers the
    // slowest allowed course of 4 s to each of the two steps. A step that never comes leaves -1
    // and fails the lower bounds below.
    double dropped_at = -1, dry_at = -1;
    for (int i = 0; i < 60 * 10 && dry_at < 0; ++i) {
        frames(1);
        const double now = i / 60.0;
        if (dropped_at < 0 && plant->waterstage() == 1) dropped_at = now;
        if (plant->waterstage() == 0) dry_at = now;
    }
    // A step takes at least two seconds and at most twice that, depending on where in its cycle
    // the plant was when the water changed. The small margin absorbs rounding in i / 60.0.
    EXPECT_GE(dropped_at, 2.0 - 1e-6);
    EXPECT_LE(dropped_at, 4.0 + 1e-6);
    EXPECT_GE(dry_at - dropped_at, 2.0 - 1e-6);
    EXPECT_LE(dry_at - dropped_at, 4.0 + 1e-6);
    // The stage changes before the picture does, so the frame is read only after the 0.6 s fade.
    run_for(0.7);
    EXPECT_EQ(frame(plant), 0);
    EXPECT_FALSE(rec["watered"].as_bool());
    EXPECT_EQ(rec["harvesttimer"].as_int(), 24) << "restarted when it fell below stage 2";
    EXPECT_TRUE(plant->get_node_as<mv::CanvasItem>("nowater")->is_visible());
}

TEST_F(Wetland, PickingUpAndSettingDownKeepsOrDropsTheProgress) {
    load("pond5", lattice(42, 4));
    auto* plant = wo(load("reeds", lattice(43, 4), {{"harvesttimer", 9}}));
    ASSERT_TRUE(plant);
    run_for(0.3);
    ASSERT_EQ(frame(plant), 2);
    // Differs from the loaded 9, so a stale value written back from the object would show. 6.25
    // has an exact binary form, which lets the checks below compare for equality.
    objdata(1)["harvesttimer"] = 6.25;  // the tick has counted it down

    // Moved to another cell by the same pond: still watered, the countdown stays.
    plant->objectselected();
    EXPECT_FALSE(plant->placed);
    EXPECT_EQ(objdata(1)["harvesttimer"].as_float(), 6.25);
    plant->set_position(lattice(43, 2));
    // Lets the moved areas reach the physics world before the overlaps are read.
    frames(2);
    plant->checkoverlaps();
    ASSERT_TRUE(plant->placeable);
    plant->manualplace();
    // Longer than two water steps, so a plant that had lost its water would have shown it by now.
    run_for(5.0);
    EXPECT_EQ(frame(plant), 2);
    EXPECT_EQ(objdata(1)["harvesttimer"].as_float(), 6.25);
    EXPECT_EQ(gamestate().homeobj[1]["position"].as_vector2(), lattice(43, 2));

    // Set down away from water: the drop takes the first step down at once, the next two
    // seconds later, and the countdown is held at the full time from the first step on.
    plant->objectselected();
    plant->set_position(lattice(49, -5));
    frames(2);
    plant->manualplace();
    frames(2);
    ASSERT_TRUE(plant->placed);
    // First step at the drop plus its fade gives frame 1; the 2 s below reach the second step and
    // its fade, 2.7 s in all, and give frame 0.
    run_for(0.7);
    EXPECT_EQ(frame(plant), 1);
    run_for(2.0);
    EXPECT_EQ(frame(plant), 0);
    EXPECT_EQ(objdata(1)["harvesttimer"].as_int(), 16);
    // Put out of place by hand: one more water step, within 2.1 s, has to bring it back to 16.
    objdata(1)["harvesttimer"] = 3;
    run_for(2.1);
    EXPECT_EQ(objdata(1)["harvesttimer"].as_int(), 16) << "no ripening below stage 2";
}

TEST_F(Wetland, ThePlacementTestRefusesObstaclesFloorsAndTheGridsEdge) {
    load("pond1", lattice(40, 2));
    auto* wall = load("woodwall", lattice(45, 2));
    load("woodfloor", lattice(47, 2));
    ASSERT_TRUE(wall);
    // Rows of the first grid run from n = -7 to 6, so a bush fits at n = 6 and not at 7. The long
    // pond4 also reaches towards lower n: it fits at -6 and hangs over the edge at -7. The pond at
    // column 40, the wall at 45 and the floor at 47 supply the other refusals.
    const PlaceCase cases[] = {
        {"berrybush", lattice(44, 6), true, "a free cell: its own areas never refuse it"},
        {"berrybush", lattice(41, 2), true, "beside a pond"},
        {"pond3", lattice(44, 6), true, "a two-cell pond on free cells"},
        {"berrybush", lattice(40, 2), false, "on the pond"},
        {"pond3", lattice(41, 2), false, "a pond whose second cell is on the other pond"},
        {"berrybush", lattice(47, 2), false, "on a floor"},
        {"berrybush", lattice(45, 2), false, "against a wall"},
        {"berrybush", lattice(40, 6), true, "the grid's last row"},
        {"berrybush", lattice(40, 7), false, "off the grid"},
        {"pond4", lattice(40, -6), true, "a long pond on the grid's first rows"},
        {"pond4", lattice(40, -7), false, "partly off the grid"},
        {"berrybush", lattice(20, 0), false, "outside every grid"},
    };
    for (const PlaceCase& c : cases) {
        auto* obj = carry(c.type, c.at);
        ASSERT_TRUE(obj) << c.type;
        obj->checkoverlaps();
        EXPECT_EQ(obj->placeable, c.placeable) << c.why;
        const mv::Color tint = sprite(obj)->get_self_modulate();
        // White means no tint. Comparing the match with the expected answer checks both ways: a
        // refused object must be tinted and an accepted one must not.
        EXPECT_EQ(tint == mv::Color(1, 1, 1, 1), c.placeable) << c.why << ": the sprite shows the answer";
        mv::Node* cells = obj->get_node("gridcells");
        // Asserted because the next line takes the first marker.
        ASSERT_GT(cells->get_child_count(), 0u);
        const mv::Color mark = dynamic_cast<mv::CanvasItem*>(cells->get_child(0))->get_modulate();
        EXPECT_EQ(mark == GridSystem::markertint(CellMark::NotFree), !c.placeable) << c.why << ": the markers too";
        // A refused drop keeps it carried.
        obj->manualplace();
        frames(2);
        EXPECT_EQ(obj->placed, c.placeable) << c.why;
        // Frees the cell for later rows. Were the first bush left standing at (44, 6), the pond3
        // expected to fit there two rows on would be refused.
        obj->queue_free();
        frames(1);
    }
}

TEST_F(Wetland, TurningACarriedObjectTestsItsPlaceAgainAfterAMoment) {
    // pond3 takes two cells to the upper left; turned, they lie to the upper right.
    load("berrybush", lattice(43, 4));
    // The second cell of pond3 is one column lower, here (42, 5), which is free. Turned, it
    // becomes one row lower, (43, 4), where the bush stands.
    auto* pond = carry("pond3", lattice(43, 5));
    ASSERT_TRUE(pond);
    pond->checkoverlaps();
    ASSERT_TRUE(pond->placeable);
    pond->flipped = true;
    pond->setflip();
    // After a single frame the old answer must still hold; the new one is expected within the 0.35
    // s that follow.
    frames(1);
    EXPECT_TRUE(pond->placeable) << "not before the test runs again";
    run_for(0.35);
    EXPECT_FALSE(pond->placeable) << "turned onto the bush's cell";
    // The whole object is mirrored by a negative scale, and its children with it. The menu's own
    // -0.8 cancels that, since -1 times -0.8 is 0.8, and its negated x puts it back on the side it
    // had before the turn.
    EXPECT_EQ(pond->get_scale().x, -1);
    auto* menu = pond->get_node_as<mv::Node2D>("Menu");
    EXPECT_DOUBLE_EQ(menu->get_scale().x, -0.8) << "the menu never reads mirrored";
    EXPECT_DOUBLE_EQ(menu->get_position().x, -pond->get_node_as<mv::Node2D>("MenuPos")->get_position().x);
}

TEST_F(Wetland, RecordsAreWrittenBackByTheirIdentifier) {
    // Until its first drop a new record holds only its state and flip.
    auto* pond = carry("pond2", lattice(44, 2));
    ASSERT_TRUE(pond);
    // Time enough for a periodic write, which must not happen while the object has never been set
    // down.
    run_for(1.0);
    EXPECT_EQ(objdata(0).keys(), (std::vector<std::string>{"state", "flip"}));
    pond->manualplace();
    frames(2);
    auto* plant = carry("saltbush", lattice(48, 2));  // carrying one drops any other
    ASSERT_TRUE(plant);
    plant->manualplace();
    frames(2);
    for (size_t i : {0u, 1u}) {
        mv::Dictionary& d = objdata(i);
        for (const char* key : {"state", "flip", "watered", "harvesttimer", "ripetime"})
            EXPECT_TRUE(d.has(key)) << key << " of record " << i;
        EXPECT_EQ(d["state"].as_string(), "placed");
    }
    // Covers one two-second water step, after which the countdowns are settled: 0 for a pond, 12
    // for a dry saltbush.
    run_for(2.1);
    EXPECT_EQ(objdata(0)["harvesttimer"].as_int(), 0);
    EXPECT_EQ(objdata(0)["ripetime"].as_int(), 0);
    EXPECT_TRUE(objdata(0)["watered"].as_bool());
    EXPECT_EQ(objdata(1)["harvesttimer"].as_int(), 12) << "a dry plant's countdown is its full time";
    EXPECT_FALSE(objdata(1)["watered"].as_bool());

    // Identifiers match as text; an object without a record writes nothing.
    gamestate().homeobj[0]["ID"] = mv::Variant(static_cast<int64_t>(7));
    pond->ID = "7";
    // Row 7 is off the grid, yet it is written: updatedata() stores where the object is and does
    // not run the placement test.
    pond->set_position(lattice(44, 7));
    pond->updatedata();
    EXPECT_EQ(gamestate().homeobj[0]["position"].as_vector2(), lattice(44, 7));
    // The list now holds the identifiers 7 and W1. Neither "W99" nor an empty one matches, so both
    // calls have to leave the whole list as it is.
    const mv::Array before = gamestate().homeobj;
    plant->ID = "W99";
    plant->updatedata();
    pond->ID = "";
    pond->updatedata();
    EXPECT_EQ(gamestate().homeobj, before);
}

TEST_F(Wetland, PickingUpShowsTheCarriedLookAndDroppingPutsItBack) {
    auto* a = wo(load("niaouli", lattice(42, 6)));
    auto* b = wo(load("spinifex", lattice(46, 6)));
    ASSERT_TRUE(a && b);
    run_for(0.3);
    // Read before the pick-up, because the lift moves the sprite by (-5, -5) and the drop has to
    // bring it back exactly here.
    const mv::Vector2 rest = sprite(a)->get_position();
    a->objectselected();
    GameState& gs = gamestate();
    EXPECT_EQ(gs.selectedobject.get(), a);
    EXPECT_TRUE(gs.objselected);
    EXPECT_FALSE(gs.camdragon);
    ASSERT_NE(a->get_node("shadow"), nullptr);
    EXPECT_EQ(a->get_child(0)->name(), "shadow") << "drawn behind the object";
    EXPECT_EQ(sprite(a)->get_position(), rest + mv::Vector2(-5, -5));
    EXPECT_GT(sprite(a)->get_outline_width(), 0);
    EXPECT_EQ(a->get_z_index(), 3);
    EXPECT_TRUE(a->get_node_as<mv::CanvasItem>("Menu")->is_visible());
    EXPECT_TRUE(a->get_node_as<mv::CanvasItem>("gridcells")->is_visible());

    // Picking up the other one drops this one where it stands.
    b->objectselected();
    // The selection passes to `b` while `a` is being dropped. A drop that cleared the selection
    // without regard to whose it is would leave `b` carried but not selected.
    EXPECT_EQ(gs.selectedobject.get(), b);
    EXPECT_TRUE(gs.objselected) << "the drop of the other does not clear the new selection";
    EXPECT_FALSE(gs.camdragon);
    // The drop is checked one frame later, once the shadow has had time to go.
    frames(1);
    EXPECT_TRUE(a->placed);
    EXPECT_EQ(a->get_node("shadow"), nullptr);
    EXPECT_EQ(sprite(a)->get_position(), rest);
    EXPECT_EQ(sprite(a)->get_outline_width(), 0);
    EXPECT_EQ(a->get_z_index(), 0);
    EXPECT_FALSE(a->get_node_as<mv::CanvasItem>("Menu")->is_visible());
    EXPECT_GT(sprite(a)->get_sway_amplitude(), 0) << "a harvestable plant sways when it stands";

    // A second pick of the carried object changes nothing.
    const mv::Vector2 lifted = sprite(b)->get_position();
    // Picked up twice in earnest, the sprite would be lifted by (-10, -10) and a second shadow
    // added.
    b->objectselected();
    EXPECT_EQ(sprite(b)->get_position(), lifted);
    int shadows = 0;
    // Counted over all children, as a lookup by name would find one shadow whether there were one
    // or two.
    for (mv::Node* c : b->get_children()) shadows += c->name() == "shadow";
    EXPECT_EQ(shadows, 1);
}

TEST_F(Wetland, EveryItemOfTheFourKindsIsBuiltFromItsPictures) {
    int count[4] = {0, 0, 0, 0};
    int col = 0;
    // Kept in a variable of its own, because the loop walks an array that lives inside it.
    const mv::Variant table = mv::get_json("Objects/objectdata.json");
    for (const mv::Variant& item : table.as_array()) {
        const std::string key = item["objscene"].as_string();
        // The number serves as index into `count` and as a test below: under 2 is a wetland
        // object, 2 a wall, 3 a floor. Items of other scenes get -1 and are skipped.
        const int kind = key == "Wetlands/Objects/pond"    ? 0
                         : key == "Wetlands/Objects/plant" ? 1
                         : key == "Objects/wall"           ? 2
                         : key == "Objects/floor"          ? 3
                                                           : -1;
        if (kind < 0) continue;
        ++count[kind];
        const std::string type = item["name"].as_string();
        // Lays the objects out in rows of twelve, columns 38 to 49, four lattice rows apart. The
        // fourteenth has col 13 and stands at (39, -2); the last of the 44 has col 43 and stands
        // at (45, 6), still on the grid.
        mv::Node* obj = load(type, lattice(38 + col % 12, -6 + col / 12 * 4), {});
        ++col;
        ASSERT_NE(obj, nullptr) << type;
        auto* placeable = dynamic_cast<IPlaceable*>(obj);
        EXPECT_EQ(placeable->objecttype, type);
        EXPECT_EQ(placeable->objclass, kind < 2 ? "wetlandobject" : "furniture") << type;
        EXPECT_TRUE(obj->is_in_group("object")) << type;
        mv::Sprite* s = sprite(obj);
        ASSERT_NE(s, nullptr) << type;
        const std::string dir = kind == 0 ? "Wetlands/Objects/pond/" : kind == 1 ? "Wetlands/Objects/plant/"
                                : kind == 2 ? "Objects/wall/" : "Objects/floor/";
        const PictureInfo info = ArtIndex::picture(dir + type + ".png");
        if (kind < 2) {
            ASSERT_TRUE(info.found) << type;
            ASSERT_TRUE(s->get_texture()) << type;
            // One frame for each water stage, which is why ponds and plants share this check.
            EXPECT_EQ(s->get_hframes(), 3) << type;
            EXPECT_EQ(s->get_rect().size, info.frame_size) << type;
            EXPECT_EQ(s->get_offset(), -info.anchor) << type << ": the anchor sits on the origin";
            // One point for each cell of the footprint: 2 by 1 cells give two points.
            EXPECT_EQ(dynamic_cast<WetlandObject*>(obj)->gridpoints.size(),
                      static_cast<size_t>(info.footprint_a * info.footprint_b))
                << type;
            // An equality, so it also fails when a plant wrongly joins the ponds.
            EXPECT_EQ(obj->is_in_group("ponds"), kind == 0) << type;
            EXPECT_EQ(obj->is_in_group("frogfurniture"), kind == 0) << type;
            EXPECT_EQ(obj->get_node("Waterdetector/waterspot") != nullptr, kind == 0) << type << ": only ponds water";
        } else {
            EXPECT_TRUE(obj->is_in_group("furniture")) << type;
            EXPECT_EQ(obj->get_parent(), kind == 3 ? floors : furniture) << type;
            mv::Node* area = obj->get_node("Obstaclearea");
            ASSERT_NE(area, nullptr);
            EXPECT_TRUE(area->is_in_group(kind == 3 ? "floor" : "obstacle")) << type;
        }
        for (const char* child : {"Menu", "MenuPos", "topleft", "bottomright"})
            EXPECT_NE(obj->get_node(child), nullptr) << type << " has " << child;
    }
    // Totals of the item table, 44 in all. They catch items skipped by the loop above, and have to
    // be changed along with the table when one of these kinds gains or loses an item.
    EXPECT_EQ(count[0], 14);
    EXPECT_EQ(count[1], 21);
    EXPECT_EQ(count[2], 5);
    EXPECT_EQ(count[3], 4);
}

TEST_F(Wetland, BadRecordsAreReadSafely) {
    // Values of the wrong kind are passed over; a record without a proper objdata gets one.
    auto* plant = wo(load("reeds2", lattice(44, 2),
                          {{"state", 5}, {"flip", "yes"}, {"harvesttimer", "soon"}, {"ripetime", mv::Array{}}}));
    ASSERT_TRUE(plant);
    EXPECT_EQ(plant->state, "placed") << "the spawner marks every record it loads";
    EXPECT_FALSE(plant->flipped);
    // The unreadable text leaves the countdown at 0 and does not stop the rest of the record from
    // being read.
    EXPECT_EQ(plant->harvesttimer, 0);
    EXPECT_EQ(plant->ripetime, 19) << "the item table's time stands";
    // The whole objdata is now text. The update has to replace it with a dictionary, and the type
    // is checked before objdata(0) reads it as one.
    gamestate().homeobj[0]["objdata"] = "broken";
    plant->updatedata();
    EXPECT_TRUE(gamestate().homeobj[0]["objdata"].is_dict());
    EXPECT_EQ(objdata(0)["ripetime"].as_int(), 19);
    // An unknown type keeps the scene's defaults and says so once.
    auto* odd = wo(load("pond5", lattice(47, 2)));
    ASSERT_TRUE(odd);
    ASSERT_EQ(odd->gridpoints.size(), 4u);
    odd->objecttype = "pond99";
    odd->applytype();
    // Run after applytype(), so that the cells are worked out for the new type and not for pond5.
    odd->setgridpoints();
    EXPECT_EQ(odd->gridpoints.size(), 1u) << "one cell when its picture is unknown";
}
