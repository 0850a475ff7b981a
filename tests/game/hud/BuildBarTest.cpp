// The build bar with the real HUD: the offers follow the tech and the zone, and a purchase
// takes the money, makes the object from its scene and records it in the zone's list.
#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "game/hud/EditorSlot.h"
#include "tests/game/hud/HudFixture.h"

namespace miravel::test {

using BuildBar = HudFixture;

// Drives the build bar by pressing its controls in the HUD's node tree, then reads back the row of
// slots and the shared game state. A test fills the tech, the money and gs.events first, opens
// edit mode and then opens a category; the slots under %BuildMenu are looked up after that, since
// the category press is what puts them there. Purchases change gs.money and gs.homeobj and put a
// node into one of the fixture's layers, so the steps of a test build on one another. The two
// BuildBarRules tests at the end call HUD's functions directly and need no fixture.
TEST_F(BuildBar, OffersFollowTheTechAndTheZone) {
    struct Case {
        const char* zone;
        const char* button;
        std::vector<const char*> tech;
        std::vector<std::string> offers;
    } cases[] = {
        {"home", "%ponds", {"pond3", "pond1", "pond9"}, {"pond1", "pond3"}},
        {"home", "%vegetation", {"cattails", "berrybush", "saltbush"}, {"berrybush", "cattails"}},
        {"billabong", "%ponds", {"pond1", "pond8", "pond7"}, {"pond7", "pond8"}},
        {"billabong", "%vegetation", {"spinifex", "saltbush2", "nipa"}, {"saltbush2", "spinifex"}},
        {"mangrove", "%ponds", {"pond13", "pond14", "pond11"}, {"pond11", "pond14", "pond13"}},
        {"mangrove", "%vegetation", {"berrybush"}, {}},
        {"mangrove", "%walls", {"building", "brickwall", "woodwall"}, {"woodwall", "brickwall"}},
        {"home", "%floors", {"building", "tatamifloor", "woodfloor", "stonefloor"}, {"woodfloor", "stonefloor", "tatamifloor"}},
    };
    GameState& gs = gamestate();
    gs.events = Array{"gowetlands"};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.button);
        gs.location = c.zone;
        // The cases share one game state, so the last case's tech has to go before this one's is
        // added.
        gs.tech.clear();
        for (const char* t : c.tech) gs.tech.push_back(t);
        press("%EditorButton");
        ASSERT_TRUE(ui->EditorMode);
        press(c.button);
        // The row has an order of its own, neither that of gs.tech nor that of the numbers:
        // pond13, pond14, pond11 comes out as pond11, pond14, pond13. Owning a thing is not enough
        // either, as pond9 is owned at home but not offered there.
        EXPECT_EQ(slotnames(), c.offers);
        EXPECT_EQ(at("%buildhint")->is_visible(), c.offers.empty()) << "an empty row says so";
        // A second press on the open category closes it.
        press(c.button);
        EXPECT_TRUE(slotnames().empty());
        // Leaves edit mode so that the next case opens it anew after its change of zone.
        press("%editorexit");
        ASSERT_FALSE(ui->EditorMode);
    }
}

TEST_F(BuildBar, SlotsShowTheirPriceAndRefuseWhatThePlayerCannotPay) {
    GameState& gs = gamestate();
    own({"pond1", "pond2", "pond3"});  // 30, 40, 50
    gs.events = Array{"gowetlands"};
    // With 40, pond2 can just be paid and pond3 is 10 short.
    gs.money = 40;
    press("%EditorButton");
    press("%ponds");
    ASSERT_EQ(slotnames(), (std::vector<std::string>{"pond1", "pond2", "pond3"}));
    auto* pond3 = at<EditorSlot>("%BuildMenu/pond3");
    EXPECT_EQ(at<mv::Label>("%BuildMenu/pond2/VBox/money/amount")->get_text(), "40");
    EXPECT_TRUE(pond3->is_disabled());
    EXPECT_FALSE(at<EditorSlot>("%BuildMenu/pond2")->is_disabled());
    // A press on the disabled slot must change neither the money nor the zone's list.
    press(pond3);
    EXPECT_EQ(gs.money, 40);
    EXPECT_TRUE(gs.homeobj.empty());
    // Exactly the money held is enough, and leaves nothing.
    press("%BuildMenu/pond2");
    EXPECT_EQ(gs.money, 0);
    EXPECT_EQ(gs.homeobj.size(), 1u);
}

