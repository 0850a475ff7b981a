// The story director: each beat of the story in the order the director tries them, with the
// flags, techs, objectives and requests it leaves; the guards that hold a pass back; the
// beats that wait; cutscenes; and what repeats until a card has shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "game/zones/Economix.h"
#include "game/story/Cutscene.h"
#include "tests/game/story/DirectorFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

// The cutscenes' scenes taken out of the registry for one test, and put back.
struct ScenesAway {
    // Removal lasts as long as the object lives, so it must be held in a named local; a temporary
    // would put the scenes back at once. The destructor also runs when a failed ASSERT leaves the
    // test early, so later tests find the scenes registered.
    ScenesAway() {
        for (const Cutscene::Member& m : Cutscene::members()) mv::SceneRegistry::remove(m.scene);
    }
    ~ScenesAway() { Cutscene::register_scenes(); }
};


using Records = std::vector<std::pair<const char*, const char*>>;

// One beat: the state it answers and what one pass leaves.
struct BeatCase {
    // The label appears in failure messages and is also the key of the "repeating" set further
    // down, so renaming a beat here means renaming it there.
    const char* beat;
    const char* zone;
    Records records;                   // objective records, in list order
    // A row for a beat that has a cutscene lists its memorable flag here, as H4b does with
    // memorable1. Without that flag the pass would start the cutscene instead of sending the
    // dialogue.
    std::vector<const char*> flags;    // story flags besides "firstday"
    std::vector<const char*> techs;    // techs besides the starting ones
    // Runs after the flags, techs and records are in place, so it can override them: beat 0 uses
    // it to empty the events, "firstday" included.
    std::function<void()> more;        // other state
    const char* sent;                  // bus requests, in order
    const char* events;                // flags appended
    const char* tech;                  // techs appended
    // The number after an @ is the count noted when the objective was given, such as bonglevel1@0;
    // objectives without one are listed by name alone.
    const char* objectives;            // objective records appended
};

