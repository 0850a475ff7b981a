// Damaged values in a save: each is skipped with one console line naming its key, the field
// keeps its value and the rest of the save loads.
#include <cmath>
#include <limits>

#include "engine/core/Console.h"
#include "game/zones/Economix.h"
#include "tests/game/SaveFileFixture.h"

using namespace miravel;
using miravel::test::SaveFileFixture;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Both ends of int64_t serve as damaged numbers: kMax stands in for a day count and kMin for a
// harvest timer.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

using SaveValuesTest = SaveFileFixture;

// Plants of the Billabong with one harvest timer each.
Variant plants(std::initializer_list<Variant> timers) {
    Array a;
    // The ID is built before the push, so a.size() is still the plant's own index. plants({2,
    // kNaN}) gives B0 with timer 2 and B1 with NaN, which is why the NaN case below expects its
    // console line to name record 1.
    for (const Variant& t : timers)
        a.push_back(Dictionary{{"type", "reeds"}, {"ID", "B" + std::to_string(a.size())},
                               {"objdata", Dictionary{{"harvesttimer", t}}}});
    return a;
}

}  // namespace

// Runs one load per table row. The row's value goes into an otherwise minimal save, the save is
// loaded into new singletons, and three things are checked: the field, a healthy neighbour field
// and the number of console lines naming the key.
TEST_F(SaveValuesTest, DamagedValuesAreSkippedWithOneLineEach) {
    struct Case {
        const char* what;
        const char* key;
        Variant value;
        // The quotes are part of the search text: "money" in quotes is not found inside
        // "totalmoney" in quotes. Nested values are named by their path, such as "time"/"hour".
        const char* named;  // what the console line quotes
        // Run after the load, when the singletons of that row are in place; a value read while the
        // table is built would belong to the earlier ones.
        std::function<Variant()> field;
        Variant expect;  // the field's value after the load
    };
    // Each case loads into fresh singletons: the fields are looked up anew.
    auto gs = []() -> GameState& { return gamestate(); };
    // A plain auto return type would copy the object, so this lambda hands out a pointer, while gs
    // spells out its reference type.
    auto eco = [] { return &economix(); };
    // Rows with a dictionary also show how far the damage reaches. An hour of 1e300 beside minutes
    // 5 must give {9, 5}, and berries NaN beside reeds 4 must give {0, 4}: the bad entry is
    // dropped and its sibling still loads.
    const Case cases[] = {
        {"money NaN", "money", kNaN, "\"money\"", [&] { return Variant(gs().money); }, 100},
        {"money inf", "money", kInf, "\"money\"", [&] { return Variant(gs().money); }, 100},
        {"money huge", "money", 1e300, "\"money\"", [&] { return Variant(gs().money); }, 100},
        {"money beyond exact", "money", int64_t{1} << 60, "\"money\"", [&] { return Variant(gs().money); }, 100},
        {"money text", "money", "lots", "\"money\"", [&] { return Variant(gs().money); }, 100},
        {"reputation -inf", "reputation", -kInf, "\"reputation\"", [&] { return Variant(gs().reputation); }, 100},
        {"totalmoney negative", "totalmoney", -5, "\"totalmoney\"", [&] { return Variant(gs().totalmoney); }, 0},
        {"dayingame INT64_MAX", "dayingame", kMax, "\"dayingame\"", [&] { return Variant(gs().dayingame); }, 1},
        {"dayingame 0", "dayingame", 0, "\"dayingame\"", [&] { return Variant(gs().dayingame); }, 1},
        {"bioscore 101", "bioscore", 101, "\"bioscore\"", [&] { return Variant(gs().bioscore); }, 0},
        {"timeingame -1", "timeingame", -1, "\"timeingame\"", [&] { return Variant(gs().timeingame); }, 0},
        {"tutosteps 1e10", "tutosteps", 1e10, "\"tutosteps\"", [&] { return Variant(gs().tutosteps); }, 0},
        {"tutorialon NaN", "tutorialon", kNaN, "\"tutorialon\"", [&] { return Variant(gs().tutorialON); }, false},
        {"hour 1e300", "time", Dictionary{{"hour", 1e300}, {"minutes", 5}}, "\"time\"/\"hour\"",
         [&] { return Variant(Array{gs().hour, gs().minutes}); }, Array{9, 5}},
        {"hour 24", "time", Dictionary{{"hour", 24}}, "\"time\"/\"hour\"", [&] { return Variant(gs().hour); }, 9},
        {"minutes text", "time", Dictionary{{"minutes", "half"}}, "\"time\"/\"minutes\"",
         [&] { return Variant(gs().minutes); }, 0},
        {"time text", "time", "noon", "\"time\"", [&] { return Variant(gs().hour); }, 9},
        {"language number", "language", 5, "\"language\"", [&] { return Variant(gs().lang); }, "en"},
        {"settings list", "settings", Array{}, "\"settings\"", [&] { return gs().settings["musicvol"]; }, 70},
        {"insectlog text", "insectlog", "bugs", "\"insectlog\"", [&] { return eco()->insectlog["firefly"]; }, 0},
        {"tech number", "tech", 5, "\"tech\"", [&] { return Variant(gs().tech); }, Array{"pond1"}},
        {"storage count NaN", "storage", Dictionary{{"berries", kNaN}, {"reeds", 4}}, "\"storage\"/\"berries\"",
         [&] { return Variant(Array{gs().storage["berries"], gs().storage["reeds"]}); }, Array{0, 4}},
        {"products count text", "products", Dictionary{{"jam", "many"}}, "\"products\"/\"jam\"",
         [&] { return gs().products["jam"]; }, 0},
        // A timer no game writes goes, and the plant counts afresh.
        {"harvesttimer INT64_MIN", "bongobjects", plants({kMin}),
         "\"bongobjects\" record 0 repaired: \"objdata\" \"harvesttimer\"",
         [&] { return Variant(gs().billabongobj[0]["objdata"].has("harvesttimer")); }, false},
        {"harvesttimer NaN", "bongobjects", plants({2, kNaN}),
         "\"bongobjects\" record 1 repaired: \"objdata\" \"harvesttimer\"",
         [&] { return Variant(gs().billabongobj[1]["objdata"].has("harvesttimer")); }, false},
        {"harvesttimer text", "bongobjects", plants({"soon"}),
         "\"bongobjects\" record 0 repaired: \"objdata\" \"harvesttimer\"",
         [&] { return Variant(gs().billabongobj[0]["objdata"].has("harvesttimer")); }, false},
    };
    for (const Case& c : cases) {
        // Without a new set of singletons, the reputation of 40 and other loaded values would
        // carry over from the previous row and blur what this load did.
        Singletons::uninstall();
        Singletons::install(*tree);
        Dictionary d = minimal_save();
        // In the reputation row the marker cannot be used: the damaged value overwrites it below,
        // and the field is expected to stay at 100 instead of becoming 40.
        const bool other_field = std::string(c.key) != "reputation";
        if (other_field) d["reputation"] = 40;  // the rest of the save still loads
        d[c.key] = c.value;
        write_raw(d);
        // Capturing starts after the save is written and just before the load, so the count below
        // covers the load's own output.
        mv::ConsoleCapture cap;
        ASSERT_TRUE(gamestate().loadgame()) << c.what;
        EXPECT_EQ(c.field(), c.expect) << c.what;
        if (other_field) {
            EXPECT_EQ(gamestate().reputation, 40) << c.what;
        }
        size_t lines = 0;
        // Counts lines, not occurrences: a line that quotes the key twice still adds one. Zero
        // means the value was dropped silently, two that it was reported twice.
        for (const std::string& l : cap.lines()) lines += l.find(c.named) != std::string::npos ? 1 : 0;
        EXPECT_EQ(lines, 1u) << c.what;
    }
}

