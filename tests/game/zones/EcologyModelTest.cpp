// The ecology model against hand-computed zones, with the capture of each piece from the real
// item table (pond1 10, pond3 20, pond14 55, megapond2 50, megapond5 110, berrybush 15,
// berrybush2 30, berrybush3 45, reeds 20, cattails 25, cattails2 50, saltbush 25, spinifex2 60,
// niaouli 35, nipa2 70, rhizophora2 80, pandan 45 tons).
#include <string>
#include <vector>

#include "game/core/GameState.h"
#include "game/zones/Economix.h"
#include "tests/game/GameFixture.h"

using namespace miravel;

namespace {

class EcologyModelTest : public test::GameFixture {
protected:
    static void place(Array& list, const std::vector<std::pair<const char*, int>>& pieces) {
        for (auto [type, count] : pieces)
            for (int i = 0; i < count; ++i)
                list.push_back(
                    Dictionary{{"type", type}, {"position", Vector2(i * 60.0, 0)}, {"objdata", Dictionary{}}});
    }
    static void expect_mix(const Dictionary& mix, const std::vector<std::pair<const char*, int>>& want) {
        for (auto [name, share] : want) EXPECT_EQ(mix[name].as_int(), share) << name;
        int64_t sum = 0;
        for (const auto& [name, share] : mix) sum += share.as_int();
        EXPECT_EQ(sum, 100);
    }
    // Balance 100 from one piece of each kind, with the capture spread over them as asked.
    static void even_home(int tons) {
        GameState& gs = gamestate();
        economix().wetlanddata();  // loads the item figures first, so they can be replaced
        for (const char* t : {"cattails", "berrybush", "reeds"}) economix().cocapture[t] = tons / 4;
        economix().cocapture["pond1"] = tons - 3 * (tons / 4);
        gs.homeobj.clear();
        place(gs.homeobj, {{"cattails", 1}, {"berrybush", 1}, {"reeds", 1}, {"pond1", 1}});
    }
};

TEST_F(EcologyModelTest, HomeWetlandWorkedExample) {
    GameState& gs = gamestate();
    place(gs.homeobj, {{"pond1", 4}, {"berrybush2", 2}, {"reeds", 4}, {"cattails2", 2}, {"bath", 3}});
    economix().wetlanddata();
    // Weights: ponds 4 x 1, berries 2 x 2, reeds 4 x 1, cattails 2 x 2: 16 in all, 25 % each,
    // balance 100. The bath is no vegetation.
    Economix& eco = economix();
    EXPECT_EQ(eco.vegetation["ponds"].as_int(), 4);
    EXPECT_EQ(eco.vegetation["berries"].as_int(), 4);
    EXPECT_EQ(eco.vegetation["reeds"].as_int(), 4);
    EXPECT_EQ(eco.vegetation["cattails"].as_int(), 4);
    EXPECT_EQ(gs.biodiv, 100);
    // Capture 4 x 10 + 2 x 30 + 4 x 20 + 2 x 50 = 280 t; 28000 / 700.1 = 39.99 -> 39 %.
    EXPECT_EQ(eco.COperveg["ponds"].as_float(), 40);
    EXPECT_EQ(eco.COperveg["cattails"].as_float(), 100);
    EXPECT_EQ(gs.COcapture, 280);
    // Score 39 x 100 / 100 = 39; coefficient 2 - 0.39 = 1.61.
    EXPECT_EQ(gs.bioscore, 39);
    EXPECT_NEAR(eco.wetprodcoeff, 1.61, 1e-9);
    // doblex 20 + 39 x 5 / 100 = 21.95 -> 22; zebra 10 + 39 x 15 / 100 = 15.85 -> 16;
    // leopard 39 x 25 / 100 = 9.75 -> 10; victulus the rest, 52. Other zones' species 0.
    expect_mix(gs.frogmix, {{"victulus", 52}, {"doblex", 22}, {"zebra", 16}, {"leopard", 10}, {"smoky", 0},
                            {"sparkly", 0}, {"linea", 0}, {"zarafa", 0}});
    expect_mix(gs.insectmix, {{"fly", 52}, {"caterpillar", 22}, {"beetle", 16}, {"dragonfly", 10}});
}

TEST_F(EcologyModelTest, BillabongWorkedExample) {
    GameState& gs = gamestate();
    gs.tech.push_back("billabong");
    place(gs.billabongobj, {{"saltbush", 2}, {"spinifex2", 1}, {"niaouli", 2}, {"pond3", 1}});
    EXPECT_TRUE(economix().billabongdata());
    // Weights 2, 2, 2, 1 (total 7): shares 200/7 = 28, 28, 28 and 100/7 = 14;
    // balance 100 - (3 + 3 + 3 + 11) = 80.
    EXPECT_EQ(economix().vegetation["spinifex"].as_int(), 2);
    EXPECT_EQ(economix().vegetation["bongponds"].as_int(), 1);
    EXPECT_EQ(gs.bongbiodiv, 80);
    // Capture 2 x 25 + 60 + 2 x 35 + 20 = 200 t; 20000 / 500 = 40 %; score 40 x 80 / 100 = 32.
    EXPECT_EQ(gs.bongcapture, 200);
    EXPECT_EQ(gs.bongscore, 32);
    EXPECT_NEAR(economix().bongprodcoeff, 1.68, 1e-9);
    // leopard 20 + 1.6 -> 22, smoky 10 + 4.8 -> 15, sparkly 8, zebra 55.
    expect_mix(gs.bongfrogmix, {{"zebra", 55}, {"leopard", 22}, {"smoky", 15}, {"sparkly", 8}, {"victulus", 0},
                                {"doblex", 0}, {"linea", 0}, {"zarafa", 0}});
    expect_mix(gs.bonginsectmix, {{"beetle", 55}, {"dragonfly", 22}, {"stickbug", 15}, {"cricket", 8}});
}

TEST_F(EcologyModelTest, MangroveWorkedExample) {
    GameState& gs = gamestate();
    gs.tech.push_back("mangrove");
    place(gs.mangroveobj, {{"nipa2", 1}, {"rhizophora2", 1}, {"pandan", 2}, {"megapond5", 1}, {"frogchair", 1}});
    EXPECT_TRUE(economix().mangrovedata());
    // Weights 2, 2, 2, 2: balance 100. Capture 70 + 80 + 2 x 45 + 110 = 350 t; 35000 / 500 = 70 %.
    EXPECT_EQ(gs.grovebiodiv, 100);
    EXPECT_EQ(gs.grovecapture, 350);
    EXPECT_EQ(gs.grovescore, 70);
    EXPECT_NEAR(economix().groveprodcoeff, 1.3, 1e-9);
    // Every half rounds away from zero: sparkly 23.5 -> 24, linea 20.5 -> 21, zarafa 17.5 -> 18.
    expect_mix(gs.grovefrogmix, {{"smoky", 37}, {"sparkly", 24}, {"linea", 21}, {"zarafa", 18}, {"victulus", 0},
                                 {"doblex", 0}, {"zebra", 0}, {"leopard", 0}});
    expect_mix(gs.groveinsectmix, {{"stickbug", 37}, {"cricket", 24}, {"cicada", 21}, {"jewelbug", 18}});
}

TEST_F(EcologyModelTest, MixAndCoefficientByScore) {
    struct Row { int score, p1, p2, p3, p4; double coeff; };
    const Row rows[] = {{0, 70, 20, 10, 0, 2},     {10, 64, 21, 12, 3, 2},    {11, 64, 21, 12, 3, 1.89},
                        {20, 61, 21, 13, 5, 1.8},  {25, 59, 21, 14, 6, 1.75}, {40, 52, 22, 16, 10, 1.6},
                        {49, 49, 22, 17, 12, 1.51}, {50, 46, 23, 18, 13, 1.5}, {75, 36, 24, 21, 19, 1.25},
                        {99, 25, 25, 25, 25, 1.01}, {100, 25, 25, 25, 25, 1.0}};
    for (const Row& r : rows) {
        const int p2 = EcologyModel::mixentry(20, r.score), p3 = EcologyModel::mixentry(10, r.score),
                  p4 = EcologyModel::mixentry(0, r.score);
        EXPECT_EQ(p2, r.p2) << r.score;
        EXPECT_EQ(p3, r.p3) << r.score;
        EXPECT_EQ(p4, r.p4) << r.score;
        EXPECT_EQ(100 - p2 - p3 - p4, r.p1) << r.score;
        EXPECT_NEAR(EcologyModel::prodcoeff(r.score), r.coeff, 1e-9) << r.score;
    }
}

TEST_F(EcologyModelTest, BalanceEdges) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> pieces;
        int biodiv, score;
    };
    const std::vector<Case> cases = {
        // Ponds alone: share 100, balance -50; 20 x 55 t fills the capture, yet the score is 0.
        {"only ponds", {{"pond14", 20}}, 0, 0},
        // Weights 1, 1, 1, 0: shares 33, 33, 33, 0; balance 100 - (8 + 8 + 8 + 25) = 51;
        // capture 60 t -> 8 %, score 8 x 51 / 100 = 4.
        {"three kinds", {{"cattails", 1}, {"berrybush", 1}, {"reeds", 1}}, 51, 4},
        // berrybush3 weighs 3 and megapond2 2: berries 3, ponds 2, reeds 3 (three reeds), cattails 0:
        // total 8, shares 37, 25, 37, 0, balance 100 - (12 + 0 + 12 + 25) = 51;
        // capture 45 + 50 + 60 = 155 t -> 22 %, score 22 x 51 / 100 = 11.
        {"heavy pieces", {{"berrybush3", 1}, {"megapond2", 1}, {"reeds", 3}}, 51, 11},
        {"empty", {}, 0, 0},
    };
    for (const Case& c : cases) {
        GameState& gs = gamestate();
        gs.homeobj.clear();
        place(gs.homeobj, c.pieces);
        economix().wetlanddata();
        EXPECT_EQ(gs.biodiv, c.biodiv) << c.what;
        EXPECT_EQ(gs.bioscore, c.score) << c.what;
    }
    EXPECT_EQ(economix().vegetation["berries"].as_int(), 0);
    // The empty zone: coefficient 2 and the base mixes.
    EXPECT_EQ(economix().wetprodcoeff, 2.0);
    expect_mix(gamestate().frogmix, {{"victulus", 70}, {"doblex", 20}, {"zebra", 10}, {"leopard", 0}});
}

