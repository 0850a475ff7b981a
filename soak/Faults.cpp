/*
 * Keeps the tail of a soak run's inputs and console lines and prints it once when the run goes
 * wrong. log_input() and log_console() feed the record under one lock, while frame_started() and
 * frame_ended() mark the span that the watch thread times. The signal handler or the sanitizer's
 * callback, the watch thread and report() all end in print_report(), where the first caller wins.
 * set_replay() has to come before a fault for the report to name the seed.
 */
#include "soak/Faults.h"

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <deque>
#include <fstream>
#include <mutex>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#define MIRAVEL_SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Asked in a nested test because a compiler without __has_feature could not parse the call in the
// condition above.
#define MIRAVEL_SOAK_SANITIZED 1
#endif
#endif
#ifdef MIRAVEL_SOAK_SANITIZED
#include <sanitizer/common_interface_defs.h>
// The sanitizers' allocator answers this; GCC ships no header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace miravel::soak {

namespace {

constexpr size_t kInputs = 200;
constexpr size_t kLines = 30;

// Never freed: a sanitizer's report may come while the program's statics are going away.
struct Record {
    std::mutex lock;
    uint64_t seed = 0;
    std::string command;
    std::deque<std::string> inputs;
    std::deque<std::string> lines;
    uint64_t inputs_sent = 0;
};
Record& record() {
    static Record* r = new Record;
    return *r;
}

std::atomic<long> g_frame{-1};
std::atomic<int64_t> g_frame_start_ns{0};  // 0 between frames
std::atomic<bool> g_reported{false};

int64_t now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void print_report(const std::string& what, bool may_block) {
    // One report per process: a hang noticed while a crash is being printed adds nothing.
    if (g_reported.exchange(true)) return;
    Record& r = record();
    std::unique_lock<std::mutex> held(r.lock, std::defer_lock);
    if (may_block) held.lock();
    else (void)held.try_lock();  // a crash inside log_input must not hang the report
    std::fprintf(stderr, "\n== SOAK FAULT: %s\n", what.c_str());
    std::fprintf(stderr, "== seed %llu, frame %ld, %llu inputs sent\n", static_cast<unsigned long long>(r.seed),
                 g_frame.load(), static_cast<unsigned long long>(r.inputs_sent));
    std::fprintf(stderr, "== replay: %s\n", r.command.c_str());
    std::fprintf(stderr, "== last %zu inputs:\n", r.inputs.size());
    for (const std::string& s : r.inputs) std::fprintf(stderr, "  %s\n", s.c_str());
    std::fprintf(stderr, "== last %zu console lines:\n", r.lines.size());
    for (const std::string& s : r.lines) std::fprintf(stderr, "  | %s\n", s.c_str());
    std::fprintf(stderr, "== end of soak fault report (seed %llu)\n", static_cast<unsigned long long>(r.seed));
    std::fflush(stderr);
}

#ifdef MIRAVEL_SOAK_SANITIZED
void on_sanitizer_death() { print_report("sanitizer report (above)", false); }
#else
void on_signal(int sig) {
    print_report(std::string("crash: signal ") + std::to_string(sig) + " (" + strsignal(sig) + ")", false);
    // With the default action back in place, raising the signal again ends the process with that
    // signal's own status.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}
#endif

}  // namespace

void set_replay(uint64_t seed, const std::string& command) {
    std::lock_guard<std::mutex> g(record().lock);
    record().seed = seed;
    record().command = command;
}

void log_input(const std::string& line, bool input) {
    Record& r = record();
    std::lock_guard<std::mutex> g(r.lock);
    r.inputs.push_back(line);
    if (input) ++r.inputs_sent;
    // The 201st line pushes out the first.
    if (r.inputs.size() > kInputs) r.inputs.pop_front();
}

void log_console(const std::string& line) {
    Record& r = record();
    std::lock_guard<std::mutex> g(r.lock);
    r.lines.push_back(line);
    if (r.lines.size() > kLines) r.lines.pop_front();
}

void report(const std::string& what) { print_report(what, true); }

void install_fault_watch(double hang_seconds) {
#ifdef MIRAVEL_SOAK_SANITIZED
    __sanitizer_set_death_callback(on_sanitizer_death);
#else
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(sig, on_signal);
#endif
    const auto limit = static_cast<int64_t>(hang_seconds * 1e9);
    std::thread([limit] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const int64_t start = g_frame_start_ns.load();
            // Zero means no frame is open, so work between frames is not timed. The test runs
            // about every 0.1 s, so a limit of 5 s is noticed by roughly 5.1 s.
            if (start != 0 && now_ns() - start > limit) {
                char what[96];
                std::snprintf(what, sizeof what, "hang: frame %ld took more than %.2f s of real time", g_frame.load(),
                              limit / 1e9);
                print_report(what, false);
                // _exit skips destructors and exit handlers, which could wait for the stuck
                // thread.
                _exit(3);
            }
        }
    }).detach();
}

void frame_started(long frame) {
    // The number goes first: once the watch sees the new start time, g_frame already names this
    // frame.
    g_frame = frame;
    g_frame_start_ns = now_ns();
}

void frame_ended() { g_frame_start_ns = 0; }

uint64_t resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    uint64_t size = 0, resident = 0;
    statm >> size >> resident;
    // The second field counts pages: 25600 pages of 4096 bytes are 100 MB. If the file can't be
    // read the result is 0.
    return resident * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

uint64_t heap_bytes() {
#ifdef MIRAVEL_SOAK_SANITIZED
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// Does nothing under a sanitizer, whose allocator replaces the heap that malloc_trim works on.
void release_free_memory() {
#ifndef MIRAVEL_SOAK_SANITIZED
    malloc_trim(0);
#endif
}

}  // namespace miravel::soak
