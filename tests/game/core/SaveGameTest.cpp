/*
 * Checks saving and loading through GameState: tests set fields or put a prepared file in place,
 * call savegame() or loadgame(), then look at the state, the files on disk and the console lines.
 * GameState and Economix are shared objects reached through functions, so steps within a test
 * build on what earlier calls left behind. The second argument of savegame() forces a write past
 * the time throttle, and tests that need a file at once pass it. A ConsoleCapture has to exist
 * before the call whose lines are checked.
 */
#include <fstream>

#include "engine/core/AnimationPlayer.h"
#include "engine/core/Console.h"
#include "engine/render/Node2D.h"
#include "engine/io/EncryptedFile.h"
#include "engine/io/ValueCodec.h"
#include "game/zones/Economix.h"
#include "tests/game/SaveFileFixture.h"

using namespace miravel;
using miravel::test::SaveFileFixture;

namespace {

class SaveGameTest : public SaveFileFixture {
protected:
    // Returns the file as it lies on disk, still sealed, so that a test can damage a copy and
    // write it back. A file that cannot be opened gives an empty vector, not an error, so callers
    // check the size.
    std::vector<char> file_bytes(const std::string& p) {
        std::ifstream f(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), {}};
    }
};

}  // namespace

// The count notices an added or dropped key; the two ends and two positions between them notice
// many reorderings without listing all the names.
TEST_F(SaveGameTest, SavedataHasTheFortySevenKeysInOrder) {
    auto keys = gamestate().build_savedata().keys();
    ASSERT_EQ(keys.size(), 47u);
    EXPECT_EQ(keys.front(), "language");
    EXPECT_EQ(keys[16], "homefurniture");
    EXPECT_EQ(keys[31], "settings");
    EXPECT_EQ(keys.back(), "ad_reward_usage");
}

TEST_F(SaveGameTest, RoundTripRestoresTheState) {
    GameState& gs = gamestate();
    gs.money = 4321;
    gs.totalreputation = 450;
    gs.hour = 17;
    gs.minutes = 42;
    gs.tech.push_back("berrybush");
    gs.billabongobj = Array{Dictionary{{"type", "pond2"}, {"position", Vector2(10, 20)}, {"ID", "W0"},
                                       {"objdata", Dictionary{{"state", 1}}}}};
    gs.palette[3] = mv::Color(0.5, 0.25, 1, 1);
    gs.storage["berries"] = 12;
    economix().prodlog["jam"] = 3;
    gs.savegame(true, true);
    // Taken before the fields are spoiled below, so it describes what the file holds. Without the
    // spoiling, a loadgame() that restored nothing would still pass.
    const Dictionary before = gs.build_savedata();

    gs.money = 1;
    gs.tech.clear();
    gs.billabongobj.clear();
    economix().prodlog.clear();
    ASSERT_TRUE(gs.loadgame());
    EXPECT_EQ(gs.money, 4321);
    EXPECT_EQ(gs.level, 3);  // recomputed from the total reputation
    EXPECT_EQ(gs.hour, 17);
    EXPECT_EQ(gs.billabongobj[0]["position"].as_vector2(), Vector2(10, 20));
    EXPECT_EQ(gs.palette[3].as_color(), mv::Color(0.5, 0.25, 1, 1));
    EXPECT_EQ(economix().prodlog["jam"].as_int(), 3);
    Dictionary after = gs.build_savedata();
    // Loading recomputes the level, resets the day's ad counters and fills repaired keys.
    for (const std::string& k : before.keys()) {
        if (k != "level" && k != "prodlog" && k != "genlog" && k != "settings" && k != "storage" &&
            k != "ad_reward_usage") {
            EXPECT_EQ(after[k], before[k]) << k;
        }
    }
    // "storage" is left out of the loop above, so the one amount set here is checked by itself.
    EXPECT_EQ(gs.storage["berries"].as_int(), 12);
}

