// The Wetlands shack played by hand from a new game: a pond and a berry bush built, the shack
// clicked open, its help book read and closed, the wetland's figures read off the info tab,
// a tech bought and one refused on the tech tab, Dylan sent out for flies, an hour of game
// time in the world until his sign shows over the roof, and his five jars collected.
#include <gtest/gtest.h>

#include "engine/io/Translation.h"
#include "engine/ui/Label.h"
#include "engine/ui/Range.h"
#include "game/buildings/HelperPanel.h"
#include "game/buildings/ShackPanel.h"
#include "game/story/Dialoguebox.h"
#include "game/story/StoryBuildings.h"
#include "game/zones/Economix.h"
#include "tests/game/PlayerHands.h"
#include "tests/game/buildings/BuildingPlayFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

class ShackPlayThrough : public BuildingPlayFixture {
protected:
    std::string text(ShackPanel* p, const std::string& path) {
        auto* l = p->get_node_as<mv::Label>(path);
        return l ? l->get_text() : "<no " + path + ">";
    }
    TechSlot* slot(const std::vector<TechSlot*>& row, const std::string& id) {
        for (TechSlot* s : row)
            if (s->techid == id) return s;
        ADD_FAILURE() << "no tech button " << id;
        return nullptr;
    }
};

TEST_F(ShackPlayThrough, ANewGameReadsItsWetlandBuysATechAndSendsDylanForFlies) {
    start();
    GameState& gs = gamestate();
    gs.tech.push_back("Dylan");  // the story's first helper, met in its own play-through
    storybuildings::showdylan(game, true);

    // A pond with a berry bush beside it: the wetland's first figures.
    gs.events.push_back("gowetlands");  // the story has opened the wetland's build bar
    hands.press("%EditorButton");
    hands.look_at(lattice(43, 0));
    ASSERT_NE(hands.buy_and_place("%ponds", "pond1", lattice(42, 0)), nullptr);
    ASSERT_NE(hands.buy_and_place("%vegetation", "berrybush", lattice(43, 0)), nullptr);
    hands.press("%editorexit");
    run_for(2.0);
    const int64_t money = gs.money;

    // The shack, clicked; its help book shows the first time and closes on its cross.
    press_release(onscreen(building("Shack")));
    run_for(0.5);
    auto* panel = ui->get_node_as<ShackPanel>("shackpanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(gs.gamestatus, "wetlandshack");
    auto* book = panel->find_child_containing("Permatutorial");
    ASSERT_NE(book, nullptr) << "the help book opens on the wetland's score";
    hands.press(book->get_node_as<mv::Control>("%close"));
    run_for(0.6);
    EXPECT_EQ(panel->find_child_containing("Permatutorial"), nullptr);

    // The info tab reads what the ecology model computed.
    Economix& eco = economix();
    for (const char* kind : {"ponds", "berries", "reeds", "cattails"})
        EXPECT_EQ(text(panel, std::string("%veg_") + kind + "/value"), std::to_string(eco.vegetation[kind].as_int())) << kind;
    EXPECT_EQ(text(panel, "%veg_ponds/value"), "1");
    EXPECT_EQ(text(panel, "%veg_berries/value"), "1");
    const int percent = std::min(100, static_cast<int>(gs.COcapture * 100 / (gs.COproduction + 0.1)));
    EXPECT_EQ(text(panel, "%COcapture"),
              std::to_string(gs.COcapture) + " " + mv::translations().tr("tons") + " = " + std::to_string(percent) + "%");
    EXPECT_EQ(panel->get_node_as<mv::ProgressBar>("%biodivgauge")->get_value(), gs.biodiv);
    EXPECT_EQ(text(panel, "%mix_fly"), std::to_string(gs.insectmix["fly"].as_int()) + "%");
    shot("shack-info.png");

    // A press on the CO2 figures explains them; one on the explanation closes it, and the
    // next explanation takes the place of the last.
    auto* co2tip = panel->get_node_as<mv::Control>("%tip_co2");
    hands.press(panel->get_node_as<mv::Control>("%co2box"));
    run_for(0.4);
    EXPECT_TRUE(co2tip->is_visible());
    shot("shack-tooltip.png");
    hands.press(co2tip->get_node_as<mv::Control>("NinePatch"));
    run_for(0.4);
    EXPECT_FALSE(co2tip->is_visible());
    hands.press(panel->get_node_as<mv::Control>("%insectsbox"));
    run_for(0.4);
    hands.press(panel->get_node_as<mv::Control>("%scorebox"));
    run_for(0.4);
    EXPECT_FALSE(panel->get_node_as<mv::Control>("%tip_insects")->is_visible());
    EXPECT_TRUE(panel->get_node_as<mv::Control>("%tip_score")->is_visible());
    hands.press(panel->get_node_as<mv::Control>("%tip_score/NinePatch"));
    run_for(0.4);

    // The tech tab: reeds bought, cattails refused once the money is short.
    hands.press(panel->get_node_as<mv::Control>("%techbutton"));
    run_for(0.3);
    shot("shack-tech.png");
    gs.money = 40;
    hands.press(slot(panel->prodbuttons, "reeds"));
    run_for(0.4);
    EXPECT_EQ(panel->popupshows(), "reeds");
    hands.press(panel->get_node_as<mv::Control>("%purchasetech"));
    run_for(0.3);
    EXPECT_EQ(gs.money, 30);
    EXPECT_TRUE(mv::array_has(gs.tech, "reeds"));
    EXPECT_EQ(slot(panel->prodbuttons, "reeds")->look.state, "owned") << "the row is drawn again at once";
    EXPECT_EQ(panel->get_node("%pondgrid")->get_child_count(), 6u) << "in place of the old buttons";
    EXPECT_EQ(panel->get_node("%prodgrid")->get_child_count(), 12u);
    EXPECT_EQ(panel->get_node("%buildgrid")->get_child_count(), 6u);
    run_for(1.5);
    gs.money = 20;
    hands.press(slot(panel->prodbuttons, "cattails"));
    run_for(0.4);
    hands.press(panel->get_node_as<mv::Control>("%purchasetech"));
    run_for(0.3);
    EXPECT_EQ(gs.money, 20);
    EXPECT_FALSE(mv::array_has(gs.tech, "cattails"));
    EXPECT_EQ(text(panel, "%message/paper/text"), mv::translations().tr("need-money"));
    run_for(0.3);
    shot("shack-need-money.png");
    run_for(1.2);

    // Dylan sent for flies.
    gs.money = money;
    hands.press(panel->get_node_as<mv::Control>("%assistantbutton"));
    run_for(0.3);
    ASSERT_EQ(panel->helpermenu.size(), 2u);
    HelperPanel* dylan = panel->helpermenu[0];
    EXPECT_EQ(dylan->helpername, "Dylan");
    EXPECT_EQ(panel->helpermenu[1]->helperinfo.tex, HelperPanel::kNoHelper) << "Jon has not come yet";
    hands.press(dylan->get_node_as<mv::Control>("%ButtonA"));
    hands.press(dylan->get_node_as<mv::Control>("%startwork"));
    run_for(2.0);
    EXPECT_EQ(gs.money, money - 5);
    shot("shack-helper-working.png");
    hands.press(panel->get_node_as<mv::Control>("%CloseButton"));
    run_for(1.0);
    EXPECT_EQ(ui->get_node("shackpanel"), nullptr);
    EXPECT_EQ(gs.gamestatus, "game");

    // An hour of game time in the world: the sign comes up over the shack.
    auto* sign = tree->get_node_as<mv::CanvasItem>("Game/Level/YSort/Utilities/Shack/bugsign");
    ASSERT_NE(sign, nullptr);
    for (int s = 0; s < 70 && !sign->is_visible(); ++s) run_for(1.0);
    EXPECT_TRUE(sign->is_visible());
    if (auto* box = tree->get_node_as<Dialoguebox>("Game/UIpopups/Dialoguebox"); box && box->is_visible_in_tree())
        hands.read_through(box);
    const mv::Vector2 at = onscreen(building("Shack"));
    hands.look_at(building("Shack")->get_global_position() + mv::Vector2(-60, 40));
    shot("shack-bugsign.png");
    EXPECT_TRUE(building("Shack")->get_node_as<mv::CanvasItem>("Dylan")->is_visible());
    hands.look_at(building("Shack")->get_global_position() + mv::Vector2(0, 110));

    // Back in: the card is done; five jars of flies.
    int64_t before = 0;
    for (const mv::Variant& i : gs.inventory) before += i[0].as_string() == "flyjar";
    press_release(at);
    run_for(0.5);
    panel = ui->get_node_as<ShackPanel>("shackpanel");
    ASSERT_NE(panel, nullptr);
    hands.press(panel->get_node_as<mv::Control>("%assistantbutton"));
    run_for(0.3);
    dylan = panel->helpermenu[0];
    ASSERT_TRUE(dylan->collectready);
    shot("shack-helper-done.png");
    hands.press(dylan->get_node_as<mv::Control>("%collectbutton"));
    run_for(0.4);
    shot("shack-helper-collect.png");
    run_for(1.0);
    int64_t after = 0;
    for (const mv::Variant& i : gs.inventory) after += i[0].as_string() == "flyjar";
    EXPECT_EQ(after, before + 5);
    EXPECT_FALSE(sign->is_visible());
    hands.press(panel->get_node_as<mv::Control>("%CloseButton"));
    run_for(1.0);
    EXPECT_EQ(gs.gamestatus, "game");
}

}  // namespace

