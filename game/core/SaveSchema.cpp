/*
 * Resets, writes and reads a game state by walking one static table of fields, each of which pairs
 * a save key with a pointer to a member of GameState or StatLogs. with_member turns that pointer
 * into a typed reference, and the templates below it convert or check the value for that type.
 * Reading goes in order: the entries of a value are cleaned in place, the field takes the value,
 * and once every field is done a second pass applies repairs and late rules. Keys outside the
 * table are set aside in gs.unknownsavekeys, and writing adds them back. The length limits for
 * decoding are derived from the same table, so a new row reaches all of these at once.
 */
#include "game/core/SaveSchema.h"

#include <cmath>
#include <type_traits>
#include <unordered_set>

#include "engine/core/Console.h"
#include "game/core/GameState.h"
#include "game/core/SaveRecords.h"
#include "game/core/StatLogs.h"

namespace miravel::save {

namespace {

using mv::Array;
using mv::Dictionary;
using mv::Variant;

using Repairs = std::vector<std::pair<std::string, Variant>>;

// Builds a repairs list in which every key starts at 0. For a KnownCounts field the same list also
// names extra keys that merge_counts lets in from the save.
Repairs zeros(std::initializer_list<const char*> keys) {
    Repairs r;
    for (const char* k : keys) r.emplace_back(k, 0);
    return r;
}

// Has as many entries as the "palette" row's `most` allows.
Array white_palette() {
    Array a;
    for (int i = 0; i < 16; ++i) a.push_back(mv::Color(1, 1, 1, 1));
    return a;
}

// Rows without designators follow the member order of Field: key, member, fresh, range, missing,
// rule, repairs, parts. Moving a member there shifts the meaning of these rows. Row order is also
// the order in which fields are read and written.
std::vector<Field> make_fields() {
    using G = GameState;
    using E = StatLogs;
    // The default Range reaches below zero, so money and reputation may be negative, while the
    // running totals below may not.
    const Range exact{};
    const Range total{0, kMaxExact};
    const Range score{0, 100};
    const Range count{0, kMaxInt};
    return {
        {"language", &G::lang, "en"},
        {.key = "inventory", .member = &G::inventory, .fresh = Array{}, .missing = Missing::Empty,
         .rule = Rule::DropStrings, .most = kMaxInventory, .records = Records::Inventory},
        {.key = "lastconnected", .member = &G::lastconnected,
         .fresh = Dictionary{{"year", 0}, {"month", 0}, {"day", 0}}, .most = 16},
        {"money", &G::money, 100, exact},
        {"reputation", &G::reputation, 100, exact},
        {"totalreputation", &G::totalreputation, 0, total},
        {"totalmoney", &G::totalmoney, 0, total},
        {"products", &G::products, G::default_products(), {}, Missing::Keep, Rule::KnownCounts,
         zeros({"cup", "box", "sketchbook", "nettles", "basket", "strawhat", "strawmat"})},
        {"storage", &G::storage, G::default_storage(), {}, Missing::Keep, Rule::KnownCounts,
         zeros({"fireflies", "spinifex", "saltbush", "niaouli", "nettle", "nipa", "rhizophora", "pandan", "flowers"})},
        {.key = "tech", .member = &G::tech, .fresh = Array{"pond1"}, .records = Records::Names},
        {"prodlog", &E::prodlog, Dictionary{}, {}, Missing::Keep, Rule::None,
         zeros({"cup", "box", "sketchbook", "saltbush", "niaouli", "spinifex", "basket", "strawhat", "strawmat",
                "lotion", "drink", "spices", "syrup", "chips", "cake", "scarf", "dress", "shirt", "honey"})},
        {"froglog", &E::froglog, Dictionary{}},
        {"genlog", &E::genlog, Dictionary{}, {}, Missing::Keep, Rule::None,
         zeros({"threestarpix", "helpedbugs", "frogphotos"})},
        {"insectlog", &E::insectlog, StatLogs::default_insectlog(), {}, Missing::Fresh},
        {"dayingame", &G::dayingame, 1, {1, kMaxInt}},
        {"time", std::monostate{}, Variant(), {}, Missing::Keep, Rule::None, {},
         {{"hour", &G::hour, 9, {0, 23}}, {"minutes", &G::minutes, 0, {0, 59}}}},
        {.key = "homefurniture", .member = &G::homeobj, .fresh = Array{}, .missing = Missing::Empty,
         .most = kMaxZoneRecords, .records = Records::Objects},
        {.key = "natureobjects", .member = &G::wetlandobj, .fresh = Array{}, .missing = Missing::Empty,
         .rule = Rule::HarvestJitter, .most = kMaxZoneRecords, .records = Records::Objects},
        {.key = "bongobjects", .member = &G::billabongobj, .fresh = Array{}, .rule = Rule::HarvestJitter,
         .most = kMaxZoneRecords, .records = Records::Objects},
        {.key = "groveobjects", .member = &G::mangroveobj, .fresh = Array{}, .rule = Rule::HarvestJitter,
         .most = kMaxZoneRecords, .records = Records::Objects},
        {.key = "weeds", .member = &G::weeds, .fresh = Array{}, .most = kMaxZoneRecords, .records = Records::Objects},
        {.key = "flowers", .member = &G::flowers, .fresh = Array{}, .most = kMaxZoneRecords,
         .records = Records::Objects},
        {.key = "openedzones", .member = &G::openedzones, .fresh = Array{}, .most = 16, .records = Records::Names},
        {.key = "knownfrogs", .member = &G::knownfrogs, .fresh = Array{}, .rule = Rule::FrogFood, .most = kMaxFrogs,
         .records = Records::Frogs},
        {.key = "tutorial", .member = &G::tutorial, .fresh = Array{}, .records = Records::Names},
        {"tutorialon", &G::tutorialON, false},
        {"tutosteps", &G::tutosteps, 0, count},
        {"objectives", &G::objectives, Array{}},
        {"albumcontent", &G::albumcontent, Array{}},
        {.key = "palette", .member = &G::palette, .fresh = white_palette(), .most = 16},
        {"playerhut", &G::playerhut, Dictionary{}},
        {.key = "settings", .member = &G::settings, .fresh = G::default_settings(), .rule = Rule::SaveId,
         .repairs = {{"saveid", ""}, {"padtype", "xbox"}, {"winsize", "720"}}, .most = 64,
         .records = Records::Settings},
        {.key = "events", .member = &G::events, .fresh = Array{}, .records = Records::Names},
        {"bioscore", &G::bioscore, 0, score},
        {"bongscore", &G::bongscore, 0, score},
        {"grovescore", &G::grovescore, 0, score},
        {.key = "usedfurniture", .member = &G::usedfurniture, .fresh = Array{}, .records = Records::Names},
        {"ownedinhut", &G::ownedinhut, Array{}},
        {"helpers", &G::helpers, Array{}},
        {"level", &G::level, 1, {1, kMaxExact}},
        {"timeingame", &G::timeingame, 0, count},
        {.key = "pixrates", .member = &G::pixrates, .fresh = Dictionary{}, .most = kMaxRatings,
         .records = Records::Ratings},
        {"customcontrols", &G::customcontrols, G::default_customcontrols()},
        {"photoquest", &G::photoquest, Dictionary{{"item1", ""}, {"item2", ""}, {"frog", ""}, {"reward", 0}}},
        {"wetlandquest", &G::wetlandquest,
         Dictionary{{"item", ""}, {"quantity", 0}, {"reward", 0}, {"dayingame", 1}, {"dailyquest", 1}}},
        {.key = "steamachievements", .member = &G::steamachievements, .fresh = Array{}, .records = Records::Names},
        {"ad_reward_usage", &G::ad_reward_usage, Dictionary{}},
    };
}

// Calls fn with the field's storage in its own type; economix fields need economix.
template <class State, class Eco, class Fn>
void with_member(const Field& f, State& gs, Eco* eco, Fn&& fn) {
    // The visitor is compiled for every alternative of Member, so fn has to accept each storage
    // type. The branches must be `if constexpr`: `gs.*m` does not compile for a monostate or a
    // StatLogs pointer.
    std::visit(
        [&](auto m) {
            using M = decltype(m);
            if constexpr (std::is_same_v<M, std::monostate>) {
            } else if constexpr (std::is_same_v<M, Dictionary StatLogs::*>) {
                // A null eco skips the call, so the caller's target stays as it was. reset and
                // read_record pass null on purpose.
                if (eco) fn(eco->*m);
            } else {
                fn(gs.*m);
            }
        },
        f.member);
}

template <class T>
constexpr bool is_whole = std::is_same_v<T, int> || std::is_same_v<T, int64_t>;

// Converts without checking type or range, so it is meant for the table's own fresh values. Values
// from a save go through take instead.
template <class T>
T from_variant(const Variant& v) {
    if constexpr (is_whole<T>) return static_cast<T>(v.as_int());
    else if constexpr (std::is_same_v<T, bool>) return v.as_bool();
    else if constexpr (std::is_same_v<T, std::string>) return v.as_string();
    else if constexpr (std::is_same_v<T, Array>) return v.as_array();
    else if constexpr (std::is_same_v<T, FrogList>) return frogs_from_array(v.as_array());
    else return v.as_dict();
}

// The value as a whole number within `r`; nullopt when it is outside or not finite.
std::optional<int64_t> whole(const Variant& v, Range r) {
    // Whole numbers are compared as integers, with no detour through a double that could round a
    // large one.
    if (v.is_int()) {
        const int64_t x = v.as_int();
        if (x < r.min || x > r.max) return std::nullopt;
        return x;
    }
    // The finite test is needed because NaN passes both comparisons. The range test comes before
    // the cast, since casting a double that does not fit int64_t is undefined. The bounds are
    // tested before the fraction is cut: for 0 to 59, 58.9 gives 58, but 59.5 and -0.5 are
    // refused.
    const double d = v.as_float();
    if (!std::isfinite(d) || d < static_cast<double>(r.min) || d > static_cast<double>(r.max)) return std::nullopt;
    return static_cast<int64_t>(d);
}

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

void wrong_type(const std::string& name) {
    mv::print_line("loadgame: ignoring " + name + " of an unexpected type");
}

void out_of_range(const std::string& name, const Variant& v, Range r) {
    mv::print_line("loadgame: ignoring " + name + ": " + v.to_string() + " is not a whole number from " +
                   std::to_string(r.min) + " to " + std::to_string(r.max));
}

// Reads one value into `out`; false (with one line) when it is damaged.
template <class T>
bool take(const Field& f, const std::string& name, const Variant& v, T& out) {
    // Each branch assigns `out` after its checks have passed, so a refused value leaves the field
    // untouched. Missing::Keep and the parts of a record rely on that.
    if constexpr (is_whole<T>) {
        if (!v.is_number()) return wrong_type(name), false;
        Range r = f.range;
        // An int member is narrowed to 32 bits whatever its row says. With a row range up to 2^53,
        // a saved 3000000000 is refused here instead of being mangled by the cast.
        if constexpr (std::is_same_v<T, int>) r = {std::max<int64_t>(r.min, INT32_MIN), std::min(r.max, kMaxInt)};
        const std::optional<int64_t> x = whole(v, r);
        if (!x) return out_of_range(name, v, r), false;
        out = static_cast<T>(*x);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_bool() && !v.is_number()) return wrong_type(name), false;
        // The range {0, 1} serves the message; any finite number goes on to as_bool.
        if (v.is_float() && !std::isfinite(v.as_float())) return out_of_range(name, v, {0, 1}), false;
        out = v.as_bool();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!v.is_string()) return wrong_type(name), false;
        out = v.as_string();
    } else if constexpr (std::is_same_v<T, Array>) {
        if (!v.is_array()) return wrong_type(name), false;
        out = v.as_array();
    } else if constexpr (std::is_same_v<T, FrogList>) {
        // The records are read leniently (FrogData::from_dict): a food that is no list is four empty meals.
        if (!v.is_array()) return wrong_type(name), false;
        out = frogs_from_array(v.as_array());
    } else {
        if (!v.is_dict()) return wrong_type(name), false;
        out = v.as_dict();
    }
    return true;
}

