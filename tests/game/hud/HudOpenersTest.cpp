// The HUD's openers on the real HUD: each button opens its panel through the panel registry,
// refuses as it should, and while its panel is not built says so and leaves the game as it
// was. The help book is the real one.
#include <gtest/gtest.h>

#include "engine/core/Console.h"
#include "engine/ui/Label.h"
#include "game/core/Hooks.h"
#include "game/core/Selectable.h"
#include "game/hud/PanelRegistry.h"
#include "game/hud/Simplepopup.h"
#include "tests/game/hud/HudFixture.h"

namespace miravel::test {

namespace {

class TestSettingsBG : public mv::Control, public ISettingsPanel {
public:
    TestSettingsBG() : mv::Control("BG") {}
    void callfromgame() override { note("callfromgame"); }
};

// The sign belongs to the zone, not to the HUD. It joins the group "insectsign" when it is made,
// so it can be reached without a path.
class TestSign : public mv::Node, public IInsectSign {
public:
    TestSign() : mv::Node("sign") { add_to_group("insectsign"); }
    void closeinsect() override {}
    void cameraON() override { note("cameraON"); }
};

// Carries the name "Time" so it can take the place of the HUD's own node, and notes the claim
// instead of paying anything out.
class TestClock : public mv::Control, public IClockPanel {
public:
    TestClock() : mv::Control("Time") {}
    void achievementbutton() override { note("achievementbutton"); }
};

// The panels later parts of the game build, as plain named controls.
constexpr const char* kStandIns[] = {"Photos/photocam", "Photos/album", "Frogs/vurezado", "UI/sleeppanel",
                                     "UI/settings", "Generators/debugpanel"};

class HudOpeners : public HudFixture {
protected:
    void TearDown() override {
        for (const char* key : kStandIns) mv::SceneRegistry::remove(key);
        HudFixture::TearDown();
    }
    static void build_panels() {
        for (const char* key : kStandIns)
            mv::SceneRegistry::add(key, [key] {
                // The name made here is deliberately not the one the tests look for. Finding
                // "Album" later proves that the opener's path through the panel registry gave the
                // panel its proper name.
                auto panel = std::make_unique<mv::Control>(std::string("made:") + key);
                if (std::string(key) == "UI/settings") panel->add_child(std::make_unique<TestSettingsBG>());
                return panel;
            });
    }
    std::vector<std::string> names(const mv::Node* parent) const {
        std::vector<std::string> out;
        for (mv::Node* c : parent->get_children())
            if (!c->is_queued_for_deletion()) out.push_back(c->name());
        return out;
    }
    // Counts instead of looking up, so a panel opened twice shows as 2 where a lookup would just
    // find the first.
    int holding(const mv::Node* parent, const std::string& name) const {
        int n = 0;
        for (const auto& c : names(parent)) n += c == name;
        return n;
    }
    mv::Node* game() const { return tree->get_node("Game"); }
};

}  // namespace

TEST_F(HudOpeners, AnOpenerWhosePanelIsNotBuiltSaysSoAndChangesNothing) {
    GameState& gs = gamestate();
    ASSERT_FALSE(PanelRegistry::built("album"));
    struct Case {
        const char* what;
        // A function and not a path, because the ways in differ: a real click, a direct call of
        // the handler, and a signal on the bus.
        std::function<void()> press;
    } cases[] = {
        {"camera", [this] { press("%CamButton"); }},
        {"album", [this] { press("%AlbButton"); }},
        {"options", [this] { press("%OptionButton"); }},
        {"debug", [this] { ui->_on_DebugButton_pressed(); }},
        {"album on the bus", [] { gamestate().openjournal.emit(); }},
    };
    for (const Case& c : cases) {
        // The children are noted in order before each press, so a node added, lost or moved by a
        // refused opener shows up in the comparison.
        const auto hud_before = names(ui), game_before = names(game());
        g_calls.clear();
        mv::ConsoleCapture console;
        c.press();
        // Some openers do part of their work later, such as the camera's clearing after 0.2 s.
        // Half a second lets such late effects appear before the state is checked.
        run_for(0.5);
        // Exactly one line: the refusal must be reported, but not by two places at once.
        EXPECT_EQ(console.lines().size(), 1u) << c.what;
        EXPECT_TRUE(console.contains("not built yet")) << c.what;
        EXPECT_EQ(names(ui), hud_before) << c.what;
        EXPECT_EQ(names(game()), game_before) << c.what;
        EXPECT_EQ(gs.gamestatus, "game") << c.what;
        EXPECT_TRUE(ui->is_processing_input()) << c.what << ": the HUD still takes input";
        EXPECT_TRUE(ui->ActionMenuOpen) << c.what;
        EXPECT_TRUE(at("%OptionButton")->is_visible()) << c.what;
        EXPECT_FALSE(at("%DebugPanel")->is_visible()) << c.what;
        EXPECT_TRUE(g_calls.empty()) << c.what << ": the inventory was left alone";
    }
}

TEST_F(HudOpeners, EachBuiltPanelOpensOnceUnderItsName) {
    build_panels();
    struct Case {
        const char* button;
        const char* child;
    } cases[] = {{"%AlbButton", "Album"}, {"%FrogButton", "Vurezado"}, {"%CamButton", "Photocam"}};
    for (const Case& c : cases) {
        g_calls.clear();
        press(c.button);
        run_for(0.3);
        EXPECT_EQ(holding(ui, c.child), 1) << c.child;
        EXPECT_EQ(calls_starting("inventoryclosed").size(), 1u) << c.child << ": the inventory closes first";
        // A second press while it is open adds nothing. (The camera's own status keeps
        // later presses out too; here the status stays "game".)
        ui->get_node(c.button) ? (void)at<mv::BaseButton>(c.button)->emit_pressed() : (void)0;
        run_for(0.3);
        EXPECT_EQ(holding(ui, c.child), 1) << c.child;
        // Opening hides the things around the panel. The panel is removed, and the menu and corner
        // buttons are brought back, because press insists that the next button is visible.
        ui->get_node(c.child)->queue_free();
        run_for(0.1);
        ui->openactionmenu();
        ui->settingsmenu(true);
        run_for(0.3);
    }
}

TEST_F(HudOpeners, ThePhotoCameraClearsTheWayAfterAFifthOfASecond) {
    build_panels();
    GameState& gs = gamestate();
    // Placed under the game and not under the HUD, as the camera has to find signs anywhere in the
    // tree.
    tree->get_node("Game")->add_child(std::make_unique<TestSign>());
    gs.gamestatus = "dialog";
    press("%CamButton");
    EXPECT_FALSE(ui->get_node("Photocam")) << "only from the free game";
    gs.gamestatus = "game";
    g_calls.clear();
    press("%CamButton");
    ASSERT_TRUE(ui->get_node("Photocam"));
    // The work is split in time. The panel and the hidden corner come with the press itself;
    // closing the menu and calling the signs wait 0.2 s. The press runs just one frame of 1/60 s,
    // so at this point the late part has not happened yet.
    EXPECT_FALSE(at("%OptionButton")->is_visible());
    EXPECT_TRUE(ui->ActionMenuOpen);
    EXPECT_TRUE(calls_starting("cameraON").empty());
    run_for(0.25);
    EXPECT_FALSE(ui->ActionMenuOpen);
    EXPECT_EQ(calls_starting("cameraON").size(), 1u);
}

TEST_F(HudOpeners, OptionsGoUnderTheGameOnTopAndAreRefusedInTheirStatuses) {
    build_panels();
    GameState& gs = gamestate();
    // "settingspanel" is in the list as well, so the status of the open panel is itself one of the
    // things that keep a second one out.
    for (const char* status : {"tutorial", "photocam", "settingspanel", "vurezado", "breeder"}) {
        gs.gamestatus = status;
        press("%OptionButton");
        EXPECT_EQ(holding(game(), "Settingspanel"), 0) << status;
    }
    gs.gamestatus = "game";
    // Added after the HUD, so the settings panel has to come after this node too. Landing just
    // behind the HUD would not be enough.
    game()->create_child<mv::Node>("Latecomer");
    g_calls.clear();
    press("%OptionButton");
    ASSERT_EQ(holding(game(), "Settingspanel"), 1);
    run_for(0.1);
    EXPECT_EQ(names(game()).back(), "Settingspanel") << "drawn over everything of the game";
    EXPECT_EQ(calls_starting("callfromgame").size(), 1u);
    // With the settings open, neither opener of the corner acts again.
    at<mv::BaseButton>("%OptionButton")->emit_pressed();
    // The signals are fired directly, since a click would need the buttons to be visible and
    // uncovered. The handlers themselves have to refuse.
    at<mv::BaseButton>("%TutoButton")->emit_pressed();
    run_for(0.1);
    EXPECT_EQ(holding(game(), "Settingspanel"), 1);
    EXPECT_EQ(holding(ui, "Permatutorial"), 0);
}

TEST_F(HudOpeners, TheHelpButtonOpensTheBookAndASecondPressClosesIt) {
    GameState& gs = gamestate();
    press("%TutoButton");
    ASSERT_EQ(holding(ui, "Permatutorial"), 1);
    // The book covers the corner: the second press comes from the pad's minus button.
    ui->TutoButton_pressed();
    run_for(0.1);
    EXPECT_EQ(holding(ui, "Permatutorial"), 0);

    // Each refusal is set and then undone, so every round tests one reason alone and is not masked
    // by the one before.
    struct Refusal {
        const char* what;
        std::function<void()> set, reset;
    } refusals[] = {
        {"status photocam", [&gs] { gs.gamestatus = "photocam"; }, [&gs] { gs.gamestatus = "game"; }},
        {"status tutorial", [&gs] { gs.gamestatus = "tutorial"; }, [&gs] { gs.gamestatus = "game"; }},
        {"edit mode", [this] { ui->EditorMode = true; }, [this] { ui->EditorMode = false; }},
        {"the button hidden", [this] { ui->settingsmenu(false); }, [this] { ui->settingsmenu(true); }},
    };
    for (const auto& r : refusals) {
        r.set();
        // The handler is called directly, as the pad does. That matters for the hidden button: no
        // click could reach it, so the handler must check the visibility itself.
        ui->TutoButton_pressed();
        run_for(0.1);
        EXPECT_EQ(holding(ui, "Permatutorial"), 0) << r.what;
        r.reset();
    }
}

TEST_F(HudOpeners, TheInventoryOpensAndAsksForTheCarriedObjectFirst) {
    GameState& gs = gamestate();
    // Stands for an object still in the player's hands. It does not stop the inventory from
    // opening, it only adds the notice.
    gs.objselected = true;
    g_calls.clear();
    press("%InvButton");
    EXPECT_EQ(calls_starting("inventoryopened").size(), 1u);
    auto* notice = dynamic_cast<Simplepopup*>(ui->get_node("simplepopup"));
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->get_node_as<mv::Label>("%Label")->get_text(), mv::translations().tr("place-first"));
    // Makes sure the text really has a translation. If the lookup just gave the key back, the
    // check above would pass with the raw key on the label.
    EXPECT_NE(mv::translations().tr("place-first"), "place-first");
    EXPECT_TRUE(at("%Inventory")->is_visible()) << "left open";
    ui->closeinventory();
    EXPECT_FALSE(at("%Inventory")->is_visible());
}

