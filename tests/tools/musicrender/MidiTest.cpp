// The MIDI reader decides where a piece of music loops, so its clock must be exact.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/musicrender/Midi.h"

using namespace mv::musicrender;

namespace {

using Bytes = std::vector<uint8_t>;

void put(Bytes& b, std::initializer_list<int> v) {
    for (int x : v) b.push_back(uint8_t(x));
}

Bytes track(const Bytes& body) {
    Bytes t = {'M', 'T', 'r', 'k'};
    const uint32_t n = uint32_t(body.size());
    put(t, {int(n >> 24), int((n >> 16) & 255), int((n >> 8) & 255), int(n & 255)});
    t.insert(t.end(), body.begin(), body.end());
    return t;
}

Bytes file(const std::vector<Bytes>& tracks, int division = 480) {
    Bytes f = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, uint8_t(tracks.size()), uint8_t(division >> 8),
               uint8_t(division & 255)};
    for (const auto& t : tracks) f.insert(f.end(), t.begin(), t.end());
    return f;
}

// Tempo track: 120 bpm, then 60 bpm from beat 3 (tick 960); the track ends at tick 2880.
Bytes tempo_track() {
    Bytes b;
    put(b, {0x00, 0xff, 0x51, 3, 0x07, 0xa1, 0x20});  // 500000 us per quarter
    put(b, {0x87, 0x40, 0xff, 0x51, 3, 0x0f, 0x42, 0x40});  // +960: 1000000 us
    put(b, {0x8f, 0x00, 0xff, 0x2f, 0});  // +1920: end at tick 2880
    return b;
}

TEST(MidiReader, MergesTracksOnTheTempoMap) {
    Bytes notes;
    put(notes, {0x00, 0xc1, 24});                    // program, one data byte
    put(notes, {0x00, 0x91, 60, 100});               // note on
    put(notes, {0x83, 0x60, 64, 90});                // +480, running status: a second note on
    put(notes, {0x00, 0xf0, 2, 0x7e, 0xf7});         // a system message is read past
    put(notes, {0x87, 0x40, 0x81, 60, 0});           // +960 (tick 1440): note off
    put(notes, {0x00, 0xe1, 0x00, 0x40});            // pitch bend centre
    put(notes, {0x00, 0xff, 0x2f, 0});
    MidiSong song;
    std::string error;
    ASSERT_TRUE(parse_midi(file({track(tempo_track()), track(notes)}), &song, &error)) << error;

    struct Want {
        double time;
        int status, data1, data2;
    };
    // One beat is 480 ticks: tick 480 is 0.5 s at 120 bpm; tick 1440 is two
    // beats at 120 bpm and one at 60 bpm.
    const Want want[] = {{0.0, 0xc1, 24, 0}, {0.0, 0x91, 60, 100}, {0.5, 0x91, 64, 90},
                         {2.0, 0x81, 60, 0}, {2.0, 0xe1, 0, 0x40}};
    ASSERT_EQ(song.events.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(song.events[i].time, want[i].time);
        EXPECT_EQ(song.events[i].status, want[i].status);
        EXPECT_EQ(song.events[i].data1, want[i].data1);
        EXPECT_EQ(song.events[i].data2, want[i].data2);
    }
    // The length runs to the latest track end, so the rest before the loop point counts.
    EXPECT_DOUBLE_EQ(song.length, 1.0 + 4.0);
}

TEST(MidiReader, LoopsOnTheBarLineNotOnThePadding) {
    // Writers end tracks a few ticks past the last bar line; the length is
    // snapped to the nearest bar of the time signature in force at the end.
    struct Case {
        const char* name;
        int num, den_pow;  // time signature
        int end_tick;      // of the only track
        double length;     // seconds at 120 bpm, 480 ticks a beat
    };
    const Case cases[] = {
        {"4/4, two bars and padding", 4, 2, 2 * 1920 + 26, 4.0},
        {"3/4, three bars less a little", 3, 2, 3 * 1440 - 30, 4.5},
        {"6/8, one bar and padding", 6, 3, 1440 + 26, 1.5},
        {"no time signature keeps the track end", 0, 0, 1946, 1946 / 960.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b;
        if (c.num) put(b, {0x00, 0xff, 0x58, 4, c.num, c.den_pow, 24, 8});
        put(b, {0x00, 0x90, 60, 100});
        const int t = c.end_tick;
        put(b, {0x80 | ((t >> 14) & 0x7f), 0x80 | ((t >> 7) & 0x7f), t & 0x7f, 0xff, 0x2f, 0});
        MidiSong song;
        std::string error;
        ASSERT_TRUE(parse_midi(file({track(b)}), &song, &error)) << error;
        EXPECT_DOUBLE_EQ(song.length, c.length);
    }
}

TEST(MidiReader, RefusesDamagedFiles) {
    const Bytes good = file({track(tempo_track())});
    struct Case {
        const char* name;
        Bytes bytes;
    };
    Bytes lying = good;
    lying[21] = 0x7f;  // the track claims more bytes than the file holds
    Bytes smpte = good;
    smpte[12] = 0xe7;  // frame-based time division
    Bytes cut_event = file({track({0x00, 0x90, 60})});
    Bytes no_status = file({track({0x00, 60, 100})});
    const Case cases[] = {{"empty", {}},
                          {"not midi", Bytes(good.begin() + 4, good.end())},
                          {"header only", Bytes(good.begin(), good.begin() + 14)},
                          {"track too long", lying},
                          {"frame time", smpte},
                          {"event cut short", cut_event}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MidiSong song;
        std::string error;
        EXPECT_FALSE(parse_midi(c.bytes, &song, &error));
        EXPECT_FALSE(error.empty());
    }
    // Data with no status before it ends the track rather than being misread.
    MidiSong song;
    std::string error;
    EXPECT_TRUE(parse_midi(no_status, &song, &error)) << error;
    EXPECT_TRUE(song.events.empty());
}

}  // namespace