// Built once, on first use. The lambdas call gamestate() when they run and not when the table is
// built, so they act on the state that setup() has just prepared.
const std::vector<BeatCase>& beatcases() {
    static const std::vector<BeatCase> cases = {
        {"0", "home", {}, {}, {}, [] { gamestate().events.clear(); },
         "walk:(1190,1400) card:firstday", "", "building", ""},
        {"H1", "home", {{"firstfurniture", "done"}}, {}, {}, nullptr,
         "walk:(2500,900) dialog:gotowetlands", "gowetlands", "", ""},
        {"H2", "home", {{"firstreeds", "done"}}, {}, {}, nullptr,
         "walk:(2245,530) dir:right dialog:sheltercongrats", "", "", ""},
        {"H3", "home", {{"breedvictulus", "done"}}, {}, {}, nullptr, "card:firstbiomission", "", "", "bio15"},
        {"H4b", "home", {{"bio15", "done"}}, {"memorable1"}, {}, nullptr, "dialog:meetanita", "meetanita", "", ""},
        {"H5", "home", {{"vurezado10", "done"}}, {}, {}, nullptr, "walk:(310,320)", "", "", ""},
        {"H6", "home", {{"refuge3", "done"}}, {}, {}, nullptr, "card:meetdylan walk:(2390,1520)", "", "Dylan", ""},
        {"H7", "home", {{"doblex5", "todo"}}, {}, {"bugjars"}, nullptr, "dialog:bugjars", "explainbugjars", "", ""},
        {"H8", "home", {{"littlebees", "done"}}, {}, {}, nullptr, "dialog:dylanhoney2", "", "", ""},
        {"H9b", "home", {{"doblex5", "done"}}, {"memorable2"}, {}, nullptr, "walk:(910,420) card:meetingjon",
         "meetjon", "papermill Jon", ""},
        {"H10", "home", {{"papercups", "done"}}, {}, {}, nullptr, "dialog:happyjon", "happyjon", "", ""},
        {"H11", "home", {{"breedzebras", "done"}}, {}, {}, nullptr, "dialog:breederplus", "breederplus",
         "breeding+", ""},
        {"H12b", "home", {{"bioscore40", "done"}}, {"memorable3"}, {}, nullptr, "card:memorable3", "refugeplus", "",
         ""},
        {"H13", "home", {{"refugeplus", "done"}}, {}, {}, nullptr, "card:newhorizons", "", "travel billabong", ""},
        {"H14", "home", {{"breedsmokies", "done"}}, {}, {}, nullptr, "gobillabong", "", "", ""},
        {"B1", "billabong", {{"bongscore1", "todo"}}, {}, {}, [] { gamestate().bongscore = 5; }, "card:meetliam", "",
         "Liam", ""},
        {"B2b", "billabong", {{"bongscore1", "done"}}, {"meetliam", "memorable4"}, {}, nullptr, "dialog:bongrefuge",
         "bongrefuge", "Liam", "bonglevel1@0"},
        {"B3a", "billabong", {{"bonglevel1", "done"}}, {}, {}, nullptr, "dialog:jenarrives(call)", "meetjen", "Jen",
         ""},
        {"B3b", "billabong", {{"bonglevel1", "done"}}, {"meetjen"}, {}, nullptr, "dialog:firstbaskets", "", "", ""},
        {"B4", "billabong", {{"firstbaskets", "done"}}, {}, {}, nullptr, "dialog:smokyfrogs(call)", "", "", ""},
        {"B5", "billabong", {{"breedsmokies", "done"}}, {}, {}, nullptr, "dialog:photomania", "photomania",
         "frogarium ratedphotos", "photomania@0"},
        {"B6", "billabong", {{"photomania", "done"}}, {}, {}, nullptr, "card:lastpush", "", "Jack", ""},
        {"B7", "billabong", {{"bongscore2", "done"}}, {}, {}, nullptr, "card:bongvisit", "", "", ""},
        {"B8", "billabong", {{"bonglevel2", "done"}}, {}, {}, nullptr, "dialog:liamsfriends(call)", "liamsfriends",
         "", ""},
        {"M0", "mangrove", {{"grovescore1", "done"}}, {}, {}, nullptr, "card:mangrovenow", "", "", ""},
        {"M1", "mangrove", {{"grovescore1", "done"}}, {"mangrovenow"}, {}, nullptr, "dialog:meetbulan", "meetbulan",
         "Bulan", "grovelevel1@0"},
        {"M2", "mangrove", {{"grovelevel1", "done"}}, {"mangrovenow"}, {}, nullptr, "dialog:flowerpower(call)",
         "flowerpower", "flowerbaskets", "flowers1@0"},
        {"M3b", "mangrove", {{"flowers1", "done"}}, {"mangrovenow", "memorable6"}, {}, nullptr, "dialog:batikproject",
         "batikproject", "batik", "batik1@0"},
        {"M4", "mangrove", {{"batik1", "done"}}, {"mangrovenow"}, {}, nullptr, "dialog:mangrovefrog(call)",
         "lineafrogs", "", "lineafrog1@0"},
        {"M5", "mangrove", {{"flowerquest1", "done"}}, {"mangrovenow"}, {}, nullptr, "dialog:flowerquestdone", "",
         "asianset", ""},
        {"M6", "mangrove", {{"lineafrog1", "done"}}, {"mangrovenow"}, {}, nullptr, "dialog:thestorm", "thestorm", "",
         "grovescore2@0"},
        {"M7b", "mangrove", {{"grovescore2", "done"}}, {"mangrovenow", "memorable7"}, {}, nullptr,
         "dialog:almostthere(call)", "almostthere virtuouscircle", "", "grovelevel2@0"},
        {"E1", "mangrove", {{"grovelevel2", "done"}}, {"mangrovenow", "memorable7", "almostthere"}, {},
         [] { gamestate().level = 35; }, "dialog:allisgood(call)", "", "", ""},
        {"E2", "home", {}, {"memorable8"}, {}, nullptr, "tip:theend", "theend", "", ""},
    };
    return cases;
}

