/*
 * Checks how sounds are picked, pooled, faded, looped and muted, using short generated WAV files
 * and a small table in a temporary folder. The fixture writes these files before it creates the
 * engine, because the engine reads its table on creation. A test plays a title by name, gets an id
 * or -1, moves game time on by hand and then looks at the player behind that id. Effects come from
 * a pool and lose their id at their end, while music uses two players that trade places after each
 * crossfade. The mixer and the resource folder are shared by the whole program, so what is changed
 * there is set back.
 */
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "engine/audio/AudioServer.h"
#include "engine/core/Console.h"
#include "game/core/AudioEngine.h"
#include "tests/game/GameFixture.h"

using namespace miravel;
using miravel::test::GameFixture;

namespace {

// 16-bit mono PCM of `seconds` of a quiet tone.
void write_wav(const std::string& path, double seconds) {
    const int rate = 22050;
    // The fraction is dropped: 0.25 s at 22050 gives 5512 samples.
    const uint32_t frames = static_cast<uint32_t>(seconds * rate);
    std::ofstream f(path, std::ios::binary);
    // The bytes go out in the machine's own order, which has to be little-endian for a valid WAV
    // file.
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The size counts everything after this field: 36 more header bytes and 2 bytes per sample.
    // For 5512 samples this is 36 + 11024 = 11060.
    u32(36 + frames * 2);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(frames * 2);
    // A ramp over 50 samples that climbs to 4900 and starts again, 441 times a second, far below
    // the 16-bit limit of 32767.
    for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>((i % 50) * 100));
}

class AudioEngineTest : public GameFixture {
protected:
    std::string res;
    mv::Ref<AudioEngine> engine;

    void SetUp() override {
        GameFixture::SetUp();
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/miravel-audio-XXXXXX";
        res = mkdtemp(tmpl);
        std::filesystem::create_directories(res + "/Audio");
        write_wav(res + "/Audio/a.wav", 0.25);
        write_wav(res + "/Audio/b.wav", 0.25);
        write_wav(res + "/Audio/songA.wav", 3.0);
        write_wav(res + "/Audio/songB.wav", 3.0);
        std::ofstream(res + "/Audio/audio_db.json") << R"({
            "click": {"path": "Audio/a.wav", "type": "effect", "volume": 50},
            "pair": {"path": ["Audio/a.wav", "Audio/b.wav"], "type": "effect"},
            "single": {"path": ["Audio/b.wav"], "type": "noise"},
            "wild": {"path": "Audio/a.wav", "type": "effect", "volume": 10, "volume_variation": 5000,
                     "speed": 1, "speed_variation": 0},
            "broken": {"path": [], "type": "effect"},
            "odd": {"path": "Audio/a.wav", "type": "ringtone"},
            "ding": {"path": "Audio/a.wav", "type": "jingle"},
            "songA": {"path": "Audio/songA.wav", "type": "bgmusic"},
            "songB": {"path": "Audio/songB.wav", "type": "bgmusic", "volume": 50}
        })";
        mv::Files::set_res_dir(res);
        engine = tree->root()->create_child<AudioEngine>();
        // A fixed seed makes the random choices the same in every run, so the volume test below
        // gives a steady result.
        engine->rng.seed(7);
    }
    void TearDown() override {
        // The resource folder is global, so it is pointed back at the real one before the
        // temporary one is deleted.
        mv::Files::set_res_dir(MIRAVEL_RES_DIR);
        std::filesystem::remove_all(res);
        GameFixture::TearDown();
    }
    // Gives null for an id the engine does not know.
    mv::AudioPlayer* player(int id) {
        auto it = engine->existing_audio_ids.find(id);
        return it == engine->existing_audio_ids.end() ? nullptr : it->second;
    }
    // Expects an id that is still known, since the player is used without a check. The comparison
    // works because loading the same path again gives the same stream; anything other than a.wav
    // counts as "b".
    std::string stream_of(int id) {
        auto s = player(id)->get_stream();
        return s == mv::audio().load(res + "/Audio/a.wav") ? "a" : "b";
    }
};

}  // namespace