TEST_F(HudOpeners, TheCornerButtonsGrowWithTheFocus) {
    for (const char* b : {"%OptionButton", "%TutoButton"}) {
        at(b)->grab_focus();
        // No frame runs between the focus and the check, so the size must change at once and not
        // through an animation.
        EXPECT_NEAR(at(b)->get_scale().x, 1.1, 1e-9) << b;
        at(b)->release_focus();
        EXPECT_NEAR(at(b)->get_scale().x, 1.0, 1e-9) << b;
    }
}

TEST_F(HudOpeners, TheDebugButtonShowsAndHidesTheDebugPanel) {
    build_panels();
    ASSERT_TRUE(PanelRegistry::built("debug"));
    ui->_on_DebugButton_pressed();
    EXPECT_TRUE(at("%DebugPanel")->is_visible());
    ui->_on_DebugButton_pressed();
    EXPECT_FALSE(at("%DebugPanel")->is_visible());
    // It grows with the HUD's other panels when the window does.
    const Vector2 window(1920, 1080);
    mv::Control::set_viewport_size(window);
    // The window size is read from two places, the controls' viewport and this hook, and both must
    // agree or the stretch and the layout would differ. The size is captured by value because the
    // hook outlives this scope.
    hooks().window_size = [window] { return window; };
    tree->advance(1.0 / 60.0);
    const double s = gamestate().getstretchvec().x;
    // Without this, a panel that never scales would pass the checks below at a factor of 1.
    ASSERT_GT(s, 1.0);
    EXPECT_NEAR(at("%DebugPanel")->get_scale().x, s, 1e-9);
    EXPECT_NEAR(at("%LeftMenu")->get_scale().x, s, 1e-9);
}

