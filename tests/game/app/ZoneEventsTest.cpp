// The zone events on real ponds with scripted draws: each chance at its bound, the insect
// caps, busy ponds, the tutorial, weeds and moles, the fly-overs, the tumbleweed, the crab,
// the night fireflies, the photo camera, and the things a zone does not have.
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "tests/game/app/ZoneEventsFixture.h"

using namespace miravel;
using miravel::test::g_started;
using miravel::test::StandInInsect;
using miravel::test::ZoneEventsFixture;

namespace {

using ZoneEventsTest = ZoneEventsFixture;
using Strings = std::vector<std::string>;
using Ints = std::vector<int>;

// A random point of the events: whole numbers, x 50..2950, y 50..1950.
bool in_zone(mv::Vector2 p) {
    // Comparing a coordinate with its int cast rejects fractions: 50 passes, 50.5 does not.
    return p.x >= 50 && p.x <= 2950 && p.y >= 50 && p.y <= 1950 && p.x == int(p.x) && p.y == int(p.y);
}

// Walks the insect draw over both sides of its bound. The 5 in front brings neither weed nor mole
// and the 20 at the end no fly-over, so an insect is the one thing that can start.
TEST_F(ZoneEventsTest, InsectChanceOnePondAtItsBound) {
    std::vector<WetlandObject*> ponds = makeponds(1);
    struct Case {
        Ints draws;  // 15: weed or mole, 10: the insect, 20: fly-overs
        int insects;
    } cases[] = {
        {{5, 6, 20}, 1},  // 6 of 10 is below 7
        {{5, 7, 20}, 0},  // 7 is not
        {{5, 0, 20}, 1},
        {{5, 10, 20}, 0},
    };
    for (const Case& c : cases) {
        // Both the flag and the count must go back: one pond has a cap of 1, so an insect left
        // from the case before would keep the draw of 10 from being asked at all.
        for (WetlandObject* p : ponds) p->hasinsect = false;
        counters->insects = 0;
        g_started.clear();
        runzone("home", c.draws);
        // The asked list is checked as well as the outcome, because a draw too many or too few
        // would shift the scripted values onto the wrong chances.
        EXPECT_EQ(script.asked, (Ints{15, 10, 20})) << c.draws[1];  // one pond: no pick is drawn
        EXPECT_EQ(counters->insects, c.insects) << c.draws[1];
        EXPECT_EQ(withinsect(ponds), c.insects) << c.draws[1];
        EXPECT_EQ(g_started, c.insects ? Strings{"insect"} : Strings{}) << c.draws[1];
    }
}

// The contract with the insect, the same in every zone: a child "insect" of the pond at its
// InsectPos, the pond's hasinsect set, spawninsect called once, one more on Game.insects.
TEST_F(ZoneEventsTest, InsectIsPutOnThePickedPondInEveryZone) {
    // Three ponds allow one insect and make the pick a draw of 0 to 2. Each zone has its own order
    // of draws: home asks 15, 10, the pick, 20; the billabong starts at the 10; the mangrove asks
    // 15 for the crab, then 10 and the pick.
    std::vector<WetlandObject*> ponds = makeponds(3);
    struct Case {
        const char* zone;
        Ints draws;
        size_t pick;
    } cases[] = {{"home", {5, 0, 2, 20}, 2}, {"billabong", {0, 1, 20}, 1}, {"mangrove", {15, 0, 0}, 0}};
    for (const auto& [zone, draws, pick] : cases) {
        for (WetlandObject* p : ponds) {
            // The ponds are shared by the three zones, so the old insect is freed along with its
            // flag. Otherwise the lookup by name below could find the insect of an earlier zone.
            p->hasinsect = false;
            if (mv::Node* old = p->get_node("insect")) p->remove_and_free(old);
        }
        counters->insects = 0;
        runzone(zone, draws);
        WetlandObject* picked = ponds[pick];
        auto* insect = dynamic_cast<StandInInsect*>(picked->get_node("insect"));
        ASSERT_NE(insect, nullptr) << zone;
        EXPECT_EQ(insect->get_parent(), picked) << zone;
        // Both positions are relative to the pond, since the insect and InsectPos are its
        // children, so they can be compared directly.
        EXPECT_EQ(insect->get_position(), picked->get_node_as<mv::Node2D>("InsectPos")->get_position()) << zone;
        EXPECT_EQ(insect->spawned, 1) << zone;
        EXPECT_TRUE(picked->hasinsect) << zone;
        EXPECT_EQ(withinsect(ponds), 1) << zone;
        EXPECT_EQ(counters->insects, 1) << zone;
    }
}

TEST_F(ZoneEventsTest, InsectCapFollowsThePondCount) {
    EXPECT_EQ(ZoneEvents::insectcap(0), 0);
    // The cap is one insect for each started group of three ponds, up to 4: 4 ponds make two
    // groups and allow 2, 10 ponds make four and allow 4, and 14 ponds still allow 4.
    const std::pair<int, int> table[] = {{1, 1}, {3, 1}, {4, 2}, {6, 2}, {7, 3}, {9, 3}, {10, 4}, {14, 4}};
    for (auto [count, cap] : table) EXPECT_EQ(ZoneEvents::insectcap(static_cast<size_t>(count)), cap) << count;

    // On real ponds, with every chance taken and the pick walking over the ponds: the cap holds.
    std::vector<WetlandObject*> ponds;
    int pick = 0;
    // The draws are told apart by their bound alone. This works because the ponds number 3, 4 and
    // 10 here, which gives picks bounded by 2, 3 and 9; with 11 ponds the pick would be asked as
    // 10 and be taken for the insect chance.
    events->dice = [&](int n) {
        if (n == 10) return 0;                              // the insect chance
        if (n == 15 || n == 20) return n;                   // no weed, mole or fly-over
        return pick++ % (n + 1);                            // the pond
    };
    for (auto [count, cap] : {std::pair{3, 1}, std::pair{4, 2}, std::pair{10, 4}}) {
        // Adds just the ponds still lacking: 3, then 1, then 6. The second argument carries the
        // numbering on, so new ponds do not land on the spots of earlier ones.
        for (WetlandObject* p : makeponds(count - static_cast<int>(ponds.size()), static_cast<int>(ponds.size())))
            ponds.push_back(p);
        for (WetlandObject* p : ponds) p->hasinsect = false;
        counters->insects = 0;
        for (const char* zone : {"home", "billabong"}) {
            // The billabong run uses the same ponds as the home run, so they are emptied again;
            // otherwise the cap would be met before its first turn.
            for (WetlandObject* p : ponds) p->hasinsect = false;
            counters->insects = 0;
            gamestate().location = zone;
            // Each turn adds one insect at most. The pick moves on by one pond a turn, so even the
            // cap of 4 is reached after four turns, and the remaining 26 try to go past it.
            for (int i = 0; i < 30; ++i) zone == std::string("home") ? events->wetlandevents() : events->bongevents();
            EXPECT_EQ(counters->insects, cap) << count << " ponds, " << zone;
            EXPECT_EQ(withinsect(ponds), cap) << count << " ponds, " << zone;
        }
    }
}

// A pond that holds a frog, an insect or an animal can still be picked, but then nothing comes
// that turn. The pick is not drawn again and does not slide to the free pond.
TEST_F(ZoneEventsTest, BusyPondWastesTheTurn) {
    std::vector<WetlandObject*> ponds = makeponds(2);
    struct Case {
        const char* busy;
        void (*set)(WetlandObject&);
    } cases[] = {
        {"frog", [](WetlandObject& p) { p.frogthere = true; }},
        {"insect", [](WetlandObject& p) { p.hasinsect = true; }},
        {"animal", [](WetlandObject& p) { p.hasanimal = true; }},
    };
    for (const Case& c : cases) {
        for (WetlandObject* p : ponds) p->frogthere = p->hasinsect = p->hasanimal = false;
        // The count stays 0 even in the case where the busy pond has its insect flag set. With a
        // count of 1 the cap for two ponds would be met, and the run would never get to the pick.
        counters->insects = 0;
        c.set(*ponds[0]);
        g_started.clear();
        runzone("home", {5, 0, 0, 20});  // picks the busy pond
        EXPECT_EQ(script.asked, (Ints{15, 10, 1, 20})) << c.busy;
        EXPECT_FALSE(ponds[1]->hasinsect) << c.busy << ": no second pond is tried";
        EXPECT_EQ(ponds[1]->get_node("insect"), nullptr) << c.busy;
        EXPECT_TRUE(g_started.empty()) << c.busy;
        // The same draws with pick 1 show that it was the busy pond, and not some other condition,
        // that stopped the first run.
        runzone("home", {5, 0, 1, 20});  // the free one
        EXPECT_TRUE(ponds[1]->hasinsect) << c.busy;
        // The next case expects no insect node on this pond, and the reset at the top of the loop
        // clears flags, not nodes.
        if (mv::Node* i = ponds[1]->get_node("insect")) ponds[1]->remove_and_free(i);
    }
}

// Sets a dry pond and a carried one against a placed and watered one, and reads from the draws
// asked which of them were counted.
TEST_F(ZoneEventsTest, OnlyPlacedWateredPondsCount) {
    std::vector<WetlandObject*> ponds = makeponds(1);
    auto* carried = carry("pond2", lattice(46, 4));  // not placed
    ASSERT_NE(carried, nullptr);
    // The draw of 15 is taken under the status "game", so the status is put in place after the
    // carrying.
    gamestate().gamestatus = "game";
    ponds[0]->watered = false;
    // The two zeros would allow an insect and a fly-over, but they are never read, since the run
    // ends after the first draw.
    runzone("home", {10, 0, 0});
    EXPECT_EQ(script.asked, (Ints{15})) << "no pond: the home events stop after weeds and moles";
    EXPECT_FALSE(carried->hasinsect);
    ponds[0]->watered = true;
    runzone("home", {5, 0, 20});
    // If the carried pond counted too, a pick bounded by 1 would stand between the 10 and the 20.
    EXPECT_EQ(script.asked, (Ints{15, 10, 20}));
    EXPECT_TRUE(ponds[0]->hasinsect);
    EXPECT_FALSE(carried->hasinsect);
}

// Steps 11 and 12 are the two sides of the bound. The same pond gets no insect at home on step 11,
// gets one in the billabong on that step, and gets one at home on step 12.
TEST_F(ZoneEventsTest, TutorialHoldsHomeInsectsUntilStep12) {
    std::vector<WetlandObject*> ponds = makeponds(1);
    GameState& gs = gamestate();
    gs.tutorialON = true;
    gs.tutosteps = 11;
    runzone("home", {5, 20});
    EXPECT_EQ(script.asked, (Ints{15, 20})) << "cap 0: no insect draw, and the events go on";
    EXPECT_EQ(counters->insects, 0);
    runzone("billabong", {0, 20});  // the tutorial cap is the home zone's
    EXPECT_EQ(counters->insects, 1);
    // The billabong's insect has to go, or the cap of 1 would already be met and the home run
    // would ask no insect draw.
    ponds[0]->hasinsect = false;
    counters->insects = 0;
    gs.tutosteps = 12;
    runzone("home", {5, 0, 20});
    EXPECT_EQ(counters->insects, 1);
}

// One draw of 15 decides both: 10 brings the mole, on day 1 as well, while 0 and 1 bring a weed
// from day 2 on. With 40 weeds or under the photo camera the draw is not taken, so no mole comes
// either. No ponds are placed, which ends each run after this step.
TEST_F(ZoneEventsTest, WeedsAndMolesAtHome) {
    GameState& gs = gamestate();
    struct Case {
        int d15;  // -1: no draw of 15 is taken
        int day;
        size_t weeds;
        bool molerunning;
        const char* status;
        const char* comes;  // "weed", "Mole" or ""
    } cases[] = {
        {10, 1, 0, false, "game", "Mole"},  {10, 2, 39, false, "game", "Mole"}, {10, 2, 0, true, "game", ""},
        {0, 2, 0, false, "game", "weed"},   {1, 2, 0, false, "game", "weed"},   {1, 2, 39, false, "game", "weed"},
        {0, 1, 0, false, "game", ""},       {1, 1, 0, false, "game", ""},       {2, 2, 0, false, "game", ""},
        {9, 2, 0, false, "game", ""},       {11, 2, 0, false, "game", ""},      {15, 2, 0, false, "game", ""},
        {-1, 2, 40, false, "game", ""},     {-1, 2, 41, false, "game", ""},     {-1, 2, 0, false, "photocam", ""},
    };
    for (const Case& c : cases) {
        const std::string row = std::to_string(c.d15) + " day " + std::to_string(c.day) + " weeds " +
                                std::to_string(c.weeds) + " " + c.status;
        gs.dayingame = c.day;
        gs.weeds.clear();
        // Fills the list up to the wanted length; 39 and 40 are the two sides of the weed limit.
        for (size_t i = 0; i < c.weeds; ++i) gs.weeds.push_back(Dictionary{{"type", "weeds"}});
        gs.currentevents.clear();
        if (c.molerunning) gs.currentevents.push_back("mole");
        gs.gamestatus = c.status;
        // The point (0, 0) lies outside the range that in_zone accepts, so the check below passes
        // only if the mole was moved for this run.
        mole->set_position({0, 0});
        // Weeds of earlier cases are freed, because the check below expects to find exactly one.
        for (mv::Node* w : wetland->find_children_containing("Weeds")) wetland->remove_and_free(w);
        g_started.clear();
        // With an empty script a draw would still be noted in asked, so a draw that should not
        // happen shows up in the next check.
        runzone("home", c.d15 < 0 ? Ints{} : Ints{c.d15});
        EXPECT_EQ(script.asked, c.d15 < 0 ? Ints{} : Ints{15}) << row;  // no pond: nothing further
        EXPECT_EQ(g_started, *c.comes ? Strings{c.comes} : Strings{}) << row;
        if (std::string(c.comes) == "Mole") {
            EXPECT_TRUE(in_zone(mole->get_position())) << row;
        }
        if (std::string(c.comes) == "weed") {
            std::vector<mv::Node*> weeds = wetland->find_children_containing("Weeds");
            ASSERT_EQ(weeds.size(), 1u) << row;
            auto* weed = dynamic_cast<mv::Node2D*>(weeds[0]);
            EXPECT_TRUE(in_zone(weed->get_position())) << row;
        }
    }
}

// A draw of 20 from 0 to 3 opens a fly-over, and a draw of 4 then chooses it: 0 and 1 the leaves,
// 2 nothing, 3 the heron, 4 a heron on a big pond. Leaves or a heron still visible are not started
// again, though the draws are spent.
TEST_F(ZoneEventsTest, FlyOversAtHome) {
    makeponds(1);
    counters->insects = 1;  // the cap is met: no insect draw
    auto* wl = wetland;
    // Two of the three are of the kind that takes a pond heron, with another kind between them.
    // The pick is therefore bounded by 1, and pick 1 must skip the middle pond and reach the last.
    for (const char* type : {"megapond3", "megapond1", "megapond3"}) {
        auto* big = wl->add_child(std::make_unique<miravel::test::StandInMegapond>(type));
        big->create_child<miravel::test::StandInPondHeron>();
    }
    // All three are created as "megapond", so the name is read back from the tree after adding
    // instead of being assumed.
    const std::string second = wl->get_child(wl->get_child_count() - 1)->name();
    struct Case {
        Ints draws;  // 15, 20, 4 and for the pond heron the pick
        bool shown;  // the leaves or the heron still crossing
        Strings comes;
        Ints asked;
    } cases[] = {
        {{5, 3, 0}, false, {"leaves"}, {15, 20, 4}},
        {{5, 3, 1}, false, {"leaves"}, {15, 20, 4}},
        {{5, 0, 1}, true, {}, {15, 20, 4}},
        {{5, 3, 3}, false, {"heron"}, {15, 20, 4}},
        {{5, 3, 3}, true, {}, {15, 20, 4}},
        {{5, 3, 2}, false, {}, {15, 20, 4}},
        {{5, 3, 4, 1}, false, {"pondheron:" + second}, {15, 20, 4, 1}},
        {{5, 4}, false, {}, {15, 20}},
        {{5, 20}, false, {}, {15, 20}},
    };
    for (const Case& c : cases) {
        leaves->set_visible(c.shown);
        heron->set_visible(c.shown);
        g_started.clear();
        // The height of a flight is not among the draws asked, so the ticker's own generator is
        // seeded alike for each case to keep the runs repeatable.
        ticker->randomgen.seed(7);
        runzone("home", c.draws);
        EXPECT_EQ(script.asked, c.asked) << c.draws[1] << "/" << c.draws.back();
        ASSERT_EQ(g_started.size(), c.comes.size()) << c.draws[1] << "/" << c.draws.back();
        if (c.comes.empty()) continue;
        const std::string& got = g_started[0];
        // The table leaves the height out, so just the part before the colon is compared:
        // "leaves:700" counts as "leaves".
        EXPECT_EQ(got.substr(0, got.find(':')), c.comes[0].substr(0, c.comes[0].find(':')));
        if (c.comes[0].rfind("pondheron", 0) == 0) {
            // Here the part after the colon is the pond's name and not a height, so the whole
            // entry has to match.
            EXPECT_EQ(got, c.comes[0]);
        } else {
            const int y = std::stoi(got.substr(got.find(':') + 1));
            EXPECT_GE(y, 500);
            EXPECT_LE(y, 1800);
        }
    }
    // Without a megapond3 the pond heron's turn passes with no pick drawn.
    for (mv::Node* n : wl->find_children_containing("megapond")) wl->remove_and_free(n);
    // The 0 and the 4 lead to the pond heron as before, but with no pond to choose from the list
    // of draws ends at the 4.
    runzone("home", {5, 0, 4});
    EXPECT_EQ(script.asked, (Ints{15, 20, 4}));
}

// Shows where each zone stops for want of a pond: home after its weed and mole draw, the billabong
// before its first draw, the mangrove after the crab.
TEST_F(ZoneEventsTest, NoPondMeansNoFlyOverOrTumbleweedButACrab) {
    runzone("home", {5, 0, 0});
    EXPECT_EQ(script.asked, (Ints{15}));
    runzone("billabong", {0, 0});
    EXPECT_TRUE(script.asked.empty());
    g_started.clear();
    runzone("mangrove", {0});
    EXPECT_EQ(script.asked, (Ints{15}));
    EXPECT_EQ(g_started, Strings{"Crab"});
}

// Two draws must both succeed: 0 to 19 of 20, then 0 to 2 of 3. A tumbleweed already under way
// still uses up both draws but starts no second one, while the photo camera keeps them from being
// asked.
TEST_F(ZoneEventsTest, TumbleweedInTheBillabong) {
    makeponds(1);
    // One pond allows one insect, so this count meets the cap and the scripts can start at the
    // draw of 20.
    counters->insects = 1;
    GameState& gs = gamestate();
    struct Case {
        Ints draws;  // 20 then 3 (the insect draw is not taken: the cap is met)
        bool running;
        const char* status;
        bool comes;
        Ints asked;
    } cases[] = {
        {{19, 2}, false, "game", true, {20, 3}},    {{0, 0}, false, "game", true, {20, 3}},
        {{20, 0}, false, "game", false, {20}},      {{0, 3}, false, "game", false, {20, 3}},
        {{0, 0}, true, "game", false, {20, 3}},     {{0, 0}, false, "photocam", false, {}},
    };
    for (const Case& c : cases) {
        gs.currentevents.clear();
        if (c.running) gs.currentevents.push_back("tumbleweed");
        gs.gamestatus = c.status;
        g_started.clear();
        runzone("billabong", c.draws);
        EXPECT_EQ(script.asked, c.asked) << c.draws[0] << "/" << c.draws[1];
        EXPECT_EQ(g_started, c.comes ? Strings{"tumbleweed"} : Strings{}) << c.draws[0] << "/" << c.draws[1];
        if (c.comes) {
            EXPECT_TRUE(in_zone(tumbleweed->from));
        }
    }
}

// The order in g_started is the point here: the crab's draw and start come before the insect's. A
// single pond needs no pick, so two draws are enough.
TEST_F(ZoneEventsTest, CrabInTheMangroveComesBeforeTheInsect) {
    std::vector<WetlandObject*> ponds = makeponds(1);
    GameState& gs = gamestate();
    g_started.clear();
    runzone("mangrove", {14, 0});
    EXPECT_EQ(script.asked, (Ints{15, 10}));
    EXPECT_EQ(g_started, (Strings{"Crab", "insect"}));
    EXPECT_TRUE(in_zone(crab->get_position()));

    gs.currentevents.push_back("crab");  // while it shows, no second crab
    g_started.clear();
    runzone("mangrove", {0});
    // The insect from the first run is still counted and meets the cap, which is why no draw of 10
    // follows the crab's.
    EXPECT_EQ(script.asked, (Ints{15}));
    EXPECT_TRUE(g_started.empty());
    runzone("mangrove", {15});
    EXPECT_TRUE(g_started.empty());

    mv::array_erase(gs.currentevents, "crab");  // gone: another in 15 of 16 draws
    int crabs = 0;
    // Goes through all 16 results of the draw once; 0 to 14 bring the crab and 15 does not. The
    // comparison adds 1 when a crab and nothing else started.
    for (int d = 0; d <= 15; ++d) {
        g_started.clear();
        runzone("mangrove", {d});
        crabs += g_started == Strings{"Crab"};
    }
    EXPECT_EQ(crabs, 15);
}

// Calls the firefly step directly, without a zone. It needs the tech, an hour from 21 to 4 and a
// draw below 10 of 20; the cases at 20:59, 21:00, 4:59 and 5:00 stand on both sides of the night.
TEST_F(ZoneEventsTest, NightFireflies) {
    GameState& gs = gamestate();
    struct Case {
        bool tech;
        int hour, minutes;
        Ints draws;
        bool running;
        bool comes;
    } cases[] = {
        {true, 20, 59, {0}, false, false}, {true, 21, 0, {0}, false, true},  {true, 23, 59, {9}, false, true},
        {true, 0, 0, {0}, false, true},    {true, 4, 59, {0}, false, true},  {true, 5, 0, {0}, false, false},
        {true, 12, 0, {0}, false, false},  {false, 22, 0, {0}, false, false}, {true, 22, 0, {10}, false, false},
        {true, 22, 0, {20}, false, false}, {true, 22, 0, {0}, true, false},
    };
    for (const Case& c : cases) {
        const std::string row = std::to_string(c.hour) + ":" + std::to_string(c.minutes) + " tech " +
                                std::to_string(c.tech) + " draw " + std::to_string(c.draws[0]);
        gs.tech.clear();
        if (c.tech) gs.tech.push_back("fireflies");
        gs.hour = c.hour;
        gs.minutes = c.minutes;
        gs.currentevents.clear();
        if (c.running) gs.currentevents.push_back("firefly");
        g_started.clear();
        script.reset(c.draws);
        events->fireflyevents();
        EXPECT_EQ(g_started, c.comes ? Strings{"firefly"} : Strings{}) << row;
        // Fireflies already flying are left out of this condition on purpose: their case still
        // asks the draw and merely starts nothing.
        const bool drawn = c.tech && (c.hour < 5 || c.hour > 20);
        EXPECT_EQ(script.asked, drawn ? Ints{20} : Ints{}) << row;
    }
}

// Through the ticker's fifth step: the fireflies come after the zone's events, even when
// these stopped for want of a pond.
TEST_F(ZoneEventsTest, FirefliesAfterStoppedZoneEvents) {
    // No ponds are made, so each zone's events break off early. The last value of each script, 0,
    // is the firefly's and lets it come.
    GameState& gs = gamestate();
    gs.tech.push_back("fireflies");
    gs.hour = 22;
    const std::pair<const char*, Ints> zones[] = {{"home", {15, 0}}, {"billabong", {0}}, {"mangrove", {15, 0}}};
    for (const auto& [zone, draws] : zones) {
        gs.location = zone;
        script.reset(draws);  // no weed, mole or crab; the firefly's draw
        g_started.clear();
        // The zone events belong to the fifth step, so a counter of 4 makes the next call run
        // them; the counter is back at 0 afterwards.
        ticker->eventcounter = 4;
        ticker->gameevents();
        EXPECT_EQ(g_started, Strings{"firefly"}) << zone;
        // All scripted values were used, so the firefly's 0 was not taken by an earlier draw nor
        // left over.
        EXPECT_EQ(script.next, draws.size()) << zone;
        EXPECT_EQ(ticker->eventcounter, 0);
    }
}

TEST_F(ZoneEventsTest, PhotoCameraLetsOnlyInsectsAndFirefliesCome) {
    makeponds(1);
    GameState& gs = gamestate();
    gs.tech.push_back("fireflies");
    gs.hour = 23;
    // The answer 10 to a draw of 15 brings the mole at home and the crab in the mangrove; 0 passes
    // the other chances and chooses the leaves among the fly-overs.
    events->dice = [](int n) { return n == 15 ? 10 : 0; };  // every chance taken, the mole too
    const std::pair<const char*, Strings> zones[] = {
        {"home", {"Mole", "insect", "leaves", "firefly"}},
        {"billabong", {"insect", "tumbleweed", "firefly"}},
        {"mangrove", {"Crab", "insect", "firefly"}},
    };
    for (const char* status : {"game", "photocam"}) {
        for (const auto& [zone, all] : zones) {
            gs.gamestatus = status;
            gs.location = zone;
            // Count and flags are cleared for each run, since one pond holds one insect and the
            // next zone would otherwise get none.
            counters->insects = 0;
            for (auto& p : events->ponds) p->hasinsect = false;
            g_started.clear();
            ticker->eventcounter = 4;
            ticker->gameevents();
            // The table lists what comes in the normal game; for the photo camera the same list is
            // cut down to insects and fireflies, with their order kept.
            Strings want = all;
            if (std::string(status) == "photocam") std::erase_if(want, [](const std::string& s) {
                return s != "insect" && s != "firefly";
            });
            // Cuts off the height of the leaves, which is not scripted, so that the entries can be
            // compared with the table.
            for (std::string& s : g_started) s = s.substr(0, s.find(':'));
            EXPECT_EQ(g_started, want) << status << " " << zone;
        }
    }
}

// While this phase is listed and the satchel edition is on, the home events end before their first
// draw. The script would have brought a mole and an insect, as the second run shows once the
// edition is switched off.
TEST_F(ZoneEventsTest, MinitutorialPhaseTwoHoldsHomeInTheSatchelEdition) {
    makeponds(1);
    GameState& gs = gamestate();
    gs.tutorial.push_back("minituto-phase2");
    runzone("home", {10, 0, 0});
    EXPECT_TRUE(script.asked.empty());
    EXPECT_TRUE(g_started.empty());
    gs.satchelversion = false;
    runzone("home", {10, 0, 20});
    EXPECT_EQ(g_started, (Strings{"Mole", "insect"}));
}

// A zone without the insect's scene, the weed's, the animals or the props: every chance taken
// for 20 cycles says what is missing once, and once again after the next zone load.
TEST_F(ZoneEventsTest, MissingThingsSayItOncePerZoneLoad) {
    for (const char* key : kStandIns) mv::SceneRegistry::remove(key);
    for (mv::Node* n : {static_cast<mv::Node*>(mole), static_cast<mv::Node*>(crab)})
        n->get_parent()->remove_and_free(n);
    mv::Node* pool = tree->get_node("Game/Level/Pool");
    // The loop walks a copy of the children, because each removal changes the pool's own list.
    for (mv::Node* n : std::vector<mv::Node*>(pool->get_children())) pool->remove_and_free(n);
    makeponds(1);
    GameState& gs = gamestate();
    int hometurn = 0;
    // The turn count goes up at the draw of 15, before the draw of 4 of the same run. The first
    // home turn thus tries the weed and then the leaves, the second the mole and then the heron,
    // so 20 cycles reach each of the four ten times.
    events->dice = [&](int n) {
        if (gs.location != "home") return 0;
        if (n == 15) return (hometurn++ % 2) ? 10 : 0;  // weed and mole by turns
        if (n == 4) return (hometurn % 2) ? 0 : 3;       // leaves and heron by turns
        return 0;
    };
    mv::ConsoleCapture console;
    for (int round = 0; round < 2; ++round) {
        // Each round counts its own lines, so messages from the first must not be left in the
        // second.
        console.clear();
        for (int i = 0; i < 20; ++i) {
            for (const char* zone : {"home", "billabong", "mangrove"}) {
                gs.location = zone;
                ticker->eventcounter = 4;
                ticker->gameevents();
            }
        }
        Strings said;
        for (const std::string& l : console.lines())
            if (l.rfind("zone events: ", 0) == 0) said.push_back(l);
        // Seven things are missing, and the insect scene is missed in all three zones yet reported
        // once, so the memory of what was said is shared by the zones.
        EXPECT_EQ(said.size(), 7u) << "round " << round;
        for (const char* what : {"insect scene", "weed scene", "Mole", "Crab", "Leaves", "Heron", "Tumbleweed"}) {
            int lines = 0;
            for (const std::string& l : said) lines += l.find(what) != std::string::npos;
            EXPECT_EQ(lines, 1) << what << " round " << round;
        }
        // A failed insect must leave neither a flag nor a count behind; otherwise the pond would
        // look busy and the cap would seem met with no insect there.
        for (auto& p : events->ponds) EXPECT_FALSE(p->hasinsect);
        EXPECT_EQ(counters->insects, 0);
        // The signal makes the events forget what they have reported, so the second round expects
        // the same seven lines again.
        gs.loadingscreen.emit(true);  // the next zone load
    }
}

}  // namespace
