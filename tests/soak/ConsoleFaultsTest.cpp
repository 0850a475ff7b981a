// The soak run stops on console lines that say the program did what it must not, and on no
// others: what is not built yet, a first start with no save and the game's own reports pass.
#include <gtest/gtest.h>

#include <string>

#include "soak/ConsoleFaults.h"

namespace {

struct Case {
    const char* line;
    const char* kind;  // "" for an ordinary line
};

TEST(SoakConsoleFaults, TellsInternalErrorsFromOrdinaryLines) {
    const Case cases[] = {
        {"hud: no node %BuildMenu", "missing node"},
        {"objectmover: pond1 has no Sprite", "missing node"},
        {"camera: Game/Camera is not the kind of node it needs", "missing node"},
        {"popupsign: its scene lacks a part", "scene part"},
        {"Task stopped by an exception: bad_alloc", "task"},
        {"wait: no scene tree; the task will not resume", "task"},
        {"add_child: node 'Menu' already has a parent", "tree"},
        {"AnimationPlayer 'Anim': no animation 'fadein'", "animation"},
        {"input map: no action zoom_in", "input map"},
        {"scene not found: Objects/pond9", "scene"},
        {"spawn: the scene Objects/pond1 of pond1 makes no zone object", "scene"},
        {"Texture: missing picture Objects/pond1.png", "missing picture"},
        {"AudioHandler error: \"Click\" not found in database", "missing sound"},
        {"savegame: cannot write user://savegame.save", "save"},
        {"loadgame: the save could not be read; loaded its backup", "save"},
        {"EncryptedFile: cannot open user://savegame.save: bad tag", "save"},
        {"ghost frog", "frog"},
        {"Internal error: the grid lost a cell", "internal error"},
        // Ordinary lines.
        {"no saved game: starting a new one", ""},
        {"album: the album panel (Photos/album) is not built yet", ""},
        {"inventory: the inventory panel (Inventory/Inventory) is not built yet", ""},
        {"zone events: weeds are not built yet", ""},
        {"gameevents: no clock yet; its step is skipped", ""},
        {"worldfrog: no frog panel to open yet", ""},
        {"created saveid: 1234", ""},
        {"new day", ""},
        {"Joypad plugged in", ""},
        {"Audio: cannot open an audio device (none), running silent", ""},
        {"travel: no portal wrapper for a commercial break", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(miravel::soak::internal_error(c.line), c.kind) << c.line;
}

}  // namespace