TEST_F(HudOpeners, TheClockClaimsAMetObjectiveAndEditModeEnds) {
    auto* time = at("%Time");
    ASSERT_TRUE(time);
    // The clock of its own part stands in for the HUD's plain one.
    auto clock = std::make_unique<TestClock>();
    mv::Node* parent = time->get_parent();
    // The old clock is destroyed before the new one goes in, so the name "Time" is free.
    parent->remove_child(time).reset();
    auto* added = parent->add_child(std::move(clock));
    added->set_unique_name(true);
    added->set_owner(ui);
    int off = 0;
    gamestate().editorOFF.connect(ui, [&off] { ++off; });
    g_calls.clear();
    ui->_achievement_pressed();
    EXPECT_EQ(calls_starting("achievementbutton").size(), 1u);
    EXPECT_EQ(off, 0);
    // Only the flag is set, without entering edit mode properly. The second press must then emit
    // editorOFF once in addition to claiming.
    ui->EditorMode = true;
    ui->_achievement_pressed();
    EXPECT_EQ(off, 1);
}

TEST_F(HudOpeners, SleepOnlyFromTheFreeGameAndTheVurezadoEndsItsTutorialStep) {
    build_panels();
    GameState& gs = gamestate();
    for (const char* status : {"dialog", "loading", "inventory"}) {
        gs.gamestatus = status;
        ui->_sleep_pressed();
        EXPECT_EQ(holding(ui, "Sleeppanel"), 0) << status;
    }
    gs.gamestatus = "game";
    ui->_sleep_pressed();
    EXPECT_EQ(holding(ui, "Sleeppanel"), 1);

    int over = 0, arrow = 0;
    gs.tutoover.connect(ui, [&over] { ++over; });
    gs.tutoarrowstop.connect(ui, [&arrow] { ++arrow; });
    gs.tutorialON = true;
    // Step 9 is the one that waits for this panel. Opening it must end the step and stop the arrow
    // once each.
    gs.tutosteps = 9;
    gs.joypadon = true;
    press("%FrogButton");
    EXPECT_EQ(holding(ui, "Vurezado"), 1);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(arrow, 1);
    EXPECT_FALSE(ui->joyactionactive);
    // The pad is not handed to the menu during the press, where the flag is still false, but
    // within the next half second.
    run_for(0.5);
    EXPECT_TRUE(ui->joyactionactive) << "in pad mode the action menu takes the pad back";
}

