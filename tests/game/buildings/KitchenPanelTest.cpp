// The home kitchen in the running game: the book's recipes and quantities, the ingredients
// carried into the pot, the ray's path for the mirrors' heights, the cooking clock, the
// ruler's targets, the write-back onto the counts of the moment, and closing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/AnimationPlayer.h"
#include "engine/core/Timer.h"
#include "engine/input/InputMap.h"
#include "engine/io/Translation.h"
#include "engine/physics/Area2D.h"
#include "engine/render/Particles.h"
#include "engine/render/Shapes.h"
#include "game/core/GameState.h"
#include "game/core/Visibility.h"
#include "game/zones/Economix.h"
#include "tests/game/buildings/KitchenFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

// Plays kitchen runs on the real panel in the order the panel demands: stock in gs.storage, open,
// choose, fill the pot, turn the knob, aim the mirrors, cook. The stock has to be set before
// open_kitchen, because the panel works on copies it takes when it opens. light() covers the steps
// up to the knob and to_the_pot() the aiming.
class Kitchen : public KitchenFixture {
protected:
    // A run up to the lit stove: recipe, quantity, its ingredients in the pot, the knob turned.
    void light(int recipe, int quantity) {
        // The recipe is reached by that many presses to the right, so light() expects a freshly
        // opened book showing the first recipe.
        choose(recipe, quantity);
        const reciperecord& r = kitchen->recipes[size_t(recipe)];
        carry(r.slot1);
        // A recipe with a single ingredient leaves the second slot unused and is ready after the
        // first.
        if (!r.singleingredient()) carry(r.slot2);
        ASSERT_TRUE(kitchen->ready_to_cook) << "both slots filled";
        press(part("knob/Button"));
        ASSERT_TRUE(kitchen->cooking);
    }
    // Once the mirrors are down, both set for this run's angle.
    void to_the_pot() {
        // The mirrors need this time to come down; their glass is dragged from where it stands on
        // screen, so aiming earlier would grab at a moving target.
        run_for(0.8);
        // The angle differs from run to run, so the heights are chosen only now: 80 and 5 for a
        // sundirection below 5, 80 and 40 from 5 on.
        const auto [v1, v2] = aim_for(kitchen->sundirection);
        aim("mirror1", v1);
        aim("mirror2", v2);
    }
    // The stage point of a canvas point.
    mv::Vector2 onstage(mv::Vector2 canvas) const {
        // Undoes the stage's scale and offset, so the expected coordinates hold in every window
        // size.
        return part("Stage")->get_global_transform().affine_inverse().xform(canvas);
    }
};

}  // namespace

TEST_F(Kitchen, OpensFromItsKeyWithTheWorkingCopiesAndTheLargestBatch) {
    GameState& gs = gamestate();
    // Each number brings out one limit. Jam takes 6 berries, so 17 make 2. Candy takes 5 berries
    // and 3 reeds, so 2 reeds make none although the berries would do for 3. The 700 cattails run
    // into the cap of 100.
    gs.storage["berries"] = 17;
    gs.storage["reeds"] = 2;
    gs.storage["cattails"] = 700;
    ASSERT_NE(open_kitchen(), nullptr);
    EXPECT_EQ(kitchen->name(), "kitchenpanel");
    EXPECT_EQ(gs.gamestatus, "kitchen");
    EXPECT_TRUE(gs.panelopen());
    EXPECT_FALSE(node_visible(tree().get_node("Game/UI")->get_node("%HarvestPanel"))) << "the harvest panel makes way";
    EXPECT_TRUE(kitchen->cookbook_open);
    EXPECT_EQ(part<mv::Label>("ingredientshelf/berries/Label")->get_text(), "17");
    // Browsing: jam 2, candy 0 (two reeds), cattail hearts capped at 100; back from the first is the third.
    struct Step {
        // The direction to browse before the check: 1 presses the right arrow, -1 the left, and 0
        // checks the book as it opened.
        int offset;
        int recipe;
        int quantity;
        bool cook;
    } steps[] = {{0, 0, 2, true}, {1, 1, 0, false}, {1, 2, 100, true}, {1, 0, 2, true}, {-1, 2, 100, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.recipe);
        if (s.offset > 0) press(part("reciperight"));
        if (s.offset < 0) press(part("recipeleft"));
        run_for(0.1);
        EXPECT_EQ(kitchen->currentrecipe, s.recipe);
        EXPECT_EQ(kitchen->product_quantity, s.quantity);
        EXPECT_EQ(quantity_shown(), s.quantity);
        EXPECT_EQ(part<mv::BaseButton>("cook")->is_disabled(), !s.cook);
        // A recipe that cannot be made even once shows its ingredient at half strength, along with
        // the disabled cook button.
        EXPECT_DOUBLE_EQ(part("slot1img")->get_modulate().a, s.quantity == 0 ? 0.5 : 1.0);
    }
    // The arrows move the quantity between 1 and the largest batch.
    press(part("reciperight"));  // jam: 2
    run_for(0.1);
    // The quantity starts at the largest batch, here 2, so one press on minus already reaches the
    // other end.
    EXPECT_TRUE(part<mv::BaseButton>("plus")->is_disabled());
    press(part("minus"));
    EXPECT_EQ(quantity_shown(), 1);
    EXPECT_TRUE(part<mv::BaseButton>("minus")->is_disabled());
    EXPECT_FALSE(part<mv::BaseButton>("plus")->is_disabled());
}

