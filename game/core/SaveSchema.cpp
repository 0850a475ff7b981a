#include "game/core/SaveSchema.h"

#include <cmath>
#include <type_traits>

#include "engine/core/Console.h"
#include "game/core/GameState.h"
#include "game/core/StatLogs.h"

namespace miravel::save {

namespace {

using mv::Array;
using mv::Dictionary;
using mv::Variant;

using Repairs = std::vector<std::pair<std::string, Variant>>;

Repairs zeros(std::initializer_list<const char*> keys) {
    Repairs r;
    for (const char* k : keys) r.emplace_back(k, 0);
    return r;
}

Array white_palette() {
    Array a;
    for (int i = 0; i < 16; ++i) a.push_back(mv::Color(1, 1, 1, 1));
    return a;
}

std::vector<Field> make_fields() {
    using G = GameState;
    using E = StatLogs;
    const Range exact{};
    const Range total{0, kMaxExact};
    const Range score{0, 100};
    const Range count{0, kMaxInt};
    return {
        {"language", &G::lang, "en"},
        {"inventory", &G::inventory, Array{}, {}, Missing::Empty, Rule::DropStrings},
        {"lastconnected", &G::lastconnected, Dictionary{{"year", 0}, {"month", 0}, {"day", 0}}},
        {"money", &G::money, 100, exact},
        {"reputation", &G::reputation, 100, exact},
        {"totalreputation", &G::totalreputation, 0, total},
        {"totalmoney", &G::totalmoney, 0, total},
        {"products", &G::products, G::default_products(), {}, Missing::Keep, Rule::KnownCounts,
         zeros({"cup", "box", "sketchbook", "nettles", "basket", "strawhat", "strawmat"})},
        {"storage", &G::storage, G::default_storage(), {}, Missing::Keep, Rule::KnownCounts,
         zeros({"fireflies", "spinifex", "saltbush", "niaouli", "nettle", "nipa", "rhizophora", "pandan", "flowers"})},
        {"tech", &G::tech, Array{"pond1"}},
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
        {"homefurniture", &G::homeobj, Array{}, {}, Missing::Empty},
        {"natureobjects", &G::wetlandobj, Array{}, {}, Missing::Empty, Rule::HarvestJitter},
        {"bongobjects", &G::billabongobj, Array{}, {}, Missing::Keep, Rule::HarvestJitter},
        {"groveobjects", &G::mangroveobj, Array{}, {}, Missing::Keep, Rule::HarvestJitter},
        {"weeds", &G::weeds, Array{}},
        {"flowers", &G::flowers, Array{}},
        {"openedzones", &G::openedzones, Array{}},
        {"knownfrogs", &G::knownfrogs, Array{}, {}, Missing::Keep, Rule::FrogFood},
        {"tutorial", &G::tutorial, Array{}},
        {"tutorialon", &G::tutorialON, false},
        {"tutosteps", &G::tutosteps, 0, count},
        {"objectives", &G::objectives, Array{}},
        {"albumcontent", &G::albumcontent, Array{}},
        {"palette", &G::palette, white_palette()},
        {"playerhut", &G::playerhut, Dictionary{}},
        {"settings", &G::settings, G::default_settings(), {}, Missing::Keep, Rule::SaveId,
         {{"saveid", ""}, {"padtype", "xbox"}, {"winsize", "720"}}},
        {"events", &G::events, Array{}},
        {"bioscore", &G::bioscore, 0, score},
        {"bongscore", &G::bongscore, 0, score},
        {"grovescore", &G::grovescore, 0, score},
        {"usedfurniture", &G::usedfurniture, Array{}},
        {"ownedinhut", &G::ownedinhut, Array{}},
        {"helpers", &G::helpers, Array{}},
        {"level", &G::level, 1, {1, kMaxExact}},
        {"timeingame", &G::timeingame, 0, count},
        {"pixrates", &G::pixrates, Dictionary{}},
        {"customcontrols", &G::customcontrols, G::default_customcontrols()},
        {"photoquest", &G::photoquest, Dictionary{{"item1", ""}, {"item2", ""}, {"frog", ""}, {"reward", 0}}},
        {"wetlandquest", &G::wetlandquest,
         Dictionary{{"item", ""}, {"quantity", 0}, {"reward", 0}, {"dayingame", 1}, {"dailyquest", 1}}},
        {"steamachievements", &G::steamachievements, Array{}},
        {"ad_reward_usage", &G::ad_reward_usage, Dictionary{}},
    };
}

// Calls fn with the field's storage in its own type; economix fields need economix.
template <class State, class Eco, class Fn>
void with_member(const Field& f, State& gs, Eco* eco, Fn&& fn) {
    std::visit(
        [&](auto m) {
            using M = decltype(m);
            if constexpr (std::is_same_v<M, std::monostate>) {
            } else if constexpr (std::is_same_v<M, Dictionary StatLogs::*>) {
                if (eco) fn(eco->*m);
            } else {
                fn(gs.*m);
            }
        },
        f.member);
}

template <class T>
constexpr bool is_whole = std::is_same_v<T, int> || std::is_same_v<T, int64_t>;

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
    if (v.is_int()) {
        const int64_t x = v.as_int();
        if (x < r.min || x > r.max) return std::nullopt;
        return x;
    }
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
    if constexpr (is_whole<T>) {
        if (!v.is_number()) return wrong_type(name), false;
        Range r = f.range;
        if constexpr (std::is_same_v<T, int>) r = {std::max<int64_t>(r.min, INT32_MIN), std::min(r.max, kMaxInt)};
        const std::optional<int64_t> x = whole(v, r);
        if (!x) return out_of_range(name, v, r), false;
        out = static_cast<T>(*x);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_bool() && !v.is_number()) return wrong_type(name), false;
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
    std::vector<std::string> keys = field.keys();
    for (const auto& [k, v] : f.repairs)
        if (!field.has(k)) keys.push_back(k);
    for (const std::string& k : keys) {
        if (!saved.has(k)) continue;
        const Variant& c = saved[k];
        auto name = [&] { return quoted(f.key) + "/" + quoted(k); };
        if (!c.is_number()) {
            wrong_type(name());
            continue;
        }
        if (const std::optional<int64_t> x = whole(c, kCountRange)) field[k] = *x;
        else out_of_range(name(), c, kCountRange);
    }
}

template <class T>
void read_field(const Field& f, const Variant* v, T& out) {
    if (v && f.rule == Rule::KnownCounts) {
        if constexpr (std::is_same_v<T, Dictionary>) {
            if (v->is_dict()) return merge_counts(f, v->as_dict(), out);
        }
    }
    if (v && take(f, quoted(f.key), *v, out)) {
        if constexpr (std::is_same_v<T, Array>) {
            if (f.rule == Rule::DropStrings) {
                Array kept;
                for (Variant& e : out)
                    if (!e.is_string()) kept.push_back(std::move(e));
                out = std::move(kept);
            }
        }
        return;
    }
    if (f.missing == Missing::Empty) out = T{};
    else if (f.missing == Missing::Fresh) out = from_variant<T>(f.fresh);
}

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
        if (const std::optional<int64_t> t = whole(timer, kHarvestTimerRange)) timer = *t - gs.diceroll(3);
        else out_of_range(name(), timer, kHarvestTimerRange);
    }
}

