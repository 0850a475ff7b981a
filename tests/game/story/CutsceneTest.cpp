// The cutscenes in a game tree, played with real mouse clicks on simulated time: each one's
// lines, its flag and save on the first viewing, and its replay in the journal's viewer,
// which leaves the game as it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Console.h"
#include "engine/core/SceneBuilder.h"
#include "game/core/TickerContracts.h"
#include "game/story/Cutscene.h"
#include "game/story/CutscenePiece.h"
#include "tests/game/story/JournalAlbum.h"
#include "tests/game/story/StoryFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

// The game scene root as a cutscene sees it: the zone's next song.
class SongRoot : public mv::Node, public ISongBox {
public:
    SongRoot() : mv::Node("Game") {}
    int songs = 0;
    void songbox() override { ++songs; }
};

// The game scene is the tree's current scene with the HUD as its child, and cutscenes and albums
// are hung under the HUD. State set here is shared by the whole test, so a test that plays several
// cutscenes in a row must reset what it counts.
class CutsceneTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        auto game = std::make_unique<SongRoot>();
        // Taken before the move below hands the node to the tree. Both root and hud are borrowed
        // pointers, valid as long as the tree keeps the scene.
        root = game.get();
        hud = game->create_child<StoryHud>();
        tree->set_current_scene(std::move(game));
        GameState& gs = gamestate();
        gs.events = mv::Array{};
        // The word recorded depends on whether the save file exists at the moment the signal
        // fires, which turns the order of signal and save into something a test can compare.
        gs.wetlandflowers.connect(hud, [this] { heard.push_back(saved() ? "flowers after the save" : "flowers"); });
    }
    // Seconds become frames at 60 a second, rounded to the nearest: 0.15 gives 9 and 2.1 gives
    // 126. Without the 0.5 a product just under a whole number would lose a frame.
    void run(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    bool saved() const { return std::filesystem::exists(gamestate().save_file_path()); }
    // Takes the number of an existing member, as the lookup is used unchecked. The old save is
    // removed first, so saved() afterwards speaks of this viewing alone. The HUD owns the returned
    // cutscene; the result is null if the scene's root is not a Cutscene.
    Cutscene* first_viewing(int n) {
        gamestate().gamestatus = "cutscene";  // as the story director leaves it
        std::filesystem::remove(gamestate().save_file_path());
        auto scene = mv::SceneRegistry::make(Cutscene::member(n)->scene);
        return dynamic_cast<Cutscene*>(hud->add_child(std::move(scene)));
    }
    // Every line read as a player reads it: a click while it types shows it whole, the next
    // goes on. Returns the lines' texts.
    std::vector<std::string> read(Cutscene* cut) {
        std::vector<std::string> lines;
        const int count = static_cast<int>(Cutscene::member(cut->number())->speakers.size());
        // Waits up to 120 frames, two seconds, for a cutscene whose text comes late. If no line
        // ever starts, the first check in the loop below reports it.
        for (int f = 0; f < 120 && cut->step == 0; ++f) frames(1);
        for (int i = 1; i <= count; ++i) {
            EXPECT_EQ(cut->step, i);
            // A few frames after the click that brought it: the line has only begun.
            if (i > 1) EXPECT_LT(cut->textbox()->get_percent_visible(), 0.2 / cut->typing_time()) << "line " << i << " starts from nothing";
            run(0.5);
            EXPECT_TRUE(cut->is_typing()) << "line " << i;
            click({640, 300});
            EXPECT_FALSE(cut->is_typing()) << "line " << i << " is shown whole";
            EXPECT_EQ(cut->step, i) << "and does not go on";
            lines.push_back(cut->textbox()->get_text());
            run(0.3);
            // The last line gets no second click here. On the bench that click is what brings the
            // bird, so it is left to close().
            if (i < count) click({640, 300});
            // This is the time the next line has had when the top of the loop looks at it. For a
            // line that types in 2 s the bound there is 0.2 / 2, a tenth of the text, so a line
            // that kept the previous one's progress would fail.
            run(0.1);
        }
        return lines;
    }
    // A failed ASSERT leaves only this function, so the caller goes on with a cutscene that is
    // still open.
    void close(Cutscene* cut) {
        // The close button comes a second after the last line (after the crocodile in the
        // Billabong), and on the bench once the last line is read and the bird has flown.
        if (cut->number() == 8) click({640, 300});
        // Six seconds at most: the bench takes over two seconds after its last click to show the
        // button, the others about one.
        for (int f = 0; f < 6 * 60 && !cut->closebutton()->is_visible_in_tree(); ++f) frames(1);
        ASSERT_TRUE(cut->closebutton()->is_visible_in_tree()) << cut->name();
        click(centre(cut->closebutton()));
        run(0.6);
    }

    SongRoot* root = nullptr;
    StoryHud* hud = nullptr;
    std::vector<std::string> heard;
};

