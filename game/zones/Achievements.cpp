/*
 * Holds the progress board's row table and the rule behind each achievement, and grants an
 * achievement once its rule is met. checkachievement drives it: it skips what is already in
 * steamachievements, asks achievement_met, then records the name, unlocks it on the platform, may
 * show a notice, and saves. Rows and rules are tied only by the name string, and a name may have a
 * rule without a row. The rules read the gamestate, the Economix logs and the album folder, and
 * change none of them.
 */
#include "game/zones/Achievements.h"

#include <algorithm>
#include <array>

#include "engine/io/Files.h"
#include "engine/io/Translation.h"
#include "game/core/GameState.h"
#include "game/publishing/PlatformAchievements.h"
#include "game/zones/Economix.h"

namespace miravel {

namespace {

using mv::Array;
using mv::Variant;

bool holds(const Array& a, const char* s) { return mv::array_has(a, Variant(s)); }

// Counted over the three zones whose records are kept per zone.
template <class Pred>
int64_t count_records(const GameState& gs, Pred pred) {
    int64_t n = 0;
    // The loop runs over addresses, so the three record lists are read in place and not copied.
    for (const Array* list : {&gs.homeobj, &gs.billabongobj, &gs.mangroveobj})
        for (const Variant& r : *list)
            if (pred(r["type"].as_string())) ++n;
    return n;
}

// Compared as whole type names, so every grade needs its own entry: "reeds2" counts because it is
// listed, not because "reeds" is.
constexpr std::array kCrops = {"cattails",  "cattails2", "cattails3",   "berrybush",   "berrybush2", "berrybush3",
                               "reeds",     "reeds2",    "reeds3",      "saltbush",    "saltbush2",  "niaouli",
                               "niaouli2",  "spinifex",  "spinifex2",   "nipa",        "nipa2",      "rhizophora",
                               "rhizophora2", "pandan",  "pandan2"};

constexpr std::array kSpecies = {"victulus", "doblex", "zebra", "leopard", "smoky", "sparkly", "linea", "zarafa"};

// Album photos: names holding both "frogpic" and "jpg". A folder that is not there counts 0.
int64_t album_photos(const GameState& gs) {
    if (!mv::Files::exists(gs.albumpath)) return 0;
    int64_t n = 0;
    for (const std::string& f : mv::Files::list(gs.albumpath))
        if (f.find("frogpic") != std::string::npos && f.find("jpg") != std::string::npos) ++n;
    return n;
}

// The nine kinds; a damaged save may hold anything, so each is taken from 0 to 2^53.
int64_t insects_caught(const Economix& eco) {
    int64_t sum = 0;
    for (const auto& [key, start] : Economix::default_insectlog()) {
        (void)start;
        // The keys come from the default log, so stray keys in a save are ignored. A negative
        // count becomes 0 and cannot eat into the other kinds, and nine values of at most 2^53 add
        // up to about 8.1 x 10^16, far below the int64 limit.
        sum += std::clamp<int64_t>(Economix::count(eco.insectlog, key), 0, int64_t{1} << 53);
    }
    return sum;
}

}  // namespace

const std::vector<AchievementRow>& achievement_rows() {
    // Built once, on the first call, and const afterwards, which is why find_achievement_row can
    // hand out pointers into it.
    static const std::vector<AchievementRow> rows = [] {
        // Each entry is name, card stem, icon stem. The icon numbers do not follow the row order
        // (the second row uses ach03), so they cannot be derived from the index.
        const std::array<std::array<const char*, 3>, 18> t = {{
            {"pond_manager", "cat1", "ach01-pond_manager"},
            {"green_thumb", "cat1", "ach03-green_thumb"},
            {"biodiversity_champ", "cat1", "ach02-biodiversity_champ"},
            {"marmelade_addict", "cat2", "ach04-marmelade_addict"},
            {"tshirt_contest", "cat2", "ach05-tshirt_contest"},
            {"sticky_business", "cat2", "ach06-sticky_business"},
            {"land_cult", "cat3", "ach07-land_cult"},
            {"furnituremania", "cat3", "ach08-furnituremania"},
            {"flower_power", "cat3", "ach09-flower_power"},
            {"frog_lover", "cat4", "ach10-frog_lover"},
            {"frog_star", "cat4", "ach12-frog_star"},
            {"frog_imperator", "cat4", "ach11-frog_imperator"},
            {"helping_hand", "cat5", "ach15-helping_hand"},
            {"bug_collector", "cat5", "ach14-bug_collector"},
            {"fireflies", "cat5", "ach13-fireflies"},
            {"picture_frenzy", "cat6", "ach18-picture_frenzy"},
            {"doggie_friend", "cat6", "ach16-doggie_friend"},
            {"sleepy_frog", "cat6", "ach17-sleepy_frog"},
        }};
        std::vector<AchievementRow> out;
        // The position alone picks the grid: index 8, flower_power, is the last on the left and
        // index 9, frog_lover, the first on the right. Inserting a row shifts this split.
        for (size_t i = 0; i < t.size(); ++i)
            out.push_back({t[i][0], std::string(t[i][1]) + ".png", t[i][2], i < 9 ? "leftgrid" : "rightgrid"});
        return out;
    }();
    return rows;
}

const AchievementRow* find_achievement_row(const std::string& name) {
    for (const AchievementRow& r : achievement_rows())
        if (r.name == name) return &r;
    return nullptr;
}

// Only answers whether the rule holds at this moment; it does not look at whether the achievement
// was already granted.
std::optional<bool> achievement_met(const std::string& name, const GameState& gs, const Economix& eco) {
    auto at_least = [](const mv::Dictionary& log, const char* key, int64_t n) { return Economix::count(log, key) >= n; };
    // A substring test, so megaponds count as well, each record as one towards the 20.
    if (name == "pond_manager")
        return count_records(gs, [](const std::string& t) { return t.find("pond") != std::string::npos; }) >= 20;
    if (name == "green_thumb")
        return count_records(gs, [](const std::string& t) {
                   return std::find(kCrops.begin(), kCrops.end(), t) != kCrops.end();
               }) >= 60;
    // One zone is enough. EcologyModel limits the scores it writes to 100, so this asks for the
    // full score.
    if (name == "biodiversity_champ") return gs.bioscore > 99 || gs.bongscore > 99 || gs.grovescore > 99;
    if (name == "marmelade_addict") return at_least(eco.prodlog, "jam", 100);
    if (name == "tshirt_contest") return at_least(eco.genlog, "batikshirts", 100);
    if (name == "sticky_business") return at_least(eco.prodlog, "honey", 50);
    if (name == "land_cult") return holds(gs.openedzones, "zone1") && holds(gs.openedzones, "zone2");
    if (name == "furnituremania")
        return holds(gs.tech, "kidset") && holds(gs.tech, "ironset") && holds(gs.tech, "rusticset");
    if (name == "flower_power") return at_least(eco.genlog, "flowerbaskets", 20);
    // Every species needs its own 20; a surplus of one does not make up for another at 19.
    if (name == "frog_lover")
        return std::all_of(kSpecies.begin(), kSpecies.end(), [&](const char* s) { return at_least(eco.froglog, s, 20); });
    if (name == "frog_star") return at_least(eco.genlog, "threestarpix", 20);
    if (name == "frog_imperator") return gs.knownfrogs.size() >= 512;
    if (name == "helping_hand") return at_least(eco.genlog, "helpedbugs", 500);
    if (name == "bug_collector") return insects_caught(eco) >= 500;
    if (name == "fireflies") return at_least(eco.insectlog, "firefly", 50);
    // The target is the gamestate's maxpic, not a fixed number, and the folder is listed anew on
    // each check.
    if (name == "picture_frenzy") return album_photos(gs) >= gs.maxpic;
    if (name == "doggie_friend") return holds(gs.events, "dogfriend");
    if (name == "sleepy_frog") return at_least(eco.genlog, "sleep", 20);
    // This rule and the next belong to names without a row, so checkachievement grants them
    // without a notice.
    if (name == "new_horizons") return holds(gs.tech, "billabong");
    if (name == "mangrove_magic") return holds(gs.tech, "mangrove");
    return std::nullopt;
}

std::string achievement_card(const AchievementRow& row) { return kCardFolder + row.cardtex; }

std::string achievement_icon(const AchievementRow& row, const std::string& look) {
    return kIconFolder + row.icontex + "-" + look + ".png";
}

const std::vector<AchievementRow>& Economix::achievements() { return achievement_rows(); }

void Economix::checkachievement(const std::string& name) {
    if (!has_gamestate()) return;
    GameState& gs = gamestate();
    // A repeated call ends here, so an achievement is not unlocked, announced or saved twice.
    if (mv::array_has(gs.steamachievements, Variant(name))) return;
    const std::optional<bool> met = achievement_met(name, gs, *this);
    // A name without a rule gives nullopt, which counts as not met, so a misspelt name is never
    // granted.
    if (!met.value_or(false)) return;

    // Recorded before the notice and the save, so both run with the name already in the list.
    gs.steamachievements.push_back(name);
    // Without a platform the game's own record still stands.
    if (PlatformAchievements* platform = platformachievements()) platform->unlock(name);
    // No notice before the story opens the manager hut, whose board shows them.
    const AchievementRow* row = find_achievement_row(name);
    // The row is needed for the notice's icon. These conditions hold back the notice alone; the
    // grant and the save happen either way.
    if (!gs.satchelversion && row && holds(gs.events, "memorable3"))
        gs.popupsign.emit(mv::translations().tr("objective-met"), mv::translations().tr(name + "-title"),
                          achievement_icon(*row, "popup"));
    gs.savegame(true, true);
}

}  // namespace miravel
