/*
 * Answers time queries either from the system clocks or from two simulated counters, with one flag
 * choosing between them on each call.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>

namespace mv {

namespace {
bool g_sim = false;
// Kept as a double so that fractions of a millisecond add up. Sixty steps of 16.67 ms cut to whole
// numbers would count 960 instead of about 1000.
double g_sim_ms = 0.0;
double g_sim_unix = 1767225600.0;  // 2026-01-01 00:00 UTC, a fixed start for tests
auto g_start = std::chrono::steady_clock::now();
}  // namespace

uint64_t Clock::ticks_msec() {
    if (g_sim) return static_cast<uint64_t>(g_sim_ms);
    // The steady clock does not jump when the system time is changed.
    auto d = std::chrono::steady_clock::now() - g_start;
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

int64_t Clock::unix_time() {
    if (g_sim) return static_cast<int64_t>(g_sim_unix);
    return static_cast<int64_t>(std::time(nullptr));
}

Dictionary Clock::datetime_from_unix(int64_t unix_seconds) {
    std::time_t t = static_cast<std::time_t>(unix_seconds);
    std::tm tm{};
    if (g_sim) gmtime_r(&t, &tm);  // simulated dates do not depend on the machine's zone
    else localtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0, while weekday stays 0 for Sunday.
    return Dictionary{{"year", tm.tm_year + 1900}, {"month", tm.tm_mon + 1}, {"day", tm.tm_mday},
                      {"weekday", tm.tm_wday},     {"hour", tm.tm_hour},     {"minute", tm.tm_min},
                      {"second", tm.tm_sec},       {"dst", tm.tm_isdst > 0}};
}

Dictionary Clock::datetime() { return datetime_from_unix(unix_time()); }

void Clock::use_simulated(bool on) { g_sim = on; }
bool Clock::simulated() { return g_sim; }
void Clock::set_ticks_msec(uint64_t ms) { g_sim_ms = static_cast<double>(ms); }
void Clock::set_unix_time(int64_t s) { g_sim_unix = static_cast<double>(s); }
void Clock::advance_simulated(double seconds) {
    // Simulated time cannot be stepped backwards here, only through the setters.
    if (!g_sim || seconds <= 0) return;
    g_sim_ms += seconds * 1000.0;
    g_sim_unix += seconds;
}

}  // namespace mv