TEST_F(Kitchen, IngredientsComeOnlyAfterTheConfirmationAndOnlyWhatTheRecipeWants) {
    GameState& gs = gamestate();
    // Candy could be made 6 times from the berries but only 4 times from the reeds, so the
    // quantity starts at 4 and is brought down to 2 below.
    gs.storage["berries"] = 30;
    gs.storage["reeds"] = 12;
    gs.storage["cattails"] = 8;
    ASSERT_NE(open_kitchen(), nullptr);
    press(part("reciperight"));  // candy: 5 berries and 3 reeds a unit
    run_for(0.1);
    carry("berries");
    EXPECT_TRUE(kitchen->slot1is.empty()) << "nothing is taken while the book is open";
    // The panel's own copy of the count, which falls when an ingredient goes into the pot.
    EXPECT_EQ(kitchen->ingredients["berries"].as_int(), 30);
    while (quantity_shown() > 2) press(part("minus"));
    press(part("cook"));
    kitchen->_quantity_chosen();  // a second confirmation does nothing more
    run_for(0.6);
    EXPECT_EQ(kitchen->chosen_quantity, 2);
    EXPECT_TRUE(part<mv::BaseButton>("CloseButton")->is_disabled()) << "a confirmed run cannot be left";

    carry("cattails");  // not in the recipe: it drops back
    EXPECT_FALSE(kitchen->ingredient_selected);
    EXPECT_EQ(kitchen->ingredients["cattails"].as_int(), 8);
    carry("berries");
    EXPECT_EQ(kitchen->slot1is, "berries");
    // Two units at 5 berries each take 10 out of the copy: 30 becomes 20, and the shelf's label
    // follows.
    EXPECT_EQ(kitchen->ingredients["berries"].as_int(), 20);
    EXPECT_EQ(part<mv::Label>("ingredientshelf/berries/Label")->get_text(), "20");
    EXPECT_EQ(kitchen->get_node_as<mv::Label>("Stage/potslots/slot1/amount")->get_text(), "10");
    EXPECT_EQ(gs.storage["berries"].as_int(), 30) << "storage changes only at the run's end";
    carry("berries");  // its slot is full: it stays in hand over the pot, then goes back
    EXPECT_EQ(kitchen->ingredients["berries"].as_int(), 20);
    EXPECT_FALSE(kitchen->ready_to_cook);
    carry("reeds");
    // Two units at 3 reeds each: 12 becomes 6. With this the second slot is full, and only now
    // does the knob appear.
    EXPECT_EQ(kitchen->ingredients["reeds"].as_int(), 6);
    EXPECT_TRUE(kitchen->ready_to_cook);
    EXPECT_TRUE(part("knob")->is_visible_in_tree());
    EXPECT_TRUE(part("slot1img/check")->is_visible());
    EXPECT_TRUE(part("slot2img/check")->is_visible());
}

TEST_F(Kitchen, ADoubleClickFliesANeededIngredientIntoThePot) {
    // Exactly what two jams need, so the flight has to empty the shelf to 0.
    gamestate().storage["berries"] = 12;
    ASSERT_NE(open_kitchen(), nullptr);
    choose(0, 2);
    const mv::Vector2 at = centre("ingredientshelf/berries/img");
    // The pointer is moved there first, and each event gets a frame of its own, so the panel sees
    // two separate clicks in order.
    push_motion(at);
    frames(1);
    SDL_Event e = sdl::button_event(true, at);
    push_button(true, at);
    frames(1);
    push_button(false, at);
    frames(1);
    // The second press is the same event with its click count raised to 2, which is how SDL marks
    // a double click.
    e.button.clicks = 2;
    SDL_PushEvent(&e);
    frames(1);
    push_button(false, at);
    run_for(0.8);
    EXPECT_EQ(kitchen->slot1is, "berries");
    EXPECT_EQ(kitchen->ingredients["berries"].as_int(), 0);
    EXPECT_TRUE(kitchen->ready_to_cook);
}

