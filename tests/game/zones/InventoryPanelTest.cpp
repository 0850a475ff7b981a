// The inventory panel over a real home zone: stacks and coloured pieces, pages past 30 slots,
// recycling with its confirmation, taking a coloured piece out into the zone with its record,
// and the record IDs of each zone.
#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "game/zones/Inventory.h"
#include "tests/game/zones/WetlandFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

// Adds the inventory panel to the zone that the base fixture builds. The tests fill the inventory
// first and then open the panel, because opening it builds the listing that the slots show.
class InventoryPanel : public WetlandFixture {
protected:
    void SetUp() override {
        WetlandFixture::SetUp();
        // The scene tree takes ownership of the new node; the member only points at it and must
        // not delete it.
        panel = dynamic_cast<Inventory*>(tree->get_node("Game")->add_child(mv::SceneRegistry::make(Inventory::scene)));
        // A fatal failure here makes the framework skip the test body, so the tests can use the
        // panel without checking it again.
        ASSERT_TRUE(panel);
        frames(1);
    }
    // The number of masks is left out on purpose: the listing has to work it out and write it into
    // the entry.
    static mv::Dictionary colours(const char* c1, const char* c2) {
        return mv::Dictionary{{"mask1", c1}, {"mask2", c2}, {"mask3", ""}};
    }
    // The index counts slots on the page being shown, not places in the whole listing. The result
    // is null if the grid is missing or the child is of another type.
    ObjectPanel* slot(int i) const {
        mv::Node* grid = panel->get_node("%InvGrid");
        return grid ? dynamic_cast<ObjectPanel*>(grid->get_child(i)) : nullptr;
    }
    Inventory* panel = nullptr;
};

}  // namespace

TEST_F(InventoryPanel, PlainItemsStackAndEachColouredPieceKeepsItsSlot) {
    GameState& gs = gamestate();
    gs.inventory.clear();
    // An inventory entry is a pair, the type and then its data. Baths without data are alike and
    // can share one slot.
    for (int i = 0; i < 3; ++i) gs.inventory.push_back(mv::Array{"bath", mv::Dictionary()});
    gs.inventory.push_back(mv::Array{"armchair", colours("aa0000", "00aa00")});
    gs.inventory.push_back(mv::Array{"flyjar", mv::Dictionary()});
    // The colour workshop stores colour values; the listing turns them into text.
    gs.inventory.push_back(mv::Array{"armchair", mv::Dictionary{{"mask1", mv::Color::from_hex("0000aa")}, {"mask2", "00aa00"}, {"mask3", ""}}});
    panel->activateinventory();
    EXPECT_EQ(gs.gamestatus, "inventory");
    // Six entries become three slots: the three baths share one and each armchair has its own. The
    // jar is listed apart, among the insects.
    ASSERT_EQ(panel->displayedinv.size(), 3u);
    EXPECT_EQ(slot(0)->objecttype, "bath");
    EXPECT_EQ(slot(0)->quantity, 3);
    EXPECT_EQ(slot(1)->quantity, 1);
    EXPECT_FALSE(slot(1)->get_node_as<mv::CanvasItem>("amount")->is_visible()) << "a count of 1 is not shown";
    EXPECT_EQ(slot(1)->objdata["data"]["mask1"].as_string(), "aa0000") << "text stays as it is";
    EXPECT_EQ(slot(2)->objdata["data"]["mask1"].as_string(), "0000aaff") << "a colour value becomes eight digits";
    // Index 3 is the first armchair, after the three baths. Since colours() sets no mask count,
    // the 2 was written by the listing.
    EXPECT_EQ(gs.inventory[3][1]["masknb"].as_int(), 2) << "normalised in the inventory itself";
    EXPECT_FALSE(slot(3)->hasobject);
    EXPECT_EQ(panel->insects.size(), 1u);
    // Three slots fit on one page, so the page controls stay hidden.
    EXPECT_FALSE(panel->get_node_as<mv::CanvasItem>("%InvPanel/Margins/VBox/BottomMenu/pages")->is_visible());
}

