// The sound table as shipped, and the sounds the build made for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioServer.h"
#include "engine/audio/Loudness.h"

using namespace mv;
namespace fs = std::filesystem;

namespace {

nlohmann::json load_table() {
    std::ifstream in(fs::path(MIRAVEL_SOURCE_DIR) / "res/Audio/audio_db.json");
    if (!in) return nullptr;
    return nlohmann::json::parse(in, nullptr, false);
}

// Every sample of a file: the mixer streams music, these checks read all of it.
std::shared_ptr<AudioStream> decoded_whole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return AudioStream::decode(bytes.data(), bytes.size());
}

std::vector<std::string> paths_of(const nlohmann::json& entry) {
    std::vector<std::string> out;
    const auto& p = entry["path"];
    if (p.is_string()) out.push_back(p.get<std::string>());
    if (p.is_array())
        for (const auto& x : p)
            if (x.is_string()) out.push_back(x.get<std::string>());
    return out;
}

bool is_music(const std::string& type) { return type == "bgmusic" || type == "music" || type == "background"; }

class AudioDb : public ::testing::Test {
protected:
    void SetUp() override {
        table = load_table();
        ASSERT_TRUE(table.is_object()) << "res/Audio/audio_db.json must be a JSON object";
    }
    nlohmann::json table;
};

TEST_F(AudioDb, EveryEntryIsWellFormed) {
    const std::set<std::string> types = {"effect", "bgmusic", "noise", "jingle", "music", "background"};
    for (auto it = table.begin(); it != table.end(); ++it) {
        SCOPED_TRACE(it.key());
        const auto& e = it.value();
        ASSERT_TRUE(e.is_object());
        ASSERT_TRUE(e.contains("type") && e["type"].is_string());
        EXPECT_TRUE(types.count(e["type"].get<std::string>())) << e["type"];
        ASSERT_TRUE(e.contains("path"));
        const auto& p = e["path"];
        ASSERT_TRUE(p.is_string() || (p.is_array() && !p.empty()));
        EXPECT_EQ(paths_of(e).size(), p.is_string() ? 1u : p.size()) << "every path is text";
        for (const char* key : {"volume", "volume_variation", "speed", "speed_variation"})
            if (e.contains(key)) {
                EXPECT_TRUE(e[key].is_number()) << key;
            }
        if (e.contains("volume") && e["volume"].is_number()) {
            EXPECT_GT(e["volume"].get<double>(), 0.0);
            EXPECT_LE(e["volume"].get<double>(), 150.0);
        }
        for (const auto& path : paths_of(e)) {
            EXPECT_EQ(path.rfind("Audio/", 0), 0u) << path << " is resource-relative";
            EXPECT_EQ(path.find(".."), std::string::npos) << path;
        }
    }
}

TEST_F(AudioDb, HasEveryTitleTheGamePlays) {
    std::vector<std::string> titles = {
        "arrowbutton", "batikpress", "bikewheel", "cancelmenu", "chooseclick", "clickmain", "clicktoggle",
        "closepanel", "conveyerbelt", "cookingtimer", "cookingtimerlong", "cutsheet", "dialogue", "dragit",
        "dragmirror", "dropinthehotpot", "dropit", "eraseitem", "eventappears", "fireup", "firedown",
        "frogclick", "fullrow", "getcooked", "getinsect", "getnewfrog", "harvest", "launchfire", "openmenu",
        "placeitem", "pshh", "purchaseconfirm", "roulette", "springdown", "springup", "startcooking",
        "startstove", "takefromshelves", "turnpage", "tutoappears"};
    std::vector<std::string> music = {"cutscene1", "cutscene2", "cutscene3"};
    for (int i = 1; i <= 12; ++i) music.push_back("song" + std::to_string(i));
    for (const auto& t : titles) EXPECT_TRUE(table.contains(t)) << t;
    for (const auto& t : music) {
        ASSERT_TRUE(table.contains(t)) << t;
        EXPECT_EQ(table[t]["type"], "bgmusic") << t;
    }
    // Jingles are routed but stay silent, so nothing meant to be heard may be one.
    for (auto it = table.begin(); it != table.end(); ++it) EXPECT_NE(it.value()["type"], "jingle") << it.key();
}

TEST_F(AudioDb, EveryListedFileWasGeneratedAndPlays) {
    AudioServer server;
    for (auto it = table.begin(); it != table.end(); ++it) {
        const std::string type = it.value()["type"].get<std::string>();
        std::vector<std::shared_ptr<AudioStream>> variations;
        for (const auto& rel : paths_of(it.value())) {
            SCOPED_TRACE(it.key() + ": " + rel);
            const fs::path file = fs::path(MIRAVEL_RES_DIR) / rel;
            ASSERT_TRUE(fs::exists(file));
            ASSERT_NE(server.load(file.string()), nullptr);
            auto s = decoded_whole(file);
            ASSERT_NE(s, nullptr);
            if (!is_music(type)) {
                EXPECT_GE(s->length(), 0.04);
                EXPECT_LE(s->length(), 1.6);
            }
            float peak = 0.0f;
            for (float v : s->samples()) peak = std::max(peak, std::fabs(v));
            EXPECT_GT(peak, 0.1f) << "audible";
            EXPECT_LT(peak, 0.99f) << "no clipping";
            const auto& d = s->samples();
            if (!is_music(type)) {
                // Faded at both ends, so starting or cutting it never clicks.
                EXPECT_LT(std::fabs(d.front()), 0.02f);
                EXPECT_LT(std::fabs(d.back()), 0.02f);
            }
            variations.push_back(s);
        }
        for (size_t i = 1; i < variations.size(); ++i)
            EXPECT_NE(variations[i]->samples(), variations[0]->samples()) << it.key() << " variation " << i;
    }
}

