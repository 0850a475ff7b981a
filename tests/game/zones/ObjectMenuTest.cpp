// The object menu: the auto-drop timer, the three ways of delete and the full inventory,
// turn, move and walk, the buttons a scene leaves out, and the camera nudge.
#include <gmock/gmock.h>

#include "engine/core/Tween.h"
#include "tests/game/zones/EditorFixture.h"

using namespace miravel;
using namespace miravel::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Drives the menu of a placed object through its buttons, handlers and timer, and checks what
// reaches the object, the zone's records, the inventory, the save and the camera. Payments and
// notices signalled by the game state are collected in order, so a test can compare them as whole
// lists. A delete ends in one of three ways: the object is sold, stored in the inventory, or
// refused with nothing changed. Object and record share an ID, and the record list follows the
// current location, so a test that changes the location does so before placing.
struct Money {
    int64_t amount;
    std::string reason, location;
    bool operator==(const Money&) const = default;
};
// GoogleTest finds this operator through the struct's namespace and uses it to print readable
// amounts and reasons when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Money& m) {
    return os << m.amount << " " << m.reason << " " << m.location;
}

class ObjectMenuTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        gamestate().moneyup.connect([this](int64_t a, const std::string& r, const std::string& l) {
            money.push_back({a, r, l});
        });
        gamestate().simplepopup.connect([this](const std::string& s) { notices.push_back(s); });
    }
    // A placed object with its record in the current zone's list.
    TestPlaceable* placed_with_record(const std::string& type, const std::string& id, Dictionary objdata = {}) {
        // The dictionary came in by value, so the state is set on this copy and the caller's table
        // entry is left alone. The list is picked from the location at the time of the call.
        objdata["state"] = "placed";
        ObjectMenu::zonelist()->push_back(Dictionary{{"type", type}, {"position", kView}, {"ID", id}, {"objdata", objdata}});
        return place(type, kView, type, id);
    }
    // Fills to the exact limit with entries of the stored shape, a type followed by its colours.
    // The ASSERT leaves only this helper on failure, not the test that called it.
    void fill_inventory() {
        GameState& gs = gamestate();
        gs.inventory.clear();
        for (int i = 0; i < gs.inventorymax; ++i) gs.inventory.push_back(mv::Array{"thing" + std::to_string(i), Dictionary{}});
        ASSERT_TRUE(gs.inventoryfull());
    }
    std::vector<Money> money;
    std::vector<std::string> notices;
};

