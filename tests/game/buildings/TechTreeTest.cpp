// The tech tree's rules: what each button shows for the player's level, techs and story, the
// stuck rule on the home map's records, and what a purchase takes and gives.
#include <gtest/gtest.h>

#include <map>

#include "game/buildings/ShackPanel.h"
#include "game/buildings/TechTree.h"
#include "game/core/GameState.h"
#include "tests/game/buildings/BuildingPlayFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

// Fields not set here, such as tutorialON and tutosteps, keep the defaults of TechContext, so a
// test that needs them sets them on the returned value. Without further arguments the context has
// no story events, is not stuck and is mobile.
TechContext context(int64_t level, mv::Array tech, mv::Array events = {}, bool stuck = false, bool mobile = true) {
    TechContext c;
    c.level = level;
    c.tech = std::move(tech);
    c.events = std::move(events);
    c.stuck = stuck;
    c.mobile = mobile;
    return c;
}

// The look of every entry of a table, as "name:state[lock][price][flags]".
std::map<std::string, std::string> looks(const std::vector<TechEntry>& table, const TechContext& c) {
    std::map<std::string, std::string> out;
    for (size_t i = 0; i < table.size(); ++i) {
        // techlook gets the whole table and an index rather than one entry, because the look of a
        // chained entry depends on another entry of the table.
        const TechLook l = techlook(table, i, c);
        std::string s = l.state;
        // A lock of 0 is a plain lock without a level, and a positive lock is the level the player
        // has to reach. A negative one adds nothing to the text, which is how available and owned
        // entries come out without a lock.
        if (l.lock == 0) s += " lock";
        if (l.lock > 0) s += " level" + std::to_string(l.lock);
        // The price is text, so a free entry with the price "0" still prints "$0", while an empty
        // price leaves the row out.
        if (l.pricerow && !l.price.empty()) s += " $" + l.price;
        if (l.state == "owned" && l.pricerow) s += " check";
        if (l.chain) s += " chain";
        // The picture enters the text only together with a hidden name, so a wrong picture on an
        // entry that shows its name goes unnoticed here.
        if (l.hidename) s += " hidden:" + l.picture;
        if (l.pulse) s += " pulse";
        if (l.blink) s += " blink";
        if (l.opens) s += " opens";
        out[table[i].name] = s;
    }
    return out;
}

TEST(TechTree, AFreshGameAtLevelOneLocksByLevelAndByStory) {
    const TechContext c = context(1, {"pond1"});
    const auto ponds = looks(pondtech(), c);
    const auto prods = looks(prodtech(), c);
    const auto parts = looks(buildtech(), c);
    // Entries locked by level share this picture, whereas the entries locked by story each have
    // one of their own.
    const std::string sub = " hidden:Icons/tuto-small.png";
    const std::pair<const char*, std::string> want[] = {
        {"pond1", "owned check"},
        {"pond2", "available $30 opens"},
        {"pond3", "locked level3" + sub},
        {"pond4", "locked level3" + sub},
        {"pond5", "locked level6" + sub},
        {"pond6", "locked level6" + sub},
        {"berrybush", "available $10 opens"},
        {"berrybush2", "locked level3" + sub},
        {"berrybush3", "locked level6" + sub},
        {"cattails", "available $30 opens"},
        {"cattails2", "locked level3" + sub},
        {"reeds", "available $10 blink opens"},
        {"reeds3", "locked level6" + sub},
        {"nettles", "locked lock hidden:Furniture/icontextures/bp_nettlegrinder_lock.png"},
        {"honey", "locked lock hidden:Wetlands/Objects/Icontextures/bp_honey_locked.png"},
        {"insecthotel", "locked lock hidden:Furniture/icontextures/bp_insecthotel_locked.png"},
        {"woodfloor", "available $100 opens"},
        {"woodwall", "available $100 opens"},
        {"stonewall", "locked level3" + sub},
        {"bushwall", "locked level6" + sub},
    };
    for (auto& [name, look] : want) {
        // The three tables are searched in turn. at() throws when the last one lacks the name too,
        // so a misspelt row fails the test instead of being skipped.
        const std::string got = ponds.count(name) ? ponds.at(name) : prods.count(name) ? prods.at(name) : parts.at(name);
        EXPECT_EQ(got, look) << name;
    }
}

