// The zone workshops' panel with a member's table and no machine of its own yet: recipe and
// quantity, ingredients carried into the machine with the mouse, the run's timer, bonus
// awards one at a time, the write-back onto the counts of the run's end, and leaving.
#include <gtest/gtest.h>

#include "engine/core/Timer.h"
#include "engine/ui/BaseButton.h"
#include "engine/ui/Label.h"
#include "game/buildings/WorkshopPanel.h"
#include "game/core/GameState.h"
#include "game/zones/Economix.h"
#include "tests/game/core/PlayFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

class Workshops : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test starts on a map
        // that has not settled.
        ASSERT_TRUE(settle());
    }
    // The tree takes ownership of the built scene and the fixture keeps only a plain pointer. The
    // cast gives null if the root is of another type, which the tests check before going on.
    WorkshopPanel* open(const std::string& workshop) {
        auto made = WorkshopPanel::scene(workshopmember(workshop), workshop).build();
        panel = dynamic_cast<WorkshopPanel*>(tree().get_node("Game/UI")->add_child(std::move(made)));
        run_for(0.5);
        return panel;
    }
    template <class T = mv::Control>
    T* part(const std::string& name) const {
        return panel->get_node_as<T>("%" + name);
    }
    std::string text(const std::string& label) const { return part<mv::Label>(label)->get_text(); }
    mv::Vector2 centre(const std::string& name) const { return part(name)->get_screen_rect().center(); }
    // The ingredient carried from its shelf button over the machine and let go there.
    void carry(const std::string& material) { drag(centre(material + "button"), centre("filltarget")); }
    // Board confirmed, both ingredients in, the machine started.
    void startrun(int quantity) {
        while (std::stoi(text("prodquantity")) > quantity) press(part("quantityminus"));
        // The loop above only steps down, so the quantity asked for must not exceed the one the
        // panel shows at first; a larger one would start the run with the shown quantity.
        press(part("start"));
        run_for(1.2);  // the shelf opens a second later
        const reciperecord& r = panel->recipes[size_t(panel->currentrecipe)];
        carry(r.slot1);
        if (!r.singleingredient()) carry(r.slot2);
        // Step 1 means that the machine is filled and step 2 that it runs. A fatal check in a
        // helper leaves only the helper, so the test itself carries on after a failure here.
        ASSERT_EQ(panel->gamestep, 1);
        press(part("startbutton"));
        ASSERT_EQ(panel->gamestep, 2);
    }

    // Owned by the tree. Once a panel has been left and has faded out, this pointer must not be
    // used until open sets it again.
    WorkshopPanel* panel = nullptr;
};

}  // namespace

TEST_F(Workshops, ABasketRunTakesItsIngredientsAndLeavesNoMaximum) {
    GameState& gs = gamestate();
    gs.storage["niaouli"] = 7;
    gs.storage["spinifex"] = 6;
    gs.products["basket"] = 0;
    ASSERT_NE(open("basketry"), nullptr);
    EXPECT_EQ(gs.gamestatus, "bongshack");
    // A basket takes 3 of each material: 7 / 3 and 6 / 3 both give 2, so the panel opens at the
    // maximum and the plus button is off.
    EXPECT_EQ(panel->product_quantity, 2);
    EXPECT_TRUE(part<mv::BaseButton>("quantityplus")->is_disabled());
    startrun(2);
    EXPECT_EQ(text("niaouliamount"), "1") << "the shelf shows the working copy";
    EXPECT_EQ(gs.storage["niaouli"].as_int(), 7) << "storage waits for the run's end";
    EXPECT_FALSE(part("Exit")->is_visible_in_tree()) << "the basketry hides its exit during a run";
    run_for(3.5 + 1.5);
    EXPECT_EQ(gs.storage["niaouli"].as_int(), 1);
    EXPECT_EQ(gs.storage["spinifex"].as_int(), 0);
    EXPECT_EQ(gs.products["basket"].as_int(), 2);
    EXPECT_EQ(text("basketamount"), "2");
    // The 1 niaouli and 0 spinifex left over are too little for another basket, so the maximum
    // falls to 0 and the start button goes off.
    EXPECT_EQ(panel->product_quantity, 0);
    EXPECT_TRUE(part<mv::BaseButton>("start")->is_disabled());
    EXPECT_TRUE(part("Exit")->is_visible_in_tree());
}

TEST_F(Workshops, AHarvestThatLandsDuringARunIsKeptByTheWriteBack) {
    GameState& gs = gamestate();
    for (const char* workshop : {"basketry", "bongkitchen"}) {
        SCOPED_TRACE(workshop);
        gs.storage["niaouli"] = 20;
        gs.storage["spinifex"] = 20;
        gs.storage["saltbush"] = 20;
        ASSERT_NE(open(workshop), nullptr);
        const reciperecord r = panel->recipes[0];
        // The products are not reset between the two workshops, so the count is taken before the
        // run and compared with it plus one.
        const int64_t made0 = gs.products[r.product].as_int();
        startrun(1);
        gs.storage[r.slot1] = gs.storage[r.slot1].as_int() + 10;  // the clock runs here: a harvest lands
        run_for(workshopmember(workshop).runseconds + 2.5);
        // With a recipe that takes 3, the count must end at 20 + 10 - 3 = 27. Writing the panel's
        // working copy back would give 17 and lose the harvest.
        EXPECT_EQ(gs.storage[r.slot1].as_int(), 20 + 10 - r.quantity1);
        EXPECT_EQ(gs.storage[r.slot2].as_int(), 20 - r.quantity2);
        EXPECT_EQ(gs.products[r.product].as_int(), made0 + 1);
        EXPECT_EQ(text(r.slot1 + "amount"), std::to_string(20 + 10 - r.quantity1)) << "the shelf shows the harvest";
        panel->_on_Exit_pressed();
        run_for(0.5);
    }
}