TEST(PanelRegistryTest, ALaterPanelRegistersUnderItsOwnKey) {
    ASSERT_FALSE(PanelRegistry::built("frogarium"));
    PanelRegistry::add("frogarium", "Tests/frogarium", "Frogarium");
    // Registering a panel only links its key to a scene key and a node name. It counts as built
    // once the scene registry can make that scene.
    EXPECT_FALSE(PanelRegistry::built("frogarium"));
    {
        mv::ConsoleCapture console;
        EXPECT_FALSE(PanelRegistry::make("frogarium", "test"));
        EXPECT_TRUE(console.contains("not built yet"));
    }
    mv::SceneRegistry::add("Tests/frogarium", [] { return std::make_unique<mv::Node>("Root"); });
    auto made = PanelRegistry::make("frogarium", "test");
    ASSERT_TRUE(made);
    // The scene calls its root "Root"; make puts the registered name in its place.
    EXPECT_EQ(made->name(), "Frogarium");
    // Only the scene is taken out. The panel's entry stays, but without a scene it reads as not
    // built, so the first check would hold on a repeated run as well.
    mv::SceneRegistry::remove("Tests/frogarium");
    mv::ConsoleCapture console;
    EXPECT_FALSE(PanelRegistry::make("nothing", "test"));
    // An unknown key gets a message of its own, so a mistyped name can be told from a panel that
    // is still to come.
    EXPECT_TRUE(console.contains("no panel named nothing"));
}

TEST_F(HudOpeners, TheBuildBarsBasketOpensTheInventoryToo) {
    press("%EditorButton");
    run_for(0.4);
    ASSERT_TRUE(ui->EditorMode);
    // Cleared after edit mode is entered, so the one opening counted belongs to the basket.
    g_calls.clear();
    press("%editorstuff");
    EXPECT_EQ(calls_starting("inventoryopened").size(), 1u);
    EXPECT_TRUE(at("%Inventory")->is_visible());
}

}  // namespace miravel::test