// The ray's path for the two angles and the mirrors' heights: the first stretch ends on the
// first mirror or the left wall, the reflected one on the second mirror or the right wall,
// and only both mirrors carry it to the pot.
TEST_F(Kitchen, TheRayFollowsTheMirrorsHeights) {
    // No run is started here. The angle and the mirror values are set directly and sunpath() is
    // asked for the result, so no drag's inexactness gets into the cases.
    gamestate().storage["berries"] = 6;
    ASSERT_NE(open_kitchen(), nullptr);
    struct Case {
        // The values of the two mirrors. With sun 4 and the first at 80, the second catches the
        // ray at 5 but lets it pass to the right wall at 40. With sun 10 it is the other way
        // round: 5 misses and 45 catches.
        int sundirection;
        double m1, m2;
        const char* first;
        // Null when the ray already stopped at the left wall and there is no second stretch.
        const char* second;
        bool pot;
    } cases[] = {
        {0, 100, 100, "leftwall", nullptr, false}, {4, 90, 5, "leftwall", nullptr, false},
        {4, 80, 100, "glass", "rightwall", false}, {4, 80, 5, "glass", "glass", true},
        {4, 70, 5, "glass", "glass", true},        {4, 80, 40, "glass", "rightwall", false},
        {5, 80, 40, "glass", "glass", true},       {10, 95, 45, "glass", "glass", true},
        {10, 80, 5, "glass", "rightwall", false},  {10, 60, 40, "leftwall", nullptr, false},
    };
    auto* m1 = part<MirrorSlider>("mirror1");
    auto* m2 = part<MirrorSlider>("mirror2");
    auto* stage = part("Stage");
    // At the stage's own size and scaled down into a smaller window, the same paths.
    for (double scale : {1.0, 0.75})
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scale " << scale << " sun " << c.sundirection << " mirrors " << c.m1 << ", " << c.m2);
        stage->set_scale({scale, scale});
        // Keeps the scaled stage in the middle: at 0.75 it measures 960 by 540 and starts at 160,
        // 90.
        stage->set_position({(1280 - 1280 * scale) / 2, (720 - 720 * scale) / 2});
        kitchen->sundirection = c.sundirection;
        m1->set_value(c.m1);
        m2->set_value(c.m2);
        // Gives the stage and the mirrors a frame to take up their new places before the path is
        // worked out.
        frames(1);
        const SunPath path = kitchen->sunpath();
        // Checked with ASSERT because the lines below read the first hit.
        ASSERT_GE(path.hits.size(), 1u);
        ASSERT_NE(path.hits[0], nullptr);
        EXPECT_EQ(path.hits[0]->name(), c.first);
        if (c.second) {
            ASSERT_EQ(path.hits.size(), 2u);
            ASSERT_NE(path.hits[1], nullptr);
            EXPECT_EQ(path.hits[1]->name(), c.second);
            // Both mirrors' faces are named "glass", so the slider two levels up tells which one
            // was met.
            EXPECT_EQ(path.hits[0]->get_parent()->get_parent()->name(), "mirror1");
            if (std::string(c.second) == "glass") EXPECT_EQ(path.hits[1]->get_parent()->get_parent()->name(), "mirror2");
            // off an upright mirror the ray turns from down-left to down-right at the same slope
            const mv::Vector2 in = onstage(path.points[1]) - onstage(path.points[0]);
            // An upright face turns only the sign of x. The incoming x is negative, so it is
            // negated before the slopes are compared.
            const mv::Vector2 out = onstage(path.points[2]) - onstage(path.points[1]);
            EXPECT_NEAR(in.y / -in.x, out.y / out.x, 1e-6);
        } else {
            EXPECT_EQ(path.hits.size(), 1u);
        }
        EXPECT_EQ(path.reachedpot, c.pot);
        if (c.pot) EXPECT_NEAR(onstage(path.points.back()).distance_to({640, 556}), 0, 1.0) << "the last stretch ends on the pot";
        const double x = onstage(path.points[1]).x;
        // In stage units the first mirror's face is at 505 and the left wall's at 470, so the
        // mirror stands 35 in front of the wall.
        EXPECT_NEAR(x, std::string(c.first) == "glass" ? 505 : 470, 0.5) << "the first stretch stops at the face it meets";
    }
    EXPECT_NEAR(kitchen->polar2cartesian(2000, 2.3).x, 2000 * std::cos(2.3), 1e-9);
    kitchen->sundirection = 4;
    // 4 and 5 are the two sides of the step between the angles, the same border at which aim_for
    // changes its heights.
    EXPECT_DOUBLE_EQ(kitchen->sunangle(), 2.3);
    kitchen->sundirection = 5;
    EXPECT_DOUBLE_EQ(kitchen->sunangle(), 2.5);
}

