/*
 * Turns descriptions of notes and noise into samples in a Mono buffer. A tone is worked out sample
 * by sample from its waveform, pitch and envelope and added to what the buffer already holds;
 * bells and plucks are stacks of such tones. Noise draws from the caller's Rng, so the order of
 * calls affects the result. The last step filters, fades and scales the whole buffer, so it
 * belongs after the last note.
 */
#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cmath>

namespace mv::soundgen {

uint64_t Rng::next() {
    // splitmix64: tiny, and the same sequence everywhere.
    uint64_t z = (s_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

double Rng::uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }

double Rng::range(double a, double b) { return a + (b - a) * uniform(); }

int Rng::below(int n) { return n <= 0 ? 0 : int(next() % uint64_t(n)); }

uint64_t hash_seed(std::string_view text) {
    uint64_t h = 1469598103934665603ull;
    // Read as unsigned char so that bytes above 0x7f are not sign-extended, which would tie the
    // hash to the platform's char.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

double wave(Wave w, double phase) {
    double p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine: return std::sin(2.0 * kPi * p);
        case Wave::Triangle: return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
        case Wave::Square: return p < 0.5 ? 1.0 : -1.0;
        case Wave::Saw: return 2.0 * p - 1.0;
    }
    return 0.0;
}

Svf::Out Svf::process(double x, double cutoff_hz, double q, double rate) {
    // tan() runs off to infinity at half the rate, so the cutoff is held just short of it.
    double fc = std::clamp(cutoff_hz, 10.0, rate * 0.49);
    double g = std::tan(kPi * fc / rate);
    double k = 1.0 / std::max(q, 0.05);
    double a1 = 1.0 / (1.0 + g * (g + k));
    double a2 = g * a1;
    double a3 = g * a2;
    double v3 = x - ic2_;
    double v1 = a1 * ic1_ + a2 * v3;
    double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    // Both integrator states carry over to the next call, so one Svf must be fed one signal, in
    // order.
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    // The band output is not scaled by k, so its gain at the cutoff equals the q in use.
    return {v2, v1, x - k * v1 - v2};
}

Mono::Mono(int rate_, double seconds, bool wrap_) : rate(rate_), wrap(wrap_) {
    // At least one sample, so the modulo in add() has no zero divisor even when the length is
    // zero.
    data.assign(size_t(std::max(1.0, std::round(seconds * rate_))), 0.0f);
}

void Mono::add(int64_t index, double v) {
    int64_t n = int64_t(data.size());
    if (wrap) {
        index %= n;
        // % keeps the sign of the dividend: in a buffer of 10, index -3 is still -3 here and
        // becomes 7.
        if (index < 0) index += n;
    } else if (index < 0 || index >= n) {
        return;
    }
    data[size_t(index)] += float(v);
}

namespace {

// Attack, optional exponential decay, linear release over the last `release` seconds.
double envelope(double u, double dur, double attack, double decay, double release) {
    double e = attack > 0.0 && u < attack ? u / attack : 1.0;
    if (decay > 0.0 && u > attack) e *= std::exp(-(u - attack) / decay);
    // Multiplies the decay instead of replacing it, so the tone fades to nothing from whatever
    // level is left. With dur 0.2 and release 0.05, u = 0.175 halves it.
    if (release > 0.0 && u > dur - release) e *= std::max(0.0, (dur - u) / release);
    return e;
}

}  // namespace

void add_tone(Mono& out, const Tone& t) {
    const double rate = out.rate;
    const int64_t first = int64_t(std::llround(t.start * rate));
    const int64_t count = int64_t(t.dur * rate);
    double phase = 0.0;
    const double ratio = t.f1 > 0.0 ? t.f1 / t.f0 : 1.0;
    for (int64_t i = 0; i < count; ++i) {
        double u = double(i) / rate;
        double f = t.f0 * (ratio == 1.0 ? 1.0 : std::pow(ratio, u / t.dur));
        if (t.vibrato_depth != 0.0)
            f *= std::pow(2.0, t.vibrato_depth * std::sin(2.0 * kPi * t.vibrato_hz * u) / 12.0);
        double a = t.amp * envelope(u, t.dur, t.attack, t.decay, t.release);
        if (t.tremolo_depth != 0.0)
            a *= 1.0 - t.tremolo_depth * (0.5 + 0.5 * std::sin(2.0 * kPi * t.tremolo_hz * u));
        // Pitches from half the rate up would fold back as false tones and are left out. The phase
        // still advances, so a sweep that comes back down goes on in step.
        if (f < rate * 0.5) out.add(first + i, a * wave(t.wave, phase));
        phase += f / rate;
        if (phase > 1e6) phase -= std::floor(phase);
    }
}

void add_bell(Mono& out, double start, double freq, double amp, double decay) {
    static const double ratios[] = {1.0, 2.0, 2.76, 4.07, 5.43};
    static const double levels[] = {1.0, 0.45, 0.3, 0.16, 0.1};
    for (int k = 0; k < 5; ++k) {
        Tone t;
        t.start = start;
        t.f0 = freq * ratios[k];
        t.amp = amp * levels[k];
        t.decay = decay / (1.0 + 0.9 * k);
        // Five time constants leave under 1% of the level; the 4 s cap takes over once decay
        // exceeds 0.8.
        t.dur = std::min(decay * 5.0, 4.0);
        t.attack = 0.002;
        t.release = std::min(0.05, t.dur * 0.2);
        add_tone(out, t);
    }
}

void add_pluck(Mono& out, double start, double dur, double freq, double amp, double brightness) {
    const double tau = 0.2 + 0.45 * dur;
    for (int k = 1; k <= 8; ++k) {
        // Harmonics only rise, so the first one too high ends the loop: at 44100 the limit is
        // 19845 Hz and a 4000 Hz note keeps four.
        if (freq * k > out.rate * 0.45) break;
        Tone t;
        t.start = start;
        t.f0 = freq * k;
        t.amp = amp * std::pow(1.0 / k, 1.8 - brightness);
        t.decay = tau / (1.0 + 0.6 * (k - 1) * (1.3 - brightness));
        // The extra 0.2 s matches the release, so the fade begins at dur and not before it.
        t.dur = dur + 0.2;
        t.attack = 0.002;
        t.release = 0.2;
        add_tone(out, t);
    }
}

void add_noise(Mono& out, const Noise& n, Rng& rng) {
    const double rate = out.rate;
    const int64_t first = int64_t(std::llround(n.start * rate));
    const int64_t count = int64_t(n.dur * rate);
    const double ratio = n.c1 > 0.0 ? n.c1 / n.c0 : 1.0;
    Svf svf;
    for (int64_t i = 0; i < count; ++i) {
        double u = double(i) / rate;
        double x = rng.bipolar();
        // With crackle at 0 nothing extra is drawn from rng. At 1 and 44100 Hz about 176 impulses
        // a second are added, ahead of the filter, which shapes them too.
        if (n.crackle > 0.0 && rng.uniform() < n.crackle * 0.004) x += rng.bipolar() * 4.0;
        double c = n.c0 * (ratio == 1.0 ? 1.0 : std::pow(ratio, u / n.dur));
        double y = x;
        if (n.filter != Filter::None) {
            auto o = svf.process(x, c, n.q, rate);
            y = n.filter == Filter::Low ? o.low : n.filter == Filter::Band ? o.band : o.high;
        }
        out.add(first + i, n.amp * envelope(u, n.dur, n.attack, n.decay, n.release) * y);
    }
}

void finish(Mono& m, double peak, double lowpass_hz, double fade_in, double fade_out) {
    const double rate = m.rate;
    auto& d = m.data;
    // A looping buffer is filtered twice so the filters start the kept pass in
    // the state they end in: no click at the seam.
    const int passes = m.wrap ? 2 : 1;
    {
        const double r = 1.0 - 2.0 * kPi * 20.0 / rate;
        double x1 = 0.0, y1 = 0.0;
        for (int pass = 0; pass < passes; ++pass) {
            for (float& v : d) {
                double y = v - x1 + r * y1;
                x1 = v;
                y1 = y;
                // The first pass over a loop only reads, so that the second one sees the same
                // unfiltered input with a settled filter.
                if (pass == passes - 1) v = float(y);
            }
        }
    }
    if (lowpass_hz > 0.0) {
        Svf svf;
        for (int pass = 0; pass < passes; ++pass) {
            for (float& v : d) {
                double y = svf.process(v, lowpass_hz, 0.6, rate).low;
                if (pass == passes - 1) v = float(y);
            }
        }
    }
    if (!m.wrap) {
        const size_t n = d.size();
        const size_t fi = std::min(n, size_t(fade_in * rate));
        const size_t fo = std::min(n, size_t(fade_out * rate));
        for (size_t i = 0; i < fi; ++i) d[i] *= float(double(i) / fi);
        for (size_t i = 0; i < fo; ++i) d[n - 1 - i] *= float(double(i) / fo);
    }
    float top = 0.0f;
    for (float v : d) top = std::max(top, std::fabs(v));
    // Near silence is left alone, as dividing by such a small peak would blow up rounding noise.
    if (top > 1e-9f) {
        const float s = float(peak) / top;
        for (float& v : d) v *= s;
    }
}

}  // namespace mv::soundgen
