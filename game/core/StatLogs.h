// The statistics counters the save keeps (name to whole number). The ecology model carries
// them; the save reaches them through this base, so it needs nothing of the zones.
#pragma once

#include "engine/core/Variant.h"

namespace miravel {

struct StatLogs {
    mv::Dictionary prodlog;
    mv::Dictionary froglog;
    mv::Dictionary genlog;
    mv::Dictionary insectlog;

    static mv::Dictionary default_insectlog();
};

StatLogs* statlogs();  // the installed ecology model's counters; null before the singletons exist

}  // namespace miravel
