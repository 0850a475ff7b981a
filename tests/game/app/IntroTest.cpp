// The new-game intro driven by real clicks on simulated time: its five lines type out, a click
// shows the rest of a line and the next moves on (at once when two characters or fewer are
// left), the keeper and the frog fade in with their lines, the pad hint shows in pad mode, and
// the old game's files go only after the fifth line, its save kept as the backup until the new
// game's first save. Quitting during the lines, or before that save, keeps the old game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/SceneBuilder.h"
#include "engine/io/EncryptedFile.h"
#include "engine/io/Files.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextureRect.h"
#include "game/app/GameScene.h"
#include "game/app/Introscene.h"
#include "game/app/NewGame.h"
#include "game/core/StatLogs.h"
#include "tests/game/WindowFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace fs = std::filesystem;

namespace {

class Intro : public WindowFixture {
protected:
    // The old game: a save with its money, a frog photo, an album page and the gameplay log.
    void oldgame() {
        GameState& gs = gamestate();
        gs.money = 1234;
        gs.savegame(false, true);
        for (const char* rel : {"VUREZADO/leopard/leokiba1.jpg", "ALBUM/frogpic1.jpg", "DATA/datalog.csv"}) {
            const std::string p = mv::Files::user_path(rel);
            fs::create_directories(fs::path(p).parent_path());
            std::ofstream(p) << "x";
        }
        resetgamestate(gs, statlogs());  // as the title does before the intro
    }
    bool oldfiles() const {
        for (const char* rel : {"VUREZADO/leopard/leokiba1.jpg", "ALBUM/frogpic1.jpg", "DATA/datalog.csv"})
            if (!mv::Files::exists(rel)) return false;
        return true;
    }
    std::string save() const { return gamestate().savepath + gamestate().savefile; }
    std::string backup() const { return mv::EncryptedFile::backup_path(save()); }
    void open() {
        tree->set_current_scene(mv::SceneRegistry::make(Introscene::kSceneKey));
        intro = tree->get_node_as<Introscene>("introscene");
        ASSERT_NE(intro, nullptr);
    }
    void wait(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    double alpha(const char* path) const { return intro->get_node_as<mv::Control>(path)->get_modulate().a; }
    int shown() const {
        const mv::Label* box = intro->textbox();
        return box->get_visible_characters() < 0 ? box->get_total_character_count() : box->get_visible_characters();
    }
    int length() const { return intro->textbox()->get_total_character_count(); }
    bool hint() const { return intro->get_node_as<mv::Control>("%JoypadUI")->is_visible_in_tree(); }

    Introscene* intro = nullptr;
    const mv::Vector2 middle{640, 300};
};

TEST_F(Intro, FiveTypedLinesAClickFinishesALineAndTheOldGameGoesOnlyAfterTheLast) {
    oldgame();
    open();
    click(middle);  // before it takes input: nothing
    EXPECT_EQ(intro->line(), 0);
    wait(1.1);  // half a second, then the bar fades in
    ASSERT_EQ(intro->line(), 1);
    EXPECT_EQ(intro->textbox()->get_text(), mv::translations().tr("cut-intro4"));
    EXPECT_TRUE(intro->typing());
    EXPECT_GT(shown(), 0);
    EXPECT_LT(shown(), length());
    click(middle);
    EXPECT_EQ(intro->line(), 1) << "the first click shows the rest";
    EXPECT_EQ(shown(), length());
    EXPECT_FALSE(hint()) << "no pad, no pad hint";
    wait(0.5);
    EXPECT_EQ(shown(), length()) << "the typing stopped";
    click(middle);
    ASSERT_EQ(intro->line(), 2);

    // The keeper comes a second into his line, the frog a second and a half into hers.
    EXPECT_EQ(alpha("%Axel"), 0.0);
    wait(0.9);
    EXPECT_EQ(alpha("%Axel"), 0.0);
    wait(0.7);
    EXPECT_EQ(alpha("%Axel"), 1.0);
    EXPECT_EQ(alpha("%Frog"), 0.0);
    wait(0.6);  // typed out by now
    click(middle);
    ASSERT_EQ(intro->line(), 3);
    wait(2.2);
    EXPECT_EQ(alpha("%Frog"), 1.0);
    screenshot("intro.png");
    click(middle);
    ASSERT_EQ(intro->line(), 4);

    // Two characters or fewer still to come: the click moves on.
    for (int i = 0; i < 200 && shown() < length() - 2; ++i) frames(1);
    ASSERT_LT(shown(), length());
    click(middle);
    ASSERT_EQ(intro->line(), 5);
    EXPECT_TRUE(oldfiles()) << "nothing of the old game goes during the lines";
    EXPECT_TRUE(mv::Files::exists(save()));
    EXPECT_EQ(gamestate().money, 0) << "the start values come after the lines";

    wait(2.1);
    click(middle);
    GameState& gs = gamestate();
    EXPECT_FALSE(oldfiles());
    EXPECT_TRUE(fs::is_directory(mv::Files::user_path("VUREZADO/leopard"))) << "the photo folders stay";
    EXPECT_FALSE(mv::Files::exists(save()));
    EXPECT_TRUE(mv::Files::exists(backup())) << "the old save waits as the backup";
    EXPECT_EQ(gs.money, 500);
    EXPECT_EQ(gs.storage["berries"].as_int(), 10);
    EXPECT_EQ(gs.inventory.size(), 20u);
    EXPECT_EQ(gs.tech, (Array{"pond1", "berrybush"}));
    EXPECT_FALSE(gs.tutorialON);
    EXPECT_EQ(gs.tutosteps, 37);
    click(middle);  // during the fade: no second start
    wait(0.6);
    ASSERT_NE(tree->get_node_as<GameScene>("Game"), nullptr) << "the game opens";
    wait(2.0);  // its first zone saves
    EXPECT_TRUE(mv::Files::exists(save()));
    EXPECT_FALSE(mv::Files::exists(backup())) << "the new game's first save lets the old one go";
    gs.money = 0;
    ASSERT_TRUE(gs.loadgame());
    EXPECT_EQ(gs.money, 500);
}

TEST_F(Intro, QuittingDuringTheLinesOrBeforeTheFirstSaveKeepsTheOldGame) {
    oldgame();
    open();
    wait(1.1);
    click(middle);
    click(middle);
    ASSERT_EQ(intro->line(), 2);
    tree->set_current_scene(std::make_unique<mv::Node>("Quit"));  // the window closes
    frames(2);
    EXPECT_TRUE(oldfiles());
    GameState& gs = gamestate();
    ASSERT_TRUE(hassavegame(gs));
    EXPECT_EQ(gs.money, 1234);

    // The fifth line read, then quit before the game scene saved: the backup is the old game.
    resetgamestate(gs, statlogs());
    erasealldata(gs);
    ministart(gs);
    EXPECT_EQ(gs.money, 500);
    gs.money = 0;
    ASSERT_TRUE(hassavegame(gs)) << "the backup loads";
    EXPECT_EQ(gs.money, 1234);
}

TEST_F(Intro, WithAPadTheHintShowsAndPadAMovesOn) {
    GameState& gs = gamestate();
    gs.joypadon = true;
    mv::InputMap& map = mv::InputMap::singleton();
    map.add_action("padA");
    map.action_add_event("padA", mv::InputEventJoypadButton::make(0, mv::JOY_BUTTON_A, true));
    open();
    wait(1.1);
    ASSERT_EQ(intro->line(), 1);
    wait(0.1);
    EXPECT_TRUE(hint()) << "0.2 s into the first line";
    auto pad = [] {
        mv::Input::parse_input_event(mv::InputEventJoypadButton::make(0, mv::JOY_BUTTON_A, true));
        mv::Input::parse_input_event(mv::InputEventJoypadButton::make(0, mv::JOY_BUTTON_A, false));
    };
    pad();
    frames(1);
    EXPECT_EQ(shown(), length()) << "the release of A shows the rest";
    pad();
    frames(1);
    EXPECT_EQ(intro->line(), 2);
    EXPECT_FALSE(hint()) << "hidden as the next line starts";
    wait(1.8);
    EXPECT_TRUE(hint()) << "0.2 s after the keeper came";
}

}  // namespace