namespace {

TEST_F(ShackPlayThrough, OnASmallWindowThePanelFitsAndItsButtonsStayInside) {
    start(960, 540);
    gamestate().tutorial.push_back("shacktuto");
    press_release(onscreen(building("Shack")));
    run_for(0.5);
    auto* panel = ui->get_node_as<ShackPanel>("shackpanel");
    ASSERT_NE(panel, nullptr);
    const mv::Rect2 window({0, 0}, {960, 540});
    for (const char* b : {"%CloseButton", "%HelpButton", "%infobutton", "%assistantbutton"}) {
        const mv::Rect2 r = panel->get_node_as<mv::Control>(b)->get_screen_rect();
        EXPECT_TRUE(window.encloses(r)) << b;
    }
    // Centred: as much paper left and right of the body, and above and below it.
    const mv::Rect2 body = panel->get_node_as<mv::Control>("Center/Body")->get_screen_rect();
    EXPECT_NEAR(body.position.x, 960 - body.position.x - body.size.x, 2.0);
    EXPECT_NEAR(body.position.y, 540 - body.position.y - body.size.y, 2.0);
    shot("shack-small-window.png");
    hands.press(panel->get_node_as<mv::Control>("%CloseButton"));
    run_for(1.0);
    EXPECT_EQ(ui->get_node("shackpanel"), nullptr);
}

}  // namespace
