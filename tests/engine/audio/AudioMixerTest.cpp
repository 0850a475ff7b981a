/*
 * Checks how the mixer turns playing streams into interleaved stereo samples, and when it reports
 * that a sound has ended. The tests feed it synthetic streams whose output can be worked out by
 * hand: constants show the gain, ramps show the position that was read. Time moves in one of two
 * ways on the null device: mix() renders a given number of frames, while update() advances by
 * seconds and also emits the finished signals. An end reached inside mix() therefore stays pending
 * until the next update(). The closing test opens an SDL device instead, where mixing runs without
 * update() driving it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <thread>
#include <vector>

#include "engine/audio/AudioServer.h"
#include "engine/core/Console.h"

using namespace mv;

namespace {

constexpr int kRate = AudioServer::kMixRate;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The length is rounded to whole frames, so 0.1 s at 44100 Hz gives 4410 of them. The value fills
// every channel.
std::shared_ptr<AudioStream> constant(float value, double seconds, int rate = kRate, int channels = 1) {
    size_t frames = size_t(std::llround(seconds * rate));
    return AudioStream::from_pcm(std::vector<float>(frames * size_t(channels), value), channels, rate);
}

// Sample i holds i / frames, so an output value tells the position it came from.
std::shared_ptr<AudioStream> ramp(int frames, int rate = kRate) {
    // The last sample is (frames - 1) / frames, so a ramp stays below 1.0 and the clamp at full
    // scale cannot distort the positions read from it.
    std::vector<float> v(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) v[size_t(i)] = float(i) / float(frames);
    return AudioStream::from_pcm(std::move(v), 1, rate);
}

class AudioMixer : public ::testing::Test {
protected:
    // As a fixture member it outlives the players, which are locals of the test bodies.
    AudioServer server;  // a null device unless a test opens one

    // The player comes back stopped; the test calls play() itself, after any pitch, loop or signal
    // setup.
    std::shared_ptr<AudioPlayer> player(std::shared_ptr<AudioStream> s, const std::string& bus = "Effect") {
        auto p = server.create_player();
        p->set_stream(std::move(s));
        p->set_bus(bus);
        return p;
    }
    // Frame i sits at out[2 * i] (left) and out[2 * i + 1] (right). The 123 filling makes a mixer
    // that adds to the buffer, or leaves part of it unwritten, fail the comparisons.
    std::vector<float> mix(int frames) {
        std::vector<float> out(size_t(frames) * 2, 123.0f);
        server.mix(out.data(), frames);
        return out;
    }
};

struct SilenceCase {
    const char* name;
    const char* bus;
    double bus_db;
    bool mute;
    double player_db;
};

// Silence means exact zeros, not just very small values. At -80 dB a plain gain would still turn
// 0.5 into 0.00005, so that level has to act as a cutoff, and NaN has to count as silent too
// instead of spreading into the output.
TEST_F(AudioMixer, SilencedBusOrPlayerMixesExactZerosWhileOtherBusesPlay) {
    const SilenceCase cases[] = {
        {"effect bus at -inf", "Effect", -kInf, false, 0.0},
        {"effect bus at -80 dB", "Effect", -80.0, false, 0.0},
        {"effect bus far below -80 dB", "Effect", -300.0, false, 0.0},
        {"effect bus at NaN", "Effect", kNaN, false, 0.0},
        {"effect bus muted", "Effect", 0.0, true, 0.0},
        {"player at -inf", "Effect", 0.0, false, -kInf},
        {"player at -80 dB", "Effect", 0.0, false, -80.0},
        {"player at NaN", "Effect", 0.0, false, kNaN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AudioServer s;
        auto fx = s.create_player();
        fx->set_stream(constant(0.5f, 0.1));
        fx->set_bus("Effect");
        fx->set_volume_db(c.player_db);
        s.set_bus_volume_db(c.bus, c.bus_db);
        s.set_bus_mute(c.bus, c.mute);
        fx->play();
        std::vector<float> out(512 * 2, 7.0f);
        s.mix(out.data(), 512);
        for (float v : out) ASSERT_EQ(v, 0.0f);

        // The silenced bus leaves the others alone.
        auto music = s.create_player();
        // The effect player has used only 512 of its 4410 frames and is still running, so an exact
        // 0.25 also proves that it adds nothing to the sum.
        music->set_stream(constant(0.25f, 0.1));
        music->set_bus("Music");
        music->play();
        s.mix(out.data(), 64);
        for (size_t i = 0; i < 64 * 2; ++i) ASSERT_EQ(out[i], 0.25f);
    }
}

TEST_F(AudioMixer, MasterAtMinusInfSilencesEveryBus) {
    // The vector keeps the players alive: one whose last reference goes away leaves the mixer and
    // would drop out of the sum.
    std::vector<std::shared_ptr<AudioPlayer>> ps;
    for (const char* bus : {"Master", "Music", "Noise", "Effect", "Jingle"}) {
        ps.push_back(player(constant(0.3f, 0.1), bus));
        ps.back()->play();
    }
    server.set_bus_volume_db("Master", -kInf);
    for (float v : mix(256)) ASSERT_EQ(v, 0.0f);
    server.set_bus_volume_db("Master", 0.0);
    EXPECT_FLOAT_EQ(mix(1)[0], 1.0f);  // five players at 0.3, clamped
}

struct GainCase {
    double player_db, bus_db, master_db;
    float expected;
};

// A level of -6.0206 dB is a factor of 0.5, so 0.5 through a player and a bus both at that level
// gives 0.5 * 0.5 * 0.5 = 0.125. At +20 dB the product would be 5.0 and is clamped to 1.0. The
// decibel figures are rounded, hence the tolerance.
TEST_F(AudioMixer, GainsOfPlayerBusAndMasterMultiply) {
    const GainCase cases[] = {
        {0.0, 0.0, 0.0, 0.5f},
        {-6.0206, 0.0, 0.0, 0.25f},
        {0.0, -6.0206, 0.0, 0.25f},
        {0.0, 0.0, -6.0206, 0.25f},
        {-6.0206, -6.0206, 0.0, 0.125f},
        {6.0206, 0.0, 0.0, 1.0f},
        {20.0, 0.0, 0.0, 1.0f},  // clamped, never above full scale
        {kInf, 0.0, 0.0, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.player_db << " " << c.bus_db << " " << c.master_db);
        AudioServer s;
        auto p = s.create_player();
        p->set_stream(constant(0.5f, 0.1, kRate, 2));
        p->set_bus("Noise");
        p->set_volume_db(c.player_db);
        s.set_bus_volume_db("Noise", c.bus_db);
        s.set_bus_volume_db("Master", c.master_db);
        p->play();
        std::vector<float> out(64 * 2);
        s.mix(out.data(), 64);
        for (float v : out) {
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_NEAR(v, c.expected, 1e-4);
        }
    }
}

TEST_F(AudioMixer, ZeroDbPassesSamplesUnchangedAndMonoFeedsBothChannels) {
    // With the stream at the mix rate and pitch 1, output frame i reads stream frame i, so the
    // values must match exactly. Any stray gain or interpolation would show.
    auto p = player(ramp(100));
    p->play();
    auto out = mix(100);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(out[size_t(2 * i)], float(i) / 100.0f);
        ASSERT_EQ(out[size_t(2 * i + 1)], float(i) / 100.0f);
    }
}

TEST_F(AudioMixer, StereoChannelsStaySeparate) {
    // Two interleaved frames, left 0.5 and right -0.25. Averaging the channels would give 0.125 on
    // both sides.
    auto s = AudioStream::from_pcm({0.5f, -0.25f, 0.5f, -0.25f}, 2, kRate);
    auto p = player(s);
    p->play();
    auto out = mix(2);
    EXPECT_EQ(out[0], 0.5f);
    EXPECT_EQ(out[1], -0.25f);
}

TEST_F(AudioMixer, SlowPitchInterpolatesLinearlyBetweenSamples) {
    auto p = player(ramp(8));
    p->set_pitch_scale(0.25);
    p->play();
    auto out = mix(8);
    // Positions 0, 0.25, ..., 1.75 of a ramp of step 1/8.
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(out[size_t(2 * i)], (i * 0.25) / 8.0, 1e-6) << i;
}

TEST_F(AudioMixer, PitchScaleIsClampedToAHundredth) {
    auto p = player(constant(0.5f, 1.0));
    for (double bad : {0.0, -3.0, kNaN}) {
        p->set_pitch_scale(bad);
        EXPECT_DOUBLE_EQ(p->get_pitch_scale(), 0.01);
    }
    // One second at the lowest pitch moves only 0.01 s through the stream, so the clamped value is
    // the one used for playback as well as the one reported.
    p->play();
    server.update(1.0);
    EXPECT_NEAR(p->get_playback_position(), 0.01, 1e-6);
}

// The end falls at seconds * kRate / pitch, whatever rate the stream itself has: 0.5 s at pitch
// 0.5 lasts 1 s, which is 44100 output frames.
struct EndCase {
    const char* name;
    double pitch;
    int stream_rate;
    double seconds;
    int64_t end_frame;  // output frames until the end
};

TEST_F(AudioMixer, EndSignalComesExactlyAtTheLastFrameForPitchAndRate) {
    const EndCase cases[] = {
        {"plain", 1.0, kRate, 1.0, 44100},
        {"pitch 2 halves the time", 2.0, kRate, 1.0, 22050},
        {"pitch 0.5 doubles it", 0.5, kRate, 0.5, 44100},
        {"half-rate stream resampled", 1.0, 22050, 1.0, 44100},
        {"half-rate stream at pitch 2", 2.0, 22050, 1.0, 22050},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AudioServer s;
        auto p = s.create_player();
        p->set_stream(constant(0.1f, c.seconds, c.stream_rate));
        p->set_pitch_scale(c.pitch);
        int ends = 0;
        p->finished.connect([&] { ++ends; });
        p->play();
        std::vector<float> buf(size_t(c.end_frame) * 2);
        // Stopping one frame short catches an end that comes early, and the single frame mixed
        // below catches one that comes late. An update of 0.0 adds no time and only delivers
        // pending ends.
        s.mix(buf.data(), int(c.end_frame - 1));
        s.update(0.0);
        EXPECT_EQ(ends, 0);
        EXPECT_TRUE(p->is_playing());
        s.mix(buf.data(), 1);
        EXPECT_EQ(ends, 0) << "ends are only announced by update()";
        s.update(0.0);
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(p->is_playing());
        s.update(1.0);
        EXPECT_EQ(ends, 1);
    }
}

TEST_F(AudioMixer, NullDeviceUpdateAdvancesSimulatedTimeFrameExactly) {
    // 735 frames per 1/60 s frame; a 0.5 s sound ends during the 30th update.
    auto p = player(constant(0.1f, 0.5));
    int ends = 0, at_update = -1;
    p->finished.connect([&] { ++ends; });
    p->play();
    for (int i = 1; i <= 60; ++i) {
        // The sound's 22050 frames are exactly 30 updates of 735. Truncating each update to 734
        // frames would push the end to update 31.
        server.update(1.0 / 60.0);
        if (ends && at_update < 0) at_update = i;
    }
    EXPECT_EQ(at_update, 30);
    EXPECT_EQ(ends, 1);
}

// Silence may not be used as a reason to skip a player: its position must keep moving, or finished
// would never arrive while a bus is turned down.
TEST_F(AudioMixer, SilentPlayersStillAdvanceAndEnd) {
    server.set_bus_volume_db("Effect", -kInf);
    auto p = player(constant(0.1f, 0.25));
    int ends = 0;
    p->finished.connect([&] { ++ends; });
    p->play();
    server.update(0.2);
    EXPECT_NEAR(p->get_playback_position(), 0.2, 1e-4);
    server.update(0.1);
    EXPECT_EQ(ends, 1);
}

TEST_F(AudioMixer, PauseKeepsPositionAndResumeContinuesFromIt) {
    const int n = kRate * 2;
    auto p = player(ramp(n));
    p->play();
    server.update(0.5);
    p->set_stream_paused(true);
    server.update(1.0);
    EXPECT_NEAR(p->get_playback_position(), 0.5, 1.0 / kRate);
    EXPECT_TRUE(p->is_playing());
    EXPECT_TRUE(p->get_stream_paused());
    for (float v : mix(128)) ASSERT_EQ(v, 0.0f);

    p->set_stream_paused(false);
    auto out = mix(1);
    // The ramp spans 2 s, so the sample at 0.5 s is 22050 / 88200 = 0.25.
    EXPECT_NEAR(out[0], 0.5 * kRate / n, 1e-6);  // the sample at 0.5 s
    server.update(0.25);
    // The single frame mixed above counts too, which is why the tolerance is two frames.
    EXPECT_NEAR(p->get_playback_position(), 0.75, 2.0 / kRate);
}

TEST_F(AudioMixer, PlayFromPositionAndSeek) {
    // A ramp of exactly one second makes each sample equal to its position in seconds.
    auto p = player(ramp(kRate));
    p->play(0.25);
    EXPECT_NEAR(mix(1)[0], 0.25, 1e-6);
    p->seek(0.5);
    EXPECT_NEAR(p->get_playback_position(), 0.5, 1e-9);
    EXPECT_NEAR(mix(1)[0], 0.5, 1e-6);

    // Seeking past the end of a one-shot ends it at the next update.
    int ends = 0;
    p->finished.connect([&] { ++ends; });
    p->seek(5.0);
    server.update(1.0 / 60.0);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(p->is_playing());
}

TEST_F(AudioMixer, LoopingPlayerWrapsAndNeverSignalsEnd) {
    auto p = player(constant(0.2f, 0.3));
    p->set_loop(true);
    int ends = 0;
    p->finished.connect([&] { ++ends; });
    p->play();
    for (int i = 0; i < 10; ++i) server.update(0.1);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(p->is_playing());
    EXPECT_NEAR(p->get_playback_position(), 0.1, 1e-6);  // 1.0 s into a 0.3 s loop
    for (float v : mix(64)) ASSERT_EQ(v, 0.2f);

    // The position is just past 0.1 s, so another 0.25 s crosses the 0.3 s mark. With the loop
    // off, that crossing now ends the sound.
    p->set_loop(false);
    server.update(0.25);
    EXPECT_EQ(ends, 1);
}

TEST_F(AudioMixer, StopOrRestartBeforeUpdateDropsThePendingEnd) {
    auto p = player(constant(0.1f, 0.01));
    int ends = 0;
    p->finished.connect([&] { ++ends; });
    std::vector<float> buf(2048 * 2);

    p->play();
    server.mix(buf.data(), 2048);  // ends inside the mix
    p->stop();
    server.update(0.0);
    EXPECT_EQ(ends, 0);

    p->play();
    server.mix(buf.data(), 2048);
    // Restarting must discard the end left by the earlier play, or the next update would report
    // the new one as finished.
    p->play();  // the new play is not over yet
    server.update(0.0);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(p->is_playing());
}

TEST_F(AudioMixer, FinishedHandlerMayRestartThePlayer) {
    auto p = player(constant(0.1f, 0.5));
    int ends = 0;
    p->finished.connect([&] {
        ++ends;
        p->play();
    });
    p->play();
    // The ends fall in updates 5 and 10, as each restart plays the full 0.5 s again; the eleventh
    // update leaves the third play under way.
    for (int i = 0; i < 11; ++i) server.update(0.1);
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(p->is_playing());
}

// Both sounds end within the same update. The handler of a runs first and releases b, so update()
// must cope with a player vanishing while it is still delivering ends, and b must not signal.
TEST_F(AudioMixer, FinishedHandlerMayFreeAnotherPlayerThatEndedToo) {
    auto a = player(constant(0.1f, 0.1));
    auto b = player(constant(0.1f, 0.1));
    int a_ends = 0, b_ends = 0;
    a->finished.connect([&] {
        ++a_ends;
        b.reset();
    });
    b->finished.connect([&] { ++b_ends; });
    a->play();
    b->play();
    server.update(0.2);
    EXPECT_EQ(a_ends, 1);
    EXPECT_EQ(b_ends, 0);
    EXPECT_EQ(server.player_count(), 1);
}

TEST_F(AudioMixer, SettingAStreamStopsThePlayer) {
    auto p = player(constant(0.1f, 1.0));
    p->play();
    server.update(0.3);
    p->set_stream(constant(0.2f, 1.0));
    EXPECT_FALSE(p->is_playing());
    EXPECT_EQ(p->get_playback_position(), 0.0);
    for (float v : mix(16)) ASSERT_EQ(v, 0.0f);
}

TEST_F(AudioMixer, PlayerWithoutStreamIgnoresPlay) {
    auto p = server.create_player();
    p->play();
    EXPECT_FALSE(p->is_playing());
    // Nothing is expected of this call except that it gets through a player with no stream.
    server.update(0.1);
}

TEST_F(AudioMixer, UnknownBusNamesPrintALineAndChangeNothing) {
    ConsoleCapture cap;
    server.set_bus_volume_db("Sfx", -10.0);
    EXPECT_EQ(cap.lines().size(), 1u);
    EXPECT_TRUE(cap.contains("Sfx"));
    cap.clear();
    server.set_bus_mute("Voices", true);
    EXPECT_EQ(cap.lines().size(), 1u);
    cap.clear();
    auto p = player(constant(0.5f, 0.1), "Nowhere");
    EXPECT_EQ(cap.lines().size(), 1u);
    EXPECT_EQ(p->get_bus(), "Master");
    // The rejected names must not have fallen through to a real bus, so all five still read 0 dB.
    for (const char* bus : {"Master", "Music", "Noise", "Effect", "Jingle"}) EXPECT_EQ(server.get_bus_volume_db(bus), 0.0);
    server.set_bus_volume_db("Music", -12.5);
    EXPECT_EQ(server.get_bus_volume_db("Music"), -12.5);
}

TEST_F(AudioMixer, FreedPlayersLeaveTheMixer) {
    auto a = player(constant(0.5f, 1.0));
    a->play();
    EXPECT_EQ(server.player_count(), 1);
    // Releasing the last reference is enough to remove a player, even in mid-play, so the server
    // must not keep it alive.
    a.reset();
    EXPECT_EQ(server.player_count(), 0);
    for (float v : mix(32)) ASSERT_EQ(v, 0.0f);
}

TEST_F(AudioMixer, StreamsRejectBadLayoutsAndScrubNonFiniteSamples) {
    // The rejected layouts in turn: too few samples for one frame of three channels, a stereo
    // stream ending in half a frame, no samples at all, and a rate of zero.
    EXPECT_EQ(AudioStream::from_pcm({0.1f, 0.2f}, 3, kRate), nullptr);
    EXPECT_EQ(AudioStream::from_pcm({0.1f, 0.2f, 0.3f}, 2, kRate), nullptr);
    EXPECT_EQ(AudioStream::from_pcm({}, 1, kRate), nullptr);
    EXPECT_EQ(AudioStream::from_pcm({0.1f}, 1, 0), nullptr);
    // NaN becomes 0 and the infinities become full scale of their sign. The mono stream fills both
    // channels, so its samples appear at the even indices.
    auto s = AudioStream::from_pcm({float(kNaN), float(kInf), -float(kInf), 0.5f}, 1, kRate);
    ASSERT_NE(s, nullptr);
    auto p = player(s);
    p->play();
    auto out = mix(4);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[2], 1.0f);
    EXPECT_EQ(out[4], -1.0f);
    EXPECT_EQ(out[6], 0.5f);
}

TEST(AudioDevice, RealDeviceMixesOnItsThreadAndSignalsOnUpdate) {
    // The last argument of 0 keeps a driver already chosen in the environment; the dummy driver is
    // only the default.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    AudioServer server;
    {
        ConsoleCapture quiet;
        if (!server.init(false)) GTEST_SKIP() << "no SDL audio driver here";
    }
    ASSERT_FALSE(server.is_null_device());
    auto p = server.create_player();
    p->set_stream(constant(0.1f, 0.05));
    // A plain int will do although the device mixes on another thread, because finished is emitted
    // inside update(), on this one.
    int ends = 0;
    p->finished.connect([&] { ++ends; });
    p->play();
    // The sound lasts 0.05 s of real time. The deadline turns a device that never gets there into
    // a failed check instead of a hang.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ends == 0 && std::chrono::steady_clock::now() < until) {
        server.update(1.0);  // on a device, update never mixes by itself
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(p->is_playing());
    server.shutdown();
    EXPECT_TRUE(server.is_null_device());
}

}  // namespace