// Only counts of keys the field holds or its repairs add come back; the rest are dropped.
void merge_counts(const Field& f, const Dictionary& saved, Dictionary& field) {
    // The keys are collected before anything is written, because assigning to `field` below may
    // add some. Keys that come from the repairs are let in even when the field lacks them.
    std::vector<std::string> keys = field.keys();
    for (const auto& [k, v] : f.repairs)
        if (!field.has(k)) keys.push_back(k);
    for (const std::string& k : keys) {
        // A count the save lacks keeps its present value.
        if (!saved.has(k)) continue;
        const Variant& c = saved[k];
        auto name = [&] { return quoted(f.key) + "/" + quoted(k); };
        if (!c.is_number()) {
            wrong_type(name());
            continue;
        }
        // A refused count changes nothing: a key the field held keeps its number, and a key known
        // from the repairs alone is set to 0 later by after_load. A saved 3.7 comes back as 3.
        if (const std::optional<int64_t> x = whole(c, kCountRange)) field[k] = *x;
        else out_of_range(name(), c, kCountRange);
    }
}

template <class T>
void read_field(const Field& f, const Variant* v, T& out) {
    // A KnownCounts value that is no dictionary falls through to take, which reports the wrong
    // type. The inner `if constexpr` is there because merge_counts accepts a Dictionary and this
    // template is compiled for other types too.
    if (v && f.rule == Rule::KnownCounts) {
        if constexpr (std::is_same_v<T, Dictionary>) {
            if (v->is_dict()) return merge_counts(f, v->as_dict(), out);
        }
    }
    if (v && take(f, quoted(f.key), *v, out)) return;
    // Reached when the key is absent or its value was refused. Missing::Keep matches neither
    // branch, so the field stays as it was before the read.
    if (f.missing == Missing::Empty) out = T{};
    else if (f.missing == Missing::Fresh) out = from_variant<T>(f.fresh);
}