TEST_F(BuildBar, APurchaseTakesTheMoneyAndRecordsTheObject) {
    GameState& gs = gamestate();
    own({"pond1", "berrybush2", "woodfloor", "woodwall", "building"});
    gs.events = Array{"gowetlands"};
    gs.money = 100;
    // Numbering continues after the highest ID, whatever its letter.
    gs.homeobj = Array{Dictionary{{"type", "pond2"}, {"ID", "H4"}}, Dictionary{{"type", "reeds"}, {"ID", "W2"}}};
    press("%EditorButton");

    // The rows form a chain, so their order matters: 100 - 30 = 70, then 20, 10 and 20 more go,
    // which leaves 20. The IDs climb from W5, one above the H4 already in the list.
    struct Case {
        const char* button;
        const char* item;
        int64_t money_after;
        const char* id;
        mv::Node* layer;
    } cases[] = {{"%ponds", "pond1", 70, "W5", wetland},
                 {"%vegetation", "berrybush2", 50, "W6", wetland},
                 {"%floors", "woodfloor", 40, "W7", floors},
                 {"%walls", "woodwall", 20, "W8", furniture}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        press(c.button);
        const size_t before = c.layer->get_child_count();
        // Emptied right before the press, so that entries 0 and 1 below are this purchase's first
        // two calls.
        g_calls.clear();
        press(std::string("%BuildMenu/") + c.item);
        EXPECT_EQ(gs.money, c.money_after);
        // Checked before back() is read: with exactly one child more, the last one is taken as the
        // new object.
        ASSERT_EQ(c.layer->get_child_count(), before + 1);
        auto* made = dynamic_cast<TestObject*>(c.layer->get_children().back());
        ASSERT_TRUE(made);
        EXPECT_EQ(made->objecttype, c.item);
        EXPECT_EQ(made->ID, c.id);
        ASSERT_GE(g_calls.size(), 2u);
        EXPECT_EQ(g_calls[0], "inventoryclosed") << "a purchase closes the inventory first";
        EXPECT_EQ(g_calls[1], "setdata:" + made->name());
        EXPECT_EQ(calls_starting("selected:").size(), 1u);
        const Variant rec = gs.homeobj.back();
        EXPECT_EQ(rec["type"].as_string(), c.item);
        EXPECT_EQ(rec["ID"].as_string(), c.id);
        EXPECT_FALSE(rec["objdata"]["flip"].as_bool(true));
        // The row stays, so several can be bought in a row with the mouse.
        EXPECT_FALSE(slotnames().empty());
        run_for(0.5);
        EXPECT_EQ(gs.gamestatus, "game");
    }
    // Two records from the start and four purchases.
    EXPECT_EQ(gs.homeobj.size(), 6u);
}

TEST_F(BuildBar, NothingIsBoughtWhileAnObjectIsCarriedOrItsMenuIsOpen) {
    GameState& gs = gamestate();
    own({"pond1"});
    gs.events = Array{"gowetlands"};
    press("%EditorButton");
    press("%ponds");
    std::vector<std::string> notices;
    gs.simplepopup.connect(ui, [&notices](const std::string& m) { notices.push_back(m); });

    // The two blocks are tried apart. An object in hand refuses the press silently, an open menu
    // refuses it with a notice. pond1 would cost 30 of the 100 held, so money is not the reason.
    auto* carried = put(wetland, "pond", {300, 300});
    gs.selectedobject = carried;
    press("%BuildMenu/pond1");
    EXPECT_EQ(gs.money, 100);
    EXPECT_TRUE(notices.empty());

    // The hand is emptied first, so the next refusal can come from objselected alone.
    gs.selectedobject.reset();
    gs.objselected = true;
    press("%BuildMenu/pond1");
    EXPECT_EQ(gs.money, 100);
    EXPECT_EQ(notices, std::vector<std::string>{"hud-placefirst"});
    EXPECT_TRUE(gs.homeobj.empty());
}