// The rules that run once every field is read, then the repairs of keys later builds added.
template <class T>
void after_load(const Field& f, T& field, GameState& gs) {
    if constexpr (std::is_same_v<T, Array>) {
        if (f.rule == Rule::HarvestJitter) jitter_harvest_timers(f, field, gs);
    }
    if constexpr (std::is_same_v<T, Dictionary>) {
        for (const auto& [k, v] : f.repairs)
            if (!field.has(k)) field[k] = v;
        if (f.rule == Rule::SaveId && field["saveid"].as_string().empty()) field["saveid"] = gs.gensaveID();
    }
}

template <class T>
Variant saved_form(const T& in) {
    if constexpr (std::is_same_v<T, FrogList>) return frogs_to_array(in);
    else return in;
}

}  // namespace

const std::vector<Field>& fields() {
    static const std::vector<Field> table = make_fields();
    return table;
}

// Economix counters are skipped: without economix, with_member does not reach them.
void reset(GameState& gs) {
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
        Variant value = Dictionary{};  // economix counters without economix, and records
        for (const Field& part : f.parts)
            with_member(part, gs, eco, [&](const auto& in) { value.dict()[part.key] = saved_form(in); });
        with_member(f, gs, eco, [&](const auto& in) { value = saved_form(in); });
        d[f.key] = std::move(value);
    }
    return d;
}

void read(const Dictionary& save, GameState& gs, StatLogs* eco) {
    for (const Field& f : fields()) {
        const Variant* v = save.has(f.key) ? &save[f.key] : nullptr;
        if (!f.parts.empty()) read_record(f, v, gs);
        else with_member(f, gs, eco, [&](auto& out) { read_field(f, v, out); });
    }
    for (const Field& f : fields()) with_member(f, gs, eco, [&](auto& field) { after_load(f, field, gs); });
}

}  // namespace miravel::save
