// The ticker's five-step cycle in simulated time, the frog arrivals and the production tick.
#include <functional>
#include <string>
#include <vector>

#include "tests/game/app/TickerFixture.h"

using namespace miravel;
using miravel::test::TestHost;
using miravel::test::TickerFixture;

namespace {

using GameEventsTest = TickerFixture;

// One frame at 60 per second. It serves as the step for tree->advance() and as the unit of the
// timing tolerance: 1.5 frames is 0.025 s, far less than the 0.5 s between two steps, so a step on
// the wrong beat cannot pass.
constexpr double kFrame = 1.0 / 60.0;

TEST_F(GameEventsTest, FiveStepsEveryHalfSecond) {
    GameState& gs = gamestate();
    // The crop's countdown is 100 and its full time 16. Starting far above zero keeps it from
    // ripening here, so the timer simply counts production ticks: 100, then 99 after the first
    // round and 98 after the second.
    gs.homeobj.push_back(crop("reeds", 100, 16));
    TestHost* seat = host("frogchair", false);
    gs.tutorialON = true;
    gs.tutosteps = 5;  // past the held steps, and frogs always come

    // The checks fall 0.05 s before or after a beat, not on it, so accumulated frame times cannot
    // decide whether a step has already run.
    run_for(0.45);
    EXPECT_TRUE(log.steps.empty());
    EXPECT_EQ(ticker->eventcounter, 0);
    run_for(0.1);  // 0.55 s
    ASSERT_EQ(log.steps, std::vector<std::string>{"story"});
    run_for(0.5);  // 1.05 s: the frog arrival step
    EXPECT_EQ(seat->frog->asked, 1);
    EXPECT_EQ(timer_of(gs.homeobj[0]), 100);
    run_for(0.5);  // 1.55 s: the production tick
    EXPECT_EQ(timer_of(gs.homeobj[0]), 99);
    run_for(1.0);  // 2.55 s: the objective check, then the zone's events and the fireflies
    EXPECT_EQ(log.steps, (std::vector<std::string>{"story", "objectives", "home", "fireflies"}));
    EXPECT_EQ(ticker->eventcounter, 0);
    run_for(2.5);  // a second round
    EXPECT_EQ(log.steps.size(), 8u);
    EXPECT_EQ(seat->frog->asked, 1);  // the seat is taken now
    EXPECT_EQ(timer_of(gs.homeobj[0]), 98);

    // Each step came on its 0.5 s beat: story at 0.5 and 3.0, objectives at 2.0 and 4.5.
    const double want[] = {0.5, 2.0, 2.5, 2.5, 3.0, 4.5, 5.0, 5.0};
    for (size_t i = 0; i < log.times.size(); ++i)
        EXPECT_NEAR(log.times[i], want[i], 1.5 * kFrame) << log.steps[i];
}

TEST_F(GameEventsTest, ZoneEventsFollowTheZoneOnScreen) {
    // The second name is the log entry expected from the zone's own events. A null pointer marks a
    // zone that has none, which leaves the fireflies as the only entry.
    const std::pair<const char*, const char*> cases[] = {
        {"home", "home"}, {"billabong", "billabong"}, {"mangrove", "mangrove"}, {"wetlands", nullptr}};
    for (auto [location, events] : cases) {
        log = {};
        gamestate().location = location;
        // A counter of 4 means four steps are done, so a direct call to gameevents() runs the
        // fifth at once, without any simulated time, and wraps the counter to 0.
        ticker->eventcounter = 4;
        ticker->gameevents();
        std::vector<std::string> want;
        if (events) want.push_back(events);
        want.push_back("fireflies");  // in every zone, after its events
        EXPECT_EQ(log.steps, want) << location;
        EXPECT_EQ(ticker->eventcounter, 0);
    }
}

TEST_F(GameEventsTest, StepsNotYetInTheSceneAreSkipped) {
    // remove_child() hands back ownership of the node and reset() destroys it, so the ticker has
    // to look its parts up and cope with a missing one. The counter still advances past the empty
    // steps: in two rounds only the objective check leaves entries, one per round.
    for (const char* part : {"Story", "Zoneevents"}) ticker->remove_child(ticker->get_node(part)).reset();
    run_for(5.05);
    EXPECT_EQ(log.steps, (std::vector<std::string>{"objectives", "objectives"}));
    EXPECT_EQ(ticker->eventcounter, 0);
}

TEST_F(GameEventsTest, HeldCycleResumesWhereItStopped) {
    GameState& gs = gamestate();
    run_for(1.05);  // steps 1 and 2
    ASSERT_EQ(ticker->eventcounter, 2);

    struct Hold { const char* what; std::function<void(bool)> set; };
    // Each setter both starts and ends its hold, so the holds do not overlap. The tutorial one
    // ends through tutorialON alone; tutosteps stays at 3 and has no effect once the tutorial is
    // off.
    const Hold holds[] = {
        {"editor", [&](bool on) { gs.editoron = on; }},
        {"dialog", [&](bool on) { gs.gamestatus = on ? "dialog" : "game"; }},
        {"loading", [&](bool on) { gs.gamestatus = on ? "loading" : "game"; }},
        {"tutorial step 3", [&](bool on) { gs.tutorialON = on; gs.tutosteps = 3; }},
    };
    // The expected counter runs 2, 3, 4, 5, 1 across the four holds, while the ticker goes back to
    // 0 after its fifth step. Both sides are therefore compared modulo 5, which makes 5 and 0
    // equal.
    int counter = 2;
    for (const Hold& h : holds) {
        h.set(true);
        run_for(10.0);
        EXPECT_EQ(ticker->eventcounter % 5, counter % 5) << h.what << ": held";
        h.set(false);
        run_for(0.5);
        counter = counter % 5 + 1;
        EXPECT_EQ(ticker->eventcounter % 5, counter % 5) << h.what << ": resumes with the next step, no extra";
    }
    // The photo camera lets the cycle run.
    gs.gamestatus = "photocam";
    run_for(0.5);
    EXPECT_EQ(ticker->eventcounter % 5, (counter + 1) % 5);
}

// ------------------------------------------------------------------------ frog arrivals

TEST_F(GameEventsTest, FrogCapByLevel) {
    struct Case { int64_t level; int present; bool comes; };
    // The rows pin both sides of each change in the cap: 4 frogs at level 6, 5 frogs from level 7
    // to 12, 6 frogs at level 13. For example, 5 frogs present block an arrival at level 12 but
    // not at level 13.
    const Case cases[] = {{6, 4, false}, {7, 4, true}, {7, 5, false}, {12, 5, false}, {13, 5, true}, {13, 6, false},
                          {1, 3, true}};
    GameState& gs = gamestate();
    // In this tutorial state frogs come at every step, which takes the random draw out of the
    // test: one call to frogspawner() per row is enough for an exact count.
    gs.tutorialON = true;
    gs.tutosteps = 5;
    TestHost* seat = host("frogchair", false);
    for (const Case& c : cases) {
        gs.level = c.level;
        gs.frogsonscreen.clear();
        for (int i = 0; i < c.present; ++i) gs.frogsonscreen.push_back(make_frog("zebra", "aqua", "aqua"));
        // An accepted arrival takes the seat and asked keeps adding up, so both are reset or the
        // next row would fail for a reason other than the cap.
        seat->frogthere = false;
        seat->frog->asked = 0;
        ticker->frogspawner();
        EXPECT_EQ(seat->frog->asked, c.comes ? 1 : 0) << "level " << c.level << ", " << c.present << " frogs";
        // Game.frogs: the frogs present, one more for each arrival asked for.
        EXPECT_EQ(game->frogs, c.present + (c.comes ? 1 : 0)) << c.level;
    }
}

TEST_F(GameEventsTest, FrogHostsThatAreTakenOrPondsBeyondTwo) {
    GameState& gs = gamestate();
    gs.tutorialON = true;
    gs.tutosteps = 5;
    TestHost* pond1 = host("pond1", true);
    TestHost* pond2 = host("pond2", true);
    TestHost* pond3 = host("pond3", true);
    TestHost* seat = host("frogchair", false);
    pond1->frogthere = pond2->frogthere = true;
    int pond3_asked = 0, seat_asked = 0, taken_asked = 0;
    // The host is picked at random, so a single round proves little. Over 200 rounds a host that
    // may not be picked has to stay at zero. The frogs on screen are cleared and the seat is freed
    // in each round, so neither the cap nor a taken seat hides a pick.
    for (int i = 0; i < 200; ++i) {
        gs.frogsonscreen.clear();
        seat->frogthere = false;
        ticker->frogspawner();
        pond3_asked += pond3->frog->asked;
        seat_asked += seat->frog->asked;
        taken_asked += pond1->frog->asked + pond2->frog->asked;
        // The counts are zeroed after being summed, so each round adds only its own requests. It
        // also leaves pond3 at 0 for the loop further down, which stops at the first request.
        for (TestHost* h : {pond1, pond2, pond3, seat}) h->frog->asked = 0;
    }
    EXPECT_EQ(pond3_asked, 0) << "two ponds already hold a frog";
    EXPECT_EQ(taken_asked, 0);
    // The bound is far below 200 because a round may end with nobody asked; it shows only that
    // full ponds do not block the other hosts.
    EXPECT_GT(seat_asked, 20) << "a frog seat is still picked";
    // One pond free of frogs again: the third pond may be picked.
    for (int i = 0; i < 200 && pond3->frog->asked == 0; ++i) {
        gs.frogsonscreen.clear();
        pond2->frogthere = seat->frogthere = false;
        ticker->frogspawner();
    }
    EXPECT_EQ(pond3->frog->asked, 1);
}

TEST_F(GameEventsTest, FrogsComeNineTimesInElevenOutsideTheTutorial) {
    TestHost* seat = host("frogchair", false);
    seat->frog->comes = false;  // refuses, so the host stays free
    // Nine in eleven of 1100 calls is 900. The bounds of 840 and 960 lie more than four standard
    // deviations (about 13 each) from it, so chance alone hardly ever fails the test.
    for (int i = 0; i < 1100; ++i) ticker->frogspawner();
    EXPECT_GT(seat->frog->asked, 840);
    EXPECT_LT(seat->frog->asked, 960);
    // Refused or not, an arrival asked for counts until the next step counts afresh.
    for (int i = 0; i < 5; ++i) {
        const int before = seat->frog->asked;
        ticker->frogspawner();
        // No frog is on screen because the host refuses, so the count equals this call's requests:
        // 1 if a frog was asked for, 0 if not. A value left over from the call before would show
        // here.
        EXPECT_EQ(game->frogs, seat->frog->asked - before);
    }
}

// ------------------------------------------------------------------------ production tick

TEST_F(GameEventsTest, CropsOfAllZonesRipenAtTheirZonesCoefficient) {
    // The tick numbers below count calls to production_tick(), so the ticker's own beat must not
    // add ticks in between.
    hold_cycle();
    GameState& gs = gamestate();
    economix().wetprodcoeff = 2.0;
    economix().bongprodcoeff = 1.5;
    economix().groveprodcoeff = 1.0;
    gs.location = "mangrove";  // crops ripen whichever zone is on screen
    gs.homeobj = {crop("berrybush", 10, 10), crop("reeds2", 10, 19, false), crop("bath", 0, 0),
                  crop("pond3", 0, 0)};
    gs.wetlandobj = {crop("cattails3", 6, 34)};
    gs.billabongobj = {crop("saltbush", 12, 12)};
    gs.mangroveobj = {crop("nipa2", 3, 17)};
    gs.homeobj[2]["objdata"].dict().erase("watered");  // furniture has no "watered"

    struct Ripe { int tick; std::string name; };
    // berrybush 10 / 2: ticks 5, 10, 15, 20; cattails3 6 / 2 -> 3, then 34 / 2 -> 20;
    // saltbush 12 / 1.5: 8, 16; nipa2 3 / 1 -> 3, then 17 / 1 -> 20. Lists in order home,
    // legacy wetland, Billabong, Mangrove.
    const std::vector<Ripe> want = {{3, "cattails3"}, {3, "nipa2"},    {5, "berries"},   {8, "saltbush"},
                                    {10, "berries"},  {15, "berries"}, {16, "saltbush"}, {20, "berries"},
                                    {20, "cattails3"}, {20, "nipa2"}};
    std::vector<Ripe> got;
    for (int tick = 1; tick <= 20; ++tick) {
        production_tick();
        for (const std::string& h : harvests) got.push_back({tick, h});
        harvests.clear();
    }
    // This one has to stop the test on a mismatch, because the loop below indexes got by the size
    // of want.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].tick, want[i].tick) << want[i].name;
        EXPECT_EQ(got[i].name, want[i].name);
    }
    // A dry plant keeps its countdown; ponds and furniture are no crops.
    EXPECT_EQ(timer_of(gs.homeobj[1]), 10);
    // This pond was watered like a crop and had a timer of 0 from the start, yet gave no harvest
    // in 20 ticks. A berrybush with the same numbers ripens on every tick, so the type decides,
    // not the timer.
    EXPECT_EQ(timer_of(gs.homeobj[3]), 0);
    // A ripe crop restarts from its full time at once.
    EXPECT_EQ(timer_of(gs.homeobj[0]), 10);
    EXPECT_EQ(timer_of(gs.wetlandobj[0]), 34);
    EXPECT_EQ(autocollects, 20);
}

