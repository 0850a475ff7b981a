// The dialogue instructions: what each one does while its conversation is still open and
// what it does 0.3 s after the conversation has ended, on simulated time, in a real game
// tree with the popup queue and the dialogue box.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Console.h"
#include "engine/io/Files.h"
#include "game/zones/Economix.h"
#include "tests/game/story/DirectorFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

// Plays a two-line conversation whose first line carries one instruction, and turns what the game
// did in response into one short text that a test compares with the expected one. play() starts
// the conversation and takes a baseline, ok() leaves a line, and changes() reports what is new
// since the baseline and takes the next one. The calls therefore have to follow the conversation:
// changes() after the first ok() shows what happened at once, and after the second ok() plus the
// delay it shows what was held back until the end. The baseline counters and the list of sent
// requests are the state these methods share.
class DialogueInstructionsTest : public DirectorFixture {
protected:
    void TearDown() override {
        // The resource folder is a global setting, so it is put back before the fixture beneath is
        // taken down.
        mv::Files::set_res_dir(MIRAVEL_RES_DIR);
        DirectorFixture::TearDown();
    }

    // A conversation of two lines whose first carries `instruction`, started with `data`.
    void play(const std::string& instruction, const std::string& data = "") {
        const std::string dir = user_dir + "/dlgres";
        std::filesystem::create_directories(dir + "/Dialogues");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before loaddialogue() reads it.
        std::ofstream(dir + "/Dialogues/written.json") << R"({"root": {"next": "a"},
            "a": {"character": "Axel", "text": {"en": "One."}, "next": "b",
                  "signals": {"codexec": {"string": ")" + instruction + R"("}}},
            "b": {"character": "Axel", "text": {"en": "Two."}}})";
        mv::Files::set_res_dir(dir);
        gamestate().gamestatus = "dialog";
        box->currentgamestatus = "dialog";
        box->loaddialogue("written", data);
        // The written folder is needed just for the load; later reads, such as the mission
        // conversation that firstday starts, go to the real resources.
        mv::Files::set_res_dir(MIRAVEL_RES_DIR);
        box->start(nullptr);
        ASSERT_EQ(box->current_node(), "a");
        // Taken after start(), so whatever opening the conversation changes is not counted as the
        // instruction's doing.
        baseline();
    }
    // Leaves the line on show by emitting the button's signal, without a mouse click. The first
    // call after play() leaves line a, which carries the instruction; the second leaves line b and
    // ends the conversation.
    void ok() {
        run_for(0.2);  // the line has typed out
        box->ok_button()->pressed.emit();
    }
    void baseline() {
        sent.clear();
        events0 = gamestate().events.size();
        tech0 = gamestate().tech.size();
        objectives0 = gamestate().objectives.size();
        tutorial0 = gamestate().tutorial.size();
        steps0 = gamestate().tutosteps;
        hud0 = tree->get_node("Game/UI")->get_child_count();
        // With the old save gone, a save file found later proves that the game saved since this
        // baseline.
        std::filesystem::remove(gamestate().save_file_path());
    }
    // What happened since the last baseline: the requests sent, then the state it changed.
    std::string changes() {
        // The order of the result is fixed by this method and is not the order in time: requests
        // first, then events, tech, objectives, tutorial, steps, HUD panels and the save. Lists
        // are compared by length, so an entry that was removed does not show and has to be checked
        // apart.
        std::vector<std::string> out = sent;
        GameState& gs = gamestate();
        for (size_t i = events0; i < gs.events.size(); ++i) out.push_back("ev+" + gs.events[i].as_string());
        for (size_t i = tech0; i < gs.tech.size(); ++i) out.push_back("tech+" + gs.tech[i].as_string());
        const std::string objs = objectivesfrom(objectives0);
        if (!objs.empty()) out.push_back("obj+" + objs);
        for (size_t i = tutorial0; i < gs.tutorial.size(); ++i) out.push_back("tuto+" + gs.tutorial[i].as_string());
        if (gs.tutosteps != steps0) out.push_back("steps+" + std::to_string(gs.tutosteps - steps0));
        mv::Node* ui = tree->get_node("Game/UI");
        for (size_t i = hud0; i < ui->get_child_count(); ++i) out.push_back("hud+" + ui->get_child(i)->name());
        if (std::filesystem::exists(gs.save_file_path())) out.push_back("save");
        // Each report starts the next period, so a change is told once and a second call straight
        // after gives an empty text.
        baseline();
        return joined(out);
    }

    size_t events0 = 0, tech0 = 0, objectives0 = 0, tutorial0 = 0, hud0 = 0;
    int steps0 = 0;
};

// The two expected texts are compared whole with changes(), so their words must stand in the order
// that method writes them.
struct InstructionCase {
    const char* name;
    const char* now;    // while the conversation is open
    const char* later;  // 0.3 s after it ended
    std::function<void()> before = nullptr;   // state before the conversation
    std::function<void()> between = nullptr;  // state changed while it goes on
};

