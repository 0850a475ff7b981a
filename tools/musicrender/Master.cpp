/*
 * Measures the loudness of an interleaved stereo buffer, scales the whole buffer by one gain
 * towards the target, and runs the limiter only if a sample then exceeds the ceiling. The limiter
 * finds the gain each block needs, shapes these into an envelope, and applies it frame by frame in
 * place. Loudness and peak are measured again last, because limiting can leave the result below
 * the target.
 */
#include "tools/musicrender/Master.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Loudness.h"

namespace mv::musicrender {

namespace {

float peak_of(const std::vector<float>& s) {
    float p = 0.0f;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

// Gain per block of 128 frames, low enough for every sample of its neighbours
// (a short look-ahead), recovering slowly; then interpolated per frame.
double limit(std::vector<float>* stereo, int rate, float ceiling) {
    const size_t frames = stereo->size() / 2;
    const size_t block = 128;
    const size_t blocks = (frames + block - 1) / block;
    std::vector<double> need(blocks, 1.0);
    for (size_t i = 0; i < frames; ++i) {
        // Both channels share the louder one's gain, so limiting does not shift the stereo image.
        const float a = std::max(std::fabs((*stereo)[2 * i]), std::fabs((*stereo)[2 * i + 1]));
        if (a > ceiling) need[i / block] = std::min(need[i / block], double(ceiling) / a);
    }
    std::vector<double> g(blocks);
    for (size_t b = 0; b < blocks; ++b)
        g[b] = std::min({need[(b + blocks - 1) % blocks], need[b], need[(b + 1) % blocks]});
    // Release of about 150 ms, run twice round the circle so the join is settled.
    const double rel = std::exp(-double(block) / (0.15 * rate));
    double env = 1.0;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t b = 0; b < blocks; ++b) {
            // Gain falls at once but recovers slowly. At 44100 Hz rel is about 0.981, so a gain of
            // 0.5 rises to about 0.51 in the next block.
            env = std::min(g[b], 1.0 - (1.0 - env) * rel);
            g[b] = env;
        }
    double deepest = 1.0;
    for (size_t i = 0; i < frames; ++i) {
        const size_t b = i / block;
        const double t = double(i % block) / block;
        // Both ends are already at or below need[b], because g took in the neighbouring blocks;
        // the min keeps rounding from lifting the gain above it.
        const double gain = std::min(g[b] * (1.0 - t) + g[(b + 1) % blocks] * t, need[b]);
        deepest = std::min(deepest, gain);
        (*stereo)[2 * i] = float((*stereo)[2 * i] * gain);
        (*stereo)[2 * i + 1] = float((*stereo)[2 * i + 1] * gain);
    }
    return 20.0 * std::log10(deepest);
}

}  // namespace

MasterResult master(std::vector<float>* stereo, int rate, double target_lufs, float ceiling) {
    MasterResult r;
    const size_t frames = stereo->size() / 2;
    r.loudness_before = integrated_loudness(stereo->data(), frames, 2, rate);
    // Decibels to a factor: from -24 to -18 LUFS is 6 dB, about 1.995.
    const float gain = float(std::pow(10.0, (target_lufs - r.loudness_before) / 20.0));
    for (float& v : *stereo) v *= gain;
    if (peak_of(*stereo) > ceiling) r.limited_db = limit(stereo, rate, ceiling);
    r.loudness_after = integrated_loudness(stereo->data(), frames, 2, rate);
    r.peak_after = peak_of(*stereo);
    return r;
}

}  // namespace mv::musicrender
