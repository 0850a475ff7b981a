/*
 * Checks the lists and dictionaries of a loaded save against tables of rows, one row per key, and
 * repairs or drops in place what does not fit. A single value is judged by fault; check_record
 * walks a table over a dictionary and calls itself for nested ones; check_list runs such a check
 * on each record and rebuilds the list from those kept. The functions outside the unnamed
 * namespace combine these with tests of their own and print what changed. A record key that no row
 * names passes unseen, so a new field needs a row to be checked.
 */
#include "game/core/SaveRecords.h"

#include <cmath>

#include "engine/core/Console.h"
#include "game/core/GameState.h"

namespace miravel::save {

namespace {

using mv::Array;
using mv::Dictionary;
using mv::Variant;

// Far beyond every zone's ground, and exact in a double.
constexpr double kMaxCoord = 1e6;
// Past this, neighbouring whole numbers share one double, so the range test in fault, which works
// on doubles, could no longer tell them apart.
constexpr double kMaxExact = 9007199254740992.0;  // 2^53
constexpr size_t kMaxName = 64;
// Bad records named one by one in a list; the rest are counted in one line.
constexpr int kNamedPerList = 5;

size_t characters(const std::string& s) {
    size_t n = 0;
    // In UTF-8 the bytes after a character's first have the form 10xxxxxx; skipping them counts
    // characters, so the two bytes C3 A9 of "é" count once.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// An empty text passes: item_name and check_ratings refuse it themselves, while record_id lets it
// through. The loop takes unsigned char because std::isalnum is undefined for negative values.
bool word_chars(const std::string& s, bool dash) {
    for (unsigned char c : s)
        if (!std::isalnum(c) && c != '_' && !(dash && (c == '-' || c == '.'))) return false;
    return true;
}

bool item_name(const Variant& v) { return !v.as_string().empty() && word_chars(v.as_string(), true); }
bool record_id(const Variant& v) { return word_chars(v.as_string(), false); }
bool one_of(const Variant& v, std::initializer_list<const char*> values) {
    for (const char* x : values)
        if (v.as_string() == x) return true;
    return false;
}
// The leading # is optional and six or eight hex digits must follow: "#a1b2c3" passes, "abc" does
// not.
bool hex_colour(const std::string& s) {
    std::string t = !s.empty() && s[0] == '#' ? s.substr(1) : s;
    if (t.size() != 6 && t.size() != 8) return false;
    for (unsigned char c : t)
        if (!std::isxdigit(c)) return false;
    return true;
}
bool mask_colour(const Variant& v) { return v.is_color() || (v.is_string() && (v.as_string().empty() || hex_colour(v.as_string()))); }
bool meal(const Variant& v) { return v.is_bool(); }
// An empty text passes, so the "" that the saveid row puts in place of a bad value is itself
// sound.
bool capitals(const Variant& v) {
    for (unsigned char c : v.as_string())
        if (c < 'A' || c > 'Z') return false;
    return true;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

const std::vector<Row>& coldata_rows() {
    // Being static, the table keeps its address for the whole run; the object and inventory tables
    // hold pointers to it.
    static const std::vector<Row> rows = {
        {"mask1", Kind::Colour}, {"mask2", Kind::Colour}, {"mask3", Kind::Colour},
        {"masknb", Kind::Whole, Bad::Repair, false, 1, 3},
    };
    return rows;
}

std::string number_text(double d) {
    if (std::isnan(d)) return "NaN";
    char buf[32];
    // %g keeps six significant digits, so messages show large limits rounded: kMaxCoord reads
    // 1e+06 and kMaxExact 9.0072e+15.
    std::snprintf(buf, sizeof buf, "%g", d);
    return buf;
}

// What is wrong with `v` for `row`, or "" when it is sound.
std::string fault(const Row& row, const Variant& v) {
    switch (row.kind) {
        case Kind::Text:
            // The kind is tested before anything else, so the accepts functions of Text rows only
            // ever see texts.
            if (!v.is_string()) return "is not a text";
            // A max of 0 means no limit here and for lists, but not for numbers, whose range
            // always holds. check_record recognises a text it may cut by the opening words "is
            // longer", so the two must change together.
            if (row.max > 0 && characters(v.as_string()) > row.max)
                return "is longer than " + number_text(row.max) + " characters";
            if (row.accepts && !row.accepts(v)) return "is not one the game writes";
            return {};
        case Kind::Whole:
        case Kind::Real: {
            if (!v.is_number()) return "is not a number";
            const double d = v.as_float();
            // NaN compares false with both limits and would pass as a Real without the isfinite
            // test. For masknb, 2.5 lies within 1 to 3 but differs from its floor, 2, and is
            // refused.
            if (!std::isfinite(d) || d < row.min || d > row.max || (row.kind == Kind::Whole && d != std::floor(d)))
                return number_text(d) + " is not a " + (row.kind == Kind::Whole ? "whole " : "") + "number from " +
                       number_text(row.min) + " to " + number_text(row.max);
            return {};
        }
        case Kind::Bool: return v.is_bool() ? std::string() : "is not true or false";
        case Kind::Point: {
            if (!v.is_vector2()) return "is not a point";
            const mv::Vector2 p = v.as_vector2();
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::abs(p.x) > kMaxCoord || std::abs(p.y) > kMaxCoord)
                return "is not a point within " + number_text(kMaxCoord) + " pixels";
            return {};
        }
        case Kind::Colour: return mask_colour(v) ? std::string() : "is not a colour";
        case Kind::Dict: return v.is_dict() ? std::string() : "is not a dictionary";
        case Kind::List:
            if (!v.is_array()) return "is not a list";
            if (row.max > 0 && (v.size() < row.min || v.size() > row.max))
                return "does not hold " + number_text(row.min) + (row.min == row.max ? "" : " to " + number_text(row.max)) +
                       " entries";
            if (row.accepts)
                for (const Variant& e : v.as_array())
                    if (!row.accepts(e)) return "holds an entry the game never writes";
            return {};
    }
    return {};
}

void add_why(std::string& why, const std::string& more) {
    if (!why.empty()) why += ", ";
    why += more;
}

// Checks the records of a list one by one.
template <class Check>
void check_list(const std::string& key, Array& records, Check&& check) {
    // The check may alter the record it is given, so it runs before the record is moved to the
    // kept list. A reason with keep set means repaired, without it dropped. The printed index is
    // the place in the list as loaded. With eight faulty records, five get a line each and one
    // last line counts the other three.
    Array kept;
    kept.reserve(records.size());
    int named = 0, more = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        Checked c = check(records[i]);
        if (!c.why.empty()) {
            if (named < kNamedPerList) {
                ++named;
                mv::print_line("loadgame: " + quoted(key) + " record " + std::to_string(i) + " " +
                               (c.keep ? "repaired" : "dropped") + ": " + c.why);
            } else {
                ++more;
            }
        }
        if (c.keep) kept.push_back(std::move(records[i]));
    }
    if (more > 0)
        mv::print_line("loadgame: " + quoted(key) + ": " + std::to_string(more) + " more records repaired or dropped");
    records = std::move(kept);
}

}  // namespace

// The cut falls on the first byte of the character after the last one allowed, so no character is
// split: "héllo" with max 2 stops at byte 3 and gives "hé", three bytes long.
std::string cut_text(const std::string& text, size_t max) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (n++ == max) return text.substr(0, i);
    }
    return text;
}