TEST_F(ObjectMenuTest, AutoDropWaitsForTheButtonAndForARoomyPlace) {
    struct Case {
        const char* name;
        bool held;
        bool blocked;
        bool dropped;
    };
    const Case cases[] = {
        {"released and placeable", false, false, true},
        {"held with the left button", true, false, false},
        {"in the way", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_zone();
        auto* obj = place("chair", kView);
        pick_up(obj);
        obj->blocked = c.blocked;
        auto* timer = obj->menu->get_node_as<mv::Timer>("Timer");
        ASSERT_NE(timer, nullptr);
        // The press lands in the window's lower left corner, away from the object in the middle,
        // so the button counts as held without grabbing anything.
        if (c.held) sdl_button(true, {30, 700});
        // The timer goes by the result of the last overlap test, so the test has to run after
        // blocked is set.
        obj->checkoverlaps();
        timer->start(1.0);
        run_for(1.05);
        EXPECT_EQ(obj->placed, c.dropped);
        if (!c.dropped) {
            // The timer ran out at 1.0 s and was restarted with 3 s; 0.05 s of that has passed at
            // 1.05 s, leaving 2.95.
            EXPECT_NEAR(timer->time_left(), 3.0 - 0.05, 0.02) << "tries again in 3 s";
        }
        // The button and the selection outlive clear_zone() as far as this loop is concerned, so
        // both are let go before the next case.
        if (c.held) sdl_button(false, {30, 700});
        gamestate().selectedobject.reset();
    }
}

TEST_F(ObjectMenuTest, ADropRefusedByItsOwnTestIsTriedAgain) {
    auto* obj = place("chair", kView);
    pick_up(obj);
    obj->checkoverlaps();  // allowed when last tested
    // Set without a new overlap test, so the timer still believes the place is free and the
    // refusal has to come from the drop itself.
    obj->blocked = true;   // something moved in since
    auto* timer = obj->menu->get_node_as<mv::Timer>("Timer");
    timer->start(1.0);
    run_for(1.05);
    EXPECT_FALSE(obj->placed);
    EXPECT_FALSE(timer->is_stopped()) << "the timer keeps waiting";
    obj->blocked = false;
    obj->checkoverlaps();
    // The restart at 1.0 s is due at 4.0 s, and this run ends at 4.05 s.
    run_for(3.0);
    EXPECT_TRUE(obj->placed);
}

TEST_F(ObjectMenuTest, ARefusedObjectIsDroppedOnceItCanStand) {
    auto* obj = place("chair", kView);
    pick_up(obj);
    obj->blocked = true;
    obj->checkoverlaps();
    auto* timer = obj->menu->get_node_as<mv::Timer>("Timer");
    timer->start(3.0);
    // Run-outs fall at 3, 6 and 9 s, so the next is due at 12 s and the later 3 s run ends at 12.1
    // s. The single logged call at the end shows that the refused tries did not reach manualplace.
    run_for(9.1);
    EXPECT_FALSE(obj->placed) << "three run-outs, three restarts";
    obj->blocked = false;
    obj->checkoverlaps();
    run_for(3.0);
    EXPECT_TRUE(obj->placed);
    EXPECT_THAT(calls_starting("manualplace"), ElementsAre("manualplace:chair"));
}

// One row of the delete table: full fills the inventory beforehand, money lists the expected
// payments, and stored tells whether the object should land in the inventory instead.
struct DeleteCase {
    const char* type;
    bool full;
    std::vector<Money> money;
    bool stored;
};

TEST_F(ObjectMenuTest, DeleteSellsBackWallsFloorsAndWetlandObjectsAndStoresTheRest) {
    // The location in a payment follows the type and not the zone: the pond and the reeds report
    // wetland although their records lie in the home list here. Full inventories on three of the
    // selling rows show that a sale needs no free slot.
    const DeleteCase cases[] = {
        {"pond1", true, {{30, "recycle_object", "wetland"}}, false},
        {"reeds", false, {{10, "recycle_object", "wetland"}}, false},
        {"woodwall", true, {{20, "recycle_object", "home"}}, false},
        {"tilefloor", true, {{20, "recycle_object", "home"}}, false},
        {"armchair", false, {}, true},
    };
    GameState& gs = gamestate();
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.type);
        clear_zone();
        money.clear();
        gs.homeobj.clear();
        gs.inventory.clear();
        if (c.full) fill_inventory();
        // Copied after the optional fill, so the comparison below covers both an empty and a full
        // inventory.
        const mv::Array before = gs.inventory;
        // A neighbour record stands first in the list, so a delete that erased by position or
        // cleared the list would be caught.
        gs.homeobj.push_back(Dictionary{{"type", "other"}, {"ID", "H0"}, {"objdata", Dictionary{}}});
        auto* obj = placed_with_record(c.type, "H1");
        mv::Ref<mv::Node> ref(obj);
        pick_up(obj);
        press_button("DelButton", obj);
        EXPECT_EQ(money, c.money);
        if (c.stored) EXPECT_EQ(gs.inventory.size(), before.size() + 1);
        else EXPECT_EQ(gs.inventory, before) << "selling never touches the inventory";
        ASSERT_EQ(gs.homeobj.size(), 1u) << "its record is gone, the other stays";
        EXPECT_EQ(gs.homeobj[0]["ID"].as_string(), "H0");
        EXPECT_FALSE(ref) << "freed at the end of the frame";
        EXPECT_EQ(gs.selectedobject.get(), nullptr);
        EXPECT_FALSE(gs.objselected);
        EXPECT_TRUE(gs.camdragon);
    }
    // Checked once after the loop: 0.6 s outlasts the half-second wait that follows the last
    // delete.
    run_for(0.6);
    EXPECT_TRUE(save_written()) << "a delete saves half a second later";
}

TEST_F(ObjectMenuTest, DeleteWithAFullInventoryKeepsTheObjectAndItsRecord) {
    GameState& gs = gamestate();
    fill_inventory();
    const mv::Array before = gs.inventory;
    auto* obj = placed_with_record("armchair", "H4");
    mv::Ref<mv::Node> ref(obj);
    pick_up(obj);
    press_button("DelButton", obj);
    // Twice the half-second save delay, so a save wrongly scheduled by the refused delete would
    // have been written by now.
    run_for(1.0);
    EXPECT_THAT(notices, ElementsAre("inventory-full"));
    EXPECT_TRUE(ref) << "still in the zone";
    ASSERT_EQ(gs.homeobj.size(), 1u);
    EXPECT_EQ(gs.homeobj[0]["ID"].as_string(), "H4");
    EXPECT_EQ(gs.inventory, before);
    EXPECT_THAT(money, IsEmpty());
    EXPECT_FALSE(save_written()) << "nothing changed, nothing saved";
}

