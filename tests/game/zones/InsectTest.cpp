// Insects on the ponds of the real game scene, headless: put on a pond as the zone events do,
// caught with real mouse presses at their place on screen, left to fly off, frozen by the
// photo camera; and `insectroll` against its table.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/SceneBuilder.h"
#include "engine/ui/Control.h"
#include "game/app/App.h"
#include "game/core/GameCamera.h"
#include "game/app/GameScene.h"
#include "game/zones/ArtIndex.h"
#include "game/zones/Economix.h"
#include "game/zones/GridSystem.h"
#include "game/zones/Insect.h"
#include "game/zones/WetlandObject.h"
#include "tests/game/GameFixture.h"
#include "tests/game/zones/EditorInput.h"
#include "tests/game/zones/InsectFixture.h"

using namespace miravel;
using namespace miravel::test;

// Checks the roll boundaries and the total shares separately. With fly 70, caterpillar 20 and
// beetle 10, rolls 0 to 68 give a fly, 69 to 89 a caterpillar and 90 to 99 a beetle. A roll that
// falls in no range goes to the first kind of the mix: 100 for the home mix, 75 for the even one.
TEST(InsectRoll, FollowsItsThresholdTable) {
    const mv::Dictionary home = mix({{"fly", 70}, {"caterpillar", 20}, {"beetle", 10}, {"dragonfly", 0}});
    const mv::Dictionary even = mix({{"stickbug", 25}, {"cricket", 25}, {"cicada", 25}, {"jewelbug", 25}});
    struct Case {
        const mv::Dictionary* mix;
        int d;
        const char* kind;
    };
    // The rolls sit on both sides of each boundary, because an off-by-one in the table would not
    // show in the middle of a range.
    const Case cases[] = {
        {&home, 0, "fly"},          {&home, 68, "fly"},        {&home, 69, "caterpillar"}, {&home, 89, "caterpillar"},
        {&home, 90, "beetle"},      {&home, 99, "beetle"},     {&home, 100, "fly"},        {&even, 0, "stickbug"},
        {&even, 23, "stickbug"},    {&even, 24, "cricket"},    {&even, 49, "cricket"},     {&even, 50, "cicada"},
        {&even, 74, "cicada"},      {&even, 75, "stickbug"},   {&even, 76, "jewelbug"},    {&even, 100, "jewelbug"},
    };
    for (const Case& c : cases) EXPECT_EQ(insectroll(*c.mix, c.d), c.kind) << "d = " << c.d;

    // Over every roll of diceroll(100): the shares the worked examples give.
    auto shares = [](const mv::Dictionary& m) {
        // A kind enters the map only when it is drawn, so comparing whole maps also proves that a
        // missing kind was never drawn.
        std::map<std::string, int> n;
        // Both ends count, so there are 101 rolls and the shares add up to 101, not 100.
        for (int d = 0; d <= 100; ++d) ++n[insectroll(m, d)];
        return n;
    };
    EXPECT_EQ(shares(home), (std::map<std::string, int>{{"fly", 70}, {"caterpillar", 21}, {"beetle", 10}}))
        << "no dragonfly ever comes from the starting home mix";
    // Cricket has the extra roll, 24 to 49. Stickbug has 0 to 23 plus the stray 75, which makes
    // its 25.
    EXPECT_EQ(shares(even), (std::map<std::string, int>{{"stickbug", 25}, {"cricket", 26}, {"cicada", 25}, {"jewelbug", 25}}));
    EXPECT_EQ(insectroll(mix({{"fly", 100}}), 3), "") << "a damaged mix draws nothing";
}

TEST(InsectKinds, JarsAndCatchSizes) {
    // Jar names are not simply the kind plus "jar": caterpillar and dragonfly are shortened, so
    // neither direction can be worked out by joining or cutting text.
    EXPECT_EQ(jarofinsect("fly"), "flyjar");
    EXPECT_EQ(jarofinsect("caterpillar"), "caterjar");
    EXPECT_EQ(jarofinsect("dragonfly"), "dragonjar");
    EXPECT_EQ(insectofjar("jewelbugjar"), "jewelbug");
    EXPECT_EQ(insectofjar("fireflyjar"), "") << "fireflies are no pond insect";
    // A fly is the kind that fills two jars at one catch, which is why the tests below expect two
    // jars but a catch count of one.
    EXPECT_EQ(jarspercatch("fly"), 2);
    EXPECT_EQ(jarspercatch("cicada"), 1);
}