TEST_F(InventoryPanel, MoreThanThirtyStacksPageThroughTheListing) {
    GameState& gs = gamestate();
    gs.inventory.clear();
    // 36 coloured pieces: each a slot of its own.
    for (int i = 0; i < 36; ++i) {
        char c[8];
        // Each piece gets its own colour, from 000000 up to 35 * 4000 = 0222e0, always six digits,
        // so the buffer of eight has room for the terminator.
        std::snprintf(c, sizeof c, "%06x", i * 4000);
        gs.inventory.push_back(mv::Array{"palletchair", colours(c, "ffffff")});
    }
    panel->activateinventory();
    // 36 stacks over 30 slots need two pages. The second holds the remaining six, in slots 0 to 5,
    // so slot 6 is the first empty one.
    EXPECT_EQ(panel->totalpages, 2);
    auto* row = panel->get_node_as<mv::CanvasItem>("%InvPanel/Margins/VBox/BottomMenu/pages");
    EXPECT_TRUE(row->is_visible());
    EXPECT_TRUE(slot(29)->hasobject);
    panel->pagemore();
    EXPECT_EQ(panel->currentpage, 2);
    EXPECT_TRUE(slot(5)->hasobject);
    EXPECT_FALSE(slot(6)->hasobject);
    // Pages count from 1 but places in the listing from 0: page 2 begins at place (2 - 1) * 30 =
    // 30. Without that offset, pressing a slot on page 2 would act on a piece of page 1.
    EXPECT_EQ(slot(0)->objidx, 30) << "the slot knows its place in the whole listing";
    panel->pagemore();
    EXPECT_EQ(panel->currentpage, 2) << "no page past the last";
    panel->pageless();
    EXPECT_EQ(panel->currentpage, 1);
}

TEST_F(InventoryPanel, RecyclingAsksFirstAndThrowsAwayExactlyOneUnit) {
    GameState& gs = gamestate();
    gs.inventory.clear();
    gs.inventory.push_back(mv::Array{"armchair", colours("aa0000", "00aa00")});
    gs.inventory.push_back(mv::Array{"armchair", colours("0000aa", "00aa00")});
    gs.inventory.push_back(mv::Array{"log", mv::Dictionary()});
    gs.inventory.push_back(mv::Array{"log", mv::Dictionary()});
    panel->activateinventory();
    const int64_t money = gs.money;
    // Asking to recycle only opens the question; the entry is removed by the answer.
    slot(1)->_on_recycle_pressed();
    EXPECT_TRUE(panel->get_node_as<mv::CanvasItem>("%Popup")->is_visible());
    panel->NOrecycle();
    EXPECT_EQ(gs.inventory.size(), 4u) << "declined: nothing changes";
    slot(1)->_on_recycle_pressed();
    panel->OKrecycle();
    ASSERT_EQ(gs.inventory.size(), 3u);
    // Both pieces are armchairs, so the one to remove has to be found by its colours as well.
    // Matching by type alone would have taken this first one.
    EXPECT_EQ(gs.inventory[0][1]["mask1"].as_string(), "aa0000") << "the other colour stays";
    // The listing has been rebuilt after the removal: the two logs, one stack, have moved up from
    // slot 2 to slot 1.
    slot(1)->_on_recycle_pressed();  // now the logs
    panel->OKrecycle();
    // The stack of two loses one log, leaving the armchair and the other log.
    EXPECT_EQ(gs.inventory.size(), 2u);
    EXPECT_EQ(gs.money, money) << "recycling pays nothing";
}