// All the cutscenes run in one game, so the flags of earlier ones stay in the events while later
// ones play. The checks therefore count one flag at a time, and the songs and heard signals are
// cleared for each member.
TEST_F(CutsceneTest, EachCutscenePlaysItsLinesLeavesItsFlagOnceAndReplaysInTheJournal) {
    GameState& gs = gamestate();
    for (const Cutscene::Member& m : Cutscene::members()) {
        const int n = m.n;
        SCOPED_TRACE(m.scene);
        heard.clear();
        root->songs = 0;
        Cutscene* cut = first_viewing(n);
        ASSERT_NE(cut, nullptr);
        frames(1);
        EXPECT_LT(cut->get_modulate().a, 0.5) << "it fades in";
        EXPECT_EQ(cut->textbox()->get_visible_characters(), 0) << "the first line starts from nothing";
        // Kept rather than assumed to be 1, since a cutscene with late text is still at step 0
        // here. The ignored click must leave either value as it is.
        const int at = cut->step;  // the train and the bench show their text a second late
        click({640, 300});
        EXPECT_EQ(cut->step, at) << "a click in the first half second is ignored";
        // At step 0 nothing is typing yet, so this can be asked only where the first line has
        // begun.
        if (at > 0) EXPECT_TRUE(cut->is_typing()) << "a click in the first half second is ignored";
        // Gets past the opening half second, or the first click in read() would be ignored too.
        run(0.5);
        const std::vector<std::string> lines = read(cut);
        // An ASSERT, as the comparison below walks the two by index. Translation keys count from
        // 1: lines[0] is the prefix followed by 1.
        ASSERT_EQ(lines.size(), m.speakers.size());
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i], mv::translations().tr(m.prefix + std::to_string(i + 1)));
        EXPECT_TRUE(cut->lasttext);
        EXPECT_FALSE(mv::array_has(gs.events, Cutscene::flag(n))) << "the flag comes at the close";
        // Taken while the cutscene still exists, because it turns false once the node is freed.
        // The plain pointer must not be used after close().
        mv::Ref<Cutscene> alive(cut);
        close(cut);
        frames(1);
        EXPECT_FALSE(alive) << "freed";
        // Counted rather than looked up, so a flag written twice fails as well.
        EXPECT_EQ(std::count(gs.events.begin(), gs.events.end(), mv::Variant(Cutscene::flag(n))), 1);
        EXPECT_EQ(gs.gamestatus, "game");
        EXPECT_EQ(saved(), n != 8) << "the epilogue leaves the save to the director";
        EXPECT_EQ(heard, n == 6 ? std::vector<std::string>{"flowers"} : std::vector<std::string>{})
            << "the Mangrove's flowers come before the save";
        EXPECT_EQ(root->songs, 1) << "the zone's next song";

        // The replay: the journal's camera button on the page of its flag.
        std::filesystem::remove(gs.save_file_path());
        // A status that neither a first viewing nor its close sets, so any change made by the
        // replay would show. The save is removed just above for the same reason.
        gs.gamestatus = "album";
        auto* album = static_cast<JournalAlbum*>(hud->add_child(std::make_unique<JournalAlbum>()));
        auto* viewer = album->create_child<mv::Control>("journalviewport");
        viewer->set_size({640, 360});
        // The replay is found by its flag, becomes a child of the viewer, and tells the album when
        // it ends. The album is new for each member, so its stopped count of 1 belongs to this
        // replay.
        Cutscene* again = launchcutscene(Cutscene::flag(n), viewer, album);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->get_parent(), viewer);
        run(0.6);
        EXPECT_EQ(read(again).size(), m.speakers.size());
        close(again);
        EXPECT_EQ(album->stopped, 1);
        EXPECT_EQ(std::count(gs.events.begin(), gs.events.end(), mv::Variant(Cutscene::flag(n))), 1) << "no second flag";
        EXPECT_EQ(gs.gamestatus, "album") << "the status stays the album's";
        EXPECT_FALSE(saved()) << "a replay does not save";
        // Not reset since the first viewing: one song from that close and one from this one.
        EXPECT_EQ(root->songs, 2) << "the next song after a replay too";
        album->queue_free();
        // The queued removal needs a frame, so album and viewer are gone before the next member is
        // added to the HUD.
        frames(1);
    }
}

