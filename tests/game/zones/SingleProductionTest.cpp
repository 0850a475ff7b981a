// The beehive and the insect hotel over an hour of game time, and the Mangrove shack's flower
// box filling from the flower stock: what comes out, when, and what a click collects.
#include <gtest/gtest.h>

#include "engine/input/InputEvent.h"
#include "game/zones/Economix.h"
#include "game/zones/FlowerBox.h"
#include "game/zones/SingleProd.h"
#include "tests/game/zones/WetlandFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

class SingleProduction : public WetlandFixture {
protected:
    static mv::InputEventMouseButton click() { return mv::InputEventMouseButton::make_without_position(mv::MOUSE_BUTTON_LEFT, true); }
    // Game time `m` minutes after day 1 at 0:00.
    static void at_minute(int64_t m) {
        // Days count from 1, while hours and minutes start at 0. Minute 600 is day 1 at 10:00, and
        // minute 1500 is day 2 at 1:00: 1500 / 1440 + 1 = 2, then 1500 % 1440 = 60 minutes.
        GameState& gs = gamestate();
        gs.dayingame = static_cast<int>(m / 1440) + 1;
        gs.hour = static_cast<int>(m % 1440 / 60);
        gs.minutes = static_cast<int>(m % 60);
    }
    // Carries a furniture piece to a free spot, drops it and returns its production sign. The
    // result is null if the type's scene is not furniture, so cases assert it before use.
    SingleProd* placed(const char* type, mv::Vector2 at) {
        auto* piece = carry<FurnitureObject>(type, at);
        if (!piece) return nullptr;
        piece->manualplace();
        return piece->get_node_as<SingleProd>("singleprod");
    }
};

}  // namespace

TEST_F(SingleProduction, ABeehiveFillsOverSixtyGameMinutesAndAClickCollectsOneHoney) {
    GameState& gs = gamestate();
    gs.tech.push_back("honey");
    at_minute(600);
    SingleProd* sign = placed("beehive", lattice(44, 2));
    ASSERT_TRUE(sign);
    sign->checkprodconditions();
    auto* hive = dynamic_cast<FurnitureObject*>(sign->get_parent());
    // Just over a second, enough for the sign's periodic test to run once and stamp the current
    // minute, 600, on the hive.
    run_for(1.05);
    EXPECT_EQ(hive->singleprod, 600) << "the first test starts the count";
    EXPECT_FALSE(sign->get_node_as<mv::CanvasItem>("progresscircle")->is_visible());
    // carry() added the hive's record last, holding only state and flip, so the stamp found here
    // was written by the sign.
    EXPECT_EQ(gs.homeobj.back()["objdata"]["singleprod"].as_int(), 600) << "the stamp lives in the record";
    at_minute(630);
    run_for(1.0);
    // Half of the sixty minutes: (630 - 600) / 60 is 50 percent.
    EXPECT_NEAR(sign->get_node_as<ProgressCircle>("progresscircle")->value, 50, 1e-9);
    EXPECT_FALSE(sign->harvestready);
    at_minute(660);
    run_for(1.0);
    ASSERT_TRUE(sign->harvestready);
    // Taken before the click, so the case checks the increase and not a fixed stock.
    const int64_t honey = gs.products["honey"].as_int(), logged = Economix::count(economix().prodlog, "honey");
    sign->signclicked(click());
    EXPECT_EQ(gs.products["honey"].as_int(), honey + 1);
    EXPECT_EQ(Economix::count(economix().prodlog, "honey"), logged + 1);
    EXPECT_FALSE(sign->harvestready);
    // The first click used up the harvest, so the second finds nothing ready.
    sign->signclicked(click());
    EXPECT_EQ(gs.products["honey"].as_int(), honey + 1) << "nothing more until the next hour";
}

TEST_F(SingleProduction, WithoutItsTechAPieceMakesNothingAndALaterStampRestartsTheCount) {
    GameState& gs = gamestate();
    at_minute(100);
    SingleProd* sign = placed("beehive", lattice(44, 2));
    ASSERT_TRUE(sign);
    // 300 minutes after placing, five times what a fill needs, so only the lacking tech can
    // explain the empty sign.
    at_minute(400);
    run_for(2.0);
    EXPECT_FALSE(sign->harvestable);
    EXPECT_FALSE(sign->harvestready);
    gs.tech.push_back("honey");
    sign->checkprodconditions();  // the shack sold the tech
    auto* hive = dynamic_cast<FurnitureObject*>(sign->get_parent());
    // Counted from 5000, minute 400 would be 4600 minutes short of the start, and the hive would
    // stand idle until the clock caught up.
    hive->singleprod = 5000;  // after the day count went back
    run_for(1.0);
    EXPECT_EQ(hive->singleprod, 400) << "a stamp later than now restarts from now";
}

