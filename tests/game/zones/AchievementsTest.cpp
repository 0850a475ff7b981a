// The achievements as the game grants them: each condition one short of its bound and at it,
// each grant once with its notice and a real save, and the counters through the save file.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/io/Files.h"
#include "engine/io/Translation.h"
#include "game/publishing/PlatformAchievements.h"
#include "game/zones/Economix.h"
#include "tests/game/SaveFileFixture.h"

namespace miravel::test {
namespace {

// Shorthands for the shared game state and its counters. The tests write conditions straight into
// these two and then call checkachievement, which grants or does nothing; the lambdas of the case
// table capture nothing and reach everything through them.
GameState& gs() { return gamestate(); }
Economix& eco() { return economix(); }

// Every record carries the same ID and position, so the bounds below are reached by counting
// records, not distinct objects.
Dictionary record(const std::string& type) {
    return {{"type", type}, {"position", Vector2()}, {"ID", "H0"}, {"objdata", Dictionary{{"state", "placed"}}}};
}
void add(Array& list, const std::string& type, int n = 1) {
    for (int i = 0; i < n; ++i) list.push_back(record(type));
}
// Numbering restarts at c0 on each call. In frog_imperator the 512th frog therefore repeats the
// first one's "c0" and must still count.
void frogs(int n) {
    for (int i = 0; i < n; ++i)
        gs().knownfrogs.push_back(make_frog("zebra", "c" + std::to_string(i), "x"));
}
// The content is no real picture; the tests need only the file name in the album folder.
void photo(const std::string& name) { ASSERT_TRUE(mv::Files::write_text(gs().albumpath + name, "jpeg")); }
void set_all(Dictionary& log, std::initializer_list<const char*> keys, int64_t n) {
    for (const char* k : keys) log[k] = n;
}

bool held(const std::string& name) { return mv::array_has(gs().steamachievements, Variant(name)); }

// Adds English texts and a record of every popup to the save file fixture, so a test can see three
// effects of a grant: the name in steamachievements, the notice and the file on disk.
class AchievementFixture : public SaveFileFixture {
protected:
    void SetUp() override {
        SaveFileFixture::SetUp();
        mv::translations().load_res_folder("UI/translations");
        mv::translations().set_locale("en");
        gs().popupsign.connect(gs().get_tree()->root(), [this](std::string a, std::string b, const SignPicture& c) {
            // Keeps the two texts and the picture's path, so a whole notice can be compared as
            // three strings.
            notices.push_back({a, b, c.path});
        });
    }
    // Looks only at whether the file exists. A second save cannot be told from the first unless
    // forget_save removes the file in between.
    bool saved() { return mv::Files::exists(gs().savepath + gs().savefile); }
    void forget_save() {
        if (saved()) mv::Files::remove_file(gs().savepath + gs().savefile);
    }

