/*
 * Decides which branch a conversation takes by testing the variables named in its data. choose()
 * walks the entries and asks holds() about each variable; holds() picks the source from the key's
 * prefix, reads the field through a declared table and passes it to compare(). Event flags skip
 * that path, since they are only looked up in a list. Nothing is kept between calls, and malformed
 * test values fail the test instead of stopping the dialogue.
 */
#include "game/story/DialogueCondition.h"

#include <string_view>

#include "engine/core/Console.h"
#include "game/core/GameState.h"

namespace miravel {

namespace {

constexpr std::string_view kWhere = "dialogue condition";

void complain(const std::string& what) { mv::print_line(std::string(kWhere) + ": " + what); }

bool starts_with(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

// "true"/"false" as text or a bool; false in *ok for anything else.
bool truth_of(const mv::Variant& v, bool* ok) {
    *ok = true;
    if (v.is_bool()) return v.as_bool();
    if (v.is_string() && v.as_string() == "true") return true;
    if (v.is_string() && v.as_string() == "false") return false;
    *ok = false;
    // This false is no answer by itself; callers must look at *ok first.
    return false;
}

bool whole_number_of(const mv::Variant& v, int64_t* out) {
    if (v.is_number()) {
        *out = v.as_int();
        return true;
    }
    if (!v.is_string()) return false;
    try {
        size_t used = 0;
        *out = std::stoll(v.as_string(), &used);
        // stoll stops at the first character it can't use, so the length check refuses the rest:
        // "12" uses 2 of 2 and passes, "12a" uses 2 of 3 and fails. *out may be written even when
        // the result is false.
        return used == v.as_string().size();
    } catch (...) {
        // stoll throws when there are no digits or the number doesn't fit in 64 bits.
        return false;
    }
}

// The field through the owner's declared table; one line and false when it declares none.
bool read_field(const mv::Node& owner, const mv::Node::Properties& table, const std::string& field,
                mv::Variant* out) {
    if (!table.find(field)) {
        complain(table.class_name() + " has no readable field '" + field + "'");
        return false;
    }
    *out = table.get(owner, field);
    return true;
}

bool compare(const std::string& key, const mv::Variant& field, const mv::Variant& test) {
    const std::string type = test["type"].as_string();
    const mv::Variant& value = test["value"];
    if (type == "boolean") {
        bool ok = false;
        const bool want = truth_of(value, &ok);
        if (!ok) complain(key + ": boolean value is neither true nor false");
        // A field that isn't a bool fails even when the wanted value is false.
        return ok && field.is_bool() && field.as_bool() == want;
    }
    if (type == "number") {
        int64_t want = 0;
        if (!whole_number_of(value, &want)) {
            complain(key + ": number value is not a whole number");
            return false;
        }
        // This comes before the operators, so a text field fails "different" too.
        if (!field.is_number()) return false;
        const int64_t have = field.as_int();
        const std::string op = test["operator"].as_string();
        if (op == "equal") return have == want;
        if (op == "greater") return have > want;
        if (op == "lower") return have < want;
        if (op == "different") return have != want;
        complain(key + ": unknown operator '" + op + "'");
        return false;
    }
    complain(key + ": unknown test type '" + type + "'");
    return false;
}

}  // namespace

bool DialogueCondition::holds(const std::string& key, const mv::Variant& test, const Readers& from) {
    constexpr std::string_view kEvents = "events.", kGame = "gamestate.", kOrigin = "origin.";
    if (starts_with(key, kEvents)) {
        bool ok = false;
        const bool want = truth_of(test["value"], &ok);
        if (!ok) {
            complain(key + ": value is neither true nor false");
            return false;
        }
        // Without a game state no flag counts as set, so a test for "false" holds here, while a
        // "gamestate." test fails.
        const bool has = has_gamestate() && mv::array_has(gamestate().events, key.substr(kEvents.size()));
        return has == want;
    }
    mv::Variant field;
    if (starts_with(key, kGame)) {
        if (!has_gamestate()) return false;
        if (!read_field(gamestate(), GameState::class_properties(), key.substr(kGame.size()), &field)) return false;
    } else if (starts_with(key, kOrigin)) {
        if (!from.origin) {
            complain(key + ": no node started this dialogue");
            return false;
        }
        if (!read_field(*from.origin, from.origin->properties(), key.substr(kOrigin.size()), &field)) return false;
    } else {
        if (!from.box || !from.boxfields) return false;
        if (!read_field(*from.box, *from.boxfields, key, &field)) return false;
    }
    return compare(key, field, test);
}

std::string DialogueCondition::choose(const mv::Array& entries, const Readers& from) {
    std::string chosen;
    for (const mv::Variant& entry : entries) {
        if (!entry.is_dict()) continue;
        // An entry with nothing but "next" never holds, so it can't serve as a default branch.
        bool any = false;
        for (const auto& [key, test] : entry.as_dict()) {
            if (key == "next") continue;
            // Every variable is tested, so each broken name is told, not only the first.
            if (holds(key, test, from)) any = true;
        }
        // A later match overwrites an earlier one: if entries 1 and 3 hold, the "next" of 3 is
        // returned.
        if (any) chosen = entry["next"].as_string();
    }
    return chosen;
}

}  // namespace miravel
