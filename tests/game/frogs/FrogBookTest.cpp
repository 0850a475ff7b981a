// What the frog book lists and counts, and the feeding rules of a frog's page, apart from the
// panel: the grid's list for each tab and filter (places, order, placeholders), its header
// count, the pages kept inside the list, and which feed buttons a page enables.
#include <gtest/gtest.h>

#include "game/frogs/FrogBook.h"
#include "tests/game/GameFixture.h"

namespace miravel::test {
namespace {

namespace fb = frogbook;

// Each test starts with no known frogs and works through the two helpers below: frogs() fills the
// registry from short text specs, and shown() turns a list back into text that can be compared.
// The functions in frogbook read the shared gamestate(), so the registry must be filled before
// they are called.
class FrogBookModel : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        gamestate().knownfrogs.clear();
        // The species lists are built from knownfrogs, so the clear has to come first; otherwise
        // they would still hold the frogs just removed.
        gamestate().fillvurezado();
    }
    // "s:c1:c2:t" frogs: t (optional) = "t" tamed, "n" tamed and named.
    static void frogs(const std::vector<std::string>& specs) {
        // Adds to the frogs already there and clears nothing, so a second call in one test builds
        // on the first.
        GameState& gs = gamestate();
        for (const std::string& spec : specs) {
            std::vector<std::string> p;
            size_t at = 0;
            // Cuts the spec at each colon; the push after the loop adds the last piece, which has
            // no colon behind it. "zebra:pink:pink:n" gives four pieces, "zebra:kiwi:kiwi" three.
            for (size_t c; (c = spec.find(':', at)) != std::string::npos; at = c + 1) p.push_back(spec.substr(at, c - at));
            p.push_back(spec.substr(at));
            // The presence of a fourth piece tames the frog, whatever its letter. Without one the
            // frog has eaten a single meal: known, but not tamed.
            const bool tamed = p.size() > 3;
            // The record goes straight into knownfrogs without the duplicate check of
            // addknownfrog, so a test must not list the same species and colours twice.
            gs.knownfrogs.push_back(make_frog(p[0], p[1], p[2], tamed ? std::array<bool, 4>{true, true, true, true}
                                                                        : std::array<bool, 4>{true, false, false, false},
                                              p.size() > 3 && p[3] == "n" ? "Bea" : ""));
        }
        // The pushes above reached only knownfrogs; the species lists see the new frogs after this
        // rebuild.
        gs.fillvurezado();
    }
    // Frogs read as "body/pattern" and placeholders as "?body", with one space between entries. An
    // empty list gives an empty string.
    static std::string shown(const FrogList& list) {
        std::string out;
        for (const FrogRef& f : list) out += (out.empty() ? "" : " ") + (fb::isplaceholder(*f) ? "?" + f->col1 : f->col1 + "/" + f->col2);
        return out;
    }
};

