// Wires the game core's hooks to the engine's window, mixer, input map and widgets.
#pragma once

#include "engine/render/Renderer.h"

namespace miravel {

void install_engine_hooks(mv::Renderer* renderer);

}  // namespace miravel
