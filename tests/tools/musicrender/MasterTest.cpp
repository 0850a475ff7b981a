// Levelling a rendered loop: the loudness target, the peak ceiling, and a
// limiter that must not put a seam into the loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/Loudness.h"
#include "tools/musicrender/Master.h"

using namespace mv::musicrender;

namespace {

constexpr int kRate = 44100;

std::vector<float> tone(double seconds, double amp) {
    std::vector<float> s(size_t(seconds * kRate) * 2);
    for (size_t i = 0; i < s.size() / 2; ++i) {
        const float v = float(amp * std::sin(2.0 * M_PI * 440.0 * double(i) / kRate));
        s[2 * i] = v;
        s[2 * i + 1] = 0.8f * v;
    }
    return s;
}

float peak(const std::vector<float>& s) {
    float p = 0.0f;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

TEST(MusicMaster, BringsQuietAndLoudRendersToTheTarget) {
    for (double amp : {0.01, 0.1, 0.5}) {
        SCOPED_TRACE(amp);
        auto s = tone(4.0, amp);
        const MasterResult r = master(&s, kRate, -18.0, 0.89f);
        EXPECT_NEAR(r.loudness_after, -18.0, 0.05);
        EXPECT_NEAR(mv::integrated_loudness(s.data(), s.size() / 2, 2, kRate), -18.0, 0.05);
        EXPECT_EQ(r.limited_db, 0.0) << "a steady tone needs no limiting";
        EXPECT_FLOAT_EQ(float(r.peak_after), peak(s));
    }
}

TEST(MusicMaster, LimitsPeaksWithoutASeamAtTheLoop) {
    // A soft bed with loud hits, one of them 50 ms before the end: the
    // limiter's recovery from it must carry on across the loop point.
    auto s = tone(6.0, 0.05);
    const size_t frames = s.size() / 2;
    for (size_t at : {size_t(kRate), frames - 2205 - 400}) {
        for (size_t i = at; i < std::min(frames, at + 400); ++i) {
            s[2 * i] += (i % 2 ? 0.9f : -0.9f);
            s[2 * i + 1] += (i % 2 ? 0.9f : -0.9f);
        }
    }
    const MasterResult r = master(&s, kRate, -18.0, 0.89f);
    EXPECT_LE(peak(s), 0.89f + 1e-6f);
    EXPECT_LT(r.limited_db, -1.0);
    // The gain moves smoothly: the step from the last frame to the first is no
    // bigger than the steps on either side of it.
    auto step = [&](size_t a, size_t b) { return std::fabs(s[2 * b] - s[2 * a]); };
    float local = 0.0f;
    for (size_t i = 1; i < 200; ++i) local = std::max({local, step(i - 1, i), step(frames - 1 - i, frames - i)});
    EXPECT_LE(step(frames - 1, 0), local * 1.5f + 1e-4f);
    // Far from the hits, the bed is left at the level the loudness target gave
    // it; just after the loop point it is still recovering from the hit that
    // ended the loop, as a listener hears it when the file plays again.
    const double gain = std::pow(10.0, (-18.0 - r.loudness_before) / 20.0);
    auto bed_level = [&](size_t from) {
        double sum = 0.0, want = 0.0;
        for (size_t i = from; i < from + 441; ++i) {
            sum += double(s[2 * i]) * s[2 * i];
            const double v = 0.05 * gain * std::sin(2.0 * M_PI * 440.0 * double(i) / kRate);
            want += v * v;
        }
        return std::sqrt(sum / want);
    };
    EXPECT_NEAR(bed_level(3 * size_t(kRate)), 1.0, 1e-3);
    EXPECT_LT(bed_level(0), 0.9);
}

}  // namespace