    std::vector<std::vector<std::string>> notices;
};

// ------------------------------------------------------------------ conditions

struct Case {
    // The two steps run in order on the same state: below stops just short of the bound, and meet
    // adds only what is missing. The table is built before the tests start, but the bodies touch
    // the game state only when a test calls them.
    const char* name;
    std::function<void()> below, meet;
};
// GoogleTest finds this by its name and prints the case name for a failed parameter instead of its
// raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// In pond_manager 19 pond1 and one megapond1 make 20 across two zones. Were the five wetlandobj
// records counted, below would already hold 24 and the first check would fail.
const std::vector<Case> kCases = {
    // Megaponds hold "pond" too; records of the wetland list are not counted.
    {"pond_manager", [] { add(gs().homeobj, "pond1", 19); add(gs().wetlandobj, "pond2", 5); add(gs().homeobj, "frogbench"); },
     [] { add(gs().billabongobj, "megapond1"); }},
    {"green_thumb",
     [] { add(gs().homeobj, "cattails", 20); add(gs().billabongobj, "spinifex2", 20); add(gs().mangroveobj, "nipa", 19);
          // The 20 cattails, 20 spinifex2 and 19 nipa make 59. The berrybush4 and pond1 records
          // must not close the gap; the single pandan2 does.
          add(gs().homeobj, "berrybush4", 3); add(gs().homeobj, "pond1", 3); },
     [] { add(gs().mangroveobj, "pandan2"); }},
    {"biodiversity_champ", [] { gs().bioscore = gs().bongscore = gs().grovescore = 99; }, [] { gs().grovescore = 100; }},
    {"marmelade_addict", [] { eco().prodlog["jam"] = 99; }, [] { Economix::add(eco().prodlog, "jam"); }},
    {"tshirt_contest", [] { eco().genlog["batikshirts"] = 99; }, [] { eco().genlog["batikshirts"] = 100; }},
    {"sticky_business", [] { eco().prodlog["honey"] = 49; }, [] { eco().prodlog["honey"] = 50; }},
    {"land_cult", [] { gs().openedzones = {"zone1", "zone3"}; }, [] { gs().openedzones.push_back("zone2"); }},
    {"furnituremania", [] { gs().tech = {"pond1", "kidset", "ironset"}; }, [] { gs().tech.push_back("rusticset"); }},
    {"flower_power", [] { eco().genlog["flowerbaskets"] = 19; }, [] { eco().genlog["flowerbaskets"] = 20; }},
    // Any one species at 19 keeps it closed, whatever the others and the breeding keys hold.
    {"frog_lover",
     [] { set_all(eco().froglog, {"victulus", "doblex", "zebra", "leopard", "smoky", "sparkly", "linea"}, 400);
          // The breeding key is a separate counter: added to the 19 it would give 69 and open the
          // achievement too early.
          eco().froglog["zarafa"] = 19; eco().froglog["breedzarafa"] = 50; },
     [] { eco().froglog["zarafa"] = 20; }},
    {"frog_star", [] { eco().genlog["threestarpix"] = 19; }, [] { eco().genlog["threestarpix"] = 20; }},
    {"frog_imperator", [] { frogs(511); }, [] { frogs(1); }},
    {"helping_hand", [] { eco().genlog["helpedbugs"] = 499; }, [] { eco().genlog["helpedbugs"] = 500; }},
    // 499 insects of many kinds, then one firefly; a key that is not one of the nine adds nothing.
    {"bug_collector",
     [] { set_all(eco().insectlog, {"fly", "caterpillar", "beetle", "dragonfly", "stickbug", "cricket", "cicada"}, 60);
          // Seven kinds at 60 make 420, and 79 jewelbugs bring it to 499. The 300 moths would
          // carry it far past 500 if they counted.
          eco().insectlog["jewelbug"] = 79; eco().insectlog["firefly"] = 0; eco().insectlog["moth"] = 300; },
     [] { Economix::add(eco().insectlog, "firefly"); }},
    {"fireflies", [] { eco().insectlog["firefly"] = 49; }, [] { eco().insectlog["firefly"] = 50; }},
    // Only names with both "frogpic" and "jpg" count.
    {"picture_frenzy",
     [] { for (int i = 1; i <= 17; ++i) photo("frogpic" + std::to_string(i) + ".jpg");
          // Three decoys beside 17 valid names: the first has neither part, the second lacks "jpg"
          // and the third lacks "frogpic". The eighteenth valid name grants.
          photo("custompic.png"); photo("frogpic18.png"); photo("pond.jpg"); },
     [] { photo("frogpic18.jpg"); }},
    {"doggie_friend", [] { gs().events = {"dogpetted", "dogfriend2"}; }, [] { gs().events.push_back("dogfriend"); }},
    // After a new game there is no "sleep": the first night creates it, the twentieth grants.
    {"sleepy_frog",
     [] { eco().newgamecounters(); ASSERT_FALSE(eco().genlog.has("sleep"));
          // A failed assertion inside the lambda leaves only the lambda; the test body still runs
          // on with the failure recorded.
          for (int i = 0; i < 19; ++i) Economix::add(eco().genlog, "sleep"); },
     [] { Economix::add(eco().genlog, "sleep"); }},
    {"new_horizons", [] { gs().tech = {"pond1", "mangrove"}; }, [] { gs().tech.push_back("billabong"); }},
    {"mangrove_magic", [] { gs().tech = {"pond1", "billabong"}; }, [] { gs().tech.push_back("mangrove"); }},
};

class AchievementCondition : public AchievementFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(AchievementCondition, ClosedOneShortThenGrantedAtTheBound) {
    const Case& c = GetParam();
    c.below();
    // A check that fails its rule must leave no trace, neither a held name nor a save file.
    eco().checkachievement(c.name);
    EXPECT_FALSE(held(c.name)) << "one short of the bound";
    EXPECT_FALSE(saved());
    c.meet();
    eco().checkachievement(c.name);
    // Compares the whole list, so a check that granted a second achievement along the way would
    // fail as well.
    EXPECT_EQ(gs().steamachievements, (Array{c.name}));
    EXPECT_TRUE(saved());
}

// The case name becomes part of the test name, so names in the table must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(All, AchievementCondition, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AchievementRows, EveryRowHasARuleAndTheTableHasEveryRow) {
    // Must hold before rows 8 and 9 are indexed below.
    ASSERT_EQ(achievement_rows().size(), 18u);
    size_t covered = 0;
    for (const AchievementRow& row : achievement_rows())
        covered += std::count_if(kCases.begin(), kCases.end(), [&](const Case& c) { return row.name == c.name; });
    // The table has 20 cases; new_horizons and mangrove_magic match no row, which leaves 18.
    EXPECT_EQ(covered, 18u) << "each row is tested above";
    // Nine rows a side: row 8 closes the left grid and row 9 opens the right one. The card test's
    // fixed indices depend on this split.
    EXPECT_EQ(achievement_rows()[8].grid, "leftgrid");
    EXPECT_EQ(achievement_rows()[9].grid, "rightgrid");
}

// ------------------------------------------------------------------ granting

TEST_F(AchievementFixture, GrantedOnceWithOneNoticeOneSaveAndOnePlatformUnlock) {
    // This flag and the event on the next line are both needed for a notice; without them the
    // grant would be silent.
    gs().satchelversion = false;
    gs().events = {"memorable3"};
    eco().prodlog["jam"] = 100;
    eco().checkachievement("marmelade_addict");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], (std::vector<std::string>{mv::translations().tr("objective-met"), "Marmalade Addict",
                                                    "Icons/achievements/ach04-marmelade_addict-popup.png"}));
    // If the lookup handed back the bare key, the comparison above would still hold, as both sides
    // would be the key. This line rules that out.
    EXPECT_NE(notices[0][0], "objective-met") << "the first line is translated";
    EXPECT_TRUE(mv::Files::res_exists(notices[0][2])) << "the notice's picture is drawn";
    EXPECT_TRUE(saved());
    EXPECT_EQ(platformachievements()->unlocked(), (std::vector<std::string>{"marmelade_addict"}));

    // Held: nothing is tested again, shown again or saved again, and nothing is withdrawn.
    forget_save();
    // The rule no longer holds now, so a name that stays in the list shows that a held achievement
    // is not taken back.
    eco().prodlog["jam"] = 0;
    for (int i = 0; i < 3; ++i) eco().checkachievement("marmelade_addict");
    EXPECT_EQ(gs().steamachievements, (Array{"marmelade_addict"}));
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_FALSE(saved());
    EXPECT_EQ(platformachievements()->unlocked().size(), 1u);

    // A name without a rule (the frog registration asks for "vurezado") does nothing.
    eco().checkachievement("vurezado");
    // An empty name is treated like an unknown one.
    eco().checkachievement("");
    EXPECT_EQ(gs().steamachievements.size(), 1u);
    EXPECT_FALSE(saved());
}