TEST_F(SingleProduction, TheInsectHotelInTheBillabongFillsTwoJarsOfItsMix) {
    GameState& gs = gamestate();
    gs.tech.push_back("insecthotel");
    // Four equal shares that add up to 100. The insect names are not always the jar names:
    // "dragonfly" gives "dragonjar".
    gs.bonginsectmix = mv::Dictionary{{"beetle", 25}, {"dragonfly", 25}, {"stickbug", 25}, {"cricket", 25}};
    at_minute(0);
    SingleProd* sign = placed("insecthotel", lattice(44, 2));
    ASSERT_TRUE(sign);
    // Changed only after placing, because the piece was set down on the home grids.
    gs.location = "billabong";
    // The draw is random, so each of twenty results is checked against the four allowed jars;
    // their proportions are not tested.
    for (int i = 0; i < 20; ++i) {
        sign->randominsect();
        EXPECT_TRUE(sign->objecttype == "beetlejar" || sign->objecttype == "dragonjar" || sign->objecttype == "stickbugjar" ||
                    sign->objecttype == "cricketjar")
            << sign->objecttype;
    }
    gs.location = "home";
    sign->harvest();
    // Read after harvest() and before the click, to compare the inventory with what the sign was
    // holding.
    const std::string jar = sign->objecttype;
    const size_t before = gs.inventory.size();
    sign->signclicked(click());
    ASSERT_EQ(gs.inventory.size(), before + 2);
    // An inventory entry is an array of the type followed by its data.
    EXPECT_EQ(gs.inventory.back()[0].as_string(), jar);
}

TEST_F(SingleProduction, TheFlowerBoxMakesABasketFromFourFlowers) {
    // `flowers` is the stock before the click and `left` the stock after it; `full` fills the
    // inventory first.
    struct Case {
        int64_t flowers;
        bool tech, full;
        int baskets;
        int64_t left;
        const char* why;
    } cases[] = {
        {4, true, false, 1, 0, "four flowers make a basket"},
        {5, true, false, 1, 0, "five make one basket and the stock empties"},
        {3, true, false, 0, 3, "three are not enough"},
        {4, false, false, 0, 4, "closed without the tech"},
        {4, true, true, 0, 4, "a full inventory keeps the flowers"},
    };
    GameState& gs = gamestate();
    // The rounds share one game state, so each one resets inventory, tech and stock before its own
    // box is made.
    for (const Case& c : cases) {
        gs.inventory.clear();
        gs.tech.clear();
        if (c.tech) gs.tech.push_back("flowerbaskets");
        // Thirty different types, one entry each, leave no room for a basket. The click must then
        // keep the four flowers too, not just withhold the basket.
        if (c.full)
            for (const char* t : {"bath", "log", "bush", "well", "swing", "hanger", "palletlamp", "reedlantern", "lamppost", "birdhouse",
                                  "bathsink", "kidpool", "kidsandbox", "frogchair", "frogtable", "frogslide", "frogseesaw", "froglamp",
                                  "insectchair", "insectbed", "insecttable", "insectcouch", "insectlamp", "insectcabinet", "insectshelf",
                                  "rocktable", "rockbed", "rockshelf", "rockcabinet", "rocklamp"})
                gs.inventory.push_back(mv::Array{t, mv::Dictionary()});
        gs.storage["flowers"] = c.flowers;
        auto* box = dynamic_cast<FlowerBox*>(tree->get_node("Game")->add_child(mv::SceneRegistry::make(FlowerBox::scene)));
        ASSERT_TRUE(box);
        frames(1);
        const size_t before = gs.inventory.size();
        box->signclicked(mv::InputEventMouseButton::make_without_position(mv::MOUSE_BUTTON_LEFT, true));
        EXPECT_EQ(gs.inventory.size(), before + c.baskets) << c.why;
        EXPECT_EQ(gs.storage["flowers"].as_int(), c.left) << c.why;
        if (c.baskets) {
            const std::string type = gs.inventory.back()[0].as_string();
            // Searching backwards from position 0 can only match at the very start, so this tests
            // the prefix and lets the rest of the name vary.
            EXPECT_EQ(type.rfind("flowerbasket", 0), 0u) << c.why;
            EXPECT_EQ(gs.inventory.back()[1]["masknb"].as_int(), 2);
        }
        // The box is removed during the next frame, so the following round starts with only its
        // own.
        box->queue_free();
        frames(1);
    }
}
