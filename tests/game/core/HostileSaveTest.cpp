// Hand-made saves as a hostile user or a newer build leaves them, each sealed with the build's
// password and met through the start-up path: the game starts, says why, keeps or sets aside
// what it must, and saving works afterwards.
#include <cmath>
#include <fstream>
#include <unistd.h>

#include "engine/core/Console.h"
#include "engine/io/EncryptedFile.h"
#include "engine/io/ValueCodec.h"
#include "game/app/NewGame.h"
#include "game/core/SaveSchema.h"
#include "tests/game/HostileSaves.h"
#include "tests/game/SaveFileFixture.h"

using namespace miravel;
using miravel::test::SaveFileFixture;

namespace {

// A file that cannot be opened, such as a link that points to itself, gives an empty vector and no
// error.
std::vector<char> file_bytes(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// Lowest byte first, whatever the host's byte order: 2 becomes 02 00 00 00.
void put_u32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// The length in bytes comes first and no terminator follows, so "en" takes six bytes: 02 00 00 00,
// then the two letters.
void put_text(std::vector<uint8_t>& out, const std::string& s) {
    put_u32(out, static_cast<uint32_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

// {"language": "en", "language": "fr"}, which no encoder writes.
std::vector<uint8_t> duplicate_key_save() {
    // Written byte by byte because a Dictionary cannot hold the same key twice. The count of 2
    // covers both entries; keys are bare length-prefixed text, while each value has one more byte
    // in front.
    std::vector<uint8_t> out{mv::kValueCodecVersion, 0x09};
    put_u32(out, 2);
    for (const char* lang : {"en", "fr"}) {
        put_text(out, "language");
        out.push_back(0x05);
        put_text(out, lang);
    }
    return out;
}

// Type and position are Variants so that a case can pass a value of the wrong kind. The counter
// gives each record an ID of its own, but it runs on across the process, so no test should expect
// a particular ID.
Dictionary object(const Variant& type, const Variant& position, Dictionary objdata = {}) {
    static int id = 0;
    return Dictionary{{"type", type}, {"position", position}, {"ID", std::string("H").append(std::to_string(id++))}, {"objdata", objdata}};
}

// The defaults make a sound record, so a case spells out only the part it spoils.
Dictionary frog(const Variant& shapes, const Variant& col1, const Variant& name = "", const Variant& food = Array{true, false, false, false}) {
    return Dictionary{{"shapes", shapes}, {"col1", col1}, {"col2", "peach"}, {"food", food}, {"name", name}};
}

// Offers two ways to plant a file besides those of the base fixture: write_any seals with the
// test's own writer and so can go past the build's limits, while write_plain uses the build's
// writer but lets the caller choose the path, for instance the backup.
class HostileSaveTest : public SaveFileFixture {
protected:
    std::string saves() { return user_dir + "/SAVES/"; }
    std::string backup() { return mv::EncryptedFile::backup_path(path()); }
    // Sealed by the test's own writer, whatever the size or the container's version.
    void write_any(const std::vector<uint8_t>& plain, uint8_t version = mv::EncryptedFile::kVersion) {
        // Needed each time, since the table test deletes the whole folder between cases.
        std::filesystem::create_directories(saves());
        const std::vector<uint8_t> sealed = hostile::seal_any_size(plain, MIRAVEL_SAVE_PASSWORD, version);
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before any load starts.
        std::ofstream(path(), std::ios::binary).write(reinterpret_cast<const char*>(sealed.data()), sealed.size());
    }
    void write_plain(const std::string& where, const std::vector<uint8_t>& plain) {
        std::filesystem::create_directories(saves());
        // A failed assertion leaves only this helper; the calling test carries on.
        ASSERT_TRUE(mv::EncryptedFile::write(where, plain, MIRAVEL_SAVE_PASSWORD, false));
    }
    // The files left beside the save that hold an unreadable one.
    std::vector<std::string> set_aside() {
        std::vector<std::string> names;
        // The save folder must exist, as the iterator throws otherwise. Directory order is
        // unspecified, hence the sort before names are compared by index.
        for (auto& e : std::filesystem::directory_iterator(saves()))
            if (e.path().filename().string().find(".unreadable-") != std::string::npos)
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

}  // namespace

// Each row plants a file, starts the game through continueornew, checks the console and the state,
// then saves and starts again. The second half is the same for every row: whatever was found on
// disk, a later save must work and load.
TEST_F(HostileSaveTest, EveryHostileSaveStartsTheGameSaysWhyAndSavingGoesOn) {
    const Dictionary good = minimal_save();
    struct Case {
        const char* what;
        std::function<void()> make;
        bool loads;          // the save (or what of it is sound) is played
        const char* line;    // what the console says
        bool sets_aside;     // the unreadable file is kept under a name of its own
        std::function<void(GameState&)> check = nullptr;
    };
    const Case cases[] = {
        {"link loop at the save",
         [&] {
             std::filesystem::create_directories(saves());
             // The target is relative and equals the link's own name, so following it never ends.
             // A link is not set aside; the save that follows has to put a regular file in its
             // place.
             ASSERT_EQ(::symlink("savedgame.save", path().c_str()), 0);
         },
         false, "symbolic link", false},
        {"link loop at the backup of a damaged save",
         [&] {
             std::filesystem::create_directories(saves());
             // Here the save itself is damaged and the loop sits where the fallback would be read.
             // The damaged file is still set aside, though the backup cannot help.
             std::ofstream(path()) << "damaged";
             ASSERT_EQ(::symlink("savedgame.save.bak", backup().c_str()), 0);
         },
         false, "symbolic link", true},
        {"newer container",
         [&] { write_any(mv::encode_value(Variant(good)), mv::EncryptedFile::kVersion + 1); },
         false, "written by a newer build", true},
        {"newer codec",
         [&] {
             std::vector<uint8_t> b = mv::encode_value(Variant(good));
             // The first byte of an encoded value is the codec version. Raising it by one gives
             // the format 2 quoted in the message, while the container around it stays current.
             b[0] = mv::kValueCodecVersion + 1;
             write_bytes(b);
         },
         false, "written by a newer build (format 2)", true},
        {"duplicate key", [&] { write_bytes(duplicate_key_save()); }, false, "a key repeats", true},
        {"unknown top-level key",
         [&] {
             // A field this build does not know must load in silence and be written back
             // unchanged, so that a newer build finds it again.
             Dictionary d = good;
             d["laterfield"] = Dictionary{{"stars", 3}, {"names", Array{"a", "b"}}};
             write_raw(d);
         },
         true, "", false,
         [](GameState& gs) {
             gs.savegame(true, true);
             // The file is decrypted and decoded again, since only that proves the unknown field
             // reached the disk. It comes after the known fields, as the check on the last key
             // shows.
             auto saved = mv::decode_value(*mv::EncryptedFile::read(gs.save_file_path(), MIRAVEL_SAVE_PASSWORD));
             ASSERT_TRUE(saved);
             EXPECT_EQ((*saved)["laterfield"]["names"], (Array{"a", "b"}));
             EXPECT_EQ(saved->as_dict().keys().back(), "laterfield");
         }},
        {"160,000 frog records", [&] { write_bytes(hostile::many_frogs_save(160000)); }, true,
         "\"knownfrogs\" holds 160000 entries, more than the 512", false,
         [](GameState& gs) { EXPECT_TRUE(gs.knownfrogs.empty()); }},  // none of a real colour
        {"a 50 MB list", [&] { write_any(hostile::long_array_save(50 << 20)); }, false, "too large", true},
        {"a 12 MB list", [&] { write_bytes(hostile::long_array_save(12 << 20)); }, true,
         "\"homefurniture\" holds", false, [](GameState& gs) { EXPECT_TRUE(gs.homeobj.empty()); }},
        {"bad object records",
         [&] {
             Dictionary d = good;
             const double nan = std::nan("");
             // Seven records, of which only those at index 4 and 6 survive. Index 4 is sound apart
             // from its timer, so it is repaired and not dropped. Messages count from zero:
             // "record 1" is the one with the NaN position.
             d["homefurniture"] = Array{
                 object(5, Vector2(1, 2)),                         // a type of the wrong kind
                 object("bench", Vector2(nan, 2)),                 // NaN position
                 object("bench", Vector2(1e300, -1e300)),          // far away
                 object("bench", mv::Color(1, 0, 0, 1)),           // a colour as a position
                 object("pond3", Vector2(10, 20), Dictionary{{"harvesttimer", nan}, {"flip", true}}),
                 "not a record",
                 object("bench", Vector2(30, 40)),
             };
             write_raw(d);
         },
         true, "\"homefurniture\" record 1 dropped: \"position\" is not a point", false,
         [](GameState& gs) {
             ASSERT_EQ(gs.homeobj.size(), 2u);
             EXPECT_EQ(gs.homeobj[0]["type"].as_string(), "pond3");
             EXPECT_FALSE(gs.homeobj[0]["objdata"].has("harvesttimer"));  // repaired: counted afresh
             EXPECT_TRUE(gs.homeobj[0]["objdata"]["flip"].as_bool());
             EXPECT_EQ(gs.homeobj[1]["position"].as_vector2(), Vector2(30, 40));
         }},
        {"bad frog records",
         [&] {
             Dictionary d = good;
             // A bad shape or colour costs the whole record, which removes the first three. A bad
             // name or food list is only repaired: the name 12 becomes empty, "eaten" becomes four
             // times false, and the 100000 letters are cut to 32.
             d["knownfrogs"] = Array{frog("dragon", "banana"), frog(7, "banana"), frog("zebra", Vector2(1, 1)),
                                     frog("zebra", "banana", 12, "eaten"),
                                     frog("leopard", "pink", std::string(100000, 'x'), Array{true, 3})};
             write_raw(d);
         },
         true, "\"knownfrogs\" record 0 dropped", false,
         [](GameState& gs) {
             ASSERT_EQ(gs.knownfrogs.size(), 2u);
             EXPECT_EQ(gs.knownfrogs[0]->name, "");
             EXPECT_EQ(gs.knownfrogs[0]->food, (std::array<bool, 4>{}));
             EXPECT_EQ(gs.knownfrogs[1]->name, std::string(32, 'x'));
             // Loading also refills the per-shape lists from the frogs that were kept.
             EXPECT_EQ(gs.vurezado["leopard"].size(), 1u);
         }},
        {"a 40 MB frog name",
         [&] {
             Dictionary d = good;
             // Size decides here before any record is looked at. The 100000-letter name above fits
             // and is merely shortened, whereas 40 MB makes the whole file refused and set aside.
             d["knownfrogs"] = Array{frog("zebra", "banana", std::string(40 << 20, 'x'))};
             write_any(mv::encode_value(Variant(d)));
         },
         false, "too large", true},
        {"names that are no names",
         [&] {
             Dictionary d = good;
             // Three of the five entries go: the overlong one, the number and the one with a line
             // break. The rest keep their order.
             d["tech"] = Array{"pond1", std::string(100000, 't'), 5, "bad\nline", "travel"};
             write_raw(d);
         },
         true, "\"tech\": dropped 3 entries", false,
         [](GameState& gs) { EXPECT_EQ(gs.tech, (Array{"pond1", "travel"})); }},
        {"NaN and text volumes",
         [&] {
             Dictionary d = good;
             // Three unusable volumes, each bad in its own way, fall back to 70, while the sound
             // "uivol" stays at 35. Loading also turns the unknown "XY" layout into "AB", so the
             // repaired setting is what the controls get.
             d["settings"] = Dictionary{{"globalvol", std::nan("")}, {"musicvol", "loud"}, {"sfxvol", 1e300},
                                        {"uivol", 35}, {"padAB", "XY"}};
             write_raw(d);
         },
         true, "\"settings\" repaired: \"globalvol\" NaN", false,
         [](GameState& gs) {
             for (const char* k : {"globalvol", "musicvol", "sfxvol"}) EXPECT_EQ(gs.settings[k].as_int(), 70) << k;
             EXPECT_EQ(gs.settings["uivol"].as_int(), 35);
             EXPECT_EQ(gs.settings["padAB"].as_string(), "AB");
         }},
    };
    GameState& gs = gamestate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One game state and one folder serve all rows, so the files and the list of unreadable
        // saves are cleared by hand. Otherwise the counts below would include earlier rows.
        std::filesystem::remove_all(saves());
        gs.unreadablesaves.clear();
        c.make();
        // Read before the start, because loading may move the file away.
        const std::vector<char> original = file_bytes(path());
        mv::ConsoleCapture cap;
        // True means that a save was loaded, false that a new game was begun.
        EXPECT_EQ(continueornew(gs), c.loads);
        // An empty expected line is a demand for silence, not a skipped check.
        if (*c.line) {
            EXPECT_TRUE(cap.contains(c.line));
        } else {
            EXPECT_TRUE(cap.lines().empty());
        }
        if (!c.loads) {
            EXPECT_TRUE(cap.contains("starting a new one"));
        }
        if (c.check) c.check(gs);

        // The file set aside keeps its bytes through two saves and another start.
        const std::vector<std::string> aside = set_aside();
        // Must stop the row on a mismatch, since aside[0] is read further down.
        ASSERT_EQ(aside.size(), c.sets_aside ? 1u : 0u);
        EXPECT_EQ(gs.unreadablesaves.size(), aside.size());
        gs.money = 4242;
        gs.savegame(true, true);
        gs.savegame(true, true);
        // Zeroed in memory, so that the 4242 below can only have come from the file.
        gs.money = 0;
        ASSERT_TRUE(continueornew(gs));
        EXPECT_EQ(gs.money, 4242);
        // symlink_status looks at the entry itself without following it, so a link left in place
        // of the save would fail here.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path())));
        if (c.sets_aside) {
            // The same list as before: the saves and the second start neither remove the kept file
            // nor add another.
            EXPECT_EQ(set_aside(), aside);
            // The path is recorded relative to the user folder, with its "SAVES/" prefix.
            EXPECT_EQ(gs.unreadablesaves.back(), "SAVES/" + aside[0]);
            EXPECT_EQ(file_bytes(saves() + aside[0]), original);
        }
    }
}

TEST_F(HostileSaveTest, SavesSetAsideTheSameSecondNeverReplaceOneAnother) {
    GameState& gs = gamestate();
    for (int i = 0; i < 3; ++i) {
        // Written anew each round, because the failed load has moved the previous file to its kept
        // name.
        write_bytes(duplicate_key_save());
        EXPECT_FALSE(gs.loadgame());
    }
    const std::vector<std::string> aside = set_aside();
    ASSERT_EQ(aside.size(), 3u);
    EXPECT_EQ(aside[0], "savedgame.save.unreadable-2026-01-05-000000");
    // Within one second the time stamp is the same, so a later file gets a number, starting at 2.
    // The unnumbered name is a prefix of this one and therefore sorts first.
    EXPECT_EQ(aside[1], "savedgame.save.unreadable-2026-01-05-000000-2");
    EXPECT_EQ(gs.unreadablesaves.size(), 3u);
}

TEST_F(HostileSaveTest, AnUnreadableBackupOfAMissingSaveIsSetAsideToo) {
    // Only the backup exists. It decrypts and decodes without trouble, but holds a list where a
    // dictionary is needed, which counts as unreadable too.
    write_plain(backup(), mv::encode_value(Variant(Array{1})));
    mv::ConsoleCapture cap;
    EXPECT_FALSE(gamestate().loadgame());
    EXPECT_TRUE(cap.contains("savedgame.save.bak\": holds no dictionary; kept aside as"));
    EXPECT_EQ(set_aside().size(), 1u);
    // Moved, not copied: nothing remains under the backup name.
    EXPECT_FALSE(std::filesystem::exists(backup()));
}

TEST_F(HostileSaveTest, BadRecordsAreNamedAFewAtATimeAndTheRestCounted) {
    Dictionary d = minimal_save();
    Array zone;
    // All 40 have a NaN as y and are dropped; the single sound record after them shows that
    // reading goes on past a long run of bad ones.
    for (int i = 0; i < 40; ++i) zone.push_back(object("bench", Vector2(i, std::nan(""))));
    zone.push_back(object("bench", Vector2(1, 1)));
    d["bongobjects"] = zone;
    write_raw(d);
    mv::ConsoleCapture cap;
    ASSERT_TRUE(gamestate().loadgame());
    EXPECT_EQ(gamestate().billabongobj.size(), 1u);
    size_t lines = 0;
    // Adds 1 for each line that names the list. The six are five records reported singly and one
    // closing line for the other 35.
    for (const std::string& l : cap.lines()) lines += l.find("\"bongobjects\"") != std::string::npos;
    EXPECT_EQ(lines, 6u);
    EXPECT_TRUE(cap.contains("\"bongobjects\": 35 more records repaired or dropped"));
}

// The bounds and the container's cap leave room for the fullest game: every list at its longest
// is saved, and loads whole, without a line.
TEST_F(HostileSaveTest, AGameAtEveryBoundSavesAndLoadsWhole) {
    GameState& gs = gamestate();
    for (Array* list : {&gs.homeobj, &gs.wetlandobj, &gs.billabongobj, &gs.mangroveobj, &gs.weeds, &gs.flowers}) {
        for (uint32_t i = 0; i < save::kMaxZoneRecords; ++i)
            list->push_back(Dictionary{{"type", "berrybush2"},
                                       {"position", Vector2(i * 7.5, i * 3.25)},
                                       {"ID", std::string("W").append(std::to_string(i))},
                                       {"objdata", Dictionary{{"state", "placed"}, {"flip", i % 2 == 0},
                                                              {"watered", true}, {"harvesttimer", 12.5},
                                                              {"ripetime", 40}}}});
    }
    // Each shape with each ordered pair of colours, so the count is shapes times colours squared.
    // The bound equals that product exactly: a new shape or colour makes the size check below fail
    // until kMaxFrogs follows. Names use the full 32 letters that loading allows.
    for (const std::string& shape : gs.recipes.keys())
        for (const std::string& c1 : gs.frogcolors.keys())
            for (const std::string& c2 : gs.frogcolors.keys())
                gs.knownfrogs.push_back(make_frog(shape, c1, c2, {true, true, true, true}, std::string(32, 'n')));
    ASSERT_EQ(gs.knownfrogs.size(), save::kMaxFrogs);
    gs.savegame(true, true);
    ASSERT_TRUE(std::filesystem::exists(path()));
    EXPECT_LT(std::filesystem::file_size(path()), mv::EncryptedFile::kMaxFileSize);

    // Emptied so that the sizes checked for these two lists come from the file and not from
    // memory.
    gs.homeobj.clear();
    gs.knownfrogs.clear();
    mv::ConsoleCapture cap;
    ASSERT_TRUE(gs.loadgame());
    EXPECT_EQ(gs.homeobj.size(), save::kMaxZoneRecords);
    EXPECT_EQ(gs.flowers.size(), save::kMaxZoneRecords);
    EXPECT_EQ(gs.knownfrogs.size(), save::kMaxFrogs);
    // Other console lines are allowed; one that mentions loadgame would mean that something was
    // repaired or dropped.
    for (const std::string& l : cap.lines()) EXPECT_EQ(l.find("loadgame"), std::string::npos) << l;
}