TEST_F(AudioEngineTest, UnknownTitlesBadPathsAndTypesPlayNothing) {
    // This sound starts first so that the end of the test can show that the failed calls did not
    // disturb it.
    int running = engine->play("click");
    struct Case { const char* title; const char* message; };
    const Case cases[] = {{"nope", "AudioHandler error: \"nope\" not found in database"},
                          {"broken", "invalid path type"},
                          {"odd", "unknown audio type \"ringtone\""}};
    for (const Case& c : cases) {
        mv::ConsoleCapture cap;
        EXPECT_EQ(engine->play(c.title), -1) << c.title;
        EXPECT_TRUE(cap.contains(c.message)) << c.title;
    }
    EXPECT_EQ(engine->play("broken"), -1);  // and later too
    EXPECT_TRUE(engine->is_active(running));
    EXPECT_TRUE(player(running)->is_playing());
}

TEST_F(AudioEngineTest, VariationsAlternateAndSingleListsActAsOnePath) {
    // Empty at first, so the first pick always passes; after that, a repeat in any of the eight
    // plays fails.
    std::string last;
    for (int i = 0; i < 8; ++i) {
        int id = engine->play("pair");
        std::string now = stream_of(id);
        EXPECT_NE(now, last) << i;
        last = now;
    }
    // Never repeating a variation cannot hold for a list of one, which has to return its only path
    // each time.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(stream_of(engine->play("single")), "b");
}

TEST_F(AudioEngineTest, VolumeAndSpeedLimits) {
    // A variation of 5000 around a volume of 10 often draws values at or below zero, whose
    // logarithm is not finite. They have to end at the silence floor, and the 40 draws make sure
    // that this case really occurs.
    bool saw_silence = false;
    for (int i = 0; i < 40; ++i) {
        mv::AudioPlayer* p = player(engine->play("wild"));
        EXPECT_TRUE(std::isfinite(p->get_volume_db()));
        EXPECT_GE(p->get_volume_db(), mv::AudioServer::kSilenceDb);
        if (p->get_volume_db() <= mv::AudioServer::kSilenceDb) saw_silence = true;
        EXPECT_DOUBLE_EQ(p->get_pitch_scale(), 0.01);
    }
    EXPECT_TRUE(saw_silence);
    // Half volume, 50 percent, is about -6.02 dB.
    EXPECT_NEAR(player(engine->play("click"))->get_volume_db(), 20 * std::log10(0.5), 1e-9);
}

TEST_F(AudioEngineTest, PlayersArePooledAndRecycledAtTheirEnd) {
    int a = engine->play("click");
    int b = engine->play("click");
    EXPECT_NE(player(a), player(b));
    // Two clicks at the same moment need a player each. Both files last 0.25 s, so after the next
    // half second both players are idle again and the pool need not grow for the two sounds that
    // follow.
    EXPECT_EQ(engine->pooled_player_count(), 2u);
    run_for(0.5);
    EXPECT_FALSE(engine->is_active(a));
    EXPECT_FALSE(engine->is_active(b));
    EXPECT_EQ(engine->available_players.size(), 2u);
    engine->play("click");
    int jingle = engine->play("ding");  // jingles sound and come back like effects
    EXPECT_EQ(engine->pooled_player_count(), 2u);
    // The player that once served this id may by now carry one of the two new sounds, so stopping
    // by an old id must not reach it.
    engine->stop(a);  // already ended: nothing happens
    run_for(0.5);
    EXPECT_FALSE(engine->is_active(jingle));
    EXPECT_EQ(engine->available_players.size(), 2u);
}