TEST_F(BuildBar, TheTutorialLocksWhatItDoesNotAskFor) {
    GameState& gs = gamestate();
    own({"pond1", "berrybush", "reeds"});
    gs.events = Array{"gowetlands"};
    gs.tutorialON = true;
    put(wetland, "pond", {100, 100});
    put(wetland, "berrybush", {200, 100});
    put(wetland, "berrybush", {300, 100});
    tree->advance(1.0 / 60.0);
    // Steps 23 and 25 lock pond1 and berrybush, while step 24 between them locks neither.
    struct Case {
        int step;
        const char* button;
        std::vector<std::string> locked;
    } cases[] = {{23, "%ponds", {"pond1"}},  {23, "%vegetation", {"berrybush"}}, {25, "%ponds", {"pond1"}},
                 {25, "%vegetation", {"berrybush"}}, {24, "%ponds", {}},          {24, "%vegetation", {}}};
    press("%EditorButton");
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.step << c.button);
        gs.tutosteps = c.step;
        // Makes the press below count as opening, whatever category the case before left open.
        ui->currentcategory.clear();
        press(c.button);
        std::vector<std::string> locked;
        for (mv::Node* n : ui->get_node("%BuildMenu")->get_children()) {
            auto* s = dynamic_cast<EditorSlot*>(n);
            // A slot can be disabled for its price alone, so a visible lock is required as well.
            // Slots queued for deletion belong to an earlier row and would add stale names.
            if (s && !s->is_queued_for_deletion() && s->is_disabled() && s->get_node_as<mv::Control>("%lock")->is_visible())
                locked.push_back(s->name());
        }
        EXPECT_EQ(locked, c.locked);
        for (const auto& name : c.locked) {
            // Calls the handler directly, so the refusal has to come from the handler itself and
            // not from the disabled button.
            ui->buildobjectbutton(dynamic_cast<EditorSlot*>(ui->get_node("%BuildMenu/" + name)));
            EXPECT_EQ(gs.money, 100) << "a locked offer is refused: " << name;
        }
    }
}

// The next number is one above the highest found, and the result starts with W even after an H:
// H12 gives W13. An ID without digits, an empty one and a record with no ID count for nothing, so
// that list starts at W1 like the empty one. A run of nines too long for 64 bits must still yield
// a large positive number instead of wrapping round.
TEST(BuildBarRules, NewIdsContinueTheZonesNumbering) {
    struct Case {
        Array list;
        std::string id;
    } cases[] = {{{}, "W1"},
                 {{Dictionary{{"ID", "H4"}}, Dictionary{{"ID", "W2"}}}, "W5"},
                 {{Dictionary{{"ID", "H12"}}}, "W13"},
                 {{Dictionary{{"ID", "X"}}, Dictionary{{"ID", ""}}, Dictionary{{"type", "pond1"}}}, "W1"},
                 {{Dictionary{{"ID", "W99999999999999999999999"}}}, "W1000000000000000000"}};
    for (const auto& c : cases) EXPECT_EQ(HUD::allocateID(c.list), c.id);
}

// A type name goes in and a path comes out, so no scene is needed. The purchase test checks the
// same choice of layer on real nodes.
TEST(BuildBarRules, ObjectsGoToTheirLayer) {
    EXPECT_EQ(HUD::parentpath("tilefloor"), "Game/Level/YSortFloors");
    EXPECT_EQ(HUD::parentpath("pond12"), "Game/Level/YSort/Wetland");
    EXPECT_EQ(HUD::parentpath("rhizophora2"), "Game/Level/YSort/Wetland");
    EXPECT_EQ(HUD::parentpath("stonewall"), "Game/Level/YSort/Furniture");
}

}  // namespace miravel::test
