// The item table's furniture in a real home zone: every piece has its body and the mask layers
// its colours use, colours tint only the masks they name, a frog seat takes a jar on its
// insect spot, and a first placement grants the type's reputation once.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/AnimationPlayer.h"
#include "engine/render/Effects.h"
#include "engine/ui/Label.h"
#include "tests/game/zones/WetlandFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

using Pieces = WetlandFixture;

// Passes null through, so a failed carry ends in the caller's check and not in a crash here.
mv::MaskSprite* body(mv::Node* n) { return n ? n->get_node_as<mv::MaskSprite>("Sprite") : nullptr; }

// Reads the item table from the source tree, so the tests follow the data the game uses. An
// unopened file is not reported here; the record count in the first test has to catch it.
mv::Array itemtable() {
    std::ifstream in(MIRAVEL_SOURCE_DIR "/res/Objects/objectdata.json");
    std::stringstream text;
    text << in.rdbuf();
    return mv::Variant::parse_json(text.str()).as_array();
}

int shown_layers(mv::MaskSprite* s) {
    int n = 0;
    for (const auto& l : s->get_layers()) n += l.visible ? 1 : 0;
    return n;
}

}  // namespace

// The expectations come from each record itself: its named colours give the number of mask layers,
// and its frogs flag decides the Frog node, the InsectPos node and the group together.
TEST_F(Pieces, EveryFurnitureRecordStandsWithItsBodyAndMasks) {
    int count = 0;
    for (const mv::Variant& item : itemtable()) {
        if (item["objscene"].as_string() != "Furniture/furniture") continue;
        ++count;
        const std::string type = item["name"].as_string();
        // The remainders spread the pieces over x 40 to 47 and y -6 to 5. The first record stands
        // at lattice(41, -5), the last, number 102, at lattice(46, 0).
        auto* piece = carry<FurnitureObject>(type, lattice(40 + count % 8, -6 + count % 12));
        ASSERT_TRUE(piece) << type;
        auto* s = body(piece);
        ASSERT_TRUE(s && s->get_texture()) << type << " has a body";
        EXPECT_GT(s->get_texture()->width(), 40) << type;
        int masks = 0;
        for (const char* k : {"mask1", "mask2", "mask3"})
            if (item["colors"].is_dict() && !item["colors"][k].as_string().empty()) ++masks;
        EXPECT_EQ(s->layer_count(), masks) << type;
        // A mask has to be as wide as the body's texture to lie over it.
        for (const auto& l : s->get_layers()) EXPECT_TRUE(l.texture && l.texture->width() == s->get_texture()->width()) << type;
        EXPECT_EQ(piece->get_node("Frog") != nullptr, item["frogs"].as_bool()) << type;
        EXPECT_EQ(piece->get_node("InsectPos") != nullptr, item["frogs"].as_bool()) << type;
        EXPECT_EQ(piece->is_in_group("frogfurniture"), item["frogs"].as_bool()) << type;
        // Each piece is gone before the next is carried, so a hundred pieces never crowd the zone.
        piece->queue_free();
        frames(1);
    }
    // Without this count an empty or renamed table would pass with nothing checked. It must be
    // changed whenever furniture is added to or taken from the table.
    EXPECT_EQ(count, 102);
}

TEST_F(Pieces, ColoursTintOnlyTheMasksTheyUse) {
    struct Case {
        const char* c1;
        const char* c2;
        const char* c3;
        int shown;
        const char* why;
    } cases[] = {
        {"aa3344", "ccbb99", "336699", 3, "three colours, three masks"},
        {"aa3344", "ccbb99", "", 2, "no third colour: two masks"},
        {"aa3344", "", "336699", 1, "no second colour: mask one alone, whatever the third"},
        {"aa3344ff", "", "", 1, "eight digits: the alpha is dropped"},
        {"", "", "", 0, "no colour at all: the body as drawn"},
        {"zz", "", "", 0, "an unreadable colour leaves the body"},
    };
    // A type with all three masks is needed, as the first case expects three layers to show.
    auto* piece = carry<FurnitureObject>("kidcrib", lattice(44, 2));
    ASSERT_TRUE(piece);
    auto* s = body(piece);
    ASSERT_EQ(s->layer_count(), 3);
    // The same piece goes through all the cases, so each call must also hide layers the one before
    // it showed: the step from three to two to one layers tests that.
    for (const Case& c : cases) {
        piece->updatecolors(c.c1, c.c2, c.c3);
        // Masks are used in order up to the first missing colour, which is why a third colour
        // without a second shows one layer and not two.
        EXPECT_EQ(shown_layers(s), c.shown) << c.why;
        if (c.shown > 0)
            EXPECT_EQ(s->get_layers()[0].color.to_hex(false), std::string(c.c1).substr(0, 6)) << c.why;
    }
    // The colours of a record reach the masks; colour values read as text.
    piece->setdata(mv::Dictionary{{"data", mv::Dictionary{{"mask1", mv::Color::from_hex("112233")}, {"mask2", "#445566"}, {"mask3", ""}}}});
    // A colour value is stored as hex text and a leading # is dropped. With mask3 empty, two
    // layers show.
    EXPECT_EQ(piece->data["mask1"].as_string(), "112233");
    EXPECT_EQ(piece->data["mask2"].as_string(), "445566");
    EXPECT_EQ(shown_layers(s), 2);
}

