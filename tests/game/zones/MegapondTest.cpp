// Two matching ponds set side by side in a real home zone: the merge sign, the merge into one
// megapond over exactly their cells and in their one record, the lilies and their butterfly,
// and the heron's visit.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/AnimationPlayer.h"
#include "engine/render/Sprite.h"
#include "game/zones/Megaponder.h"
#include "game/zones/PondParts.h"
#include "tests/game/zones/WetlandFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

// Gives null for a null node as well as for one of another type, so callers can pass a lookup
// straight in and check once.
WetlandObject* wo(mv::Node* n) { return dynamic_cast<WetlandObject*>(n); }

// Prepares a home zone in which ponds may merge. A partner is loaded first and the moving pond is
// then carried to it; the helpers compare the cells covered and report whether the sign shows.
class Megaponds : public WetlandFixture {
protected:
    void SetUp() override {
        WetlandFixture::SetUp();
        gamestate().tech.push_back("megaponds");
    }

    // The cells an object covers, as grid coordinates of the first home grid.
    std::set<std::pair<int, int>> cells(WetlandObject* obj) {
        // A set, so two ponds can be compared whatever the order of their points, and points in
        // the same cell count once.
        std::set<std::pair<int, int>> out;
        // Every pond is measured on this same grid; coordinates from different grids could not be
        // compared.
        auto* grid = dynamic_cast<GridSystem*>(gamestate().wetlandgrids.front().get());
        for (mv::Vector2 p : obj->gridpoints) {
            // The points are stored for the unturned pond. Turning mirrors it, so a point at (30,
            // 10) lies at (-30, 10) from the origin.
            if (obj->flipped) p.x = -p.x;
            const GridCell c = grid->gridcoords(obj->get_position() + p);
            out.insert({c.column, c.row});
        }
        return out;
    }
    // A missing pond or a missing sign counts as not showing, so no separate null check is needed.
    static bool signshows(WetlandObject* pond) {
        auto* sign = pond ? pond->get_node_as<mv::CanvasItem>("Megaponder/mergesign") : nullptr;
        return sign && sign->is_visible();
    }
    // A pond carried to `at`, turned or not, and tested where it stands.
    WetlandObject* carryturned(const std::string& type, mv::Vector2 at, bool turned) {
        WetlandObject* pond = carry(type, at);
        if (!pond) return nullptr;
        pond->flipped = turned;
        pond->setflip();
        frames(2);  // the detector sees what lies under it
        // The order matters: the turn is applied, the frames let the detector catch up, and then
        // the overlaps are tested. Tested earlier, the result would belong to the pond as it lay
        // before the turn.
        pond->checkoverlaps();
        return pond;
    }
    // Skips a megapond already queued for deletion, which can still be among the children for a
    // frame, and returns null when there is none.
    WetlandObject* megapond() {
        for (mv::Node* c : wetland->get_children())
            if (auto* w = wo(c); w && w->objecttype.find("megapond") != std::string::npos && !w->is_queued_for_deletion()) return w;
        return nullptr;
    }
};

// The moving pond is the one carried and the one whose merge button is pressed; the partner
// already lies in the zone. Each has its own turn, because a pair may need one turned and the
// other not.
struct Pair {
    const char* moving;
    bool turned;
    const char* partner;
    bool partnerturned;
    const char* result;  // "" when no sign may show
    const char* why;
};

// Where the partner's origin lies from the moving pond's, in lattice steps.
mv::Vector2 partnerspot(const Pair& p, int m, int n) {
    auto row = megapondrow(p.moving);
    // A pond outside the merge table has no offset, so its neighbour is put at a fixed spot two
    // steps away.
    if (!row) return GridSystem::orthoTOdim({60.0 * (m - 2), 60.0 * n});
    int du = row->u1, dv = row->v1;
    // Mirroring a pond on the slanted lattice exchanges its two axes, so an offset of (2, 0)
    // becomes (0, 2).
    if (p.turned) std::swap(du, dv);
    // A lattice step is 60 units before projection: m = 49 with an offset of 2 gives 60 * 51 =
    // 3060.
    return GridSystem::orthoTOdim({60.0 * (m + du), 60.0 * (n + dv)});
}

}  // namespace

