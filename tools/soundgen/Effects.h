// Recipes for the short sound effects, one per title of the sound table.
#pragma once

#include <string>

#include "tools/soundgen/Synth.h"

namespace mv::soundgen {

constexpr int kEffectRate = 44100;

// Variation `variant` (0-based) of a title; `known` is false when the
// title has no recipe of its own and a generic blip was made.
Mono make_effect(const std::string& title, int variant, bool* known = nullptr);

}  // namespace mv::soundgen