TEST_F(Kitchen, ARayThatMeetsNothingEndsAtThePanelsEdge) {
    ASSERT_NE(open_kitchen(), nullptr);
    // On no layer the wall is not found by the ray. The mirror is set to 100 as well, a height at
    // which it does not catch this ray.
    part<mv::Area2D>("leftwall")->set_collision_layer(0);  // a wall that lets the ray through
    part<MirrorSlider>("mirror1")->set_value(100);
    kitchen->sundirection = 0;
    frames(1);
    const SunPath path = kitchen->sunpath();
    // The path still has an end point although nothing was hit: two points, and one hit that is
    // null.
    ASSERT_EQ(path.points.size(), 2u);
    EXPECT_EQ(path.hits[0], nullptr);
    EXPECT_FALSE(path.reachedpot);
    const mv::Vector2 end = onstage(path.points[1]);
    EXPECT_NEAR(end.y, KitchenPanel::kStageHeight, 1e-6) << "down to the bottom edge";
    // The ray starts at 640, 90 and falls 630 to the bottom edge. At this angle it moves about 563
    // to the left on the way, which puts its end near x = 77, still inside the stage.
    EXPECT_NEAR(end.x, 640 - (720 - 90) / std::tan(M_PI - 2.3), 1e-3);
}

TEST_F(Kitchen, TheRayOnThePotLocksTheMirrorsAndRunsTheClockThreeSecondsAndAThird) {
    GameState& gs = gamestate();
    gs.storage["berries"] = 12;
    ASSERT_NE(open_kitchen(), nullptr);
    light(0, 2);
    run_for(0.8);  // the mirrors come down
    EXPECT_TRUE(part("mirror1")->is_visible_in_tree());
    EXPECT_FALSE(kitchen->sunraydone);
    // Sends the ray past the first mirror on purpose, to see the left wall's sparkles before the
    // aim is right.
    aim("mirror1", 100);
    EXPECT_TRUE(part<mv::Particles>("leftwall/sparkles")->is_emitting()) << "the stray ray sparkles on the wall";
    const auto [v1, v2] = aim_for(kitchen->sundirection);
    // With only the first mirror aimed the ray crosses to the right wall, so the sparkles have to
    // change sides and the run must not start cooking yet.
    aim("mirror1", v1);
    EXPECT_FALSE(kitchen->sunraydone);
    EXPECT_TRUE(part<mv::Particles>("rightwall/sparkles")->is_emitting());
    EXPECT_FALSE(part<mv::Particles>("leftwall/sparkles")->is_emitting());
    aim("mirror2", v2);
    ASSERT_TRUE(kitchen->sunraydone) << "the ray reaches the pot";
    EXPECT_TRUE(kitchen->bonuspossible);
    EXPECT_TRUE(part("heatplate")->is_visible_in_tree());
    // The mirrors no longer move.
    const double locked = part<MirrorSlider>("mirror1")->get_value();
    // The same drag that worked before; now the value has to stay where it was.
    aim("mirror1", 20);
    EXPECT_DOUBLE_EQ(part<MirrorSlider>("mirror1")->get_value(), locked);

    // 3, 6, ... 99, then 0 and the result: never 100.
    auto* clock = part<mv::Range>("clock");
    const double shown = clock->get_value();  // the clock started while the mirror moved
    ASSERT_GT(shown, 0);
    // The clock moves in steps of 3, so any value read between ticks divides by 3.
    ASSERT_EQ(int(shown) % 3, 0);
    double highest = 0;
    int frames_cooking = 0;
    // The limit of 600 frames, ten seconds, ends the loop if the cooking never does.
    while (kitchen->cooking && frames_cooking < 600) {
        highest = std::max(highest, clock->get_value());
        EXPECT_LT(clock->get_value(), 100);
        frames(1);
        ++frames_cooking;
    }
    EXPECT_EQ(highest, 99);
    EXPECT_EQ(clock->get_value(), 0);
    // The ticks left are those up to 99 and one more that returns to 0. Seen first at 3, that is
    // 32 + 1 = 33 ticks, or 3.3 seconds.
    EXPECT_NEAR(frames_cooking / 60.0, ((99 - shown) / 3 + 1) * 0.1, 0.1) << "a tick every tenth of a second";
}