// The entries of a list or dictionary, checked in place before the field takes them.
void check_entries(const Field& f, Variant& v, const GameState& gs) {
    // A value that is neither list nor dictionary passes through unchanged and is reported when
    // the field tries to take it.
    if (v.is_array()) {
        Array& list = v.arr();
        // Plain strings go silently and before check_inventory sees the list; the other entries
        // keep their order.
        if (f.rule == Rule::DropStrings) {
            Array kept;
            kept.reserve(list.size());
            for (Variant& e : list)
                if (!e.is_string()) kept.push_back(std::move(e));
            list = std::move(kept);
        }
        if (f.records == Records::Objects) check_objects(f.key, list);
        else if (f.records == Records::Frogs) check_frogs(f.key, list, gs);
        else if (f.records == Records::Inventory) check_inventory(f.key, list);
        else if (f.records == Records::Names) check_names(f.key, list);
    } else if (v.is_dict()) {
        if (f.records == Records::Ratings) check_ratings(f.key, v.dict());
        else if (f.records == Records::Settings) check_settings(f.key, v.dict());
    }
}

// Knows top-level keys alone. The parts of a record, such as "hour", are not in the set. It is
// built once, on the first call.
bool known_key(const std::string& key) {
    static const std::unordered_set<std::string> keys = [] {
        std::unordered_set<std::string> k;
        for (const Field& f : fields()) k.insert(f.key);
        return k;
    }();
    return keys.count(key) > 0;
}

