// The records inside the save's lists, row by row: each key's type, the values it accepts and
// what a bad value costs, the record (dropped) or the key (repaired). A save is outside input:
// what a game never writes must not reach the zones, the frogs or the mixer.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Variant.h"

namespace miravel {

class GameState;

namespace save {

enum class Kind { Text, Whole, Real, Bool, Point, Dict, List, Colour };

// What a bad value does: the record goes, or the key is put right (set to `fix`, or removed
// when `fix` is nil).
enum class Bad { Drop, Repair };

struct Row {
    const char* key;
    Kind kind;
    Bad bad = Bad::Repair;
    bool required = false;  // a record without it is dropped
    double min = 0, max = 0;  // numbers: the range; texts: the length in characters (max 0: any)
    mv::Variant fix = {};
    // Texts: whether the text is one the game writes; lists: whether an entry is.
    bool (*accepts)(const mv::Variant&) = nullptr;
    const std::vector<Row>* rows = nullptr;  // a dictionary's own rows
    bool cut = false;  // a text too long is cut to `max` characters instead
};

struct Checked {
    bool keep = true;
    std::string why;  // "" when nothing was wrong
};

// Checks one record against its rows, repairing it in place.
Checked check_record(mv::Dictionary& record, const std::vector<Row>& rows);

// The rows of the records of each list.
const std::vector<Row>& object_rows();    // zone records, weeds and flowers
const std::vector<Row>& frog_rows();  // the species and colours are checked against the game's
const std::vector<Row>& settings_rows();

// Checks every record of a list named `key`, in place: a bad one is repaired or dropped with
// one line naming it (the first few; then one line counts the rest).
void check_objects(const std::string& key, mv::Array& records);
void check_frogs(const std::string& key, mv::Array& records, const GameState& gs);
void check_inventory(const std::string& key, mv::Array& items);
void check_ratings(const std::string& key, mv::Dictionary& ratings);
void check_settings(const std::string& key, mv::Dictionary& settings);
// Lists of names (techs, story and tutorial flags, furniture types, achievements): an entry that
// is no short line of text is dropped, the count said in one line.
void check_names(const std::string& key, mv::Array& names);

// Cuts a text to `max` characters of UTF-8, never inside one.
std::string cut_text(const std::string& text, size_t max);

}  // namespace save
}  // namespace miravel