TEST_F(Pieces, AFrogSeatTakesOneJarOnItsSpotAndAPieceWithoutOneRefuses) {
    auto* seat = carry<FurnitureObject>("frogchair", lattice(44, 2));
    auto* lamp = carry<FurnitureObject>("palletlamp", lattice(46, 2));
    ASSERT_TRUE(seat && lamp);
    // A refusal must leave no trace, so the jar's name is checked as well as the return value.
    EXPECT_FALSE(lamp->placeinsect("flyjar")) << "no insect spot";
    EXPECT_TRUE(lamp->insectjar.empty());
    EXPECT_TRUE(seat->placeinsect("flyjar"));
    EXPECT_EQ(seat->insectjar, "flyjar");
    ASSERT_TRUE(seat->get_node("insectjar"));
    // The second jar is refused and must not replace the first.
    EXPECT_FALSE(seat->placeinsect("caterjar")) << "one jar at a time";
    EXPECT_EQ(seat->insectjar, "flyjar");
    // The jar's name is cleared at once, so the seat is free again, while the eaten jar's picture
    // may stay up to the 1.1 seconds run below.
    seat->eatinsect();
    EXPECT_TRUE(seat->insectjar.empty());
    run_for(1.1);
    EXPECT_FALSE(seat->get_node("eatenjar")) << "the eaten jar's picture goes";
}

TEST_F(Pieces, TheFirstPlacementOfATypeGrantsItsReputationOnce) {
    GameState& gs = gamestate();
    const int64_t before = gs.reputation, total = gs.totalreputation;
    for (int i = 0; i < 2; ++i) {
        auto* bath = carry<FurnitureObject>("bath", lattice(42 + 3 * i, -4));
        ASSERT_TRUE(bath);
        // The reputation has to be handed over before the drop, which is when it is granted.
        bath->setdata(mv::Dictionary{{"reputation", 15}});
        // Only the first bath is flipped, so its popup must use the flipped animation.
        bath->flipped = i == 0;
        bath->manualplace();
        ASSERT_TRUE(bath->placed) << i;
        auto* gain = bath->get_node_as<mv::AnimationPlayer>("reputationgain/AnimationPlayer");
        ASSERT_TRUE(gain);
        if (i == 0) {
            EXPECT_EQ(gain->current_animation(), "popup-flipped");
            EXPECT_EQ(bath->get_node_as<mv::Label>("reputationgain/VBox/amount")->get_text(), "+15");
        } else {
            // The second bath carries 15 as well, but its type has already been rewarded, so no
            // popup starts.
            EXPECT_FALSE(gain->is_playing()) << "the second bath grants nothing";
        }
    }
    EXPECT_EQ(gs.reputation, before + 15);
    EXPECT_EQ(gs.totalreputation, total + 15);
    // A piece re-made from its record carries no reputation.
    mv::Node* again = load("bath", lattice(48, -4), mv::Dictionary{{"state", "placed"}});
    ASSERT_TRUE(again);
    // Reputation sits on the carried piece and is not in the record given here, so loading a saved
    // home cannot grant it again.
    EXPECT_EQ(dynamic_cast<FurnitureObject*>(again)->reputation, 0);
}

TEST_F(Pieces, APieceStandsOnFloorsButKeepsOffOtherPiecesAndPlants) {
    load("stonefloor", lattice(44, 2));
    load("well", lattice(40, -4));
    load("reeds", lattice(48, 2));
    frames(2);
    // The floor is the one obstacle a chair may share a spot with; the last case has nothing under
    // it and shows that the others are refused for what stands there.
    const PlaceCase cases[] = {
        {"armchair", lattice(44, 2), true, "a chair on a floor"},
        {"armchair", lattice(40, -4), false, "a chair in a well"},
        {"armchair", lattice(48, 2), false, "a chair on a plant"},
        {"armchair", lattice(46, -1), true, "a chair on open ground"},
    };
    for (const PlaceCase& c : cases) {
        auto* piece = carry<FurnitureObject>(c.type, c.at);
        ASSERT_TRUE(piece) << c.why;
        piece->checkoverlaps();
        EXPECT_EQ(piece->placeable, c.placeable) << c.why;
        piece->manualplace();
        EXPECT_EQ(piece->placed, c.placeable) << c.why;
        // The newest record is looked at only after a successful drop; after a refusal the last
        // one would belong to another piece.
        if (c.placeable) EXPECT_EQ(gamestate().homeobj.back()["objdata"]["state"].as_string(), "placed") << c.why;
        // Freed so that a chair placed in this case cannot block a later one.
        piece->queue_free();
        frames(1);
    }
}

TEST_F(Pieces, OnlyThePhotoQuestTypesMarkWhereTheCameraLooks) {
    auto* bath = carry<FurnitureObject>("bath", lattice(44, 2));
    auto* log = carry<FurnitureObject>("log", lattice(46, -3));
    ASSERT_TRUE(bath && log);
    bath->manualplace();
    log->manualplace();
    // Both pieces must be down before the rectangles are compared, so the log's empty one is not
    // due to a refused drop.
    ASSERT_TRUE(bath->placed && log->placed);
    EXPECT_EQ(bath->UIrect.size, mv::Vector2(20, 20));
    const mv::Vector2 centre = bath->get_node_as<mv::Node2D>("centerpos")->get_global_transform_with_canvas().xform(mv::Vector2());
    // The rectangle is 20 by 20 around the centerpos node in canvas coordinates, so its corner
    // lies 10 px left of and above that point.
    EXPECT_EQ(bath->UIrect.position, centre - mv::Vector2(10, 10));
    EXPECT_EQ(log->UIrect.size, mv::Vector2(0, 0)) << "not a photo quest's piece";
}