TEST_F(DialogueInstructionsTest, EachInstructionActsAtOnceAndAfterTheConversation) {
    // A number after @ is the count stored with the objective. For papercups the log says 4 before
    // the conversation and 6 once the first line is left; the expected @6 shows that it is read at
    // the end. For breedsmoky the log already says 3, and @3 is stored at once.
    const std::vector<InstructionCase> cases = {
        {"closedzone", "openzone:zone2", ""},
        {"endofproto", "tuto+endofproto", ""},
        {"tutoplus", "steps+1", ""},
        {"openjournal", "journal", ""},
        {"protostop", "hud+protofinished", ""},
        {"levelfive", "", "journal obj+refuge3@0"},
        {"openobjectives", "", "journal"},
        {"openhelpers", "", "openhelpers"},
        {"twobeehives", "", "journal obj+littlebees@0"},
        {"unlockhoney", "", "ev+honeymaking"},
        {"megapond", "", "hud+Permatutorial"},
        {"papercups", "", "journal obj+papercups@6", [] { economix().prodlog["cup"] = 4; },
         [] { economix().prodlog["cup"] = 6; }},
        {"refugeplus", "", "journal obj+refugeplus@0"},
        {"newhorizons", "", "tip:newhorizons1"},
        {"meetekala", "", "card:meetekala obj+bongscore1@0"},
        {"meetliam", "", "walk:(2470,1420)"},
        {"bongrefuge", "", "card:bongrefuge openzone:zone3"},
        {"meetjen", "walk:(1610,1020)", "card:meetjen"},
        {"firstbaskets", "ev+firstbaskets obj+firstbaskets@0", "journal save"},
        {"breedsmoky", "obj+breedsmokies@3 save", "journal", [] { economix().genlog["breedsmoky"] = 3; }},
        {"namefrogs", "save", "journal"},
        {"photomania", "obj+photomania@0 save", "journal"},
        {"bongscore2", "obj+bongscore2@0 save", "journal"},
        {"bonglevel2", "obj+bonglevel2@0 save", "journal"},
        {"startmangrove", "tech+mangrove save", "tip:newhorizons2"},  // the achievement saves,
        {"meetbulan", "", "card:meetbulan"},
        {"flowerbaskets", "", "card:flowerbaskets"},
        {"batikstart", "", "card:batikstart"},
        {"flowerquest1", "obj+flowerquest1@0 save", "journal"},
        {"fireflytuto", "", "tip:fireflies1 save"},
        {"photoquest", "", "tip:photoquest1"},
    };
    for (const InstructionCase& c : cases) {
        fresh();
        if (c.before) c.before();
        // The data is passed for every case, but among the expected texts zone2 appears just for
        // closedzone.
        play(c.name, "zone2");
        ok();
        EXPECT_EQ(changes(), c.now) << c.name << ": at once";
        if (c.between) c.between();
        run_for(0.5);
        EXPECT_EQ(changes(), "") << c.name << ": nothing more while the conversation goes on";
        ok();  // the last line: the conversation ends
        ASSERT_FALSE(box->is_visible()) << c.name;
        queue->popupstack.clear();  // what it queued is not opened here
        // The two runs straddle the delay: the first stops 0.02 s short of it and the second ends
        // 0.02 s past it, so acting too early and acting too late both fail.
        run_for(Dialoguebox::kDeferred - 0.02);
        EXPECT_EQ(changes(), "") << c.name << ": not before 0.3 s";
        run_for(0.04);
        EXPECT_EQ(changes(), c.later) << c.name << ": 0.3 s after the end";
        // protostop and megapond leave a panel in the HUD. It is removed here so the next case
        // starts without it; a panel that is not there is skipped.
        for (const char* panel : {"protofinished", "Permatutorial"})
            if (mv::Node* n = tree->get_node(std::string("Game/UI/") + panel)) n->get_parent()->remove_and_free(n);
    }
}

TEST_F(DialogueInstructionsTest, MeetJenShowsJenAndSendsThePlayerThereWhileTheLineIsOpen) {
    auto* jen = at("Utilities/Basketry/Jen");
    ASSERT_NE(jen, nullptr);
    std::string status;
    // The status is noted inside the signal because it matters at the moment the walk is asked
    // for, and may have changed by the time ok() returns.
    gamestate().walktoobject.connect(director, [&status](Vector2) { status = gamestate().gamestatus; });
    play("meetjen");
    ok();
    EXPECT_TRUE(jen->is_visible());
    EXPECT_EQ(status, "movecam") << "the view may follow the player during the conversation";
    ok();
    run_for(0.5);
    // queue_free() only marks the node, and the advance of zero seconds lets the tree drop it
    // without moving the clock. jen lies under this node and must not be used from here on.
    tree->get_node("Game/Level/YSort/Utilities/Basketry")->queue_free();
    tree->advance(0.0);
    fresh();
    play("meetjen");
    mv::ConsoleCapture console;
    ok();
    EXPECT_TRUE(console.contains("Basketry")) << "a zone without the basketry says so";
}

