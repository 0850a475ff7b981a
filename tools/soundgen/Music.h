// Short looping music pieces: a chord progression on a soft pad, a bass, a
// plucked or bell melody and, for some, light percussion. Each loop is
// rendered into a wrapping buffer so its last notes ring on into its start.
#pragma once

#include <string>

#include "tools/soundgen/Synth.h"

namespace mv::soundgen {

// Music is mono at half rate: it is soft and low-passed, and this keeps it small.
constexpr int kMusicRate = 22050;

// `known` is false when the title has no style of its own and one was derived from its name.
Mono make_music(const std::string& title, bool* known = nullptr);

}  // namespace mv::soundgen
