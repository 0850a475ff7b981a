// The tip pop-up in a real game tree: tips asked for on the bus, shown with their picture,
// closed by real clicks or by their sender, with simulated time.
#include <gtest/gtest.h>

#include "engine/io/Files.h"
#include "game/story/TipTable.h"
#include "tests/game/story/StoryFixture.h"

namespace miravel::test {
namespace {

// Drives the tip pop-up and its arrow through the signals of the game state, lets simulated time
// pass, then reads what is left in tip, arrow and the calls logged by hud. A tip opens from ask()
// and ends by a click or by tutounpop, and the tests then run 0.6 s so that the fade is over
// before they look. A tip asked for while another shows is dropped, so a test that opens several
// has to close each one first.
class TutorialTest : public StoryFixture {
protected:
    // Asks for a tip as every sender does and lets it open.
    void ask(const TipRequest& r, double settle = 0.1) {
        gamestate().tutopopup.emit(r);
        // Tests that check the finished layout pass 0.6; one that times its own click passes 0.0.
        run_for(settle);
    }
    // The three flags are overwritten whatever the tip table says for camera1, so each test sets
    // exactly the behaviour it checks; text and picture remain the table's.
    TipRequest plain(bool waits = false, bool blocks = false, bool note = false) {
        TipRequest r = tiprequest("camera1");
        r.waits_for_click = waits;
        r.blocks_screen = blocks;
        r.click_note = note;
        return r;
    }
    int overs = 0;
    // Connect before the tip closes, as closes that came earlier are not counted.
    void count_overs() {
        gamestate().tutoover.connect(tip, [this] { ++overs; });
    }
    const mv::Vector2 kAway{1200, 60};  // a point of the window far from the panel
};

TEST_F(TutorialTest, ATipWithItsPointerAndSheetShowsAndWaitsForItsClick) {
    count_overs();
    TipRequest r = tiprequest("frogs1");  // waits for a click, blocks the screen, shows its note
    r.point = {900, 500};
    r.pointer = "rightwards";
    ask(r, 0.6);
    ASSERT_TRUE(tip->is_showing());
    EXPECT_EQ(gamestate().gamestatus, "tutorial");
    EXPECT_EQ(tip->tutoname, "frogs1");
    EXPECT_EQ(tip->frame_count(), 10);
    auto* panel = tip->get_node_as<mv::Control>("%Panel");
    // Right of centre: the panel sits left of the point, its triangle reaching it.
    EXPECT_DOUBLE_EQ(panel->get_position().x, 900 - panel->get_size().x * panel->get_scale().x - 20);
    EXPECT_DOUBLE_EQ(panel->get_position().y, 500 - 200);
    auto* triangle = tip->get_node_as<mv::Polygon2D>("%Panel/Triangle");
    ASSERT_EQ(triangle->get_polygon().size(), 3u);
    // Corner 1 of the triangle is its apex. Corners are local, so the global transform brings in
    // the panel's position and scale before the comparison with the window point.
    const mv::Vector2 tipp = triangle->get_global_transform().xform(triangle->get_polygon()[1]);
    EXPECT_NEAR(tipp.x, 900, 0.5);
    EXPECT_NEAR(tipp.y, 500, 0.5);
    EXPECT_TRUE(tip->get_node_as<mv::Control>("%continuebuttn")->is_visible());
    EXPECT_EQ(hud->calls, (std::vector<std::string>{"screenclicker:on"}));

    // The picture plays its frames, a quarter second each, and loops.
    const int first = tip->shown_frame();
    run_for(0.25);
    // The modulo covers the loop: after frame 9 comes frame 0.
    EXPECT_EQ(tip->shown_frame(), (first + 1) % 10);
    screenshot("tip.png");

    run_for(5.0);
    EXPECT_TRUE(tip->is_showing()) << "a waiting tip stays until it is clicked";
    click(kAway);
    run_for(0.6);
    EXPECT_FALSE(tip->is_visible());
    EXPECT_EQ(overs, 1);
    EXPECT_EQ(gamestate().gamestatus, "game");
    EXPECT_EQ(hud->calls.back(), "settingsmenu:on");
    // Index 0 is still the opening's call. The close releases the clicker next, and the settings
    // menu comes back last.
    EXPECT_EQ(hud->calls[1], "screenclicker:off");
}

TEST_F(TutorialTest, AScaledPanelStillPointsAtItsTarget) {
    gamestate().satchelversion = false;  // panels fit a 1600 px wide frame: scaled to 0.8 across
    TipRequest r = plain();
    r.point = {700, 100};
    r.pointer = "upwards";
    ask(r, 0.6);
    auto* panel = tip->get_node_as<mv::Control>("%Panel");
    EXPECT_EQ(panel->get_position(), mv::Vector2(300, 120));
    auto* triangle = tip->get_node_as<mv::Polygon2D>("%Panel/Triangle");
    // The triangle is a child of the panel and shrinks with it, so its corners must allow for the
    // scale: a reach of 400 px across needs 500 local units at 0.8.
    const mv::Vector2 at = triangle->get_global_transform().xform(triangle->get_polygon()[1]);
    EXPECT_NEAR(at.x, 700, 0.5);
    EXPECT_NEAR(at.y, 100, 0.5);
}

TEST_F(TutorialTest, ATipFollowsTheWindowWhenItChangesSize) {
    ask(plain(), 0.6);
    auto* panel = tip->get_node_as<mv::Control>("%Panel");
    // The tip's window hook and the controls' viewport are set separately and must give the same
    // size, or scale and centring would work from different windows.
    hooks().window_size = [] { return mv::Vector2(2560, 1440); };
    mv::Control::set_viewport_size({2560, 1440});
    (void)tip->get_size();  // the layout catches up as a drawn frame would make it
    run_for(0.1);
    EXPECT_EQ(panel->get_scale(), mv::Vector2(2, 2));
    const mv::Rect2 r = panel->get_global_rect();
    EXPECT_NEAR(r.position.x + r.size.x / 2, 1280, 1) << "still centred";
    EXPECT_NEAR(r.position.y + r.size.y / 2, 720, 1);
}

TEST_F(TutorialTest, TipsPassThePopupQueueAndShowOneAtATime) {
    std::vector<std::string> queued;
    // With this listener on UIpopup the request arrives here and the tip stays closed; the test
    // then plays the queue's part and calls popup() itself.
    gamestate().UIpopup.connect(tip, [&](const std::string& kind, const Variant& payload) {
        queued.push_back(kind + ":" + tiprequest_from(payload).key);
    });
    ask(tiprequest("shop1"));
    EXPECT_EQ(queued, (std::vector<std::string>{"tutorial:shop1"}));
    EXPECT_FALSE(tip->is_visible()) << "only the queue shows a tip";
    // The queue hands the payload back as it was sent.
    const TipRequest back = tiprequest_from(tiprequest_to_array(tiprequest("shop1")));
    EXPECT_EQ(back, tiprequest("shop1"));
    tip->popup(tiprequest_to_array(back));
    run_for(0.1);
    EXPECT_TRUE(tip->is_showing());
    tip->popup(tiprequest("inventory1"));  // while one shows, another is dropped
    run_for(0.1);
    EXPECT_EQ(tip->tutoname, "shop1");
}

TEST_F(TutorialTest, HowEachKindOfTipWaits) {
    struct Row {
        const char* what;
        bool satchel, waits;
        double click_at;  // seconds after the tip opened; negative: no click
        bool closed;
    };
    const Row rows[] = {
        {"a waiting tip closes at the first click", false, true, 0.5, true},
        {"a plain tip outside the phone ignores clicks", false, false, 3.0, false},
        {"on the phone a click in the first 1.9 s is too early", true, false, 1.0, false},
        {"on the phone a click after the cooler closes it", true, false, 2.0, true},
        {"on the phone a waiting tip closes at once", true, true, 0.5, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        gamestate().satchelversion = row.satchel;
        // No settling time, so click_at counts from the request itself: 1.0 falls inside the 1.9 s
        // cooler and 2.0 just past it.
        ask(plain(row.waits), 0.0);
        run_for(row.click_at);
        ASSERT_TRUE(tip->is_showing());
        click(kAway);
        run_for(0.6);
        EXPECT_EQ(!tip->is_visible(), row.closed);
        // A tip that ignored its click is closed by its sender. Left open, it would make the next
        // row's request drop and that row would test the old tip.
        if (tip->is_visible()) {
            gamestate().tutounpop.emit();
            run_for(0.6);
        }
        ASSERT_FALSE(tip->is_visible());
    }
}

TEST_F(TutorialTest, AWaitForAClickDoesNotCarryIntoTheNextTip) {
    // Off the phone a plain tip ignores clicks at any time, so only a wait left over from the
    // first tip could close the second.
    gamestate().satchelversion = false;
    ask(plain(true));
    gamestate().tutounpop.emit();  // its sender closes it before any click
    run_for(0.6);
    ASSERT_FALSE(tip->is_visible());
    ask(plain(false));
    click(kAway);
    run_for(0.6);
    EXPECT_TRUE(tip->is_showing()) << "the earlier tip's wait closed a tip that waits for its sender";
    EXPECT_FALSE(tip->waitforclick);
}

TEST_F(TutorialTest, BlockingTheScreenAndTheContinueNote) {
    struct Row {
        bool blocks, note;
        std::vector<std::string> calls;  // opening and closing
    };
    // A blocking tip switches the screen clicker on and off around itself, while one that does not
    // block hides the settings menu instead; both end by giving the menu back.
    const Row rows[] = {
        {true, true, {"screenclicker:on", "screenclicker:off", "settingsmenu:on"}},
        {false, false, {"settingsmenu:off", "settingsmenu:on"}},
    };
    for (const Row& row : rows) {
        // The log grows across rows and is compared whole, so it starts empty for each.
        hud->calls.clear();
        ask(plain(false, row.blocks, row.note), 0.6);
        EXPECT_EQ(tip->get_node_as<mv::Control>("%continuebuttn")->is_visible(), row.note);
        gamestate().tutounpop.emit();
        run_for(0.6);
        EXPECT_EQ(hud->calls, row.calls);
    }
}

TEST_F(TutorialTest, ClosingRepairsTheStatusAndTellsItsSendersOnce) {
    count_overs();
    // The status from before the tip is not restored: the close works it out again from the panels
    // that are open.
    gamestate().gamestatus = "photocam";
    ask(plain(), 0.6);
    gamestate().tutounpop.emit();
    run_for(0.2);
    gamestate().tutounpop.emit();  // a second close within the fade
    run_for(0.6);
    EXPECT_EQ(overs, 1);
    EXPECT_EQ(gamestate().gamestatus, "game") << "no panel open: back to the game";

    // A child of this name under hud is enough for the close to choose "shop" as the status.
    hud->create_child<mv::Control>("shoppanel");
    ask(plain(), 0.6);
    gamestate().tutounpop.emit();
    run_for(0.6);
    EXPECT_EQ(gamestate().gamestatus, "shop");

    int journals = 0;
    gamestate().openjournal.connect(tip, [&] { ++journals; });
    ask(tiprequest("flowermania1"), 0.6);
    gamestate().tutounpop.emit();
    run_for(0.6);
    EXPECT_EQ(journals, 1);
    // One for each of the three tips; the doubled close of the first added nothing.
    EXPECT_EQ(overs, 3);
}

TEST_F(TutorialTest, CoinsAndReputationInATipShowAsTheirIcons) {
    ask(tiprequest("shop2"), 0.6);
    auto* message = tip->get_node_as<mv::RichLabel>("%message");
    // The text keeps its raw token; the icons exist only in the layout, where two image rectangles
    // are expected.
    EXPECT_NE(message->get_text().find("/PO/"), std::string::npos);
    EXPECT_EQ(message->get_image_rects().size(), 2u);
    screenshot("tip-icons.png");
}

TEST_F(TutorialTest, SheetCellsRunRowByRowAndMissingCellsStayEmpty) {
    // Cells are 300 x 200, ten to a row. Index 24 is column 4 of row 2, so x is 4 * 300 = 1200 and
    // y is 2 * 200 = 400.
    EXPECT_EQ(Tutorial::cell_rect(9).position, mv::Vector2(2700, 0));
    EXPECT_EQ(Tutorial::cell_rect(10).position, mv::Vector2(0, 200));
    EXPECT_EQ(Tutorial::cell_rect(24).position, mv::Vector2(1200, 400));  // 25 frames: rows of 10, 10, 5
    TipRequest r = plain();
    r.frames = 12;  // the camera sheet has 7
    ask(r, 0.6);
    // The count follows the request, not the sheet.
    EXPECT_EQ(tip->frame_count(), 12);
}

TEST_F(TutorialTest, TheArrowBobsAtItsPointUntilStopped) {
    gamestate().tutoarrow.emit({200, 300}, "left");
    run_for(0.5);
    EXPECT_TRUE(arrow->is_visible());
    EXPECT_EQ(arrow->get_position(), mv::Vector2(200, 300));
    EXPECT_NEAR(arrow->get_rotation_degrees(), 180, 1e-9);
    const double w = arrow->get_texture()->width();
    // The bob moves the offset and leaves the position alone. It swings 20 px either side of half
    // the width: +20 at 0.5 s, -20 at 1.0 s.
    EXPECT_NEAR(arrow->get_offset().x, w / 2 + 20, 0.5) << "first leg ends 20 px out";
    run_for(0.5);
    EXPECT_NEAR(arrow->get_offset().x, w / 2 - 20, 0.5);
    ask(plain(), 0.6);
    gamestate().tutoarrowstop.emit();
    EXPECT_TRUE(arrow->is_visible()) << "ignored while a tip shows";
    gamestate().tutounpop.emit();
    run_for(0.6);
    EXPECT_FALSE(arrow->is_visible()) << "every close hides it";
}

TEST_F(TutorialTest, EveryTipHasItsTextAndASheetWithEnoughCells) {
    // An exact count, so adding or removing a tip means changing it here.
    ASSERT_EQ(tiptable().size(), 33u);
    for (const TipEntry& e : tiptable()) {
        for (const char* lang : {"en", "fr", "ja", "de", "es", "zh", "pt"}) {
            mv::translations().set_locale(lang);
            // A key without a translation comes back unchanged, which is what this comparison
            // catches.
            EXPECT_NE(mv::translations().tr(e.key), e.key) << e.key << " in " << lang;
        }
        for (auto [sheet, frames] : {std::pair{e.sheet, e.frames}, std::pair{e.pad_sheet, e.pad_frames}}) {
            // A null name means the entry has no sheet of that kind.
            if (!sheet) continue;
            const mv::Image img = gamestate().loadtoimg(std::string("Tutorial/Images/") + sheet + ".png");
            // Whole cells only: a 3000 x 600 sheet gives 10 * 3 = 30.
            const int cells = (img.width() / 300) * (img.height() / 200);
            EXPECT_GE(cells, frames) << sheet;
            // Neither remainder can be negative, so the sum is zero only when both sides divide
            // evenly.
            EXPECT_EQ(img.width() % 300 + img.height() % 200, 0) << sheet << " is not cut in 300 x 200 cells";
            // The last frame the tip uses is drawn, not blank.
            const mv::Rect2 last = Tutorial::cell_rect(frames - 1);
            // Cells count from 0, so the last is frames - 1; an average alpha above one half means
            // it is mostly covered.
            EXPECT_GT(img.crop(int(last.position.x), int(last.position.y), 300, 200).average().a, 0.5) << sheet;
        }
    }
    // The locale is shared and the loop leaves it at "pt", so it is set back for what runs next.
    mv::translations().set_locale("en");
    // The second argument picks the pad's sheet and frame count over the default ones.
    EXPECT_TRUE(tiprequest("editor1", true).sheet == "tuto-editor-pad" && tiprequest("editor1", true).frames == 27);
}

}  // namespace
}  // namespace miravel::test
