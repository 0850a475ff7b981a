// How a run begins until the title screen offers the choice: the saved game when one loads,
// otherwise a new game with the values the intro leaves behind.
#pragma once

namespace miravel {

class GameState;

// Fresh values, then the intro's start values: money 500, 10 berries, 20 fly jars, the first
// pond and the berry bush, the step tutorial over.
void newgame(GameState& gs);
// Loads the save; a new game when there is none or it cannot be read. True when it continued.
bool continueornew(GameState& gs);

}  // namespace miravel
