/*
 * Brings a GameState into a playable condition, from disk or from scratch. continueornew tries the
 * first and falls back on the second: hassavegame loads, continuerepairs then mends the loaded
 * story, and if nothing loads, newgame runs resetgamestate and ministart in that order, since the
 * first empties what the second fills. erasealldata works on the files instead, and in memory it
 * sets only the flag for the old game's backup.
 */
#include "game/app/NewGame.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Console.h"
#include "engine/io/EncryptedFile.h"
#include "engine/io/Files.h"
#include "game/core/GameState.h"
#include "game/core/StatLogs.h"

namespace miravel {

namespace {

// Gives each key an explicit 0. Assigning the result replaces the whole dictionary, so keys not
// listed are gone afterwards.
Dictionary zeros(std::initializer_list<const char*> keys) {
    Dictionary d;
    for (const char* k : keys) d[k] = 0;
    return d;
}

bool holds(const Array& a, const char* v) { return mv::array_has(a, mv::Variant(v)); }

// Removes every copy of the name, and leaves entries that are not strings alone.
void drop(Array& a, const char* v) {
    a.erase(std::remove_if(a.begin(), a.end(), [v](const Variant& e) { return e.is_string() && e.as_string() == v; }),
            a.end());
}

// The last done objective decides which flag or tech goes, so the beat after it comes again.
struct StoryRepair {
    const char* objective;
    bool tech;
    const char* removed;
};
// Each row reads: when this objective was the last one done, take this name away. After papercups,
// for example, happyjon leaves the events. Only the breedsmokies row touches the tech list.
const StoryRepair kStoryRepairs[] = {
    {"vurezado10", false, "meetdjena"},   {"refuge3", false, "meetdylan"},      {"doblex5", false, "meetjon"},
    {"papercups", false, "happyjon"},     {"bioscore40", false, "refugeplus"},  {"refugeplus", false, "newhorizons"},
    {"bongscore1", false, "bongrefuge"},  {"breedsmokies", true, "frogarium"},  {"firstbaskets", false, "smokyfrogs"},
    {"namesparklies", false, "photomania"}, {"photomania", false, "lastpush"},  {"bongscore2", false, "bongvisit"},
    {"bonglevel2", false, "liamsfriends"}, {"grovescore1", false, "meetbulan"}, {"grovelevel1", false, "flowerpower"},
    {"flowers1", false, "batikproject"},  {"batik1", false, "lineafrogs"},      {"lineafrog1", false, "thestorm"},
};
// Objectives that neither hold the story up while open nor count as the last one done.
constexpr const char* kOptional[] = {"littlebees", "colorfurniture3", "breedzebras", "flowerquest"};

bool optional(const std::string& name) {
    return std::any_of(std::begin(kOptional), std::end(kOptional), [&](const char* o) { return name == o; });
}

void storyrepair(GameState& gs) {
    // Yields an empty string for an entry that is no dictionary or lacks the key, so odd entries
    // match nothing below.
    auto field = [](const Variant& o, const char* key) { return o.is_dict() && o.has(key) ? o[key].to_string() : ""; };
    // An open objective that is not optional means the story still has a next step, and nothing is
    // repaired.
    for (const Variant& o : gs.objectives)
        if (field(o, "status") == "todo" && !optional(field(o, "name"))) return;
    std::string last;
    // Walks from the newest entry back. With three entries it looks at index 2, then 1, and stops;
    // with none or one the body never runs.
    for (size_t i = gs.objectives.size(); i-- > 1;) {  // the first entry is never taken
        const Variant& o = gs.objectives[i];
        if (field(o, "status") == "done" && !optional(field(o, "name"))) {
            last = field(o, "name");
            break;
        }
    }
    for (const StoryRepair& r : kStoryRepairs) {
        if (last != r.objective) continue;
        Array& list = r.tech ? gs.tech : gs.events;
        // If the name is already absent there is nothing to take back, and the state stays as
        // loaded.
        if (!holds(list, r.removed)) return;
        drop(list, r.removed);
        mv::print_line(std::string("continue: ") + r.removed + " given again after " + last);
        return;
    }
}

}  // namespace

// Any code outside kLanguages, the empty one included, becomes English.
std::string pickedlanguage(const std::string& code) {
    for (const char* l : kLanguages)
        if (code == l) return code;
    return "en";
}

// More than a question: on success the saved game has been loaded into gs and its custom controls
// applied.
bool hassavegame(GameState& gs) {
    // Whatever stands there, a link loop included, is looked at without following it; a save
    // that will not load is moved aside by the load itself.
    const std::string save = gs.savepath + gs.savefile;
    // A backup alone is enough to try the load; only when neither path holds anything is it
    // skipped.
    if (mv::Files::kind(save) == mv::Files::Kind::None &&
        mv::Files::kind(mv::EncryptedFile::backup_path(save)) == mv::Files::Kind::None)
        return false;
    if (!gs.loadgame()) return false;
    gs.applycustomcontrols();
    return true;
}

// Clears the progress but leaves the other settings, such as the language, as they are. eco may be
// null, and then only the game state is reset.
void resetgamestate(GameState& gs, StatLogs* eco) {
    gs.storage = zeros({"cattails", "berries", "reeds", "nettle", "saltbush", "spinifex", "niaouli", "nipa",
                        "rhizophora", "pandan"});
    gs.products = zeros({"jam", "candy", "catheart", "honey", "nettles", "cup", "box", "sketchbook", "spices",
                         "lotion", "drink", "basket", "strawhat", "strawmat", "shirt", "scarf", "dress", "syrup",
                         "cake", "chips"});
    gs.lastconnected = zeros({"year", "month", "day"});
    gs.photoquest = Dictionary{{"item1", ""}, {"item2", ""}, {"frog", ""}, {"reward", 0}};
    gs.settings["buildnb"] = kBuildNumber;
    // Each reset gets a save id of its own, set beside the build number without emptying the rest
    // of settings.
    gs.settings["saveid"] = gs.gensaveID();
    for (Array* a : {&gs.inventory, &gs.jarsout, &gs.helpers, &gs.tech, &gs.homeobj, &gs.wetlandobj,
                     &gs.billabongobj, &gs.mangroveobj, &gs.weeds, &gs.usedfurniture, &gs.ownedinhut,
                     &gs.openedzones, &gs.currentevents, &gs.events, &gs.flowers, &gs.objectives, &gs.tutorial,
                     &gs.albumcontent, &gs.steamachievements})
        a->clear();
    gs.playerhut.clear();
    gs.achievement.clear();
    gs.pixrates.clear();
    gs.knownfrogs.clear();
    gs.frogsonscreen.clear();
    gs.wetlandgrids.clear();
    gs.money = gs.totalmoney = gs.reputation = gs.totalreputation = 0;
    gs.level = 1;
    gs.dayingame = 1;
    gs.hour = 9;
    gs.minutes = 0;
    gs.tutosteps = 0;
    gs.selectedobject.reset();
    gs.objselected = false;
    gs.fillvurezado();  // every species' list follows the emptied registry
    if (!eco) return;
    eco->prodlog = zeros({"cattails", "berries", "reeds", "jam", "candy", "catheart", "cup", "box", "sketchbook",
                          "saltbush", "niaouli", "spinifex", "basket", "strawhat", "strawmat", "lotion", "spices",
                          "drink", "nipa", "rhizophora", "pandan", "shirt", "dress", "scarf", "syrup", "cake",
                          "chips", "honey"});
    eco->froglog = zeros({"victulus", "doblex", "zebra", "leopard", "smoky", "sparkly", "linea", "zarafa"});
    eco->insectlog = zeros({"fly", "caterpillar", "beetle", "dragonfly", "stickbug", "cricket", "cicada", "jewelbug",
                            "firefly"});
    eco->genlog = zeros({"colorfurniture", "breedsmoky", "namedsparklies", "frogphotos", "bongphotos", "grovephotos",
                         "flowerbaskets", "insectfurniture", "threestarpix"});
}

void erasealldata(GameState& gs) {
    namespace fs = std::filesystem;
    mv::print_line("erasealldata");
    // Takes the error of each file operation in place of an exception. It is not examined, so a
    // log or folder that does not exist does not stop the steps after it.
    std::error_code ec;
    // The old save is not deleted: it becomes the backup, which a load falls back on, until the
    // new game has saved once. Without a save, a backup of the old game stays as it is.
    const std::string save = gs.savepath + gs.savefile;
    // Only a regular file is moved. The rename takes the place of an earlier backup, so one old
    // game is kept, not two.
    if (mv::Files::kind(save) == mv::Files::Kind::File)
        fs::rename(mv::Files::user_path(save), mv::Files::user_path(mv::EncryptedFile::backup_path(save)), ec);
    gs.oldgamebackup = true;
    fs::remove(mv::Files::user_path("DATA/datalog.csv"), ec);
    auto files_in = [&ec](const fs::path& dir, auto&& each) {
        if (!fs::is_directory(dir, ec)) return;
        for (const auto& e : fs::directory_iterator(dir, ec)) each(e);
    };
    // Goes exactly one level down: files inside the subfolders are removed, while the subfolders
    // and any files lying beside them stay.
    files_in(mv::Files::user_path(gs.vurezadopath), [&](const fs::directory_entry& sub) {
        if (sub.is_directory(ec))
            files_in(sub.path(), [&](const fs::directory_entry& f) {
                if (f.is_regular_file(ec)) fs::remove(f.path(), ec);
            });
    });
    // Here the files lie directly in the folder; subfolders are left alone.
    files_in(mv::Files::user_path(gs.albumpath), [&](const fs::directory_entry& f) {
        if (f.is_regular_file(ec)) fs::remove(f.path(), ec);
    });
}

void ministart(GameState& gs) {
    gs.tutorialON = false;
    // Replaces the 0 that resetgamestate sets, so in newgame it has to come after the reset.
    gs.tutosteps = 37;
    gs.money = 500;
    gs.reputation = 0;
    gs.products["jam"] = 0;
    gs.storage["berries"] = 10;
    // Appends to the inventory, unlike tech below, which is replaced whole. Called twice without a
    // reset between, it would leave 40 jars.
    for (int i = 0; i < 20; ++i) gs.inventory.push_back(mv::Array{"flyjar", mv::Dictionary()});
    gs.tech = mv::Array{"pond1", "berrybush"};
    // Ad counts that belong to today: the first save (the home set-up's) carries the date, as a
    // loaded game's does.
    gs.check_and_reset_ad_reward_daily();
}

void newgame(GameState& gs) {
    resetgamestate(gs, statlogs());
    ministart(gs);
}

void continuerepairs(GameState& gs) {
    // At most one of the two repairs runs: the first empties tutorial, so the second no longer
    // finds its entry there.
    if (gs.satchelversion) {
        if (holds(gs.tutorial, "minituto-phase1") && holds(gs.events, "firstday")) {
            // Without its event the first day counts as not yet begun, so the home objects,
            // inventory and tutorial entries gathered in it go too.
            drop(gs.events, "firstday");
            gs.homeobj.clear();
            gs.inventory.clear();
            gs.tutorial.clear();
        }
        if (holds(gs.tutorial, "minituto-phase2") && holds(gs.events, "gowetlands")) {
            drop(gs.events, "gowetlands");
            // Only the pond1 and berrybush entries are taken out; the other home objects stay.
            gs.homeobj.erase(std::remove_if(gs.homeobj.begin(), gs.homeobj.end(),
                                            [](const Variant& r) {
                                                const std::string t = r.is_dict() && r.has("type") ? r["type"].to_string() : "";
                                                return t == "pond1" || t == "berrybush";
                                            }),
                             gs.homeobj.end());
        }
    }
    // Story repairs apply only once meetanita is among the events.
    if (holds(gs.events, "meetanita")) storyrepair(gs);
}

bool continueornew(GameState& gs) {
    // Checked before the load and again after it, in case loading has put another code in place.
    gs.lang = pickedlanguage(gs.lang);
    if (hassavegame(gs)) {
        gs.lang = pickedlanguage(gs.lang);
        continuerepairs(gs);
        return true;
    }
    mv::print_line("no saved game: starting a new one");
    // Also reached when a load was tried and failed, so the reset inside it clears the progress
    // lists whatever they hold by then.
    newgame(gs);
    return false;
}

}  // namespace miravel