TEST_F(GameEventsTest, RipeningEdges) {
    hold_cycle();
    GameState& gs = gamestate();
    economix().wetprodcoeff = 2.0;
    struct Case { const char* what; double timer; int ripetime; bool boost; std::vector<int> ripe_ticks; };
    // Each tick takes the coefficient off the timer, and ripening happens at 0 or below. At 2 per
    // tick, 10 reaches 0 on tick 5. With the boost 10 is past zero on tick 3, as with 4 per tick:
    // 6, 2, -2. The restart is from the full time, without carrying the overshoot, hence 3, 6, 9.
    // A timer at or below 0 ripens on tick 1 and again five ticks later.
    const Case cases[] = {
        {"coefficient 2", 10, 10, false, {5, 10}},
        {"coefficient 2 under the boost", 10, 10, true, {3, 6, 9}},
        {"already at 0", 0, 10, false, {1, 6}},
        {"below 0", -2, 10, false, {1, 6}},
        {"no ripening time", 0, 0, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        gs.homeobj = {crop("berrybush", c.timer, c.ripetime)};
        // The reward is written for every row, also as 0, since the boost from an earlier row
        // would otherwise run on. 60 outlasts the ten ticks of a row.
        gs.update_ad_reward_data("ad_accelerate_production_time", c.boost ? 60 : 0);
        boosts = 0;
        std::vector<int> got;
        for (int tick = 1; tick <= 10; ++tick) {
            production_tick();
            if (!harvests.empty()) got.push_back(tick);
            EXPECT_LE(harvests.size(), 1u) << c.what << ": one harvest per ripening";
            harvests.clear();
        }
        EXPECT_EQ(got, c.ripe_ticks) << c.what;
        EXPECT_EQ(boosts, c.boost ? 10 : 0) << c.what;
    }
}

TEST_F(GameEventsTest, HarvestsArriveTogetherOnTheNextPhysicsStep) {
    hold_cycle();
    GameState& gs = gamestate();
    gs.homeobj = {crop("berrybush3", 1, 14), crop("reeds2", 1, 19)};
    gs.billabongobj = {crop("spinifex2", 0, 19)};
    // The step is called directly, without advancing the tree, so the moment between the timers'
    // restart and the arrival of the harvests can be observed.
    ticker->productionticker();
    EXPECT_TRUE(harvests.empty());
    EXPECT_EQ(timer_of(gs.homeobj[0]), 14);  // restarted before the message goes
    tree->advance(kFrame);
    EXPECT_EQ(harvests, (std::vector<std::string>{"berries3", "reeds2", "spinifex2"}));

    // A message in flight when the ticker goes is lost.
    harvests.clear();
    gs.homeobj = {crop("reeds", 0, 16)};
    ticker->productionticker();
    // The ticker is destroyed here while its message is still waiting, so the pointer must not be
    // used in the rest of the test.
    game->remove_child(ticker).reset();
    tree->advance(kFrame);
    EXPECT_TRUE(harvests.empty());
}

TEST_F(GameEventsTest, RoomInTheHarvestColumn) {
    struct Case {
        const char* what;
        const char* crop;
        const char* column;
        const char* held;
        int quantity;
        std::function<void(std::vector<test::TestSlot*>&)> tweak;
        bool room;
    };
    auto none = [](std::vector<test::TestSlot*>&) {};
    // A slot holds up to 10. There is room if a hidden slot is free, or a visible one holds the
    // same product below 10; a slot being harvested counts for neither. Only the column of the
    // crop's own zone matters, and something that is no crop has no room even in a free column.
    const std::vector<Case> cases = {
        {"free column", "berrybush", "wetlandgrid", nullptr, 0, none, true},
        {"reeds slot at 9", "reeds2", "wetlandgrid", "reeds", 10,
         [](auto& s) { s[4]->quantity = 9; }, true},
        {"all berries at 10", "berrybush", "wetlandgrid", "berries", 10, none, false},
        {"all full of reeds", "berrybush", "wetlandgrid", "reeds", 10, none, false},
        {"a hidden slot", "cattails", "wetlandgrid", "berries", 10,
         [](auto& s) { s[9]->set_visible(false); }, true},
        {"a hidden slot being harvested", "cattails", "wetlandgrid", "berries", 10,
         [](auto& s) { s[9]->set_visible(false); s[9]->harvesting = true; }, false},
        {"berries at 5 being harvested", "berrybush", "wetlandgrid", "berries", 10,
         [](auto& s) { s[0]->quantity = 5; s[0]->harvesting = true; }, false},
        {"full home column, Billabong crop", "saltbush", "wetlandgrid", "berries", 10, none, true},
        {"Billabong column", "niaouli2", "billabonggrid", "niaouli", 10,
         [](auto& s) { s[9]->quantity = 3; }, true},
        {"Mangrove column full", "pandan", "mangrovegrid", "pandan", 10, none, false},
        {"no crop", "bath", "wetlandgrid", nullptr, 0, none, false},
    };
    for (const Case& c : cases) {
        // The slots are shared by all rows, so every column goes back to hidden and empty first.
        // The fill comes next and the tweak last, because the tweaks change single slots of a
        // filled column.
        for (auto& [name, slots] : columns)
            for (test::TestSlot* s : slots) {
                s->set_visible(false);
                s->type.clear();
                s->quantity = 0;
                s->harvesting = false;
            }
        if (c.held) fill_column(c.column, c.held, c.quantity);
        c.tweak(columns[c.column]);
        EXPECT_EQ(ticker->harvestready(c.crop), c.room) << c.what;
    }
}

TEST_F(GameEventsTest, FullColumnAsksForTheAutomaticHarvestInItsOwnZone) {
    hold_cycle();
    GameState& gs = gamestate();
    fill_column("wetlandgrid", "berries", 10);
    fill_column("billabonggrid", "saltbush", 10);
    struct Case { const char* location; const char* type; bool asks; };
    // Asking needs the crop's own zone on screen, as the saltbush rows show. The zone is not
    // enough, though: berrybush2 at home does not ask. In every row the ripe crop brings no
    // harvest.
    const Case cases[] = {
        {"home", "berrybush", true},     {"home", "berrybush2", false}, {"home", "saltbush", false},
        {"billabong", "saltbush", true}, {"billabong", "berrybush", false}, {"mangrove", "saltbush", false},
    };
    for (const Case& c : cases) {
        gs.location = c.location;
        // Both lists are emptied because a row fills only one of them, and a crop left from the
        // row before would ripen in the same tick. The timer of 0 makes the new crop ripe at once.
        gs.homeobj.clear();
        gs.billabongobj.clear();
        (std::string(c.type).find("saltbush") == 0 ? gs.billabongobj : gs.homeobj).push_back(crop(c.type, 0, 10));
        autoharvests = 0;
        production_tick();
        EXPECT_EQ(autoharvests, c.asks ? 1 : 0) << c.location << " " << c.type;
        EXPECT_TRUE(harvests.empty()) << "the crop is lost";
    }
}

TEST_F(GameEventsTest, MiniTutorialHoldsEveryZone) {
    hold_cycle();
    GameState& gs = gamestate();
    gs.tutorial.push_back("minituto-phase2");
    gs.update_ad_reward_data("ad_accelerate_production_time", 30);
    // The hold depends on home having something placed, so this plant is what stops the nipa in
    // the Mangrove too. Both are one tick from ripe, so a tick that got through would show as a
    // harvest.
    gs.homeobj = {crop("berrybush", 1, 10)};
    gs.mangroveobj = {crop("nipa", 1, 14)};
    production_tick();
    EXPECT_TRUE(harvests.empty());
    EXPECT_EQ(timer_of(gs.mangroveobj[0]), 1);
    EXPECT_EQ(autocollects, 0);
    EXPECT_EQ(boosts, 1) << "the production boost still counts down";
    // With nothing placed at home the hold does not apply.
    gs.homeobj.clear();
    production_tick();
    EXPECT_EQ(harvests, std::vector<std::string>{"nipa"});
    EXPECT_EQ(autocollects, 1);
}

}  // namespace