// Runs one row of the table in three steps: setup() prepares the state and notes how long the
// lists are, the test itself calls narrativeevents(), and check() compares only what was added
// past those lengths. What the row put there beforehand therefore never counts as a result.
class StoryDirectorTest : public DirectorFixture {
protected:
    // Sets the state of a case and runs one pass.
    void setup(const BeatCase& c) {
        fresh();
        GameState& gs = gamestate();
        gs.location = c.zone;
        for (const char* f : c.flags) gs.events.push_back(f);
        for (const char* t : c.techs) gs.tech.push_back(t);
        // Records go in by the order of the row, which matters because a pass walks the objectives
        // in list order.
        for (auto [name, status] : c.records) give(name, status);
        if (c.more) c.more();
        // Taken last, after more() has run. For beat 0 it has emptied the events, so events0 is 0;
        // a length taken earlier would point past the end of the list.
        events0 = gs.events.size();
        tech0 = gs.tech.size();
        objectives0 = gs.objectives.size();
    }
    void check(const BeatCase& c) {
        GameState& gs = gamestate();
        // Everything sent in the pass is joined with spaces and compared whole, so an extra
        // request or a changed order fails as well as a missing one.
        EXPECT_EQ(joined(sent), c.sent) << c.beat << ": what was sent";
        EXPECT_EQ(appended(gs.events, events0), c.events) << c.beat << ": flags";
        EXPECT_EQ(appended(gs.tech, tech0), c.tech) << c.beat << ": techs";
        EXPECT_EQ(objectivesfrom(objectives0), c.objectives) << c.beat << ": objectives";
    }
    size_t events0 = 0, tech0 = 0, objectives0 = 0;
};

// All rows run in one test, so each must start from a clean state through setup(). The
// expectations do not stop the loop, and the beat's label in the message tells which row failed.
TEST_F(StoryDirectorTest, EachBeatSendsRecordsAndGivesWhatTheStorySays) {
    for (const BeatCase& c : beatcases()) {
        setup(c);
        director->narrativeevents();
        check(c);
    }
}

// Runs two passes over the same state. H1, for example, records "gowetlands" in the first pass,
// and that flag keeps the second from answering the finished "firstfurniture" again.
TEST_F(StoryDirectorTest, ABeatFiresOnceBecauseWhatItRecordsIsWhatItTests) {
    // These wait for a card to show, a dialogue's instruction, a zone change or a short timer.
    const std::set<std::string> repeating = {"0",  "H2", "H3", "H5", "H6", "H8", "H13", "H14",
                                             "B1", "B3a", "B3b", "B4", "B6", "B7", "M0", "E1"};
    for (const BeatCase& c : beatcases()) {
        if (repeating.count(c.beat)) continue;
        setup(c);
        director->narrativeevents();
        // Only the second pass is judged, so the first one's requests are cleared and the flags
        // counted after it.
        sent.clear();
        const size_t flags = gamestate().events.size();
        director->narrativeevents();
        EXPECT_EQ(joined(sent), "") << c.beat << " fired twice";
        EXPECT_EQ(gamestate().events.size(), flags) << c.beat;
    }
}

TEST_F(StoryDirectorTest, BeatsOfTheZoneOnScreenOnly) {
    // This record comes first in the list, so it would be answered first if the zone did not
    // matter.
    give("refugeplus", "done");   // a home beat
    give("bonglevel2", "done");   // a Billabong beat
    gamestate().location = "billabong";
    director->narrativeevents();
    EXPECT_EQ(joined(sent), "dialog:liamsfriends(call)");
}

TEST_F(StoryDirectorTest, RecordsAreWalkedInListOrderAndBeatsThatEndThePassStopIt) {
    // H8 does not end the pass, so H3 after it fires too; H3 ends it, so H11 waits.
    give("littlebees", "done");
    give("breedvictulus", "done");
    give("breedzebras", "done");
    director->narrativeevents();
    EXPECT_EQ(joined(sent), "dialog:dylanhoney2 card:firstbiomission");
    sent.clear();
    // A card records its flag when it is shown, and no card is shown here, so the test writes the
    // flag itself. H3 then no longer answers its record and the walk reaches H11.
    gamestate().events.push_back("firstbiomission");
    director->narrativeevents();
    EXPECT_EQ(joined(sent), "dialog:dylanhoney2 dialog:breederplus");
}

TEST_F(StoryDirectorTest, ARecordMatchesOneBeatAndTheFirstInTableOrderWins) {
    // bongscore1 done with the score at 5: B1 takes the record, B2 waits for a later pass.
    gamestate().location = "billabong";
    gamestate().bongscore = 5;
    // Marks the fourth cutscene as seen, so that B2 goes to its dialogue when its turn comes.
    gamestate().events.push_back("memorable4");
    give("bongscore1", "done");
    director->narrativeevents();
    EXPECT_EQ(joined(sent), "card:meetliam");
    EXPECT_FALSE(mv::array_has(gamestate().events, "bongrefuge"));
    sent.clear();
    // With "meetliam" recorded B1 stands aside, and the same bongscore1 record, still done, now
    // matches B2.
    gamestate().events.push_back("meetliam");
    director->narrativeevents();
    EXPECT_EQ(joined(sent), "dialog:bongrefuge");
}