TEST_F(CutsceneTest, TheFirstCutsceneLeavesTheHudAsItWasAndTheOthersDisableAndEnableIt) {
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        // Cleared for each cutscene, so calls from the first cannot count for the second.
        hud->calls.clear();
        Cutscene* cut = first_viewing(n);
        run(1.0);
        read(cut);
        close(cut);
        run(1.0);  // the HUD comes back a moment after
        // Records only whether each call occurred, not how often or in what order. Cutscene 1 must
        // leave both false, cutscene 2 must set both.
        bool off = false, on = false;
        for (const std::string& c : hud->calls) {
            off = off || c == "disactivateUI";
            on = on || c == "activateUI";
        }
        EXPECT_EQ(off, n != 1);
        EXPECT_EQ(on, n != 1);
    }
}

TEST_F(CutsceneTest, TheirPiecesMoveAsTheStoryTells) {
    // Cutscene 1: flowers with line 2, the children with line 3, the heron busy.
    Cutscene* one = first_viewing(1);
    run(1.0);
    auto* flowers = one->get_node_as<mv::CanvasItem>("BGimg/Flowers");
    auto* kids = one->get_node_as<mv::CanvasItem>("BGimg/Kids");
    auto* heron = one->get_node_as<CutscenePiece>("BGimg/heron");
    ASSERT_TRUE(flowers && kids && heron);
    EXPECT_EQ(flowers->get_modulate().a, 0.0);
    click({640, 300});
    run(0.2);
    click({640, 300});  // line 2
    run(2.1);
    EXPECT_DOUBLE_EQ(flowers->get_modulate().a, 1.0);
    EXPECT_EQ(kids->get_modulate().a, 0.0);
    run(2.0);
    EXPECT_NE(heron->animation(), "") << heron->animation();
    one->queue_free();
    frames(1);

    // Cutscene 4: the crocodile rises once the last line has begun, then rests.
    Cutscene* four = first_viewing(4);
    run(1.0);
    auto* croc = four->get_node_as<CutscenePiece>("BGimg/crocodile");
    ASSERT_NE(croc, nullptr);
    for (int i = 0; i < 3; ++i) {
        click({640, 300});
        run(0.1);
        click({640, 300});
        run(0.1);
    }
    EXPECT_EQ(four->step, 4);
    EXPECT_FALSE(croc->is_visible()) << "not at once";
    // The crocodile is still hidden 0.1 s after the click that brought the line and must be up by
    // about 0.25 s.
    run(0.15);
    EXPECT_TRUE(croc->is_visible());
    EXPECT_EQ(croc->animation(), "appear");
    run(1.2);
    EXPECT_EQ(croc->animation(), "idle");
    four->queue_free();
    frames(1);

    // Cutscene 7: the frog hops two seconds into line 5 and Axel sees it.
    Cutscene* seven = first_viewing(7);
    run(1.6);
    auto* frog = seven->get_node_as<CutscenePiece>("BGimg/frog");
    ASSERT_NE(frog, nullptr);
    EXPECT_TRUE(frog->is_paused());
    for (int i = 0; i < 4; ++i) {
        click({640, 300});
        run(0.1);
        click({640, 300});
        run(0.1);
    }
    EXPECT_EQ(seven->step, 5);
    run(2.1);
    EXPECT_FALSE(frog->is_paused());
    EXPECT_TRUE(seven->get_node_as<mv::CanvasItem>("BGimg/axel/surprised")->is_visible());
    EXPECT_EQ(seven->npcname()->get_text(), mv::translations().tr("AXEL"));
    run(0.5);
    screenshot("cutscene7-frog.png");
}

