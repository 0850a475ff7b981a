// Helpers' jobs on the game clock: the card's bar and collect button minute by minute, the
// shack's insect sign, one collection per job whatever is pressed or rewarded during its
// pause, and a job that runs on across a zone change and a reload of the save.
#include <gtest/gtest.h>

#include "game/buildings/HelperPanel.h"
#include "game/buildings/ShackBuilding.h"
#include "game/buildings/ShackPanel.h"
#include "engine/ui/Range.h"
#include "game/story/Dialoguebox.h"
#include "game/zones/Economix.h"
#include "tests/game/RecordingTracker.h"
#include "tests/game/buildings/BuildingPlayFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

// Rewarded ads that are always ready and tell whether they were asked for.
struct ReadyAds : PubToBidHandler {
    // Keys in the order they were asked for, so a test can compare the whole list and notice a
    // second request.
    std::vector<std::string> shown;
    bool is_rewarded_ad_ready(const std::string&) override { return true; }
    // Only notes the key and reports success. No reward follows by itself: the test emits
    // reward_got when it wants the reward to land.
    bool show_rewarded_ad(const std::string& key) override {
        shown.push_back(key);
        return true;
    }
};

// Sends a helper to work through the real shack panel and then moves the game clock by hand. A job
// is a record in gs.helpers with a name, a start stamp in game minutes and what is worked on.
// After a clock change the tests let some frames pass, so that the card and the sign can take up
// the new time.
class HelperJob : public BuildingPlayFixture {
protected:
    void SetUp() override {
        BuildingPlayFixture::SetUp();
        auto ads = std::make_unique<ReadyAds>();
        // The raw pointer is taken before ownership moves to the pub manager. It may be used only
        // until TearDown replaces the handler.
        adsp = ads.get();
        pubmanager()->set_tobid_handler(std::move(ads));
        pubmanager()->set_data_track(std::make_unique<RecordingTracker>(&tracked));
    }
    void TearDown() override {
        // Both are taken off before the fixture goes away, because the tracker was given the
        // address of the member tracked.
        pubmanager()->set_tobid_handler(nullptr);
        pubmanager()->set_data_track(nullptr);
        BuildingPlayFixture::TearDown();
    }
    // Writes the hiring straight into the state instead of playing the story. Dylan is the only
    // helper added, which is why dylan() can take the first card.
    void hire() {
        GameState& gs = gamestate();
        gs.tech.push_back("Dylan");
        gs.tutorial.push_back("shacktuto");
        gs.tutorial.push_back("helperstuto");
    }
    // Sets the three fields as they are, with no carrying over, so callers split a total of
    // minutes into day, hour and minute themselves.
    static void clock(int day, int hour, int minutes) {
        GameState& gs = gamestate();
        gs.dayingame = day;
        gs.hour = hour;
        gs.minutes = minutes;
    }
    // The shack's panel opened by a click and turned to its helpers.
    ShackPanel* openhelpers() {
        // The shack is brought into view and clicked on screen. If no panel has appeared half a
        // second later the result is null, which callers pass on to their own assertion.
        press_release(onscreen(building("Shack")));
        run_for(0.5);
        auto* panel = ui->get_node_as<ShackPanel>("shackpanel");
        if (!panel) return nullptr;
        hands.press(panel->get_node_as<mv::Control>("%assistantbutton"));
        return panel;
    }
    void closepanel(ShackPanel* panel) {
        hands.press(panel->get_node_as<mv::Control>("%CloseButton"));
        run_for(0.8);
    }
    HelperPanel* dylan(ShackPanel* p) { return p && !p->helpermenu.empty() ? p->helpermenu[0] : nullptr; }
    // Dylan's card in the opened shack, sent for flies at the given time.
    HelperPanel* sendfor_flies(ShackPanel*& panel, int day, int hour, int minutes) {
        // The panel goes back through the reference so that the caller can close it later. It is
        // null if the shack did not open.
        panel = openhelpers();
        HelperPanel* d = dylan(panel);
        if (!d) return nullptr;
        hands.press(d->get_node_as<mv::Control>("%ButtonA"));
        // Set between choosing the job and starting it, so the stamp is the wanted time however
        // long opening the panel took.
        clock(day, hour, minutes);
        hands.press(d->get_node_as<mv::Control>("%startwork"));
        return d;
    }
    int64_t flyjars() const {
        int64_t n = 0;
        // Each jar is an inventory entry of its own with its kind in the first place; the
        // comparison adds 1 for a match and 0 otherwise.
        for (const mv::Variant& i : gamestate().inventory) n += i[0].as_string() == "flyjar";
        return n;
    }
    mv::CanvasItem* bugsign() { return tree->get_node_as<mv::CanvasItem>("Game/Level/YSort/Utilities/Shack/bugsign"); }

