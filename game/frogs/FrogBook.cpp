/*
 * Works out the frog book's lists, counts, page bounds and feeding rules from the game state and
 * the arguments given. createfrogalbum builds a grid's list, and header counts from that list or
 * from the registry, depending on the filter. For feeding, countjars turns the inventory into the
 * per-insect stock that canfeed and canfeedall test against a recipe, openslot finds the meal to
 * fill, and insectTOjar gives the jar id that spendjar looks for. spendjar is the one function
 * here that changes its argument.
 */
#include "game/frogs/FrogBook.h"

#include <algorithm>

#include "game/core/GameState.h"

namespace miravel::frogbook {

namespace {

// The order of frogcolors in the game state decides the rows and columns of the full species grid
// and the rank used for sorting.
std::vector<std::string> colourorder() {
    std::vector<std::string> out;
    for (const auto& [id, hex] : gamestate().frogcolors) out.push_back(id);
    return out;
}

int colourrank(const std::string& c) {
    const std::vector<std::string> order = colourorder();
    const auto it = std::find(order.begin(), order.end(), c);
    // A colour missing from the order ranks after the known ones.
    return it == order.end() ? static_cast<int>(order.size()) : static_cast<int>(it - order.begin());
}

// Both "none" and "tamed" mean no colour filter here; another value must equal the body colour.
// Null entries are skipped.
FrogList tamedof(const FrogList& from, const std::string& color) {
    FrogList out;
    for (const FrogRef& f : from)
        if (f && f->tamed() && (color == "none" || color == "tamed" || f->col1 == color)) out.push_back(f);
    return out;
}

}  // namespace

const std::array<std::string, 8>& insects() {
    static const std::array<std::string, 8> all{"fly",      "caterpillar", "beetle", "dragonfly",
                                                "stickbug", "cricket",     "cicada", "jewelbug"};
    return all;
}

// The shape "none" is the mark isplaceholder tests for. The row colour fills both colour fields,
// so a placeholder does not tell which pattern is missing.
FrogRef placeholder(const std::string& col1) { return make_frog("none", col1, col1); }

bool isplaceholder(const FrogData& f) { return f.shapes == "none"; }

FrogList createfrogalbum(const std::string& shape, const std::string& color) {
    const GameState& gs = gamestate();
    FrogList out;
    if (shape == "tamed") return tamedof(gs.knownfrogs, color);
    const FrogList& known = gs.vurezado[shape];
    if (color == "none") {
        const std::vector<std::string> order = colourorder();
        for (const std::string& c1 : order)
            for (const std::string& c2 : order) {
                // Each pair of colours gets exactly one entry, found or not, so the position alone
                // tells the colours. With eight colours, row 2 and column 3, counted from 0, is
                // index 19.
                FrogRef found;
                for (const FrogRef& f : known)
                    if (f && f->same(shape, c1, c2)) {
                        found = f;
                        break;
                    }
                out.push_back(found ? found : placeholder(c1));
            }
        return out;
    }
    if (color == "tamed") {
        out = tamedof(known, color);
        if (out.size() > 2)
            std::stable_sort(out.begin(), out.end(),
                             [](const FrogRef& a, const FrogRef& b) { return colourrank(a->col1) < colourrank(b->col1); });
        return out;
    }
    // Only frogs already known are listed for a single body colour; gaps get no placeholder.
    for (const FrogRef& f : known)
        if (f && f->col1 == color) out.push_back(f);
    return out;
}

Header header(const std::string& shape, const std::string& color, const FrogList& list) {
    Header h;
    if (shape == "tamed") {
        h.count = static_cast<int>(list.size());
        h.max = kAllFrogs;
    } else if (color == "none") {
        // Counted from the registry, because the list for "none" also holds placeholders and would
        // count frogs not met yet.
        h.count = static_cast<int>(gamestate().vurezado[shape].size());
    } else if (color == "tamed") {
        h.count = static_cast<int>(list.size());
    } else {
        h.count = static_cast<int>(list.size());
        // One body colour of a species has a place for each pattern colour, a single row of the
        // grid.
        h.max = kColumns;
    }
    return h;
}

// Taking 1 off first keeps an exactly full page from opening an empty one: 144 entries give 0, 145
// give 144, and 512 give 432.
int lastpage(int listsize) { return listsize <= 0 ? 0 : (listsize - 1) / kPixPerPage * kPixPerPage; }

int clampoffset(int offset, int listsize) {
    const int last = lastpage(listsize);
    if (offset < 0) return 0;
    if (offset > last) return last;
    // Rounds down to the start of a page: offset 200 in a list of 512 becomes 144.
    return offset - offset % kPixPerPage;
}

// A list of 13 needs 3 cells to reach 16; a list of 16 needs none.
int fillers(int listsize) { return (listsize + kColumns - 1) / kColumns * kColumns - listsize; }

// The greyed flags agree with frogarrival::foreignspecies and the insects with
// frogarrival::favouredspecies, so a change to one table needs the same change in the other.
const std::array<Card, 8>& cards() {
    static const std::array<Card, 8> all{{{"victulus", "fly", {false, true, true}},
                                          {"doblex", "caterpillar", {false, true, true}},
                                          {"zebra", "beetle", {false, false, true}},
                                          {"leopard", "dragonfly", {false, false, true}},
                                          {"smoky", "stickbug", {true, false, false}},
                                          {"sparkly", "cricket", {true, false, false}},
                                          {"linea", "cicada", {true, true, false}},
                                          {"zarafa", "jewelbug", {true, true, false}}}};
    return all;
}

int unlockedspecies(const mv::Array& tech) {
    // The larger unlock is tested first, so having both techs gives 8.
    if (mv::array_has(tech, mv::Variant("mangrove"))) return 8;
    if (mv::array_has(tech, mv::Variant("billabong"))) return 6;
    return 4;
}

int zoneindex(const std::string& location) {
    if (location == "billabong") return 1;
    if (location == "mangrove") return 2;
    return 0;
}

int knownpercent(const std::string& species) {
    // Multiplying before dividing keeps the fraction until the end: 10 known frogs give 1000 / 64
    // = 15, and 100 is first reached at 64.
    return static_cast<int>(gamestate().vurezado[species].size()) * 100 / kSpeciesFrogs;
}

// ---------------------------------------------------------------- feeding

std::array<std::string, 4> recipeof(const std::string& species) {
    std::array<std::string, 4> out;
    const mv::Variant& r = gamestate().recipes[species];
    if (!r.is_array()) return out;
    // A recipe with fewer than four entries leaves the remaining slots "", and entries past the
    // fourth are ignored.
    for (size_t i = 0; i < 4 && i < r.as_array().size(); ++i) out[i] = r.as_array()[i].as_string();
    return out;
}

std::array<std::string, 4> jargroup(const std::string& species) {
    if (species == "smoky" || species == "sparkly") return {"beetle", "dragonfly", "stickbug", "cricket"};
    if (species == "linea" || species == "zarafa") return {"stickbug", "cricket", "cicada", "jewelbug"};
    return {"fly", "caterpillar", "beetle", "dragonfly"};
}

std::map<std::string, int> countjars(const mv::Array& inventory) {
    std::map<std::string, int> out;
    // Seeding the eight insects gives each a count even without a jar, and lets the count test
    // below leave out jars of anything else.
    for (const std::string& i : insects()) out[i] = 0;
    const mv::Dictionary& jars = gamestate().jarnames;
    for (const mv::Variant& e : inventory) {
        if (!e.is_array() || e.as_array().empty()) continue;
        const std::string type = e.as_array()[0].as_string();
        if (!jars.has(type)) continue;
        const std::string insect = jars[type].as_string();
        if (out.count(insect)) out[insect] += 1;
    }
    return out;
}

std::string insectTOjar(const std::string& insect) {
    const mv::Dictionary& jars = gamestate().insectjars;
    // The fallback is the text "false", not an empty string or a bool, so callers must compare
    // with that text.
    return jars.has(insect) ? jars[insect].as_string() : "false";
}

bool canfeed(const std::string& insect, const std::array<std::string, 4>& recipe, const std::array<bool, 4>& eaten,
             const std::map<std::string, int>& foodmax) {
    const auto have = foodmax.find(insect);
    if (have == foodmax.end() || have->second < 1) return false;
    if (eaten[0] && eaten[1] && eaten[2] && eaten[3]) return false;
    return openslot(insect, recipe, eaten) >= 0;
}

bool canfeedall(const std::array<std::string, 4>& recipe, const std::array<bool, 4>& eaten,
                const std::map<std::string, int>& foodmax) {
    if (eaten[0] && eaten[1] && eaten[2] && eaten[3]) return false;
    // Works on a copy of the stock, so each open meal uses up a jar. A recipe with fly twice and
    // one fly jar fails at the second fly, although canfeed would allow the first.
    std::map<std::string, int> left = foodmax;
    for (size_t i = 0; i < 4; ++i) {
        if (eaten[i]) continue;
        auto it = left.find(recipe[i]);
        if (it == left.end() || it->second < 1) return false;
        it->second -= 1;
    }
    return true;
}

// When a recipe names an insect twice, the lower slot is filled first.
int openslot(const std::string& insect, const std::array<std::string, 4>& recipe, const std::array<bool, 4>& eaten) {
    for (size_t i = 0; i < 4; ++i)
        if (!eaten[i] && recipe[i] == insect) return static_cast<int>(i);
    return -1;
}

bool spendjar(mv::Array& inventory, const std::string& jar) {
    for (size_t i = 0; i < inventory.size(); ++i) {
        const mv::Variant& e = inventory[i];
        if (e.is_array() && !e.as_array().empty() && e.as_array()[0].as_string() == jar) {
            inventory.erase(inventory.begin() + static_cast<std::ptrdiff_t>(i));
            // Returns at once: one call spends one jar, and erasing has shifted the entries behind
            // it.
            return true;
        }
    }
    return false;
}

}  // namespace miravel::frogbook