// Each part is taken on its own, so one bad part does not cost the others: with {"hour": 25,
// "minutes": 30} the hour keeps its value and the minutes become 30. The `missing` setting of a
// part is not consulted.
void read_record(const Field& f, const Variant* v, GameState& gs) {
    if (!v) return;
    if (!v->is_dict()) return wrong_type(quoted(f.key));
    for (const Field& part : f.parts) {
        if (!v->has(part.key)) continue;
        with_member(part, gs, static_cast<StatLogs*>(nullptr), [&](auto& out) {
            take(part, quoted(f.key) + "/" + quoted(part.key), (*v)[part.key], out);
        });
    }
}

void jitter_harvest_timers(const Field& f, Array& records, GameState& gs) {
    for (size_t i = 0; i < records.size(); ++i) {
        // Looked at read-only first: a record without object data must not gain an empty one.
        const Variant& rec = records[i];
        if (!rec["objdata"].has("harvesttimer")) continue;
        Variant& timer = records[i]["objdata"]["harvesttimer"];
        auto name = [&] { return quoted(f.key) + " record " + std::to_string(i) + " \"harvesttimer\""; };
        if (!timer.is_number()) {
            wrong_type(name());
            continue;
        }
        // A fraction is cut before the roll is subtracted. The range check keeps the timer within
        // 2^53 either way, far from the limits of int64_t. A refused timer stays in its record as
        // it was.
        if (const std::optional<int64_t> t = whole(timer, kHarvestTimerRange)) timer = *t - gs.diceroll(3);
        else out_of_range(name(), timer, kHarvestTimerRange);
    }
}

// The rules that run once every field is read, then the repairs of keys later builds added.
template <class T>
void after_load(const Field& f, T& field, GameState& gs) {
    // Runs on whatever the field now holds, including a list that was kept because the save lacked
    // its key.
    if constexpr (std::is_same_v<T, Array>) {
        if (f.rule == Rule::HarvestJitter) jitter_harvest_timers(f, field, gs);
    }
    if constexpr (std::is_same_v<T, Dictionary>) {
        // Fills gaps and never overwrites: a key already present keeps its value, whatever its
        // type.
        for (const auto& [k, v] : f.repairs)
            if (!field.has(k)) field[k] = v;
        // Must follow the repairs: settings without a "saveid" first receive an empty one there,
        // which this line then replaces with a new id.
        if (f.rule == Rule::SaveId && field["saveid"].as_string().empty()) field["saveid"] = gs.gensaveID();
    }
}

