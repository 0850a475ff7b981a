// A Standard MIDI File flattened to one time-ordered list of channel events
// in seconds, with the tempo map applied. Only what a score produces is kept:
// channel voice messages; meta and system events are read past.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mv::musicrender {

struct MidiEvent {
    double time = 0.0;  // seconds from the start
    uint8_t status = 0;  // 0x80..0xEF: kind in the high nibble, channel in the low
    uint8_t data1 = 0;
    uint8_t data2 = 0;
};

struct MidiSong {
    std::vector<MidiEvent> events;
    // Seconds to the last track end, so trailing rests count, snapped to the
    // nearest bar line of the last time signature: writers of MIDI files pad
    // the end by a few ticks, and a loop that long would stumble on its beat.
    double length = 0.0;
};

// false and `error` set when the bytes are not a file we can read.
bool parse_midi(const std::vector<uint8_t>& bytes, MidiSong* out, std::string* error);

}  // namespace mv::musicrender
