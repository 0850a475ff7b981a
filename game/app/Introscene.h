// `introscene`, between New game and the game scene: it wipes the previous game's files,
// writes the new game's start values and opens the game scene, under the same curtain the
// title let fall. Its typed opening lines come later; until then it goes straight through.
#pragma once

#include "engine/core/Task.h"
#include "engine/ui/Control.h"

namespace miravel {

class Introscene : public mv::Control {
public:
    static constexpr const char* kSceneKey = "Cutscenes/introscene";

    Introscene();
    void erasealldata();
    void ministart();
    void startgame();

    static void register_scene();
    void ready() override;

private:
    mv::Task run();
};

}  // namespace miravel