// A FrogList has to become an Array first; the other storage types are copied into a Variant
// directly.
template <class T>
Variant saved_form(const T& in) {
    if constexpr (std::is_same_v<T, FrogList>) return frogs_to_array(in);
    else return in;
}

}  // namespace

// Built on the first call and alive until the program ends, so references to its fields stay
// valid.
const std::vector<Field>& fields() {
    static const std::vector<Field> table = make_fields();
    return table;
}

const mv::ValueBounds& bounds() {
    // The members point at one another, so the table is filled in place by its constructor. A copy
    // or move would still point into the old object.
    static const struct Table {
        mv::ValueBounds generic, coldata, objdata, object, food, frog, unit, top;
        std::vector<mv::ValueBounds> lists;
        Table() {
            // Refers to itself, so the same limit holds at every depth of nesting.
            generic = {kMaxEntries, &generic};
            coldata = {8, &generic};
            objdata = {32, &generic, {{"data", &coldata}}};
            object = {16, &generic, {{"objdata", &objdata}}};
            food = {4, &generic};
            frog = {8, &generic, {{"food", &food}}};
            unit = {2, &coldata};  // [type, coldata]
            top = {256, &generic};  // room for the keys of later builds
            // top.keys stores the address of each element, so the vector must not reallocate while
            // it grows. Without this reserve the earlier pointers would dangle.
            lists.reserve(fields().size());
            for (const Field& f : fields()) {
                const mv::ValueBounds* inner = &generic;
                if (f.records == Records::Objects) inner = &object;
                else if (f.records == Records::Frogs) inner = &frog;
                else if (f.records == Records::Inventory) inner = &unit;
                // For "knownfrogs" this gives a list of 512, frogs of 8 entries each and a "food"
                // of 4.
                lists.push_back({f.most, inner});
                top.keys.emplace_back(f.key, &lists.back());
            }
        }
    } table;
    return table.top;
}

// Economix counters are skipped: without economix, with_member does not reach them.
void reset(GameState& gs) {
    // Otherwise unknown keys from the save read before would be written into the new game's save.
    gs.unknownsavekeys.clear();
    for (const Field& f : fields()) {
        for (const Field& part : f.parts)
            with_member(part, gs, static_cast<StatLogs*>(nullptr),
                        [&](auto& out) { out = from_variant<std::decay_t<decltype(out)>>(part.fresh); });
        with_member(f, gs, static_cast<StatLogs*>(nullptr),
                    [&](auto& out) { out = from_variant<std::decay_t<decltype(out)>>(f.fresh); });
    }
}

Dictionary write(const GameState& gs, const StatLogs* eco) {
    Dictionary d;
    for (const Field& f : fields()) {
        // For "time" the parts fill this dictionary and the field's own call does nothing, as it
        // has no storage. For a field without parts the second call replaces it whole.
        Variant value = Dictionary{};  // economix counters without economix, and records
        for (const Field& part : f.parts)
            with_member(part, gs, eco, [&](const auto& in) { value.dict()[part.key] = saved_form(in); });
        with_member(f, gs, eco, [&](const auto& in) { value = saved_form(in); });
        d[f.key] = std::move(value);
    }
    // What a later build saved goes back as it came.
    for (const auto& [k, v] : gs.unknownsavekeys)
        if (!d.has(k)) d[k] = v;
    return d;
}

// Takes `save` by value because its entries are repaired in place and its unknown keys are moved
// out. It does not call reset, so a Missing::Keep field that finds nothing usable retains what gs
// held at the call.
void read(Dictionary save, GameState& gs, StatLogs* eco) {
    for (const Field& f : fields()) {
        // Points into `save`, so nothing in this loop may add or remove its keys while `v` is in
        // use.
        Variant* v = save.has(f.key) ? &save[f.key] : nullptr;
        // Comes before the field is read, so that the field receives the cleaned entries.
        if (v) check_entries(f, *v, gs);
        if (!f.parts.empty()) read_record(f, v, gs);
        else with_member(f, gs, eco, [&](auto& out) { read_field(f, v, out); });
    }
    // A separate pass over all fields, including those the save did not contain, so missing keys
    // are filled in even then.
    for (const Field& f : fields()) with_member(f, gs, eco, [&](auto& field) { after_load(f, field, gs); });
    // Replaces the keys held from an earlier load rather than adding to them.
    gs.unknownsavekeys.clear();
    for (auto& [k, v] : save)
        if (!known_key(k)) gs.unknownsavekeys[k] = std::move(v);
}

}  // namespace miravel::save