// Rows are taken in table order and repairs are made in the record itself. The first fault that
// drops the record ends the walk, so later keys stay unchecked.
Checked check_record(Dictionary& record, const std::vector<Row>& rows) {
    Checked c;
    for (const Row& row : rows) {
        if (!record.has(row.key)) {
            // A missing required key drops the record whatever the row's bad says.
            if (row.required) {
                c.keep = false;
                add_why(c.why, quoted(row.key) + " is missing");
                return c;
            }
            continue;
        }
        Variant& v = record[row.key];
        // The nested table repairs the inner dictionary in place, and each level puts its key
        // before the reason: a masknb of 7 in an object reads "objdata" "data" "masknb" 7 is not a
        // whole number from 1 to 3. If the inner check gives up, this row's own bad decides below.
        // A value that is no dictionary goes to fault instead.
        if (row.kind == Kind::Dict && row.rows && v.is_dict()) {
            Checked inner = check_record(v.dict(), *row.rows);
            if (!inner.why.empty()) add_why(c.why, quoted(row.key) + " " + inner.why);
            if (inner.keep) continue;
        } else {
            const std::string bad = fault(row, v);
            if (bad.empty()) continue;
            // Only texts without an accepts function are cut: fault tests the length first, so a
            // shortened text would never have met that function.
            if (row.cut && v.is_string() && row.accepts == nullptr && bad.rfind("is longer", 0) == 0) {
                v = cut_text(v.as_string(), static_cast<size_t>(row.max));
                add_why(c.why, quoted(row.key) + " " + bad + " (cut)");
                continue;
            }
            add_why(c.why, quoted(row.key) + " " + bad);
        }
        if (row.bad == Bad::Drop) {
            c.keep = false;
            return c;
        }
        // A row without a replacement loses its key, so whoever reads the record must cope with
        // its absence. The reference v is dead after the erase.
        if (row.fix.is_nil()) record.erase(row.key);
        else v = row.fix;
    }
    return c;
}