TEST_F(SaveGameTest, ThrottleOutsideThePhoneEdition) {
    GameState& gs = gamestate();
    gs.satchelversion = false;
    struct Step { uint64_t at_ms; bool force; bool writes; };
    // The steps share one GameState, so each result depends on the last write. After the forced
    // write at 42000, 65000 is 23 s later and is refused, while 72000 is exactly 30 s later and
    // writes, so the limit is inclusive. If the forced write did not restart the count, 65000
    // would be 34 s after 31000 and would write.
    const Step steps[] = {
        {5000, false, false},   // within 30 s of the start
        {31000, false, true},
        {41000, false, false},  // 10 s later
        {42000, true, true},    // forced writes and restarts the 30 s
        {65000, false, false},
        {72000, false, true},
    };
    for (const Step& s : steps) {
        mv::Clock::set_ticks_msec(s.at_ms);
        // The file is removed before every step, so its existence shows that this very call wrote
        // it.
        std::filesystem::remove(path());
        gs.savegame(true, s.force);
        EXPECT_EQ(std::filesystem::exists(path()), s.writes) << s.at_ms;
    }
    gs.satchelversion = true;  // the phone edition writes every call
    // One millisecond after the last write and without force: the throttle would refuse this one.
    mv::Clock::set_ticks_msec(72001);
    std::filesystem::remove(path());
    gs.savegame();
    EXPECT_TRUE(std::filesystem::exists(path()));
}

TEST_F(SaveGameTest, LoadRepairsOlderSaves) {
    Dictionary d = minimal_save();
    // The bare string is not an [name, data] pair and is dropped, so "bench" moves from index 2 to
    // index 1.
    d["inventory"] = Array{Array{"flyjar", Dictionary{}}, "oldstring", Array{"bench", Dictionary{{"mask1", "ff0000"}}}};
    d["storage"] = Dictionary{{"flowers", 7}, {"mystery", 3}, {"berries", 4}};
    d["level"] = 9;
    d["totalreputation"] = 450;
    // Of two records with the same ID the later one wins: "a" goes and "c" stays. A record without
    // an ID is never a double here, so four records become "b", "c" and "noid".
    d["homefurniture"] = Array{Dictionary{{"type", "a"}, {"ID", "H1"}}, Dictionary{{"type", "b"}, {"ID", "H2"}},
                               Dictionary{{"type", "c"}, {"ID", "H1"}}, Dictionary{{"type", "noid"}}};
    // "food" should be four flags; a string in its place gives four false ones, and the frog
    // itself is kept.
    d["knownfrogs"] = Array{Dictionary{{"shapes", "zebra"}, {"food", "none"}}};
    d["settings"] = Dictionary{{"musicvol", 40}};
    write_raw(d);

    GameState& gs = gamestate();
    mv::ConsoleCapture cap;
    ASSERT_TRUE(gs.loadgame());
    EXPECT_EQ(gs.lang, "fr");
    ASSERT_EQ(gs.inventory.size(), 2u);
    EXPECT_EQ(gs.inventory[1][0].as_string(), "bench");
    EXPECT_EQ(gs.storage["flowers"].as_int(), 7);
    EXPECT_EQ(gs.storage["berries"].as_int(), 4);
    EXPECT_FALSE(gs.storage.has("mystery"));
    EXPECT_EQ(economix().insectlog.size(), 9u);
    EXPECT_EQ(economix().insectlog["firefly"].as_int(), 0);
    EXPECT_EQ(gs.level, 3);
    ASSERT_EQ(gs.homeobj.size(), 3u);
    EXPECT_EQ(gs.homeobj[0]["type"].as_string(), "b");
    EXPECT_EQ(gs.homeobj[1]["type"].as_string(), "c");
    EXPECT_TRUE(cap.contains("erasing double object: a"));
    ASSERT_EQ(gs.knownfrogs.size(), 1u);
    EXPECT_EQ(gs.knownfrogs[0]->food, (std::array<bool, 4>{false, false, false, false}));
    // The id is made during the load, so the test checks its form, ten capital letters, and that
    // the console line names the same id.
    const std::string id = gs.settings["saveid"].as_string();
    EXPECT_EQ(id.size(), 10u);
    for (char ch : id) EXPECT_TRUE(ch >= 'A' && ch <= 'Z');
    EXPECT_TRUE(cap.contains("created saveid: " + id));
    EXPECT_EQ(gs.settings["padtype"].as_string(), "xbox");
    EXPECT_EQ(gs.settings["winsize"].as_string(), "720");
    EXPECT_EQ(economix().genlog["frogphotos"].as_int(), 0);
}

