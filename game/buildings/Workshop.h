// What every workshop shares: the recipe record, the recipes of each workshop, the largest
// batch that a stock allows, and the run's book of what it spent and made.
//
// A panel works on copies of the counts it shows, but a harvest can land while it is open
// (the clock runs under some panels), so a run never assigns its copies back: it applies what
// it spent and what it made to the counts as they are at its end.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Variant.h"

namespace miravel {

class GameState;

struct reciperecord {
    std::string product;  // productkey
    std::string slot1;    // storagekey
    int quantity1 = 0;
    std::string slot2;  // equal to slot1 in a single-ingredient recipe
    int quantity2 = 0;
    std::string texture;  // the product's picture
    std::string name;     // the recipe's title (a translation key)

    bool singleingredient() const { return slot1 == slot2; }
    // Units of `material` one product unit takes.
    int needs(const std::string& material) const;
};

// The three recipes of a workshop, in browsing order: "kitchen" (the home solar cooker),
// "basketry", "bongkitchen", "grovekitchen", "batik". Empty for another name.
std::vector<reciperecord> workshoprecipes(const std::string& workshop);
// The materials on a workshop's shelf, in shelf order, and its three products.
std::vector<std::string> workshopmaterials(const std::string& workshop);
std::vector<std::string> workshopproducts(const std::string& workshop);

// The most units (0 to 100) that `stocks` allow, counted a batch at a time off a copy.
int largestbatch(const reciperecord& recipe, const mv::Dictionary& stocks);

// A count of a stock dictionary; 0 for a missing or damaged entry.
int64_t stockcount(const mv::Dictionary& stocks, const std::string& key);

// What one run takes from storage and adds to products.
class WorkshopRun {
public:
    void spend(const std::string& material, int64_t units);
    void make(const std::string& product, int64_t units);
    const mv::Dictionary& spent() const { return spent_; }
    const mv::Dictionary& made() const { return made_; }
    bool empty() const { return spent_.empty() && made_.empty(); }
    // Applies the run to `gamestate.storage` and `gamestate.products` as they are now; no count
    // goes below 0. The run is empty afterwards.
    void writeback(GameState& gs);
    void clear();

private:
    mv::Dictionary spent_;
    mv::Dictionary made_;
};

}  // namespace miravel
