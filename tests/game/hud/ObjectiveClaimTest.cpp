// The clock's objective check and the claim on the real HUD: every definition met through its
// record, claimed with the Zuzi button and OK (with its travel and its analytics event), and
// how a pending objective behaves (replaced in one pass, emptied by edit mode, several records
// of one name, closed without claiming, the pad's sleep button).
#include <gtest/gtest.h>

#include "engine/core/AnimationPlayer.h"
#include "engine/io/Translation.h"
#include "engine/ui/BaseButton.h"
#include "engine/ui/Label.h"
#include "game/hud/GameClock.h"
#include "game/story/Objectives.h"
#include "tests/game/RecordingTracker.h"
#include "tests/game/hud/HudFixture.h"
#include "tests/game/story/ObjectiveCases.h"

namespace miravel::test {
namespace {

using namespace objectivecases;

// Carries one claim from record to reward: give() adds an objective, check() lets the clock find
// it met, claim() presses the button and OK. The results show in the record's status, in `tracked`
// and in `travels`.
class ClaimFixture : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        clock = at<GameClock>("%Time");
        ASSERT_TRUE(clock);
        gamestate().tutorial.push_back("achievements");  // the phone's first-claim page was seen
        pubmanager()->set_data_track(std::make_unique<RecordingTracker>(&tracked));
        signals();
    }
    void TearDown() override {
        // Takes the tracker away while `tracked` still exists, since the tracker holds a pointer
        // to it.
        pubmanager()->set_data_track(nullptr);
        HudFixture::TearDown();
    }
    // Notes only that a journey was asked for, in the order of the requests.
    void signals() {
        GameState& gs = gamestate();
        gs.gomangrove.connect(ui, [this] { travels.push_back("mangrove"); });
        gs.gobillabong.connect(ui, [this] { travels.push_back("billabong"); });
    }
    // The default of -1 stands for a record without an offset. 0 is a real offset and is stored,
    // so give(name) and give(name, 0) make different records.
    void give(const std::string& name, int64_t offset = -1) {
        gamestate().objectives.push_back(objectiverecord(name, offset >= 0 ? std::optional<int64_t>(offset) : std::nullopt));
    }
    // One check, as the ticker's step sends it, and the button's show.
    void check() {
        gamestate().checkobjectives.emit();
        // An objective becomes pending only once the button has finished appearing, so a shorter
        // wait would still read it as empty.
        run_for(0.7);
    }
    // An emptied achievement has no name and reads as "", which the tests take to mean that
    // nothing waits.
    std::string pending() const { return gamestate().achievement.get("name", "").as_string(); }
    // A missing, hidden or disabled button all count as not claimable.
    bool claimable() const {
        auto* b = dynamic_cast<mv::BaseButton*>(ui->get_node("%cleobutton"));
        return b && b->is_visible_in_tree() && !b->is_disabled();
    }
    // Empty when nothing plays, so a finished animation is not taken for a running one.
    std::string playing() const {
        auto* a = dynamic_cast<mv::AnimationPlayer*>(ui->get_node("%cleobutton/animator"));
        return a && a->is_playing() ? a->current_animation() : "";
    }
    bool panel() const { return at("%achievementpanel")->is_visible(); }
    // The panel needs a moment to open before OK can be pressed, and the longer wait afterwards
    // lets the claim run to its end.
    void claim() {
        press("%cleobutton");
        run_for(0.3);
        ASSERT_TRUE(panel());
        press("%achievementpanel/Panel/Margins/VBox/choice/OK");
        run_for(1.2);
    }
    // Records are numbered in the order they were given, as long as no claim has removed any.
    std::string status(size_t i) const { return gamestate().objectives[i]["status"].as_string(); }

    GameClock* clock = nullptr;
    TrackedEvents tracked;
    std::vector<std::string> travels;
};

// Every definition, through its record: not pending one short of its goal, pending at it,
// claimed with OK; the objectives after which the story plays elsewhere travel there.
class ClaimCase : public ClaimFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(ClaimCase, IsMetThroughItsRecordAndClaimedWithOk) {
    const Case& c = GetParam();
    GameState& gs = gamestate();
    give(c.name, c.offset);
    // Brings the game just short of the goal; meet() then supplies what is lacking. Testing both
    // sides shows that the limit is neither too low nor too high.
    c.below();
    check();
    EXPECT_EQ(pending(), "") << "one short of its goal";
    EXPECT_FALSE(claimable());
    c.meet();
    check();
    ASSERT_EQ(pending(), c.name);
    EXPECT_TRUE(claimable());
    EXPECT_EQ(playing(), "blink");
    EXPECT_EQ(status(0), "todo") << "only the player's OK completes it";

