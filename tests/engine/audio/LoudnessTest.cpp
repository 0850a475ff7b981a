// The loudness meter the music is levelled with and the sound data is checked against.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/Loudness.h"

using namespace mv;

namespace {

std::vector<float> sine(double hz, double dbfs, double seconds, int channels, int rate) {
    const double amp = std::pow(10.0, dbfs / 20.0);
    const size_t n = size_t(seconds * rate);
    std::vector<float> out(n * size_t(channels));
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) out[i * size_t(channels) + size_t(c)] = float(amp * std::sin(2.0 * M_PI * hz * i / rate));
    return out;
}

double measure(const std::vector<float>& s, int channels, int rate) {
    return integrated_loudness(s.data(), s.size() / size_t(channels), channels, rate);
}

TEST(Loudness, ReadsReferenceTones) {
    // A 1 kHz tone on both channels reads its level in dBFS; one channel alone
    // carries half the energy. The reading does not depend on the sample rate.
    struct Case {
        const char* name;
        double hz, dbfs;
        int channels, rate;
        double lufs, tolerance;
    };
    const Case cases[] = {
        {"stereo -20 at 48k", 997, -20, 2, 48000, -20.0, 0.1},
        {"stereo -20 at 44.1k", 997, -20, 2, 44100, -20.0, 0.1},
        {"stereo -30 at 22k", 997, -30, 2, 22050, -30.0, 0.2},
        {"mono -20", 997, -20, 1, 44100, -23.0, 0.1},
        {"treble is weighted up", 4000, -20, 2, 44100, -17.0, 1.0},
        {"rumble is weighted down", 20, -20, 2, 44100, -34.0, 3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(measure(sine(c.hz, c.dbfs, 3.0, c.channels, c.rate), c.channels, c.rate), c.lufs, c.tolerance);
    }
}

TEST(Loudness, GatesSilenceAndQuietPassages) {
    const int rate = 44100;
    auto loud = sine(997, -20, 5.0, 2, rate);
    // Silence is left out of the mean, so pauses do not pull a piece down.
    auto with_pause = loud;
    with_pause.resize(loud.size() * 2, 0.0f);
    EXPECT_NEAR(measure(with_pause, 2, rate), -20.0, 0.2);
    // A passage 20 dB down falls under the relative gate; 6 dB down still counts.
    for (auto [drop, expected_max] : {std::pair{20.0, -19.8}, std::pair{6.0, -21.0}}) {
        auto mixed = loud;
        auto soft = sine(997, -20 - drop, 5.0, 2, rate);
        mixed.insert(mixed.end(), soft.begin(), soft.end());
        EXPECT_LT(measure(mixed, 2, rate), expected_max) << drop;
        EXPECT_GT(measure(mixed, 2, rate), -20 - drop) << drop;
    }
    EXPECT_EQ(measure(std::vector<float>(88200, 0.0f), 2, rate), -70.0);
    EXPECT_EQ(integrated_loudness(nullptr, 0, 2, rate), -70.0);
    // Shorter than a block: measured as one.
    EXPECT_NEAR(measure(sine(997, -20, 0.1, 2, rate), 2, rate), -20.0, 0.3);
}

}  // namespace