TEST_F(AchievementFixture, AHeldAchievementFromTheSaveIsNotGrantedAgain) {
    gs().satchelversion = false;
    gs().events = {"memorable3"};
    // The name is held and 80 fireflies are well past the bound of 50, so only the held name can
    // keep the check from granting.
    gs().steamachievements = {"fireflies"};
    eco().insectlog["firefly"] = 80;
    eco().checkachievement("fireflies");
    EXPECT_TRUE(notices.empty());
    EXPECT_FALSE(saved());
    EXPECT_EQ(gs().steamachievements.size(), 1u);
}

TEST_F(AchievementFixture, NoticeOnlyOutsideThePhoneEditionOnceTheHutIsOpenAndForRows) {
    struct Edition {
        bool satchel;
        bool memorable3;
        const char* name;
        bool notice;
    };
    // Only the first case meets all three conditions for a notice. The others each break one: the
    // edition, the missing event, or a name without a row.
    const Edition cases[] = {
        {false, true, "frog_star", true},      {true, true, "frog_star", false},
        {false, false, "frog_star", false},    {false, true, "new_horizons", false},
        {false, true, "mangrove_magic", false},
    };
    for (const Edition& e : cases) {
        SCOPED_TRACE(std::string(e.name) + (e.satchel ? " satchel" : "") + (e.memorable3 ? " memorable3" : ""));
        // frog_star comes up three times, and a held name is not granted again. The notices and
        // the save file are cleared for the same reason: each case must show its own effects.
        gs().steamachievements.clear();
        notices.clear();
        forget_save();
        gs().satchelversion = e.satchel;
        gs().events = e.memorable3 ? Array{"memorable3"} : Array{};
        // The rules of all three names are met in every case, so the grant is constant and only
        // the notice varies.
        eco().genlog["threestarpix"] = 20;
        gs().tech = {"billabong", "mangrove"};
        eco().checkachievement(e.name);
        EXPECT_TRUE(held(e.name));
        EXPECT_EQ(notices.size(), e.notice ? 1u : 0u);
        EXPECT_TRUE(saved()) << "every grant saves";
    }
}

