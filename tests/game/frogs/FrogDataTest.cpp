// The frog record and the registry's two views. The faults that matter: two lists that drift
// apart (a meal seen in the vurezado but not saved, or the reverse), a load that rebuilds the
// species lists from copies, two records of one frog, and photo folders that collide.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Console.h"
#include "game/app/NewGame.h"
#include "game/core/FrogData.h"
#include "tests/game/SaveFileFixture.h"

namespace miravel::test {
namespace {

// Reads every element as a string, so the species list and the recipes can be walked with plain
// string loops.
std::vector<std::string> texts(const Array& a) {
    std::vector<std::string> out;
    for (const Variant& v : a) out.push_back(v.as_string());
    return out;
}

// For the tests that change the shared gamestate() or write and load a save. The key, record and
// table tests below need neither and use plain TEST.
class FrogRegistryTest : public SaveFileFixture {};

}  // namespace

TEST(FrogKey, TwoLettersOfSpeciesBodyAndPattern) {
    EXPECT_EQ(frogkey("victulus", "banana", "peach"), "vibape");
    EXPECT_EQ(frogkey("leopard", "cookie", "blush"), "lecobl");
    // Body and pattern are both written even when equal, so the key keeps its six letters.
    EXPECT_EQ(frogkey("zarafa", "silver", "silver"), "zasisi");
    EXPECT_EQ(frogkey(*make_frog("zebra", "aqua", "pink")), "zeaqpi");
}

// The key names a photo folder on disk: two frogs with one key would share their photos.
TEST(FrogKey, AllFiveHundredTwelveFrogsHaveTheirOwnSixLetterKey) {
    // A GameState of its own is enough here: the species and colour tables are filled without
    // loading a game.
    const GameState tables;
    std::set<std::string> keys;
    for (const std::string& s : texts(tables.frogshapes))
        for (const std::string& c1 : tables.frogcolors.keys())
            for (const std::string& c2 : tables.frogcolors.keys()) {
                const std::string key = frogkey(s, c1, c2);
                EXPECT_EQ(key.size(), 6u) << key;
                // Lowercase only, so two keys can never differ by case alone, which some file
                // systems would treat as one folder.
                for (char ch : key) EXPECT_TRUE(ch >= 'a' && ch <= 'z') << key;
                keys.insert(key);
            }
    // The set drops repeats, so 8 species * 8 bodies * 8 patterns = 512 entries means that no two
    // frogs share a key. A new species or colour whose first two letters match an existing one
    // would break this.
    EXPECT_EQ(keys.size(), 512u);
}

TEST(FrogRecord, KeepsItsFieldsInOrderAndReadsDamagedRecordsLeniently) {
    const FrogRef f = make_frog("doblex", "kiwi", "kiwi", {true, false, true, false}, "Bo");
    const Dictionary d = f->to_dict();
    // The keys are compared as a list, so their order counts as well as their names.
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"shapes", "col1", "col2", "food", "name"}));
    EXPECT_EQ(d["food"], (Array{true, false, true, false}));
    const FrogData back = FrogData::from_dict(d);
    EXPECT_TRUE(back.same(*f));
    EXPECT_EQ(back.food, f->food);
    EXPECT_EQ(back.name, "Bo");
    // Two of the four slots are eaten; a frog is tamed only when all four are.
    EXPECT_EQ(back.meals(), 2);
    EXPECT_FALSE(back.tamed());

    struct Case {
        const char* what;
        Variant food;
        std::array<bool, 4> want;
    };
    const Case cases[] = {
        {"no food", Variant(), {}},
        {"food of another type", "none", {}},
        {"a short list", Array{true, true}, {true, true, false, false}},
        {"a long list", Array{true, true, true, true, false}, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        Dictionary r{{"shapes", "zebra"}, {"col1", "aqua"}};
        // A nil food means that the key is left out, so the first case reads a record with no
        // "food" at all.
        if (!c.food.is_nil()) r["food"] = c.food;
        // Food of the wrong type reads as nothing eaten, a short list leaves the remaining slots
        // open, and entries past the fourth are ignored.
        EXPECT_EQ(FrogData::from_dict(r).food, c.want) << c.what;
        // None of these records has a "col2"; the missing text reads as empty and the record is
        // still built.
        EXPECT_EQ(FrogData::from_dict(r).col2, "") << c.what;
    }
    // The number and the string are skipped, and the one dictionary becomes a frog.
    EXPECT_EQ(frogs_from_array(Array{7, "x", d}).size(), 1u);
}

