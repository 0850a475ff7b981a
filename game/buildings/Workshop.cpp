/*
 * Holds the fixed recipe and shelf tables of the workshops, the sum of how many units a stock
 * allows, and the ledger of a run. The tables are rebuilt on each call and looked up by the
 * workshop's name; products are derived from the recipes, so their orders agree. A run collects
 * differences in `WorkshopRun` and applies them to the game's counts in one step at `writeback`.
 */
#include "game/buildings/Workshop.h"

#include <algorithm>

#include "game/core/GameState.h"

namespace miravel {

// A single-ingredient recipe matches both tests and so returns the sum: "jam" needs 3 + 3 = 6
// "berries".
int reciperecord::needs(const std::string& material) const {
    int n = 0;
    if (material == slot1) n += quantity1;
    if (material == slot2) n += quantity2;
    return n;
}

namespace {

reciperecord recipe(const char* product, const char* slot1, int q1, const char* slot2, int q2, const char* icon) {
    return {product, slot1, q1, slot2, q2, std::string("Icons/") + icon, std::string("recipe-") + product};
}

}  // namespace

std::vector<reciperecord> workshoprecipes(const std::string& workshop) {
    if (workshop == "kitchen")
        return {recipe("jam", "berries", 3, "berries", 3, "jam-large.png"),
                recipe("candy", "berries", 5, "reeds", 3, "candy-large.png"),
                recipe("catheart", "cattails", 3, "cattails", 3, "cathearts-large.png")};
    if (workshop == "basketry")
        return {recipe("basket", "niaouli", 3, "spinifex", 3, "basket.png"),
                recipe("strawhat", "niaouli", 5, "niaouli", 3, "strawhat.png"),
                recipe("strawmat", "spinifex", 5, "saltbush", 5, "strawmat.png")};
    if (workshop == "bongkitchen")
        return {recipe("spices", "spinifex", 5, "saltbush", 5, "spices.png"),
                recipe("lotion", "niaouli", 3, "niaouli", 2, "lotion.png"),
                recipe("drink", "niaouli", 1, "saltbush", 4, "drink.png")};
    if (workshop == "grovekitchen")
        return {recipe("syrup", "nipa", 3, "rhizophora", 4, "syrup.png"),
                recipe("chips", "nipa", 3, "pandan", 3, "chips.png"),
                recipe("cake", "rhizophora", 3, "pandan", 4, "cake.png")};
    if (workshop == "batik")
        return {recipe("scarf", "nipa", 5, "rhizophora", 4, "scarf.png"),
                recipe("shirt", "rhizophora", 5, "pandan", 3, "shirt.png"),
                recipe("dress", "nipa", 4, "pandan", 4, "dress.png")};
    return {};
}

std::vector<std::string> workshopmaterials(const std::string& workshop) {
    if (workshop == "kitchen") return {"berries", "cattails", "reeds"};
    if (workshop == "basketry" || workshop == "bongkitchen") return {"saltbush", "spinifex", "niaouli"};
    if (workshop == "grovekitchen" || workshop == "batik") return {"nipa", "rhizophora", "pandan"};
    return {};
}

std::vector<std::string> workshopproducts(const std::string& workshop) {
    std::vector<std::string> out;
    for (const reciperecord& r : workshoprecipes(workshop)) out.push_back(r.product);
    return out;
}

int64_t stockcount(const mv::Dictionary& stocks, const std::string& key) {
    const mv::Variant& v = stocks[key];
    return v.is_number() ? v.as_int() : 0;
}

int largestbatch(const reciperecord& recipe, const mv::Dictionary& stocks) {
    if (recipe.quantity1 + recipe.quantity2 <= 0) return 0;  // a recipe of nothing makes nothing
    int64_t first = stockcount(stocks, recipe.slot1);
    int64_t second = stockcount(stocks, recipe.slot2);
    int n = 0;
    // Twelve "berries" and seven "reeds" allow two "candy": 12 and 7 fall to 7 and 4, then to 2
    // and 1, and the third step goes below zero.
    while (n < 100) {
        // Both slots draw on one stock here, so the sum comes off a single counter. Taken apart,
        // 14 "berries" would seem to allow four "jam" (3 from each copy) instead of two.
        if (recipe.singleingredient()) {
            first -= recipe.quantity1 + recipe.quantity2;
            if (first < 0) break;
        } else {
            first -= recipe.quantity1;
            second -= recipe.quantity2;
            if (first < 0 || second < 0) break;
        }
        ++n;
    }
    return n;
}

void WorkshopRun::spend(const std::string& material, int64_t units) {
    spent_[material] = stockcount(spent_, material) + units;
}

void WorkshopRun::make(const std::string& product, int64_t units) {
    made_[product] = stockcount(made_, product) + units;
}

void WorkshopRun::writeback(GameState& gs) {
    // If storage held 10 at the start, the run spent 6 and a harvest has since raised the count to
    // 14, it ends at 8. Keys that the run did not touch stay as they are.
    for (const auto& [key, units] : spent_)
        gs.storage[key] = std::max<int64_t>(0, stockcount(gs.storage, key) - units.as_int());
    for (const auto& [key, units] : made_)
        gs.products[key] = std::max<int64_t>(0, stockcount(gs.products, key) + units.as_int());
    // Without this a second call would take and add the same units again.
    clear();
}

void WorkshopRun::clear() {
    spent_.clear();
    made_.clear();
}

}  // namespace miravel