TEST_F(InsectGame, AFlyClickedOnItsPondGivesTwoJarsAndCountsOne) {
    gamestate().bioscore = 5;
    // The view has to be moved before the screen position is taken, since the mouse events below
    // use screen coordinates.
    lookat(ponds[0]->get_global_position() + ponds[0]->get_node_as<mv::Node2D>("InsectPos")->get_position());
    Insect* insect = putinsect(ponds[0]);
    ASSERT_NE(insect, nullptr);
    EXPECT_TRUE(insect->is_in_group("insectsign"));
    // The kind has already been drawn when the insect is put down; overwriting it makes the jar
    // and the count independent of the roll.
    insect->insecttype = "fly";
    // This handle turns false once the node is freed, so it can be asked after the raw pointer has
    // become unusable.
    mv::Ref<Insect> alive(insect);
    const mv::Vector2 at = onscreen(insect);

    sdl::click(at);  // still flying in: not yet catchable
    run_for(0.3);
    EXPECT_EQ(jars("flyjar"), 0);
    // Together with the wait above this makes 0.8 s since the insect was put down, enough for it
    // to have arrived and be playing its catchable animation.
    run_for(0.5);
    EXPECT_EQ(insect->get_node_as<mv::AnimationPlayer>("AnimationPlayer")->current_animation(), "juice");

    sdl::motion(at - mv::Vector2(60, 0), at, false);
    run_for(0.05);
    EXPECT_EQ(insect->get_node_as<mv::Sprite>("Sprite")->get_self_modulate(), mv::Color::from_hex("ADFF2F"))
        << "the pointer over it tints it";
    sdl::click(at);
    // The wait is longer than the 0.1 s window in which a click is settled; checking right after
    // the press would be too early.
    run_for(0.2);
    EXPECT_EQ(jars("flyjar"), 2);
    EXPECT_EQ(caught("fly"), 1);
    EXPECT_EQ(game->insects, 0);
    EXPECT_FALSE(ponds[0]->hasinsect);
    ASSERT_EQ(collected.size(), 1u) << "at a home score of 5 the jar flies to the inventory";
    EXPECT_EQ(collected[0].first, "fly");
    // The jar starts its flight from where the insect was clicked on screen, within two pixels.
    EXPECT_NEAR(collected[0].second.x, at.x, 2);

    sdl::click(at);  // fading out: nothing more
    run_for(2.0);
    EXPECT_EQ(jars("flyjar"), 2);
    EXPECT_EQ(caught("fly"), 1);
    EXPECT_FALSE(alive) << "freed once it has gone";
}

TEST_F(InsectGame, TheHomeScoreChoosesBetweenTheJarFlightAndTheStars) {
    struct Case {
        int score;
        const char* animation;
        bool flight;
    };
    // Scores 5 and 6 are the two sides of the switch: 5 still sends the jar flying, 6 already
    // shows the stars.
    for (const Case& c : {Case{5, "fadeaway", true}, Case{6, "disappear", false}}) {
        // Emptied each round, so that the size below counts the flights of this case alone.
        collected.clear();
        gamestate().bioscore = c.score;
        Insect* insect = putinsect(ponds[1]);
        insect->insecttype = "beetle";
        run_for(0.7);
        // Selecting the insect directly takes the place of a mouse click, so this test needs no
        // camera move.
        gamestate().objectselection(insect);
        run_for(0.15);
        EXPECT_EQ(insect->get_node_as<mv::AnimationPlayer>("AnimationPlayer")->current_animation(), c.animation)
            << "score " << c.score;
        EXPECT_EQ(collected.size(), c.flight ? 1u : 0u) << "score " << c.score;
        run_for(0.3);
        // The stars are expected exactly when there was no jar flight, so showing both or neither
        // fails.
        EXPECT_EQ(insect->get_node_as<mv::Particles>("VFX-stars")->alive_count() > 0, !c.flight) << "score " << c.score;
        run_for(2.0);
        // Both rounds use the same pond, so the first insect must have left it before the next is
        // put there.
        EXPECT_EQ(ponds[1]->get_node("insect"), nullptr);
    }
    // One beetle jar per round: the way a catch is shown does not alter what it gives.
    EXPECT_EQ(jars("beetlejar"), 2);
    EXPECT_EQ(caught("beetle"), 2);
}

TEST_F(InsectGame, AnInsectClickedInItsLastMomentIsCountedOutOnce) {
    // With this one the counter goes from 1 to 2 when the insect is put down and back to 1 when it
    // leaves. Counting it out twice would leave 0.
    game->insects = 1;  // another insect elsewhere in the zone
    lookat(ponds[0]->get_global_position() + ponds[0]->get_node_as<mv::Node2D>("InsectPos")->get_position());
    Insect* insect = putinsect(ponds[0]);
    mv::Ref<Insect> alive(insect);
    insect->insecttype = "fly";
    const mv::Vector2 at = onscreen(insect);
    run_for(1.0);
    // To the last frames of its life: the timer runs out inside the click's 0.1 s window.
    for (int i = 0; i < 1200 && insect->insecttimer->time_left() > 0.05; ++i) tree->advance(1.0 / 60.0);
    ASSERT_TRUE(alive);
    ASSERT_FALSE(insect->ending()) << "still catchable";
    sdl::click(at);  // the arbitration settles after the life timer has run out
    run_for(0.2);
    ASSERT_TRUE(alive);
    EXPECT_TRUE(insect->ending());
    run_for(1.5);
    EXPECT_EQ(game->insects, 1);
    EXPECT_FALSE(ponds[0]->hasinsect);
    EXPECT_EQ(jars("flyjar"), 0) << "it had left";

    // Both endings called directly: the first one counts, the second does nothing.
    Insect* other = putinsect(ponds[1]);
    other->insecttype = "cricket";
    run_for(0.7);
    // The catch comes first here, so its jar and count stand. The timer and the second catch that
    // follow must neither give another jar nor lower the counter again.
    other->closeinsect();
    other->insecttimerOUT();
    other->closeinsect();
    run_for(2.0);
    EXPECT_EQ(game->insects, 1);
    EXPECT_EQ(jars("cricketjar"), 1);
    EXPECT_EQ(caught("cricket"), 1);
}

