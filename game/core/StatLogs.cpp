/*
 * Builds a fresh insect tally in which the nine listed names, "firefly" included, start at 0.
 */
#include "game/core/StatLogs.h"

namespace miravel {

mv::Dictionary StatLogs::default_insectlog() {
    mv::Dictionary d;
    for (const char* k : {"fly", "caterpillar", "beetle", "dragonfly", "stickbug", "cricket", "cicada", "jewelbug",
                          "firefly"})
        d[k] = 0;
    return d;
}

}  // namespace miravel
