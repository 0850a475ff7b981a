// Random numbers: one shared generator seeded once per run (tests seed it),
// and per-node generators where a node wants its own sequence.
#pragma once

#include <cstdint>
#include <random>

namespace mv {

class Rng {
public:
    Rng();  // seeded from the clock
    explicit Rng(uint64_t seed) { this->seed(seed); }
    void seed(uint64_t s);
    // From the clock, or from the run's seed sequence once one is set.
    void randomize();
    // Every later randomize() takes its seed from a sequence started at `run_seed`, so a run
    // begun from one seed repeats itself exactly.
    static void seed_runs_from(uint64_t run_seed);
    uint64_t get_seed() const { return seed_; }
    int64_t randi_range(int64_t from, int64_t to);  // both ends included, in either order
    double randf();                                 // [0, 1)
    double randf_range(double from, double to);
    uint32_t randi();

private:
    std::mt19937_64 gen_;
    uint64_t seed_ = 0;
};

Rng& shared_rng();

}  // namespace mv