TEST(FrogTables, JarsAndInsectsMapBothWaysAndCoverEveryRecipeInsect) {
    const GameState gs;
    ASSERT_EQ(gs.jarnames.size(), 8u);
    EXPECT_EQ(gs.jarnames["caterjar"].as_string(), "caterpillar");
    EXPECT_EQ(gs.insectjars["dragonfly"].as_string(), "dragonjar");
    // Going from jar to insect and back must end at the same jar. Two jars naming one insect would
    // fail, since the insect can lead back to only one of them.
    for (const auto& [jar, insect] : gs.jarnames) EXPECT_EQ(gs.insectjars[insect.as_string()].as_string(), jar);
    for (const auto& [species, recipe] : gs.recipes) {
        // A recipe has one insect for each of the four food slots of a frog's record.
        EXPECT_EQ(recipe.size(), 4u) << species;
        for (const std::string& insect : texts(recipe.as_array()))
            EXPECT_TRUE(gs.insectjars.has(insect)) << species << " eats " << insect << ", which has no jar";
    }
    EXPECT_EQ(gs.frogdisplayname("victulus", "banana", "peach"), "芒橙跳跳蛙");
}

// One record, two views: a change through either shows in the other, and in the save.
TEST_F(FrogRegistryTest, ARegisteredFrogIsOneRecordInBothViews) {
    GameState& gs = gamestate();
    const FrogRef frog = make_frog("zebra", "aqua", "pink");
    // addknownfrog returns the record that is registered, here the very one passed in.
    ASSERT_EQ(gs.addknownfrog(frog), frog);
    ASSERT_EQ(gs.knownfrogs.size(), 1u);
    ASSERT_EQ(gs.vurezado["zebra"].size(), 1u);
    // Compares pointers, not contents: two equal copies would fail.
    EXPECT_EQ(gs.vurezado["zebra"][0], gs.knownfrogs[0]);
    EXPECT_EQ(gs.findfrog("zebra", "aqua", "pink"), frog);
    EXPECT_EQ(gs.findfrog("zebra", "pink", "aqua"), nullptr) << "body and pattern are not interchangeable";

    // One field is changed through the species list and another through knownfrogs, so each
    // direction is tested once.
    gs.vurezado["zebra"][0]->food[1] = true;
    gs.knownfrogs[0]->name = "Stripe";
    EXPECT_TRUE(frog->food[1]);
    EXPECT_EQ(gs.vurezado["zebra"][0]->name, "Stripe");
    // The save data is built from the shared records at the moment of the call, so the meal given
    // through the species list is in it.
    EXPECT_EQ(gs.build_savedata()["knownfrogs"][0]["food"], (Array{false, true, false, false}));
    EXPECT_EQ(gs.build_savedata()["knownfrogs"][0]["name"].as_string(), "Stripe");
}

TEST_F(FrogRegistryTest, NoTwoRecordsOfOneTriple) {
    GameState& gs = gamestate();
    const FrogRef first = make_frog("leopard", "cookie", "blush");
    gs.addknownfrog(first);
    // This second record has all four meals, so any overwriting or merging would show as a tamed
    // frog below.
    const FrogRef again = make_frog("leopard", "cookie", "blush", {true, true, true, true});
    // The caller must go on with the returned record: the one it passed in is not registered, and
    // meals given to it would reach neither view.
    EXPECT_EQ(gs.addknownfrog(again), first) << "the registered record answers";
    EXPECT_EQ(gs.knownfrogs.size(), 1u);
    EXPECT_EQ(gs.vurezado["leopard"].size(), 1u);
    EXPECT_FALSE(first->tamed()) << "a refused record does not overwrite the registered one";
    // Equal colours make a frog of their own.
    gs.addknownfrog(make_frog("leopard", "cookie", "cookie"));
    EXPECT_EQ(gs.knownfrogs.size(), 2u);
    // Null is refused with null and adds nothing.
    EXPECT_EQ(gs.addknownfrog(nullptr), nullptr);
    EXPECT_EQ(gs.knownfrogs.size(), 2u);
}

