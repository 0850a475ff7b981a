// The one save slot: `savedata` in our value serialisation inside an encrypted file.
#include <filesystem>
#include <unordered_set>

#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/io/EncryptedFile.h"
#include "engine/io/Files.h"
#include "engine/io/Translation.h"
#include "engine/io/ValueCodec.h"
#include "game/core/GameState.h"
#include "game/core/Hooks.h"
#include "game/zones/Economix.h"

namespace miravel {

std::string GameState::save_file_path() const { return mv::Files::user_path(savepath + savefile); }

Dictionary GameState::build_savedata() const {
    Dictionary eco_empty;
    const Economix* eco = has_economix() ? &economix() : nullptr;
    Dictionary d;
    d["language"] = lang;
    d["inventory"] = inventory;
    d["lastconnected"] = lastconnected;
    d["money"] = money;
    d["reputation"] = reputation;
    d["totalreputation"] = totalreputation;
    d["totalmoney"] = totalmoney;
    d["products"] = products;
    d["storage"] = storage;
    d["tech"] = tech;
    d["prodlog"] = eco ? eco->prodlog : eco_empty;
    d["froglog"] = eco ? eco->froglog : eco_empty;
    d["genlog"] = eco ? eco->genlog : eco_empty;
    d["insectlog"] = eco ? eco->insectlog : eco_empty;
    d["dayingame"] = dayingame;
    d["time"] = Dictionary{{"hour", hour}, {"minutes", minutes}};
    d["homefurniture"] = homeobj;
    d["natureobjects"] = wetlandobj;
    d["bongobjects"] = billabongobj;
    d["groveobjects"] = mangroveobj;
    d["weeds"] = weeds;
    d["flowers"] = flowers;
    d["openedzones"] = openedzones;
    d["knownfrogs"] = knownfrogs;
    d["tutorial"] = tutorial;
    d["tutorialon"] = tutorialON;
    d["tutosteps"] = tutosteps;
    d["objectives"] = objectives;
    d["albumcontent"] = albumcontent;
    d["palette"] = palette;
    d["playerhut"] = playerhut;
    d["settings"] = settings;
    d["events"] = events;
    d["bioscore"] = bioscore;
    d["bongscore"] = bongscore;
    d["grovescore"] = grovescore;
    d["usedfurniture"] = usedfurniture;
    d["ownedinhut"] = ownedinhut;
    d["helpers"] = helpers;
    d["level"] = level;
    d["timeingame"] = timeingame;
    d["pixrates"] = pixrates;
    d["customcontrols"] = customcontrols;
    d["photoquest"] = photoquest;
    d["wetlandquest"] = wetlandquest;
    d["steamachievements"] = steamachievements;
    d["ad_reward_usage"] = ad_reward_usage;
    return d;
}

void GameState::savegame(bool saveicon, bool forcesave) {
    const uint64_t now = hooks().ticks_msec();
    if (!satchelversion && !forcesave && (now - lastsave) / 1000 < 30) return;
    lastsave = now;

    std::string error;
    std::vector<uint8_t> bytes;
    if (!mv::Files::make_dirs(savepath, &error)) error = "cannot create the save folder: " + error;
    else if ((bytes = mv::encode_value(Variant(build_savedata()))).empty()) error = "the save could not be encoded";
    else if (!mv::EncryptedFile::write_user(savepath + savefile, bytes, save_password, true, &error))
        error = "the save file could not be written: " + error;
    if (!error.empty()) {
        // A lasting fault (a folder in the save's place, a full disk) is said once, not on every
        // save; each save still tries again, so clearing the fault is enough.
        if (error != savefailure) mv::print_line("savegame: " + error);
        savefailure = error;
        return;
    }
    if (!savefailure.empty()) mv::print_line("savegame: saving works again");
    savefailure.clear();
    // The indicator only tells of a save that really happened.
    if (saveicon) {
        if (mv::SceneTree* tree = get_tree(); tree && tree->has_node("Game")) {
            if (mv::Node* anim = tree->get_node("Game/saving/animator")) hooks().play_animation(anim, "saving");
        }
    }
}

mv::Task GameState::savegamedelayed_task() {
    co_await mv::wait(0.5);
    savegame();
}

void GameState::savegamedelayed() { start(savegamedelayed_task()); }

std::string GameState::gensaveID() {
    std::string id;
    for (int i = 0; i < 10; ++i) id += static_cast<char>('A' + diceroll(25));
    mv::print_line("created saveid: " + id);
    return id;
}

void GameState::checkdoubles(Array& arr) {
    std::unordered_set<std::string> seen;
    std::vector<bool> drop(arr.size(), false);
    bool any = false;
    for (long i = static_cast<long>(arr.size()) - 1; i >= 0; --i) {
        const Variant& rec = arr[static_cast<size_t>(i)];
        if (!rec.has("ID")) continue;
        std::string id = rec["ID"].is_string() ? rec["ID"].as_string() : rec["ID"].to_string();
        if (!seen.insert(std::move(id)).second) {
            mv::print_line("erasing double object: " + rec["type"].to_string());
            drop[static_cast<size_t>(i)] = true;
            any = true;
        }
    }
    if (!any) return;
    Array kept;
    kept.reserve(arr.size());
    for (size_t i = 0; i < arr.size(); ++i)
        if (!drop[i]) kept.push_back(std::move(arr[i]));
    arr = std::move(kept);
}

void GameState::tutorialsequence() {
    if (tutosteps >= 0 && tutosteps <= 14) {
        events.clear();
        homeobj.clear();
        usedfurniture.clear();
        tutorial.clear();
        tutosteps = 0;
        dayingame = 1;
        hour = 9;
    } else if (tutosteps >= 15 && tutosteps <= 29) {
        wetlandobj.clear();
        objectives.clear();
        tutorial.clear();
        tutosteps = 15;
        dayingame = 1;
        hour = 14;
    }
}

namespace {

// Reads one save file; nullopt when it cannot be used.
std::optional<Dictionary> read_save(const std::string& path, const std::string& password) {
    auto plain = mv::EncryptedFile::read_user(mv::Files::user_relative(path), password);
    if (!plain) return std::nullopt;
    auto value = mv::decode_value(*plain);
    if (!value || !value->is_dict() || !value->has("language")) return std::nullopt;
    return value->as_dict();
}

// Typed field readers: a saved value of the wrong type leaves the field as it is.
struct Loader {
    const Dictionary& save;
    int skipped = 0;

