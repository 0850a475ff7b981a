// The nine buildings clicked as the player clicks them: a press and a release on the building
// in the real game scene, with each building's gate, notice, walk and turn, and the panel it
// opens by its scene key.
#include <gtest/gtest.h>

#include "engine/core/Console.h"
#include "engine/ui/Control.h"
#include "game/buildings/BuildingMembers.h"
#include "game/buildings/ShackBuilding.h"
#include "game/story/Dialoguebox.h"
#include "game/zones/ZoneBuilding.h"
#include "tests/game/buildings/BuildingPlayFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

// The panels of the buildings, by scene key and the root name they open under.
struct Panel {
    const char* scene;
    const char* root;
};
const Panel kPanels[] = {
    {"Wetlands/Buildings/Kitchen/kitchenpanel", "kitchenpanel"},
    {"Wetlands/Buildings/Papermill/papermillpanel", "papermill"},
    {"Billabong/buildings/basketrybong/basketrypanel", "basketry"},
    {"Billabong/buildings/kitchenbong/bongkitchenpanel", "bongkitchenpanel"},
    {"Billabong/buildings/shackbong/bongshackpanel", "billabongshack"},
    {"Mangrove/buildings/grovebatik/batikpanel", "Batikpanel"},
    {"Mangrove/buildings/grovekitchen/grovekitchenpanel", "grovekitchenpanel"},
    {"Mangrove/buildings/groveshack/groveshackpanel", "groveshack"},
};

class BuildingClick : public BuildingPlayFixture {
protected:
    void SetUp() override {
        BuildingPlayFixture::SetUp();
        // Panels written elsewhere stand in as plain screens with their root names.
        for (const Panel& p : kPanels)
            if (!mv::SceneRegistry::has(p.scene)) {
                mv::SceneRegistry::add(p.scene, mv::node<mv::Control>(p.root));
                added.push_back(p.scene);
            }
    }
    void TearDown() override {
        for (const std::string& k : added) mv::SceneRegistry::remove(k);
        BuildingPlayFixture::TearDown();
    }
    // Whatever a click opened goes away again and the player is free.
    void closeall() {
        GameState& gs = gamestate();
        for (const char* root : {"shackpanel", "kitchenpanel", "papermill", "basketry", "bongkitchenpanel",
                                 "billabongshack", "Batikpanel", "grovekitchenpanel", "groveshack", "simplepopup"})
            if (mv::Node* n = ui->get_node(root)) ui->remove_and_free(n);
        gs.gamestatus = "game";
        gs.enableUI();
        run_for(0.4);
    }
    std::string opened() const {
        for (const char* root : {"shackpanel", "kitchenpanel", "papermill", "basketry", "bongkitchenpanel",
                                 "billabongshack", "Batikpanel", "grovekitchenpanel", "groveshack"})
            if (ui->get_node(root)) return root;
        return "";
    }
    std::vector<std::string> added;
};

TEST_F(BuildingClick, EachBuildingOpensItsPanelPastItsGateAndTurnsThePlayerToItsDoor) {
    struct Case {
        const char* zone;
        const char* building;
        const char* tech;     // granted before the click, "" none
        const char* event;    // story flag granted before the click
        int tutostep;         // the classic tutorial on at this step; 0 off
        double drag;          // pixels between press and release
        const char* opens;    // root name of the panel, "" none
        const char* notice;   // the small notice shown, "" none
        const char* faces;
    };
    const Case cases[] = {
        {"home", "Shack", "", "", 0, 0, "shackpanel", "", "left"},
        {"home", "Shack", "", "", 0, 19, "shackpanel", "", "left"},
        {"home", "Shack", "", "", 0, 20, "", "", ""},
        {"home", "Shack", "", "", 15, 0, "", "no-building", ""},
        {"home", "Shack", "", "", 16, 0, "shackpanel", "", "left"},
        {"home", "Kitchen", "", "", 26, 0, "", "", ""},
        {"home", "Kitchen", "", "", 27, 0, "kitchenpanel", "", "left"},
        {"home", "Papermill", "", "", 0, 0, "", "no-building", ""},
        {"home", "Papermill", "papermill", "", 0, 0, "papermill", "", "left"},
        {"billabong", "Basketry", "", "", 0, 0, "", "", ""},
        {"billabong", "Basketry", "", "meetjen", 0, 0, "basketry", "", "left"},
        {"billabong", "Kitchen", "", "", 0, 0, "", "", ""},
        {"billabong", "Kitchen", "", "meetliam", 0, 0, "bongkitchenpanel", "", "left"},
        {"billabong", "Shack", "", "", 0, 0, "billabongshack", "", "left"},
        {"mangrove", "Batikshop", "", "meetbulan", 0, 0, "", "", ""},
        {"mangrove", "Batikshop", "batik", "", 0, 0, "Batikpanel", "", "left"},
        {"mangrove", "MangroveKitchen", "", "", 0, 0, "grovekitchenpanel", "", "left"},
        {"mangrove", "Groveshack", "", "", 0, 0, "groveshack", "", "right"},
    };
    start();
    GameState& gs = gamestate();
    std::string notice, faced;
    gs.simplepopup.connect(game, [&notice](const std::string& m) { notice = m; });
    gs.playerdir.connect(game, [&faced](const std::string& d) { faced = d; });
    std::vector<Vector2> walks;
    gs.walktoobject.connect(game, [&walks](Vector2 p) { walks.push_back(p); });
    std::string zone = "home";
    for (const Case& c : cases) {
        const std::string what = std::string(c.zone) + " " + c.building + " +" + c.tech + c.event + " step " +
                                 std::to_string(c.tutostep) + " drag " + std::to_string(c.drag);
        if (zone != c.zone) {
            zone = c.zone;
            gs.events.push_back("meetekala");
            (zone == "billabong" ? gs.gobillabong : gs.gomangrove).emit();
            settle();
            run_for(2.5);
            // A zone's first visit may begin with a conversation: it is read to its end.
            if (auto* box = tree->get_node_as<Dialoguebox>("Game/UIpopups/Dialoguebox"); box && box->is_visible_in_tree())
                hands.read_through(box);
            run_for(1.0);
            ASSERT_EQ(gs.gamestatus, "game") << zone;
        }
        if (*c.tech) gs.tech.push_back(c.tech);
        if (*c.event) gs.events.push_back(c.event);
        // Buildings set themselves up as they enter: the story reached them now.
        if (auto* b = building<Basketry>("Basketry"); b && *c.event) b->jenappears();
        gs.tutorialON = c.tutostep > 0;
        gs.tutosteps = c.tutostep;
        ProductionBuilding* b = building(c.building);
        ASSERT_NE(b, nullptr) << what;
        const Vector2 at = onscreen(b);
        notice.clear();
        faced.clear();
        walks.clear();
        press_release(at, {c.drag, 0});
        EXPECT_EQ(opened(), c.opens) << what;
        EXPECT_EQ(notice, c.notice) << what;
        EXPECT_EQ(faced, c.faces) << what;
        if (*c.opens) {
            ASSERT_EQ(walks.size(), 1u) << what;
            EXPECT_EQ(walks[0], b->get_node_as<mv::Node2D>("walktopos")->get_global_position()) << what;
        } else {
            EXPECT_TRUE(walks.empty()) << what;
        }
        if (std::string(c.opens) == "kitchenpanel") {
            EXPECT_EQ(gs.gamestatus, "kitchen") << what;
        }
        closeall();
        gs.tutorialON = false;
    }
}

