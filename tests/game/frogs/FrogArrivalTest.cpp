// The arrival draw: the zone's weights without foreign species, the jar's favour, and where a
// roll of 0 to 100 lands.
#include <gtest/gtest.h>

#include "game/core/GameState.h"
#include "game/frogs/FrogArrival.h"

using namespace miravel;
using namespace miravel::frogarrival;

namespace {

const GameState& fresh() {
    static GameState gs;
    return gs;
}

// The species each roll from 0 to 100 gives, as runs: {species, last roll of its run}.
std::vector<std::pair<std::string, int>> runs(const Weights& w) {
    std::vector<std::pair<std::string, int>> out;
    for (int roll = 0; roll <= 100; ++roll) {
        const std::string s = pickspecies(w, roll);
        if (out.empty() || out.back().first != s) out.emplace_back(s, roll);
        else out.back().second = roll;
    }
    return out;
}

}  // namespace

TEST(FrogArrival, HomeMixWithoutAJarSplitsTheRollsSeventyTwentyTen) {
    const Weights w = arrivalweights(fresh().frogmix, "home", "");
    EXPECT_EQ(w, (Weights{{"victulus", 70}, {"doblex", 20}, {"zebra", 10}, {"leopard", 0}}));
    EXPECT_EQ(runs(w), (std::vector<std::pair<std::string, int>>{{"victulus", 70}, {"doblex", 90}, {"zebra", 100}}));
}

TEST(FrogArrival, AJarBendsTheWeightsTowardsItsInsectsEater) {
    struct Case {
        const char* zone;
        const char* insect;
        Weights want;
    };
    const Case cases[] = {
        {"home", "fly", {{"victulus", 89}, {"doblex", 7}, {"zebra", 4}, {"leopard", 0}}},
        // linea lives in the mangrove; the cicada brings it home anyway, last in the order.
        {"home", "cicada", {{"victulus", 56}, {"doblex", 16}, {"zebra", 8}, {"leopard", 0}, {"linea", 20}}},
        {"billabong", "beetle", {{"zebra", 89}, {"leopard", 7}, {"smoky", 4}, {"sparkly", 0}}},
        {"mangrove", "cricket", {{"smoky", 53}, {"sparkly", 39}, {"linea", 8}, {"zarafa", 0}}},
        {"home", "", {{"victulus", 70}, {"doblex", 20}, {"zebra", 10}, {"leopard", 0}}},
        {"home", "moth", {{"victulus", 70}, {"doblex", 20}, {"zebra", 10}, {"leopard", 0}}},
    };
    const GameState& gs = fresh();
    for (const Case& c : cases) {
        const Dictionary& mix = std::string(c.zone) == "home" ? gs.frogmix
                                : std::string(c.zone) == "billabong" ? gs.bongfrogmix
                                                                     : gs.grovefrogmix;
        EXPECT_EQ(arrivalweights(mix, c.zone, c.insect), c.want) << c.zone << " " << c.insect;
    }
}

TEST(FrogArrival, AZoneWhoseOwnSpeciesWeighNothingBringsNoFrog) {
    Dictionary mix = fresh().frogmix;
    for (auto& [species, w] : mix) w = 0;
    mix["smoky"] = 100;  // foreign at home: left out, so home weighs nothing
    EXPECT_TRUE(arrivalweights(mix, "home", "").empty());
    EXPECT_TRUE(arrivalweights(mix, "home", "fly").empty()) << "no division by an empty zone";
    EXPECT_EQ(pickspecies({}, 0), "");

    // One species alone: a jar of its own insect has nothing to take from the others.
    for (auto& [species, w] : mix) w = 0;
    mix["victulus"] = 100;
    EXPECT_EQ(arrivalweights(mix, "home", "fly"), (Weights{{"victulus", 100}, {"doblex", 0}, {"zebra", 0}, {"leopard", 0}}));
}

TEST(FrogArrival, FavouredAndForeignSpeciesByZone) {
    EXPECT_EQ(favouredspecies("stickbug"), "smoky");
    EXPECT_TRUE(isforeign("billabong", "victulus"));
    EXPECT_FALSE(isforeign("billabong", "zebra"));
    EXPECT_TRUE(isforeign("mangrove", "leopard"));
    EXPECT_FALSE(isforeign("moon", "victulus"));
    // A roll the weights do not reach lands nowhere (a mix short of 100).
    EXPECT_EQ(pickspecies({{"victulus", 30}, {"doblex", 0}}, 31), "");
    EXPECT_EQ(pickspecies({{"victulus", 0}, {"doblex", 30}}, 0), "doblex") << "the first positive weight takes 0";
}
