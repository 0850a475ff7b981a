#include "game/app/NewGame.h"

#include <filesystem>

#include "engine/core/Console.h"
#include "engine/io/EncryptedFile.h"
#include "game/core/GameState.h"
#include "game/core/SaveSchema.h"

namespace miravel {

void newgame(GameState& gs) {
    save::reset(gs);
    gs.tutorialON = false;
    gs.tutosteps = 37;
    gs.money = 500;
    gs.reputation = 0;
    gs.products["jam"] = 0;
    gs.storage["berries"] = 10;
    gs.inventory.clear();
    gs.jarsout.clear();
    for (int i = 0; i < 20; ++i) gs.inventory.push_back(mv::Array{"flyjar", mv::Dictionary()});
    gs.tech = mv::Array{"pond1", "berrybush"};
    gs.fillvurezado();  // the catalogue follows the emptied registry
    // The mini tutorial that opens the wetland to building comes with the story; until then a
    // new game starts past it, as it starts past the step tutorial.
    gs.events = mv::Array{"gowetlands"};
    // Its own identity, and ad counts that belong to today: the first save (the home set-up's)
    // carries both, as a loaded game's does.
    gs.settings["saveid"] = gs.gensaveID();
    gs.check_and_reset_ad_reward_daily();
}

bool continueornew(GameState& gs) {
    const std::string save = gs.save_file_path();
    const bool any = std::filesystem::exists(save) || std::filesystem::exists(mv::EncryptedFile::backup_path(save));
    if (any && gs.loadgame()) return true;
    mv::print_line("no saved game: starting a new one");
    newgame(gs);
    return false;
}

}  // namespace miravel