TEST_F(AudioEngineTest, MusicCrossfadesAndResumesWhereItWasLeft) {
    int a = engine->play("songA");
    run_for(1.0);
    EXPECT_FALSE(engine->crossfading());
    mv::AudioPlayer* p0 = engine->background_music_players[0].get();
    EXPECT_EQ(p0, player(a));
    EXPECT_NEAR(p0->get_volume_db(), 0.0, 1e-9);
    run_for(0.5);
    const double left_at = p0->get_playback_position();
    EXPECT_NEAR(left_at, 1.5, 0.05);

    engine->play("songB");
    run_for(0.5);
    EXPECT_TRUE(engine->crossfading());
    // During the fade player 0 is still the outgoing songA, halfway down at about -25 dB. The two
    // trade places only when the fade ends, so index 0 has to be read again and a pointer kept
    // from before would show the wrong title.
    EXPECT_NEAR(engine->background_music_players[0]->get_volume_db(), -25.0, 1.0);
    run_for(0.6);
    EXPECT_FALSE(engine->crossfading());
    EXPECT_NEAR(engine->background_music_players[0]->get_volume_db(), 20 * std::log10(0.5), 1e-9);
    EXPECT_TRUE(engine->is_active(a));  // a music id stays known

    engine->play("songA");
    // songA fades in on player 1 and starts from 1.5 s, where it stood when songB was requested,
    // not from where it had got to by the end of that fade.
    EXPECT_NEAR(engine->background_music_players[1]->get_playback_position(), left_at, 0.05);
}

// A zone's title is preloaded while the loading screen shows. Played before its decode is
// done, the title on air goes on at full volume; once it is ready the crossfade runs as ever,
// with the preloaded samples.
TEST_F(AudioEngineTest, APreloadedTitleStartsOnceDecodedAndTheTitleOnAirGoesOnMeanwhile) {
    // Four minutes of sound give the decoder enough work that the request below can arrive before
    // it is done.
    write_wav(res + "/Audio/songL.wav", 240.0);
    // The engine has already read its table, so the new title is added to the loaded one directly.
    engine->audio_db["songL"] = mv::Dictionary{{"path", "Audio/songL.wav"}, {"type", "bgmusic"}};
    const std::string path = res + "/Audio/songL.wav";
    engine->play("songA");
    run_for(1.5);
    mv::AudioPlayer* onair = engine->background_music_players[0].get();
    const auto songA = onair->get_stream();

    engine->preload("songL");
    const int id = engine->play("songL");
    // The request counts as accepted although nothing is heard of it yet: it gets a valid id, and
    // the music title changes at once.
    EXPECT_GE(id, 0);
    EXPECT_EQ(engine->background_music_title, "songL");
    int waited = 0;
    while (mv::audio().is_loading(path) && waited < 5000) {
        EXPECT_EQ(engine->background_music_players[0]->get_stream(), songA);
        EXPECT_TRUE(engine->background_music_players[0]->is_playing());
        EXPECT_FALSE(engine->crossfading());
        tree->advance(1.0 / 60.0);
        // The decoder needs real time, while advance only moves game time. Without the sleep the
        // 5000 rounds could be used up before the decode is done.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++waited;
    }
    ASSERT_FALSE(mv::audio().is_loading(path));
    // Read just before the frame that starts the fade, so it is at most about 1/60 s short of the
    // stored position, well within the 0.05 allowed below.
    const double left = engine->background_music_players[0]->get_playback_position();
    tree->advance(1.0 / 60.0);
    EXPECT_TRUE(engine->crossfading()) << "the first frame after the decode starts the fade";
    run_for(1.1);
    EXPECT_FALSE(engine->crossfading());
    mv::AudioPlayer* now = engine->background_music_players[0].get();
    EXPECT_EQ(now->get_stream(), mv::audio().load(path)) << "the preloaded samples, decoded once";
    EXPECT_TRUE(now->is_playing());
    EXPECT_NEAR(now->get_volume_db(), 0.0, 1e-9);

    // Back to songA: it resumes where it was when songL took over, not where it was asked to.
    engine->play("songA");
    EXPECT_NEAR(engine->background_music_players[1]->get_playback_position(), left, 0.05);
}

TEST_F(AudioEngineTest, RequestDuringCrossfadeFinishesTheRunningOne) {
    engine->play("songA");
    run_for(0.3);
    engine->play("songB");
    // Both waits are shorter than the fade of one second, so songB is still fading in when songA
    // is asked for again.
    run_for(0.3);
    engine->play("songA");
    // songB took player 0 at once; songA fades in on player 1.
    EXPECT_EQ(engine->background_music_players[0]->get_stream(), mv::audio().load(res + "/Audio/songB.wav"));
    EXPECT_EQ(engine->background_music_players[1]->get_stream(), mv::audio().load(res + "/Audio/songA.wav"));
    run_for(1.1);
    // After this fade the players have traded places once more: songA is on player 0 and the one
    // that held songB is silent.
    EXPECT_EQ(engine->background_music_players[0]->get_stream(), mv::audio().load(res + "/Audio/songA.wav"));
    EXPECT_FALSE(engine->background_music_players[1]->is_playing());
}

