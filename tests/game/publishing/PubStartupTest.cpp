// The publishing layer's start-up frame by frame, its settings and the player id.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "engine/core/Console.h"
#include "engine/io/ConfigFile.h"
#include "engine/io/Files.h"
#include "game/publishing/PubUUID.h"
#include "tests/game/publishing/PubScripted.h"

using namespace miravel;
using miravel::test::PubFixture;

namespace {

// Runs the start-up one frame at a time against scripted plugins and checks which step has been
// taken and what is handed out so far. The steps go from consent through analytics, the facade and
// the ad service to the first load, and each waits for the one before. The other tests cover how
// local values are laid over the shipped settings and how the player id is made, stored and
// replaced. These local values give the scripted plugins recognisable ids to receive.
const std::string kLocal =
    "[SettingConfigs]\ngravity_access_token=\"tok-G\"\ntobid_app_id=\"app-T\"\n"
    "tobid_reward_placement_id=\"place-T\"\nappSecret=\"s3cr3t-value\"\n";

struct StepState {
    bool privacy, gravity, track, ads, complete;
};

class PubStartupTest : public PubFixture {
protected:
    StepState state() {
        // The values are matched to the fields by position, so this order must stay the same as in
        // StepState.
        return {pub().privacy_taken(), pub().gravity_taken(), pub().track_taken(), pub().ads_taken(),
                pub().isInitComplete()};
    }
};

// A missing or unreadable resource is treated like the flag itself. Completion comes without any
// step being run, so the facade and the ad handler stay null even though isInitComplete is true.
TEST_F(PubStartupTest, DevelopmentModeCompletesOnTheFirstFrameAndHandsOutNothing) {
    struct Case {
        const char* what;
        const std::string* resource;
    };
    const std::string dev = "[SettingConfigs]\nisDevMode=true\n";
    const std::string garbage = "this is not a settings file";
    for (const Case& c : {Case{"flag set", &dev}, Case{"no resource", nullptr}, Case{"unreadable", &garbage}}) {
        SCOPED_TRACE(c.what);
        // A new set of singletons gives each case a layer that has not completed yet; the plugin
        // is set afterwards because pub() then refers to the new one.
        Singletons::install(*tree);
        publishsettings().load_texts(c.resource, "");
        EXPECT_TRUE(publishsettings().is_dev_mode());
        auto p = std::make_unique<test::ScriptedPrivacy>();
        test::ScriptedPrivacy* priv = p.get();
        pub().privacy_child()->set_plugin(std::move(p));
        EXPECT_FALSE(pub().isInitComplete());
        frame();
        EXPECT_TRUE(pub().isInitComplete());
        // The extra frames show that no step starts late, after completion has been reported.
        for (int i = 0; i < 10; ++i) frame();
        EXPECT_EQ(priv->shown, 0) << "no consent asked";
        EXPECT_EQ(pubmanager()->get_data_track(), nullptr);
        EXPECT_EQ(pubmanager()->get_tobid_handler(), nullptr);
    }
}

TEST_F(PubStartupTest, AMissingResourceSaysSoOnceAndTurnsDevelopmentModeOn) {
    mv::ConsoleCapture console;
    publishsettings().load_texts(nullptr, kLocal);
    EXPECT_TRUE(publishsettings().is_dev_mode());
    EXPECT_FALSE(publishsettings().is_config_loaded());
    EXPECT_EQ(publishsettings().get_app_secret(), "") << "local values need the shipped resource";
    int lines = 0;
    // Each comparison adds 1 for a matching line and 0 otherwise, so a message printed twice is
    // caught as well as a missing one.
    for (const auto& l : console.lines()) lines += l.find("development mode") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(PubStartupTest, ConsentGivenBeforeTheFirstPollStillTakesItsFrameThenOneStepAFrame) {
    script(kLocal);
    privacy->accepted = true;  // already answered
    // The id is read before the first frame, so the init and load calls below can be compared with
    // it.
    const std::string puid = pub().get_puid();
    // Frame by frame: the step each frame takes, and nothing handed out before the end.
    const std::vector<StepState> expected = {
        {true, false, false, false, false},  // consent asked
        {true, true, false, false, false},   // analytics started
        {true, true, true, false, false},    // facade taken
        {true, true, true, true, false},     // ads started
        {true, true, true, true, false},     // first ad loading
        {true, true, true, true, true},      // complete
    };
    // Rows four and five have the same flags: the fifth frame only asks for the first ad, which
    // shows up in the recorded ad calls and not in the state.
    for (size_t f = 0; f < expected.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        frame();
        const StepState s = state();
        EXPECT_EQ(s.privacy, expected[f].privacy);
        EXPECT_EQ(s.gravity, expected[f].gravity);
        EXPECT_EQ(s.track, expected[f].track);
        EXPECT_EQ(s.ads, expected[f].ads);
        EXPECT_EQ(s.complete, expected[f].complete);
        if (!s.complete) {
            EXPECT_EQ(pubmanager()->get_data_track(), nullptr) << "a facade asked before the end answers nothing";
            EXPECT_EQ(pubmanager()->get_tobid_handler(), nullptr);
        }
    }
    EXPECT_EQ(privacy->shown, 1);
    ASSERT_EQ(gravity->calls.size(), 1u);
    // The fields are token, id, name, channel and sync, so the name is sent empty and sync is off.
    EXPECT_EQ(gravity->calls[0], "init tok-G|" + puid + "||local|0");
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"init app-T", "load place-T|" + puid}));
    EXPECT_EQ(pubmanager()->get_data_track(), pub().track_child());
    EXPECT_EQ(pubmanager()->get_tobid_handler(), pub().ads_child());
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(privacy->shown, 1) << "asked once in the run";
}

