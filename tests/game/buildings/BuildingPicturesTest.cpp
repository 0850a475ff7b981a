// Every zone's buildings as the story leaves them late in the game: each picture they name is
// drawn (no missing picture is reported), the story's pictures replace the first ones, every
// character stands by its building, and the idle moves play and settle back.
#include <gtest/gtest.h>

#include "engine/core/Console.h"
#include "engine/render/Sprite.h"
#include "game/buildings/BuildingMembers.h"
#include "game/buildings/ShackBuilding.h"
#include "game/story/Dialoguebox.h"
#include "tests/game/buildings/BuildingPlayFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

// Walks the story's late state through three zones by emitting each zone's signal, and after each
// load looks the buildings up again by their path in the live scene tree. Nothing is kept from the
// zone before, since the nodes found there need not outlive the change. The state is filled in
// once, before the first journey, and carries through the rest.
class BuildingPictures : public BuildingPlayFixture {
protected:
    // Emits the zone's signal and waits until the scene has set itself up. Two seconds then give a
    // dialogue time to open; if one is visible it is read through before the checks go on.
    void travel(mv::Signal<>& go) {
        go.emit();
        settle();
        run_for(2.0);
        if (auto* box = tree->get_node_as<Dialoguebox>("Game/UIpopups/Dialoguebox"); box && box->is_visible_in_tree())
            hands.read_through(box);
        run_for(0.5);
    }
    // Gives an empty string both for a missing node and for a sprite without a texture, so a
    // comparison with a real path fails instead of crashing.
    std::string picture(const std::string& building) {
        auto* s = tree->get_node_as<mv::Sprite>("Game/Level/YSort/Utilities/" + building + "/building");
        return s && s->get_texture() ? s->get_texture()->path() : "";
    }
    // Asks for the node's own visibility. A node that is not there counts as not shown.
    bool shows(const std::string& path) {
        auto* c = tree->get_node_as<mv::CanvasItem>("Game/Level/YSort/Utilities/" + path);
        return c && c->is_visible();
    }
};

TEST_F(BuildingPictures, LateInTheStoryEveryBuildingShowsItsCharacterAndItsNewPicture) {
    // Capturing starts before the scene is made, so reports from the first load are kept too.
    mv::ConsoleCapture console;
    start();
    GameState& gs = gamestate();
    EXPECT_EQ(picture("Papermill"), Papermill::kClosed) << "shut before Jon";
    EXPECT_FALSE(shows("Papermill/Jon"));
    // Added only after the closed mill has been checked. The home zone is then loaded again, and
    // from there on the later pictures are expected.
    for (const char* t : {"Dylan", "papermill", "Jon", "batik", "Bulan"}) gs.tech.push_back(t);
    for (const char* e : {"meetjen", "meetliam", "photoquest", "meetbulan", "memorable6", "meetekala"}) gs.events.push_back(e);
    travel(gs.gohomezone);
    EXPECT_EQ(picture("Papermill"), Papermill::kOpen);
    EXPECT_TRUE(shows("Papermill/Jon"));
    EXPECT_TRUE(shows("Shack/Dylan"));
    hands.look_at(building("Papermill")->get_global_position() + mv::Vector2(-60, -40));
    shot("buildings-home.png");

    travel(gs.gobillabong);
    EXPECT_EQ(picture("Basketry"), Basketry::kLit);
    for (const char* p : {"Basketry/Jen", "Basketry/Lights", "Basketry/photoboard", "Kitchen/Liam", "Kitchen/Dog"})
        EXPECT_TRUE(shows(p)) << p;
    hands.look_at(building("Basketry")->get_global_position() + mv::Vector2(0, 60));
    // Jen looks the other way and back, her eyes hidden while her head turns.
    auto* basketry = building<Basketry>("Basketry");
    // Calls the timer's handler directly instead of waiting for the timer. It stops at the first
    // change of side, and the limit of 40 keeps the test from hanging if she never turns.
    for (int i = 0; i < 40 && basketry->jenlook == "left"; ++i) basketry->_on_animtimer_timeout();
    EXPECT_EQ(basketry->jenlook, "right");
    EXPECT_FALSE(shows("Basketry/Jen/eyes"));
    run_for(1.0);
    EXPECT_TRUE(shows("Basketry/Jen/eyes"));
    EXPECT_EQ(tree->get_node_as<mv::AnimatedSprite>("Game/Level/YSort/Utilities/Basketry/Jen/eyes")->get_animation(), "idleR");
    shot("buildings-billabong.png");

    travel(gs.gomangrove);
    EXPECT_EQ(picture("Groveshack"), "Mangrove/buildings/groveshack/images/shackgroveflowers.png");
    EXPECT_EQ(picture("Batikshop"), Batikshop::kOpen);
    EXPECT_TRUE(shows("Batikshop/Bulan"));
    EXPECT_TRUE(shows("Groveshack/Rindu"));
    hands.look_at(building("Groveshack")->get_global_position() + mv::Vector2(0, 60));
    shot("buildings-mangrove.png");

    // Read last, so the lines of all three zones are covered.
    for (const std::string& l : console.lines())
        EXPECT_EQ(l.find("missing picture"), std::string::npos) << l;
}

}  // namespace