TEST(TechTree, ChainedEntriesNeedTheOneBeforeThemAndALevelLockIsNeverReplaced) {
    // With berrybush owned at level 6, berrybush2 is on sale but berrybush3 has a plain lock,
    // since berrybush2 is not owned yet. At level 2 berrybush2 shows "level3" and no chain,
    // although the entry before it is owned: the level is judged first. The blink also moves on,
    // from reeds to cattails, once reeds is owned.
    struct Case {
        int64_t level;
        mv::Array tech;
        mv::Array events;
        // Being stuck opens nettles at $0 without its story event; with the event and not stuck it
        // costs $70.
        bool stuck;
        const char* name;
        std::string look;
    } cases[] = {
        {6, {"pond1", "berrybush"}, {}, false, "berrybush2", "available $30 chain opens"},
        {6, {"pond1", "berrybush"}, {}, false, "berrybush3", "locked lock chain"},
        {2, {"pond1", "berrybush"}, {}, false, "berrybush2", "locked level3 hidden:Icons/tuto-small.png"},
        {6, {"pond1", "berrybush", "berrybush2"}, {}, false, "berrybush3", "available $60 chain opens"},
        {1, {"pond1", "reeds"}, {}, false, "cattails", "available $30 blink opens"},
        {1, {"pond1", "reeds"}, {}, false, "reeds", "owned check"},
        {1, {"pond1"}, {}, true, "nettles", "available $0 pulse opens"},
        {1, {"pond1"}, {"nettlegrinder"}, false, "nettles", "available $70 opens"},
        {1, {"pond1"}, {"honeymaking"}, false, "honey", "available $90 opens"},
        {1, {"pond1"}, {"insecthotel"}, false, "insecthotel", "available $100 opens"},
    };
    for (const Case& c : cases) {
        const auto all = looks(prodtech(), context(c.level, c.tech, c.events, c.stuck));
        EXPECT_EQ(all.at(c.name), c.look) << c.name << " at level " << c.level;
    }
    // The classic tutorial holds everything but the first pond, and offers the berry bush.
    TechContext tuto = context(1, {"pond1"});
    tuto.tutorialON = true;
    tuto.tutosteps = 17;
    EXPECT_EQ(looks(pondtech(), tuto).at("pond2"), "locked lock $30") << "a plain lock keeps the name and price";
    // The entry on offer has a state of its own, "tutorial", and it pulses and opens like one on
    // sale.
    EXPECT_EQ(looks(prodtech(), tuto).at("berrybush"), "tutorial $10 pulse opens");
    // The whole number at the end is cut off, not just one digit: "pond12" becomes "pond".
    EXPECT_EQ(techname("berrybush3"), "berrybush");
    EXPECT_EQ(techname("pond12"), "pond");
}

