// The harvest panel with the real HUD: ripe crop stacks on its zone's column, a press stores
// what fits under the storage limit and counts it, the rest is lost.
#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "game/hud/HarvestButton.h"
#include "game/hud/StarBurst.h"
#include "game/zones/Economix.h"
#include "tests/game/hud/HudFixture.h"

namespace miravel::test {

// Feeds the harvest panel through the harvestready signal and checks the stacks on its buttons,
// then what a press moves into gs.storage and the production log. A crop arrives unit by unit, so
// tests use ripe(), which emits and then waits, except where the arrival itself is under test. A
// press stores at once but the button empties a little later, hence the runs of 0.6 seconds before
// it is looked at again. The last two tests cover short-lived pictures in the HUD, the insect jar
// and the star burst.
class HarvestPanel : public HudFixture {
protected:
    HarvestButton* button(const char* column, int index) {
        // Buttons count from 1 in a column; a missing node or one of another type gives null.
        return dynamic_cast<HarvestButton*>(ui->get_node(std::string(column) + "/harvestbutton" + std::to_string(index)));
    }
    // The tick's crop, given time for every unit's pop.
    void ripe(const std::string& item, int times = 1) {
        for (int i = 0; i < times; ++i) gamestate().harvestready.emit(item, Vector2());
        // Allows 0.3 seconds a unit and three units a crop, the largest size used here: five crops
        // run for 0.3 * 3 * 5 + 0.1 = 4.6 seconds.
        run_for(0.3 * 3 * times + 0.1);
    }
};

TEST_F(HarvestPanel, CropStacksUpToTenOnItsZonesColumn) {
    // A digit at the end of the crop's name gives its units and is cut from the stack's type:
    // reeds3 adds three reeds, so three of those and one plain reeds make exactly 10.
    struct Case {
        std::vector<std::string> crops;
        const char* column;
        int quantity;  // on the first button
        const char* type;
    } cases[] = {
        {{"berries"}, "%wetlandgrid", 1, "berries"},
        {{"berries2"}, "%wetlandgrid", 2, "berries"},
        {{"berries3"}, "%wetlandgrid", 3, "berries"},
        {{"reeds3", "reeds3", "reeds3", "reeds"}, "%wetlandgrid", 10, "reeds"},
        // Nine and a berrybush3's three: ten, two lost.
        {{"berries3", "berries3", "berries3", "berries3"}, "%wetlandgrid", 10, "berries"},
        {{"saltbush2"}, "%billabonggrid", 2, "saltbush"},
        {{"pandan"}, "%mangrovegrid", 1, "pandan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.crops.front() + " x" + std::to_string(c.crops.size()));
        for (const auto& crop : c.crops) ripe(crop);
        HarvestButton* b = button(c.column, 1);
        ASSERT_TRUE(b);
        EXPECT_TRUE(b->is_visible());
        EXPECT_EQ(b->type, c.type);
        EXPECT_EQ(b->quantity, c.quantity);
        EXPECT_EQ(b->get_node_as<mv::Label>("Panel/quantity")->get_text(), std::to_string(c.quantity));
        // Units over ten must be lost, not moved on to a second button.
        EXPECT_FALSE(button(c.column, 2)->is_visible());
        // Clear the column for the next case.
        b->_on_Button_pressed();
        run_for(0.6);
        // Storage starts afresh, so what earlier cases stored does not bring a later one closer to
        // the limit.
        gamestate().storage = GameState::default_storage();
    }
    ripe("frogspawn");  // not a crop
    for (const char* col : {"%wetlandgrid", "%billabonggrid", "%mangrovegrid"})
        EXPECT_FALSE(button(col, 1)->is_visible()) << col;
}

TEST_F(HarvestPanel, AFreeButtonAboveTakesANewStack) {
    ripe("berries");
    ripe("reeds", 5);
    ASSERT_EQ(button("%wetlandgrid", 2)->quantity, 5);
    button("%wetlandgrid", 1)->_on_Button_pressed();
    run_for(0.6);
    // Button 2 holds five reeds and has room for more, yet this one goes to the emptied button 1:
    // the first button from the top that can take the crop wins.
    ripe("reeds");
    EXPECT_EQ(button("%wetlandgrid", 1)->type, "reeds");
    EXPECT_EQ(button("%wetlandgrid", 1)->quantity, 1);
    EXPECT_EQ(button("%wetlandgrid", 2)->quantity, 5);
}

TEST_F(HarvestPanel, UnitsStillArrivingWhenCollectedDoNotLeakIntoTheNextStack) {
    GameState& gs = gamestate();
    gs.harvestready.emit("reeds3", Vector2());  // three units, popping in one by one
    tree->advance(1.0 / 60.0);
    HarvestButton* b = button("%wetlandgrid", 1);
    ASSERT_EQ(b->quantity, 1);
    // Pressed after the first of three units. The other two are still due; if they were kept, they
    // could bring the button back or turn the single berry below into three.
    b->_on_Button_pressed();
    EXPECT_EQ(gs.storage["reeds"].as_int(), 1);
    run_for(1.5);
    EXPECT_FALSE(b->is_visible());
    EXPECT_EQ(b->quantity, 0);
    ripe("berries");
    EXPECT_EQ(b->type, "berries");
    EXPECT_EQ(b->quantity, 1);
}

TEST_F(HarvestPanel, APressStoresWhatFitsUnderTheLimit) {
    // The limit is 150, or 300 with the bonus. From 145 five of the ten units fit without it. From
    // 170, already over the limit, nothing is added and nothing is cut.
    struct Case {
        int64_t stored;
        bool expanded;
        int64_t after;
        int64_t counted;
    } cases[] = {{140, false, 150, 10}, {145, false, 150, 5}, {150, false, 150, 0},
                 {170, false, 170, 0},  {145, true, 155, 10}, {295, true, 300, 5}};
    GameState& gs = gamestate();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stored << (c.expanded ? " expanded" : ""));
        gs.update_ad_reward_data("is_expand_storage", c.expanded ? 1 : 0);
        gs.storage["berries"] = c.stored;
        // The log adds up, so it is emptied to leave this press's count alone. It takes what was
        // stored and not what the button held: from 145 without the bonus it gets 5.
        economix().prodlog.clear();
        ripe("berries2", 5);
        HarvestButton* b = button("%wetlandgrid", 1);
        ASSERT_EQ(b->quantity, 10);
        press(b);  // a real click on the button
        EXPECT_EQ(gs.storage["berries"].as_int(), c.after);
        EXPECT_EQ(economix().prodlog.get("berries", 0).as_int(), c.counted);
        EXPECT_TRUE(b->harvesting);
        EXPECT_TRUE(b->get_node_as<mv::Control>("%VFX")->is_visible()) << "the stars play";
        run_for(0.6);
        EXPECT_FALSE(b->is_visible()) << "the button empties whatever was stored";
        EXPECT_EQ(b->quantity, 0);
        EXPECT_EQ(b->type, "");
        EXPECT_FALSE(b->harvesting);
    }
}