double loudness_of(const AudioStream& s) {
    return integrated_loudness(s.samples().data(), size_t(s.frame_count()), s.channels(), s.sample_rate());
}

double rms_db(const AudioStream& s, int64_t from, int64_t frames, int channel) {
    double sum = 0.0;
    for (int64_t i = 0; i < frames; ++i) {
        const double v = s.sample((from + i) % s.frame_count(), channel);
        sum += v * v;
    }
    return 10.0 * std::log10(std::max(sum / double(frames), 1e-12));
}

// The music is played for hours: long loops, full quality, one loudness, and a
// join from the end back to the start that the ear cannot find.
TEST_F(AudioDb, MusicIsLongStereoLoopsAtOneLoudness) {
    int titles = 0;
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (!is_music(it.value()["type"].get<std::string>())) continue;
        for (const auto& rel : paths_of(it.value())) {
            SCOPED_TRACE(it.key() + ": " + rel);
            auto s = decoded_whole(fs::path(MIRAVEL_RES_DIR) / rel);
            ASSERT_NE(s, nullptr);
            ++titles;
            EXPECT_GE(s->length(), 60.0);
            EXPECT_LE(s->length(), 150.0);
            EXPECT_EQ(s->channels(), 2);
            EXPECT_EQ(s->sample_rate(), 44100);
            EXPECT_NEAR(loudness_of(*s), -18.0, 2.0) << "LUFS";

            const int64_t n = s->frame_count();
            const int64_t ms10 = s->sample_rate() / 100;
            ASSERT_GT(n, 100 * ms10);
            for (int c = 0; c < s->channels(); ++c) {
                // No step: the jump across the join is no bigger than the steps
                // the music itself takes on either side of it.
                float local = 0.0f;
                for (int64_t i = n - ms10; i < n - 1; ++i)
                    local = std::max(local, std::fabs(s->sample(i + 1, c) - s->sample(i, c)));
                for (int64_t i = 0; i < ms10; ++i)
                    local = std::max(local, std::fabs(s->sample(i + 1, c) - s->sample(i, c)));
                EXPECT_LE(std::fabs(s->sample(0, c) - s->sample(n - 1, c)), 1.5f * local + 0.002f) << "channel " << c;
                // No hole and no lurch: the music sounds on both sides of the
                // join, at levels close to each other (a padded end would go
                // quiet, a loop cut mid-phrase would jump in level).
                const double before = rms_db(*s, n - 40 * ms10, 40 * ms10, c);
                const double after = rms_db(*s, 0, 40 * ms10, c);
                EXPECT_GT(before, -40.0) << "channel " << c;
                EXPECT_GT(after, -40.0) << "channel " << c;
                EXPECT_NEAR(before, after, 8.0) << "channel " << c;
            }
        }
    }
    EXPECT_EQ(titles, 15);
}

// Share of a sound's energy above `hz` (a second-order high pass): hiss and
// shrill partials, which tire the ear long before they read as loud.
double share_above(const AudioStream& s, double hz) {
    const double w = 2.0 * M_PI * hz / s.sample_rate(), alpha = std::sin(w) / (2.0 * 0.7071);
    const double a0 = 1.0 + alpha;
    const double b0 = (1.0 + std::cos(w)) / 2.0 / a0, b1 = -(1.0 + std::cos(w)) / a0, b2 = b0;
    const double a1 = -2.0 * std::cos(w) / a0, a2 = (1.0 - alpha) / a0;
    double all = 0.0, high = 0.0;
    for (int c = 0; c < s.channels(); ++c) {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (int64_t i = 0; i < s.frame_count(); ++i) {
            const double x = s.sample(i, c);
            const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            all += x * x;
            high += y * y;
        }
    }
    return all > 0.0 ? high / all : 0.0;
}

// At the volume the table plays them, effects sit in one band around the music
// (played at -18 LUFS and 75 %): none leaps out over it, none drowns under it,
// and none is mostly hiss.
TEST_F(AudioDb, EffectsShareOneLoudnessRange) {
    AudioServer server;
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (is_music(it.value()["type"].get<std::string>())) continue;
        const double volume = it.value().value("volume", 100.0);
        for (const auto& rel : paths_of(it.value())) {
            SCOPED_TRACE(it.key() + ": " + rel);
            auto s = server.load((fs::path(MIRAVEL_RES_DIR) / rel).string());
            ASSERT_NE(s, nullptr);
            const double played = loudness_of(*s) + 20.0 * std::log10(volume / 100.0);
            EXPECT_GE(played, -29.0) << "LUFS as played";
            EXPECT_LE(played, -14.0) << "LUFS as played";
            // The part above 5 kHz stays under the music's own level (-20.5 as played).
            EXPECT_LE(played + 10.0 * std::log10(std::max(share_above(*s, 5000.0), 1e-9)), -22.0) << "hiss";
        }
    }
}

}  // namespace