    const Variant* get(const char* key) {
        if (!save.has(key)) return nullptr;
        return &save[key];
    }
    void mismatch(const char* key) {
        ++skipped;
        mv::print_line(std::string("loadgame: ignoring \"") + key + "\" of an unexpected type");
    }
    template <class Int>
    void integer(const char* key, Int& field) {
        if (const Variant* v = get(key)) {
            if (v->is_number()) field = static_cast<Int>(v->as_int());
            else mismatch(key);
        }
    }
    void boolean(const char* key, bool& field) {
        if (const Variant* v = get(key)) {
            if (v->is_bool() || v->is_number()) field = v->as_bool();
            else mismatch(key);
        }
    }
    void array(const char* key, Array& field) {
        if (const Variant* v = get(key)) {
            if (v->is_array()) field = v->as_array();
            else mismatch(key);
        }
    }
    void dict(const char* key, Dictionary& field) {
        if (const Variant* v = get(key)) {
            if (v->is_dict()) field = v->as_dict();
            else mismatch(key);
        }
    }
    // Lists the game always writes: missing or damaged reads as empty.
    Array list_or_empty(const char* key) {
        const Variant* v = get(key);
        if (v && v->is_array()) return v->as_array();
        if (v) mismatch(key);
        return Array{};
    }
};

void fill_missing(Dictionary& d, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (!d.has(k)) d[k] = 0;
}

}  // namespace

bool GameState::loadgame() {
    const std::string path = save_file_path();
    std::optional<Dictionary> save = read_save(path, save_password);
    if (!save) {
        const std::string backup = mv::EncryptedFile::backup_path(path);
        if (std::filesystem::exists(backup)) {
            save = read_save(backup, save_password);
            if (save) mv::print_line("loadgame: the save could not be read; loaded its backup");
        }
    }
    if (!save) return false;

    Loader in{*save};
    Economix* eco = has_economix() ? &economix() : nullptr;
    Dictionary scratch;

    if ((*save)["language"].is_string()) lang = (*save)["language"].as_string();
    mv::translations().set_locale(lang);

    inventory.clear();
    for (const Variant& item : in.list_or_empty("inventory"))
        if (!item.is_string()) inventory.push_back(item);

    in.dict("lastconnected", lastconnected);
    in.integer("money", money);
    in.integer("reputation", reputation);
    in.integer("totalreputation", totalreputation);
    in.integer("totalmoney", totalmoney);
    in.integer("dayingame", dayingame);
    in.dict("prodlog", eco ? eco->prodlog : scratch);
    in.dict("froglog", eco ? eco->froglog : scratch);
    in.dict("genlog", eco ? eco->genlog : scratch);
    in.array("knownfrogs", knownfrogs);
    in.array("tech", tech);
    in.array("tutorial", tutorial);
    in.boolean("tutorialon", tutorialON);
    in.integer("tutosteps", tutosteps);
    in.array("weeds", weeds);
    in.array("flowers", flowers);
    in.array("albumcontent", albumcontent);
    in.array("openedzones", openedzones);
    in.array("palette", palette);
    in.dict("playerhut", playerhut);
    in.integer("bioscore", bioscore);
    in.integer("bongscore", bongscore);
    in.integer("grovescore", grovescore);
    in.array("usedfurniture", usedfurniture);
    in.array("helpers", helpers);
    in.integer("level", level);
    in.integer("timeingame", timeingame);
    in.dict("customcontrols", customcontrols);
    in.dict("pixrates", pixrates);
    in.array("ownedinhut", ownedinhut);
    in.array("objectives", objectives);
    in.array("events", events);
    in.array("bongobjects", billabongobj);
    in.array("groveobjects", mangroveobj);
    in.dict("photoquest", photoquest);
    in.dict("wetlandquest", wetlandquest);
    in.array("steamachievements", steamachievements);
    in.dict("ad_reward_usage", ad_reward_usage);

    if (eco) {
        if (const Variant* v = in.get("insectlog"); v && v->is_dict()) eco->insectlog = v->as_dict();
        else eco->insectlog = Economix::default_insectlog();
    }

    // Only known keys (and "flowers") come back; the saved count replaces the current one.
    auto merge_counts = [&](const char* key, Dictionary& field, bool with_flowers) {
        const Variant* v = in.get(key);
        if (!v) return;
        if (!v->is_dict()) return in.mismatch(key);
        std::vector<std::string> keys = field.keys();
        if (with_flowers && !field.has("flowers")) keys.push_back("flowers");
        for (const std::string& k : keys) {
            const Variant& saved = (*v)[k];
            if (saved.is_number()) field[k] = saved.as_int();
        }
    };
    merge_counts("storage", storage, true);
    merge_counts("products", products, false);

    if (const Variant* t = in.get("time"); t && t->is_dict()) {
        if ((*t)["hour"].is_number()) hour = static_cast<int>((*t)["hour"].as_int());
        if ((*t)["minutes"].is_number()) minutes = static_cast<int>((*t)["minutes"].as_int());
    }

    if (const Variant* s = in.get("settings"); s && s->is_dict()) settings = s->as_dict();
    applysettings();

    check_and_reset_ad_reward_daily();

    homeobj = in.list_or_empty("homefurniture");
    wetlandobj = in.list_or_empty("natureobjects");

    for (Array* zone : {&billabongobj, &wetlandobj, &mangroveobj}) {
        for (Variant& rec : *zone) {
            if (!rec.is_dict() || !rec["objdata"].is_dict() || !rec["objdata"].has("harvesttimer")) continue;
            Variant& timer = rec["objdata"]["harvesttimer"];
            timer = timer.as_int() - diceroll(3);
        }
    }

    // Repairs for fields that later versions added.
    if (!settings.has("saveid")) settings["saveid"] = "";
    if (settings["saveid"].as_string().empty()) settings["saveid"] = gensaveID();
    if (!storage.has("fireflies")) storage["fireflies"] = 0;
    for (Variant& frog : knownfrogs)
        if (frog.is_dict() && !frog["food"].is_array()) frog["food"] = Array{false, false, false, false};
    fill_missing(products, {"cup", "box", "sketchbook", "nettles", "basket", "strawhat", "strawmat"});
    fill_missing(storage, {"spinifex", "saltbush", "niaouli", "nettle", "nipa", "rhizophora", "pandan", "flowers"});
    if (eco) {
        fill_missing(eco->prodlog, {"cup", "box", "sketchbook", "saltbush", "niaouli", "spinifex", "basket",
                                    "strawhat", "strawmat", "lotion", "drink", "spices", "syrup", "chips", "cake",
                                    "scarf", "dress", "shirt", "honey"});
        fill_missing(eco->genlog, {"threestarpix", "helpedbugs", "frogphotos"});
    }
    if (!settings.has("padtype")) settings["padtype"] = "xbox";
    if (!settings.has("winsize")) settings["winsize"] = "720";

    sync_level();
    if (tutorialON) tutorialsequence();
    checkdoubles(wetlandobj);
    checkdoubles(homeobj);
    checkdoubles(billabongobj);
    checkdoubles(mangroveobj);
    fillvurezado();
    return true;
}

}  // namespace miravel
