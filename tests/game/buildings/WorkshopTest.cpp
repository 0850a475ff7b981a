// The workshops' shared arithmetic: the largest batch that a stock allows and a run applied to
// the counts as they stand at its end.
#include <gtest/gtest.h>

#include "engine/io/Translation.h"
#include "game/buildings/Workshop.h"
#include "game/core/GameState.h"
#include "tests/game/GameFixture.h"

using namespace miravel;

namespace {

// Assertions that abort are not allowed in a function that returns a value, so an unknown product
// is recorded as a failure and an empty recipe is handed back. The test then goes on with that
// empty recipe.
reciperecord find(const std::string& workshop, const std::string& product) {
    for (const reciperecord& r : workshoprecipes(workshop))
        if (r.product == product) return r;
    ADD_FAILURE() << workshop << " makes no " << product;
    return {};
}

}  // namespace

TEST(Workshop, TheLargestBatchIsWhatTheScarcerStockAllowsUpToAHundred) {
    // Each stock is divided by what one piece needs, rounded down, and the smallest result counts.
    // Candy needs 5 berries and 3 reeds: 20 berries would do for 4 but 5 reeds only for 1, so the
    // batch is 1. With 24 berries and 30 reeds it is 4 against 10, so 4.
    struct Case {
        const char* workshop;
        const char* product;
        mv::Dictionary stocks;
        // Between 0 and 100. A catheart needs 6 cattails, so 599 give 99, 600 give exactly 100,
        // and 700 would give 116 but are held at 100.
        int want;
    } cases[] = {
        {"kitchen", "jam", {{"berries", 17}}, 2},
        {"kitchen", "jam", {{"berries", 6}}, 1},
        {"kitchen", "jam", {{"berries", 5}}, 0},
        {"kitchen", "candy", {{"berries", 20}, {"reeds", 5}}, 1},
        {"kitchen", "candy", {{"berries", 20}, {"reeds", 2}}, 0},
        {"kitchen", "candy", {{"berries", 24}, {"reeds", 30}}, 4},
        {"kitchen", "catheart", {{"cattails", 700}}, 100},
        {"kitchen", "catheart", {{"cattails", 600}}, 100},
        {"kitchen", "catheart", {{"cattails", 599}}, 99},
        {"basketry", "basket", {{"niaouli", 7}, {"spinifex", 6}}, 2},
        {"basketry", "strawhat", {{"niaouli", 15}}, 1},
        {"bongkitchen", "drink", {{"niaouli", 1000}, {"saltbush", 1000}}, 100},
        {"bongkitchen", "lotion", {{"niaouli", 10}}, 2},
        // storage that lacks a key, holds a negative count or a damaged one makes nothing
        {"kitchen", "candy", {{"berries", 50}}, 0},
        {"kitchen", "jam", {{"berries", -12}}, 0},
        {"kitchen", "jam", {{"berries", "lots"}}, 0},
        {"kitchen", "jam", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.workshop) + " " + c.product + " " + mv::Variant(c.stocks).to_string());
        EXPECT_EQ(largestbatch(find(c.workshop, c.product), c.stocks), c.want);
    }
}