TEST_F(EcologyModelTest, WeightsOfHeavyPieces) {
    place(gamestate().homeobj, {{"berrybush3", 1}, {"megapond2", 1}});
    economix().wetlanddata();
    EXPECT_EQ(economix().vegetation["berries"].as_int(), 3);
    EXPECT_EQ(economix().vegetation["ponds"].as_int(), 2);
}

TEST_F(EcologyModelTest, CapturePercentageAtTheDivisor) {
    GameState& gs = gamestate();
    // Home divides by 700.1: 700 t -> 99.99 -> 99, 701 t -> 100.1 -> 100; more stays 100.
    for (auto [tons, score] : std::vector<std::pair<int, int>>{{700, 99}, {701, 100}, {2000, 100}}) {
        even_home(tons);
        economix().wetlanddata();
        EXPECT_EQ(gs.COcapture, tons);
        EXPECT_EQ(gs.bioscore, score) << tons;
    }
    // The Billabong divides by 700 - 200 = 500: 499 t -> 99, 500 t -> 100.
    gs.tech.push_back("billabong");
    economix().billabongdata();
    for (auto [tons, score] : std::vector<std::pair<int, int>>{{499, 99}, {500, 100}, {900, 100}}) {
        for (const char* t : {"saltbush", "spinifex", "niaouli"}) economix().cocapture[t] = tons / 4;
        economix().cocapture["pond1"] = tons - 3 * (tons / 4);
        gs.billabongobj.clear();
        place(gs.billabongobj, {{"saltbush", 1}, {"spinifex", 1}, {"niaouli", 1}, {"pond1", 1}});
        economix().billabongdata();
        EXPECT_EQ(gs.bongscore, score) << tons;
    }
}