TEST_F(HarvestPanel, HarvestAllPressesOnlyTheZonesColumn) {
    GameState& gs = gamestate();
    gs.location = "billabong";
    ui->openharvestmenu();
    ripe("saltbush2");
    ripe("spinifex");
    ripe("berries");
    press("%HarvestAll");
    EXPECT_EQ(gs.storage["saltbush"].as_int(), 2);
    EXPECT_EQ(gs.storage["spinifex"].as_int(), 1);
    EXPECT_EQ(gs.storage["berries"].as_int(), 0) << "home's crop waits for the player";
    EXPECT_FALSE(ui->get_node_as<mv::Control>("%wetlandgrid")->is_visible());
    // Long enough for a pressed button to empty, so a berry still there afterwards shows that
    // home's button was not pressed.
    run_for(0.6);
    EXPECT_EQ(button("%wetlandgrid", 1)->quantity, 1);
}

TEST_F(HarvestPanel, OpeningAndClosingLeaveEditModeWithoutEndingIt) {
    GameState& gs = gamestate();
    gs.editoron = true;
    gs.location = "mangrove";
    ui->openharvestmenu();
    EXPECT_FALSE(gs.editoron);
    EXPECT_TRUE(ui->get_node_as<mv::Control>("%mangrovegrid")->is_visible());
    EXPECT_FALSE(ui->get_node_as<mv::Control>("%wetlandgrid")->is_visible());
    // Opening has cleared the flag, so it is set again by hand to see that closing clears it too.
    gs.editoron = true;
    ui->closeharvestmenu();
    EXPECT_FALSE(gs.editoron);
    EXPECT_FALSE(ui->get_node_as<mv::Control>("%HarvestPanel")->is_visible());
}

TEST_F(HarvestPanel, AnInsectJarFliesToTheInventoryButton) {
    GameState& gs = gamestate();
    gs.tutorialON = true;
    gs.tutosteps = 24;
    for (const char* kind : {"beetle", "moth"}) {
        SCOPED_TRACE(kind);
        gs.insectcollect.emit(kind, Vector2(300, 200));
        tree->advance(1.0 / 60.0);
        ASSERT_TRUE(ui->get_node("jarflight"));
        // The picture must be gone before the next kind flies, as both are found under the same
        // name.
        run_for(1.0);
        EXPECT_FALSE(ui->get_node("jarflight")) << "the picture is gone after its flight";
    }
    EXPECT_TRUE(mv::array_has(gs.tutorial, "insectcollected"));
}

TEST_F(HarvestPanel, AOneShotStarBurstLeavesASecondAfterItEmits) {
    auto* burst = ui->create_child<StarBurst>();
    tree->advance(1.0 / 60.0);
    burst->restart();
    run_for(0.9);
    // Looked up by name and not through burst, which must not be used once the effect has left the
    // tree and been freed. The first check falls at about 0.9 seconds, the second at about 1.1, on
    // either side of its end.
    EXPECT_TRUE(ui->get_node("VFX-stars"));
    run_for(0.2);
    EXPECT_FALSE(ui->get_node("VFX-stars"));
}

}  // namespace miravel::test
