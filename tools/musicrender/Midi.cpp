/*
 * Reads the header, then walks the tracks one after another, gathering channel events with
 * absolute ticks into one list and tempo changes into one map. Only after the last track are the
 * events sorted and their ticks turned into seconds, because a tempo change in one track applies
 * to all of them. The song's length comes from the latest track end, rounded to a bar when a time
 * signature was found.
 */
#include "tools/musicrender/Midi.h"

#include <algorithm>
#include <map>

namespace mv::musicrender {

namespace {

// A cursor over bytes it does not own. Reading at the end returns 0 and clears ok for good, so
// callers can read several fields and test ok once.
struct Reader {
    const std::vector<uint8_t>& b;
    size_t at;
    size_t end;
    bool ok = true;

    uint8_t u8() {
        if (at >= end) {
            ok = false;
            return 0;
        }
        return b[at++];
    }
    uint32_t be(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = (v << 8) | u8();
        return v;
    }
    // Seven bits per byte, with the high bit meaning that more follow: 0x81 0x48 is 1 * 128 + 72 =
    // 200. A fourth byte that still asks for more is an error.
    uint32_t varlen() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t c = u8();
            v = (v << 7) | (c & 0x7f);
            if (!(c & 0x80)) return v;
        }
        ok = false;
        return v;
    }
};

struct TickEvent {
    uint64_t tick;
    size_t order;  // keeps simultaneous events in file order
    MidiEvent ev;
};

}  // namespace

bool parse_midi(const std::vector<uint8_t>& bytes, MidiSong* out, std::string* error) {
    Reader r{bytes, 0, bytes.size()};
    if (r.be(4) != 0x4d546864 || r.be(4) != 6) {
        *error = "not a MIDI file";
        return false;
    }
    r.be(2);  // format: 0 and 1 read the same once merged
    const uint32_t tracks = r.be(2);
    const uint32_t division = r.be(2);
    // A set high bit means SMPTE time codes; the sums below need ticks per quarter note.
    if (!r.ok || division == 0 || (division & 0x8000)) {
        *error = "unsupported time division";
        return false;
    }

    std::vector<TickEvent> events;
    std::map<uint64_t, uint32_t> tempo;  // tick -> microseconds per quarter
    uint64_t bar_from = 0, bar_ticks = 0;  // the last time signature: where, and its bar
    uint64_t last_tick = 0;
    for (uint32_t t = 0; t < tracks && r.ok; ++t) {
        if (r.be(4) != 0x4d54726b) {
            *error = "missing track chunk";
            return false;
        }
        const uint32_t size = r.be(4);
        if (!r.ok || r.at + size > bytes.size()) {
            *error = "track runs past the end of the file";
            return false;
        }
        // A separate reader that ends with the track, so a damaged event cannot read on into the
        // next chunk. The outer reader moves to that chunk straight away.
        Reader tr{bytes, r.at, r.at + size};
        r.at += size;
        uint64_t tick = 0;
        uint8_t running = 0;
        while (tr.ok && tr.at < tr.end) {
            tick += tr.varlen();
            uint8_t status = tr.u8();
            if (status < 0x80) {  // running status: this byte is the first data byte
                if (!running) break;
                --tr.at;
                status = running;
            }
            if (status == 0xff) {
                const uint8_t type = tr.u8();
                const uint32_t len = tr.varlen();
                if (type == 0x51 && len == 3) {
                    // A second tempo at the same tick, even from a later track, replaces the
                    // first.
                    tempo[tick] = tr.be(3);
                } else if (type == 0x58 && len >= 2) {
                    const uint32_t num = tr.u8(), den_pow = tr.u8();
                    tr.at += len - 2;
                    // Tracks are read in turn, so a later track may hold an earlier signature; the
                    // test keeps the one furthest along.
                    if (den_pow <= 6 && tick >= bar_from) {
                        bar_from = tick;
                        // 6/8 with 480 ticks per quarter gives 6 * 4 * 480 / 8 = 1440.
                        bar_ticks = uint64_t(num) * 4 * division >> den_pow;
                    }
                } else {
                    tr.at += len;
                }
                if (type == 0x2f) break;
                continue;
            }
            if (status == 0xf0 || status == 0xf7) {
                // varlen moves the cursor itself; since C++17 the right side is evaluated first,
                // so the skip starts after the length bytes.
                tr.at += tr.varlen();
                continue;
            }
            running = status;
            MidiEvent ev;
            ev.status = status;
            ev.data1 = tr.u8() & 0x7f;
            const uint8_t kind = status & 0xf0;
            // Program change and channel pressure carry one data byte; reading two would put the
            // rest of the track out of step.
            if (kind != 0xc0 && kind != 0xd0) ev.data2 = tr.u8() & 0x7f;
            events.push_back({tick, events.size(), ev});
        }
        if (!tr.ok) {
            *error = "track ends inside an event";
            return false;
        }
        last_tick = std::max(last_tick, tick);
    }

    std::stable_sort(events.begin(), events.end(), [](const TickEvent& a, const TickEvent& b) {
        return a.tick < b.tick;
    });
    // Ticks to seconds through the tempo map (120 bpm until the first change).
    auto seconds_at = [&](uint64_t tick) {
        // With 480 ticks per quarter and a change to 1000000 at tick 960, tick 1440 lies at 1.0 +
        // 1.0 = 2.0 s.
        double s = 0.0;
        uint64_t from = 0;
        uint32_t us = 500000;
        for (const auto& [at, v] : tempo) {
            if (at >= tick) break;
            s += double(at - from) * us / (1e6 * division);
            from = at;
            us = v;
        }
        return s + double(tick - from) * us / (1e6 * division);
    };
    out->events.clear();
    out->events.reserve(events.size());
    for (auto& e : events) {
        e.ev.time = seconds_at(e.tick);
        out->events.push_back(e.ev);
    }
    // Adding half a bar rounds to the nearest line: with bars of 1920 from tick 0, an end at 7690
    // becomes 7680. Without a time signature the end stays as it is.
    uint64_t end = last_tick;
    if (bar_ticks > 0 && end > bar_from)
        end = bar_from + (end - bar_from + bar_ticks / 2) / bar_ticks * bar_ticks;
    out->length = seconds_at(end);
    return true;
}

}  // namespace mv::musicrender
