// A savedata written by an older build must keep loading: the keys, their order and
// their values are the file format.
#include <fstream>

#include "game/zones/Economix.h"
#include "tests/game/SaveFileFixture.h"

using namespace miravel;
using miravel::test::SaveFileFixture;

namespace {

// Both tests start from install_fixture(): it decodes the stored bytes for comparison and writes
// those same bytes where loadgame() will read them, so the expected values and the loaded file
// come from one source.
class SaveFixtureTest : public SaveFileFixture {
protected:
    // The fixture holds the plain savedata; it is sealed here with this build's password.
    Dictionary install_fixture() {
        std::ifstream in(MIRAVEL_SOURCE_DIR "/tests/data/savedata-older-build.bin", std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        // EXPECT, not ASSERT: a fatal gtest assertion returns void and would not compile in a
        // function returning a Dictionary. A missing data file gives empty bytes here, and if
        // nothing decodes, the empty Dictionary returned below is stopped by the size check in the
        // first test.
        EXPECT_FALSE(bytes.empty());
        auto value = mv::decode_value(bytes);
        EXPECT_TRUE(value && value->is_dict());
        write_bytes(bytes);
        return value ? value->as_dict() : Dictionary{};
    }
};

}  // namespace

TEST_F(SaveFixtureTest, OlderBuildsSaveLoadsEveryField) {
    const Dictionary saved = install_fixture();
    ASSERT_EQ(saved.size(), 47u);
    GameState& gs = gamestate();
    Economix& eco = economix();
    ASSERT_TRUE(gs.loadgame());

    EXPECT_EQ(gs.lang, "fr");
    EXPECT_EQ(gs.money, 4321);
    EXPECT_EQ(gs.reputation, 250);
    EXPECT_EQ(gs.totalreputation, 1450);
    EXPECT_EQ(gs.totalmoney, 98765);
    // The loader works the level out from totalreputation, so this also pins that 1450 gives level
    // 8. A change to the level thresholds shows up here and in the resave test, which compares
    // "level" with the stored value.
    EXPECT_EQ(gs.level, 8);
    EXPECT_EQ(gs.dayingame, 17);
    EXPECT_EQ(gs.hour, 17);
    EXPECT_EQ(gs.minutes, 42);
    EXPECT_EQ(gs.timeingame, 640);
    EXPECT_EQ(gs.bioscore, 55);
    EXPECT_EQ(gs.bongscore, 30);
    EXPECT_EQ(gs.grovescore, 12);
    // Hour and step come back exactly as stored; for a save made during the tutorial the loader
    // may move both back to the start of a chapter.
    EXPECT_FALSE(gs.tutorialON);
    EXPECT_EQ(gs.tutosteps, 31);

    EXPECT_EQ(gs.storage["berries"].as_int(), 12);
    EXPECT_EQ(gs.storage["reeds"].as_int(), 3);
    EXPECT_EQ(gs.storage["flowers"].as_int(), 7);
    EXPECT_EQ(gs.storage.keys().front(), "cattails");
    EXPECT_EQ(gs.products["jam"].as_int(), 4);
    EXPECT_EQ(gs.products["cup"].as_int(), 2);
    EXPECT_EQ(gs.products.size(), 20u);
    EXPECT_EQ(gs.tech, (Array{"pond1", "berrybush", "travel", "billabong"}));
    // ASSERT because the next line indexes entry 1; with a shorter list the test must stop here.
    ASSERT_EQ(gs.inventory.size(), 2u);
    EXPECT_EQ(gs.inventory[1][1]["mask1"].as_string(), "ff0000");
    EXPECT_EQ(gs.lastconnected["year"].as_int(), 2026);
    // These components are exact binary fractions, so comparing them with == is sound; a value
    // such as 0.1 could differ after a float conversion.
    EXPECT_EQ(gs.palette[3].as_color(), mv::Color(0.5, 0.25, 1, 1));
    EXPECT_EQ(gs.palette.size(), 16u);

    ASSERT_EQ(gs.homeobj.size(), 2u);
    EXPECT_EQ(gs.homeobj[0]["position"].as_vector2(), Vector2(120, 340));
    EXPECT_EQ(gs.homeobj[1]["objdata"]["harvesttimer"].as_int(), 5);  // home timers are not jittered
    // The timer is the highest value accepted, since loading may lower it by up to 3: the
    // wetland's 4 may come back as 1, 2, 3 or 4. The records are held by reference, so the table
    // must not outlive the game state.
    struct Zone { const char* what; const Array& records; size_t count; int64_t timer; };
    for (const Zone& z : {Zone{"wetland", gs.wetlandobj, 1, 4}, Zone{"billabong", gs.billabongobj, 2, 6},
                          Zone{"mangrove", gs.mangroveobj, 1, 8}}) {
        ASSERT_EQ(z.records.size(), z.count) << z.what;
        for (const Variant& rec : z.records) {
            const int64_t t = rec["objdata"]["harvesttimer"].as_int();
            EXPECT_GE(t, z.timer - 3) << z.what;
            EXPECT_LE(t, z.timer) << z.what;
        }
    }
    EXPECT_EQ(gs.billabongobj[1]["ID"].as_string(), "B1");
    EXPECT_EQ(gs.mangroveobj[0]["position"].as_vector2(), Vector2(700, 800));
    EXPECT_EQ(gs.weeds[0]["position"].as_vector2(), Vector2(55, 66));
    EXPECT_EQ(gs.flowers[0]["type"].as_string(), "flower2");
    EXPECT_EQ(gs.openedzones, (Array{"zone1"}));

    ASSERT_EQ(gs.knownfrogs.size(), 3u);
    EXPECT_EQ(gs.knownfrogs[0]->food, (std::array<bool, 4>{true, false, true, false}));
    EXPECT_EQ(gs.knownfrogs[2]->name, "Pip");
    EXPECT_EQ(gs.vurezado["zebra"].size(), 2u);
    EXPECT_EQ(gs.tutorial, (Array{"camera1", "minituto-phase1"}));
    EXPECT_EQ(gs.objectives[1]["name"].as_string(), "littlebees");
    EXPECT_EQ(gs.albumcontent[0][1].as_string(), "pic1");
    EXPECT_EQ(gs.playerhut["roof"].as_string(), "redroof");
    EXPECT_EQ(gs.events, (Array{"firstday", "meetanita"}));
    EXPECT_EQ(gs.usedfurniture, (Array{"bench"}));
    EXPECT_EQ(gs.ownedinhut[0]["category"].as_string(), "roof");
    EXPECT_EQ(gs.helpers[0]["name"].as_string(), "Jon");
    EXPECT_EQ(gs.pixrates["pic1"].as_int(), 3);
    EXPECT_EQ(gs.photoquest["reward"].as_int(), 40);
    EXPECT_EQ(gs.wetlandquest["dailyquest"].as_int(), 2);
    EXPECT_EQ(gs.steamachievements, (Array{"ach1-firstfrog"}));

    // An id already in the file is kept; only settings without one get a new id on load.
    EXPECT_EQ(gs.settings["saveid"].as_string(), "QWERTYUIOP");
    EXPECT_EQ(gs.settings["musicvol"].as_int(), 40);
    EXPECT_EQ(gs.settings["padAB"].as_string(), "BA");
    EXPECT_DOUBLE_EQ(gs.settings["panspeed"].as_float(), 7.5);
    EXPECT_EQ(gs.customcontrols["cameraup"]["event"].as_int(), 'i');
    EXPECT_EQ(gs.ad_reward_usage["ad_auto_collect"].as_int(), 3);  // saved the same day: kept
    EXPECT_EQ(gs.get_storage_limit(), 300);

    EXPECT_EQ(eco.prodlog["jam"].as_int(), 3);
    EXPECT_EQ(eco.prodlog["cattails"].as_int(), 11);
    EXPECT_EQ(eco.froglog["zebra"].as_int(), 2);
    EXPECT_EQ(eco.genlog["frogphotos"].as_int(), 5);
    EXPECT_EQ(eco.insectlog["fly"].as_int(), 9);
    EXPECT_EQ(eco.insectlog.size(), 9u);
}

// Goes from file to state to dictionary without writing again, so a difference comes from
// loadgame() or build_savedata().
TEST_F(SaveFixtureTest, ResavingKeepsKeysOrderAndValues) {
    const Dictionary saved = install_fixture();
    ASSERT_TRUE(gamestate().loadgame());
    const Dictionary again = gamestate().build_savedata();
    // Compares names and order at once. The loop below walks only the saved keys, so an added key
    // would be noticed only here.
    EXPECT_EQ(again.keys(), saved.keys());
    // The loader jitters timers outside home and fills the counters later builds added.
    for (const std::string& k : saved.keys()) {
        // These lists hold harvest timers that change on load. "homefurniture" is not skipped,
        // because home timers must come back untouched.
        if (k == "natureobjects" || k == "bongobjects" || k == "groveobjects") continue;
        if (k == "prodlog" || k == "genlog") {
            // Walks the saved counters only: a lost or changed count fails, while a counter that
            // the loader added passes.
            for (const auto& [name, count] : saved[k].as_dict()) EXPECT_EQ(again[k][name], count) << k << "/" << name;
            continue;
        }
        if (k == "knownfrogs") {
            // Frog records come back whole: an older record without a name gets the empty one.
            ASSERT_EQ(again[k].size(), saved[k].size());
            for (size_t i = 0; i < saved[k].size(); ++i) {
                // The field order inside a frog record is part of the format too, even when the
                // older record lacked some of the fields.
                EXPECT_EQ(again[k][i].as_dict().keys(), (std::vector<std::string>{"shapes", "col1", "col2", "food", "name"}));
                for (const auto& [field, value] : saved[k][i].as_dict()) EXPECT_EQ(again[k][i][field], value) << i;
                if (!saved[k][i].has("name")) {
                    EXPECT_EQ(again[k][i]["name"].as_string(), "") << i;
                }
            }
            continue;
        }
        // Everything else must match in full, nested values included.
        EXPECT_EQ(again[k], saved[k]) << k;
    }
}
