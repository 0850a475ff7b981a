#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioServer.h"
#include "engine/core/Console.h"

using namespace mv;
namespace fs = std::filesystem;

namespace {

// Minimal WAV writer covering the layouts the game might be handed.
std::vector<char> make_wav(int format_tag, int bits, int channels, int rate, const std::vector<float>& interleaved) {
    std::vector<char> data;
    for (float v : interleaved) {
        if (format_tag == 3) {
            char b[4];
            std::memcpy(b, &v, 4);
            data.insert(data.end(), b, b + 4);
        } else if (bits == 8) {
            data.push_back(char(uint8_t(std::lround(v * 127.0f) + 128)));
        } else {
            int64_t q = std::llround(double(v) * double((int64_t(1) << (bits - 1)) - 1));
            for (int i = 0; i < bits / 8; ++i) data.push_back(char((q >> (8 * i)) & 0xff));
        }
    }
    std::vector<char> w;
    auto u32 = [&](uint32_t x) {
        for (int i = 0; i < 4; ++i) w.push_back(char((x >> (8 * i)) & 0xff));
    };
    auto u16 = [&](uint16_t x) {
        w.push_back(char(x & 0xff));
        w.push_back(char(x >> 8));
    };
    auto tag = [&](const char* t) { w.insert(w.end(), t, t + 4); };
    const int block = channels * bits / 8;
    tag("RIFF");
    u32(uint32_t(36 + data.size()));
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(uint16_t(format_tag));
    u16(uint16_t(channels));
    u32(uint32_t(rate));
    u32(uint32_t(rate * block));
    u16(uint16_t(block));
    u16(uint16_t(bits));
    tag("data");
    u32(uint32_t(data.size()));
    w.insert(w.end(), data.begin(), data.end());
    return w;
}

std::vector<char> read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AudioLoad : public ::testing::Test {
protected:
    fs::path dir;
    AudioServer server;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("miravel_audio_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string write(const std::string& name, const std::vector<char>& bytes) {
        fs::path p = dir / name;
        std::ofstream(p, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return p.string();
    }
};

struct WavCase {
    const char* name;
    int format_tag, bits, channels, rate;
    double tolerance;
};

TEST_F(AudioLoad, WavLayoutsDecodeToFloatAtTheirOwnRate) {
    const WavCase cases[] = {
        {"8-bit unsigned mono 22050", 1, 8, 1, 22050, 1.0 / 100},
        {"16-bit stereo 44100", 1, 16, 2, 44100, 1.0 / 20000},
        {"24-bit mono 48000", 1, 24, 1, 48000, 1e-5},
        {"32-bit float stereo 32000", 3, 32, 2, 32000, 1e-6},
    };
    const std::vector<float> pattern = {0.0f, 0.5f, -0.5f, 0.25f, -0.75f, 0.125f};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> frames;
        const int n = 300;
        for (int i = 0; i < n; ++i)
            for (int ch = 0; ch < c.channels; ++ch) frames.push_back(pattern[size_t(i + ch) % pattern.size()]);
        auto path = write(std::string(c.name) + ".wav", make_wav(c.format_tag, c.bits, c.channels, c.rate, frames));
        auto s = server.load(path);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->channels(), c.channels);
        EXPECT_EQ(s->sample_rate(), c.rate);
        EXPECT_EQ(s->frame_count(), n);
        EXPECT_NEAR(s->length(), double(n) / c.rate, 1e-12);
        for (int i = 0; i < n; ++i)
            for (int ch = 0; ch < c.channels; ++ch)
                ASSERT_NEAR(s->sample(i, ch), pattern[size_t(i + ch) % pattern.size()], c.tolerance) << i;
    }
}

TEST_F(AudioLoad, SurroundWavIsFoldedToStereo) {
    std::vector<float> frames(6 * 100, 0.25f);
    auto s = server.load(write("surround.wav", make_wav(1, 16, 6, 44100, frames)));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->channels(), 2);
    EXPECT_EQ(s->frame_count(), 100);
}

TEST_F(AudioLoad, LoadsAreCachedByPath) {
    auto path = write("tone.wav", make_wav(1, 16, 1, 44100, std::vector<float>(441, 0.1f)));
    auto a = server.load(path);
    ASSERT_NE(a, nullptr);
    fs::remove(path);
    EXPECT_EQ(server.load(path), a);  // served from memory even once the file is gone
    server.clear_cache();
    ConsoleCapture cap;
    EXPECT_EQ(server.load(path), nullptr);
}