TEST_F(BuildingClick, TheEditorTurnsOffAndAPanelNotBuiltSaysSoAndOpensNothing) {
    start();
    GameState& gs = gamestate();
    ProductionBuilding* shack = building("Shack");
    ASSERT_NE(shack, nullptr);
    const Vector2 at = onscreen(shack);
    int off = 0;
    gs.editorOFF.connect(game, [&off] { ++off; });
    gs.editoron = true;
    press_release(at);
    EXPECT_EQ(off, 1);
    EXPECT_EQ(opened(), "shackpanel");
    closeall();

    mv::SceneRegistry::remove("Wetlands/Buildings/Papermill/papermillpanel");
    gs.tech.push_back("papermill");
    ProductionBuilding* mill = building("Papermill");
    const Vector2 millat = onscreen(mill);
    mv::ConsoleCapture console;
    press_release(millat);
    EXPECT_EQ(opened(), "");
    int lines = 0;
    for (const std::string& l : console.lines()) lines += l.find("papermillpanel") != std::string::npos;
    EXPECT_EQ(lines, 1) << "one line";
    EXPECT_EQ(gs.gamestatus, "game");
}

TEST_F(BuildingClick, TheHomeMapsOtherBuildingsKeepTheSameRule) {
    start();
    auto* shop = tree->get_node_as<ZoneBuilding>("Game/Level/YSort/Utilities/Shop");
    ASSERT_NE(shop, nullptr);
    int opens = 0;
    shop->opened.connect(game, [&opens] { ++opens; });
    const Vector2 wall = shop->get_global_position() + Vector2(0, -90);
    hands.look_at(wall + Vector2(0, 200));
    const Vector2 at = hands.screen(wall);
    press_release(at, {20, 0});
    EXPECT_EQ(opens, 0) << "a drag of 20 px";
    press_release(at, {0, 19});
    EXPECT_EQ(opens, 1);
}

TEST_F(BuildingClick, TheClickThatClosesAPanelDoesNotReachTheWorld) {
    start();
    GameState& gs = gamestate();
    gs.tutorial.push_back("shacktuto");  // the help book's first showing is played elsewhere
    ProductionBuilding* shack = building("Shack");
    const Vector2 at = onscreen(shack);
    press_release(at);
    ASSERT_EQ(opened(), "shackpanel");
    run_for(0.5);
    // The close button is pressed; its release lands where the shack stands once the panel has gone.
    auto* close = ui->get_node_as<mv::Control>("shackpanel/%CloseButton");
    ASSERT_NE(close, nullptr);
    hands.press(close);
    run_for(0.45);
    sdl::button(true, at);  // a press that lands while the HUD is still off
    run_for(0.1);
    sdl::button(false, at);
    run_for(0.3);
    EXPECT_EQ(opened(), "");
    EXPECT_EQ(gs.gamestatus, "game");
    run_for(0.5);
    press_release(at);
    EXPECT_EQ(opened(), "shackpanel") << "a click once the HUD is back opens the shack again";
    closeall();

    // Whatever the world object, the arbitration takes no click while the HUD is off.
    gs.disableUI();
    gs.objectselection(shack);
    run_for(0.2);
    EXPECT_EQ(opened(), "");
    gs.enableUI();
    run_for(0.1);
    gs.objectselection(shack);
    run_for(0.2);
    EXPECT_EQ(opened(), "") << "not within the 0.2 s";
    run_for(0.2);
    gs.objectselection(shack);
    run_for(0.2);
    EXPECT_EQ(opened(), "shackpanel");
}

}  // namespace