TEST(Workshop, EachWorkshopHasThreeRecipesOfItsOwnMaterials) {
    for (const char* w : {"kitchen", "basketry", "bongkitchen", "grovekitchen", "batik"}) {
        SCOPED_TRACE(w);
        const auto recipes = workshoprecipes(w);
        const auto materials = workshopmaterials(w);
        ASSERT_EQ(recipes.size(), 3u);
        for (const reciperecord& r : recipes) {
            EXPECT_NE(std::find(materials.begin(), materials.end(), r.slot1), materials.end()) << r.product;
            // The second slot is checked for recipes with a single ingredient too, so it has to
            // name one of the workshop's materials even there.
            EXPECT_NE(std::find(materials.begin(), materials.end(), r.slot2), materials.end()) << r.product;
            // One of the two quantities may be 0, but not both, or the product would cost nothing.
            EXPECT_GT(r.quantity1 + r.quantity2, 0) << r.product;
        }
    }
    // An unknown workshop gives an empty list, so callers can loop over the result without a
    // check.
    EXPECT_TRUE(workshoprecipes("nowhere").empty());
    const reciperecord jam = find("kitchen", "jam");
    EXPECT_TRUE(jam.singleingredient());
    EXPECT_EQ(jam.needs("berries"), 6);
    const reciperecord candy = find("kitchen", "candy");
    EXPECT_FALSE(candy.singleingredient());
    EXPECT_EQ(candy.needs("berries"), 5);
    EXPECT_EQ(candy.needs("reeds"), 3);
}

class WorkshopRunTest : public miravel::test::GameFixture {};

TEST_F(WorkshopRunTest, ARunGoesOntoTheCountsAsTheyStandSoAHarvestMeanwhileStays) {
    GameState& gs = gamestate();
    gs.storage["berries"] = 40;
    gs.storage["reeds"] = 9;
    gs.products["candy"] = 3;
    // The run holds amounts and not final counts. That is why the write-back can work on whatever
    // the storage holds by then: 47 - 10 = 37 berries, where a count fixed at the start would give
    // 30.
    WorkshopRun run;
    run.spend("berries", 10);
    run.spend("reeds", 6);
    run.make("candy", 2);
    run.make("candy", 1);  // a bonus
    // A harvest lands while the panel is open, and something else took reeds.
    gs.storage["berries"] = 47;
    // Less than the 6 the run has spent: 4 - 6 would be -2, and the write-back stops at 0.
    gs.storage["reeds"] = 4;
    run.writeback(gs);
    EXPECT_EQ(gs.storage["berries"].as_int(), 37);
    EXPECT_EQ(gs.storage["reeds"].as_int(), 0) << "never below nothing";
    // The 3 in stock, the 2 ordered and the 1 bonus; calls of make for the same product add up.
    EXPECT_EQ(gs.products["candy"].as_int(), 6);
    // The write-back empties the run, and this is what makes the second call harmless.
    EXPECT_TRUE(run.empty());
    run.writeback(gs);  // written once: a second write-back changes nothing
    EXPECT_EQ(gs.storage["berries"].as_int(), 37);
    EXPECT_EQ(gs.products["candy"].as_int(), 6);
}

TEST_F(WorkshopRunTest, EveryRecipeAndProductReadsInEveryLanguage) {
    mv::translations().load_res_folder("UI/translations");
    std::vector<std::string> keys = {"kitchen-cook"};
    for (const char* w : {"kitchen", "basketry", "bongkitchen", "grovekitchen", "batik"})
        for (const reciperecord& r : workshoprecipes(w)) {
            keys.push_back(r.name);
            // The item data holds a translation key and not the text itself, so the key is
            // collected here and looked up in each language below.
            keys.push_back(gamestate().getItemData(r.product)["text"].as_string());
        }
    for (const char* extra : {"honey", "nettles", "cup", "box", "sketchbook"})
        keys.push_back(gamestate().getItemData(extra)["text"].as_string());
    for (const char* lang : {"en", "fr", "ja", "de", "es", "zh", "pt"}) {
        mv::translations().set_locale(lang);
        for (const std::string& k : keys) {
            SCOPED_TRACE(std::string(lang) + " " + k);
            ASSERT_FALSE(k.empty()) << "a product without its description";
            const std::string t = mv::translations().tr(k);
            EXPECT_FALSE(t.empty());
            // A text equal to its key counts as not translated, so a key missing from one language
            // fails here under its own trace.
            EXPECT_NE(t, k);
        }
    }
    // The translations are shared by the whole program, so later tests would otherwise run in the
    // last language of the list.
    mv::translations().set_locale("en");
}