// Each guard is set alone over a state in which H1 is ready to fire. An empty sent list and a
// missing "gowetlands" flag therefore show that this one guard held the pass.
TEST_F(StoryDirectorTest, GuardsHoldEveryBeat) {
    struct Guard {
        const char* what;
        std::function<void()> set;
    };
    // The two panel guards add their nodes directly under the current scene, which is also where
    // they are looked up for removal.
    mv::Node* game = tree->current_scene();
    const std::vector<Guard> guards = {
        {"edit mode", [] { gamestate().editoron = true; }},
        {"a dialogue", [] { gamestate().gamestatus = "dialog"; }},
        {"an event card", [] { gamestate().gamestatus = "event"; }},
        {"an object carried", [game] { gamestate().selectedobject = mv::Ref<mv::Node>(game); }},
        {"the settings panel", [game] { game->create_child<mv::Node>("Settingspanel"); }},
        {"the help book", [game] { game->create_child<mv::Node>("Permatutorial"); }},
        {"the step tutorial below 35",
         [] {
             gamestate().tutorialON = true;
             gamestate().tutosteps = 34;
         }},
    };
    for (const Guard& g : guards) {
        fresh();
        give("firstfurniture", "done");
        g.set();
        director->narrativeevents();
        EXPECT_EQ(joined(sent), "") << g.what;
        EXPECT_FALSE(mv::array_has(gamestate().events, "gowetlands")) << g.what;
        // The panels are nodes and not values in the game state, so they are taken out by name
        // before the next guard. One left behind would hold every later pass and hide whether the
        // other guards work.
        for (const char* panel : {"Settingspanel", "Permatutorial"})
            if (mv::Node* n = game->get_node(panel)) game->remove_and_free(n);
    }
    fresh();
    gamestate().tutorialON = true;
    // The limit itself already lets the story run: 34 holds the pass, 35 does not.
    gamestate().tutosteps = 35;
    give("breedvictulus", "done");
    director->narrativeevents();
    EXPECT_EQ(joined(sent), "card:firstbiomission") << "the step tutorial at 35 lets the story run";
}

TEST_F(StoryDirectorTest, CharactersAtHomeLookForALineOnEveryPass) {
    auto* dylan = at<CountingNPC>("Utilities/Shack/Dylan");
    auto* bulan = at<CountingNPC>("Utilities/Batikshop/Bulan");
    // The count starts at 1, before any pass. Two passes at home bring it to 3, and the pass made
    // in the Billabong leaves it there.
    EXPECT_EQ(dylan->barks, 1) << "once as it enters the zone";
    director->narrativeevents();
    director->narrativeevents();
    EXPECT_EQ(dylan->barks, 3);
    EXPECT_EQ(bulan->barks, 3);
    gamestate().location = "billabong";
    director->narrativeevents();
    EXPECT_EQ(dylan->barks, 3) << "only at home";
}

// The table checks what is sent and recorded; this checks that the characters and objects
// themselves appear or vanish in the zone.
TEST_F(StoryDirectorTest, BuildingHooksActOnTheBuildingsThatExist) {
    give("vurezado10", "done");
    give("refuge3", "done");
    director->narrativeevents();
    run_for(1.1);  // H5 waits a second, then the pass goes on to H6
    EXPECT_TRUE(at("Utilities/Colorshop/Djena")->is_visible());
    EXPECT_TRUE(at("Utilities/Shack/Dylan")->is_visible());

    fresh();
    gamestate().location = "billabong";
    gamestate().bongscore = 5;
    // A record that is still to do can be answered as well: B1 looks at the score of 5. It does
    // not end the pass, so B6 answers "photomania" in the same one.
    give("bongscore1", "todo");
    give("photomania", "done");
    director->narrativeevents();
    EXPECT_TRUE(at("Utilities/Kitchen/Liam")->is_visible());
    EXPECT_TRUE(at("Utilities/Kitchen/Dog")->is_visible());
    EXPECT_TRUE(at("Utilities/Jack")->is_visible());

    fresh();
    gamestate().location = "mangrove";
    // With this flag recorded, grovescore1 is answered by M1, the meeting with Bulan, and not by
    // the card of M0.
    gamestate().events.push_back("mangrovenow");
    give("grovescore1", "done");
    give("grovelevel1", "done");
    director->narrativeevents();
    EXPECT_FALSE(at("Landscape/Boat")->is_visible()) << "the boat is gone";
    EXPECT_TRUE(at("Utilities/Batikshop/Bulan")->is_visible());
    EXPECT_TRUE(at("Utilities/Groveshack/flowerbox")->is_visible());
}