TEST_F(AudioEngineTest, MusicLoopsAtItsEnd) {
    engine->play("songA");
    run_for(3.5);
    mv::AudioPlayer* p0 = engine->background_music_players[0].get();
    EXPECT_TRUE(p0->is_playing());
    EXPECT_LT(p0->get_playback_position(), 1.0);
}

TEST_F(AudioEngineTest, MusicLoopsWithoutAGap) {
    // Music files are written to loop seamlessly, so the mixer must wrap on the
    // very sample after the end rather than wait for the game's next frame.
    // Frames of 17.3 ms put the end of the 3 s song 10 ms before a frame ends.
    engine->play("songA");
    const double dt = 0.0173;
    const int frames = 203;
    for (int i = 0; i < frames; ++i) tree->advance(dt);
    mv::AudioPlayer* p0 = engine->background_music_players[0].get();
    EXPECT_TRUE(p0->is_playing());
    // 203 frames of 0.0173 s make 3.5119 s, so the song has to stand at 0.5119 s. A wrap that
    // waited for the end of the frame would be about 10 ms behind, ten times the tolerance.
    EXPECT_NEAR(p0->get_playback_position(), frames * dt - 3.0, 1.0 / 1000);
}

TEST_F(AudioEngineTest, BusVolumesInPercent) {
    engine->set_bus_volume("Effect", 100);  // the mixer is program-wide: start from a known state
    struct Case { double percent; double db; };
    // 70 percent is about -3.1 dB. Zero and negative values have no finite logarithm and have to
    // give the silence floor.
    for (const Case& c : {Case{100, 0}, Case{70, 20 * std::log10(0.7)}, Case{0, mv::AudioServer::kSilenceDb},
                          Case{-5, mv::AudioServer::kSilenceDb}}) {
        engine->set_bus_volume("Music", c.percent);
        EXPECT_NEAR(mv::audio().get_bus_volume_db("Music"), c.db, 1e-9) << c.percent;
    }
    // Four changes to the music bus must leave the effect bus where it was set at the start.
    EXPECT_NEAR(mv::audio().get_bus_volume_db("Effect"), 0.0, 1e-9);
    engine->set_bus_volume("Music", 100);
}

TEST_F(AudioEngineTest, MuteKeepsPositionsAndUnmuteResumes) {
    int id = engine->play("songA");
    run_for(1.2);
    engine->mutesound();
    const double at = player(id)->get_playback_position();
    run_for(1.0);
    // A second of game time passes while muted and the position must not move. Afterwards it goes
    // on from there, to about 1.7 s, so the 3 s song does not wrap during the test.
    EXPECT_NEAR(player(id)->get_playback_position(), at, 1e-6);
    engine->unmutesound();
    run_for(0.5);
    EXPECT_NEAR(player(id)->get_playback_position(), at + 0.5, 0.05);
}

TEST_F(AudioEngineTest, MissingOrBrokenTableLeavesItEmpty) {
    struct Case { const char* content; const char* message; };
    for (const Case& c : {Case{nullptr, "audio json not loaded"}, Case{"{ not json", "AudioHandler JSON parsing error"}}) {
        std::filesystem::remove(res + "/Audio/audio_db.json");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the engine below reads it. In the first round there is no content and the file stays
        // missing.
        if (c.content) std::ofstream(res + "/Audio/audio_db.json") << c.content;
        // The capture has to start before the engine is created, because the message comes while
        // the table is being read.
        mv::ConsoleCapture cap;
        auto* e = tree->root()->create_child<AudioEngine>();
        EXPECT_TRUE(e->audio_db.empty());
        EXPECT_TRUE(cap.contains(c.message));
        EXPECT_EQ(e->play("click"), -1);
    }
}