    press("%cleobutton");
    run_for(0.3);
    ASSERT_TRUE(panel());
    // The stored text is a translation key. The goal is cut from the translated text, without the
    // explanation in brackets.
    const std::string goal = objective_goal(mv::translations().tr(gs.achievement["text"].as_string()));
    EXPECT_FALSE(goal.empty());
    EXPECT_EQ(at<mv::Label>("%objectivetype")->get_text(), goal);
    EXPECT_EQ(goal.find('('), std::string::npos) << "the explanation stays out of the panel";
    press("%achievementpanel/Panel/Margins/VBox/choice/OK");
    // Read straight after the press: the record is done at once, while the pending objective is
    // emptied only as the claim finishes.
    EXPECT_EQ(status(0), "done");
    run_for(1.2);
    EXPECT_EQ(pending(), "");
    EXPECT_FALSE(panel());
    EXPECT_FALSE(claimable()) << "the button goes down";
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].first, "task_done");
    EXPECT_EQ(tracked[0].second["task_id"].as_string(), c.name);

    const std::string name = c.name;
    // Most names match neither line and expect no journey; "bonglevel1", for example, contains
    // "bonglevel" and expects the billabong.
    std::vector<std::string> want;
    if (name.find("grovelevel") != std::string::npos || name.find("lineafrog") != std::string::npos) want = {"mangrove"};
    if (name.find("bonglevel") != std::string::npos || name.find("smokies") != std::string::npos) want = {"billabong"};
    EXPECT_EQ(travels, want) << "from home";
    // The goal is still met here, so only the record's done status keeps it from becoming pending
    // again.
    check();
    EXPECT_EQ(pending(), "") << "a done record is not tested again";
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(EveryDefinition, ClaimCase, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ObjectiveClaim : public ClaimFixture {};

TEST_F(ObjectiveClaim, ConfirmingInTheZoneOfTheNextBeatDoesNotTravel) {
    GameState& gs = gamestate();
    // The player already stands where this objective would lead, so OK completes the record
    // without asking for a journey.
    gs.location = "billabong";
    give("bonglevel1");
    gs.level = 14;
    add(gs.billabongobj, "rocktable", 7);
    check();
    ASSERT_EQ(pending(), "bonglevel1");
    claim();
    EXPECT_TRUE(travels.empty());
    EXPECT_EQ(status(0), "done");
}

TEST_F(ObjectiveClaim, ALaterObjectiveMetInThePassReplacesTheFirstWhichWaits) {
    GameState& gs = gamestate();
    give("bio15");
    give("refuge3", 0);
    gs.bioscore = 20;
    gs.level = 5;
    check();
    run_for(0.6);
    EXPECT_EQ(pending(), "refuge3");
    EXPECT_EQ(status(0), "todo");
    // While one waits, nothing else is tested and the button keeps blinking.
    gs.level = 0;
    run_for(5);
    check();
    EXPECT_EQ(pending(), "refuge3");
    EXPECT_EQ(playing(), "blink");
    claim();
    EXPECT_EQ(status(1), "done");
    check();
    EXPECT_EQ(pending(), "bio15") << "met again on the next pass";
}

TEST_F(ObjectiveClaim, EditModeEmptiesThePendingObjectiveAndItsEndFindsItAgain) {
    GameState& gs = gamestate();
    give("bio15");
    gs.bioscore = 15;
    check();
    ASSERT_EQ(pending(), "bio15");
    press("%EditorButton");
    ASSERT_TRUE(ui->EditorMode);
    run_for(0.2);
    EXPECT_EQ(pending(), "");
    EXPECT_FALSE(claimable()) << "nothing to claim while building";
    check();
    EXPECT_EQ(pending(), "") << "no check in edit mode";
    press("%editorexit");
    run_for(0.2);
    // No check is sent by hand here, so the button appearing shows that leaving edit mode started
    // one.
    EXPECT_EQ(playing(), "appear") << "the end of edit mode checks at once";
    run_for(0.6);
    EXPECT_EQ(pending(), "bio15");
    EXPECT_TRUE(claimable());
}

TEST_F(ObjectiveClaim, OkOnAThriceGivenObjectiveCompletesOneRecordAndDropsTheOthers) {
    GameState& gs = gamestate();
    give("bio15");
    give("doblex5", 0);
    give("doblex5", 0);
    give("doblex5", 0);
    // One supply of feeding meets all three equal records, as each starts from offset 0.
    fed("doblex", 3);
    check();
    ASSERT_EQ(pending(), "doblex5");
    claim();
    // Of four records two are left: the untouched bio15 and a single doblex5, now done. Removal
    // goes by name, so other objectives keep their place.
    ASSERT_EQ(gs.objectives.size(), 2u);
    EXPECT_EQ(gs.objectives[0]["name"].as_string(), "bio15");
    EXPECT_EQ(status(0), "todo");
    EXPECT_EQ(gs.objectives[1]["name"].as_string(), "doblex5");
    EXPECT_EQ(status(1), "done");
}

TEST_F(ObjectiveClaim, NotNowKeepsItPendingAndAClaimEmptiedDuringOkIsUndone) {
    GameState& gs = gamestate();
    give("bio15");
    gs.bioscore = 15;
    check();
    press("%cleobutton");
    run_for(0.3);
    press("%achievementpanel/Panel/Margins/VBox/choice/NO");
    run_for(0.4);
    EXPECT_FALSE(panel());
    EXPECT_EQ(pending(), "bio15");
    EXPECT_EQ(playing(), "blink");
    EXPECT_EQ(status(0), "todo");

    press("%cleobutton");
    run_for(0.3);
    press("%achievementpanel/Panel/Margins/VBox/choice/OK");
    EXPECT_EQ(status(0), "done");
    gs.achievement.clear();  // the player went back to the title screen meanwhile
    run_for(0.6);
    EXPECT_EQ(status(0), "todo") << "met again later";
    EXPECT_TRUE(tracked.size() == 1u);
}

TEST_F(ObjectiveClaim, NoCheckOutsideTheFreeGameAndNoClaimWithoutAPendingObjective) {
    GameState& gs = gamestate();
    give("bio15");
    gs.bioscore = 15;
    // The goal is met throughout, so only the game's status can hold the check back.
    for (const char* status : {"dialog", "loading", "sleeping"}) {
        gs.gamestatus = status;
        check();
        EXPECT_EQ(pending(), "") << status;
    }
    gs.gamestatus = "game";
    // Called directly, as the button is not up to be pressed; both must do nothing when no
    // objective waits.
    clock->achievementbutton();
    clock->achievementOK();
    run_for(1);
    EXPECT_FALSE(panel());
    EXPECT_EQ(status(0), "todo");
}

TEST_F(ObjectiveClaim, OnThePhoneTheFirstClaimQueuesItsTutorialPage) {
    GameState& gs = gamestate();
    // Takes back the mark set in SetUp, so this counts as the first claim.
    gs.tutorial.clear();
    std::vector<std::string> pages;
    gs.UIpopup.connect(ui, [&pages](const std::string& kind, const Variant& page) {
        if (kind == "minitutorial") pages.push_back(page.as_string());
    });
    give("bio15");
    gs.bioscore = 15;
    gs.checkobjectives.emit();
    // Long enough for the check to run but not for the button to finish appearing.
    run_for(0.1);
    EXPECT_EQ(pending(), "") << "pending once the button has appeared";
    run_for(0.6);
    EXPECT_EQ(pending(), "bio15");
    EXPECT_EQ(pages, std::vector<std::string>{"achievement"});
    EXPECT_TRUE(mv::array_has(gs.tutorial, Variant("achievements")));
    // The page's close opens the panel.
    gs.closeachievement.emit();
    run_for(0.3);
    EXPECT_TRUE(panel());
}

TEST_F(ObjectiveClaim, InPadModeTheSleepButtonGivesWayAsSoonAsAnObjectiveWaits) {
    GameState& gs = gamestate();
    gs.joypadon = true;
    // Late enough for the sleep button to be offered, which the check below confirms before the
    // objective comes in.
    gs.hour = 22;
    run_for(0.1);
    EXPECT_TRUE(at("%sleepbutton")->is_visible());
    give("bio15");
    gs.bioscore = 15;
    gs.checkobjectives.emit();
    // A single frame, well before the objective is pending: the sleep button must go when the
    // claim button starts to appear, or the two would be on show together.
    tree->advance(1.0 / 60.0);
    EXPECT_FALSE(at("%sleepbutton")->is_visible());
    run_for(0.7);
    EXPECT_FALSE(at("%sleepbutton")->is_visible());
}

}  // namespace
}  // namespace miravel::test
