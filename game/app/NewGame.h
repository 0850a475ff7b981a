// What the title screen does to the game state: the language, whether a save loads, the
// new-game reset, the intro's wipe and start values, and the repairs Continue makes.
#pragma once

#include <string>

namespace miravel {

class GameState;
struct StatLogs;

// Written into a new game's settings and shown on the title's version label.
inline constexpr double kBuildNumber = 8.2;

// The seven languages of the interface and the dialogue files.
inline constexpr const char* kLanguages[] = {"en", "fr", "ja", "de", "es", "zh", "pt"};
// The code when it is one of them, else "en".
std::string pickedlanguage(const std::string& code);

// Loads the save; true when it loaded (the key bindings rebuilt too). A save that exists but
// does not load counts as none and is moved aside at once (gs.unreadablesaves says where),
// so the next write cannot take its place.
bool hassavegame(GameState& gs);

// The new-game state over the loaded one: progress, possessions and records go, while the
// language, the other settings, the key bindings, the palette, the play time, the zone
// scores and the ad usage stay.
void resetgamestate(GameState& gs, StatLogs* eco);
// The previous game's files: the gameplay log, the frog photos and the album go; the save
// becomes the backup until the new game's first save (quitting before it keeps the old game).
void erasealldata(GameState& gs);
// The intro's start values: money 500, 10 berries, 20 fly jars, the first pond and the berry
// bush, the step tutorial over.
void ministart(GameState& gs);
// A whole new game in memory (reset and start values), as the intro leaves it.
void newgame(GameState& gs);

// Continue's repairs of progress cut short: a mini-tutorial phase starts again, and past
// "meetanita" a story beat whose objective is done but whose follow-up never came is given again.
void continuerepairs(GameState& gs);

// The developer start without the menu (--zone): the save as Continue leaves it, otherwise a
// new game. True when it continued.
bool continueornew(GameState& gs);

}  // namespace miravel
