// The one save slot: `savedata` in our value serialisation inside an encrypted file.
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <unordered_set>

#include "engine/core/AnimationPlayer.h"
#include "engine/core/Clock.h"
#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/io/EncryptedFile.h"
#include "engine/io/Files.h"
#include "engine/io/Translation.h"
#include "engine/io/ValueCodec.h"
#include "game/core/GameState.h"
#include "game/core/NodeLookup.h"
#include "game/core/SaveSchema.h"
#include "game/core/StatLogs.h"

namespace miravel {

std::string GameState::save_file_path() const { return mv::Files::user_path(savepath + savefile); }

Dictionary GameState::build_savedata() const {
    Dictionary data = save::write(*this, statlogs());
    // A jar in hand or lying in the zone is still the player's: a save taken now keeps it.
    if (!jarsout.empty() && data["inventory"].is_array()) {
        Array& inv = data["inventory"].arr();
        inv.insert(inv.end(), jarsout.begin(), jarsout.end());
    }
    return data;
}

void GameState::savegame(bool saveicon, bool forcesave) {
    const uint64_t now = mv::Clock::ticks_msec();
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
    if (oldgamebackup) {
        oldgamebackup = false;
        const std::string old = mv::EncryptedFile::backup_path(savepath + savefile);
        if (mv::Files::kind(old) != mv::Files::Kind::None) mv::Files::remove_file(old);
    }
    // The indicator only tells of a save that really happened.
    if (saveicon) play_saving_indicator();
}

void GameState::play_saving_indicator() {
    mv::SceneTree* tree = get_tree();
    if (!tree || !tree->has_node("Game")) return;
    if (!saving_animator_)  // found again once the game scene was made anew
        saving_animator_ = find_node<mv::AnimationPlayer>(tree->root(), "Game/saving/animator", "savegame");
    if (saving_animator_) saving_animator_->play("saving");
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

// Reads one save file (relative to the user folder); nullopt with the reason in `why` when it
// cannot be used. Nothing has changed yet.
std::optional<Dictionary> read_save(const std::string& rel, const std::string& password, std::string& why,
                                    std::vector<mv::ValueCut>& cuts) {
    std::optional<Variant> value;
    {
        auto plain = mv::EncryptedFile::read_user(rel, password, &why);
        if (!plain) {
            // The reason may name the file again.
            const std::string named = std::string(1, '"').append(mv::Files::printable(rel)).append("\": ");
            if (why.rfind(named, 0) == 0) why.erase(0, named.size());
            if (why.rfind("cannot open: ", 0) == 0) why.erase(0, 13);
            return std::nullopt;
        }
        // What the loaded values may cost: a late game's take about eleven times their encoding;
        // records of nothing but flags up to sixteen. Past twenty it is no save of ours.
        const mv::DecodeOptions options{&save::bounds(), 20 * plain->size() + (size_t(4) << 20), &cuts, &why};
        value = mv::decode_value(*plain, options);
    }
    if (!value) return std::nullopt;
    if (!value->is_dict()) {
        why = "holds no dictionary";
        return std::nullopt;
    }
    if (!value->has("language")) {
        why = "has no \"language\"";
        return std::nullopt;
    }
    return std::move(value->dict());
}

std::string today_stamp() {
    const Dictionary d = mv::Clock::datetime();
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d-%02d%02d%02d", static_cast<int>(d["year"].as_int()),
                  static_cast<int>(d["month"].as_int()), static_cast<int>(d["day"].as_int()),
                  static_cast<int>(d["hour"].as_int()), static_cast<int>(d["minute"].as_int()),
                  static_cast<int>(d["second"].as_int()));
    return buf;
}

}  // namespace

// An unreadable save is never written over: a file of it goes under a name of its own, kept.
void GameState::set_aside(const std::string& rel, const std::string& why) {
    std::string line = "loadgame: cannot open \"" + mv::Files::printable(rel) + "\": " + why;
    if (mv::Files::kind(rel) == mv::Files::Kind::File) {
        const size_t slash = rel.find_last_of('/') + 1;  // 0 without a folder
        const std::string name = rel.substr(slash) + ".unreadable-" + today_stamp();
        std::string error;
        for (int n = 1; n <= 100; ++n) {
            const std::string candidate = n == 1 ? name : name + "-" + std::to_string(n);
            if (mv::Files::rename_to_free(rel, candidate, &error)) {
                unreadablesaves.push_back(rel.substr(0, slash) + candidate);
                line += "; kept aside as \"" + mv::Files::printable(unreadablesaves.back()) + "\"";
                error.clear();
                break;
            }
            if (error != std::strerror(EEXIST)) break;
        }
        if (!error.empty()) line += "; it could not be moved aside (" + error + ") and the next save replaces it";
    }
    mv::print_line(line);
}

bool GameState::loadgame() {
    const std::string rel = savepath + savefile;
    std::vector<mv::ValueCut> cuts;
    std::string why;
    std::optional<Dictionary> save = read_save(rel, save_password, why, cuts);
    if (!save) {
        const bool had_file = mv::Files::kind(rel) != mv::Files::Kind::None;
        if (had_file) set_aside(rel, why);
        const std::string missing = why;
        const std::string backup = mv::EncryptedFile::backup_path(rel);
        if (mv::Files::kind(backup) != mv::Files::Kind::None) {
            cuts.clear();
            save = read_save(backup, save_password, why, cuts);
            if (save) mv::print_line(had_file ? "loadgame: the save could not be read; loaded its backup"
                                              : "loadgame: the save is missing; loaded its backup");
            else set_aside(backup, why);
        }
        if (!save && !had_file) mv::print_line("loadgame: cannot open \"" + mv::Files::printable(rel) + "\": " + missing);
    }
    if (!save) return false;
    // The first few lists cut are named; a file full of them gets one more line, not thousands.
    for (size_t i = 0; i < cuts.size() && i < 5; ++i)
        mv::print_line("loadgame: \"" + mv::Files::printable(cuts[i].where) + "\" holds " +
                       std::to_string(cuts[i].count) + " entries, more than the " + std::to_string(cuts[i].kept) +
                       " a game keeps; the other " + std::to_string(cuts[i].count - cuts[i].kept) + " are dropped");
    if (cuts.size() > 5) mv::print_line("loadgame: " + std::to_string(cuts.size() - 5) + " more lists cut the same way");

    save::read(std::move(*save), *this, statlogs());
    jarsout.clear();  // the save's inventory holds them
    mv::translations().set_locale(lang);
    applysettings();
    check_and_reset_ad_reward_daily();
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
