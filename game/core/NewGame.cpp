#include "game/core/NewGame.h"

#include "engine/core/Console.h"
#include "engine/io/EncryptedFile.h"
#include "engine/io/Files.h"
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
}

bool continueornew(GameState& gs) {
    // Whatever stands there, a link loop included, is looked at without following it.
    const std::string save = gs.savepath + gs.savefile;
    const bool any = mv::Files::kind(save) != mv::Files::Kind::None ||
                     mv::Files::kind(mv::EncryptedFile::backup_path(save)) != mv::Files::Kind::None;
    if (any && gs.loadgame()) return true;
    mv::print_line("no saved game: starting a new one");
    newgame(gs);
    return false;
}

}  // namespace miravel