TEST_F(Megaponds, EveryPairMergesOverItsOwnCellsIntoOneRecord) {
    // Each megapond is reached from both of its ponds, since either one may be the one moved.
    const Pair pairs[] = {
        {"pond1", false, "pond2", true, "megapond1", "pond1 with a turned pond2"},
        {"pond1", true, "pond2", true, "megapond1", "a turned pond1 too"},
        {"pond2", true, "pond1", false, "megapond1", "a turned pond2 moved to a pond1"},
        {"pond3", false, "pond4", true, "megapond2", "pond3 with a turned pond4 behind it"},
        {"pond4", false, "pond3", true, "megapond2", "pond4 with a turned pond3 beside it"},
        {"pond5", false, "pond6", false, "megapond3", "pond5 and pond6"},
        {"pond6", true, "pond5", false, "megapond3", "a turned pond6 and pond5"},
        {"pond7", false, "pond8", true, "megapond4", "pond7 unturned with pond8"},
        {"pond8", true, "pond7", false, "megapond4", "a turned pond8 with pond7"},
        {"pond13", false, "pond14", false, "megapond5", "pond13 and pond14"},
        {"pond14", false, "pond13", true, "megapond5", "pond14 and a turned pond13"},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.why);
        gamestate().homeobj.clear();
        for (mv::Node* c : wetland->get_children()) c->queue_free();
        // Queued nodes leave at the end of a frame. The old ponds must be gone before new ones are
        // set on the same cells, or they would overlap.
        frames(2);
        const int m = 49, n = 6;
        auto* partner = wo(load(p.partner, partnerspot(p, m, n), {{"flip", p.partnerturned}}));
        ASSERT_NE(partner, nullptr);
        run_for(0.6);
        auto* moving = carryturned(p.moving, lattice(m, n), p.turned);
        ASSERT_NE(moving, nullptr);
        ASSERT_TRUE(moving->placeable) << "the two ponds do not overlap";
        ASSERT_TRUE(signshows(moving)) << "the merge sign shows";

        std::set<std::pair<int, int>> both = cells(moving);
        // Does two jobs: it builds the union of both ponds and, as insert reports false for a cell
        // already there, proves that they share none.
        for (auto c : cells(partner)) EXPECT_TRUE(both.insert(c).second) << "the ponds share no cell";
        // Copied now, because the pond that owns the identifier is freed by the merge.
        const std::string movingid = moving->ID;
        mv::Ref<WetlandObject> a(moving), b(partner);
        dynamic_cast<IMegaponder*>(moving->get_node("Megaponder"))->autoplacemegapond();
        // Long enough for the old ponds to go and the new one to fade in completely.
        run_for(3.0);

        EXPECT_FALSE(a) << "the moving pond is gone";
        EXPECT_FALSE(b) << "its partner is gone";
        WetlandObject* mega = megapond();
        ASSERT_NE(mega, nullptr);
        EXPECT_EQ(mega->objecttype, p.result);
        // Equality of the sets rules out both a cell left uncovered and a cell too many.
        EXPECT_EQ(cells(mega), both) << "the megapond lies over the two ponds and nothing else";
        EXPECT_TRUE(mega->placed);
        EXPECT_TRUE(mega->watered);
        EXPECT_EQ(mega->get_modulate().a, 1.0) << "faded in";
        const mv::Array& list = gamestate().homeobj;
        ASSERT_EQ(list.size(), 1u) << "one record for the two";
        EXPECT_EQ(list[0]["type"].as_string(), p.result);
        EXPECT_EQ(list[0]["ID"].as_string(), movingid) << "under the moving pond's identifier";
        EXPECT_EQ(mega->ID, movingid);
        // If the record kept another turn than the pond on screen, a reload would mirror it onto
        // different cells.
        EXPECT_EQ(list[0]["objdata"]["flip"].as_bool(), mega->flipped) << "a reload lays it the same way";
        EXPECT_EQ(list[0]["objdata"]["state"].as_string(), "placed") << "it counts as placed at once";
        auto* lilies = dynamic_cast<Waterlily*>(mega->get_node("waterlily"));
        ASSERT_NE(lilies, nullptr);
        EXPECT_TRUE(lilies->spawned && lilies->is_visible()) << "its lilies show";
        EXPECT_EQ(mega->get_node("heron") != nullptr, std::string(p.result) == "megapond3");
        EXPECT_TRUE(mega->is_in_group("ponds")) << "insects may come to it at once";

        // Loaded again from its record, it lies over the same cells.
        mega->queue_free();
        // The old megapond has to be gone before the new one is made, as both carry the same
        // identifier and the lookup below goes by it.
        frames(1);
        mv::Array& records = gamestate().homeobj;
        // Built from the stored record alone, so a position or a turn that was saved wrongly shows
        // up as different cells.
        gamestate().spawn(p.result, records[0]["position"].as_vector2(), movingid, records[0]["objdata"].dict());
        frames(13);
        auto* again = wo(find(movingid));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(cells(again), both) << "after a reload";
    }
}