TEST_F(Kitchen, TheRulerPaysOnlyWhileTheBallIsOnATargetAndOnceInNineTenthsOfASecond) {
    // Ten jams at 6 berries each, which brings the quantity to the point where the ball rolls
    // faster.
    gamestate().storage["berries"] = 60;
    ASSERT_NE(open_kitchen(), nullptr);
    light(0, 10);
    to_the_pot();
    ASSERT_TRUE(kitchen->bonuspossible);
    run_for(0.6);  // the ruler starts half a second after the clock
    // Without this the cooking would end after some three seconds and the ruler would stop paying
    // in the middle of the cases.
    kitchen->get_node_as<mv::Timer>("clocktimer")->paused = true;  // time enough to try every place of the ball
    auto* roll = part<RulerGame>("Ruler")->get_node_as<mv::AnimationPlayer>("AnimationPlayer");
    ASSERT_TRUE(roll->is_playing());
    EXPECT_DOUBLE_EQ(part<RulerGame>("Ruler")->rollspeed(), 1.0) << "ten units or more roll faster";
    struct Case {
        // Times in seconds, taken in turn on a target and between targets, so that neighbouring
        // targets are shown to be apart.
        double t;  // along "rolling"
        bool green;
    } cases[] = {{0.22, true}, {0.42, false}, {0.62, true}, {1.02, true}, {1.19, false}, {1.6, false}, {1.78, true}, {2.35, false}};
    auto* ball = part<RulerBall>("rulerball");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        // Seeking puts the ball in its place and pausing holds it there; the frames after that let
        // its contact with a target be noticed.
        roll->seek(c.t);
        roll->pause();
        frames(3);
        EXPECT_EQ(ball->ontarget(), c.green);
        EXPECT_EQ(ball->get_modulate(), c.green ? RulerBall::kOnTarget : RulerBall::kOffTarget);
        // Noted anew for each case, since the bonus keeps growing: a green case adds 2 in all, the
        // others nothing.
        const int before = kitchen->bonusquantity;
        press(part("rulerclick"));
        EXPECT_EQ(kitchen->bonusquantity, before + (c.green ? 1 : 0));
        if (c.green) {
            run_for(0.5);
            press(part("rulerclick"));
            EXPECT_EQ(kitchen->bonusquantity, before + 1) << "a second press within 0.9 s";
            run_for(0.5);
            press(part("rulerclick"));
            EXPECT_EQ(kitchen->bonusquantity, before + 2) << "a press a second later counts";
            // Lets the 0.9 seconds after the last paid press run out. Otherwise a refusal in the
            // next case could come from the wait and not from the ball's place.
            run_for(1.0);
        }
    }
}

TEST_F(Kitchen, TheRunGoesOntoTheCountsOfItsEndSoAHarvestThatLandedStaysAndIsSaved) {
    GameState& gs = gamestate();
    gs.storage["berries"] = 17;
    gs.products["jam"] = 4;
    // Emptied so that the 3 expected later can only come from this run.
    economix().prodlog.clear();
    ASSERT_NE(open_kitchen(), nullptr);
    light(0, 2);
    to_the_pot();
    ASSERT_TRUE(kitchen->sunraydone);
    // Goes into the storage itself, not into the panel's copy. The run has to subtract from what
    // is there at its end: 17 + 9 - 12 = 14. Writing the copy back would leave 5 and lose the
    // harvest.
    gs.storage["berries"] = gs.storage["berries"].as_int() + 9;  // an auto-harvest lands mid-run
    kitchen->bonusquantity += 1;  // as the ruler pays it
    // The close button is enabled again once the counts are written, so it serves as the sign that
    // the run is over. Six seconds leave room beyond the cooking time.
    ASSERT_TRUE(run_until([&] { return !part<mv::BaseButton>("CloseButton")->is_disabled(); }, 6.0));
    EXPECT_EQ(gs.storage["berries"].as_int(), 17 - 12 + 9) << "12 spent, the harvest kept";
    // Two jams cooked and one bonus on top of the 4 already there.
    EXPECT_EQ(gs.products["jam"].as_int(), 4 + 3);
    EXPECT_EQ(economix().prodlog["jam"].as_int(), 3);
    EXPECT_EQ(part<mv::Label>("productshelf/jam/Label")->get_text(), "7");
    ASSERT_TRUE(run_until([&] { return kitchen->cookbook_open; }, 4.0)) << "the book reopens";
    // The copies are taken afresh for the next run: 14 berries on the shelf, again enough for 2
    // jams.
    EXPECT_EQ(part<mv::Label>("ingredientshelf/berries/Label")->get_text(), "14");
    EXPECT_EQ(kitchen->product_quantity, 2);
    EXPECT_FALSE(part("mirror1")->is_visible_in_tree());
    EXPECT_EQ(part<MirrorSlider>("mirror1")->get_value(), 100);

    // The save holds them.
    press(part("CloseButton"));
    run_for(0.5);
    EXPECT_EQ(gs.gamestatus, "game");
    EXPECT_EQ(tree().get_node("Game/UI/kitchenpanel"), nullptr);
    // Starts the program again, so the counts below have to come from the save. The state is asked
    // for anew rather than read through gs.
    restart();
    EXPECT_EQ(gamestate().storage["berries"].as_int(), 14);
    EXPECT_EQ(gamestate().products["jam"].as_int(), 7);
}

