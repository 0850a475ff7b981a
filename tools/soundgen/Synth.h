// Small synthesis kit for the sound generator: a seeded random source,
// oscillators, a state-variable filter and note/noise writers that add into a
// mono buffer. Everything is deterministic for a given seed.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace mv::soundgen {

constexpr double kPi = 3.14159265358979323846;

class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed ? seed : 0x9e3779b97f4a7c15ull) {}
    uint64_t next();
    double uniform();                 // [0, 1)
    double range(double a, double b);  // [a, b)
    double bipolar() { return range(-1.0, 1.0); }
    int below(int n);                 // [0, n)

private:
    uint64_t s_;
};

// Stable across platforms and runs (FNV-1a).
uint64_t hash_seed(std::string_view text);

double midi_hz(double note);

enum class Wave { Sine, Triangle, Square, Saw };
// Naive waveform at phase in cycles; the music is low-passed afterwards.
double wave(Wave w, double phase);

// Topology-preserving state-variable filter; the cutoff may change every sample.
class Svf {
public:
    struct Out {
        double low, band, high;
    };
    Out process(double x, double cutoff_hz, double q, double rate);

private:
    double ic1_ = 0.0, ic2_ = 0.0;
};

enum class Filter { None, Low, Band, High };

struct Mono {
    int rate = 44100;
    std::vector<float> data;
    bool wrap = false;  // notes past the end continue at the start (seamless loops)
    Mono(int rate_, double seconds, bool wrap_ = false);
    double seconds() const { return double(data.size()) / rate; }
    void add(int64_t index, double v);
};

// A pitched note: exponential sweep f0 -> f1 over its duration, attack then
// exponential decay (decay <= 0: hold), short release at its end.
struct Tone {
    double start = 0.0, dur = 0.2;
    double f0 = 440.0, f1 = 0.0;  // f1 0: no sweep
    Wave wave = Wave::Sine;
    double amp = 0.5;
    double attack = 0.003, decay = 0.0, release = 0.01;
    double vibrato_hz = 0.0, vibrato_depth = 0.0;  // depth in semitones
    double tremolo_hz = 0.0, tremolo_depth = 0.0;
};
void add_tone(Mono& out, const Tone& t);

// Bell: inharmonic partials that die away faster the higher they are.
void add_bell(Mono& out, double start, double freq, double amp, double decay);
// Plucked string: harmonic partials with quicker decay above.
void add_pluck(Mono& out, double start, double dur, double freq, double amp, double brightness);

// Filtered noise: cutoff sweeps c0 -> c1 (exponentially), attack/decay envelope.
struct Noise {
    double start = 0.0, dur = 0.2;
    Filter filter = Filter::Low;
    double c0 = 2000.0, c1 = 0.0, q = 0.7;
    double amp = 0.4;
    double attack = 0.002, decay = 0.0, release = 0.02;
    double crackle = 0.0;  // 0..1: sparse impulses on top (fire, sizzle)
};
void add_noise(Mono& out, const Noise& n, Rng& rng);

// Whole-buffer finishing: DC removal, optional low-pass, fades at both ends
// (skipped for wrapped loops), peak normalisation to `peak`.
void finish(Mono& m, double peak, double lowpass_hz = 0.0, double fade_in = 0.002, double fade_out = 0.01);

}  // namespace mv::soundgen