TEST_F(InsectGame, AnInsectWhosePondIsPickedUpFadesAwayAndGivesNothing) {
    Insect* insect = putinsect(ponds[0]);
    insect->insecttype = "dragonfly";
    mv::Ref<Insect> alive(insect);
    run_for(1.0);
    // Edit mode goes on before the pond is selected, so that the selection picks the pond up.
    gamestate().editoron = true;
    ponds[0]->objectselected();
    // Read without a frame in between: the insect is already ending when the pick-up returns.
    EXPECT_TRUE(insect->ending());
    EXPECT_EQ(insect->get_node_as<mv::AnimationPlayer>("AnimationPlayer")->current_animation(), "fadeaway");
    gamestate().objectselection(insect);  // a click on it as it goes
    run_for(1.5);
    EXPECT_FALSE(alive);
    EXPECT_EQ(game->insects, 0);
    EXPECT_FALSE(ponds[0]->hasinsect);
    // The whole inventory is checked, so a jar of the wrong kind would fail as well.
    EXPECT_TRUE(gamestate().inventory.empty());
    EXPECT_EQ(caught("dragonfly"), 0);
}

TEST_F(InsectGame, TheCameraFreezesAndHidesInsectsWhileTheirTimeRunsOn) {
    lookat(ponds[0]->get_global_position() + ponds[0]->get_node_as<mv::Node2D>("InsectPos")->get_position());
    Insect* insect = putinsect(ponds[0]);
    insect->insecttype = "fly";
    const mv::Vector2 at = onscreen(insect);
    // By now the insect has arrived, so the click ignored below is ignored because of the camera
    // and not because it is still flying in.
    run_for(0.7);
    // The call goes through the group, so it reaches each insect that has joined it; an insect
    // outside the group would stay visible in the photo.
    tree->call_group_as<Insect>("insectsign", [](Insect* i) { i->cameraON(); });
    EXPECT_FALSE(insect->is_visible());
    sdl::click(at);
    run_for(0.2);
    EXPECT_EQ(jars("flyjar"), 0) << "a frozen insect ignores clicks";
    tree->call_group_as<Insect>("insectsign", [](Insect* i) { i->cameraOFF(); });
    EXPECT_TRUE(insect->is_visible());
    // The same point as before works again, which shows that the freeze neither moved the insect
    // nor used up its catch.
    sdl::click(at);
    run_for(0.2);
    EXPECT_EQ(jars("flyjar"), 2);
}

TEST_F(InsectGame, AnInsectDrawsFromItsZonesMix) {
    gamestate().insectmix = mix({{"fly", 0}, {"caterpillar", 0}, {"beetle", 0}, {"dragonfly", 100}});
    for (int i = 0; i < 5; ++i) {
        Insect* insect = putinsect(ponds[i % 2]);
        EXPECT_EQ(insect->insecttype, "dragonfly");
        // Ending it through its own timer and waiting a second frees the pond for a later turn of
        // the loop, as the ponds alternate.
        insect->insecttimerOUT();
        run_for(1.0);
    }
    gamestate().location = "billabong";  // as the zone on screen says
    // The home mix still holds dragonfly at 100, so a cricket can only come from this second mix,
    // chosen by the location.
    gamestate().bonginsectmix = mix({{"beetle", 0}, {"dragonfly", 0}, {"stickbug", 0}, {"cricket", 100}});
    Insect* insect = putinsect(ponds[0]);
    EXPECT_EQ(insect->insecttype, "cricket");
    EXPECT_TRUE(mv::Files::res_exists("Wetlands/Insects/cricket.png"));
    insect->insecttimerOUT();
    run_for(1.0);

    // A megapond always brings its own kind, whatever the mix.
    gamestate().location = "home";
    // Dragonfly has a share of 0 here, so the ones below can only come from the pond's type. Five
    // in a row rule out luck, as a fly would come from 70 of the 101 rolls.
    gamestate().insectmix = mix({{"fly", 70}, {"caterpillar", 20}, {"beetle", 10}, {"dragonfly", 0}});
    ponds[0]->objecttype = "megapond3";
    for (int i = 0; i < 5; ++i) {
        Insect* on = putinsect(ponds[0]);
        EXPECT_EQ(on->insecttype, "dragonfly");
        on->insecttimerOUT();
        run_for(1.0);
    }
}
