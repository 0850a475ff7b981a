// The album's journal viewer as a cutscene replay sees it, until the album is built: it
// counts the replays that ended.
#pragma once

#include "engine/ui/Control.h"
#include "game/core/PopupTargets.h"

namespace miravel::test {

class JournalAlbum : public mv::Control, public ICutsceneViewer {
public:
    JournalAlbum() : mv::Control("Album") {}
    int stopped = 0;
    void stopcutscene() override { ++stopped; }
};

}  // namespace miravel::test