TEST(TechTree, ThePlayerIsStuckWithoutPondOrCropOnTheHomeMapAndLittleMoney) {
    auto rec = [](const char* type) { return mv::Variant(mv::Dictionary{{"type", type}}); };
    // Below 60 the player is stuck unless the map has both a pond and a crop, so pond2 beside a
    // bench is not enough, and neither is cattails3 with reeds but no pond. From 60 upwards the
    // map no longer matters. Numbered kinds count as well: megapond1 with reeds2 is enough even
    // with no money.
    struct Case {
        mv::Array homeobj;
        int64_t money;
        bool stuck;
    } cases[] = {
        {{}, 59, true},
        {{}, 60, false},
        {{rec("pond2"), rec("berrybush")}, 10, false},
        {{rec("pond2"), rec("bench")}, 10, true},
        {{rec("cattails3"), rec("reeds")}, 10, true},
        {{rec("megapond1"), rec("reeds2")}, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkifstuck(c.homeobj, c.money), c.stuck) << mv::Variant(c.homeobj) << " money " << c.money;
}

// The panel's purchase itself, on the real panel.
class TechPurchase : public BuildingPlayFixture {
protected:
    ShackPanel* open() {
        gamestate().tutorial.push_back("shacktuto");
        auto* shack = building("Shack");
        press_release(onscreen(shack));
        run_for(0.5);
        return ui->get_node_as<ShackPanel>("shackpanel");
    }
};

TEST_F(TechPurchase, APurchaseChargesOnceRefusesWithoutMoneyAndJudgesStuckBeforeTheCharge) {
    start();
    GameState& gs = gamestate();
    // The row with 100 shows the order of the steps. Before the charge 100 is over the limit of
    // 60, so nettles cost 70 and the stock goes to 0. Judged afterwards, the 30 left would count
    // as stuck and the stock would stay at 7. The pond2 row is stuck as well but still pays 30,
    // since only nettles are given away.
    struct Case {
        const char* item;
        int64_t money;
        bool flag;          // story flag "nettlegrinder"
        bool crops;         // a pond and a bush on the home map
        int64_t paid;
        bool bought;
        int64_t nettle;     // the nettle stock after (it was 7)
    } cases[] = {
        {"cattails", 20, false, true, 0, false, 7},
        {"pond2", 59, false, false, 30, true, 7},
        {"nettles", 59, false, false, 0, true, 7},     // stuck: free, the stock stays
        {"nettles", 100, true, false, 70, true, 0},    // not stuck until it is paid for
        {"nettles", 200, true, false, 70, true, 0},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.item) + " with " + std::to_string(c.money);
        gs.money = c.money;
        gs.tech = mv::Array{"pond1", "Dylan"};
        gs.events = mv::Array{"firstday"};
        if (c.flag) gs.events.push_back("nettlegrinder");
        // The map is emptied for each row, because whatever an earlier row left there would change
        // whether the player is stuck.
        gs.homeobj.clear();
        if (c.crops) {
            gs.homeobj.push_back(mv::Dictionary{{"type", "pond1"}});
            gs.homeobj.push_back(mv::Dictionary{{"type", "berrybush"}});
        }
        gs.storage["nettle"] = int64_t(7);
        ShackPanel* panel = open();
        ASSERT_NE(panel, nullptr) << what;
        panel->sidebar("tech");
        // rfind with position 0 can match only at the very start, so this is a test for the prefix
        // "pond". The table has to be the panel's own, as techpopup receives a pointer to it.
        std::vector<TechEntry>* table = std::string(c.item).rfind("pond", 0) == 0 ? &panel->ponds : &panel->prods;
        panel->techpopup(c.item, table, nullptr);
        run_for(0.3);
        auto* buy = panel->get_node_as<mv::Control>("%purchasetech");
        hands.press(buy);
        run_for(0.1);
        sdl::click(hands.pointer);  // a second press where the closed popup was buys nothing more
        run_for(0.1);
        EXPECT_EQ(gs.money, c.money - c.paid) << what;
        EXPECT_EQ(mv::array_has(gs.tech, c.item), c.bought) << what;
        // array_has cannot tell one copy from two, so the copies are counted. A refused purchase
        // leaves none, hence "at most one".
        int copies = 0;
        for (const mv::Variant& t : gs.tech) copies += t.as_string() == c.item;
        EXPECT_LE(copies, 1) << what;
        EXPECT_EQ(gs.storage["nettle"].as_int(), c.nettle) << what;
        auto* message = panel->get_node_as<mv::Label>("%message/paper/text");
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->get_text(), mv::translations().tr(c.bought ? "tech-purchased" : "need-money")) << what;
        ui->remove_and_free(panel);
        // The panel was removed directly rather than closed by a click, so the status and the UI
        // are set back by hand; the next row has to press the building again.
        gs.gamestatus = "game";
        gs.enableUI();
        run_for(0.4);
    }
}

}  // namespace