TEST_F(Kitchen, ClosingBeforeTheRunEndsChangesNothing) {
    GameState& gs = gamestate();
    gs.storage["berries"] = 20;
    ASSERT_NE(open_kitchen(), nullptr);
    press(part("CloseButton"));
    run_for(0.5);
    EXPECT_EQ(gs.gamestatus, "game");
    EXPECT_TRUE(mv::array_has(gs.tutorial, "kitchenexit"));
    EXPECT_FALSE(gs.panelopen());
    EXPECT_EQ(gs.storage["berries"].as_int(), 20);

    // Confirmed and filled: the close is refused until the counts are written.
    ASSERT_NE(open_kitchen(), nullptr);
    // Three jams take 18 of the 20 berries, so the copy falls to 2 while the storage must still
    // say 20 at the end.
    choose(0, 3);
    carry("berries");
    EXPECT_EQ(kitchen->ingredients["berries"].as_int(), 2);
    press(part<mv::Control>("HelpButton"));  // the help book opens over the kitchen at its topic
    run_for(0.3);
    EXPECT_NE(kitchen->get_node("Permatutorial"), nullptr);
    // The same handler that opened the help book closes it again.
    kitchen->HelpButton_pressed();
    run_for(0.1);
    EXPECT_EQ(kitchen->get_node("Permatutorial"), nullptr);
    EXPECT_TRUE(part<mv::BaseButton>("CloseButton")->is_disabled());
    // Calling the handler passes by the disabled button, so this shows that the handler itself
    // refuses too.
    kitchen->_on_CloseButton_pressed();
    EXPECT_EQ(gs.gamestatus, "kitchen");
    EXPECT_EQ(gs.storage["berries"].as_int(), 20);
}

TEST_F(Kitchen, TheHintArrowsShowOnceInAGame) {
    GameState& gs = gamestate();
    gs.storage["berries"] = 12;
    ASSERT_NE(open_kitchen(), nullptr);
    EXPECT_TRUE(part("intothepot")->is_visible()) << "the first time the book opens";
    choose(0, 1);
    carry("berries");
    // The arrow is taken out of the tree, not just hidden, so the lookup gives null.
    EXPECT_EQ(part("intothepot"), nullptr) << "taking an ingredient removes it for good";
    EXPECT_TRUE(part("knobarrow")->is_visible());
    EXPECT_TRUE(mv::array_has(gs.tutorial, "intothepot"));
    EXPECT_TRUE(mv::array_has(gs.tutorial, "knobarrow"));
    kitchen->_on_knob_pressed();
    run_for(1.0);
    EXPECT_TRUE(mv::array_has(gs.tutorial, "mirrorarrow"));
    // The panel is removed without its close, so the game status has to be put back by hand before
    // it can be opened again.
    kitchen->queue_free();
    gs.gamestatus = "game";
    run_for(0.3);
    ASSERT_NE(open_kitchen(), nullptr);
    // The names in gs.tutorial outlive the panel, and the new one leaves out the arrows they stand
    // for.
    EXPECT_EQ(part("intothepot"), nullptr);
    EXPECT_EQ(part("knobarrow"), nullptr);
    EXPECT_EQ(part("mirrorarrow"), nullptr);
}