// Each block runs far more frames than the step needs, so a step that does not move is really
// waiting. Releasing one flag at a time shows which answer each step depends on.
TEST_F(PubStartupTest, EachWaitHoldsItsStepUntilTheServiceAnswers) {
    script(kLocal);
    gravity->init_at_once = false;
    ads->init_at_once = false;
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_TRUE(pub().privacy_taken());
    EXPECT_FALSE(pub().gravity_taken()) << "no analytics before consent";
    privacy->accepted = true;
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_TRUE(pub().gravity_taken());
    EXPECT_FALSE(pub().track_taken()) << "waits for analytics";
    gravity->initialized = true;
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_TRUE(pub().ads_taken());
    // The one call is the init; the load must not join it while the service reports itself as not
    // started.
    EXPECT_EQ(ads->calls.size(), 1u) << "no load before the ad service is up";
    ads->initialized = true;
    // One frame sends the first load and the next one completes, as in the last two rows of the
    // frame table.
    frame();
    frame();
    EXPECT_TRUE(pub().isInitComplete());
}

TEST_F(PubStartupTest, RejectingTheConsentQuitsBeforeAnyAnalyticsOrAdCall) {
    script(kLocal);
    frame();
    ASSERT_TRUE(pub().privacy_taken());
    // The rejection is handled inside the emit, so the quit request is there without another
    // frame. Only the consent step has run by now, which leaves both call lists empty.
    privacy->privacy_rejected.emit();
    EXPECT_TRUE(tree->quit_requested());
    EXPECT_TRUE(gravity->calls.empty());
    EXPECT_TRUE(ads->calls.empty());
}

TEST_F(PubStartupTest, WithoutPluginsTheStartUpWaitsAndHandsOutNothing) {
    publishsettings().load_texts(&test::kShippedSettings, "");
    // A missing privacy plugin counts as consent not given, so the start-up stays at its first
    // step instead of skipping it.
    pub().privacy_child()->set_plugin(nullptr);
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_FALSE(pub().isInitComplete());
    EXPECT_FALSE(pub().privacy_child()->is_privacy_policy_accepted());
    EXPECT_EQ(pubmanager()->get_data_track(), nullptr);
}

