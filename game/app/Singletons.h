// The program-wide singletons live under the tree's root, beside the current scene,
// so they survive every scene change. `gamestate` comes first: `economix` reads the
// item table through it.
#pragma once

#include "engine/core/SceneTree.h"

namespace miravel {

class Singletons {
public:
    // Makes gamestate, economix, the audio engine, the publishing facade and the platform
    // achievements.
    static void install(mv::SceneTree& tree);
    // Frees them (tests make fresh ones per case).
    static void uninstall();
};

}  // namespace miravel