const std::vector<Row>& object_rows() {
    static const std::vector<Row> objdata = {
        // "state" is left as it is: older builds wrote numbers there, and every zone load sets it.
        {"flip", Kind::Bool},
        {"watered", Kind::Bool},
        {"harvesttimer", Kind::Real, Bad::Repair, false, -kMaxExact, kMaxExact},
        {"ripetime", Kind::Whole, Bad::Repair, false, 0, kMaxExact},
        {"singleprod", Kind::Whole, Bad::Repair, false, -kMaxExact, kMaxExact},
        {"data", Kind::Dict, Bad::Repair, false, 0, 0, Dictionary{}, nullptr, &coldata_rows()},
        {"flower", Kind::Whole, Bad::Repair, false, 0, 2},
        {"reputation", Kind::Whole, Bad::Repair, false, -kMaxExact, kMaxExact},
    };
    // Since objdata is a Repair row, no fault inside it costs the player the object; at worst it
    // becomes an empty dictionary. A bad ID is erased, not blanked: GameState::checkdoubles skips
    // records without an ID but would take two empty ones for doubles.
    static const std::vector<Row> rows = {
        {"type", Kind::Text, Bad::Drop, true, 0, 64, {}, item_name},
        {"position", Kind::Point, Bad::Drop},
        {"ID", Kind::Text, Bad::Repair, false, 0, 24, {}, record_id},
        {"objdata", Kind::Dict, Bad::Repair, false, 0, 0, Dictionary{}, nullptr, &objdata},
    };
    return rows;
}

const std::vector<Row>& frog_rows() {
    // A frog is lost over its shapes or colours, never over food or name. Up to four meals pass,
    // and a longer list is reset to four times false. A name of 40 characters keeps its first 32.
    static const std::vector<Row> rows = {
        {"shapes", Kind::Text, Bad::Drop, true, 0, 32},
        {"col1", Kind::Text, Bad::Drop, false, 0, 32},
        {"col2", Kind::Text, Bad::Drop, false, 0, 32},
        {"food", Kind::List, Bad::Repair, false, 0, 4, Array{false, false, false, false}, meal},
        {"name", Kind::Text, Bad::Repair, false, 0, 32, "", nullptr, nullptr, true},
    };
    return rows;
}

const std::vector<Row>& settings_rows() {
    // Must come before the rows, which take their replacement values from it.
    static const Dictionary fresh = GameState::default_settings();
    static const std::vector<Row> rows = {
        {"saveid", Kind::Text, Bad::Repair, false, 0, 10, "", capitals},
        {"buildnb", Kind::Real, Bad::Repair, false, 0, 1e6, fresh["buildnb"]},
        {"globalvol", Kind::Real, Bad::Repair, false, 0, 100, fresh["globalvol"]},
        {"musicvol", Kind::Real, Bad::Repair, false, 0, 100, fresh["musicvol"]},
        {"sfxvol", Kind::Real, Bad::Repair, false, 0, 100, fresh["sfxvol"]},
        {"uivol", Kind::Real, Bad::Repair, false, 0, 100, fresh["uivol"]},
        {"resolution", Kind::Text, Bad::Repair, false, 0, 0, fresh["resolution"],
         [](const Variant& v) { return one_of(v, {"HD", "fullHD"}); }},
        {"screen", Kind::Text, Bad::Repair, false, 0, 0, fresh["screen"],
         [](const Variant& v) { return one_of(v, {"fullscreen", "window"}); }},
        {"padtype", Kind::Text, Bad::Repair, false, 0, 0, fresh["padtype"],
         [](const Variant& v) { return one_of(v, {"xbox", "ps", "switch"}); }},
        {"padAB", Kind::Text, Bad::Repair, false, 0, 0, fresh["padAB"],
         [](const Variant& v) { return one_of(v, {"AB", "BA"}); }},
        {"winsize", Kind::Text, Bad::Repair, false, 0, 0, fresh["winsize"],
         [](const Variant& v) { return one_of(v, {"720", "1080"}); }},
        {"panspeed", Kind::Real, Bad::Repair, false, 0, 100, fresh["panspeed"]},
        {"grid", Kind::Bool},
    };
    return rows;
}