TEST_F(Megaponds, TheSignShowsOnlyForTheRightTurnTheRightPartnerAndTheTech) {
    struct Case {
        const char* moving;
        bool turned;
        const char* partner;
        bool partnerturned;
        bool tech;
        bool sign;
        const char* why;
    } cases[] = {
        {"pond1", false, "pond2", true, true, true, "the pair as it should be"},
        {"pond1", false, "pond2", false, true, false, "an unturned pond2 is no partner"},
        {"pond7", true, "pond8", true, true, false, "a turned pond7 never merges"},
        {"pond2", false, "pond1", false, true, false, "an unturned pond2 never merges"},
        {"pond1", false, "pond3", false, true, false, "pond3 is not pond1's partner"},
        {"pond1", false, "pond2", true, false, false, "without the tech"},
        {"pond9", false, "pond10", false, true, false, "ponds outside the table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        gamestate().homeobj.clear();
        // Replaces the list set up by the fixture, so that one case can run without the tech.
        gamestate().tech = c.tech ? mv::Array{"megaponds"} : mv::Array{};
        for (mv::Node* ch : wetland->get_children()) ch->queue_free();
        frames(2);
        // Only the type and the turn are read for the position. The partner is put where the right
        // one would lie, even when it is the wrong kind, so a missing sign is not due to its
        // place.
        const Pair where{c.moving, c.turned, "", false, "", ""};
        load(c.partner, partnerspot(where, 49, 6), {{"flip", c.partnerturned}});
        run_for(0.6);
        auto* moving = carryturned(c.moving, lattice(49, 6), c.turned);
        ASSERT_NE(moving, nullptr);
        EXPECT_EQ(signshows(moving), c.sign);
        // Moved one cell off, the sign goes at the next physics frame.
        if (c.sign) {
            // The pond is moved without testing the overlaps by hand, so the sign has to notice by
            // itself that the two are no longer aligned.
            moving->set_position(lattice(48, 6));
            frames(2);
            EXPECT_FALSE(signshows(moving)) << "no longer aligned";
        }
        moving->objectunselected();
    }
}

TEST_F(Megaponds, APressWhileNotAlignedMergesNothing) {
    load("pond2", partnerspot({"pond1", false, "", false, "", ""}, 49, 6), {{"flip", true}});
    run_for(0.6);
    auto* moving = carryturned("pond1", lattice(49, 6), false);
    ASSERT_TRUE(signshows(moving));
    moving->set_position(lattice(47, 3));
    auto* merge = dynamic_cast<Megaponder*>(moving->get_node("Megaponder"));
    // The sign is still visible at this moment, so the merge must test the alignment itself and
    // not rely on the sign.
    merge->autoplacemegapond();  // before the frame that would hide the sign
    run_for(3.0);
    EXPECT_EQ(megapond(), nullptr);
    // Both ponds keep their own record.
    EXPECT_EQ(gamestate().homeobj.size(), 2u);
}

TEST_F(Megaponds, ALoadedMegapondShowsItsLiliesAndTheirButterflyRisesFromAFlower) {
    GameState& gs = gamestate();
    auto* mega = wo(load("megapond2", lattice(46, 2)));
    ASSERT_NE(mega, nullptr);
    run_for(0.5);
    auto* lilies = dynamic_cast<Waterlily*>(mega->get_node("waterlily"));
    ASSERT_NE(lilies, nullptr);
    EXPECT_TRUE(lilies->spawned) << "a pond that comes back full shows its lilies";
    // A layout is three numbers, one for each lily: a negative one hides the lily, another is the
    // picture frame it shows.
    const int* layout = lilylayout(lilies->layout);
    ASSERT_NE(layout, nullptr);
    for (int i = 0; i < 3; ++i) {
        auto* lily = mega->get_node_as<mv::Sprite>("waterlily/lily" + std::to_string(i + 1));
        EXPECT_EQ(lily->is_visible(), layout[i] >= 0) << "lily " << i + 1;
        if (layout[i] >= 0) EXPECT_EQ(lily->get_frame(), layout[i]);
    }
    // Picked up, the lilies vanish at once; set down, the same layout comes back.
    const int before = lilies->layout;
    mega->objectselected();
    // Read without a frame in between, so the lilies disappear in the same step as the pick-up and
    // do not fade out.
    EXPECT_EQ(mega->get_node_as<mv::CanvasItem>("waterlily/lily3")->get_modulate().a, 0.0);
    mega->manualplace();
    frames(2);
    EXPECT_EQ(lilies->layout, before);
    EXPECT_EQ(mega->get_node_as<mv::CanvasItem>("waterlily/lily3")->get_modulate().a, 1.0);

    // The butterfly: a low draw sends it from the first flower (frame 2); it flies once.
    auto* butterfly = mega->get_node_as<Butterfly>("waterlily/Butterfly");
    ASSERT_NE(butterfly, nullptr);
    int flights = 0;
    for (uint64_t seed = 1; seed < 200 && flights == 0; ++seed) {
        // A fixed row of seeds makes the search repeatable; it stops at the first seed whose draw
        // starts a flight. The entry in the current events is the sign that it started.
        gs.randnb.seed(seed);
        lilies->butterfly();
        if (mv::array_has(gs.currentevents, "butterfly")) ++flights;
    }
    ASSERT_EQ(flights, 1) << "some draw below 5 comes within 200 seeds";
    EXPECT_TRUE(butterfly->is_visible());
    const mv::Vector2 start = butterfly->get_position();
    bool fromflower = false;
    for (int i = 1; i <= 3; ++i) {
        auto* lily = mega->get_node_as<mv::Sprite>("waterlily/lily" + std::to_string(i));
        if (lily->is_visible() && lily->get_frame() == 2) {
            fromflower = lily->get_position() == start;
            // Stops at the first flower in order, so that a later one cannot make the check pass
            // or fail.
            break;
        }
    }
    EXPECT_TRUE(fromflower) << "it rises from the first flower";
    // Whatever this second call draws, the running flight must keep it from adding another entry.
    lilies->butterfly();
    EXPECT_EQ(std::count(gs.currentevents.begin(), gs.currentevents.end(), mv::Variant("butterfly")), 1)
        << "one butterfly at a time";
    run_for(Butterfly::flight + 0.2);
    EXPECT_FALSE(butterfly->is_visible());
    EXPECT_FALSE(mv::array_has(gs.currentevents, "butterfly")) << "it lets the next one come";
}

TEST_F(Megaponds, TheHeronVisitsForTenSecondsAndChangesNothing) {
    auto* mega = wo(load("megapond3", lattice(49, 4)));
    ASSERT_NE(mega, nullptr);
    run_for(0.5);
    auto* heron = mega->get_node_as<PondHeron>("heron");
    ASSERT_NE(heron, nullptr);
    // The records of the whole zone as text, so a change anywhere in them would be noticed at the
    // end.
    const std::string record = mv::Variant(gamestate().homeobj).to_string();
    EXPECT_FALSE(heron->is_visible());
    heron->heronappears();
    run_for(0.6);
    EXPECT_TRUE(heron->is_visible());
    EXPECT_NEAR(heron->get_node_as<mv::CanvasItem>("theheron")->get_modulate().a, 1.0, 1e-6);
    // 5.2 s after the heron appeared, which falls within its scratching.
    run_for(4.6);
    EXPECT_EQ(heron->get_node_as<mv::AnimationPlayer>("heronanim")->current_animation(), "scratch");
    // Brings the total to 0.6 + 4.6 + 7.3 = 12.5 s, past the end of the visit and its fading out.
    run_for(1.6 + 5.0 + 0.7);
    EXPECT_FALSE(heron->is_visible()) << "gone after 10.5 s and the scratch";
    EXPECT_EQ(mv::Variant(gamestate().homeobj).to_string(), record) << "presentation only";
}