    ReadyAds* adsp = nullptr;
    TrackedEvents tracked;
};

TEST_F(HelperJob, TheBarCountsGameMinutesAndTheJobIsReadyOneMinuteAfterItIsFull) {
    start();
    hire();
    GameState& gs = gamestate();
    // Exactly the fee of 5, so this is the smallest sum with which the job can start.
    gs.money = 5;
    ShackPanel* panel = nullptr;
    HelperPanel* d = sendfor_flies(panel, 3, 23, 30);
    ASSERT_NE(d, nullptr);
    run_for(0.6);
    EXPECT_EQ(gs.money, 0) << "money equal to the fee pays it";
    ASSERT_EQ(gs.helpers.size(), 1u);
    // Minutes since day 0: 30 + 1380 + 4320 = 5730.
    const int64_t stamp = 30 + 23 * 60 + 3 * 1440;
    EXPECT_EQ(gs.helpers[0]["timestamp"].as_int(), stamp);
    EXPECT_EQ(gs.helpers[0]["workingon"].as_string(), "fly");
    auto* collect = d->get_node_as<mv::CanvasItem>("%collectbutton");
    // The percentage is the elapsed minutes out of 60, cut to a whole number and not capped: 59
    // gives 98.3 and so 98, 61 gives 101.6 and so 101. The button needs more than 100, hence the
    // one minute after the bar is full.
    const struct {
        int64_t after;
        int percent;
        bool ready;
    } steps[] = {{59, 98, false}, {60, 100, false}, {61, 101, true}};
    for (auto& s : steps) {
        // For 59 minutes this is 5789, which splits into day 4, 0:29, so the day has changed since
        // the start at 23:30 on day 3.
        const int64_t now = stamp + s.after;
        clock(static_cast<int>(now / 1440), static_cast<int>(now % 1440 / 60), static_cast<int>(now % 60));
        frames(2);
        EXPECT_EQ(d->workpercent, s.percent) << s.after;
        EXPECT_EQ(collect->is_visible(), s.ready) << s.after << " minutes, across midnight";
    }
}

