// How a soak run ends on a fault: the last inputs it sent, the seed that repeats them, and the
// watch on each frame's real time. Written so that a crash, a sanitizer's report or a stuck
// frame still prints them.
#pragma once

#include <cstdint>
#include <string>

namespace miravel::soak {

// The run's seed and how to start it again, printed with every report.
void set_replay(uint64_t seed, const std::string& command);
// One input as sent, or a note between them (`input` false: a screen reached, a restart); the
// last 200 lines are kept.
void log_input(const std::string& line, bool input = true);
// One console line of the game; the last 30 are kept.
void log_console(const std::string& line);

// Prints what is known of the run under `what`: seed, replay command, last inputs and lines.
void report(const std::string& what);

// Reports crashes (signals, or the sanitizers' death) and watches frames from another thread:
// a frame that runs longer than `hang_seconds` of real time is reported and ends the process.
void install_fault_watch(double hang_seconds);
void frame_started(long frame);
void frame_ended();

// Resident memory of the process in bytes.
uint64_t resident_bytes();
// Bytes the program holds on the heap now.
uint64_t heap_bytes();
// Hands what the heap holds free back to the system, so resident memory shows what is in use.
void release_free_memory();

}  // namespace miravel::soak
