// Zone objects re-made from their records: the layer by type and zone, old item names, the
// 0.2 s delay, the fields copied from the item table, the record marked as placed.
#include <gmock/gmock.h>

#include "tests/game/core/ZoneFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

// Adds a view of the finished scene to the zone fixture, so that a test can compare layer and type
// together as one string.
class Spawn : public ZoneFixture {
protected:
    // Every spawned object of the scene: "<layer>/<objecttype>".
    std::vector<std::string> placed() const {
        // Walks the layers in a fixed order, wetland, furniture, floors, and skips children that
        // are not TestObjects. An object that lands in the wrong layer shows up with the wrong
        // prefix instead of going missing.
        std::vector<std::string> out;
        for (mv::Node* layer : {wetland, furniture, floors}) {
            for (mv::Node* c : layer->get_children()) {
                if (auto* o = dynamic_cast<TestObject*>(c)) out.push_back(layer->name() + "/" + o->objecttype);
            }
        }
        return out;
    }
};

}  // namespace

// Spawns each type alone in its zone and follows it through the delay. The record is checked at
// once, the scene before and after the 0.2 s.
TEST_F(Spawn, EachTypeGoesToItsLayerInItsZone) {
    struct Case {
        const char* type;
        const char* zone;
        const char* where;  // "" when nothing may appear
    };
    // The same type can depend on the zone: flower appears in the mangrove but not at home or in
    // the billabong, and weeds at home but not in the mangrove. For an old name, the expected text
    // holds the new type, since the object must carry that one.
    const Case cases[] = {
        {"pond1", "home", "Wetland/pond1"},
        {"megapond2", "billabong", "Wetland/megapond2"},
        {"berrybush2", "home", "Wetland/berrybush2"},
        {"rhizophora", "mangrove", "Wetland/rhizophora"},
        {"woodfloor", "home", "YSortFloors/woodfloor"},
        {"woodwall", "billabong", "Furniture/woodwall"},
        {"armchair", "home", "Furniture/armchair"},
        {"flower", "mangrove", "Wetland/flower"},
        {"flower", "home", ""},
        {"flower", "billabong", ""},
        {"flowerbasket1", "home", "Furniture/flowerbasket1"},
        {"flowerbasket2", "mangrove", "Furniture/flowerbasket2"},
        {"weeds", "home", "Wetland/weeds"},
        {"weeds", "mangrove", ""},
        // Names older saves still carry.
        {"kidchair", "home", "Furniture/frogchair"},
        {"pallet", "home", "Furniture/palletcabinet"},
        {"insectmansion", "home", "Furniture/insecthotel"},
        {"kidslide", "home", "Furniture/frogslide"},
        {"kidseesaw", "home", "Furniture/frogseesaw"},
        {"teepee", "home", "Furniture/kidteepee"},
        // Unknown types, items without a scene, a scene nobody made.
        {"nosuchthing", "home", ""},
        {"jam", "home", ""},
        {"bath", "home", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " in " + c.zone);
        gamestate().location = c.zone;
        // spawn changes this dictionary in place. The state turns to "placed" during the call,
        // before the object exists, and stays empty when nothing is going to appear.
        Dictionary record{{"state", ""}, {"flip", true}};
        gamestate().spawn(c.type, {120, 340}, "H7", record);
        EXPECT_EQ(record["state"].as_string(), *c.where ? "placed" : "") << "the record says what stands";
        // The two waits add up to 0.25 s and lie on both sides of the 0.2 s delay: nothing may
        // stand at 0.15 s, and the object must stand at 0.25 s.
        run_for(0.15);
        EXPECT_TRUE(placed().empty()) << "not in the world before 0.2 s";
        run_for(0.1);
        if (!*c.where) {
            EXPECT_TRUE(placed().empty());
            continue;
        }
        // Comparing the full list also rules out a second copy in another layer.
        ASSERT_EQ(placed(), (std::vector<std::string>{c.where}));
        // The next row expects an empty world at 0.15 s, so this object has to be gone first.
        clear_zone();
    }
}