TEST_F(Workshops, BonusesCountOneAtATimeAndCostNoIngredients) {
    GameState& gs = gamestate();
    gs.storage["spinifex"] = 30;
    gs.storage["saltbush"] = 30;
    gs.products["spices"] = 0;
    // The log is shared beyond this panel, so it is emptied to make the exact count below hold.
    economix().prodlog.clear();
    ASSERT_NE(open("bongkitchen"), nullptr);
    startrun(3);
    panel->tadaa();
    run_for(0.5);
    // Half a second after the first bonus this one is dropped; a full second after it the next one
    // counts, which makes 2.
    panel->tadaa();  // the first +1 still shows
    EXPECT_EQ(panel->bonusquantity, 1);
    run_for(0.5);
    panel->tadaa();
    EXPECT_EQ(panel->bonusquantity, 2);
    run_for(6.0 + 1.5);
    // The run makes 3 and the bonuses add 2, giving 5. Only the 3 ordered are paid for, at 5 of
    // each material, so 30 - 15 = 15 stay.
    EXPECT_EQ(gs.products["spices"].as_int(), 5);
    EXPECT_EQ(economix().prodlog["spices"].as_int(), 5);
    EXPECT_EQ(gs.storage["spinifex"].as_int(), 15);
    EXPECT_EQ(gs.storage["saltbush"].as_int(), 15);
    panel->tadaa();
    // The count stood at 2 during the run, so this also shows that the end of the run sets it back
    // to 0.
    EXPECT_EQ(panel->bonusquantity, 0) << "no bonus outside a run";
}

TEST_F(Workshops, LeavingDuringARunChangesNothingAndTheFadingPanelTakesNoClick) {
    GameState& gs = gamestate();
    gs.storage["spinifex"] = 30;
    gs.storage["saltbush"] = 30;
    gs.products["spices"] = 1;
    ASSERT_NE(open("bongkitchen"), nullptr);
    startrun(2);
    press(part("Exit"));
    // The status returns to "game" at the press, while the panel is still fading.
    EXPECT_EQ(gs.gamestatus, "game");
    const int64_t before = panel->ingredients["spinifex"].as_int();
    click(centre("quantityplus"));  // while it fades
    EXPECT_EQ(panel->ingredients["spinifex"].as_int(), before);
    run_for(0.5);
    // The panel is gone from here on, so the remaining checks read only the game state and not the
    // pointer.
    EXPECT_EQ(tree().get_node("Game/UI/bongkitchen"), nullptr);
    // A run timer that outlived its panel would show up in this wait, by taking the ingredients
    // and adding spices.
    run_for(7.0);
    EXPECT_EQ(gs.storage["spinifex"].as_int(), 30);
    EXPECT_EQ(gs.products["spices"].as_int(), 1);
}

TEST_F(Workshops, ARightClickTakesBackAFlyingIngredientExceptInTheMangroveKitchen) {
    GameState& gs = gamestate();
    gs.storage["nipa"] = 30;
    gs.storage["rhizophora"] = 30;
    gs.storage["pandan"] = 30;
    for (const char* workshop : {"batik", "grovekitchen"}) {
        SCOPED_TRACE(workshop);
        ASSERT_NE(open(workshop), nullptr);
        press(part("start"));
        run_for(1.2);
        const std::string first = panel->recipes[0].slot1;
        const mv::Vector2 at = centre(first + "button");
        click(at);
        // The second press is pushed by hand with a click count of 2, so it is a double click
        // however fast the test runs. The release comes a frame later.
        SDL_Event e = sdl::button_event(true, at);
        e.button.clicks = 2;
        SDL_PushEvent(&e);
        frames(1);
        push_button(false, at);
        frames(1);
        ASSERT_TRUE(panel->doubleclicking) << "it flies";
        SDL_Event r = sdl::button_event(true, at);
        // The helper's event is turned into a right click by overwriting its button field.
        r.button.button = SDL_BUTTON_RIGHT;
        SDL_PushEvent(&r);
        frames(1);
        run_for(1.2);
        const bool keeps = std::string(workshop) == "grovekitchen";
        EXPECT_EQ(panel->slot1is, keeps ? first : "") << (keeps ? "the Mangrove kitchen ignores it" : "taken back");
        // A double click loads the whole batch at once, so the kitchen that ignores the right
        // click is short of the amount per piece times the chosen quantity. The other one has its
        // 30 back.
        EXPECT_EQ(panel->ingredients[first].as_int(), keeps ? 30 - panel->recipes[0].quantity1 * panel->chosenquantity() : 30);
        panel->_on_Exit_pressed();
        run_for(0.5);
    }
}
