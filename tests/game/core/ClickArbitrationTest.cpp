// One press over several zone objects: every area under the pointer reports within the
// same frame, and the arbitration picks the one the player meant.
#include <gmock/gmock.h>

#include "tests/game/core/ZoneFixture.h"

using namespace miravel;
using namespace miravel::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// An object of a case: its node name, groups, height on screen; added in this order, so
// the picking reports the later ones first (topmost first).
struct Obj {
    const char* name;
    double y;
    // Left empty, the object joins no group; build() tests the first character before it calls
    // add_to_group.
    const char* group = "";
};

struct Case {
    const char* what;
    std::vector<Obj> objs;
    std::vector<std::string> reported;  // the order the picking reported them in
    std::vector<std::string> calls;     // what the objects received
};

// Piles objects under one point and reads back who reported the press. The reports wait in
// clickedobjects until the window closes, so reported() has to be called right after the click,
// before time runs on.
class ClickArbitration : public ZoneFixture {
protected:
    // Objects overlap at (400, 300): each is 200 px wide and tall enough to hold the point.
    std::vector<TestObject*> build(const std::vector<Obj>& objs) {
        std::vector<TestObject*> made;
        for (const Obj& o : objs) {
            mv::Node* parent = furniture;
            std::string name = o.name;
            // The sign needs a parent of its own because the selection is expected on the holder,
            // not on the area that was hit. The holder takes the screen height, and the sign sits
            // at its origin.
            if (name == "frogsign") {
                auto* holder = put(furniture, "Frogsignholder", {400, o.y}, {1, 1});
                holder->set_input_pickable(false);  // only its click area is hit
                parent = holder;
            }
            // Half the height is |300 - y| + 20, so a box centred on y reaches 20 px past the
            // point: y 330 gives a height of 100, from 280 to 380.
            auto* obj = put(parent, name, name == "frogsign" ? mv::Vector2{0, 0} : mv::Vector2{400, o.y},
                            {200, 2 * std::abs(300 - o.y) + 40});
            if (*o.group) obj->add_to_group(o.group);
            made.push_back(obj);
        }
        // One frame passes before the press, so that the new objects are in place when the picking
        // looks for them.
        tree->advance(1.0 / 60.0);
        return made;
    }
    std::vector<std::string> reported() const {
        std::vector<std::string> names;
        // The entries are handles that may have lost their object, so each is tested before its
        // name is read.
        for (auto& r : gamestate().clickedobjects)
            if (r) names.push_back(r->name());
        return names;
    }
};

}  // namespace

