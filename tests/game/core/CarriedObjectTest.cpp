// The object the player carries when something takes over, and the inventory's room.
#include <gmock/gmock.h>

#include "tests/game/core/ZoneFixture.h"

using namespace miravel;
using namespace miravel::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using CarriedObject = ZoneFixture;

// The call works in two steps: the overlap test is logged before solveobjconflict returns, and the
// outcome follows within the next 0.05 s, so the log is checked once before and once after the
// wait. In the table placeable decides first; the kind matters only for an object that is in the
// way, where an insectjar goes back to the inventory and the other two kinds are deleted.
TEST_F(CarriedObject, IsPlacedWhereItIsOrSentBackByItsKind) {
    struct Case {
        const char* objclass;
        bool placeable;
        // Decides only whether editorOFF is emitted; a placeable object ends in manualplace with
        // the editor on or off.
        bool editoron;
        std::vector<std::string> after_frame;
    };
    const Case cases[] = {
        {"furniture", true, true, {"checkoverlaps:carried", "manualplace:carried"}},
        {"wetlandobject", true, false, {"checkoverlaps:carried", "manualplace:carried"}},
        {"furniture", false, true, {"checkoverlaps:carried", "delete:carried"}},
        {"wetlandobject", false, false, {"checkoverlaps:carried", "delete:carried"}},
        {"insectjar", false, true, {"checkoverlaps:carried", "toinventory:carried"}},
        {"insectjar", true, false, {"checkoverlaps:carried", "manualplace:carried"}},
    };
    int editoroff = 0;
    gamestate().editorOFF.connect([&] { ++editoroff; });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.objclass) + (c.placeable ? " placeable" : " in the way"));
        auto* obj = put(furniture, "carried", {300, 300});
        // The child named Menu has to be there for an object to be sent back; the piece without
        // one in the next test is only reported on the console.
        obj->create_child<mv::Node>("Menu")->add_child(std::make_unique<TestMenu>());
        obj->objclass = c.objclass;
        obj->placeable = c.placeable;
        gamestate().selectedobject = obj;
        gamestate().editoron = c.editoron;
        // The signal is connected once, outside the loop, so the counter has to start from zero
        // for each case.
        editoroff = 0;
        gamestate().solveobjconflict();
        EXPECT_THAT(g_calls, ElementsAre("checkoverlaps:carried")) << "the overlap test runs first";
        run_for(0.05);
        EXPECT_EQ(g_calls, c.after_frame);
        EXPECT_EQ(editoroff, c.editoron ? 1 : 0);
        // The old object must leave the tree before the next case puts another one named
        // "carried"; the log is emptied after that frame, so nothing from this case reaches the
        // next.
        obj->queue_free();
        tree->advance(1.0 / 60.0);
        g_calls.clear();
    }
}

TEST_F(CarriedObject, NothingHappensWhenNothingOrNoLongerCarried) {
    int editoroff = 0;
    gamestate().editorOFF.connect([&] { ++editoroff; });
    // The editor is on, so an editorOFF sent by mistake would show in the counter, which is
    // checked after both the empty and the interrupted calls.
    gamestate().editoron = true;
    gamestate().solveobjconflict();
    run_for(0.05);
    EXPECT_THAT(g_calls, IsEmpty());

    // Dropped by the player while the overlap test ran.
    auto* obj = put(furniture, "carried", {300, 300});
    obj->objclass = "furniture";
    gamestate().selectedobject = obj;
    gamestate().solveobjconflict();
    // Emptying the handle between the two steps shows that the carried object is looked at again
    // after the wait: the overlap test has run, but no placing or deleting follows.
    gamestate().selectedobject.reset();
    run_for(0.05);
    EXPECT_THAT(g_calls, ElementsAre("checkoverlaps:carried"));

    // Freed meanwhile.
    g_calls.clear();
    // The object itself is still in the zone, since only the handle was reset, so it can be
    // carried a second time.
    gamestate().selectedobject = obj;
    gamestate().solveobjconflict();
    obj->queue_free();
    run_for(0.05);
    EXPECT_THAT(g_calls, ElementsAre("checkoverlaps:carried"));
    EXPECT_EQ(editoroff, 0);

    // A piece without its menu is left where it is, with a line for the developer.
    auto* bare = put(furniture, "bare", {300, 300});
    bare->objclass = "furniture";
    gamestate().selectedobject = bare;
    mv::ConsoleCapture console;
    gamestate().solveobjconflict();
    run_for(0.05);
    EXPECT_TRUE(console.contains("bare has no object menu"));
}

// The count is of distinct names among the entries, without the jars, and the inventory is full
// from the maximum upward: 29 types in 4 copies make 116 entries but count as 29 of 30, while 31
// types are full as well.
TEST_F(CarriedObject, InventoryIsFullAtItsMaximumOfDistinctTypes) {
    struct Case {
        const char* what;
        int types;
        int copies;  // entries per type
        int jars;
        int max;
        bool full;
    };
    const Case cases[] = {
        {"30 types and jars", 30, 1, 40, 30, true},
        {"29 types and 40 jars", 29, 1, 40, 30, false},
        {"29 types, many copies", 29, 4, 0, 30, false},
        {"31 types", 31, 1, 0, 30, true},
        {"empty", 0, 0, 0, 30, false},
        {"only jars", 0, 0, 60, 30, false},
        {"a smaller maximum", 5, 2, 3, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Array inv;
        for (int t = 0; t < c.types; ++t)
            for (int k = 0; k < c.copies; ++k) inv.push_back(Array{"chair" + std::to_string(t), Dictionary{}});
        // Two jar names alternate, so jars counted as types would add 2: 29 types and 40 jars
        // would come to 31 and wrongly be full.
        for (int j = 0; j < c.jars; ++j) inv.push_back(Array{j % 2 ? "flyjar" : "beetlejar", Dictionary{}});
        gamestate().inventory = inv;
        gamestate().inventorymax = c.max;
        EXPECT_EQ(gamestate().inventoryfull(), c.full);
    }
    // Malformed entries take no slot and break nothing.
    gamestate().inventorymax = 2;
    // Only "bath" counts here, 1 of 2; a single malformed entry taken for a type would bring the
    // count to 2 and make the inventory full.
    gamestate().inventory = Array{Variant(), Array{}, 7, Array{"bath", Dictionary{}}};
    EXPECT_FALSE(gamestate().inventoryfull());
}