TEST_F(HelperJob, OneJobGivesItsJarsOnceWhateverIsPressedDuringThePause) {
    start();
    hire();
    GameState& gs = gamestate();
    gs.money = 100;
    ShackPanel* panel = nullptr;
    HelperPanel* d = sendfor_flies(panel, 1, 9, 0);
    ASSERT_NE(d, nullptr);
    run_for(0.6);
    EXPECT_EQ(gs.money, 95);
    // A padless second start on a working helper takes nothing.
    d->_on_startwork_pressed();
    run_for(0.6);
    EXPECT_EQ(gs.money, 95);
    // 62 minutes after the start at 9:00, just past the 61 the open card waits for.
    clock(1, 10, 2);
    frames(2);
    ASSERT_TRUE(d->collectready);
    // The counts are noted beforehand and only differences are checked, so it does not matter what
    // the new game already holds.
    const int64_t helped = economix().genlog["helpedbugs"].as_int();
    const int64_t jars = flyjars();
    int64_t caterbefore = 0;
    for (const mv::Variant& i : gs.inventory) caterbefore += i[0].as_string() == "caterjar";
    // Drops the events of the steps before, so the single entry expected below can only be the
    // collection.
    tracked.clear();
    auto* collect = d->get_node_as<mv::Control>("%collectbutton");
    hands.press(collect);
    // Short enough to stay inside the pause that follows the press. The next two calls therefore
    // meet a collection that has begun but has not been settled.
    run_for(0.3);
    d->collect();                                  // the button again, during the pause
    adsp->reward_got.emit(true, "ad_helper_Dylan");  // and an ad's reward landing in it
    run_for(1.2);
    // Three triggers, one yield: five jars, not ten or fifteen, and the log and the tracker agree
    // with it.
    EXPECT_EQ(flyjars(), jars + 5);
    EXPECT_EQ(economix().genlog["helpedbugs"].as_int(), helped + 5);
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].first, "get_insect");
    EXPECT_EQ(tracked[0].second["quantity"].as_int(), 5);
    EXPECT_EQ(gs.get_ad_reward_data("ad_helper_Dylan"), 0) << "the late reward counted no use";
    EXPECT_EQ(gs.helpers[0]["workingon"].as_string(), "nothing");
    EXPECT_EQ(gs.helpers[0]["timestamp"].as_int(), 0);

    // A job collected after an ad: twice the jars, the base yield counted, one use of the key.
    hands.press(d->get_node_as<mv::Control>("%ButtonB"));
    hands.press(d->get_node_as<mv::Control>("%startwork"));
    // More than an hour after the second start, which was made shortly after 10:02.
    clock(1, 11, 10);
    frames(2);
    ASSERT_TRUE(d->get_node_as<mv::CanvasItem>("%ad_collectbutton")->is_visible());
    hands.press(d->get_node_as<mv::Control>("%ad_collectbutton"));
    ASSERT_EQ(adsp->shown, std::vector<std::string>{"ad_helper_Dylan"});
    // Every helper's reward arrives through the same signal, so the card has to compare the key.
    // If it did not, this emission would already pay.
    adsp->reward_got.emit(true, "ad_helper_Jon");  // another helper's reward is not this one's
    adsp->reward_got.emit(true, "ad_helper_Dylan");
    run_for(1.2);
    int64_t caterjars = 0;
    for (const mv::Variant& i : gs.inventory) caterjars += i[0].as_string() == "caterjar";
    EXPECT_EQ(caterjars, caterbefore + 10);
    // The first job added 5 and this one adds 5 more, although it gave 10 jars: the doubling
    // reaches the inventory and the tracked quantity but not this log.
    EXPECT_EQ(economix().genlog["helpedbugs"].as_int(), helped + 10);
    EXPECT_EQ(gs.get_ad_reward_data("ad_helper_Dylan"), 1);
    EXPECT_EQ(tracked.back().first, "ad_get_insect");
    EXPECT_EQ(tracked.back().second["quantity"].as_int(), 10);
}

TEST_F(HelperJob, TheSignShowsOnlyForAFinishedJobOfTheZonesHelpers) {
    // Builds a record with the three keys of a real job, so jobdone can be tried without a scene.
    auto rec = [](const char* who, int64_t stamp, const char* on) {
        return mv::Variant(mv::Dictionary{{"name", who}, {"timestamp", stamp}, {"workingon", on}});
    };
    // The names jobdone accepts. Liam's record is long finished but his name is not among them, so
    // it counts as not done.
    const std::array<std::string, 2> home{"Dylan", "Jon"};
    const int64_t stamp = 540 + 1440;  // 9:00 on day 1
    struct Case {
        mv::Variant record;
        int64_t now;
        bool done;
    } cases[] = {
        {rec("Dylan", stamp, "fly"), stamp + 59, false},  {rec("Dylan", stamp, "fly"), stamp + 60, true},
        {rec("Jon", stamp, "beetle"), stamp + 600, true}, {rec("Dylan", stamp, "nothing"), stamp + 600, false},
        {rec("Dylan", 0, "fly"), stamp + 600, false},     {rec("Liam", stamp, "beetle"), stamp + 600, false},
    };
    // With the stamp at 1980, minute 2039 is too early and 2040 is enough, so the sign's limit is
    // exactly 60 minutes. A stamp of 0 or work on "nothing" means no job, however late it is.
    for (const Case& c : cases) EXPECT_EQ(ShackBuilding::jobdone(c.record, home, c.now), c.done) << c.record;

    // In the shack: without Dylan hired not even Jon's job shows the sign.
    start();
    GameState& gs = gamestate();
    gs.helpers = mv::Array{rec("Jon", stamp, "beetle")};
    // Three hours after Jon's stamp, so his job is finished and the only thing missing is Dylan.
    // Adding him below, with the record unchanged, brings the sign out.
    clock(1, 12, 0);
    run_for(1.1);
    EXPECT_FALSE(bugsign()->is_visible());
    gs.tech.push_back("Dylan");
    run_for(1.1);
    EXPECT_TRUE(bugsign()->is_visible());
}

