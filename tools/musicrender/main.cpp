// miravel_musicrender: renders one score's MIDI file into a looping Ogg Vorbis
// music file with a General MIDI sound font.
//
//   miravel_musicrender --soundfont SF --midi IN.mid --out OUT.ogg --stamp STAMP [--force]
//
// STAMP records what the last render was made from: the MIDI bytes, this
// renderer's version, the synthesiser's version and the sound font. When it
// matches, the file is left alone (only touched, so the build sees it fresh).
#include <fluidsynth.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/musicrender/Master.h"
#include "tools/musicrender/Midi.h"
#include "tools/musicrender/Render.h"
#include "tools/soundgen/Writers.h"

namespace fs = std::filesystem;
using namespace mv::musicrender;

namespace {

// Raise when a change here alters what is rendered from the same score.
constexpr const char* kRendererVersion = "musicrender 2";
// Like the ceiling and the quality below, this is not hashed into the stamp, so changing it
// reaches existing files only when kRendererVersion is raised or --force is given.
constexpr double kTargetLufs = -18.0;
constexpr float kCeiling = 0.89f;  // -1 dBFS, room for the encoder's overshoot
constexpr float kQuality = 0.4f;

// FNV-1a with the running hash passed in, so that calls can be chained; the order of the calls is
// part of the result.
uint64_t fnv1a(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

// The extra byte is the string's closing zero. It separates neighbours, so "ab","c" and "a","bc"
// give different stamps.
uint64_t fnv1a(uint64_t h, const std::string& s) { return fnv1a(h, s.data(), s.size() + 1); }

std::string stamp_of(const std::vector<uint8_t>& midi, const fs::path& soundfont) {
    std::error_code ec;
    // The resolved path is hashed, so a link that is pointed at another sound font changes the
    // stamp.
    const fs::path sf = fs::canonical(soundfont, ec);
    uint64_t h = 0xcbf29ce484222325ull;
    h = fnv1a(h, midi.data(), midi.size());
    h = fnv1a(h, kRendererVersion);
    h = fnv1a(h, FLUIDSYNTH_VERSION);
    h = fnv1a(h, sf.string());
    // Size and modification time stand in for the font's contents, which saves reading a large
    // file on each run. A font that was merely touched therefore causes a new render.
    h = fnv1a(h, std::to_string(fs::file_size(sf, ec)));
    h = fnv1a(h, std::to_string(fs::last_write_time(sf, ec).time_since_epoch().count()));
    char text[32];
    // The newline belongs to the key: read_text returns the whole stamp file, so the two compare
    // equal only with it.
    std::snprintf(text, sizeof text, "%016llx\n", static_cast<unsigned long long>(h));
    return text;
}

// A file that cannot be opened gives an empty string, which matches no key, so a missing stamp
// leads to a render.
std::string read_text(const fs::path& p) {
    std::ifstream in(p);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    fs::path soundfont, midi_path, out, stamp;
    bool force = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Steps i past the value it takes. At the end of the arguments it returns an empty path,
        // which the check after the loop turns into the usage message.
        auto next = [&]() { return i + 1 < argc ? fs::path(argv[++i]) : fs::path(); };
        if (a == "--soundfont") soundfont = next();
        else if (a == "--midi") midi_path = next();
        else if (a == "--out") out = next();
        else if (a == "--stamp") stamp = next();
        else if (a == "--force") force = true;
    }
    if (soundfont.empty() || midi_path.empty() || out.empty() || stamp.empty()) {
        std::fprintf(stderr, "usage: %s --soundfont SF --midi IN.mid --out OUT.ogg --stamp STAMP [--force]\n",
                     argv[0]);
        return 2;
    }
    const std::string title = out.stem().string();
    std::ifstream in(midi_path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "musicrender: cannot open %s\n", midi_path.string().c_str());
        return 1;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::error_code ec;
    // Checked before the stamp is built, because that asks for the font's size and time.
    if (!fs::exists(soundfont, ec)) {
        std::fprintf(stderr, "musicrender: no sound font at %s\n", soundfont.string().c_str());
        return 1;
    }
    const std::string key = stamp_of(bytes, soundfont);
    // The output must exist as well: a matching stamp alone would leave a deleted music file
    // missing.
    if (!force && fs::exists(out, ec) && read_text(stamp) == key) {
        fs::last_write_time(out, fs::file_time_type::clock::now(), ec);
        std::printf("musicrender: %s up to date\n", title.c_str());
        return 0;
    }

    const auto started = std::chrono::steady_clock::now();
    MidiSong song;
    std::string error;
    if (!parse_midi(bytes, &song, &error)) {
        std::fprintf(stderr, "musicrender: %s: %s\n", midi_path.string().c_str(), error.c_str());
        return 1;
    }
    RenderOptions opt;
    opt.soundfont = soundfont.string();
    std::vector<float> stereo;
    if (!render_loop(song, opt, &stereo, &error)) {
        std::fprintf(stderr, "musicrender: %s: %s\n", title.c_str(), error.c_str());
        return 1;
    }
    // Works on the buffer in place and needs the rate it was rendered at, which the limiter uses
    // for its release time.
    const MasterResult m = master(&stereo, opt.rate, kTargetLufs, kCeiling);
    fs::create_directories(out.parent_path(), ec);
    if (!mv::soundgen::write_ogg(out.string(), stereo, 2, opt.rate, kQuality, &error)) {
        std::fprintf(stderr, "musicrender: %s\n", error.c_str());
        return 1;
    }
    // The stamp is written last, once the music file was written without error. If a changed score
    // fails earlier, the old stamp no longer matches and the next run renders again.
    fs::create_directories(stamp.parent_path(), ec);
    std::ofstream(stamp, std::ios::trunc) << key;
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The peak is turned from linear into decibels here: 0.89 prints as -1.0 dBFS.
    std::printf("musicrender: %s %.1f s, %.1f LUFS (from %.1f), peak %.1f dBFS, limited %.1f dB, in %.1f s\n",
                title.c_str(), song.length, m.loudness_after, m.loudness_before, 20.0 * std::log10(m.peak_after),
                m.limited_db, took);
    return 0;
}