// On the bench the two turn their heads line by line, hold hands on the last one, and look
// up at the bird before the close button comes.
TEST_F(CutsceneTest, TheEpilogueTurnsHeadsLineByLineAndEndsWithTheBird) {
    Cutscene* end = first_viewing(8);
    // Joins the names of a figure's visible direct children in tree order, such as "head-lookaxel
    // armL". A missing figure gives an empty string, which matches no row of the table.
    auto shown = [end](const char* who) {
        std::string out;
        if (mv::Node* figure = end->get_node(std::string("BGimg/") + who))
            for (mv::Node* part : figure->get_children())
                if (auto* c = dynamic_cast<mv::CanvasItem*>(part); c && c->is_visible()) out += (out.empty() ? "" : " ") + part->name();
        return out;
    };
    struct Line {
        int line;
        const char* axel;
        const char* zuzi;
    };
    const Line lines[] = {
        {1, "head-base", "head-base armL"},         {2, "head-base", "head-lookaxel armL"},
        {5, "head-ohreally", "head-lookaxel armL"}, {6, "head-ohreally", "head-base armL"},
        {8, "head-lookfar", "head-base armL"},      {9, "head-lookfar", "head-lookaxel armL"},
        {10, "head-ohreally", "head-lookaxel armL"}, {11, "head-ohreally", "head-lookaxel holdhand"},
    };
    run(1.1);
    size_t next = 0;
    for (int i = 1; i <= 11; ++i) {
        // An ASSERT, because one click out of step would make every later line's expectation
        // wrong.
        ASSERT_EQ(end->step, i);
        if (next < std::size(lines) && lines[next].line == i) {
            EXPECT_EQ(shown("axel"), lines[next].axel) << "line " << i;
            EXPECT_EQ(shown("zuzi"), lines[next].zuzi) << "line " << i;
            ++next;
        }
        auto* npc = end->npcname();
        // Line i is speakers[i - 1]; anyone but Zuzi is expected under Axel's name.
        EXPECT_EQ(npc->get_text(), mv::translations().tr(Cutscene::member(8)->speakers[size_t(i - 1)] == std::string("Zuzi") ? "ZUZI" : "AXEL"));
        run(0.3);
        if (i == 11) screenshot("epilogue-holdhand.png");
        click({640, 300});
        run(0.1);
        if (i < 11) click({640, 300});
        run(0.1);
    }
    // The click after the last line, held back in the loop, clears the text and starts the bird.
    click({640, 300});
    run(0.1);
    auto* bird = end->get_node_as<CutscenePiece>("BGimg/bird");
    ASSERT_NE(bird, nullptr);
    EXPECT_TRUE(bird->is_visible());
    EXPECT_FALSE(end->textbox()->is_visible_in_tree()) << "the text makes way for the bird";
    run(2.1);
    EXPECT_EQ(shown("axel"), "head-lookbird");
    EXPECT_EQ(shown("zuzi"), "head-lookbird holdhand");
    EXPECT_FALSE(end->closebutton()->is_visible_in_tree());
    // About 2.2 s after that click the heads are up but there is no button; by about 5.3 s it must
    // be there.
    run(3.1);
    EXPECT_TRUE(end->closebutton()->is_visible_in_tree());
}

TEST_F(CutsceneTest, WithThePadTheReleaseOfAIsTheClickAndTheLastOneCloses) {
    auto& map = mv::InputMap::singleton();
    map.add_action("padA");
    map.action_add_event("padA", mv::InputEventJoypadButton::make(0, mv::JOY_BUTTON_A, true));
    // One event and then one frame, so a press and its release are never handled in the same
    // frame.
    auto pad = [this](bool pressed) {
        mv::Input::parse_input_event(mv::InputEventJoypadButton::make(0, mv::JOY_BUTTON_A, pressed));
        frames(1);
    };
    GameState& gs = gamestate();
    gs.joypadon = true;
    Cutscene* cut = first_viewing(2);
    run(0.1);
    EXPECT_FALSE(cut->padhint()->is_visible()) << "not at once";
    run(0.2);
    EXPECT_TRUE(cut->padhint()->is_visible()) << "0.2 s into the line";
    // Brings the total to about 0.6 s, past the opening stretch in which input is ignored.
    run(0.3);
    pad(true);
    EXPECT_TRUE(cut->is_typing()) << "a press does nothing";
    pad(false);
    EXPECT_FALSE(cut->is_typing()) << "its release shows the line whole";
    // Each pass starts with the previous line shown whole: the first release goes on to line i,
    // the second completes it. After i = 4 the last line is whole and the close button is due.
    for (int i = 2; i <= 4; ++i) {
        pad(true);
        pad(false);
        EXPECT_EQ(cut->step, i);
        EXPECT_FALSE(cut->padhint()->is_visible()) << "the hint goes with the line it stood for";
        run(0.3);
        pad(true);
        pad(false);
    }
    run(1.1);
    EXPECT_TRUE(cut->closebutton()->is_visible());
    EXPECT_FALSE(cut->padhint()->is_visible()) << "the close button's own hint takes over";
    mv::Ref<Cutscene> alive(cut);
    pad(true);
    pad(false);
    run(0.6);
    frames(1);
    EXPECT_FALSE(alive);
    EXPECT_TRUE(mv::array_has(gs.events, "memorable2"));
    // Put back by hand, as the setup of this fixture does not touch it.
    gs.joypadon = false;
}

TEST_F(CutsceneTest, AJournalPageWithoutACutscenePlaysNothing) {
    auto* album = static_cast<JournalAlbum*>(hud->add_child(std::make_unique<JournalAlbum>()));
    auto* viewer = album->create_child<mv::Control>("journalviewport");
    for (const char* name : {"memorable0", "memorable9", "meetanita", "memorable"}) {
        // A new capture for each name, so a message printed for an earlier one cannot satisfy this
        // check.
        mv::ConsoleCapture console;
        EXPECT_EQ(launchcutscene(name, viewer, album), nullptr) << name;
        EXPECT_TRUE(console.contains("no cutscene to replay")) << name;
    }
    EXPECT_EQ(viewer->get_child_count(), 0u);
}

}  // namespace
