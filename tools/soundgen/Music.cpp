/*
 * Composes and renders a piece of background music from nothing but its title. The title selects a
 * style, a melody is written over the style's chords, and pad, bass, arpeggio, lead and drums are
 * added in turn to one mono buffer that lasts exactly one pass through the chords. One generator
 * seeded from the title serves the style choice, the melody and the drums in that order, so
 * changing the number of draws in one step alters what follows. Times are kept in beats while
 * composing and turned into seconds only when rendering.
 */
#include "tools/soundgen/Music.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

namespace mv::soundgen {

namespace {

// The values index the table in chord_intervals, so the two lists must keep the same order and
// length.
enum Quality { Maj, Min, Maj7, Min7, Dom7, Sus2, Add9 };

const std::vector<int>& chord_intervals(Quality q) {
    static const std::vector<int> table[] = {
        {0, 4, 7}, {0, 3, 7}, {0, 4, 7, 11}, {0, 3, 7, 10}, {0, 4, 7, 10}, {0, 2, 7}, {0, 4, 7, 14},
    };
    return table[q];
}

// Scales are semitones above the tonic within one octave, each listed once. compose_melody depends
// on that to collect each pitch a single time.
const std::vector<int> kMajor = {0, 2, 4, 5, 7, 9, 11};
const std::vector<int> kMinor = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int> kDorian = {0, 2, 3, 5, 7, 9, 10};
const std::vector<int> kMixolydian = {0, 2, 4, 5, 7, 9, 10};
const std::vector<int> kLydian = {0, 2, 4, 6, 7, 9, 11};

// With key 60, the chord {7, Maj} is rooted on 67 and holds 67, 71 and 74 before voicing moves its
// notes.
struct Chord {
    int root;  // semitones above the key
    Quality q;
};

enum Lead { Pluck, MusicBox, SoftSine };

// Rows in styles fill these fields by position, so a new field in the middle shifts the values of
// each row after it.
struct Style {
    int key;  // MIDI note of the tonic, around middle C
    std::vector<int> scale;
    std::vector<Chord> chords;
    double bpm;
    // Use 3 or 4: rhythms has patterns for three beats and treats any other number as four.
    int beats;           // per bar
    int bars_per_chord;
    int bass;            // 0 long notes, 1 root and fifth, 2 bouncing eighths
    int drums;           // 0 none, 1 shaker, 2 kick, shaker and rim
    Lead lead;
    bool arp;            // quiet eighth-note arpeggio over the pad
    double brightness;   // 0..1
    // Used directly as an index in rhythms, so it must stay between 0 and 2.
    int density;         // melody: 0 sparse, 1 walking, 2 busy
};

const std::map<std::string, Style>& styles() {
    // The length of a piece follows from its row. The first has 4 chords of one 4-beat bar at 92
    // bpm, so 16 beats or about 10.4 s; song9 has 4 chords of two 3-beat bars at 116 bpm, so 24
    // beats or about 12.4 s.
    static const std::map<std::string, Style> table = {
        {"song1", {60, kMajor, {{0, Maj}, {7, Maj}, {9, Min}, {5, Maj}}, 92, 4, 1, 1, 1, Pluck, false, 0.6, 1}},
        {"song2", {55, kMajor, {{0, Maj}, {5, Maj}, {9, Min}, {7, Maj}}, 100, 4, 1, 2, 2, Pluck, true, 0.7, 2}},
        {"song3", {62, kDorian, {{0, Min7}, {5, Maj}, {0, Min7}, {10, Maj}}, 84, 4, 1, 1, 1, SoftSine, false, 0.4, 1}},
        {"song4", {65, kMajor, {{0, Maj7}, {9, Min7}, {2, Min7}, {7, Dom7}}, 76, 4, 1, 0, 0, Pluck, true, 0.5, 0}},
        {"song5", {57, kMinor, {{0, Min}, {8, Maj}, {3, Maj}, {10, Maj}}, 96, 4, 1, 2, 2, Pluck, false, 0.8, 2}},
        {"song6", {63, kMajor, {{0, Add9}, {4, Min}, {5, Maj}, {7, Maj}}, 88, 4, 1, 1, 1, MusicBox, false, 0.6, 1}},
        {"song7", {58, kMajor, {{0, Maj}, {7, Maj}, {5, Maj}, {7, Dom7}}, 108, 4, 1, 2, 2, Pluck, true, 0.7, 2}},
        {"song8", {64, kMinor, {{0, Min}, {5, Min}, {10, Maj}, {3, Maj}}, 72, 4, 1, 0, 0, SoftSine, false, 0.3, 0}},
        {"song9", {62, kMajor, {{0, Maj}, {9, Min}, {5, Maj}, {7, Maj}}, 116, 3, 2, 1, 1, Pluck, false, 0.6, 1}},
        {"song10", {56, kLydian, {{0, Maj7}, {2, Maj}, {4, Min7}, {2, Maj}}, 80, 4, 1, 0, 0, MusicBox, true, 0.5, 0}},
        {"song11", {60, kMinor, {{0, Min}, {5, Min}, {7, Min}, {8, Maj}}, 90, 4, 1, 1, 1, Pluck, false, 0.5, 1}},
        {"song12", {55, kMixolydian, {{0, Maj}, {10, Maj}, {5, Maj}, {7, Min7}}, 98, 4, 1, 2, 2, Pluck, false, 0.7, 2}},
        {"cutscene1", {62, kMinor, {{0, Min}, {8, Maj}, {5, Min}, {7, Maj}}, 66, 3, 1, 0, 0, SoftSine, false, 0.3, 0}},
        {"cutscene2", {65, kMajor, {{0, Maj}, {4, Min}, {9, Min}, {5, Maj}}, 70, 4, 1, 0, 0, MusicBox, true, 0.5, 1}},
        {"cutscene3", {64, kMajor, {{5, Maj}, {7, Maj}, {4, Min}, {9, Min}}, 78, 4, 1, 1, 0, Pluck, true, 0.5, 1}},
    };
    return table;
}

// The remainder of a negative number is negative in C++, so 12 is added before the second modulo:
// -1 becomes 11.
int pitch_class(int midi) { return ((midi % 12) + 12) % 12; }

// Compares pitch classes, so a note counts in any octave. In key 60 the chord {7, Maj} accepts 74,
// which shares its class with 62, but not 72.
bool in_chord(int midi, int key, const Chord& c) {
    for (int iv : chord_intervals(c.q))
        if (pitch_class(midi) == pitch_class(key + c.root + iv)) return true;
    return false;
}

// Chord tones placed in one octave window starting at `low`, so the pad moves little.
std::vector<int> voicing(int key, const Chord& c, int low) {
    std::vector<int> v;
    for (int iv : chord_intervals(c.q)) {
        // Each tone is moved by octaves into low to low + 11. With key 60 and low 55, the chord
        // {7, Maj} goes from 67, 71, 74 to 55, 59, 62.
        int n = key + c.root + iv;
        while (n < low) n += 12;
        while (n >= low + 12) n -= 12;
        v.push_back(n);
    }
    // render_arp walks the result by index, so the sorting is what makes the arpeggio climb.
    std::sort(v.begin(), v.end());
    return v;
}

// Patterns list note starts in beats within a bar. Each starts at 0 and ascends, and
// compose_melody needs both: a note lasts until the next start, and the first beat of a bar has a
// note.
const std::vector<std::vector<double>>& rhythms(int beats, int density) {
    static const std::vector<std::vector<double>> four[3] = {
        {{0, 2}, {0, 3}, {0, 1.5, 3}, {0}},
        {{0, 1, 2, 3}, {0, 1.5, 2, 3}, {0, 2, 2.5, 3}, {0, 1, 2.5}},
        {{0, 0.5, 1, 2, 3, 3.5}, {0, 0.5, 1.5, 2, 2.5, 3}, {0, 1, 1.5, 2, 3, 3.5}, {0, 0.5, 1, 1.5, 2, 3}},
    };
    static const std::vector<std::vector<double>> three[3] = {
        {{0}, {0, 2}},
        {{0, 1, 2}, {0, 1.5, 2}},
        {{0, 0.5, 1, 2, 2.5}, {0, 1, 1.5, 2}},
    };
    return beats == 3 ? three[density] : four[density];
}

struct Note {
    double beat;  // from the start of the loop
    double len;   // in beats
    int midi;
    double vel;
};

std::vector<Note> compose_melody(const Style& s, Rng& rng) {
    std::vector<int> pitches;  // the scale over the melody's range
    // For key 60 in major this collects ten pitches from 71 to 86. They come out ascending, which
    // the binary searches further down require.
    for (int n = s.key + 10; n <= s.key + 26; ++n)
        for (int iv : s.scale)
            if (pitch_class(n) == pitch_class(s.key + iv)) pitches.push_back(n);
    const int bars = int(s.chords.size()) * s.bars_per_chord;
    const int half = std::max(1, bars / 2);
    const auto& pats = rhythms(s.beats, s.density);
    const int pat_a = rng.below(int(pats.size()));
    const int pat_b = rng.below(int(pats.size()));
    // Finds the chord sounding at a beat. In song9 beat 7 is in bar 2, and with two bars to a
    // chord that is the second chord. The clamp keeps a beat at the very end on the last chord.
    auto chord_at = [&](double beat) -> const Chord& {
        int bar = int(beat / s.beats);
        return s.chords[size_t(std::min(bar / s.bars_per_chord, int(s.chords.size()) - 1))];
    };
    // Looks up to four scale steps either way for a chord tone. The index may arrive one step
    // outside the list, so the bounds are checked for each candidate; with no candidate it is
    // returned unchanged.
    auto nearest_chord_tone = [&](int idx, const Chord& c, bool pick_random) {
        std::vector<int> cand;
        for (int d = -4; d <= 4; ++d) {
            int j = idx + d;
            if (j >= 0 && j < int(pitches.size()) && in_chord(pitches[size_t(j)], s.key, c)) cand.push_back(j);
        }
        if (cand.empty()) return idx;
        std::sort(cand.begin(), cand.end(), [&](int a, int b) { return std::abs(a - idx) < std::abs(b - idx); });
        // In the first half, the second candidate is taken four times in ten, so the tune does not
        // stick to the closest tone. The draw happens only when there is a choice.
        if (pick_random && cand.size() > 1 && rng.uniform() < 0.4) return cand[1];
        return cand[0];
    };

    std::vector<Note> first;  // the first half; the second half answers it
    int idx = int(pitches.size()) / 2;
    for (int bar = 0; bar < half; ++bar) {
        const auto& onsets = pats[size_t(bar % 2 == 0 ? pat_a : pat_b)];
        for (size_t k = 0; k < onsets.size(); ++k) {
            double beat = bar * s.beats + onsets[k];
            double next = k + 1 < onsets.size() ? bar * s.beats + onsets[k + 1] : (bar + 1) * s.beats;
            // Starts are whole or half beats, which a double holds exactly, so comparing with the
            // floor is reliable. Whole beats get a chord tone and half beats a passing scale step.
            bool strong = std::floor(onsets[k]) == onsets[k];
            if (strong) {
                idx = nearest_chord_tone(idx + rng.below(3) - 1, chord_at(beat), true);
            } else {
                int step = rng.uniform() < 0.5 ? -1 : 1;
                // Near the edges the random direction is overruled to bring the tune back to the
                // middle. With ten pitches, an index below 3 goes up and one above 6 goes down.
                if (idx < int(pitches.size()) / 3) step = 1;
                if (idx > 2 * int(pitches.size()) / 3) step = -1;
                idx = std::clamp(idx + step, 0, int(pitches.size()) - 1);
            }
            first.push_back({beat, next - beat, pitches[size_t(idx)], rng.range(0.85, 1.0)});
        }
    }
    std::vector<Note> out = first;
    const double offset = half * s.beats;
    for (size_t i = 0; i < first.size(); ++i) {
        Note n = first[i];
        n.beat += offset;
        // The second half repeats rhythm and loudness, but its notes on whole beats move to the
        // nearest tone of the chord now sounding. Half-beat notes stay as they were.
        if (std::floor(n.beat) == n.beat) {
            auto it = std::lower_bound(pitches.begin(), pitches.end(), n.midi);
            int j = int(it - pitches.begin());
            n.midi = pitches[size_t(nearest_chord_tone(std::min(j, int(pitches.size()) - 1), chord_at(n.beat), false))];
        }
        out.push_back(n);
    }
    // Close the loop on a held chord tone: drop what follows the last bar's middle.
    const double end = bars * s.beats;
    // Both cases come to two beats before the end. In a 16-beat piece a note at beat 14 stays and
    // a later one is dropped, and the last note left is then stretched to the end.
    const double hold_from = end - s.beats + (s.beats == 3 ? 1.0 : 2.0);
    while (!out.empty() && out.back().beat > hold_from) out.pop_back();
    if (!out.empty()) {
        Note& last = out.back();
        auto it = std::lower_bound(pitches.begin(), pitches.end(), last.midi);
        int j = std::min(int(it - pitches.begin()), int(pitches.size()) - 1);
        last.midi = pitches[size_t(nearest_chord_tone(j, s.chords.back(), false))];
        last.len = end - last.beat;
    }
    return out;
}

void render_pad(Mono& m, const Style& s, double beat_s) {
    const double chord_s = beat_s * s.beats * s.bars_per_chord;
    for (size_t c = 0; c < s.chords.size(); ++c) {
        for (int n : voicing(s.key, s.chords[c], s.key - 5)) {
            // Each pad note is two tones a tenth of a semitone apart, which makes the pad shimmer
            // slowly.
            for (double detune : {-0.05, 0.05}) {
                Tone t;
                t.start = c * chord_s;
                // The extra 0.6 s overlaps the next chord while that one fades in over 35 percent
                // of its length, so the change has no hole.
                t.dur = chord_s + 0.6;
                t.f0 = midi_hz(n + detune);
                t.wave = Wave::Triangle;
                t.amp = 0.05;
                t.attack = chord_s * 0.35;
                t.release = 0.8;
                t.tremolo_hz = 0.3 + 0.1 * c;
                t.tremolo_depth = 0.15;
                add_tone(m, t);
            }
        }
    }
}

void render_bass(Mono& m, const Style& s, double beat_s) {
    const int bars = int(s.chords.size()) * s.bars_per_chord;
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& c = s.chords[size_t(bar / s.bars_per_chord)];
        // The root is folded into 36 to 47, keeping the bass in one octave whatever the key: 69
        // becomes 45, and 60 becomes 36.
        int root = s.key + c.root;
        while (root >= 48) root -= 12;
        while (root < 36) root += 12;
        const double t0 = bar * s.beats * beat_s;
        auto hit = [&](double beat, double len, int midi, double amp) {
            Tone t;
            t.start = t0 + beat * beat_s;
            t.dur = len * beat_s;
            t.f0 = midi_hz(midi);
            t.amp = amp;
            t.attack = 0.01;
            t.decay = 0.25 + 0.3 * len * beat_s;
            t.release = 0.06;
            add_tone(m, t);
            // The same tone is added again an octave higher at 15 percent of the loudness. This
            // must follow the first add_tone, since it overwrites the fields.
            t.wave = Wave::Triangle;
            t.f0 *= 2.0;
            t.amp *= 0.15;
            add_tone(m, t);
        };
        if (s.bass == 0) {
            hit(0, s.beats, root, 0.3);
        } else if (s.bass == 1) {
            hit(0, 2, root, 0.3);
            // The second note fills what is left of the bar: two beats in a 4-beat bar, one in a
            // 3-beat bar.
            hit(2, s.beats - 2, root + 7, 0.24);
        } else {
            for (int e = 0; e < s.beats * 2; ++e) hit(e * 0.5, 0.45, e % 2 ? root + 12 : root, e % 2 ? 0.16 : 0.26);
        }
    }
}

void render_lead(Mono& m, const Style& s, double beat_s, const std::vector<Note>& notes) {
    for (const Note& n : notes) {
        const double start = n.beat * beat_s, dur = n.len * beat_s;
        switch (s.lead) {
            case Pluck: add_pluck(m, start, dur, midi_hz(n.midi), 0.2 * n.vel, s.brightness); break;
            // Played an octave above the written note. A bell is given no length, so the note's
            // len has no effect here.
            case MusicBox: add_bell(m, start, midi_hz(n.midi + 12), 0.14 * n.vel, 0.45); break;
            case SoftSine: {
                Tone t;
                t.start = start;
                t.dur = dur + 0.25;
                t.f0 = midi_hz(n.midi);
                t.amp = 0.2 * n.vel;
                t.attack = 0.03;
                t.decay = 0.4 + dur * 0.5;
                t.release = 0.25;
                t.vibrato_hz = 5.0;
                t.vibrato_depth = 0.08;
                add_tone(m, t);
                break;
            }
        }
    }
}

void render_arp(Mono& m, const Style& s, double beat_s) {
    const int bars = int(s.chords.size()) * s.bars_per_chord;
    for (int bar = 0; bar < bars; ++bar) {
        // The window starts at key + 7, right above the pad's, which ends at key + 6, so the two
        // never share a note.
        auto v = voicing(s.key, s.chords[size_t(bar / s.bars_per_chord)], s.key + 7);
        for (int e = 0; e < s.beats * 2; ++e) {
            double start = (bar * s.beats + e * 0.5) * beat_s;
            add_pluck(m, start, beat_s * 0.4, midi_hz(v[size_t(e) % v.size()]), e % 2 ? 0.04 : 0.055, 0.3);
        }
    }
}

void render_drums(Mono& m, const Style& s, double beat_s, Rng& rng) {
    const int bars = int(s.chords.size()) * s.bars_per_chord;
    for (int bar = 0; bar < bars; ++bar) {
        for (int e = 0; e < s.beats * 2; ++e) {
            double at = (bar * s.beats + e * 0.5) * beat_s;
            Noise shaker;
            shaker.start = at;
            shaker.dur = 0.05;
            shaker.filter = Filter::High;
            shaker.c0 = 6000;
            shaker.amp = e % 2 ? 0.05 : 0.03;
            shaker.attack = 0.005;
            shaker.decay = 0.015;
            shaker.release = 0.01;
            add_noise(m, shaker, rng);
            // Past this line e is even, so e / 2 is a whole beat. Style 1 stops at the shaker.
            if (s.drums < 2 || e % 2) continue;
            const int beat = e / 2;
            // In a 4-beat bar the kick falls on beats 0 and 2 and the rim on 1 and 3; in a 3-beat
            // bar the kick takes beat 0 and the rim the other two.
            if (beat == 0 || (s.beats == 4 && beat == 2)) {
                Tone kick;
                kick.start = at;
                kick.dur = 0.25;
                kick.f0 = 110;
                kick.f1 = 45;
                kick.amp = 0.35;
                kick.attack = 0.002;
                kick.decay = 0.08;
                kick.release = 0.03;
                add_tone(m, kick);
            } else {
                Noise rim;
                rim.start = at;
                rim.dur = 0.03;
                rim.filter = Filter::Band;
                rim.c0 = 2000;
                rim.q = 4.0;
                rim.amp = 0.12;
                rim.attack = 0.001;
                rim.decay = 0.008;
                rim.release = 0.01;
                add_noise(m, rim, rng);
            }
        }
    }
}

}  // namespace