TEST_F(Kitchen, OneCloseInFiveBringsTheHedgehog) {
    mv::Node* ui = tree().get_node("Game/UI");
    int hedgehogs = 0;
    gamestate().hedgehog.connect(ui, [&] { ++hedgehogs; });
    constexpr int kCloses = 100;
    // At one in five, 100 closes bring 20 hedgehogs on average with a standard deviation of 4. The
    // limits of 8 and 35 lie three deviations or more away, so chance alone rarely breaks them.
    for (int i = 0; i < kCloses; ++i) {
        // Added directly, without the half second open_kitchen waits for the book. A closed panel
        // is not used again; each pass makes its own.
        auto* k = dynamic_cast<KitchenPanel*>(ui->add_child(mv::SceneRegistry::make(KitchenPanel::kScene)));
        frames(1);
        k->_on_CloseButton_pressed();
        frames(1);
    }
    EXPECT_GE(hedgehogs, 8);
    EXPECT_LE(hedgehogs, 35);
    EXPECT_EQ(gamestate().gamestatus, "game");
}

TEST_F(Kitchen, TheTutorialsOpenTheHelpBookAtTheKitchen) {
    GameState& gs = gamestate();
    // The phone's mini tutorial, second phase: berries topped up to 10 and the book open.
    gs.satchelversion = true;
    gs.tutorial.push_back("minituto-phase2");
    // Below the 10 the tutorial wants, so that the topping up can be seen.
    gs.storage["berries"] = 4;
    ASSERT_NE(open_kitchen(), nullptr);
    EXPECT_EQ(kitchen->ingredients["berries"].as_int(), 10);
    EXPECT_EQ(part<mv::Label>("ingredientshelf/berries/Label")->get_text(), "10");
    ASSERT_NE(kitchen->get_node("Permatutorial"), nullptr);
    kitchen->HelpButton_pressed();
    kitchen->_on_CloseButton_pressed();
    run_for(0.5);
    // Taken out so that the next opening answers to the classic tutorial alone.
    mv::array_erase(gs.tutorial, "minituto-phase2");

    // The classic tutorial at its kitchen step.
    gs.tutorialON = true;
    // The step before the kitchen's; opening the panel moves it on by one.
    gs.tutosteps = 28;
    ASSERT_NE(open_kitchen(), nullptr);
    EXPECT_EQ(gs.tutosteps, 29);
    EXPECT_TRUE(mv::array_has(gs.tutorial, "kitchen"));
    EXPECT_NE(kitchen->get_node("Permatutorial"), nullptr);
}

TEST_F(Kitchen, TheBookReadsInTheCjkFont) {
    gamestate().storage["berries"] = 20;
    gamestate().storage["reeds"] = 9;
    // Set before the panel is made, so the book is built in this language.
    mv::translations().set_locale("ja");
    ASSERT_NE(open_kitchen(), nullptr);
    press(part("reciperight"));
    run_for(0.3);
    EXPECT_EQ(part<mv::Label>("RecipePanel/Margins/Recipe/selector/RecipeName")->get_displayed_text(), "ベリーキャンディ");
    shot("kitchen-book-ja.png");
    // The locale belongs to the whole program, so it is put back for the tests that follow.
    mv::translations().set_locale("en");
}

// A drag begun while another ingredient flies keeps its own ingredient: the flown one fills its
// slot, the one in hand goes in where it is let go.
TEST_F(Kitchen, AnIngredientFlyingAndOneInHandEachFillTheirOwnSlot) {
    GameState& gs = gamestate();
    gs.storage["berries"] = 20;
    gs.storage["reeds"] = 9;
    ASSERT_NE(open_kitchen(), nullptr);
    choose(1, 2);  // candy: 10 berries and 6 reeds for two
    const mv::Vector2 berries = centre("ingredientshelf/berries/img");
    push_motion(berries);
    frames(1);
    push_button(true, berries);
    frames(1);
    push_button(false, berries);
    frames(1);
    SDL_Event e = sdl::button_event(true, berries);
    e.button.clicks = 2;
    SDL_PushEvent(&e);
    frames(1);
    push_button(false, berries);
    frames(1);
    // The rest only means something while the berries are still under way, hence the ASSERT.
    ASSERT_TRUE(kitchen->ingredientmoving) << "the berries fly";
    const mv::Vector2 reeds = centre("ingredientshelf/reeds/img"), pot = centre("CookingPos");
    push_motion(reeds);
    frames(1);
    push_button(true, reeds);
    frames(1);
    EXPECT_TRUE(kitchen->ingredient_selected);
    push_motion(pot);
    // The button stays down through the whole flight. When the berries land they must fill their
    // own slot without clearing what the hand holds.
    run_for(0.8);  // the berries land meanwhile
    EXPECT_EQ(kitchen->slot1is, "berries");
    EXPECT_EQ(kitchen->ingredients["berries"].as_int(), 10);
    EXPECT_EQ(kitchen->selectedtype, "reeds") << "the hand still holds the reeds";
    push_button(false, pot);
    frames(2);
    EXPECT_EQ(kitchen->slot2is, "reeds");
    // Two units at 3 reeds each: 9 becomes 3, taken only when the button was released over the
    // pot.
    EXPECT_EQ(kitchen->ingredients["reeds"].as_int(), 3);
    EXPECT_TRUE(kitchen->ready_to_cook);
}

