// Every saved field named once: its key in the file, where it lives, the value of a fresh game,
// the numbers it accepts and how an older or damaged save is read. Writing, reading, the fresh
// values and the checks of a damaged save all walk this one table, in the file's key order.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Variant.h"
#include "engine/io/ValueCodec.h"
#include "game/core/FrogData.h"

namespace miravel {

struct StatLogs;
class GameState;

namespace save {

// Whole numbers that a double holds exactly: amounts stay exact in every form they take.
inline constexpr int64_t kMaxExact = int64_t{1} << 53;
inline constexpr int64_t kMaxInt = INT32_MAX;

struct Range {
    int64_t min = -kMaxExact;
    int64_t max = kMaxExact;
};

// Nested numbers the loader checks: the counts of "storage" and "products", and the harvest
// timers of zone records (which the loader shifts by a few steps).
inline constexpr Range kCountRange{-kMaxExact, kMaxExact};
inline constexpr Range kHarvestTimerRange{-kMaxExact, kMaxExact};

// What reading does when the save lacks the key or its value is damaged.
enum class Missing {
    Keep,   // the field keeps its value
    Empty,  // every save holds it: the field becomes empty
    Fresh,  // the field takes its fresh value
};

// Fields read in a way of their own.
enum class Rule {
    None,
    DropStrings,    // entries that are plain strings are dropped (older inventories)
    KnownCounts,    // only counts of keys the field holds or its repairs add come back
    HarvestJitter,  // zone records: each harvest timer loses diceroll(3)
    FrogFood,       // frog records: one without a food list gets four empty meals
    SaveId,         // an empty "saveid" of the settings gets a new one
};

// The records a list holds, each checked by its rows (SaveRecords.h).
enum class Records { None, Objects, Frogs, Inventory, Ratings, Settings, Names };

// The longest lists a game writes: a zone's records (its grid cells and the furniture standing
// on the rest of its ground), the frogs (8 species in 8 by 8 colours), the album's photos.
inline constexpr uint32_t kMaxZoneRecords = 8192;
inline constexpr uint32_t kMaxFrogs = 512;
inline constexpr uint32_t kMaxInventory = 4096;
inline constexpr uint32_t kMaxRatings = 18;
inline constexpr uint32_t kMaxEntries = 1024;  // story flags, techs, logs and any other list

// Where a field lives; a record ("time") has none and is made of its parts.
using Member = std::variant<std::monostate, int GameState::*, int64_t GameState::*, bool GameState::*,
                            std::string GameState::*, mv::Array GameState::*, mv::Dictionary GameState::*,
                            FrogList GameState::*,
                            mv::Dictionary StatLogs::*>;

struct Field {
    const char* key;
    Member member;
    // A fresh gamestate's value. The economix counters start empty; theirs is used only by Fresh.
    mv::Variant fresh;
    Range range = {};  // whole numbers
    Missing missing = Missing::Keep;
    Rule rule = Rule::None;
    // Keys that later builds added: filled in after every load when the field lacks them.
    std::vector<std::pair<std::string, mv::Variant>> repairs = {};
    std::vector<Field> parts = {};  // a record's fields
    uint32_t most = kMaxEntries;     // entries a list or dictionary keeps
    Records records = Records::None;
};

// The 47 saved fields in file order.
const std::vector<Field>& fields();

// A fresh game's value in every saved field of gamestate.
void reset(GameState& gs);

// How long each list of a save may be: what decoding keeps (the rest is dropped unread).
const mv::ValueBounds& bounds();

// The savedata dictionary; the economix counters are empty without economix.
mv::Dictionary write(const GameState& gs, const StatLogs* eco);

// Reads every field of `save` (already known to be a save) and repairs what older builds lack.
// A damaged value is skipped, and a bad record inside a list repaired or dropped, with one console
// line naming it. Keys this build does not know are kept for the next save.
void read(mv::Dictionary save, GameState& gs, StatLogs* eco);

}  // namespace save
}  // namespace miravel
