// Brings a rendered loop to the common music loudness, so titles keep one level
// from one to the next, and keeps its peaks under a ceiling with a gentle
// limiter that treats the buffer as a circle (the loop point stays seamless).
#pragma once

#include <vector>

namespace mv::musicrender {

struct MasterResult {
    double loudness_before = 0.0;  // LUFS
    double loudness_after = 0.0;
    double peak_after = 0.0;  // linear
    double limited_db = 0.0;  // deepest gain reduction the limiter applied
};

MasterResult master(std::vector<float>* stereo, int rate, double target_lufs, float ceiling);

}  // namespace mv::musicrender
