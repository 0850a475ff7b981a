#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"

namespace {

std::vector<uint32_t> draws(mv::Rng& a, mv::Rng& b) {
    std::vector<uint32_t> out;
    for (int i = 0; i < 4; ++i) out.push_back(a.randi());
    for (int i = 0; i < 4; ++i) out.push_back(b.randi());
    return out;
}

// A run started from one seed draws the same numbers from every generator it randomizes,
// in the order it makes them; another seed draws others.
TEST(Rng, RandomizeRepeatsARunFromItsSeed) {
    auto run = [](uint64_t seed) {
        mv::Rng::seed_runs_from(seed);
        mv::Rng first, second;
        return draws(first, second);
    };
    const auto one = run(77);
    EXPECT_EQ(run(77), one);
    EXPECT_NE(run(78), one);
    mv::Rng a, b;
    auto pair = draws(a, b);
    EXPECT_NE(std::vector<uint32_t>(pair.begin(), pair.begin() + 4), std::vector<uint32_t>(pair.begin() + 4, pair.end()))
        << "two generators of one run draw apart";
}

}  // namespace