TEST_F(DialogueInstructionsTest, BugjarsCountsTheDoblexFrogsAlreadyFullyFed) {
    GameState& gs = gamestate();
    // Two of these four count: the third doblex has one feeding missing and the fourth frog is of
    // another kind.
    gs.knownfrogs = {make_frog("doblex", "banana", "peach", {true, true, true, true}),
                     make_frog("doblex", "mint", "mint", {true, true, true, true}),
                     make_frog("doblex", "lilac", "peach", {true, true, true, false}),
                     make_frog("victulus", "banana", "peach", {true, true, true, true})};
    play("bugjars");
    ok();
    EXPECT_EQ(changes(), "tech+bugjars");
    // A third fully fed doblex arrives after the first line was left. The objective still says 2,
    // so the count was taken at that moment and not when the objective was given.
    gs.knownfrogs.push_back(make_frog("doblex", "coral", "coral", {true, true, true, true}));
    ok();
    run_for(0.35);
    EXPECT_EQ(changes(), "journal obj+doblex5@2") << "counted when the line was left: three more to feed";
}

TEST_F(DialogueInstructionsTest, ClosedzoneWithoutDataOpensNoZone) {
    play("closedzone");
    ok();
    EXPECT_EQ(changes(), "openzone:") << "an empty zone name, which opens nothing";
}

TEST_F(DialogueInstructionsTest, UnknownNamesSayOneLineAndDoNothing) {
    // Names must match whole and in the same case: FIRSTDAY is not firstday, and openjournal
    // followed by more text does not run openjournal.
    for (const char* name : {"fireflies", "givefrog", "FIRSTDAY", "openjournal;save", ""}) {
        fresh();
        play(name);
        // Opened after play() and kept over both presses and the delay, so a message repeated at
        // the end of the conversation would be counted as a second one.
        mv::ConsoleCapture console;
        ok();
        ok();
        run_for(0.4);
        EXPECT_EQ(changes(), "") << name;
        int said = 0;
        for (const std::string& l : console.lines())
            if (l.find("unknown instruction") != std::string::npos) ++said;
        EXPECT_EQ(said, 1) << name;
    }
    // The table of cases holds 31 names, and bugjars and firstday have tests of their own, which
    // makes 33. A new instruction fails here until it is counted, a reminder to give it a case.
    EXPECT_EQ(Dialoguebox::instructioncount(), 33u);
}

TEST_F(DialogueInstructionsTest, TheInstructionOfAMiddleLineWaitsForTheWholeConversation) {
    play("levelfive");
    ok();
    // Far longer than the delay, which shows that the delay runs from the end of the conversation
    // and not from leaving the line.
    run_for(5.0);
    EXPECT_EQ(changes(), "") << "the conversation is still open";
    ok();
    run_for(0.29);
    EXPECT_EQ(changes(), "");
    run_for(0.02);
    EXPECT_EQ(changes(), "journal obj+refuge3@0");
}

TEST_F(DialogueInstructionsTest, FirstDayTeachesThenGivesTheFurnitureMission) {
    GameState& gs = gamestate();
    // Set before play(), so the baseline already holds this entry. Its removal later cannot show
    // in changes(), which is why array_has() looks for it.
    gs.tutorial = mv::Array{"minituto-phase1"};
    gs.reputation = 0;
    play("firstday");
    ok();
    EXPECT_EQ(changes(), "page:shop") << "the first page waits in the queue";
    ok();
    // The pages open one by one once the conversation has closed; the fixture has no pages to
    // draw, so each is read at once.
    run_for(3.5);
    EXPECT_EQ(changes(), "page:inventory page:editor page:frog page:camera dialog:furnituremission obj+firstfurniture@0");
    EXPECT_EQ(gs.reputation, 20);
    EXPECT_TRUE(mv::array_has(gs.tutorial, "minituto-phase1")) << "until the mission's conversation has ended";
    // The mission's conversation plays in the box; its end brings the journal page.
    run_for(1.0);
    ASSERT_TRUE(box->is_visible());
    // Three seconds give the longer lines of this conversation time to type out, and the first
    // choice is taken where there are choices. The limit of ten rounds keeps a conversation that
    // never closes from hanging the test.
    for (int i = 0; i < 10 && box->is_visible(); ++i) {
        run_for(3.0);
        if (box->choice_buttons().empty()) box->ok_button()->pressed.emit();
        else box->choice_buttons().front()->pressed.emit();
    }
    run_for(1.0);
    EXPECT_EQ(changes(), "page:journal journal");
    EXPECT_FALSE(mv::array_has(gs.tutorial, "minituto-phase1"));
    ASSERT_NE(hintlabel(), nullptr);
    EXPECT_TRUE(hintlabel()->is_visible());
    EXPECT_EQ(hintlabel()->get_text(), "objectives2");
}

TEST_F(DialogueInstructionsTest, FirstDayOutsideTheSatchelEditionDoesNothing) {
    gamestate().satchelversion = false;
    play("firstday");
    ok();
    ok();
    // Covers the delay after the end and leaves time for pages to start opening, so the empty
    // result is not just a matter of looking too soon.
    run_for(3.0);
    EXPECT_EQ(changes(), "");
}

}  // namespace