// A music title is tens of megabytes decoded: it is shared while it plays, then let go.
TEST_F(AudioLoad, LongSoundsStayOnlyWhileHeld) {
    const size_t frames = AudioServer::kResidentSamples / 2 + 1000;  // stereo, just past the bound
    auto path = write("long.wav", make_wav(1, 16, 2, 44100, std::vector<float>(frames * 2, 0.1f)));
    std::weak_ptr<AudioStream> seen;
    {
        auto a = server.load(path);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(server.load(path), a) << "a second player shares the decoded title";
        seen = a;
    }
    EXPECT_TRUE(seen.expired()) << "nobody plays it, so its samples are freed";
    auto again = server.load(path);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->frame_count(), int64_t(frames)) << "decoded again from the file";
}

TEST_F(AudioLoad, BadFilesGiveNullAndOneConsoleLine) {
    std::vector<char> wav = make_wav(1, 16, 1, 44100, std::vector<float>(100, 0.1f));
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"missing", (dir / "nothere.wav").string()},
        {"empty", write("empty.wav", {})},
        {"text", write("text.ogg", std::vector<char>(100, 'x'))},
        {"riff header only", write("header.wav", std::vector<char>(wav.begin(), wav.begin() + 12))},
        {"truncated fmt", write("fmt.wav", std::vector<char>(wav.begin(), wav.begin() + 24))},
        {"ogg magic then noise", write("noise.ogg", [] {
             std::vector<char> b(4000);
             for (size_t i = 0; i < b.size(); ++i) b[i] = char((i * 2654435761u) >> 13);
             std::memcpy(b.data(), "OggS", 4);
             return b;
         }())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleCapture cap;
        EXPECT_EQ(server.load(c.path), nullptr);
        ASSERT_EQ(cap.lines().size(), 1u);
        EXPECT_TRUE(cap.contains(c.path));
    }
}

// A preload decodes on a worker; the load that follows takes its result, decoded once, and a
// bad file still gives its one console line, on the thread that loads it.
TEST_F(AudioLoad, PreloadsAreTakenByTheLoadThatFollows) {
    const size_t frames = AudioServer::kResidentSamples / 2 + 1000;  // a music title's size
    auto path = write("long.wav", make_wav(1, 16, 2, 44100, std::vector<float>(frames * 2, 0.1f)));
    server.preload(path);
    server.preload(path);  // under way already: not a second worker
    for (int i = 0; i < 5000 && server.is_loading(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(server.is_loading(path));
    fs::remove(path);  // the load must not need the file: the worker read it
    auto a = server.load(path);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->frame_count(), int64_t(frames));
    EXPECT_EQ(server.load(path), a);
    // A load while the worker still decodes waits for it rather than decoding twice.
    auto other = write("other.wav", make_wav(1, 16, 2, 44100, std::vector<float>(frames * 2, 0.2f)));
    server.preload(other);
    auto b = server.load(other);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(server.is_loading(other));
    EXPECT_NEAR(b->sample(10, 0), 0.2, 1e-3) << "its own file";

    const std::string missing = (dir / "nothere.ogg").string();
    server.preload(missing);
    ConsoleCapture cap;
    EXPECT_EQ(server.load(missing), nullptr);
    ASSERT_EQ(cap.lines().size(), 1u);
    EXPECT_TRUE(cap.contains(missing));
}

// The whole of a stream as the mixer plays it: one player at full volume, pitch 1.
std::vector<float> mixed(AudioServer& server, std::shared_ptr<AudioStream> s, double from, double seconds, bool loop = false) {
    auto p = server.create_player();
    p->set_stream(std::move(s));
    p->set_loop(loop);
    p->play(from);
    std::vector<float> out(size_t(seconds * AudioServer::kMixRate) * 2);
    server.mix(out.data(), int(out.size() / 2));
    return out;
}

// End notices so far after each of `steps` seconds of playing `s` from `from`.
std::vector<int> ends_over(AudioServer& server, std::shared_ptr<AudioStream> s, double from, std::vector<double> steps) {
    auto p = server.create_player();
    p->set_stream(std::move(s));
    int ends = 0;
    p->finished.connect([&] { ++ends; });
    p->play(from);
    std::vector<int> out;
    for (double step : steps) {
        server.update(step);
        out.push_back(ends);
    }
    return out;
}

fs::path built_song(const char* name) { return fs::path(MIRAVEL_RES_DIR) / "Audio/Music" / name; }

std::vector<unsigned char> bytes_of(const fs::path& p) {
    const auto b = read_all(p);
    return std::vector<unsigned char>(b.begin(), b.end());
}

TEST_F(AudioLoad, VorbisMusicFromTheBuildIsStreamed) {
    const fs::path song = built_song("song1.ogg");
    ASSERT_TRUE(fs::exists(song)) << "the build generates " << song;
    auto s = server.load(song.string());
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->is_streamed());
    EXPECT_TRUE(s->samples().empty()) << "no decoded copy of the title is held";
    EXPECT_EQ(s->channels(), 2);
    EXPECT_EQ(s->sample_rate(), 44100);
    EXPECT_GT(s->length(), 60.0);
    EXPECT_LT(s->length(), 150.0);
    float peak = 0.0f;
    for (float v : mixed(server, s, 20.0, 2.0)) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.2f);

    // Plays through the mixer at the right rate: a 44100 Hz stream lasts its length.
    EXPECT_EQ(ends_over(server, s, s->length() - 0.5, {0.49, 0.02}), (std::vector<int>{0, 1}));
}

