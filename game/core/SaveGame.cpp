// The one save slot: `savedata` in our value serialisation inside an encrypted file.
#include <cstdio>
#include <filesystem>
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

// Reads one save file; nullopt (with one line) when it cannot be used. Nothing has changed yet.
std::optional<Dictionary> read_save(const std::string& path, const std::string& password) {
    auto plain = mv::EncryptedFile::read_user(mv::Files::user_relative(path), password);
    if (!plain) return std::nullopt;
    auto value = mv::decode_value(*plain);
    if (!value) {
        mv::print_line("loadgame: " + path + " holds no readable value (damaged or nested too deep)");
        return std::nullopt;
    }
    if (!value->is_dict()) {
        mv::print_line("loadgame: " + path + " holds no dictionary");
        return std::nullopt;
    }
    if (!value->has("language")) {
        mv::print_line("loadgame: " + path + " has no \"language\"");
        return std::nullopt;
    }
    return value->as_dict();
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

    save::read(*save, *this, statlogs());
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

std::string GameState::setasideunreadable() {
    namespace fs = std::filesystem;
    const std::string path = save_file_path();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return "";
    const Dictionary now = mv::Clock::datetime();
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", static_cast<int>(now["year"].as_int()),
                  static_cast<int>(now["month"].as_int()), static_cast<int>(now["day"].as_int()));
    std::string moved = path + ".unreadable-" + date;
    for (int n = 2; fs::exists(moved, ec); ++n) moved = path + ".unreadable-" + date + "-" + std::to_string(n);
    fs::rename(path, moved, ec);
    if (ec) {
        mv::print_line("loadgame: the unreadable save " + path + " could not be moved aside: " + ec.message());
        return "";
    }
    mv::print_line("loadgame: the save could not be read; kept it as " + moved);
    unreadablesave = moved;
    return moved;
}

}  // namespace miravel