TEST_F(HelperJob, AJobRunsOnAcrossAZoneChangeAndAReload) {
    start();
    hire();
    GameState& gs = gamestate();
    gs.money = 100;
    ShackPanel* panel = nullptr;
    HelperPanel* d = sendfor_flies(panel, 2, 8, 0);
    ASSERT_NE(d, nullptr);
    closepanel(panel);
    const mv::Array job = gs.helpers;
    gs.events.push_back("meetekala");
    gs.gobillabong.emit();
    settle();
    // Only 40 minutes into the job when the home zone loads again, so the record has to travel
    // unfinished with its stamp unchanged.
    clock(2, 8, 40);
    gs.gohomezone.emit();  // saves the game as it loads the zone
    settle();
    EXPECT_EQ(gs.helpers, job) << "the record went along";
    // Emptied first, so that what is compared next must have come from the save.
    gs.helpers.clear();
    ASSERT_TRUE(gs.loadgame());
    EXPECT_EQ(gs.helpers, job) << "and came back from the save";
    // 60 minutes after the start at 8:00, the first minute at which the sign counts the job as
    // done.
    clock(2, 9, 0);
    run_for(1.2);
    EXPECT_TRUE(bugsign()->is_visible());
    if (auto* box = tree->get_node_as<Dialoguebox>("Game/UIpopups/Dialoguebox"); box && box->is_visible_in_tree())
        hands.read_through(box);
    // A new panel after the reload: its card has seen no start being pressed and can know of the
    // job only from the loaded record.
    panel = openhelpers();
    d = dylan(panel);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->collectready) << "the card sets itself up on a job of 60 minutes";
    const int64_t before = flyjars();
    hands.press(d->get_node_as<mv::Control>("%collectbutton"));
    run_for(1.2);
    EXPECT_EQ(flyjars(), before + 5);
    EXPECT_FALSE(bugsign()->is_visible());
}

}  // namespace

namespace {

// Checks the way in that needs no click on the building: the signal alone has to open the panel,
// turn the tab, set the status, switch the editor off once and face the player left.
TEST_F(HelperJob, TheHelpersSignalOpensTheShackOnItsHelpers) {
    start();
    hire();
    GameState& gs = gamestate();
    int off = 0;
    std::vector<std::string> faced;
    // Counted rather than flagged, so a second emission would show up as well. The directions are
    // gathered in a list for the same reason.
    gs.editorOFF.connect(game, [&off] { ++off; });
    gs.playerdir.connect(game, [&faced](const std::string& d) { faced.push_back(d); });
    gs.openhelpers.emit();
    // Looks at 0.1 s and again at 0.3 s, one on each side of the tab's turn.
    run_for(0.1);
    auto* panel = ui->get_node_as<ShackPanel>("shackpanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->currenttab, "info") << "the tab turns 0.2 s later";
    run_for(0.2);
    EXPECT_EQ(panel->currenttab, "helpers");
    EXPECT_EQ(gs.gamestatus, "wetlandshack");
    EXPECT_EQ(off, 1);
    EXPECT_EQ(faced, std::vector<std::string>{"left"});
    EXPECT_TRUE(dylan(panel)->is_visible_in_tree());
}

}  // namespace