TEST_F(SaveGameTest, HarvestTimersJitterOutsideHomeOnly) {
    std::set<int64_t> seen;
    // A stored 2 may load as -1, 0, 1 or 2, and all four must turn up. If they are equally likely,
    // 60 loads miss one of them about once in eight million runs.
    for (int run = 0; run < 60; ++run) {
        Dictionary d = minimal_save();
        // The same record goes into both lists, so only the zone can explain a different timer. It
        // also shows that one ID in two zones does not count as a double.
        auto plant = Variant(Dictionary{{"type", "reeds"}, {"ID", "W0"}, {"objdata", Dictionary{{"harvesttimer", 2}}}});
        d["bongobjects"] = Array{plant, Dictionary{{"type", "bench"}, {"ID", "W1"}}};
        d["homefurniture"] = Array{plant};
        write_raw(d);
        ASSERT_TRUE(gamestate().loadgame());
        int64_t t = gamestate().billabongobj[0]["objdata"]["harvesttimer"].as_int();
        EXPECT_GE(t, -1);
        EXPECT_LE(t, 2);
        seen.insert(t);
        EXPECT_EQ(gamestate().homeobj[0]["objdata"]["harvesttimer"].as_int(), 2);
        EXPECT_FALSE(gamestate().billabongobj[1].has("objdata"));  // nothing added to other records
    }
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(SaveGameTest, TutorialRestartsAtItsChapter) {
    struct Case { int step; int expect_step; int expect_hour; bool clears_home; bool clears_wetland; };
    // Step 3 goes back to 0 at hour 9 with the home emptied; step 20 goes back to 15 at hour 14
    // with the wetland emptied; step 31 stays as saved. The minutes are kept in all three cases.
    const Case cases[] = {{3, 0, 9, true, false}, {20, 15, 14, false, true}, {31, 31, 11, false, false}};
    for (const Case& c : cases) {
        Dictionary d = minimal_save();
        d["tutorialon"] = true;
        d["tutosteps"] = c.step;
        d["time"] = Dictionary{{"hour", 11}, {"minutes", 33}};
        d["dayingame"] = 4;
        d["homefurniture"] = Array{Dictionary{{"type", "bench"}, {"ID", "H0"}}};
        d["natureobjects"] = Array{Dictionary{{"type", "pond1"}, {"ID", "H1"}}};
        d["objectives"] = Array{Dictionary{{"name", "firstreeds"}, {"status", "todo"}}};
        write_raw(d);
        GameState& gs = gamestate();
        ASSERT_TRUE(gs.loadgame());
        EXPECT_EQ(gs.tutosteps, c.expect_step) << c.step;
        EXPECT_EQ(gs.hour, c.expect_hour) << c.step;
        EXPECT_EQ(gs.minutes, 33);
        EXPECT_EQ(gs.homeobj.empty(), c.clears_home) << c.step;
        EXPECT_EQ(gs.wetlandobj.empty(), c.clears_wetland) << c.step;
        // The objectives are emptied in the same case as the wetland, so one flag stands for both.
        EXPECT_EQ(gs.objectives.empty(), c.clears_wetland) << c.step;
        // The 30 only separates the cases in this table: steps 3 and 20 start again on day 1, and
        // step 31 keeps day 4.
        EXPECT_EQ(gs.dayingame, c.step >= 30 ? 4 : 1);
    }
}

TEST_F(SaveGameTest, UnusableSavesChangeNothingAndSayWhy) {
    GameState& gs = gamestate();
    // A value nested deeper than the codec reads: arrays of one element, then nil.
    std::vector<uint8_t> deep{mv::kValueCodecVersion};
    // Counted from the codec's own limit, so the value stays ten levels too deep if that limit
    // changes.
    for (int i = 0; i < mv::kValueCodecMaxDepth + 10; ++i) deep.insert(deep.end(), {0x08, 1, 0, 0, 0});
    deep.push_back(0x00);
    struct Case { const char* what; std::function<void()> make; const char* line; };
    // "missing" makes nothing, because the loop has already removed the folder. A wrong password
    // and a garbage file give the same "cannot open" line as a missing one.
    const Case cases[] = {
        {"missing", [] {}, "cannot open"},
        {"not a dictionary", [&] { write_raw(Array{1, 2}); }, "holds no dictionary"},
        {"no language", [&] { write_raw(Dictionary{{"money", 5}}); }, "has no \"language\""},
        {"nested too deep", [&] { write_bytes(deep); }, "nested too deep"},
        {"wrong password", [&] { write_bytes(mv::encode_value(Variant(minimal_save())), "other"); }, "cannot open"},
        {"garbage", [&] {
             // The loop removed the folder, and an ofstream does not create one.
             std::filesystem::create_directories(std::filesystem::path(path()).parent_path());
             std::ofstream(path()) << "not a save";
         }, "cannot open"},
    };
    for (const Case& c : cases) {
        // Removes the whole folder and not just the save, so no backup from an earlier case can be
        // loaded instead.
        std::filesystem::remove_all(user_dir + "/SAVES");
        c.make();
        // Marker values: a load that fails halfway must not have changed either of them.
        gs.money = 777;
        gs.lang = "en";
        mv::ConsoleCapture cap;
        EXPECT_FALSE(gs.loadgame()) << c.what;
        EXPECT_EQ(gs.money, 777) << c.what;
        EXPECT_EQ(gs.lang, "en") << c.what;
        EXPECT_EQ(cap.lines().size(), 1u) << c.what;
        EXPECT_TRUE(cap.contains(c.line)) << c.what;
    }
}

// The main file holds 222 and the backup 111, so the loaded amount tells which was read: 222 would
// mean that the damage went unnoticed.
TEST_F(SaveGameTest, DamagedSaveFallsBackToTheBackup) {
    GameState& gs = gamestate();
    gs.money = 111;
    gs.savegame(true, true);
    gs.money = 222;
    gs.savegame(true, true);  // the first save becomes the backup
    auto bytes = file_bytes(path());
    // Guards the damage below, which needs a real middle to cut at or change.
    ASSERT_GT(bytes.size(), 100u);
    struct Case { const char* what; std::function<void(std::vector<char>&)> damage; };
    const Case cases[] = {
        {"truncated", [](std::vector<char>& b) { b.resize(b.size() / 2); }},
        {"one byte flipped", [](std::vector<char>& b) { b[b.size() / 2] ^= 0x40; }},
        {"emptied", [](std::vector<char>& b) { b.clear(); }},
    };
    for (const Case& c : cases) {
        // A new copy for each case, so that damages do not add up. The cases share one backup,
        // which loading must therefore leave in place.
        std::vector<char> damaged = bytes;
        c.damage(damaged);
        // The temporary stream closes at the end of the statement, so the bytes are written out
        // before loadgame() opens the file.
        std::ofstream(path(), std::ios::binary | std::ios::trunc).write(damaged.data(), damaged.size());
        gs.money = 0;
        mv::ConsoleCapture cap;
        ASSERT_TRUE(gs.loadgame()) << c.what;
        EXPECT_EQ(gs.money, 111) << c.what;
        EXPECT_TRUE(cap.contains("backup")) << c.what;
    }
}

TEST_F(SaveGameTest, WrongTypesAndMissingListsLoadWhatIsSound) {
    Dictionary d = minimal_save();
    // From here each key gets a value of the wrong type, except "reputation", which is sound and
    // shows that its neighbours do not stop it from loading.
    d["money"] = "lots";
    d["tech"] = 5;
    d["reputation"] = 40;
    d["inventory"] = Dictionary{{"not", "a list"}};
    d["settings"] = Array{};
    d["time"] = "noon";
    write_raw(d);
    GameState& gs = gamestate();
    // Filled beforehand, so that finding them empty proves the load cleared them: "homefurniture"
    // is missing from the save, and "inventory" is not a list.
    gs.homeobj = Array{Dictionary{{"type", "x"}}};
    gs.inventory = Array{Array{"flyjar", Dictionary{}}};
    mv::ConsoleCapture cap;
    ASSERT_TRUE(gs.loadgame());
    EXPECT_EQ(gs.money, 100);
    EXPECT_EQ(gs.reputation, 40);
    EXPECT_EQ(gs.tech, (Array{"pond1"}));
    EXPECT_TRUE(gs.inventory.empty());
    EXPECT_TRUE(gs.homeobj.empty());  // no "homefurniture": an empty zone
    EXPECT_TRUE(gs.wetlandobj.empty());
    EXPECT_EQ(gs.settings["padtype"].as_string(), "xbox");
    EXPECT_TRUE(cap.contains("\"money\""));
}

TEST_F(SaveGameTest, SavingIndicatorOnlyAfterASuccessfulWrite) {
    // The game scene's indicator, then a game scene made anew: the new one plays.
    auto make_game = [&] {
        auto game = std::make_unique<mv::Node>("Game");
        // savegame() finds the indicator by the path Game/saving/animator, so these node names
        // matter.
        auto* animator = game->create_child<mv::Node2D>("saving")->create_child<mv::AnimationPlayer>("animator");
        animator->add_animation("saving", mv::Animation(1.0));
        tree->set_current_scene(std::move(game));
        tree->advance(0.0);
        return mv::Ref<mv::AnimationPlayer>(animator);
    };
    GameState& gs = gamestate();
    // The second round replaces the scene; an animator remembered from the first one would leave
    // the new indicator still.
    for (int scene = 0; scene < 2; ++scene) {
        mv::Ref<mv::AnimationPlayer> animator = make_game();
        // The first argument asks for the indicator; with false it must stay still.
        gs.savegame(false);
        EXPECT_FALSE(animator->is_playing()) << scene;
        gs.savegame();
        EXPECT_TRUE(animator->is_playing()) << scene;
        EXPECT_EQ(animator->current_animation(), "saving");
        // The animation lasts 1.0 s, so it has ended here and cannot be mistaken for one started
        // by the failing save below.
        run_for(1.1);
        EXPECT_FALSE(animator->is_playing());
        // A file where the save folder should be: the write fails, said once, no indicator.
        std::filesystem::remove_all(user_dir + "/SAVES");
        std::ofstream(user_dir + "/SAVES") << "x";
        mv::ConsoleCapture cap;
        gs.savegame();
        EXPECT_FALSE(animator->is_playing());
        EXPECT_TRUE(cap.contains("savegame: cannot create the save folder"));
        // Clears the way, so that the next round and the last part can create the folder again.
        std::filesystem::remove(user_dir + "/SAVES");
    }
    // An indicator of the wrong kind is said, and the save still happens.
    auto game = std::make_unique<mv::Node>("Game");
    game->create_child<mv::Node>("saving")->create_child<mv::Node>("animator");
    tree->set_current_scene(std::move(game));
    tree->advance(0.0);
    mv::ConsoleCapture cap;
    std::filesystem::remove(path());
    gs.savegame();
    EXPECT_TRUE(std::filesystem::exists(path()));
    EXPECT_TRUE(cap.contains("savegame: Game/saving/animator is not the kind of node it needs"));
}

TEST_F(SaveGameTest, DelayedSaveWritesHalfASecondLater) {
    // The two waits end at 0.4 s and 0.55 s, one on each side of the half second.
    gamestate().savegamedelayed();
    run_for(0.4);
    EXPECT_FALSE(std::filesystem::exists(path()));
    run_for(0.15);
    EXPECT_TRUE(std::filesystem::exists(path()));
}

TEST_F(SaveGameTest, PasswordIsTheBuildSettingAndNeverPrinted) {
    const std::string password = MIRAVEL_SAVE_PASSWORD;
    ASSERT_FALSE(password.empty());
    EXPECT_EQ(gamestate().save_password, password);
    mv::ConsoleCapture cap;
    gamestate().savegame(true, true);
    ASSERT_TRUE(gamestate().loadgame());
    write_bytes(mv::encode_value(Variant(minimal_save())), password + "x");  // a failing read prints too
    EXPECT_FALSE(gamestate().loadgame());
    // Without any captured lines the loop below would pass without checking anything.
    ASSERT_FALSE(cap.lines().empty());
    for (const auto& l : cap.lines()) EXPECT_EQ(l.find(password), std::string::npos) << l;
}

TEST_F(SaveGameTest, AFolderInTheSavesPlaceIsSaidOnceAndSavingResumesWhenItGoes) {
    GameState& gs = gamestate();
    gs.money = 111;
    gs.savegame(true, true);
    gs.money = 222;
    gs.savegame(true, true);  // 111 is now the backup
    std::filesystem::remove(path());
    // The subfolder keeps the blocking folder from being empty, so a plain remove() could not
    // clear it away.
    std::filesystem::create_directories(path() + "/inside");

    gs.money = 0;
    ASSERT_TRUE(gs.loadgame());
    EXPECT_EQ(gs.money, 111);
    gs.money = 333;
    mv::ConsoleCapture cap;
    // Three failing saves must give one line in total, not one each.
    for (int i = 0; i < 3; ++i) gs.savegame(true, true);
    ASSERT_EQ(cap.lines().size(), 1u);
    EXPECT_TRUE(cap.contains("blocked by a folder"));
    EXPECT_TRUE(cap.contains("savedgame.save"));
    // The backup was not touched by the failed saves.
    const std::string backup = mv::EncryptedFile::backup_path(path());
    // Reads the backup directly, because loadgame() could take its value from another file.
    auto kept = mv::decode_value(*mv::EncryptedFile::read(backup, "pebblyfern"));
    EXPECT_EQ((*kept)["money"].as_int(), 111);

    std::filesystem::remove_all(path());
    cap.clear();
    gs.savegame(true, true);
    EXPECT_TRUE(cap.contains("saving works again"));
    gs.money = 0;
    ASSERT_TRUE(gs.loadgame());
    // 333 is the amount the three blocked saves could not write; the first save after the folder
    // is gone stores it.
    EXPECT_EQ(gs.money, 333);
}

TEST_F(SaveGameTest, LinkedSavesOutsideTheUserFolderAreNeitherLoadedNorWrittenThrough) {
    struct Case {
        const char* what;
        std::string link;  // below the user folder, pointing at `outside`
        bool save_writes;  // the next save: replaces a linked file, refuses a linked folder
    };
    const Case cases[] = {
        {"linked save file", "SAVES/savedgame.save", true},
        {"linked save folder", "SAVES", false},
    };
    GameState& gs = gamestate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        char tmpl[] = "/tmp/miravel-outside-XXXXXX";
        const std::string outside = ::mkdtemp(tmpl);
        Dictionary foreign = minimal_save();
        // The outside save is sound and opens with the right password, so following the link would
        // load 999. Money staying at 5 shows that the link itself was refused.
        foreign["money"] = 999;
        ASSERT_TRUE(mv::EncryptedFile::write(outside + "/savedgame.save", mv::encode_value(Variant(foreign)),
                                             "pebblyfern", false));
        std::filesystem::remove_all(user_dir + "/SAVES");
        std::filesystem::create_directories(user_dir + "/SAVES");
        // symlink() fails if the name is taken, so the folder case removes the empty folder just
        // made, while the file case needs it to hold the link.
        if (c.link == "SAVES") std::filesystem::remove(user_dir + "/SAVES");
        const std::string target = c.link == "SAVES" ? outside : outside + "/savedgame.save";
        ASSERT_EQ(::symlink(target.c_str(), (user_dir + "/" + c.link).c_str()), 0);

        gs.money = 5;
        mv::ConsoleCapture cap;
        EXPECT_FALSE(gs.loadgame());
        EXPECT_EQ(gs.money, 5);
        EXPECT_TRUE(cap.contains("symbolic link"));
        cap.clear();
        // A repeated failure is said only once, so the remembered one is emptied before the lines
        // of this save are counted.
        gs.savefailure.clear();
        gs.savegame(true, true);
        EXPECT_EQ(cap.lines().size(), c.save_writes ? 0u : 1u);
        if (c.save_writes) {
            // symlink_status looks at the entry itself; a plain status would follow a link and
            // report a regular file either way.
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path())));
        } else {
            EXPECT_TRUE(cap.contains("symbolic link"));
        }
        // The file outside is as it was, and no backup of it was made beside it.
        auto theirs = mv::decode_value(*mv::EncryptedFile::read(outside + "/savedgame.save", "pebblyfern"));
        EXPECT_EQ((*theirs)["money"].as_int(), 999);
        // The default-made iterator is the end, so this counts the entries: just the one save.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outside), {}), 1);
        // remove_all deletes a link and not what it points to, so the outside folder needs its own
        // removal.
        std::filesystem::remove_all(user_dir + "/SAVES");
        std::filesystem::remove_all(outside);
    }
}

TEST_F(SaveGameTest, TemporariesOfAKilledSaveAreGoneAfterTheNextSave) {
    GameState& gs = gamestate();
    // This save makes the folder that the leftovers go into; the later one turns it into the
    // backup expected at the end.
    gs.savegame(true, true);
    const std::string dir = user_dir + "/SAVES/";
    std::ofstream(dir + "savedgame.save.tmpAbCd12") << std::string(4096, 'x');
    std::ofstream(dir + "savedgame.save.bak.tmpAbCd12") << "x";
    // Has the same kind of ending but belongs to another file name, so the clean-up must leave it
    // alone.
    std::ofstream(dir + "photo.png.tmpAbCd12") << "not ours";
    gs.savegame(true, true);
    std::set<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
    // Comparing the whole set finds a leftover as well as a file removed by mistake.
    EXPECT_EQ(names, (std::set<std::string>{"photo.png.tmpAbCd12", "savedgame.save", "savedgame.save.bak"}));
}