// The streamed samples are the whole decode's, read in order across decode blocks, after seeks
// either way, and round a loop.
TEST_F(AudioLoad, StreamedReadsGiveTheWholeDecodesSamples) {
    const auto file = bytes_of(built_song("song1.ogg"));
    auto whole = AudioStream::decode(file.data(), file.size());
    auto streamed = AudioStream::open_streamed(file, "song1.ogg");
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(streamed, nullptr);
    ASSERT_EQ(streamed->frame_count(), whole->frame_count());
    const int64_t n = whole->frame_count();
    StreamReader reader(streamed);
    float f[2];
    // In order across three block boundaries: each block decoded once.
    const int64_t run = 3 * StreamReader::kBlockFrames + 17;
    for (int64_t i = 0; i < run; ++i) {
        ASSERT_TRUE(reader.read(i, f)) << i;
        ASSERT_EQ(f[0], whole->sample(i, 0)) << i;
        ASSERT_EQ(f[1], whole->sample(i, 1)) << i;
    }
    EXPECT_LE(reader.decoded_frames(), run + StreamReader::kBlockFrames);
    // Seeks far ahead, back, a little ahead, to the last frame.
    for (int64_t at : {n / 2, int64_t(100), n / 2 + 5000, n - 1, int64_t(0), n * 3 / 4}) {
        ASSERT_TRUE(reader.read(at, f)) << at;
        EXPECT_EQ(f[0], whole->sample(at, 0)) << at;
        EXPECT_EQ(f[1], whole->sample(at, 1)) << at;
    }
    EXPECT_FALSE(reader.read(n, f)) << "past the end";
    EXPECT_FALSE(reader.read(-1, f));
    EXPECT_FALSE(reader.damaged());

    // Through the mixer, a loop round the end: the same output as the decoded title gives.
    const double from = whole->length() - 0.2;
    EXPECT_EQ(mixed(server, streamed, from, 0.5, true), mixed(server, whole, from, 0.5, true));
    // And from a position in the middle, as a crossfade back to a title's place starts it.
    EXPECT_EQ(mixed(server, streamed, 31.25, 0.3), mixed(server, whole, 31.25, 0.3));
}

TEST_F(AudioLoad, DamagedVorbisNeverCrashes) {
    const fs::path song = built_song("song2.ogg");
    ASSERT_TRUE(fs::exists(song));
    const auto bytes = read_all(song);
    ASSERT_GT(bytes.size(), 4096u);

    // Cut short: what decodes plays, and then it ends.
    auto cut = std::vector<char>(bytes.begin(), bytes.begin() + long(bytes.size() / 2));
    auto s = server.load(write("cut.ogg", cut));
    ASSERT_NE(s, nullptr);
    EXPECT_GT(s->length(), 1.0);
    EXPECT_EQ(ends_over(server, s, s->length() - 0.5, {0.6}), std::vector<int>{1});

    // Scribbled over in the middle: it plays on, with finite samples, and the console says once
    // which file is damaged.
    auto scribbled = bytes;
    for (size_t i = scribbled.size() / 3; i < scribbled.size() / 3 + 2000; ++i) scribbled[i] = char(i * 7);
    const std::string path = write("scribbled.ogg", scribbled);
    auto t = server.load(path);
    ASSERT_NE(t, nullptr) << "its headers are whole";
    auto p = server.create_player();
    p->set_stream(t);
    p->play(0.0);
    ConsoleCapture cap;
    std::vector<float> out(size_t(AudioServer::kMixRate) * 2);
    for (double played = 0; played < t->length() + 1; played += 1.0) {
        server.mix(out.data(), AudioServer::kMixRate);
        for (float v : out) ASSERT_TRUE(std::isfinite(v));
        server.update(0.0);
    }
    EXPECT_FALSE(p->is_playing()) << "it reached its end";
    ASSERT_EQ(cap.lines().size(), 1u);
    EXPECT_TRUE(cap.contains(path));
}

}  // namespace
