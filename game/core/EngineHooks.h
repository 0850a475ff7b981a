// Wires the game core's hooks to the engine's window, input map and pads.
#pragma once

namespace miravel {

// The window size is read from the current renderer at each call, so it never outlives one.
void install_engine_hooks();

}  // namespace miravel