// The table pairs the special kinds in both orders where the order could matter: a weed beats a
// pond either way, while between a weed and an insect sign the first reported wins. Without a
// special kind the greatest y wins, and at equal y the last report.
TEST_F(ClickArbitration, ThePressGoesToTheObjectThePlayerMeant) {
    const Case cases[] = {
        {"a building under another object gives way",
         {{"Kitchen", 320, "building"}, {"pond", 300}},
         {"pond", "Kitchen"},
         {"selected:pond"}},
        {"of two buildings the one listed last opens",
         {{"Shack", 300, "building"}, {"Kitchen", 310, "building"}},
         {"Kitchen", "Shack"},
         {"selected:Shack"}},
        {"a weed beats a pond reported before it",
         {{"Weeds", 290}, {"pond", 320}},
         {"pond", "Weeds"},
         {"selected:Weeds"}},
        {"a weed beats a pond reported after it",
         {{"pond", 320}, {"Weeds", 290}},
         {"Weeds", "pond"},
         {"selected:Weeds"}},
        {"an insect sign reported first is caught",
         {{"Weeds", 300}, {"Insect", 300, "insectsign"}},
         {"Insect", "Weeds"},
         {"caught:Insect"}},
        {"a weed reported first beats an insect sign",
         {{"Insect", 300, "insectsign"}, {"Weeds", 300}},
         {"Weeds", "Insect"},
         {"selected:Weeds"}},
        {"a frog sign hands the click to its sign",
         {{"pond", 330}, {"frogsign", 300}},
         {"frogsign", "pond"},
         {"selected:Frogsignholder"}},
        {"a frog host beats a pond lower on screen",
         {{"pond", 330}, {"Frogchair", 290}},
         {"Frogchair", "pond"},
         {"selected:Frogchair"}},
        {"a grove flower and a firefly: the first reported",
         {{"groveflower", 300}, {"Firefly", 300}},
         {"Firefly", "groveflower"},
         {"selected:Firefly"}},
        {"otherwise the object lowest on screen",
         {{"plant", 330}, {"pond", 300}, {"furniture", 310}},
         {"furniture", "pond", "plant"},
         {"selected:plant"}},
        {"at equal height the one reported last",
         {{"plant", 300}, {"pond", 300}},
         {"pond", "plant"},
         {"selected:plant"}},
        {"a lone building opens",
         {{"Kitchen", 300, "building"}},
         {"Kitchen"},
         {"selected:Kitchen"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build(c.objs);
        click({400, 300});
        // Checked before the calls, so that a wrong result can be told apart: either the picking
        // reported in another order, or the arbitration chose differently.
        EXPECT_EQ(reported(), c.reported);
        // The two waits enclose the end of the window: nothing may be settled after 0.05 s, and
        // the choice has to be made by 0.15 s.
        run_for(0.05);
        EXPECT_THAT(g_calls, IsEmpty()) << "settled before the window closed";
        run_for(0.1);
        EXPECT_EQ(g_calls, c.calls);
        // The list has to be empty once the press is settled, or its reports would take part in
        // the next one.
        EXPECT_THAT(gamestate().clickedobjects, IsEmpty());
        // Names such as "pond" and "Kitchen" return in later cases, so the old objects must be
        // gone. The loop does not empty g_calls itself and compares the whole log, so it relies on
        // this call for that too.
        clear_zone();
    }
}

TEST_F(ClickArbitration, ObjectsFreedDuringTheWindowAreNeverSelected) {
    put(furniture, "pond", {400, 300}, {200, 200});
    // At y 340 and 200 px high the plant still covers the point at 300, so both objects report.
    auto* plant = put(furniture, "plant", {400, 340}, {200, 200});
    tree->advance(1.0 / 60.0);
    click({400, 300});
    plant->queue_free();  // the lower one would have won
    run_for(0.2);
    EXPECT_THAT(g_calls, ElementsAre("selected:pond"));

    // Every reporter gone: nothing is selected and nothing breaks.
    auto* weed = put(furniture, "Weeds", {100, 100});
    tree->advance(1.0 / 60.0);
    // The log still holds the pond's selection from the first half and would hide whether the
    // second press selected anything.
    g_calls.clear();
    click({100, 100});
    weed->queue_free();
    run_for(0.2);
    EXPECT_THAT(g_calls, IsEmpty());
}

TEST_F(ClickArbitration, ClicksFurtherApartThanTheWindowAreSettledApart) {
    put(furniture, "pond", {400, 300}, {200, 200});
    put(furniture, "plant", {400, 310}, {200, 200});
    tree->advance(1.0 / 60.0);
    // Both objects report this press, and the plant wins with y 310 against 300.
    click({400, 300});
    run_for(0.2);
    // A later report opens a window of its own, even on the same objects.
    auto* pond = tree->get_node_as<TestObject>("Game/Level/YSort/Furniture/pond");
    // Only the pond reports this time, so it is selected although the plant lies lower: the
    // arbitration weighs the reports of its own window, not what is in the zone.
    gamestate().objectselection(pond);
    run_for(0.2);
    EXPECT_THAT(g_calls, ElementsAre("selected:plant", "selected:pond"));
}

TEST_F(ClickArbitration, PadModeStartsDraggingTheWinnerAndHidesTheCursor) {
    int cursoroff = 0;
    std::vector<bool> drags;
    gamestate().padcursorOFF.connect([&] { ++cursoroff; });
    gamestate().cameradrag.connect([&](bool on) { drags.push_back(on); });
    for (bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "pad" : "mouse");
        gamestate().joypadon = pad;
        cursoroff = 0;
        drags.clear();
        auto* mover = put(furniture, "furniture", {400, 300});
        // The child's name is what makes an object draggable here; the plant below has none and is
        // selected without a drag.
        mover->create_child<mv::Node>("objectmover");
        auto* plain = put(furniture, "plant", {600, 300});
        tree->advance(1.0 / 60.0);
        // The pad cursor reports by itself, with no pointer position.
        gamestate().objectselection(mover);
        // The first report is settled before the second is made. Within one window the two, both
        // at y 300, would compete and only the last reported would win.
        run_for(0.2);
        gamestate().objectselection(plain);
        run_for(0.2);
        EXPECT_EQ(mover->dragging, pad);
        EXPECT_FALSE(plain->dragging) << "no objectmover, no drag";
        // The cursor is hidden once although two objects are selected, because only the one that
        // starts a drag hides it.
        EXPECT_EQ(cursoroff, pad ? 1 : 0);
        // One false for each of the two selections, with mouse and pad alike, so the camera does
        // not pan along with a selected object.
        EXPECT_EQ(drags, (std::vector<bool>{false, false}));
        clear_zone();
    }
}

TEST_F(ClickArbitration, SpawnedObjectsTakePartInTheArbitration) {
    gamestate().location = "home";
    // The weed is the highest of the three on screen, 400 against 420 and 430, so it can win only
    // by its kind and not by the rule for the lowest object.
    gamestate().spawn("pond1", {500, 420}, "H0");
    gamestate().spawn("weeds", {500, 400}, "weed");
    gamestate().spawn("woodchair", {500, 430}, "H1");
    run_for(0.25);
    click({500, 410});
    run_for(0.15);
    // Only the selections are compared, so other calls the spawned objects may log do not matter.
    EXPECT_EQ(calls_starting("selected:"), (std::vector<std::string>{"selected:Weeds"}));
}