TEST_F(StoryDirectorTest, AHookWhoseBuildingIsMissingSaysSoOnceAndTheBeatGoesOn) {
    // queue_free() only marks the building. Advancing by zero seconds completes the removal
    // without letting any game time pass.
    tree->get_node("Game/Level/YSort/Utilities/Colorshop")->queue_free();
    tree->advance(0.0);
    give("vurezado10", "done");
    // Opened after the building is gone and before the pass, so the two lines counted below come
    // from the pass alone.
    mv::ConsoleCapture console;
    director->narrativeevents();
    EXPECT_EQ(console.lines().size(), 2u) << "showdjena and the walk, one line each";
    EXPECT_TRUE(console.contains("Colorshop"));
    run_for(1.1);
    // The walk of H5 is missing from the list because its building is gone, but the card and the
    // tech still arrive after the one second wait.
    EXPECT_EQ(joined(sent), "card:meetdjena");
    // The 2 skips the techs a fresh game starts with.
    EXPECT_EQ(appended(gamestate().tech, 2), "Djena");
}

TEST_F(StoryDirectorTest, EndingsWaitForTheLastObjectiveAndTheGame) {
    gamestate().location = "mangrove";
    gamestate().events.push_back("mangrovenow");
    gamestate().events.push_back("memorable7");
    gamestate().events.push_back("almostthere");
    gamestate().level = 35;
    give("grovelevel2", "todo");
    // Two records now bear the same name. The finished one alone would set off the ending, so the
    // first, still to do, is what holds it back.
    give("grovelevel2", "done");
    director->narrativeevents();
    EXPECT_EQ(joined(sent), "") << "a grovelevel2 still to do";

    // Removes the record still to do, which was given first and so stands at the front. Only the
    // finished one remains.
    gamestate().objectives.erase(gamestate().objectives.begin());
    director->narrativeevents();
    EXPECT_EQ(joined(sent), "dialog:allisgood(call)");
    EXPECT_FALSE(mv::array_has(gamestate().events, "allisgood")) << "recorded after a second";
    queue->popupstack.clear();  // the conversation is not played here
    // Just over the second after which the flag is recorded.
    run_for(1.05);
    EXPECT_TRUE(mv::array_has(gamestate().events, "allisgood"));

    // The epilogue on a later pass; without its scene: taken as seen, then the last tip.
    const ScenesAway away;
    sent.clear();
    mv::ConsoleCapture console;
    director->narrativeevents();
    // The status changes within the pass itself, before the scene is looked for. The 0.4 seconds
    // that follow cover the failed lookup, the memorable8 flag, the return to "game" and the
    // request for the last tip.
    EXPECT_EQ(gamestate().gamestatus, "cutscene");
    run_for(0.4);
    EXPECT_TRUE(console.contains("Cutscenes/epilogue"));
    EXPECT_TRUE(mv::array_has(gamestate().events, "memorable8"));
    EXPECT_EQ(gamestate().gamestatus, "game");
    EXPECT_EQ(joined(sent), "tip:theend");
    sent.clear();
    director->narrativeevents();
    EXPECT_EQ(joined(sent), "") << "the story has ended";
}

// ------------------------------------------------------------------ beats that wait

