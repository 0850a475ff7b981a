// Lamp lights follow the in-game hour on a period drawn once per light.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/core/SceneTree.h"
#include "game/zones/Lights.h"
#include "tests/game/GameFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

using LightsTest = GameFixture;

TEST(LightStrength, FollowsTheHourThroughTheDay) {
    struct Case {
        int hour, minutes;
        double strength;
    };
    // The strength changes by 0.01 a minute in the two hours of change: 5:45 gives (60 - 45) / 100
    // = 0.15 and 20:15 gives 15 / 100 = 0.15. The cases at each edge show that no jump is larger
    // than one such step, as from 20:59 at 0.59 to 21:00 at 0.6.
    const Case cases[] = {
        {21, 30, 0.6}, {21, 0, 0.6},  {23, 59, 0.6}, {0, 0, 0.6},  {4, 59, 0.6},   // night
        {5, 0, 0.6},   {5, 45, 0.15}, {5, 59, 0.01},                               // fading at dawn
        {6, 0, 0.0},   {12, 30, 0.0}, {19, 59, 0.0},                               // day
        {20, 0, 0.0},  {20, 15, 0.15}, {20, 59, 0.59},                             // rising at dusk
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Lights::strength(c.hour, c.minutes), c.strength, 1e-9) << c.hour << ":" << c.minutes;
}

TEST_F(LightsTest, KeepsItsScenesStrengthUntilTheFirstPeriodThenFollowsTheClock) {
    auto game = std::make_unique<mv::Node>("Game");
    auto* light = game->create_child<Lights>();
    // 0.9 lies above the night strength of 0.6, so it cannot be mistaken for a value taken from
    // the clock.
    light->set_energy(0.9);
    tree->set_current_scene(std::move(game));
    GameState& gs = gamestate();
    gs.hour = 20;
    gs.minutes = 15;
    const double period = light->period();
    ASSERT_TRUE(period == 1.0 || period == 0.5 || std::abs(period - 1.0 / 3) < 1e-9) << period;

    // Stops two frames before the first period ends; the three frames that follow carry the clock
    // just past it.
    run_for(period - 2.0 / 60);
    EXPECT_DOUBLE_EQ(light->get_energy(), 0.9) << "the scene's strength until the first period";
    run_for(3.0 / 60);
    EXPECT_NEAR(light->get_energy(), 0.15, 1e-9);

    gs.hour = 21;
    // One whole period is certain to contain one update, wherever in the period the hour changed.
    run_for(period);
    EXPECT_NEAR(light->get_energy(), 0.6, 1e-9) << "and again every period";
}

TEST_F(LightsTest, PeriodsAreDrawnOncePerLightWithTheirOdds) {
    std::map<double, int> seen;
    auto game = std::make_unique<mv::Node>("Game");
    mv::Node* root = game.get();
    tree->set_current_scene(std::move(game));
    // Rounded to three decimals so that a third becomes the key 0.333, which can be looked up
    // exactly.
    for (int i = 0; i < 400; ++i) seen[std::round(root->create_child<Lights>()->period() * 1000) / 1000]++;
    // Checked before the lookups below, because indexing the map with a missing period would add
    // it.
    ASSERT_EQ(seen.size(), 3u);
    // The margin of 0.08 is 32 lights out of 400, more than three standard deviations, so chance
    // alone rarely fails it.
    EXPECT_NEAR(seen[1.0] / 400.0, 0.5, 0.08) << "a draw of 0 or 1 gives 1 s";
    EXPECT_NEAR(seen[0.5] / 400.0, 0.25, 0.08);
    EXPECT_NEAR(seen[0.333] / 400.0, 0.25, 0.08);
}

TEST_F(LightsTest, TheRegisteredSceneGlowsWithTheGlowPicture) {
    // The scene must be registered before the registry can make it.
    Lights::register_scene();
    auto made = mv::SceneRegistry::make(Lights::scene);
    auto* light = dynamic_cast<Lights*>(made.get());
    ASSERT_NE(light, nullptr);
    ASSERT_TRUE(light->get_texture());
    EXPECT_EQ(light->get_texture()->path(), Lights::glow);
    EXPECT_GT(light->get_texture()->width(), 1);
}

}  // namespace
