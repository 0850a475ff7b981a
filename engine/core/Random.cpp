/*
 * Wraps a 64-bit Mersenne Twister. Both constructors and randomize() go through seed(), so
 * get_seed() reports the value that began the current sequence.
 */
#include "engine/core/Random.h"

#include <chrono>
#include <optional>
#include <utility>

namespace mv {

namespace {
std::optional<std::mt19937_64>& run_seeds() {
    static std::optional<std::mt19937_64> seeds;
    return seeds;
}
}  // namespace

Rng::Rng() { randomize(); }

void Rng::seed(uint64_t s) {
    seed_ = s;
    gen_.seed(s);
}

void Rng::seed_runs_from(uint64_t run_seed) { run_seeds().emplace(run_seed); }

void Rng::randomize() {
    if (auto& seeds = run_seeds()) {
        // Draws the next value of the run's sequence, so the seed a generator gets depends on how
        // many were randomized before it.
        seed((*seeds)());
        return;
    }
    auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    seed(static_cast<uint64_t>(now) ^ (reinterpret_cast<uintptr_t>(this) << 16));
}

int64_t Rng::randi_range(int64_t from, int64_t to) {
    if (from > to) std::swap(from, to);
    std::uniform_int_distribution<int64_t> d(from, to);
    return d(gen_);
}

double Rng::randf() { return std::uniform_real_distribution<double>(0.0, 1.0)(gen_); }

double Rng::randf_range(double from, double to) {
    // Equal ends return without a draw, leaving the generator's state where it was.
    if (from == to) return from;
    return from + (to - from) * randf();
}

uint32_t Rng::randi() { return static_cast<uint32_t>(gen_() >> 32); }

Rng& shared_rng() {
    static Rng r;
    return r;
}

}  // namespace mv