TEST_F(StoryDirectorTest, GoToWetlandsWaitsForItsDialoguesAndPagesThenGivesTheReeds) {
    give("firstfurniture", "done");
    // Shown first, so that finding it hidden after the pass proves the beat hid it.
    hintlabel()->show();
    director->narrativeevents();
    EXPECT_TRUE(mv::array_has(gamestate().events, "gowetlands")) << "recorded before the wait";
    // The phase is listed only while the beat waits; it has to be gone again at the end, when the
    // hint label returns.
    EXPECT_TRUE(mv::array_has(gamestate().tutorial, "minituto-phase2"));
    EXPECT_FALSE(hintlabel()->is_visible());
    director->narrativeevents();
    EXPECT_EQ(joined(sent), "walk:(2500,900) dialog:gotowetlands") << "a later pass does not fire it again";

    gamestate().dialogover.emit();
    // Each page is asked for only after the one before has finished, so the order of the six names
    // is checked as well as their number.
    for (const char* p : {"plants", "insects", "harvest", "kitchen", "sale", "theshack"}) {
        EXPECT_EQ(sent.back(), std::string("page:") + p);
        gamestate().tutofinished.emit();
    }
    EXPECT_EQ(sent.back(), "dialog:wetlandmission");
    // Index 1 skips "firstfurniture", which the test gave itself. The reeds must not be given
    // until the second dialogue is over.
    EXPECT_EQ(objectivesfrom(1), "");
    gamestate().dialogover.emit();
    EXPECT_EQ(objectivesfrom(1), "firstreeds");
    EXPECT_EQ(sent.back(), "journal");
    EXPECT_TRUE(hintlabel()->is_visible());
    EXPECT_EQ(hintlabel()->get_text(), "objectives3");
    EXPECT_FALSE(mv::array_has(gamestate().tutorial, "minituto-phase2"));
}

TEST_F(StoryDirectorTest, ShelterCongratsGivesTheCardOnePhysicsStepAfterItsDialogue) {
    give("firstreeds", "done");
    director->narrativeevents();
    EXPECT_EQ(joined(sent), "walk:(2245,530) dir:right dialog:sheltercongrats");
    // No dialogue signal is emitted here: running a few frames is enough for the card and the next
    // objective to follow.
    run_for(0.05);
    EXPECT_EQ(sent.back(), "card:meetanabel");
    EXPECT_EQ(objectivesfrom(1), "breedvictulus");
}

TEST_F(StoryDirectorTest, MeetAnitaCountsPhotosFromTheirNumberWhenGiven) {
    give("bio15", "done");
    gamestate().events.push_back("memorable1");
    // Takes the counter away to cover a game in which no photo was ever counted. The beat must
    // create it at 0, and the objective then starts from that 0.
    economix().genlog.erase("frogphotos");
    director->narrativeevents();
    gamestate().dialogover.emit();
    // The two waits bracket the delay after the dialogue: nothing is given at 0.4 seconds, and at
    // 0.4 + 0.15 = 0.55 the card and the objective are there.
    run_for(0.4);
    EXPECT_EQ(objectivesfrom(1), "");
    run_for(0.15);
    EXPECT_EQ(sent.back(), "card:meetanita");
    EXPECT_EQ(objectivesfrom(1), "vurezado10@0");
    EXPECT_EQ(economix().genlog["frogphotos"].as_int(), 0) << "the counter is created";

    fresh();
    give("bio15", "done");
    gamestate().events.push_back("memorable1");
    // With 7 photos already counted the objective notes 7 as its start, which gives vurezado10@7.
    economix().genlog["frogphotos"] = 7;
    director->narrativeevents();
    gamestate().dialogover.emit();
    run_for(0.55);
    EXPECT_EQ(objectivesfrom(1), "vurezado10@7");
}

TEST_F(StoryDirectorTest, HappyJonAndSmokyFrogsFinishAfterTheirWaits) {
    give("papercups", "done");
    director->narrativeevents();
    // The card and the objective need both this signal and the wait after it. In the second half
    // of the test the flag of the smoky frogs comes from the wait alone.
    gamestate().dialogover.emit();
    run_for(0.55);
    EXPECT_EQ(joined(sent), "dialog:happyjon card:anitaisback");
    EXPECT_EQ(objectivesfrom(1), "bioscore40");

    fresh();
    gamestate().location = "billabong";
    give("firstbaskets", "done");
    director->narrativeevents();
    EXPECT_FALSE(mv::array_has(gamestate().events, "smokyfrogs"));
    run_for(0.55);
    EXPECT_TRUE(mv::array_has(gamestate().events, "smokyfrogs"));
}