TEST_F(FrogBookModel, TheGridListsFollowTheTabAndTheFilter) {
    struct Case {
        const char* what;
        std::vector<std::string> save;
        const char* shape;
        const char* color;
        size_t size;
        // Frogs found, over the places the view could hold: 64 for a species, 8 for one body
        // colour of it, 512 for the tamed tab, even when that tab is filtered by colour.
        const char* count;
        const char* list;  // nullptr: not compared
        // Empty cells that complete the last row of eight: 3 frogs need 5, 2 need 6, while 64 and
        // 0 need none.
        int fill;
    } cases[] = {
        {"a species with no frog met shows 64 places", {"zebra:kiwi:kiwi"}, "victulus", "none", 64, "0/64", nullptr, 0},
        {"a colour with three frogs: three, then fillers",
         {"victulus:banana:peach", "victulus:aqua:aqua", "victulus:banana:banana", "victulus:banana:blush"},
         "victulus", "banana", 3, "3/8", "banana/peach banana/banana banana/blush", 5},
        {"two tamed keep their stored order", {"doblex:peach:peach:t", "doblex:banana:kiwi:t", "doblex:aqua:aqua"},
         "doblex", "tamed", 2, "2/64", "peach/peach banana/kiwi", 6},
        {"three tamed or more go by body colour",
         {"doblex:blush:pink:t", "doblex:peach:peach:t", "doblex:banana:kiwi:t", "doblex:banana:aqua:t"}, "doblex",
         "tamed", 4, "4/64", "banana/kiwi banana/aqua peach/peach blush/pink", 4},
        {"a named frog counts as tamed", {"zebra:pink:pink:n"}, "zebra", "tamed", 1, "1/64", "pink/pink", 7},
        {"every tamed frog of the book", {"zebra:pink:pink:t", "leopard:kiwi:aqua:t", "leopard:kiwi:kiwi"}, "tamed",
         "none", 2, "2/512", "pink/pink kiwi/aqua", 6},
        {"the tamed of the book in one body colour", {"zebra:pink:pink:t", "leopard:kiwi:aqua:t"}, "tamed", "kiwi", 1,
         "1/512", "kiwi/aqua", 7},
        {"a colour with no frog is empty", {"victulus:banana:peach"}, "victulus", "silver", 0, "0/8", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // frogs() only adds, so without this clear the frogs of earlier cases would be counted
        // here too.
        gamestate().knownfrogs.clear();
        frogs(c.save);
        const FrogList list = fb::createfrogalbum(c.shape, c.color);
        EXPECT_EQ(list.size(), c.size);
        // The count leaves placeholders out: the first case has a list of 64 entries and still
        // reads "0/64".
        EXPECT_EQ(fb::header(c.shape, c.color, list).text(), c.count);
        // A null pointer skips the comparison, but an empty string is compared and demands an
        // empty list. In the case sorted by body colour, the two banana frogs keep their stored
        // order, kiwi before aqua.
        if (c.list) EXPECT_EQ(shown(list), c.list);
        EXPECT_EQ(fb::fillers(static_cast<int>(list.size())), c.fill);
    }
}

TEST_F(FrogBookModel, ASpeciesPageHasEachFrogInItsRowAndColumn) {
    // Rows are body colours, columns pattern colours, in the order banana .. blush.
    frogs({"leopard:aqua:kiwi:t", "leopard:banana:banana", "leopard:blush:blush"});
    // With no colour filter, a species list always has 64 entries, and the index is row * 8 +
    // column. A met frog replaces the placeholder at its own index, so unmet frogs never shift the
    // others.
    const FrogList list = fb::createfrogalbum("leopard", "none");
    ASSERT_EQ(list.size(), 64u);
    // Aqua is row 2 and kiwi column 4, hence index 20. Comparing the pointers shows that the grid
    // holds the record and not a copy.
    EXPECT_EQ(list[2 * 8 + 4], gamestate().findfrog("leopard", "aqua", "kiwi")) << "the registered record itself";
    EXPECT_EQ(list[0], gamestate().findfrog("leopard", "banana", "banana"));
    EXPECT_EQ(list[63], gamestate().findfrog("leopard", "blush", "blush"));
    EXPECT_TRUE(fb::isplaceholder(*list[1]));
    EXPECT_EQ(list[1]->col1, "banana") << "a placeholder wears its row's colour";
    // 60 / 8 is row 7, the last body colour.
    EXPECT_EQ(list[60]->col1, "blush");
    EXPECT_EQ(fb::header("leopard", "none", list).text(), "3/64");
    // 3 of 64 is 4.69 percent; the fraction is cut off, not rounded up.
    EXPECT_EQ(fb::header("leopard", "none", list).percent(), 4);
}

TEST_F(FrogBookModel, APageAlwaysStartsInsideTheList) {
    struct Case {
        // The offset asked for, the length of the list, and the page start expected back. Pages
        // hold 144 entries.
        int offset, size, want;
    } cases[] = {
        {0, 64, 0},       {144, 64, 0},     {-144, 64, 0},  {-1, 0, 0},      {144, 0, 0},
        {144, 145, 144},  {288, 145, 144},  {144, 144, 0},  {288, 512, 288}, {576, 512, 432},
        {432, 512, 432},  {150, 512, 144},  {0, 1, 0},
    };
    // Negative offsets go to 0, offsets past the end to the last page, and those in the middle of
    // a page down to its start: 150 in 512 gives 144. A list of exactly 144 fits one page, so 144
    // in 144 gives 0.
    for (const Case& c : cases)
        EXPECT_EQ(fb::clampoffset(c.offset, c.size), c.want) << c.offset << " in " << c.size;
    EXPECT_EQ(fb::lastpage(512), 432);
    // A full last page does not open an empty one after it: 288 entries end at offset 144, and one
    // more entry moves the last page to 288.
    EXPECT_EQ(fb::lastpage(288), 144);
    EXPECT_EQ(fb::lastpage(289), 288);
}

TEST_F(FrogBookModel, TheDashboardUnlocksSpeciesByZoneAndReadsWholePercents) {
    // Four species are open with no zone reached, and each of these two zones adds two.
    EXPECT_EQ(fb::unlockedspecies({}), 4);
    EXPECT_EQ(fb::unlockedspecies({"billabong"}), 6);
    EXPECT_EQ(fb::unlockedspecies({"billabong", "mangrove"}), 8);
    // In the Billabong the home-only species and the mangrove's are grey.
    std::vector<std::string> grey;
    for (const fb::Card& c : fb::cards())
        if (c.greyed[static_cast<size_t>(fb::zoneindex("billabong"))]) grey.push_back(c.species);
    EXPECT_EQ(grey, (std::vector<std::string>{"victulus", "doblex", "linea", "zarafa"}));
    std::vector<std::string> specs;
    std::vector<std::string> colours;
    for (const auto& [id, hex] : gamestate().frogcolors) colours.push_back(id);
    // The body runs through the colours fastest and the pattern moves on every eighth frog, so the
    // 63 pairs are all different. Only the pair of the last colour with itself is left out.
    for (int i = 0; i < 63; ++i) specs.push_back("zarafa:" + colours[i % 8] + ":" + colours[i / 8]);
    frogs(specs);
    // 63 of 64 is 98.4 percent, read as 98. The last frog, added to these below, makes it 100.
    EXPECT_EQ(fb::knownpercent("zarafa"), 98);
    frogs({"zarafa:blush:blush"});
    EXPECT_EQ(fb::knownpercent("zarafa"), 100);
}

// Which buttons a frog's page enables for the jars on hand and the slots eaten.
TEST_F(FrogBookModel, FeedButtonsFollowTheJarsAndTheOpenSlots) {
    struct Case {
        const char* what;
        const char* species;
        std::array<bool, 4> eaten;
        std::map<std::string, int> jars;
        // Listed in the order of fb::insects(), because the loop below collects the buttons in
        // that order and the vectors are compared whole.
        std::vector<std::string> enabled;  // feed buttons
        // True when the jars cover every open slot, repeats included: three fly jars do not cover
        // four fly slots. A tamed frog has no open slot and still gets false.
        bool all;
    } cases[] = {
        {"three fly jars for four fly slots", "victulus", {}, {{"fly", 3}}, {"fly"}, false},
        {"four fly jars", "victulus", {}, {{"fly", 4}}, {"fly"}, true},
        {"three slots eaten, one jar left", "victulus", {true, true, true, false}, {{"fly", 1}}, {"fly"}, true},
        {"no jar left", "victulus", {true, true, true, false}, {}, {}, false},
        {"two flies and a caterpillar", "doblex", {}, {{"fly", 2}, {"caterpillar", 1}}, {"fly", "caterpillar"}, false},
        {"both fly slots eaten", "doblex", {true, true, false, false}, {{"fly", 2}, {"caterpillar", 1}}, {"caterpillar"},
         false},
        {"a fly, a caterpillar and two beetles", "zebra", {}, {{"fly", 1}, {"caterpillar", 1}, {"beetle", 2}},
         {"fly", "caterpillar", "beetle"}, true},
        {"an insect not in the recipe", "zebra", {}, {{"dragonfly", 4}}, {}, false},
        {"a tamed frog eats nothing", "zebra", {true, true, true, true}, {{"fly", 4}, {"beetle", 4}}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, int> have;
        // Gives every insect an entry, zero where the case names no jar. The case is const, so its
        // map is read with count and at, not with operator[].
        for (const std::string& i : fb::insects()) have[i] = c.jars.count(i) ? c.jars.at(i) : 0;
        const auto recipe = fb::recipeof(c.species);
        std::vector<std::string> on;
        for (const std::string& i : fb::insects())
            if (fb::canfeed(i, recipe, c.eaten, have)) on.push_back(i);
        EXPECT_EQ(on, c.enabled);
        EXPECT_EQ(fb::canfeedall(recipe, c.eaten, have), c.all);
    }
}

TEST_F(FrogBookModel, JarsAreCountedAndSpentFromTheInventoryOnly) {
    // Two fly jars and one caterpillar jar among entries that must be passed over without failing:
    // an item that is no jar, a plain string and an empty array.
    mv::Array inv{mv::Array{"flyjar", mv::Dictionary()}, mv::Array{"pond1", mv::Dictionary()},
                  mv::Array{"caterjar", mv::Dictionary()}, mv::Array{"flyjar", mv::Dictionary()}, "junk", mv::Array{}};
    auto count = fb::countjars(inv);
    EXPECT_EQ(count["fly"], 2);
    EXPECT_EQ(count["caterpillar"], 1);
    EXPECT_EQ(count["beetle"], 0);
    // Takes out the first matching entry only; the later ones move up, so the pond comes to index
    // 0 and the second fly jar stays.
    EXPECT_TRUE(fb::spendjar(inv, "flyjar"));
    EXPECT_EQ(inv.size(), 5u);
    EXPECT_EQ(inv[0][0].as_string(), "pond1") << "the first fly jar went";
    EXPECT_FALSE(fb::spendjar(inv, "beetlejar"));
    EXPECT_EQ(inv.size(), 5u) << "nothing spent without the jar";
    EXPECT_EQ(fb::insectTOjar("dragonfly"), "dragonjar");
    // An insect without a jar gives the text "false", not an empty string, so callers must compare
    // with that word.
    EXPECT_EQ(fb::insectTOjar("firefly"), "false");
    EXPECT_EQ(fb::jargroup("sparkly"), (std::array<std::string, 4>{"beetle", "dragonfly", "stickbug", "cricket"}));
    EXPECT_EQ(fb::jargroup("zarafa"), (std::array<std::string, 4>{"stickbug", "cricket", "cicada", "jewelbug"}));
}

}  // namespace
}  // namespace miravel::test