// Each case loads the same shipped text with another local one over it. An unquoted value does not
// parse, so its line is dropped while the token on the next line is still read.
TEST_F(PubStartupTest, LocalValuesFillIdsButNeverTheModesAndStayOutOfTheConsole) {
    struct Case {
        const char* what;
        std::string local;
        bool dev;
        std::string secret, token, placement;
    };
    const std::vector<Case> cases = {
        {"nothing local", "", false, "", "", ""},
        {"ids and secret", kLocal, false, "s3cr3t-value", "tok-G", "place-T"},
        {"empty values keep the shipped ones", "[SettingConfigs]\nappSecret=\"\"\ntobid_app_id=\"\"\n", false, "", "", ""},
        {"modes are the build's", "[SettingConfigs]\nisDevMode=true\nuseUOSVerifyAndAnti=true\n", false, "", "", ""},
        {"another section is not read", "[Other]\nappSecret=\"x\"\n", false, "", "", ""},
        {"a bad line drops only itself", "[SettingConfigs]\nappSecret=s3cr3t-value\ngravity_access_token=\"tok-G\"\n", false,
         "", "tok-G", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The capture starts before the load, so whatever the load prints is included in the
        // search for the secret.
        mv::ConsoleCapture console;
        publishsettings().load_texts(&test::kShippedSettings, c.local);
        EXPECT_EQ(publishsettings().is_dev_mode(), c.dev);
        EXPECT_FALSE(publishsettings().is_uos_verify_and_anti_enabled());
        EXPECT_EQ(publishsettings().get_app_secret(), c.secret);
        EXPECT_EQ(publishsettings().get_gravity_access_token(), c.token);
        EXPECT_EQ(publishsettings().get_tobid_reward_placement_id(), c.placement);
        EXPECT_EQ(publishsettings().get_taptap_client_token(), "") << "missing keys read empty";
        // Searching for the first part of the secret also catches a message that prints it
        // shortened.
        for (const auto& l : console.lines()) EXPECT_EQ(l.find("s3cr3t"), std::string::npos) << l;
    }
}

TEST_F(PubStartupTest, TheShippedResourceHoldsEverySecretEmpty) {
    // Unlike load_texts, this reads the real shipped resource and the local file in the user
    // folder, which has not been written at this point.
    publishsettings().load();
    ASSERT_TRUE(publishsettings().is_config_loaded());
    EXPECT_FALSE(publishsettings().is_dev_mode()) << "the desktop build runs the whole layer";
    const SettingConfigs& c = publishsettings().get_config();
    for (const std::string* v : {&c.appId, &c.appSecret, &c.statelessBaseUrl, &c.gravity_access_token, &c.tobid_app_id,
                                 &c.tobid_reward_placement_id, &c.taptap_client_id, &c.taptap_client_token})
        EXPECT_EQ(*v, "");
    // A local file in the user folder is read over it and left as it was.
    const std::string local_path = user_dir + "/" + PublishSettings::kLocalValues;
    // The temporary stream closes at the end of this statement, so the contents and the
    // modification time are final before they are read.
    std::ofstream(local_path) << kLocal;
    const auto before = std::filesystem::last_write_time(local_path);
    publishsettings().load();
    EXPECT_EQ(publishsettings().get_app_secret(), "s3cr3t-value");
    EXPECT_EQ(std::filesystem::last_write_time(local_path), before);
}

// Stamping replaces the upper half of byte 6 with 4 and the top two bits of byte 8 with binary 10,
// leaving the rest alone. With 0x5A, byte 6 becomes 0x4A and byte 8 goes from 01011010 to
// 10011010, which is 0x9A.
TEST(PubUUIDTest, StampSetsVersionAndVariantOnAnyBytes) {
    struct Case {
        uint8_t fill;
        const char* text;
    };
    for (const Case& c : {Case{0x00, "00000000-0000-4000-8000-000000000000"},
                          Case{0xFF, "ffffffff-ffff-4fff-bfff-ffffffffffff"},
                          Case{0x5A, "5a5a5a5a-5a5a-4a5a-9a5a-5a5a5a5a5a5a"}}) {
        PubUUID::Bytes b;
        b.fill(c.fill);
        EXPECT_EQ(PubUUID::text(PubUUID::stamp(b)), c.text);
    }
}

TEST(PubUUIDTest, FreshIdsHaveTheVersionFourFormAndDoNotRepeat) {
    const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::set<std::string> seen;
    // A version 4 id has 122 random bits, so a repeat among 500 points to a broken generator and
    // not to chance.
    for (int i = 0; i < 500; ++i) {
        const std::string id = PubUUID::v4();
        ASSERT_EQ(id.size(), 36u);
        EXPECT_TRUE(std::regex_match(id, form)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 500u);
}

TEST_F(PubStartupTest, ThePlayerIdIsMadeOnceAndReadBackUnchanged) {
    const std::string id = pub().get_puid();
    EXPECT_EQ(id.size(), 36u);
    // Index 14 is the first digit of the third group, after 8 digits, a dash, 4 digits and a dash;
    // it holds the version.
    EXPECT_EQ(id[14], '4');
    // The game's seeded generator plays no part: the same seed makes another id.
    gamestate().randnb.seed(12345);
    // Installing the singletons again acts as a restart on the same user folder, so the id can
    // only match if it was read from the file.
    Singletons::install(*tree);
    gamestate().randnb.seed(12345);
    const std::string path = user_dir + "/" + PubStartup::kPuidFile;
    const auto written = std::filesystem::last_write_time(path);
    EXPECT_EQ(pub().get_puid(), id) << "the stored id";
    EXPECT_EQ(std::filesystem::last_write_time(path), written) << "not rewritten";
    // A file without an id, or a damaged one, gets a fresh id written.
    for (const char* text : {"[PUID]\npuid=\"\"\n", "[PUID]\npuid=42\n", "\x01\x02 garbage"}) {
        SCOPED_TRACE(text);
        std::ofstream(path, std::ios::trunc) << text;
        Singletons::install(*tree);
        const std::string fresh = pub().get_puid();
        EXPECT_EQ(fresh.size(), 36u);
        EXPECT_NE(fresh, id);
        mv::ConfigFile cfg;
        ASSERT_TRUE(cfg.load(PubStartup::kPuidFile));
        // Reading the file back shows that the new id was saved and not merely returned, so the
        // next start would find it.
        EXPECT_EQ(cfg.get_value("PUID", "puid").as_string(), fresh);
    }
}

}  // namespace