TEST_F(StoryDirectorTest, AWaitingPassDoesNotHoldTheNextOnes) {
    give("firstfurniture", "done");
    director->narrativeevents();  // waits for gotowetlands
    // The first beat is still waiting for its dialogue, which this test never ends. Its flag is
    // already recorded, so the new pass leaves it alone and reaches H8.
    give("littlebees", "done");
    sent.clear();
    director->narrativeevents();
    EXPECT_EQ(joined(sent), "dialog:dylanhoney2") << "the next pass runs while the first one waits";
}

// ----------------------------------------------------------------------- cutscenes

TEST_F(StoryDirectorTest, CutsceneBeatsWithoutTheirSceneGoOnAsIfSeen) {
    const ScenesAway away;
    // Each row finishes one record, without its memorable flag, so that the pass starts the
    // cutscene. The lists after it hold what that run leaves: the third also gives "managerhut"
    // and the fourth "Liam", while "refugeplus" and "bongrefuge" are not among the flags expected
    // yet.
    struct Cut {
        const char* zone;
        const char* record;
        int n;
        const char* flagsafter;  // flags after the cutscene and, where it goes on, its beat
        const char* techsafter;
    };
    const Cut cuts[] = {
        {"home", "bio15", 1, "memorable1", ""},
        {"home", "doblex5", 2, "memorable2", ""},
        {"home", "bioscore40", 3, "memorable3", "managerhut"},
        {"billabong", "bongscore1", 4, "memorable4", "Liam"},
        {"mangrove", "flowers1", 6, "memorable6", ""},
        {"mangrove", "grovescore2", 7, "memorable7", ""},
    };
    auto* ticker = tree->get_node_as<mv::CanvasItem>("Game/Gameevents");
    for (const Cut& c : cuts) {
        fresh();
        gamestate().location = c.zone;
        // The mangrove rows need this flag in place, as the table's beats from M1 on do. It is
        // added before the flags are counted, so it does not show up among the results.
        if (std::string(c.zone) == "mangrove") gamestate().events.push_back("mangrovenow");
        give(c.record, "done");
        const size_t flags = gamestate().events.size();
        mv::ConsoleCapture console;
        director->narrativeevents();
        EXPECT_EQ(gamestate().gamestatus, "cutscene") << c.n << ": before anything else";
        // The checks follow the run in time: the ticker is partly faded after 0.1 seconds, and by
        // 0.3 the scene has been found missing, the flag recorded, the game status given back and
        // the ticker returned to full opacity.
        run_for(0.1);
        EXPECT_LT(ticker->get_modulate().a, 1.0) << c.n << ": the ticker fades";
        run_for(0.2);
        EXPECT_TRUE(console.contains(StoryDirector::cutscenescene(c.n))) << c.n;
        EXPECT_EQ(appended(gamestate().events, flags), c.flagsafter) << c.n;
        EXPECT_EQ(appended(gamestate().tech, 2), c.techsafter) << c.n;
        EXPECT_EQ(gamestate().gamestatus, "game") << c.n;
        EXPECT_DOUBLE_EQ(ticker->get_modulate().a, 1.0) << c.n;
        EXPECT_TRUE(std::filesystem::exists(gamestate().save_file_path())) << c.n << ": saved";
    }
}

TEST_F(StoryDirectorTest, ARegisteredCutsceneIsAddedUnderTheHudAndRecordsNothingItself) {
    // An empty node stands in for the first cutscene, so nothing in it can record a flag or give
    // the game back. Whatever changes after the pass is the director's own doing.
    mv::SceneRegistry::add("Cutscenes/cutscene1", [] { return std::make_unique<mv::Node>("Cutscene1"); });
    give("bio15", "done");
    director->narrativeevents();
    run_for(0.3);
    EXPECT_NE(tree->get_node("Game/UI/Cutscene1"), nullptr);
    EXPECT_EQ(gamestate().gamestatus, "cutscene") << "the scene gives the game back when it ends";
    // The director writes this flag itself only when the scene is not there; with a scene in place
    // it leaves the flag alone.
    EXPECT_FALSE(mv::array_has(gamestate().events, "memorable1"));
    // The status is still "cutscene", which holds this pass; otherwise the unfinished bio15 beat
    // would add a second copy of the scene.
    director->narrativeevents();
    EXPECT_EQ(tree->get_node("Game/UI")->find_children_containing("Cutscene").size(), 1u) << "no pass meanwhile";
    // Puts the real scenes back in place of the empty one, for the tests that follow.
    Cutscene::register_scenes();
}

// ---------------------------------------------------------------------- repetition