// ------------------------------------------------------------------ saved counters

TEST_F(AchievementFixture, CountersAndGrantsComeBackFromTheSaveFile) {
    eco().newgamecounters();
    Economix::add(eco().prodlog, "jam", 100);
    Economix::add(eco().froglog, "breedlinea");  // the first bred linea writes its key
    Economix::add(eco().genlog, "sleep", 3);
    Economix::add(eco().insectlog, "cicada", 7);
    // Has to come after the counters are set: the grant writes the file, and nothing later in the
    // test saves again.
    eco().checkachievement("marmelade_addict");  // saves through the real save
    ASSERT_TRUE(saved());

    // The live counters and the held list are reset before loading, so the values expected below
    // have to come from the file.
    eco().startcounters();
    eco().zerocounters();
    gs().steamachievements.clear();
    ASSERT_TRUE(gs().loadgame());
    EXPECT_EQ(Economix::count(eco().prodlog, "jam"), 100);
    EXPECT_EQ(Economix::count(eco().froglog, "breedlinea"), 1);
    EXPECT_FALSE(eco().froglog.has("breedzebra")) << "a new game's froglog has no breeding keys";
    EXPECT_EQ(Economix::count(eco().genlog, "sleep"), 3);
    EXPECT_EQ(Economix::count(eco().insectlog, "cicada"), 7);
    EXPECT_EQ(gs().steamachievements, (Array{"marmelade_addict"}));
}

TEST_F(AchievementFixture, DamagedCountersCountAsZeroAndTheNextWriterRepairsThem) {
    // One kind of damage for each entry: text in place of a number, a whole number stored as a
    // float, a value far beyond 64 bits and a negative count.
    write_raw(Dictionary{{"language", "en"},
                         {"genlog", Dictionary{{"sleep", "nineteen"}, {"helpedbugs", 499.0}}},
                         {"insectlog", Dictionary{{"fly", 9.2e300}, {"beetle", -5}}}});
    ASSERT_TRUE(gs().loadgame());
    EXPECT_EQ(Economix::count(eco().genlog, "sleep"), 0);
    Economix::add(eco().genlog, "sleep");
    // Adding to the unreadable text starts from 0 and overwrites it with a proper integer.
    EXPECT_EQ(eco().genlog["sleep"].as_int(), 1);
    // The float 499.0 is read as 499, so one more reaches the bound of 500.
    Economix::add(eco().genlog, "helpedbugs");
    eco().checkachievement("helping_hand");
    EXPECT_TRUE(held("helping_hand"));
    // 9.2e300 does not fit an integer counter, yet it must not turn into zero or a negative
    // number, and the -5 beside it must not spoil the sum.
    eco().checkachievement("bug_collector");
    EXPECT_TRUE(held("bug_collector")) << "a huge saved count still counts as caught";
}

}  // namespace
}  // namespace miravel::test
