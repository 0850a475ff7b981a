// The game's user folder (saves, settings) in a fresh temporary folder, and its resources from
// the build. Declare it before the tree, so the folder outlives what writes into it.
#pragma once

#include "engine/io/Files.h"
#include "engine/io/TempDir.h"

namespace miravel::bench {

class UserDir : public mv::TempDir {
public:
    UserDir() : mv::TempDir("miravel-bench-") {
        mv::Files::set_user_dir(path());
        mv::Files::set_res_dir(MIRAVEL_RES_DIR);
    }
};

}  // namespace miravel::bench