TEST_F(Kitchen, TheKitchenFitsAWindowOfAnotherShape) {
    // The size is read when the program starts, so it takes effect through the restart.
    options.width = 1024;
    options.height = 768;
    restart();
    ASSERT_TRUE(settle());
    gamestate().storage["berries"] = 12;
    ASSERT_NE(open_kitchen(), nullptr);
    const mv::Rect2 stage = part("Stage")->get_screen_rect();
    // A stage of 1280 by 720 fits here at 0.8 at most, as 1024 by 576, so the width is the limit
    // and there is room above and below. The half pixel allows for rounding.
    EXPECT_LE(stage.size.x, 1024 + 0.5);
    EXPECT_LE(stage.size.y, 768 + 0.5);
    EXPECT_NEAR(stage.position.x + stage.size.x / 2, 512, 1.0) << "centred";
    EXPECT_NEAR(stage.position.y + stage.size.y / 2, 384, 1.0);
    light(0, 2);
    // Aims by dragging on screen, so it also shows that the mirrors' heights are worked out
    // correctly at the smaller scale.
    to_the_pot();
    EXPECT_TRUE(kitchen->sunraydone) << "the mirrors aim as well in a smaller window";
    run_for(0.8);
    shot("kitchen-ray-1024x768.png");
}

TEST_F(Kitchen, WithAPadAIsTheRulersButtonWhileItCooksAndBDoesNotLeaveARun) {
    GameState& gs = gamestate();
    gs.storage["berries"] = 12;
    ASSERT_NE(open_kitchen(), nullptr);
    light(0, 2);
    to_the_pot();
    ASSERT_TRUE(kitchen->bonuspossible);
    // The pad's A and B as the pad settings bind them.
    auto& map = mv::InputMap::singleton();
    map.add_action("padA");
    map.action_add_event("padA", mv::InputEventJoypadButton::make(0, mv::JOY_BUTTON_A, true));
    map.add_action("padB");
    map.action_add_event("padB", mv::InputEventJoypadButton::make(0, mv::JOY_BUTTON_B, true));
    gs.joypadon = true;
    // The ruler starts half a second after the clock, so its animation is running before it is
    // held still.
    run_for(0.6);
    kitchen->get_node_as<mv::Timer>("clocktimer")->paused = true;
    auto* roll = part<RulerGame>("Ruler")->get_node_as<mv::AnimationPlayer>("AnimationPlayer");
    // The miss comes first: no paid press has started the 0.9 second wait yet, so the refusal can
    // only come from the ball's place.
    for (bool green : {false, true}) {
        SCOPED_TRACE(green);
        roll->seek(green ? 0.22 : 0.42);
        roll->pause();
        frames(3);
        const int before = kitchen->bonusquantity;
        sdl::pad_a();
        frames(2);
        EXPECT_EQ(kitchen->bonusquantity, before + (green ? 1 : 0));
        EXPECT_EQ(kitchen->chosen_quantity, 2) << "the quantity stays";
        // Longer than the wait between paid presses, so no press is refused because of the one
        // before.
        run_for(1.0);
    }
    // Button B would otherwise close the panel; with a confirmed run both the status and the panel
    // have to stay.
    mv::Input::parse_input_event(mv::InputEventJoypadButton::make(0, mv::JOY_BUTTON_B, true));
    frames(2);
    EXPECT_EQ(gs.gamestatus, "kitchen") << "a run once confirmed is not left";
    EXPECT_NE(tree().get_node("Game/UI/kitchenpanel"), nullptr);
    gs.joypadon = false;
}
