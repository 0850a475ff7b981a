// Plays a MIDI song through FluidSynth with a sound font, faster than real time,
// into one seamless loop: the song is rendered on past its end by a tail, and
// that tail (the last notes' release and the reverb) is mixed into the start,
// which is exactly what a listener hears when the file plays again from the top.
#pragma once

#include <string>
#include <vector>

#include "tools/musicrender/Midi.h"

namespace mv::musicrender {

struct RenderOptions {
    std::string soundfont;
    int rate = 44100;
    double tail = 8.0;  // seconds rendered past the end and folded into the start
};

// Interleaved stereo, exactly the song's length. false and `error` set on failure.
bool render_loop(const MidiSong& song, const RenderOptions& opt, std::vector<float>* stereo, std::string* error);

}  // namespace mv::musicrender
