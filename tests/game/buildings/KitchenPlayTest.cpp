// The home kitchen played from a new game: a pond and a berry bush built, the berries harvested
// from the HUD, the kitchen opened by its scene key as its building does, jam chosen, the
// berries carried into the pot, the knob turned, both mirrors dragged until the ray reaches
// the pot, the ruler's button pressed while its ball stands on a target, the jam flown to the
// shelf; storage falls and products rise by the recipe's amounts and the bonus, and the
// program started again on the same save holds them.
#include <gtest/gtest.h>

#include "engine/ui/BaseButton.h"
#include "game/hud/HarvestButton.h"
#include "game/zones/Economix.h"
#include "tests/game/PlayerHands.h"
#include "tests/game/buildings/KitchenFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

class KitchenPlay : public KitchenFixture {
protected:
    HarvestButton* shown_harvest() {
        mv::Node* col = tree().get_node("Game/UI/%wetlandgrid");
        if (!col) col = hands.ui() ? hands.ui()->get_node("%wetlandgrid") : nullptr;
        if (!col) return nullptr;
        for (mv::Node* n : col->get_children())
            if (auto* b = dynamic_cast<HarvestButton*>(n); b && b->is_visible_in_tree()) return b;
        return nullptr;
    }
    PlayerHands hands{[this] { frames(1); }, [this] { return tree().root(); },
                      [this] { return mv::Vector2(app->renderer()->width(), app->renderer()->height()); }};
};

}  // namespace

TEST_F(KitchenPlay, BerriesHarvestedBecomeJamUnderTheSunRayAndTheSaveKeepsIt) {
    GameState& gs = gamestate();
    const int64_t berries0 = gs.storage["berries"].as_int();

    // A pond and a bush beside it; out of edit mode the bush ripens and is harvested.
    gs.events.push_back("gowetlands");  // the story has opened the wetland's build bar
    ASSERT_NO_FATAL_FAILURE(hands.build_pond_and_bush());
    HarvestButton* button = nullptr;
    ASSERT_TRUE(run_until([&] { return (button = shown_harvest()) != nullptr; }, 40.0)) << "the bush ripened";
    run_for(1.0);
    const int64_t units = button->quantity;
    ASSERT_GE(units, 1);
    hands.press(button);
    const int64_t berries = gs.storage["berries"].as_int();
    ASSERT_EQ(berries, berries0 + units);
    run_for(1.0);
    const int64_t jam0 = gs.products["jam"].as_int();
    const int64_t logged0 = economix().prodlog["jam"].as_int();

    // The kitchen, as its building opens it.
    ASSERT_NE(open_kitchen(), nullptr);
    EXPECT_EQ(gs.gamestatus, "kitchen");
    const int batch = static_cast<int>(berries / 6);
    ASSERT_GE(batch, 1);
    EXPECT_EQ(quantity_shown(), std::min(batch, 100));
    run_for(0.5);
    shot("kitchen-book.png");

    choose(0, batch);
    carry("berries");
    ASSERT_TRUE(kitchen->ready_to_cook);
    EXPECT_EQ(kitchen->ingredients["berries"].as_int(), berries - 6 * batch);
    hands.pointer = centre("knob");
    press(part("knob/Button"));
    ASSERT_TRUE(kitchen->cooking);
    run_for(0.8);  // the mirrors come down

    // The first mirror into the ray, then the second: the ray reaches the pot.
    const auto [v1, v2] = aim_for(kitchen->sundirection);
    aim("mirror1", v1);
    EXPECT_FALSE(kitchen->sunraydone);
    aim("mirror2", v2);
    ASSERT_TRUE(kitchen->sunraydone) << "the ray reaches the pot";

    // The ruler: pressed the moment its ball stands on a target.
    auto* ball = part<RulerBall>("rulerball");
    ASSERT_TRUE(run_until([&] { return ball->is_visible_in_tree() && ball->ontarget(); }, 2.0));
    push_motion(centre("rulerclick"));
    frames(1);
    push_button(true, centre("rulerclick"));
    frames(1);
    push_button(false, centre("rulerclick"));
    frames(1);
    EXPECT_EQ(kitchen->bonusquantity, 1);
    run_for(0.3);
    shot("kitchen-ray.png");
    const int bonus_seen = kitchen->bonusquantity;
    ASSERT_TRUE(run_until([&] { return !kitchen->cooking; }, 4.0)) << "the clock ends the run";
    const int bonus = bonus_seen;

    // The jam flies to the shelf; the run is written back and saved.
    ASSERT_TRUE(run_until([&] { return !part<mv::BaseButton>("CloseButton")->is_disabled(); }, 3.0));
    run_for(0.2);
    shot("kitchen-served.png");
    EXPECT_EQ(gs.storage["berries"].as_int(), berries - 6 * batch);
    EXPECT_EQ(gs.products["jam"].as_int(), jam0 + batch + bonus);
    EXPECT_EQ(economix().prodlog["jam"].as_int(), logged0 + batch + bonus);
    ASSERT_TRUE(run_until([&] { return kitchen->cookbook_open; }, 4.0)) << "the book reopens for the next run";
    press(part("CloseButton"));
    run_for(0.5);
    EXPECT_EQ(gs.gamestatus, "game");
    EXPECT_FALSE(gs.panelopen());

    restart();
    EXPECT_EQ(gamestate().storage["berries"].as_int(), berries - 6 * batch);
    EXPECT_EQ(gamestate().products["jam"].as_int(), jam0 + batch + bonus);
}