TEST_F(StoryDirectorTest, ACardBeatRepeatsUntilItsCardShowsAndTheQueueShowsItOnce) {
    // The card waits behind a dialogue already on screen.
    box->show();
    give("vurezado10", "done");
    director->narrativeevents();
    // H5 waits one second before it gives its tech and asks for the card, so each pass gets a
    // little more than that.
    run_for(1.05);
    director->narrativeevents();
    run_for(1.05);
    EXPECT_EQ(appended(gamestate().tech, 2), "Djena Djena") << "the tech is given on each pass";
    int cards = 0;
    // A queued entry holds its kind first and its name second. Two requests for the same card must
    // leave a single entry.
    for (const Variant& r : queue->popupstack)
        if (r[0].as_string() == "event" && r[1].as_string() == "meetdjena") ++cards;
    EXPECT_EQ(cards, 1) << "queued once";
    // With the box hidden the queue moves on by itself, and the flag appears as the card is shown,
    // which is what ends the repetition.
    box->hide();
    run_for(0.6);
    EXPECT_TRUE(mv::array_has(gamestate().events, "meetdjena")) << "recorded as shown";
    sent.clear();
    director->narrativeevents();
    run_for(1.1);
    EXPECT_EQ(joined(sent), "") << "no more once shown";
}

TEST_F(StoryDirectorTest, HoneyAndBasketsAskAgainUntilTheirInstructionRecords) {
    give("littlebees", "done");
    director->narrativeevents();
    director->narrativeevents();
    EXPECT_EQ(joined(sent), "dialog:dylanhoney2 dialog:dylanhoney2");
    // Stands for the instruction inside the dialogue that would record this flag; the dialogue is
    // only requested here and not played.
    gamestate().events.push_back("honeymaking");
    sent.clear();
    director->narrativeevents();
    EXPECT_EQ(joined(sent), "");
}

TEST_F(StoryDirectorTest, NewHorizonsAndLiamsFriendsStandAsideOnceTheNextZoneIsReached) {
    give("refugeplus", "done");
    give("littlebees", "done");
    // This flag keeps H13 from sending anything, yet the beat still takes its record and ends the
    // pass. "littlebees" comes later in the list and would otherwise send dylanhoney2, so the
    // empty result shows that the walk stopped.
    gamestate().events.push_back("meetekala");
    director->narrativeevents();
    EXPECT_EQ(joined(sent), "") << "H13 ends the pass and does nothing";

    fresh();
    gamestate().location = "billabong";
    gamestate().events.push_back("mangrovenow");
    give("bonglevel2", "done");
    // The same check for B8: this later record would bring the card of B7 if the pass went on.
    give("bongscore2", "done");
    director->narrativeevents();
    EXPECT_EQ(joined(sent), "") << "B8 ends the pass and does nothing";
    EXPECT_FALSE(mv::array_has(gamestate().events, "liamsfriends"));
}

TEST_F(StoryDirectorTest, NewHorizonsShowsTheTravelButton) {
    give("refugeplus", "done");
    director->narrativeevents();
    EXPECT_TRUE(tree->get_node_as<mv::CanvasItem>("Game/UI/%TravButton")->is_visible());
}

// Beat 0 answers for as long as "firstday" is missing. Since the card is requested but never
// shown, both passes ask for it, while the tutorial phase and the tech must not pile up.
TEST_F(StoryDirectorTest, TheFirstDayGivesItsTutorialFlagAndTechOnce) {
    gamestate().events.clear();
    gamestate().tech.push_back("building");
    director->narrativeevents();
    director->narrativeevents();
    // The 3 counts the two starting techs and the "building" added above, so a second copy would
    // show up here.
    EXPECT_EQ(appended(gamestate().tech, 3), "") << "tech building only if absent";
    EXPECT_EQ(Variant(gamestate().tutorial).to_string(), Variant(mv::Array{"minituto-phase1"}).to_string());
    EXPECT_EQ(joined(sent), "walk:(1190,1400) card:firstday walk:(1190,1400) card:firstday");
    // A finished record that would normally set off H1. The flag of the first day is still
    // missing, so the pass goes no further than beat 0.
    give("firstfurniture", "done");
    director->narrativeevents();
    EXPECT_FALSE(mv::array_has(gamestate().events, "gowetlands")) << "nothing else before the first day";
}

}  // namespace