Mono make_music(const std::string& title, bool* known) {
    Rng rng(hash_seed(title));
    auto it = styles().find(title);
    if (known) *known = it != styles().end();
    Style s;
    if (it != styles().end()) {
        s = it->second;
    } else {
        // Borrow a style and move it to another key, so new titles still differ.
        auto pick = styles().begin();
        // The pick counts through the map in key order, so adding or removing a style can change
        // the music of titles that have none of their own.
        std::advance(pick, rng.below(int(styles().size())));
        s = pick->second;
        // Gives a key from 55 to 65, the range the table itself uses. s is a copy, so the table
        // keeps its key.
        s.key = 55 + rng.below(11);
    }
    const double beat_s = 60.0 / s.bpm;
    const double seconds = beat_s * s.beats * s.bars_per_chord * double(s.chords.size());
    Mono m(kMusicRate, seconds, true);
    render_pad(m, s, beat_s);
    render_bass(m, s, beat_s);
    if (s.arp) render_arp(m, s, beat_s);
    // The melody is composed before the drums draw from the generator, so changing the drums
    // leaves the tune of a title as it was.
    render_lead(m, s, beat_s, compose_melody(s, rng));
    if (s.drums > 0) render_drums(m, s, beat_s, rng);
    finish(m, 0.7, 5000.0 + 3000.0 * s.brightness);
    return m;
}

}  // namespace mv::soundgen
