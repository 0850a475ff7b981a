// Switching the HUD and the pad cursor off and on around panels, and telling whether a
// panel covers the game.
#include <gmock/gmock.h>

#include "tests/game/core/ZoneFixture.h"

using namespace miravel;
using namespace miravel::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using UiGating = ZoneFixture;

namespace {
// Running asks for all three kinds of processing and stopped for none of them. A cursor with just
// one switched off satisfies neither, so a partial switch fails whichever check is used.
bool cursor_running(const mv::Node* n) {
    return n->is_processing_input() && n->is_processing_unhandled_input() && n->is_physics_processing();
}
bool cursor_stopped(const mv::Node* n) {
    return !n->is_processing_input() && !n->is_processing_unhandled_input() && !n->is_physics_processing();
}
}  // namespace

// Goes through off and on once with the mouse and once with the pad. The HUD calls are the same in
// both modes; the cursor is stopped in pad mode alone, so with the mouse it must be running all
// along.
TEST_F(UiGating, DisableAndEnableSwitchTheHudAndInPadModeThePadCursor) {
    for (bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "pad" : "mouse");
        g_calls.clear();
        gamestate().joypadon = pad;
        gamestate().disableUI();
        // The argument decides about darkening: the call without one gives "dark", this one
        // "plain".
        gamestate().disableUI(false);
        EXPECT_THAT(g_calls, ElementsAre("disactivateUI:dark", "disactivateUI:plain"));
        EXPECT_EQ(cursor_stopped(padcursor), pad);
        g_calls.clear();
        gamestate().enableUI();
        // 0.15 s is still inside the wait and 0.25 s is past it. The cursor must come back
        // together with the HUD, not when enableUI is called.
        run_for(0.15);
        EXPECT_THAT(g_calls, IsEmpty()) << "the HUD comes back 0.2 s later";
        EXPECT_EQ(cursor_stopped(padcursor), pad);
        run_for(0.1);
        EXPECT_THAT(g_calls, ElementsAre("activateUI"));
        EXPECT_TRUE(cursor_running(padcursor));
    }
}

// enableUI has to read joypadon when its wait ends. The pad is on at the call and off 0.2 s later,
// so the HUD returns but the cursor keeps its stopped state.
TEST_F(UiGating, PadModeIsAskedAfterTheWait) {
    gamestate().joypadon = true;
    gamestate().disableUI();
    gamestate().enableUI();
    gamestate().joypadon = false;  // the pad was unplugged meanwhile
    run_for(0.25);
    EXPECT_TRUE(cursor_stopped(padcursor));
    EXPECT_THAT(g_calls, ElementsAre("disactivateUI:dark", "activateUI"));
}

// First takes away the two nodes, then the whole scene, and calls the same functions each time.
// The waits let the delayed half of enableUI run too, since it also looks for those nodes.
TEST_F(UiGating, WithoutHudOrGameSceneNothingBreaks) {
    hud->queue_free();
    padcursor->queue_free();
    tree->advance(1.0 / 60.0);
    gamestate().joypadon = true;
    gamestate().disableUI();
    gamestate().enableUI();
    run_for(0.25);
    EXPECT_FALSE(gamestate().panelopen());
    tree->set_current_scene(nullptr);
    gamestate().disableUI();
    gamestate().enableUI();
    run_for(0.25);
    EXPECT_FALSE(gamestate().panelopen());
    EXPECT_FALSE(gamestate().optionpanelopen());
    EXPECT_THAT(g_calls, IsEmpty());
}

// Adds one child at a time under the HUD and asks panelopen. The name decides, as the children are
// all plain controls; Sleeppanel, Settingspanel and Time must not count.
TEST_F(UiGating, APanelUnderTheHudOrAVisiblePopupCoversTheGame) {
    struct Case {
        const char* child;
        bool open;
    };
    const Case hud_children[] = {
        {"popupsign", true},   {"Album", true},     {"Vurezado", true},       {"kitchenpanel", true},
        {"shackpanel", true},  {"papermill", true}, {"shoppanel", true},      {"managerpanel", true},
        {"Frogarium", true},   {"BreederPanel", true}, {"Craftshop", true},   {"basketry", true},
        {"billabongshack", true}, {"Batikpanel", true}, {"groveshack", true}, {"Sleeppanel", false},
        {"Settingspanel", false}, {"Time", false},
    };
    // The fixture's popup timer and dialogue box exist already, so this also shows that neither
    // covers the game at the start.
    EXPECT_FALSE(gamestate().panelopen());
    for (const Case& c : hud_children) {
        auto* panel = hud->create_child<mv::Control>(c.child);
        EXPECT_EQ(gamestate().panelopen(), c.open) << c.child;
        panel->queue_free();
        // The tick removes the panel before the next row. A counted panel left behind would keep
        // the answer true and spoil the rows that expect false.
        tree->advance(1.0 / 60.0);
    }
    // Popups count while they show; the queue's timer never does.
    auto* events = popups->create_child<mv::Control>("Events");
    events->hide();
    EXPECT_FALSE(gamestate().panelopen());
    events->show();
    EXPECT_TRUE(gamestate().panelopen());
    events->hide();
    box->show();
    EXPECT_TRUE(gamestate().panelopen());
    box->hide();
    EXPECT_FALSE(gamestate().panelopen());
}

// Looks at direct children of Game, in contrast to the panels under the HUD. Each is freed before
// the next is added, so the false check at the top of the loop also proves that closing is
// noticed.
TEST_F(UiGating, TheSettingsPanelAndTheHelpBookAreOptionPanels) {
    mv::Node* game = tree->get_node("Game");
    for (const char* name : {"Settingspanel", "Permatutorial"}) {
        EXPECT_FALSE(gamestate().optionpanelopen());
        auto* panel = game->create_child<mv::Control>(name);
        EXPECT_TRUE(gamestate().optionpanelopen()) << name;
        panel->queue_free();
        tree->advance(1.0 / 60.0);
    }
    hud->create_child<mv::Control>("Settingspanel");  // only the one under Game counts
    EXPECT_FALSE(gamestate().optionpanelopen());
}