// The species lists are rebuilt at load from the saved order: still one record per frog, so
// a meal after loading reaches the save.
TEST_F(FrogRegistryTest, LoadRebuildsTheSpeciesListsOnTheSameRecords) {
    GameState& gs = gamestate();
    gs.addknownfrog(make_frog("zebra", "aqua", "pink", {true, false, false, false}));
    gs.addknownfrog(make_frog("victulus", "banana", "peach"));
    gs.addknownfrog(make_frog("zebra", "kiwi", "kiwi", {}, "Kiki"));
    gs.savegame(true, true);
    // Empties both views first, so whatever is found after loading can only have come from the
    // file.
    gs.knownfrogs.clear();
    gs.fillvurezado();
    ASSERT_TRUE(gs.loadgame());

    ASSERT_EQ(gs.knownfrogs.size(), 3u);
    // Every species has its list after a load, even those with no known frog.
    ASSERT_EQ(gs.vurezado.size(), 8u);
    // The reference is const for the list only; the frogs it points to can still be changed, as
    // the meal below does. It is not used after the second load, which builds the lists again.
    const FrogList& zebras = gs.vurezado["zebra"];
    ASSERT_EQ(zebras.size(), 2u);
    EXPECT_EQ(zebras[0], gs.knownfrogs[0]);
    // The second zebra frog was saved third, after a frog of another species; the species list
    // keeps the saved order and closes the gap.
    EXPECT_EQ(zebras[1], gs.knownfrogs[2]);
    EXPECT_EQ(gs.vurezado["victulus"][0], gs.knownfrogs[1]);
    EXPECT_EQ(zebras[1]->name, "Kiki");
    EXPECT_EQ(zebras[0]->food, (std::array<bool, 4>{true, false, false, false}));

    zebras[0]->food[3] = true;
    EXPECT_TRUE(gs.knownfrogs[0]->food[3]);
    // A second trip through the file: had the species lists held copies, the meal given above
    // would be missing from this save.
    gs.savegame(true, true);
    gs.knownfrogs.clear();
    ASSERT_TRUE(gs.loadgame());
    EXPECT_TRUE(gs.findfrog("zebra", "aqua", "pink")->food[3]);
}

// A damaged save listing one frog twice keeps one record, with every meal and the name of either.
TEST_F(FrogRegistryTest, AFrogListedTwiceInASaveComesBackOnce) {
    Dictionary d = minimal_save();
    // Records 0 and 2 are the same frog with different meals and only one name; record 3 has a
    // species that is not in the tables.
    d["knownfrogs"] = Array{
        Dictionary{{"shapes", "smoky"}, {"col1", "aqua"}, {"col2", "pink"}, {"food", Array{true, false, false, false}},
                   {"name", ""}},
        Dictionary{{"shapes", "linea"}, {"col1", "aqua"}, {"col2", "pink"}, {"food", Array{false, false, false, false}},
                   {"name", ""}},
        Dictionary{{"shapes", "smoky"}, {"col1", "aqua"}, {"col2", "pink"}, {"food", Array{false, false, true, false}},
                   {"name", "Mist"}},
        Dictionary{{"shapes", "nofrogatall"}, {"col1", "aqua"}, {"col2", "pink"}}};
    write_raw(d);
    GameState& gs = gamestate();
    // The capture must start before the load, because the messages checked below are printed
    // during it.
    mv::ConsoleCapture cap;
    ASSERT_TRUE(gs.loadgame());
    ASSERT_EQ(gs.knownfrogs.size(), 2u) << "a species no game has is dropped, with one line";
    // Records are numbered from 0 in the saved array, so the fourth is record 3.
    EXPECT_TRUE(cap.contains("\"knownfrogs\" record 3 dropped: \"shapes\" is not a species"));
    // A slot counts as eaten if either record has it: the first gives slot 0 and the other slot 2.
    // The empty name gives way to the filled one.
    EXPECT_EQ(gs.knownfrogs[0]->food, (std::array<bool, 4>{true, false, true, false}));
    EXPECT_EQ(gs.knownfrogs[0]->name, "Mist");
    EXPECT_EQ(gs.vurezado["smoky"].size(), 1u);
    EXPECT_EQ(gs.vurezado["linea"].size(), 1u);
    EXPECT_FALSE(gs.vurezado.has("nofrogatall"));
    EXPECT_TRUE(cap.contains("frog smaqpi was listed twice"));
}

// A new game empties the registry: the catalogue must not keep the old game's frogs.
TEST_F(FrogRegistryTest, ANewGameEmptiesBothViews) {
    GameState& gs = gamestate();
    gs.addknownfrog(make_frog("sparkly", "pink", "silver"));
    newgame(gs);
    EXPECT_TRUE(gs.knownfrogs.empty());
    // The eight species keep their lists and only the frogs go, so looking up a species still
    // finds a list, now empty.
    EXPECT_EQ(gs.vurezado.size(), 8u);
    EXPECT_TRUE(gs.vurezado["sparkly"].empty());
    EXPECT_EQ(gs.findfrog("sparkly", "pink", "silver"), nullptr);
}

}  // namespace miravel::test
