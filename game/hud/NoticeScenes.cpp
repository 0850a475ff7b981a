/*
 * Calls the static register_scene() of the popup queue and six notice and screen classes, so a
 * caller can register them all without including their headers.
 */
#include "game/hud/NoticeScenes.h"

#include "game/hud/Betapanel.h"
#include "game/hud/Credits.h"
#include "game/hud/Loadscreen.h"
#include "game/hud/PopupQueue.h"
#include "game/hud/Popupsign.h"
#include "game/hud/Protofinished.h"
#include "game/hud/Simplepopup.h"

namespace miravel {

void register_notice_scenes() {
    PopupQueue::register_scene();
    Popupsign::register_scene();
    Simplepopup::register_scene();
    Loadscreen::register_scene();
    Credits::register_scene();
    Protofinished::register_scene();
    Betapanel::register_scene();
}

}  // namespace miravel
