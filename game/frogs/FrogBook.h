// What the frog book shows, apart from how it shows it: the grid's list for a species and a
// filter, its header count, the bounds of its pages, the dashboard's cards, and the feeding
// rules of a frog's page (which jar may be fed, whether the jars on hand cover every meal).
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "game/core/FrogData.h"

namespace miravel::frogbook {

inline constexpr int kPixPerPage = 144;
inline constexpr int kColumns = 8;
inline constexpr int kSpeciesFrogs = 64;
inline constexpr int kAllFrogs = 512;

// The eight insects a frog eats, in jar-panel order.
const std::array<std::string, 8>& insects();

// The record that holds the place of a frog not met yet, in the body colour of its row.
FrogRef placeholder(const std::string& col1);
bool isplaceholder(const FrogData& f);

// The grid's list for `shape` (a species or "tamed") and `color` ("none", a colour id or
// "tamed"), read from the registry. A species under "none" lists all 64 places, row by body
// colour, column by pattern colour.
FrogList createfrogalbum(const std::string& shape, const std::string& color);

// The header of a species grid: title key or text, the colour note and the count.
struct Header {
    int count = 0;
    int max = kSpeciesFrogs;
    int percent() const { return max > 0 ? count * 100 / max : 0; }
    std::string text() const { return std::to_string(count) + "/" + std::to_string(max); }
};
Header header(const std::string& shape, const std::string& color, const FrogList& list);

// Pages: the first index of the last page (0 for an empty list), and an offset kept inside.
int lastpage(int listsize);
int clampoffset(int offset, int listsize);
// Cells of filler that round the list up to whole rows.
int fillers(int listsize);

// One card of the dashboard, in its fixed order.
struct Card {
    std::string species;
    std::string insect;              // its favourite
    std::array<bool, 3> greyed{};    // at home, in the Billabong, in the Mangrove
};
const std::array<Card, 8>& cards();
// Species the player can see: 4, 6 with tech "billabong", 8 with tech "mangrove".
int unlockedspecies(const mv::Array& tech);
// The zone's index for `Card::greyed` (0 home and elsewhere, 1 Billabong, 2 Mangrove).
int zoneindex(const std::string& location);
// The known percentage of a species, whole.
int knownpercent(const std::string& species);

// ---------------------------------------------------------------- feeding

// The four insects of a species' recipe ("" for an unknown species).
std::array<std::string, 4> recipeof(const std::string& species);
// The jar panels a species' page shows, in order.
std::array<std::string, 4> jargroup(const std::string& species);
// Jars on hand per insect, counted from the inventory (every insect of `insects()` present).
std::map<std::string, int> countjars(const mv::Array& inventory);
// The jar id of an insect, "false" for anything else.
std::string insectTOjar(const std::string& insect);

// Whether the feed button of `insect` is enabled; whether feed-all is.
bool canfeed(const std::string& insect, const std::array<std::string, 4>& recipe, const std::array<bool, 4>& eaten,
             const std::map<std::string, int>& foodmax);
bool canfeedall(const std::array<std::string, 4>& recipe, const std::array<bool, 4>& eaten,
                const std::map<std::string, int>& foodmax);
// The first open slot that wants `insect`, -1 when none does.
int openslot(const std::string& insect, const std::array<std::string, 4>& recipe, const std::array<bool, 4>& eaten);
// Takes the first inventory entry of the jar id out; false (nothing taken) when none is there.
bool spendjar(mv::Array& inventory, const std::string& jar);

}  // namespace miravel::frogbook
