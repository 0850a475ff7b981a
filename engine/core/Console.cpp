/*
 * Writes lines to stdout and flushes each one, or hands them to the innermost live capture.
 */
#include "engine/core/Console.h"

#include <cstdio>

namespace mv {

static ConsoleCapture* g_capture = nullptr;

void print_line(const std::string& line) {
    if (g_capture) {
        g_capture->lines_.push_back(line);
        if (!g_capture->echo_) return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Captures nest through prev_, so they must be destroyed in the reverse order of their creation.
ConsoleCapture::ConsoleCapture(bool echo) : echo_(echo), prev_(g_capture) { g_capture = this; }
ConsoleCapture::~ConsoleCapture() { g_capture = prev_; }

bool ConsoleCapture::contains(const std::string& fragment) const {
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace mv