void check_objects(const std::string& key, Array& records) {
    check_list(key, records, [](Variant& rec) {
        if (!rec.is_dict()) return Checked{false, "is not a record"};
        return check_record(rec.dict(), object_rows());
    });
}

// The species and colours are looked up in gs, so its recipes and frogcolors must be filled before
// this is called, or the frogs are dropped as unknown.
void check_frogs(const std::string& key, Array& records, const GameState& gs) {
    check_list(key, records, [&](Variant& rec) {
        if (!rec.is_dict()) return Checked{false, "is not a record"};
        Checked c = check_record(rec.dict(), frog_rows());
        // From here on shapes is known to be present and a text, which the lookup below relies on.
        if (!c.keep) return c;
        if (!gs.recipes.has(rec["shapes"].as_string())) return Checked{false, "\"shapes\" is not a species"};
        // Records of older builds may lack their colours; a colour given must be one of the eight.
        for (const char* k : {"col1", "col2"})
            if (rec.has(k) && !gs.frogcolors.has(rec[k].as_string()))
                return Checked{false, quoted(k) + " is not a frog colour"};
        return c;
    });
}

void check_inventory(const std::string& key, Array& items) {
    static const std::vector<Row> unit = {
        {"type", Kind::Text, Bad::Drop, true, 0, 64, {}, item_name},
        {"data", Kind::Dict, Bad::Repair, true, 0, 0, Dictionary{}, nullptr, &coldata_rows()},
    };
    check_list(key, items, [&](Variant& item) {
        // Plain strings of older inventories were dropped already.
        if (!item.is_array() || item.size() != 2) return Checked{false, "is not an object with its colours"};
        // An item is a pair such as ["flyjar", {}]; giving its two halves keys lets check_record
        // work on it with the same kind of table as other records.
        Dictionary as_record{{"type", item[0]}, {"data", item[1]}};
        Checked c = check_record(as_record, unit);
        // The repairs were made in the keyed form, so the pair is built again from it; a sound
        // item is left as it was.
        if (c.keep && !c.why.empty()) item = Array{as_record["type"], as_record["data"]};
        return c;
    });
}

void check_ratings(const std::string& key, Dictionary& ratings) {
    Dictionary kept;
    int dropped = 0;
    for (const auto& [photo, stars] : ratings) {
        // Photo names of older builds differ ("pic1"); a name is a short word all the same.
        const bool photo_name = !photo.empty() && photo.size() <= 32 && word_chars(photo, false);
        // A row made on the spot borrows the number test of fault: 3 stars pass, while 0, 2.5 or a
        // text do not.
        if (photo_name && fault(Row{"", Kind::Whole, Bad::Drop, true, 1, 3}, stars).empty()) kept[photo] = stars;
        else ++dropped;
    }
    if (dropped == 0) return;
    mv::print_line("loadgame: " + quoted(key) + ": dropped " + std::to_string(dropped) +
                   " ratings that name no photo or give no 1 to 3 stars");
    ratings = std::move(kept);
}

void check_names(const std::string& key, Array& names) {
    Array kept;
    kept.reserve(names.size());
    for (Variant& n : names) {
        bool sound = n.is_string() && !n.as_string().empty() && characters(n.as_string()) <= kMaxName;
        // Control characters and DEL are refused; bytes from 0x80 up pass, so names in UTF-8 are
        // kept.
        for (unsigned char c : n.as_string()) sound = sound && c >= 0x20 && c != 0x7f;
        if (sound) kept.push_back(std::move(n));
    }
    // Moving entries out leaves the length of names unchanged, so the difference is the number
    // dropped.
    if (kept.size() != names.size())
        mv::print_line("loadgame: " + quoted(key) + ": dropped " + std::to_string(names.size() - kept.size()) +
                       " entries that are no name of at most " + std::to_string(kMaxName) + " characters");
    names = std::move(kept);
}

void check_settings(const std::string& key, Dictionary& settings) {
    // Only the reasons are used; the settings dictionary stays, whatever keep says.
    Checked c = check_record(settings, settings_rows());
    if (!c.why.empty()) mv::print_line("loadgame: " + quoted(key) + " repaired: " + c.why);
}

}  // namespace miravel::save
