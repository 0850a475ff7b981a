/*
 * Finds, feeds, adds and reports frogs kept as variant records, matched by species and both
 * colours. Lookups read the species list, while feeding and registration write to that list and to
 * the flat one so that the two agree.
 */
#include "game/frogs/FrogRegistry.h"

#include "game/core/GameState.h"
#include "game/publishing/PubFacade.h"
#include "game/zones/Economix.h"

namespace miravel::frogregistry {

namespace {

// The order of the colours counts: banana with a peach pattern is not peach with a banana pattern.
bool same(const mv::Variant& a, const mv::Variant& b) {
    return a["shapes"] == b["shapes"] && a["col1"] == b["col1"] && a["col2"] == b["col2"];
}

}  // namespace

// The result points into the species list. Use it before the next registration, since a growing
// list can move its records.
const mv::Variant* find(const mv::Variant& frog) {
    const GameState& gs = gamestate();
    const mv::Variant& list = gs.vurezado[frog["shapes"].as_string()];
    for (const mv::Variant& rec : list.as_array())
        if (same(rec, frog)) return &rec;
    return nullptr;
}

bool setfood(const mv::Variant& frog, const mv::Array& food) {
    GameState& gs = gamestate();
    // Follows the flat list alone. Neither loop stops at the first match, so repeated records all
    // get the same meals.
    bool found = false;
    for (mv::Variant& rec : gs.knownfrogs)
        if (same(rec, frog)) {
            rec["food"] = food;
            found = true;
        }
    const std::string species = frog["shapes"].as_string();
    if (gs.vurezado.has(species))
        for (mv::Variant& rec : gs.vurezado[species].arr())
            if (same(rec, frog)) rec["food"] = food;
    return found;
}

// Does not look for an existing record: a triple passed twice is listed and counted twice, so ask
// find first.
void registerfrog(const mv::Dictionary& record) {
    GameState& gs = gamestate();
    const std::string species = record["shapes"].as_string();
    gs.knownfrogs.push_back(record);
    // The first frog of a species finds no list there yet.
    if (!gs.vurezado[species].is_array()) gs.vurezado[species] = mv::Array{};
    gs.vurezado[species].arr().push_back(record);
    // Without the economy the frog is still registered; only the count and the achievements are
    // skipped.
    if (!has_economix()) return;
    Economix& eco = economix();
    // A species not counted before starts from 0 and becomes 1, ahead of the checks below.
    eco.froglog[species] = eco.froglog.get(species, 0).as_int() + 1;
    eco.checkachievement("frog_lover");
    eco.checkachievement("frog_imperator");
}

void report(const std::string& event, const mv::Variant& frog, const std::string& key, const std::string& value) {
    PubManager* pm = pubmanager();
    PubDataTrack* track = pm ? pm->get_data_track() : nullptr;
    if (!track) return;
    const GameState& gs = gamestate();
    track->report_custom_event(event, mv::Dictionary{
                                          {"frog_shape", gs.frog_shape_chinese_name[frog["shapes"].as_string()]},
                                          {"frog_color1", gs.frog_color_chinese_name[frog["col1"].as_string()]},
                                          {"frog_color2", gs.frog_color_chinese_name[frog["col2"].as_string()]},
                                          {key, value},
                                      });
}

}  // namespace miravel::frogregistry