// Puts one record into homeobj, spawns from it and checks what reached the object: position, type,
// ID, the three item fields and the data handed to setdata.
TEST_F(Spawn, TheObjectIsSetUpFromItsRecordAndItsItem) {
    struct Case {
        const char* type;
        const char* id;
        bool harvestable;
        int64_t ripetime;
        bool wetlandonly;
        // Differs from id for weeds alone: the record says "weed", but the spawned object's ID
        // must still be empty.
        const char* expected_id;
    };
    const Case cases[] = {
        {"berrybush", "H2", true, 10, true, "H2"},
        {"pond3", "W0", false, 0, true, "W0"},
        {"armchair", "H5", false, 0, false, "H5"},  // the item has none of the three
        {"weeds", "weed", false, 0, false, ""},     // weeds and flowers name themselves
    };
    gamestate().location = "home";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        gamestate().homeobj = Array{Dictionary{{"type", c.type}, {"position", Vector2(200, 260)}, {"ID", c.id},
                                               {"objdata", Dictionary{{"state", ""}, {"flip", true}}}}};
        // The zone loader hands the record's own objdata.
        gamestate().spawn(c.type, {200, 260}, c.id, gamestate().homeobj[0]["objdata"].dict());
        // The mark has to show up in homeobj itself, which works because spawn received that
        // record's dictionary and not a separate one.
        EXPECT_EQ(gamestate().homeobj[0]["objdata"]["state"].as_string(), "placed");
        run_for(0.25);
        // Exactly one call is allowed, so setdata runs once per object and nothing else is
        // triggered on arrival.
        ASSERT_EQ(g_calls.size(), 1u);
        mv::Node* layer = std::string(c.type) == "armchair" ? furniture : wetland;
        ASSERT_EQ(layer->get_child_count(), 1u);
        auto* obj = dynamic_cast<TestObject*>(layer->get_child(0));
        EXPECT_EQ(g_calls[0], "setdata:" + obj->name());
        EXPECT_EQ(obj->objecttype, c.type);
        EXPECT_EQ(obj->get_position(), Vector2(200, 260));
        EXPECT_TRUE(obj->placed);
        EXPECT_EQ(obj->harvestable, c.harvestable);
        EXPECT_EQ(obj->ripetime, c.ripetime);
        EXPECT_EQ(obj->wetlandonly, c.wetlandonly);
        EXPECT_EQ(obj->ID, c.expected_id);
        // The data arrives with the state already "placed" and the other entries, here flip,
        // untouched.
        EXPECT_EQ(obj->data, (Dictionary{{"state", "placed"}, {"flip", true}}));
        clear_zone();
        g_calls.clear();
    }
}

// Each test scene has a singleprod child, the armchair's too. That its location stays empty while
// beehive and insecthotel get the zone shows that the type decides, not the presence of the child.
TEST_F(Spawn, SingleProductionKnowsItsZone) {
    for (const char* zone : {"home", "billabong"}) {
        gamestate().location = zone;
        for (const char* type : {"beehive", "insecthotel", "armchair"}) {
            gamestate().spawn(type, {0, 0}, "H0");
        }
        run_for(0.25);
        ASSERT_EQ(furniture->get_child_count(), 3u);
        for (mv::Node* c : furniture->get_children()) {
            auto* sp = dynamic_cast<TestSingleProd*>(c->get_node("singleprod"));
            const std::string type = dynamic_cast<TestObject*>(c)->objecttype;
            EXPECT_EQ(sp->location, type == "armchair" ? "" : zone) << type;
        }
        clear_zone();
    }
}

// Each spawn keeps its own 0.2 s. The first three are issued at 0 s and the fourth at 0.1 s, so at
// 0.22 s three stand, and at 0.32 s all four.
TEST_F(Spawn, ObjectsOfOneLoadArriveTogetherWithReadableNames) {
    gamestate().location = "home";
    for (int i = 0; i < 3; ++i) gamestate().spawn("pond1", {100.0 * i, 200}, "H" + std::to_string(i));
    run_for(0.1);
    gamestate().spawn("pond2", {400, 200}, "H3");  // issued later, comes later
    run_for(0.12);
    std::vector<std::string> names;
    for (mv::Node* c : wetland->get_children()) names.push_back(c->name());
    // The scene's root is called "pond"; siblings of the same name get a number after it, starting
    // at 2. The numbers follow the order of arrival, not the type or the ID.
    EXPECT_EQ(names, (std::vector<std::string>{"pond", "pond2", "pond3"}));
    run_for(0.1);
    EXPECT_EQ(wetland->get_child_count(), 4u);
}

// Covers two ways for the target to vanish: the layer is gone before the spawn, or the whole scene
// goes while a spawn is waiting. After the first step floors points to a freed node, so placed()
// and clear_zone() must not be used here.
TEST_F(Spawn, AMissingLayerOrAFreedStateDoesNotBreak) {
    gamestate().location = "home";
    floors->queue_free();
    tree->advance(1.0 / 60.0);
    mv::ConsoleCapture console;
    gamestate().spawn("woodfloor", {0, 0}, "H0");
    run_for(0.25);
    EXPECT_TRUE(console.contains("spawn: no layer Game/Level/YSortFloors"));
    // The scene may go before the objects arrive.
    gamestate().spawn("pond1", {0, 0}, "H1");
    // The pond has been issued but not placed. Its delay now runs out without a scene, and the
    // empty call list shows that no object was set up.
    tree->set_current_scene(nullptr);
    run_for(0.25);
    EXPECT_TRUE(g_calls.empty());
}
