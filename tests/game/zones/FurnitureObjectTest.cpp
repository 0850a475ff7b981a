// Walls and floors in a real home zone: the floor's and the wall's overlap rules, the drop, the
// record written back and the reputation of a first placement.
#include <gtest/gtest.h>

#include "tests/game/zones/WetlandFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {
using Furniture = WetlandFixture;
}

// One wall, one floor and one plant stand two lattice steps apart, and each carried piece is tried
// against one of them. The floor at 45 lies right beside the one at 46, which shows that touching
// edges do not count as an overlap.
TEST_F(Furniture, FloorsLieUnderFurnitureAndOtherPiecesKeepOffObstacles) {
    load("woodwall", lattice(44, 2));
    load("stonefloor", lattice(46, 2));
    load("reeds", lattice(48, 2));
    frames(2);
    const PlaceCase cases[] = {
        {"tilefloor", lattice(44, 2), true, "a floor under a wall"},
        {"tilefloor", lattice(46, 2), false, "a floor over a floor"},
        {"tilefloor", lattice(48, 2), false, "a floor over a plant"},
        {"tilefloor", lattice(45, 2), true, "a floor beside another"},
        {"brickwall", lattice(46, 2), true, "a wall on a floor"},
        {"brickwall", lattice(44, 2), false, "a wall on a wall"},
        {"brickwall", lattice(48, 2), false, "a wall on a plant"},
    };
    for (const PlaceCase& c : cases) {
        auto* piece = carry<FurnitureObject>(c.type, c.at);
        ASSERT_TRUE(piece) << c.type;
        piece->checkoverlaps();
        EXPECT_EQ(piece->placeable, c.placeable) << c.why;
        // The sprite is plain white exactly when the spot is free, so the tint has to agree with
        // the flag in both directions.
        EXPECT_EQ(sprite(piece)->get_self_modulate() == mv::Color(1, 1, 1, 1), c.placeable) << c.why;
        piece->manualplace();
        EXPECT_EQ(piece->placed, c.placeable) << c.why;
        // A piece that was placed would block the next case on the same spot, so it is freed and a
        // frame is run to carry that out.
        piece->queue_free();
        frames(1);
    }
}

TEST_F(Furniture, APlacedPieceWritesItsRecordAndATurnedWallShowsItsOtherSide) {
    GameState& gs = gamestate();
    // The (7, 3) offset puts the wall off the lattice on purpose; the record checked below must
    // hold the bare lattice point.
    auto* wall = carry<FurnitureObject>("fencewall", lattice(44, 2) + mv::Vector2(7, 3));
    ASSERT_TRUE(wall);
    EXPECT_TRUE(wall->is_in_group("furniture"));
    EXPECT_EQ(gs.selectedobject.get(), wall);
    // The flag is set first because setflip takes the new side from it.
    wall->flipped = true;
    wall->setflip();
    EXPECT_EQ(wall->get_scale().x, -1);
    if (sprite(wall)->get_hframes() >= 2) {
        EXPECT_EQ(sprite(wall)->get_frame(), 1);
        // The node's x scale of -1 and the sprite's own horizontal flip cancel out, so frame 1
        // appears the right way round. Sheets with a single frame are not checked for this.
        EXPECT_TRUE(sprite(wall)->is_flipped_h()) << "drawn unmirrored, lit from its own side";
    }
    frames(2);
    wall->manualplace();
    EXPECT_TRUE(wall->placed);
    EXPECT_EQ(gs.selectedobject.get(), nullptr);
    EXPECT_TRUE(gs.camdragon);
    // The record just written is the last one in the list.
    const mv::Variant& rec = gs.homeobj.back();
    EXPECT_EQ(rec["position"].as_vector2(), lattice(44, 2)) << "snapped to the lattice";
    EXPECT_EQ(rec["objdata"]["state"].as_string(), "placed");
    EXPECT_TRUE(rec["objdata"]["flip"].as_bool());
    EXPECT_EQ(rec["objdata"]["singleprod"].as_int(), 0);

    // Reputation comes once per type, from a piece that carries it (build bar, inventory).
    const int64_t before = gs.reputation;
    for (int i = 0; i < 2; ++i) {
        auto* floor = carry<FurnitureObject>("woodfloor", lattice(46 + 2 * i, 2));
        floor->setdata(mv::Dictionary{{"reputation", 5}});
        floor->manualplace();
        EXPECT_TRUE(floor->placed);
    }
    // Two woodfloors carrying 5 each raise the total by 5, not 10. The fence wall placed earlier
    // carried no reputation and leaves no entry in usedfurniture.
    EXPECT_EQ(gs.reputation, before + 5);
    EXPECT_EQ(gs.usedfurniture.size(), 1u);
}

TEST_F(Furniture, NothingIsPlacedInTheBillabongBeforeItsRefuge) {
    GameState& gs = gamestate();
    auto* floor = carry<FurnitureObject>("woodfloor", lattice(44, 2));
    // The zone changes under a piece already carried, so the rule must be read anew at each
    // overlap test. Piece and spot stay the same; only the added event turns the answer.
    gs.location = "billabong";
    floor->checkoverlaps();
    EXPECT_FALSE(floor->placeable);
    gs.events.push_back("bongrefuge");
    floor->checkoverlaps();
    EXPECT_TRUE(floor->placeable);
}
