/*
 * Sets up a synthesiser, feeds it the song's events in time order and renders the sound between
 * them into separate left and right buffers. The buffers cover the loop plus a tail, and the tail
 * is finally added onto the start of the interleaved result. An event takes effect from the frame
 * reached so far, so the audio up to its time has to be rendered before it is sent.
 */
#include "tools/musicrender/Render.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace mv::musicrender {

namespace {

struct SynthDeleter {
    void operator()(fluid_synth_t* s) const { delete_fluid_synth(s); }
};
struct SettingsDeleter {
    void operator()(fluid_settings_t* s) const { delete_fluid_settings(s); }
};

// Lower levels are more severe in FluidSynth, so this prints panics and errors and drops the rest.
void quiet_log(int level, const char* message, void*) {
    if (level <= FLUID_ERR) std::fprintf(stderr, "fluidsynth: %s\n", message);
}

void send(fluid_synth_t* synth, const MidiEvent& e) {
    const int ch = e.status & 0x0f;
    switch (e.status & 0xf0) {
        case 0x80: fluid_synth_noteoff(synth, ch, e.data1); break;
        case 0x90:
            // MIDI treats a note-on with velocity 0 as a note-off, and many files use it that way.
            if (e.data2 == 0) fluid_synth_noteoff(synth, ch, e.data1);
            else fluid_synth_noteon(synth, ch, e.data1, e.data2);
            break;
        case 0xa0: fluid_synth_key_pressure(synth, ch, e.data1, e.data2); break;
        case 0xb0: fluid_synth_cc(synth, ch, e.data1, e.data2); break;
        case 0xc0: fluid_synth_program_change(synth, ch, e.data1); break;
        case 0xd0: fluid_synth_channel_pressure(synth, ch, e.data1); break;
        // Two 7-bit halves, the high one in data2: 64 and 0 give 8192, the centre position.
        case 0xe0: fluid_synth_pitch_bend(synth, ch, (e.data2 << 7) | e.data1); break;
        default: break;
    }
}

}  // namespace

bool render_loop(const MidiSong& song, const RenderOptions& opt, std::vector<float>* stereo, std::string* error) {
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
        fluid_set_log_function(level, quiet_log, nullptr);
    // Declared before the synth so that it is destroyed after it; the synth is built on these
    // settings.
    std::unique_ptr<fluid_settings_t, SettingsDeleter> settings(new_fluid_settings());
    fluid_settings_t* st = settings.get();
    fluid_settings_setnum(st, "synth.sample-rate", opt.rate);
    fluid_settings_setint(st, "synth.polyphony", 512);
    fluid_settings_setnum(st, "synth.gain", 0.3);  // headroom; the result is normalised afterwards
    fluid_settings_setint(st, "synth.dynamic-sample-loading", 1);  // decode only the presets a song uses
    fluid_settings_setint(st, "synth.reverb.active", 1);
    fluid_settings_setnum(st, "synth.reverb.room-size", 0.62);
    fluid_settings_setnum(st, "synth.reverb.damp", 0.45);
    fluid_settings_setnum(st, "synth.reverb.width", 0.9);
    fluid_settings_setnum(st, "synth.reverb.level", 0.7);
    fluid_settings_setint(st, "synth.chorus.active", 1);
    fluid_settings_setnum(st, "synth.chorus.level", 1.2);
    std::unique_ptr<fluid_synth_t, SynthDeleter> synth(new_fluid_synth(st));
    if (!synth) {
        *error = "cannot create the synthesiser";
        return false;
    }
    // The last argument resets the presets, so the channels take their instruments from the font
    // just loaded.
    if (fluid_synth_sfload(synth.get(), opt.soundfont.c_str(), 1) == FLUID_FAILED) {
        *error = "cannot load the sound font " + opt.soundfont;
        return false;
    }
    // A little room on every part unless the score sets its own send.
    for (int ch = 0; ch < 16; ++ch) fluid_synth_cc(synth.get(), ch, 91, 40);

    const size_t loop = size_t(std::llround(song.length * opt.rate));
    const size_t tail = size_t(std::llround(opt.tail * opt.rate));
    // The tail is folded in only once, so it must fit inside the loop. With the default of 8 s at
    // 44100 Hz it is 352800 frames, and a shorter song is refused.
    if (loop == 0 || tail > loop) {
        *error = "song is empty or shorter than its tail";
        return false;
    }
    const size_t total = loop + tail;
    std::vector<float> left(total, 0.0f), right(total, 0.0f);
    size_t pos = 0;
    auto render_to = [&](size_t frame) {
        // Works in pieces of at most 4096 frames and does nothing if pos is already there, so pos
        // never moves back.
        while (pos < frame) {
            const int n = int(std::min<size_t>(frame - pos, 4096));
            fluid_synth_write_float(synth.get(), n, left.data() + pos, 0, 1, right.data() + pos, 0, 1);
            pos += size_t(n);
        }
    };
    for (const MidiEvent& e : song.events) {
        // Rounding the length to a bar can leave events behind the loop point; they still sound in
        // the tail, and the min keeps rendering inside the buffers.
        render_to(std::min(total, size_t(std::llround(e.time * opt.rate))));
        send(synth.get(), e);
    }
    // Whatever still sounds at the loop point is released there, into the tail.
    render_to(loop);
    // Channel -1 means all channels. It comes after the loop has been rendered and before the
    // tail, so held notes fade out in the tail.
    fluid_synth_all_notes_off(synth.get(), -1);
    render_to(total);

    stereo->assign(loop * 2, 0.0f);
    for (size_t i = 0; i < loop; ++i) {
        // The value total marks frames with no tail to add. With a loop of 1000 and a tail of 200,
        // frame 5 also gets frame 1005, and frame 300 gets nothing.
        const size_t wrapped = i < tail ? loop + i : total;
        (*stereo)[2 * i] = left[i] + (wrapped < total ? left[wrapped] : 0.0f);
        (*stereo)[2 * i + 1] = right[i] + (wrapped < total ? right[wrapped] : 0.0f);
    }
    return true;
}

}  // namespace mv::musicrender