TEST_F(EcologyModelTest, ProductionAtOrBelowTheOffsetDoesNotDivideByZero) {
    GameState& gs = gamestate();
    gs.tech.push_back("billabong");
    gs.COproduction = 200;
    place(gs.billabongobj, {{"saltbush", 1}, {"spinifex2", 1}, {"niaouli", 1}, {"pond3", 1}});
    EXPECT_TRUE(economix().billabongdata());
    EXPECT_GE(gs.bongscore, 0);
    EXPECT_LE(gs.bongscore, 100);
}

TEST_F(EcologyModelTest, ZonesOnlyChangeTheirOwnFigures) {
    GameState& gs = gamestate();
    place(gs.homeobj, {{"pond1", 4}, {"berrybush2", 2}, {"reeds", 4}, {"cattails2", 2}});
    place(gs.billabongobj, {{"saltbush", 2}, {"pond3", 1}});
    gs.bongscore = 40;  // as the save left it

    // Without the tech nothing of the Billabong changes.
    EXPECT_FALSE(economix().billabongdata());
    EXPECT_EQ(gs.bongscore, 40);
    EXPECT_EQ(economix().bongprodcoeff, 1.0);
    EXPECT_FALSE(economix().mangrovedata());

    economix().updatebiodata("wetlands");
    EXPECT_EQ(gs.bioscore, 39);
    const Dictionary homemix = gs.frogmix;

    // A pond placed in the Billabong recomputes only the Billabong.
    gs.tech.push_back("billabong");
    place(gs.billabongobj, {{"pond1", 1}});
    gs.location = "billabong";
    economix().updatebiodata();
    EXPECT_EQ(gs.bioscore, 39);
    EXPECT_EQ(gs.biodiv, 100);
    EXPECT_EQ(gs.COcapture, 280);
    EXPECT_NEAR(economix().wetprodcoeff, 1.61, 1e-9);
    EXPECT_EQ(gs.frogmix, homemix);
    // saltbush 2, ponds 2: shares 50, 0, 0, 50, balance 100 - (25 + 25 + 25 + 25) = 0.
    EXPECT_EQ(gs.bongbiodiv, 0);
    EXPECT_EQ(gs.bongscore, 0);
    EXPECT_EQ(economix().bongprodcoeff, 2.0);

    // Any other name does nothing.
    gs.homeobj.clear();
    economix().updatebiodata("titlescreen");
    EXPECT_EQ(gs.bioscore, 39);
}

}  // namespace