TEST_F(InventoryPanel, AColouredPieceTakenOutCarriesItsColoursIntoItsRecord) {
    GameState& gs = gamestate();
    gs.inventory.clear();
    // With no records in the zone, the new piece must receive the first home identifier, H1.
    gs.homeobj.clear();
    gs.inventory.push_back(mv::Array{"armchair", colours("aa0000", "00aa00")});
    gs.inventory.push_back(mv::Array{"armchair", colours("0000aa", "00aa00")});
    panel->activateinventory();
    // The second armchair is taken, so that handing out the first piece of the type would be
    // noticed in the checks on the inventory and on the record.
    slot(1)->_on_ObjectPanel_pressed();
    EXPECT_FALSE(panel->is_visible());
    EXPECT_EQ(gs.gamestatus, "game");
    ASSERT_EQ(gs.inventory.size(), 1u);
    EXPECT_EQ(gs.inventory[0][1]["mask1"].as_string(), "aa0000");
    // The record exists as soon as the press returns, while the piece itself is looked up after a
    // wait.
    ASSERT_EQ(gs.homeobj.size(), 1u);
    const mv::Variant& rec = gs.homeobj[0];
    EXPECT_EQ(rec["type"].as_string(), "armchair");
    EXPECT_EQ(rec["ID"].as_string(), "H1");
    EXPECT_EQ(rec["objdata"]["data"]["mask1"].as_string(), "0000aa");
    run_for(0.6);
    auto* piece = dynamic_cast<FurnitureObject*>(find("H1"));
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->data["mask1"].as_string(), "0000aa");
    // The new piece is also the selected one, so it is in the player's hand when it appears.
    EXPECT_EQ(gs.selectedobject.get(), piece);
}

// The next number is the largest plus one, not the count or the last entry plus one: H3, H12 and
// H7 give H13. The numbers are compared as numbers, since as text H7 would come last. Home uses
// the letter H; billabong and mangrove both use W.
TEST_F(InventoryPanel, NewRecordIdsFollowTheLargestNumberOfTheZone) {
    struct Case {
        mv::Array list;
        const char* zone;
        const char* id;
    } cases[] = {
        {{}, "home", "H1"},
        {{}, "billabong", "W1"},
        {{mv::Dictionary{{"ID", "H3"}}, mv::Dictionary{{"ID", "H12"}}, mv::Dictionary{{"ID", "H7"}}}, "home", "H13"},
        {{mv::Dictionary{{"ID", "weed2"}}, mv::Dictionary{{"ID", "W4"}}}, "mangrove", "W5"},
    };
    for (const Case& c : cases) EXPECT_EQ(Inventory::allocateID(c.list, c.zone), c.id) << c.zone;
}

TEST_F(InventoryPanel, AJarTakenOutAndSentBackIsOneJarAgain) {
    GameState& gs = gamestate();
    gs.inventory.clear();
    // Without this tech the jar slots are disabled even when jars are held.
    gs.tech.push_back("bugjars");
    for (int i = 0; i < 2; ++i) gs.inventory.push_back(mv::Array{"flyjar", mv::Dictionary()});
    panel->activateinventory();
    panel->_on_bugjartab_pressed();
    mv::Node* jars = panel->get_node("%Bugjars");
    // Jar slots carry the jar type as their node name, so they are looked up by name and not by
    // position.
    auto* fly = dynamic_cast<ObjectPanel*>(jars->get_node("flyjar"));
    ASSERT_TRUE(fly);
    EXPECT_EQ(fly->quantity, 2);
    EXPECT_FALSE(fly->is_disabled());
    auto* beetle = dynamic_cast<ObjectPanel*>(jars->get_node("beetlejar"));
    ASSERT_TRUE(beetle);
    EXPECT_TRUE(beetle->is_disabled()) << "none held";
    fly->_on_ObjectPanel_pressed();
    // Taking a jar out moves it from one list to the other: one entry appears here and one leaves
    // the inventory.
    ASSERT_EQ(gs.jarsout.size(), 1u);
    int held = 0;
    // The comparison adds 1 for each fly jar entry and 0 for the others.
    for (const mv::Variant& e : gs.inventory) held += e[0].as_string() == "flyjar";
    EXPECT_EQ(held, 1);
    run_for(0.7);
    // The jar has just been put into the zone, so it is expected to be the last child here.
    auto* jar = dynamic_cast<IInsectJar*>(furniture->get_children().back());
    ASSERT_TRUE(jar);
    jar->_on_InvButton_pressed();
    frames(2);
    held = 0;
    for (const mv::Variant& e : gs.inventory) held += e[0].as_string() == "flyjar";
    EXPECT_EQ(held, 2) << "back once, not twice";
    // The jar must also leave this list when it goes back; otherwise it would be both in the zone
    // and in the inventory.
    EXPECT_TRUE(gs.jarsout.empty());
}