// The counterpart of the damaged values: numbers on or near the accepted limits must load without
// a complaint. The limit 2^53 is 9007199254740992, up to which a double holds each whole number
// exactly; the other test has 2^60 refused for money.
TEST_F(SaveValuesTest, NumbersAtTheEdgesOfTheirRangesLoad) {
    Dictionary d = minimal_save();
    d["money"] = -(int64_t{1} << 53);
    d["totalmoney"] = 12.9;  // reals are cut to whole numbers, as before
    // The last hour and minute of a day pass, while hour 24 is refused above. The minutes are
    // written as a real to show that 59.0 loads as 59.
    d["time"] = Dictionary{{"hour", 23}, {"minutes", 59.0}};
    // The highest score that loads; 101 is refused above.
    d["bioscore"] = 100;
    // A whole number is accepted for a bool field: 1 reads as true.
    d["tutorialon"] = 1;
    d["tutosteps"] = 31;  // past the chapters that reset the time
    d["storage"] = Dictionary{{"berries", int64_t{1} << 53}};
    // Three above the lower limit, so the check after the load still holds if loading lowers the
    // timer by up to 3.
    d["bongobjects"] = plants({-(int64_t{1} << 53) + 3});
    write_raw(d);
    GameState& gs = gamestate();
    mv::ConsoleCapture cap;
    ASSERT_TRUE(gs.loadgame());
    EXPECT_EQ(gs.money, -(int64_t{1} << 53));
    EXPECT_EQ(gs.totalmoney, 12);
    EXPECT_EQ(gs.hour, 23);
    EXPECT_EQ(gs.minutes, 59);
    EXPECT_EQ(gs.bioscore, 100);
    EXPECT_TRUE(gs.tutorialON);
    EXPECT_EQ(gs.storage["berries"].as_int(), int64_t{1} << 53);
    // A lower bound instead of an exact value: the timer has to survive the load and stay within
    // the limit, but may have moved.
    EXPECT_GE(gs.billabongobj[0]["objdata"]["harvesttimer"].as_int(), -(int64_t{1} << 53));
    // The whole load must be free of "ignoring" lines, whichever key they name; a failure prints
    // the offending line.
    for (const std::string& l : cap.lines()) EXPECT_EQ(l.find("ignoring"), std::string::npos) << l;
}
