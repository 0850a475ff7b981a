/*
 * Runs each channel through two filters in series and adds the squared output into one energy
 * value per frame. Overlapping blocks of that energy are averaged twice, the second time with a
 * threshold taken from the first result. Blocks stay plain mean squares throughout and become
 * decibels only for the comparisons and the returned value.
 */
#include "engine/audio/Loudness.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace mv {

namespace {

// z1 and z2 carry the filter's memory from sample to sample, so one instance serves one channel,
// fed in order. The coefficients are already divided by a0.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0.0, z2 = 0.0;
    double run(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two K-weighting stages (a high shelf for the head, then a high pass),
// derived for any sample rate rather than the 48 kHz table of the standard.
Biquad shelf(int rate) {
    const double f0 = 1681.974450955533, gain_db = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(M_PI * f0 / rate);
    const double vh = std::pow(10.0, gain_db / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad highpass(int rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(M_PI * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

// The floor keeps log10 finite for digital silence, which reads about -200.7 and so falls below
// both gates.
double to_lufs(double mean_square) { return -0.691 + 10.0 * std::log10(std::max(mean_square, 1e-20)); }

}  // namespace

double integrated_loudness(const float* interleaved, size_t frames, int channels, int rate) {
    if (!interleaved || frames == 0 || channels < 1 || rate <= 0) return -70.0;
    // K-weighted energy per frame, summed over channels (both weigh 1.0).
    std::vector<double> energy(frames, 0.0);
    for (int c = 0; c < channels; ++c) {
        Biquad s = shelf(rate), h = highpass(rate);
        for (size_t i = 0; i < frames; ++i) {
            const double y = h.run(s.run(interleaved[i * size_t(channels) + size_t(c)]));
            energy[i] += y * y;
        }
    }
    // 400 ms blocks overlapping by three quarters.
    const size_t block = std::min(frames, size_t(0.4 * rate));
    // At 48000 Hz a block is 19200 frames and the step 4800. The minimum of 1 keeps the block loop
    // moving.
    const size_t step = std::max<size_t>(1, block / 4);
    std::vector<double> blocks;
    // With running sums each block costs one subtraction, whatever its length.
    std::vector<double> prefix(frames + 1, 0.0);
    for (size_t i = 0; i < frames; ++i) prefix[i + 1] = prefix[i] + energy[i];
    for (size_t at = 0; at + block <= frames; at += step) blocks.push_back((prefix[at + block] - prefix[at]) / block);

    auto gated_mean = [&](double threshold_lufs) {
        double sum = 0.0;
        size_t n = 0;
        for (double b : blocks)
            if (to_lufs(b) > threshold_lufs) {
                sum += b;
                ++n;
            }
        // A mean of squares is never negative, so -1 can stand for "no block passed".
        return n ? sum / n : -1.0;
    };
    const double absolute = gated_mean(-70.0);
    if (absolute < 0.0) return -70.0;
    const double relative = gated_mean(to_lufs(absolute) - 10.0);
    return relative < 0.0 ? -70.0 : to_lufs(relative);
}

}  // namespace mv