// A slot shows its kind once the zone it belongs to is known, but it opens only in that zone and
// with the jar tech. In the mangrove, for instance, the four home jars are shown but locked, while
// the cicada and jewelbug jars are open. The number in an unknown slot's name is its index from 0,
// so the fifth slot is unknownjar4.
TEST_F(InventoryPanel, JarSlotsFollowTheZonesKnownAndTheZoneOnScreen) {
    struct Case {
        std::vector<const char*> tech;
        const char* zone;
        std::vector<std::string> kinds;  // slots 1 to 8
        std::vector<bool> locked;
    } cases[] = {
        {{"bugjars"}, "home",
         {"flyjar", "caterjar", "beetlejar", "dragonjar", "unknownjar4", "unknownjar5", "unknownjar6", "unknownjar7"},
         {false, false, false, false, true, true, true, true}},
        {{"bugjars", "mangrove"}, "mangrove",
         {"flyjar", "caterjar", "beetlejar", "dragonjar", "cicadajar", "jewelbugjar", "unknownjar6", "unknownjar7"},
         {true, true, true, true, false, false, true, true}},
        {{}, "home",
         {"flyjar", "caterjar", "beetlejar", "dragonjar", "unknownjar4", "unknownjar5", "unknownjar6", "unknownjar7"},
         {true, true, true, true, true, true, true, true}},
    };
    GameState& gs = gamestate();
    for (const Case& c : cases) {
        gs.tech.clear();
        for (const char* t : c.tech) gs.tech.push_back(t);
        gs.location = c.zone;
        gs.inventory.clear();
        // One jar of each of these six kinds is held in every case, so a locked slot among them is
        // locked by the tech or the zone and not for want of a jar.
        for (const char* j : {"flyjar", "caterjar", "beetlejar", "dragonjar", "cicadajar", "jewelbugjar"})
            gs.inventory.push_back(mv::Array{j, mv::Dictionary()});
        // The slots are read straight after this call, without a frame in between, so the rebuilt
        // slots must already be in place and in order.
        panel->populateslots();
        mv::Node* jars = panel->get_node("%Bugjars");
        for (size_t i = 0; i < 8; ++i) {
            auto* s = dynamic_cast<ObjectPanel*>(jars->get_child(static_cast<int>(i)));
            ASSERT_TRUE(s);
            EXPECT_EQ(s->name(), c.kinds[i]) << c.zone << " slot " << i;
            EXPECT_EQ(s->is_disabled(), c.locked[i]) << c.zone << " slot " << i;
        }
    }
    gs.location = "home";
}

TEST_F(InventoryPanel, TheMiniTutorialsOpeningTakesTheBathItselfAndLeavesTheRestAlone) {
    GameState& gs = gamestate();
    // This flag and the tutorial entry below are both set before the panel opens.
    gs.satchelversion = true;
    gs.inventory.clear();
    gs.homeobj.clear();
    gs.inventory.push_back(mv::Array{"log", mv::Dictionary()});
    gs.inventory.push_back(mv::Array{"bath", mv::Dictionary()});
    gs.tutorial.push_back("minituto-invopened");
    panel->activateinventory();
    // Slot 0 holds the log, so the bath leaving the inventory shows that the pressed slot was not
    // what decided.
    slot(0)->_on_ObjectPanel_pressed();  // whichever slot: the tutorial places the bath
    ASSERT_EQ(gs.inventory.size(), 1u);
    EXPECT_EQ(gs.inventory[0][0].as_string(), "log");
    // The entry is taken off the list, so the next press is no longer caught by this step.
    EXPECT_FALSE(mv::array_has(gs.tutorial, "minituto-invopened"));
    EXPECT_FALSE(panel->is_visible());
    EXPECT_TRUE(gs.homeobj.empty()) << "nothing was taken out";
}
