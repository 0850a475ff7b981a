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

using namespace mv;
namespace fs = std::filesystem;

namespace {

nlohmann::json load_table() {
    std::ifstream in(fs::path(MIRAVEL_SOURCE_DIR) / "res/Audio/audio_db.json");
    if (!in) return nullptr;
    return nlohmann::json::parse(in, nullptr, false);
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
            auto s = server.load(file.string());
            ASSERT_NE(s, nullptr);
            if (is_music(type)) {
                EXPECT_GE(s->length(), 7.9);
                EXPECT_LE(s->length(), 16.5);
            } else {
                EXPECT_GE(s->length(), 0.04);
                EXPECT_LE(s->length(), 1.6);
            }
            float peak = 0.0f;
            for (float v : s->samples()) peak = std::max(peak, std::fabs(v));
            EXPECT_GT(peak, 0.1f) << "audible";
            EXPECT_LT(peak, 0.99f) << "no clipping";
            const auto& d = s->samples();
            if (is_music(type)) {
                // A loop joins its end to its start without a jump.
                EXPECT_LT(std::fabs(d.back() - d.front()), 0.08f);
            } else {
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

}  // namespace
