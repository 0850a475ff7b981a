// The one source of wall time: millisecond ticks, Unix seconds and the local date.
// Tests switch it to simulated mode, where the tree's advance() moves it.
#pragma once

#include <cstdint>

#include "engine/core/Variant.h"

namespace mv {

class Clock {
public:
    static uint64_t ticks_msec();
    static int64_t unix_time();
    // {"year", "month", "day", "weekday", "hour", "minute", "second", "dst"} of local time.
    static Dictionary datetime();
    static Dictionary datetime_from_unix(int64_t unix_seconds);

    // Simulated mode: ticks and time move only with advance_simulated / set_*.
    static void use_simulated(bool on);
    static bool simulated();
    static void set_ticks_msec(uint64_t ms);
    static void set_unix_time(int64_t seconds);
    static void advance_simulated(double seconds);  // no effect in real mode
};

}  // namespace mv
