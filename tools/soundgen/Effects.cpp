/*
 * Builds the short sound effects in code: a title is looked up in a table of recipes, and the
 * recipe found adds tones, noise bursts, bells and plucks to one mono buffer. The buffer length,
 * final peak and low-pass value come from the same table entry, and finish runs once, after the
 * last event has been added. Random choices come from a generator seeded from the title and the
 * variant, so a given pair starts from the same seed on each call. A title that is not in the
 * table gets a random blip instead of an error.
 */
#include "tools/soundgen/Effects.h"

#include <algorithm>
#include <functional>
#include <map>

namespace mv::soundgen {

namespace {

// Short builders so each recipe reads as a list of events.
void tone(Mono& m, double start, double dur, double f0, double f1, Wave w, double amp, double decay,
          double attack = 0.003, double release = 0.01) {
    // Fields this helper does not set, such as vibrato and tremolo, keep the defaults of Tone.
    // Recipes that need those fill in a Tone themselves and call add_tone directly.
    Tone t;
    t.start = start;
    t.dur = dur;
    t.f0 = f0;
    t.f1 = f1;
    t.wave = w;
    t.amp = amp;
    t.decay = decay;
    t.attack = attack;
    t.release = release;
    add_tone(m, t);
}

// A boing sweeping from f0 to f1 with a quiet octave above.
void spring(Mono& m, double f0, double f1) {
    // The same Tone is added twice. The second pass keeps the length, decay and vibrato of the
    // first and changes only pitch, wave and loudness, so both layers wobble together. For
    // springup the main layer sweeps 180 to 720 Hz and the upper one 360 to 1440 Hz.
    Tone t;
    t.dur = 0.48;
    t.f0 = f0;
    t.f1 = f1;
    t.amp = 0.6;
    t.decay = 0.2;
    t.vibrato_hz = 18;
    t.vibrato_depth = 1.5;
    add_tone(m, t);
    t.f0 *= 2;
    t.f1 *= 2;
    t.wave = Wave::Triangle;
    t.amp = 0.1;
    add_tone(m, t);
}

// The helper behind nearly all the noise in the recipes. The generator is passed in by reference
// and shared by the whole effect, so adding or reordering events that use it can change the random
// values later events receive.
void noise(Mono& m, Rng& rng, double start, double dur, Filter f, double c0, double c1, double q, double amp,
           double decay, double attack = 0.002, double crackle = 0.0, double release = 0.02) {
    Noise n;
    n.start = start;
    n.dur = dur;
    n.filter = f;
    n.c0 = c0;
    n.c1 = c1;
    n.q = q;
    n.amp = amp;
    n.decay = decay;
    n.attack = attack;
    n.crackle = crackle;
    // The release is held to half the burst, because the default of 0.02 s is longer than many
    // bursts here. The 0.012 s burst of click gets 0.006 s, and a burst of 0.1 s keeps the full
    // 0.02 s.
    n.release = std::min(release, dur * 0.5);
    add_noise(m, n, rng);
}

void click(Mono& m, Rng& rng, double at, double pitch, double amp) {
    noise(m, rng, at, 0.012, Filter::Band, pitch * 2.0, 0.0, 2.0, amp, 0.003);
    tone(m, at, 0.02, pitch, pitch * 0.9, Wave::Sine, amp * 0.5, 0.004, 0.001, 0.005);
}

// One table entry. Entries are filled by position, so the order of the fields matters, and an
// entry that wants its own lowpass has to spell out peak first, as in "0.85, 6000".
struct Recipe {
    // Length of the buffer make_effect allocates. The tones, noises and clicks in the table end by
    // then: the last parts of clicktoggle start at 0.05 s and run up to 0.06 s, which just fits
    // its 0.11 s. Lengthen this together with any event that moves later.
    double seconds;
    // Receives the buffer, the generator of this call and the 0-based variant. Most recipes ignore
    // the variant and differ between variants only through the generator, if they use it.
    std::function<void(Mono&, Rng&, int)> make;
    double peak = 0.85;
    double lowpass = 0.0;
};

double note(double midi) { return midi_hz(midi); }

const std::map<std::string, Recipe>& recipes() {
    // Built on the first call and kept for the life of the program, which is why make_effect can
    // hold a reference to an entry.
    static const std::map<std::string, Recipe> table = {
        // Interface sounds: crisp and short.
        {"clickmain", {0.09, [](Mono& m, Rng& r, int) {
             noise(m, r, 0.0, 0.012, Filter::Band, 3500, 0, 2.0, 0.6, 0.004);
             tone(m, 0.0, 0.08, 1400, 1100, Wave::Sine, 0.5, 0.018, 0.001);
         }}},
        {"chooseclick", {0.13, [](Mono& m, Rng& r, int) {
             click(m, r, 0.0, 1800, 0.4);
             tone(m, 0.0, 0.05, 1000, 0, Wave::Triangle, 0.4, 0.02);
             tone(m, 0.045, 0.08, 1500, 0, Wave::Triangle, 0.4, 0.025);
         }}},
        {"clicktoggle", {0.11, [](Mono& m, Rng& r, int) {
             click(m, r, 0.0, 1300, 0.5);
             tone(m, 0.0, 0.05, 700, 900, Wave::Square, 0.12, 0.015);
             click(m, r, 0.05, 2000, 0.4);
             tone(m, 0.05, 0.06, 1200, 0, Wave::Triangle, 0.3, 0.015);
         }, 0.85, 6000}},
        {"arrowbutton", {0.07, [](Mono& m, Rng& r, int) {
             noise(m, r, 0.0, 0.006, Filter::High, 4000, 0, 0.7, 0.3, 0.002);
             tone(m, 0.0, 0.065, 1800, 1500, Wave::Triangle, 0.5, 0.012, 0.001);
         }}},
        {"cancelmenu", {0.27, [](Mono& m, Rng&, int) {
             // Two notes falling by seven semitones. The second starts at 0.08 s, before the first
             // ends at 0.1 s, so there is no gap between them.
             tone(m, 0.0, 0.1, note(81), 0, Wave::Triangle, 0.45, 0.05);
             tone(m, 0.08, 0.18, note(74), 0, Wave::Triangle, 0.45, 0.07);
         }, 0.85, 7000}},
        {"openmenu", {0.32, [](Mono& m, Rng& r, int) {
             noise(m, r, 0.0, 0.24, Filter::Band, 600, 3000, 1.2, 0.5, 0.0, 0.1);
             tone(m, 0.08, 0.22, 660, 990, Wave::Sine, 0.35, 0.08, 0.02);
         }}},
        {"closepanel", {0.3, [](Mono& m, Rng& r, int) {
             noise(m, r, 0.0, 0.26, Filter::Band, 3000, 500, 1.0, 0.6, 0.1, 0.02);
             tone(m, 0.0, 0.18, 700, 400, Wave::Triangle, 0.25, 0.08, 0.01);
         }}},
        // Paper rustle: the flicks are bands, not open highs, so a book of pages stays soft.
        {"turnpage", {0.42, [](Mono& m, Rng& r, int) {
             noise(m, r, 0.0, 0.32, Filter::Band, 800, 2600, 0.9, 0.35, 0.0, 0.12);
             const double at[] = {0.02, 0.09, 0.17, 0.26};
             // The four flicks climb in pitch while they fade: bands at 2200, 2600, 3000 and 3400
             // Hz with loudness 0.3, 0.25, 0.2 and 0.15. Their start times are uneven, so they do
             // not sound like a beat.
             for (int i = 0; i < 4; ++i)
                 noise(m, r, at[i], 0.07, Filter::Band, 2200 + 400 * i, 0, 1.2, 0.3 - 0.05 * i, 0.02);
         }, 0.8, 7000}},
        {"purchaseconfirm", {0.95, [](Mono& m, Rng&, int) {
             add_bell(m, 0.0, note(84), 0.35, 0.25);
             add_bell(m, 0.08, note(88), 0.35, 0.25);
             add_bell(m, 0.16, note(91), 0.35, 0.3);
             add_bell(m, 0.26, note(96), 0.2, 0.3);
         }}},
        {"eventappears", {1.1, [](Mono& m, Rng&, int) {
             const int steps[] = {0, 2, 4, 7, 9, 12, 14, 16};
             // The steps are semitones above note 79, so the run climbs from 79 to 95, one bell
             // every 0.05 s. The long sine below starts with the first bell and swells under the
             // run.
             for (int i = 0; i < 8; ++i) add_bell(m, i * 0.05, note(79 + steps[i]), 0.22, 0.3);
             tone(m, 0.0, 1.0, note(67), 0, Wave::Sine, 0.15, 0.0, 0.25, 0.4);
         }}},
        {"tutoappears", {0.75, [](Mono& m, Rng&, int) {
             add_bell(m, 0.0, note(79), 0.3, 0.3);
             add_bell(m, 0.15, note(84), 0.3, 0.35);
             tone(m, 0.0, 0.7, note(60), 0, Wave::Sine, 0.1, 0.0, 0.15, 0.3);
         }}},
        {"getnewfrog", {1.35, [](Mono& m, Rng& r, int) {
             const int arp[] = {72, 76, 79, 84};
             for (int i = 0; i < 4; ++i) add_pluck(m, i * 0.1, 0.3, note(arp[i]), 0.3, 0.8);
             add_bell(m, 0.42, note(88), 0.3, 0.4);
             noise(m, r, 0.4, 0.6, Filter::High, 6000, 0, 0.7, 0.06, 0.2, 0.05);
         }}},
        {"fullrow", {1.05, [](Mono& m, Rng&, int) {
             const int run[] = {84, 86, 88, 91};
             for (int i = 0; i < 4; ++i) add_bell(m, i * 0.09, note(run[i]), 0.28, 0.2);
             add_bell(m, 0.36, note(96), 0.3, 0.35);
             add_pluck(m, 0.36, 0.4, note(72), 0.25, 0.5);
         }}},
        {"dialogue", {0.07, [](Mono& m, Rng&, int v) {
             // The modulo keeps any variant from 0 up inside the three pitches, so variant 3 has
             // the pitch of variant 0 again. The table has no entry for a negative index, so
             // variants must not be negative.
             const double base[] = {600, 700, 520};
             tone(m, 0.0, 0.06, base[v % 3], base[v % 3] * 1.05, Wave::Triangle, 0.6, 0.02, 0.004);
         }, 0.8, 5000}},
        // World sounds.
        {"frogclick", {0.2, [](Mono& m, Rng&, int v) {
             const double base[] = {420, 480, 370};
             double f = base[v % 3];
             Tone t;
             // Only variant 2 is the short double croak. The pitch wraps with v % 3 but this test
             // does not, so variant 5 takes the third pitch and still croaks once.
             t.dur = v == 2 ? 0.08 : 0.16;
             t.f0 = f;
             t.f1 = f * 0.8;
             t.wave = Wave::Saw;
             t.amp = 0.4;
             t.attack = 0.005;
             t.decay = 0.08;
             // The tremolo chops the saw wave into a croak, and it gets faster with the variant:
             // 32, 36 and 40 Hz for the first three.
             t.tremolo_hz = 32 + 4 * v;
             t.tremolo_depth = 0.9;
             add_tone(m, t);
             if (v == 2) {
                 // The second croak reuses the Tone, changing only its start and its first pitch.
                 // It begins 0.02 s after the first ends, at 407 Hz instead of 370, and both fall
                 // to 296 Hz. It ends at 0.18 s, inside the 0.2 s buffer.
                 t.start = 0.1;
                 t.f0 = f * 1.1;
                 add_tone(m, t);
             }
         }, 0.85, 2800}},
        {"dropit", {0.16, [](Mono& m, Rng& r, int v) {
             tone(m, 0.0, 0.13, 600 + 90 * v, 150 + 20 * v, Wave::Sine, 0.7, 0.04, 0.002);
             noise(m, r, 0.0, 0.02, Filter::Low, 1500, 0, 0.7, 0.2, 0.006);
         }}},
        {"harvest", {0.5, [](Mono& m, Rng& r, int v) {
             // Variant 0 plays notes 79 and 86, and any other variant plays 81 and 88. The step
             // between the two notes is seven semitones either way.
             double a = v == 0 ? note(79) : note(81), b = v == 0 ? note(86) : note(88);
             noise(m, r, 0.0, 0.1, Filter::Band, 3000, 0, 1.0, 0.15, 0.03);
             add_pluck(m, 0.0, 0.15, a, 0.35, 0.7);
             add_pluck(m, 0.07, 0.25, b, 0.35, 0.7);
         }}},
        {"placeitem", {0.21, [](Mono& m, Rng& r, int) {
             tone(m, 0.0, 0.19, 160, 60, Wave::Sine, 0.8, 0.05, 0.001);
             noise(m, r, 0.0, 0.04, Filter::Low, 800, 0, 0.7, 0.3, 0.01);
         }}},
        {"dragit", {0.23, [](Mono& m, Rng& r, int) {
             // The 0.0 before the last value is crackle, given only to reach release. The release
             // asked for is 0.12 s, but noise caps it at half of 0.22 s, so 0.11 s is used.
             noise(m, r, 0.0, 0.22, Filter::Band, 400, 1600, 0.9, 0.5, 0.0, 0.08, 0.0, 0.12);
         }}},
        {"dragmirror", {0.46, [](Mono& m, Rng& r, int) {
             add_bell(m, 0.0, 2093, 0.2, 0.15);
             add_bell(m, 0.05, 2637, 0.15, 0.15);
             noise(m, r, 0.0, 0.42, Filter::Band, 5000, 2500, 3.0, 0.2, 0.0, 0.1);
             Tone t;
             t.dur = 0.42;
             t.f0 = 1568;
             t.amp = 0.15;
             t.attack = 0.05;
             t.release = 0.15;
             t.tremolo_hz = 12;
             t.tremolo_depth = 0.6;
             add_tone(m, t);
         }}},
        {"eraseitem", {0.42, [](Mono& m, Rng& r, int) {
             // Three rubbing strokes, each 0.065 s long and 0.075 s apart, which leaves 0.01 s
             // between them. The band drops from 2500 to 2200 to 1900 Hz.
             for (int i = 0; i < 3; ++i) noise(m, r, i * 0.075, 0.065, Filter::Band, 2500 - 300 * i, 0, 1.5, 0.45, 0.0, 0.01);
             noise(m, r, 0.22, 0.19, Filter::Low, 1200, 300, 0.8, 0.5, 0.06, 0.01);
         }}},
        {"dropinthehotpot", {0.66, [](Mono& m, Rng& r, int) {
             tone(m, 0.0, 0.16, 500, 120, Wave::Sine, 0.7, 0.05, 0.002);
             noise(m, r, 0.05, 0.55, Filter::Low, 600, 0, 0.7, 0.08, 0.2, 0.05);
             for (int i = 0; i < 7; ++i) {
                 // Start and pitch are drawn in this order, before the loudness in the next line,
                 // and swapping them would change the bubbles a seed gives. A bubble starts at
                 // 0.56 s at the latest and lasts 0.04 s, so it ends before the buffer does. Each
                 // rises in pitch, for example from 500 to 800 Hz.
                 double at = r.range(0.12, 0.56), f = r.range(300, 700);
                 tone(m, at, 0.04, f, f * 1.6, Wave::Sine, r.range(0.15, 0.3), 0.015, 0.002, 0.01);
             }
         }}},
        {"fireup", {0.82, [](Mono& m, Rng& r, int) {
             noise(m, r, 0.0, 0.78, Filter::Band, 300, 2500, 0.8, 0.6, 0.0, 0.4, 0.6, 0.3);
             tone(m, 0.0, 0.78, 120, 260, Wave::Sine, 0.15, 0.0, 0.3, 0.3);
         }}},
        {"firedown", {0.72, [](Mono& m, Rng& r, int) {
             noise(m, r, 0.0, 0.7, Filter::Band, 2500, 250, 0.8, 0.6, 0.35, 0.02, 0.4);
             tone(m, 0.0, 0.6, 260, 100, Wave::Sine, 0.12, 0.25, 0.02);
         }}},
        {"launchfire", {1.05, [](Mono& m, Rng& r, int) {
             noise(m, r, 0.0, 0.03, Filter::Low, 3000, 0, 0.7, 0.4, 0.008);
             tone(m, 0.0, 0.1, 200, 50, Wave::Sine, 0.4, 0.03, 0.001);
             noise(m, r, 0.03, 0.98, Filter::Low, 700, 1500, 0.9, 0.5, 0.5, 0.1, 1.0);
         }}},
        {"startstove", {0.92, [](Mono& m, Rng& r, int) {
             for (int i = 0; i < 3; ++i) click(m, r, i * 0.12, 2800, 0.6);
             noise(m, r, 0.35, 0.55, Filter::Low, 200, 900, 0.8, 0.7, 0.2, 0.05);
             tone(m, 0.35, 0.5, 90, 140, Wave::Sine, 0.3, 0.2, 0.05);
         }}},
        // Steam let out softly: a band of air falling in pitch with only a
        // breath of hiss on top; a bare high pass was a sizzle at the ear.
        {"pshh", {0.8, [](Mono& m, Rng& r, int) {
             noise(m, r, 0.0, 0.78, Filter::Band, 2400, 1200, 0.8, 0.6, 0.35, 0.05);
             noise(m, r, 0.0, 0.5, Filter::High, 3500, 0, 0.7, 0.1, 0.2, 0.05);
         }, 0.7, 6000}},
        {"getcooked", {1.25, [](Mono& m, Rng& r, int) {
             noise(m, r, 0.0, 1.22, Filter::High, 2500, 0, 0.7, 0.35, 0.6, 0.05, 1.0);
             noise(m, r, 0.0, 1.22, Filter::Band, 6000, 0, 1.5, 0.15, 0.5, 0.05);
         }}},
        {"startcooking", {0.82, [](Mono& m, Rng& r, int) {
             tone(m, 0.0, 0.09, 220, 120, Wave::Sine, 0.4, 0.03, 0.001);
             noise(m, r, 0.01, 0.78, Filter::High, 2000, 0, 0.7, 0.5, 0.25, 0.005, 0.8);
         }}},
        {"cookingtimer", {1.0, [](Mono& m, Rng& r, int) {
             // Ticks fall every 0.25 s, alternating 2500 and 2000 Hz. The last one starts at 0.75
             // s in a 1.0 s buffer, so it is followed by a full tick's spacing like the others.
             for (int i = 0; i < 4; ++i) {
                 double f = i % 2 ? 2000 : 2500;
                 tone(m, i * 0.25, 0.025, f, 0, Wave::Sine, 0.6, 0.005, 0.0005, 0.005);
                 noise(m, r, i * 0.25, 0.01, Filter::Band, 5000, 0, 2.0, 0.4, 0.003);
             }
         }}},
        {"cookingtimerlong", {1.5, [](Mono& m, Rng& r, int) {
             for (int i = 0; i < 6; ++i) {
                 double f = i % 2 ? 1900 : 2400;
                 tone(m, i * 0.25, 0.025, f, 0, Wave::Sine, 0.5, 0.005, 0.0005, 0.005);
                 tone(m, i * 0.25, 0.06, 900, 0, Wave::Triangle, 0.2, 0.03, 0.001);
                 noise(m, r, i * 0.25, 0.01, Filter::Band, 5000, 0, 2.0, 0.35, 0.003);
             }
         }}},
        {"conveyerbelt", {1.5, [](Mono& m, Rng& r, int) {
             Noise n;
             n.dur = 1.5;
             n.filter = Filter::Low;
             n.c0 = 150;
             n.q = 1.0;
             n.amp = 0.6;
             n.attack = 0.1;
             n.release = 0.15;
             add_noise(m, n, r);
             Tone hum;
             hum.dur = 1.5;
             hum.f0 = 55;
             hum.wave = Wave::Saw;
             hum.amp = 0.12;
             hum.attack = 0.1;
             hum.release = 0.15;
             hum.tremolo_hz = 8;
             hum.tremolo_depth = 0.4;
             add_tone(m, hum);
             // Six clacks, offset by 0.05 s so the first does not fall on the very start, where
             // rumble and hum are still fading in. The last one starts at 1.3 s.
             for (int i = 0; i < 6; ++i) {
                 noise(m, r, 0.05 + i * 0.25, 0.03, Filter::Band, 1800, 0, 3.0, 0.4, 0.008);
                 tone(m, 0.05 + i * 0.25, 0.03, 400, 0, Wave::Triangle, 0.25, 0.01, 0.001);
             }
         }, 0.8, 2500}},
        {"bikewheel", {1.2, [](Mono& m, Rng& r, int) {
             double at = 0.0, gap = 0.09;
             // The wheel speeds up and then slows. The gap shrinks by 8 percent after each of the
             // first nine ticks counted from 0 to 7, from 0.09 s to about 0.046 s, and then grows
             // by 5 percent a tick. The limit of 1.12 s leaves room for the last 0.012 s tick in
             // the buffer.
             for (int i = 0; at < 1.12; ++i) {
                 noise(m, r, at, 0.008, Filter::Band, 3500, 0, 4.0, 0.6, 0.002);
                 tone(m, at, 0.012, 2200, 0, Wave::Sine, 0.3, 0.003, 0.0005, 0.004);
                 at += gap;
                 gap = i < 8 ? gap * 0.92 : gap * 1.05;
             }
             Tone whir;
             whir.dur = 1.15;
             whir.f0 = 180;
             whir.amp = 0.05;
             whir.attack = 0.2;
             whir.release = 0.3;
             whir.tremolo_hz = 14;
             whir.tremolo_depth = 0.5;
             add_tone(m, whir);
         }}},
        {"batikpress", {0.72, [](Mono& m, Rng& r, int) {
             noise(m, r, 0.0, 0.06, Filter::Low, 400, 0, 0.7, 0.7, 0.02);
             tone(m, 0.0, 0.22, 110, 55, Wave::Sine, 0.8, 0.07, 0.001);
             noise(m, r, 0.1, 0.55, Filter::High, 3000, 0, 0.7, 0.25, 0.2, 0.05);
             Tone creak;
             creak.start = 0.05;
             creak.dur = 0.2;
             creak.f0 = 300;
             creak.f1 = 280;
             creak.wave = Wave::Saw;
             creak.amp = 0.08;
             creak.attack = 0.02;
             creak.release = 0.05;
             creak.vibrato_hz = 25;
             creak.vibrato_depth = 0.5;
             add_tone(m, creak);
         }, 0.85, 8000}},
        {"cutsheet", {0.3, [](Mono& m, Rng& r, int) {
             noise(m, r, 0.0, 0.025, Filter::Band, 5000, 0, 2.0, 0.7, 0.008);
             tone(m, 0.0, 0.02, 3000, 2600, Wave::Sine, 0.2, 0.005, 0.0005);
             noise(m, r, 0.09, 0.025, Filter::Band, 6000, 0, 2.0, 0.7, 0.008);
             noise(m, r, 0.1, 0.16, Filter::Band, 2000, 0, 1.0, 0.15, 0.05, 0.03);
         }}},
        {"roulette", {1.5, [](Mono& m, Rng& r, int) {
             double at = 0.0, gap = 0.04;
             // Each gap is 9 percent longer than the one before, so the wheel seems to run down.
             // This gives 17 ticks, the last at about 1.32 s. The factor must stay large enough
             // for the loop to look like slowing, and gap must stay above zero for it to end.
             while (at < 1.42) {
                 tone(m, at, 0.015, 1800, 0, Wave::Sine, 0.5, 0.004, 0.0005, 0.004);
                 noise(m, r, at, 0.008, Filter::Band, 4000, 0, 3.0, 0.4, 0.002);
                 at += gap;
                 gap *= 1.09;
             }
         }}},
        {"springup", {0.5, [](Mono& m, Rng&, int) { spring(m, 180, 720); }}},
        {"springdown", {0.5, [](Mono& m, Rng&, int) { spring(m, 720, 160); }}},
        {"takefromshelves", {0.3, [](Mono& m, Rng& r, int) {
             tone(m, 0.0, 0.08, 330, 300, Wave::Triangle, 0.5, 0.025, 0.001);
             noise(m, r, 0.0, 0.03, Filter::Band, 1200, 0, 1.0, 0.4, 0.01);
             noise(m, r, 0.06, 0.22, Filter::Band, 1500, 2500, 1.0, 0.25, 0.0, 0.05);
         }}},
        {"getinsect", {0.36, [](Mono& m, Rng&, int) {
             Tone buzz;
             buzz.dur = 0.15;
             buzz.f0 = 220;
             buzz.f1 = 260;
             buzz.wave = Wave::Saw;
             buzz.amp = 0.25;
             buzz.attack = 0.01;
             buzz.release = 0.04;
             buzz.tremolo_hz = 60;
             buzz.tremolo_depth = 0.7;
             add_tone(m, buzz);
             tone(m, 0.12, 0.14, 1200, 1800, Wave::Sine, 0.5, 0.05, 0.002);
         }, 0.85, 6000}},
    };
    return table;
}

// Titles without a recipe still get a sound of their own, derived from the name.
void generic(Mono& m, Rng& r) {
    // The start pitch is drawn first and the end pitch is a factor of it, so a blip may fall or
    // rise: from 1000 Hz it ends between 700 and 1400 Hz.
    double f = r.range(500, 1500);
    tone(m, 0.0, 0.15, f, f * r.range(0.7, 1.4), Wave::Triangle, 0.5, 0.05);
}

}  // namespace

// Makes a fresh buffer for each call and returns it by value. The known pointer may be null, and
// when it is given it is set on both paths, before any sound is made.
Mono make_effect(const std::string& title, int variant, bool* known) {
    // The variant is multiplied by a large odd constant so neighbouring variants change many bits
    // of the seed. Adding 1 first keeps variant 0 from multiplying to zero, which would leave the
    // title's hash as it is. Changing the constant or the hash changes every effect that uses the
    // generator.
    Rng rng(hash_seed(title) ^ (uint64_t(variant + 1) * 0x51afd7ed558ccd25ull));
    auto it = recipes().find(title);
    if (known) *known = it != recipes().end();
    if (it == recipes().end()) {
        // The buffer is 0.16 s because the blip made by generic lasts 0.15 s, so the two lengths
        // belong together.
        Mono m(kEffectRate, 0.16);
        generic(m, rng);
        finish(m, 0.8);
        return m;
    }
    const Recipe& r = it->second;
    Mono m(kEffectRate, r.seconds);
    r.make(m, rng, variant);
    // This runs after the recipe because the peak and the low-pass concern the whole mix, not
    // single events. An entry without its own values passes 0.85 and 0.0.
    finish(m, r.peak, r.lowpass);
    return m;
}

}  // namespace mv::soundgen
