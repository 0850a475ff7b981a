// The popups' contracts live with the game core, where the story's popups can reach them.
#pragma once

#include "game/core/PopupTargets.h"