TEST_F(ObjectMenuTest, StoredPiecesKeepTheirOwnColoursOrTakeTheirItemsDefault) {
    GameState& gs = gamestate();
    const Dictionary own{{"mask1", "#112233"}, {"mask2", "#445566"}, {"mask3", ""}, {"masknb", 2}};
    const Variant defaults = gs.getItemData("armchair")["colors"];
    // Without this check the second case could pass by comparing one null with another.
    ASSERT_TRUE(defaults.is_dict());
    struct Case {
        const char* name;
        Dictionary data;
        Variant want;
    };
    const Case cases[] = {
        {"its own", own, own},
        {"none of its own", Dictionary{}, defaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_zone();
        gs.inventory.clear();
        // An object's own colours sit under "data" in its record. An empty dictionary there counts
        // as having none, and the item's defaults are stored in its place.
        auto* obj = placed_with_record("armchair", "H2", Dictionary{{"data", c.data}});
        pick_up(obj);
        press_button("DelButton", obj);
        ASSERT_EQ(gs.inventory.size(), 1u);
        EXPECT_EQ(gs.inventory[0], Variant(mv::Array{"armchair", c.want}));
    }
}

TEST_F(ObjectMenuTest, SomethingTakingOverSellsBackACarriedPondThatCannotStand) {
    GameState& gs = gamestate();
    auto* pond = placed_with_record("pond1", "H7");
    mv::Ref<mv::Node> ref(pond);
    pick_up(pond);
    // No frame and no overlap test comes between this and the take-over, so an earlier result
    // cannot be relied on. The pond is then sold just as if its delete button had been pressed: 30
    // paid and the record erased.
    pond->blocked = true;
    gs.solveobjconflict();
    run_for(0.1);
    EXPECT_FALSE(ref);
    EXPECT_THAT(money, ElementsAre(Money{30, "recycle_object", "wetland"}));
    EXPECT_TRUE(gs.homeobj.empty());
}

TEST_F(ObjectMenuTest, DeleteErasesTheRecordOfTheZoneOnScreen) {
    GameState& gs = gamestate();
    // Has to come before placed_with_record(), which would otherwise put the record in the home
    // list. Both zones then hold the ID W1, and only the list on screen may lose it.
    gs.location = "billabong";
    gs.homeobj.push_back(Dictionary{{"type", "pond1"}, {"ID", "W1"}, {"objdata", Dictionary{}}});
    auto* obj = placed_with_record("pond1", "W1");
    pick_up(obj);
    press_button("DelButton", obj);
    EXPECT_TRUE(gs.billabongobj.empty());
    EXPECT_EQ(gs.homeobj.size(), 1u) << "another zone's record of the same ID stays";
}

TEST_F(ObjectMenuTest, DeleteIsRefusedEarlyInTheTutorialAndWhileAnObjectFlies) {
    GameState& gs = gamestate();
    gs.tutorialON = true;
    gs.tutosteps = 12;
    auto* obj = placed_with_record("woodwall", "H1");
    EXPECT_FALSE(obj->menu->get_node_as<mv::CanvasItem>("DelButton")->is_visible()) << "hidden while the tutorial holds";
    pick_up(obj);
    // The handler is called directly because the button is hidden, which shows that the refusal
    // does not rest on visibility alone.
    obj->menu->_on_DelButton_pressed();
    // With the tutorial off, the second refusal can only come from the flying status.
    gs.tutorialON = false;
    gs.gamestatus = "flyingobject";
    obj->menu->_on_DelButton_pressed();
    tree->advance(1.0 / 60.0);
    EXPECT_THAT(money, IsEmpty());
    EXPECT_EQ(gs.homeobj.size(), 1u);
}

TEST_F(ObjectMenuTest, DeleteWithThePadHandsThePadBack) {
    GameState& gs = gamestate();
    gs.joypadon = true;
    int cursoron = 0;
    gs.padcursorON.connect([&] { ++cursoron; });
    auto* slots = hud->add_child(std::make_unique<TestPadCursor>());  // a focus list with "isactive"
    slots->isactive = true;
    hud->buildslots = slots;
    auto* obj = placed_with_record("woodwall", "H1");
    // No frame runs before the checks, so the cursor signal, the release of the slots and the
    // payment all have to happen inside this call.
    obj->menu->_on_DelButton_pressed();
    EXPECT_EQ(cursoron, 1);
    EXPECT_FALSE(slots->isactive) << "the build bar's slots let the pad go";
    EXPECT_EQ(money.size(), 1u);
}

TEST_F(ObjectMenuTest, TurnMoveAndWalkReachTheObject) {
    auto* obj = place("chair", kView);
    pick_up(obj);
    press_button("TurnButton", obj);
    EXPECT_TRUE(obj->flipped);
    press_button("TurnButton", obj);
    EXPECT_FALSE(obj->flipped);
    EXPECT_THAT(calls_starting("setflip"), ElementsAre("setflip:flipped", "setflip:straight"));
    press_button("WalkButton", obj);
    EXPECT_THAT(calls_starting("walk"), ElementsAre("walk:chair"));
    obj->holder->show();
    press_button("MoveButton", obj);
    EXPECT_THAT(calls_starting("startmoving"), ElementsAre("startmoving:chair"));
}

TEST_F(ObjectMenuTest, AScenesMenuLosesTheButtonsItDoesNotOffer) {
    struct Case {
        bool hasflip, haswalk;
    };
    for (Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        auto obj = std::make_unique<TestPlaceable>("chair");
        // Both flags are set before the object enters the tree, because the menu drops its
        // unwanted buttons as it joins the scene. The raw pointers are taken first too, since obj
        // is empty after the move.
        obj->menu->hasflip = c.hasflip;
        obj->menu->haswalk = c.haswalk;
        ObjectMenu* menu = obj->menu;
        mv::Node2D* holder = obj->holder;
        wetland->add_child(std::move(obj));
        tree->advance(1.0 / 60.0);
        EXPECT_EQ(menu->has_node("TurnButton"), c.hasflip);
        EXPECT_EQ(menu->has_node("WalkButton"), c.haswalk);
        const int buttons = 4 + c.hasflip + c.haswalk;  // drop, delete, move and info stay
        // The bools add as 0 or 1: with both there are 6 buttons and 5 gaps of 4, with neither 4
        // buttons and 3 gaps. The height shows that a removed button leaves no hole.
        EXPECT_NEAR(menu->get_size().y, buttons * ObjectMenu::buttonsize + (buttons - 1) * 4, 1e-6);
        expect_near(holder->get_position(), mv::Vector2(100, -120), "the menu stands at MenuPos");
        clear_zone();
    }
}

TEST_F(ObjectMenuTest, AMenuShownPastTheViewsCornerNudgesTheCamera) {
    // The view spans 360..1640 by 240..960 around (1000, 600).
    auto* inside = place("inside", kView);
    inside->holder->show();
    // Longer than the 0.35 s in which the second half sees a whole nudge, so an unwanted one would
    // have shown.
    run_for(0.4);
    expect_near(camera->get_position(), kView, "a menu in view leaves the camera");
    inside->holder->hide();

    auto* beyond = place("beyond", {1700, 500});
    beyond->holder->show();  // its menu stands at (1800, 380): right of the view
    // A check halfway shows that the camera glides instead of jumping; by 0.35 s in all it must
    // have arrived.
    run_for(0.15);
    EXPECT_GT(camera->get_position().x, kView.x);
    EXPECT_LT(camera->get_position().x, kView.x + ObjectMenu::nudge);
    run_for(0.2);
    expect_near(camera->get_position(), kView + mv::Vector2(ObjectMenu::nudge, 0), "400 to the right, same height");
}

TEST_F(ObjectMenuTest, TheDeleteButtonSaysWhetherItSellsOrStores) {
    for (auto [type, picture] : {std::pair{"pond1", "trashcan-small"}, std::pair{"woodwall", "trashcan-small"},
                                 std::pair{"armchair", "inv-small"}}) {
        auto* obj = place(type, kView, type);
        obj->holder->show();
        auto* icon = obj->menu->get_node_as<mv::TextureRect>("DelButton/Icon");
        ASSERT_NE(icon, nullptr);
        ASSERT_TRUE(icon->get_texture());
        // Only part of the path is compared, so the picture's folder and file extension do not
        // matter.
        EXPECT_NE(icon->get_texture()->path().find(picture), std::string::npos) << type;
        clear_zone();
    }
}

}  // namespace
