// The title screen: which language, whether a save exists (missing, loadable, damaged), the
// new-game state, Continue's repairs, and the scene itself driven by SDL events where its
// buttons show: the sign-in wait, the menu, the new-game question, the curtain, the pad.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/io/Files.h"
#include "engine//core/Console.h"
#include "engine/core/SceneBuilder.h"
#include "engine/platform/OS.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/app/GameScene.h"
#include "game/app/Introscene.h"
#include "game/app/NewGame.h"
#include "game/app/TitleScene.h"
#include "game/core/PubFacade.h"
#include "game/zones/Economix.h"
#include "tests/game/IntroHands.h"
#include "tests/game/SaveFileFixture.h"
#include "tests/game/WindowFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace fs = std::filesystem;

namespace {

// A save file made of bytes that no build could read.
void damage(const std::string& path) {
    // An ofstream does not create folders; without this the open would fail and the write would
    // silently do nothing.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << "not a save at all";
}

// ---------------------------------------------------------------- language and save

TEST(TitleLanguage, OnlyTheSevenLanguagesAreKept) {
    // The match is exact and minds case: "JA" and "pt-BR" both give "en", though "ja" and "pt" are
    // kept.
    const std::pair<const char*, const char*> cases[] = {
        {"ja", "ja"}, {"pt", "pt"}, {"zh", "zh"}, {"en", "en"}, {"fr", "fr"}, {"de", "de"}, {"es", "es"},
        {"ko", "en"}, {"", "en"},   {"JA", "en"}, {"pt-BR", "en"},
    };
    for (const auto& [code, want] : cases) EXPECT_EQ(pickedlanguage(code), want) << code;
}

class TitleSave : public SaveFileFixture {};

// The stages build on each other: they share one GameState, and unreadablesaves keeps its entries
// from one stage to the next, so their order matters.
TEST_F(TitleSave, MissingLoadableAndDamagedSaves) {
    GameState& gs = gamestate();
    const std::string saves = fs::path(path()).parent_path().string();
    // Missing: nothing loads, nothing is moved.
    EXPECT_FALSE(hassavegame(gs));
    EXPECT_TRUE(gs.unreadablesaves.empty());

    // Loadable: the saved state comes back.
    gs.money = 4321;
    gs.lang = "pt";
    gs.savegame(false, true);
    // Memory is changed after the write, so the values checked below must come from the file. This
    // also shows that hassavegame() loads the save it finds and does not merely look for it.
    gs.money = 0;
    gs.lang = "en";
    EXPECT_TRUE(hassavegame(gs));
    EXPECT_EQ(gs.money, 4321);
    EXPECT_EQ(gs.lang, "pt");
    EXPECT_TRUE(gs.unreadablesaves.empty());

    // Damaged with no usable backup: counts as none and is moved aside, its .bak kept.
    fs::remove(path());
    damage(path());
    // The backup has to be damaged as well. With a sound one hassavegame() would load it and
    // return true, as the next test shows.
    damage(mv::EncryptedFile::backup_path(path()));
    mv::ConsoleCapture console;
    EXPECT_FALSE(hassavegame(gs));
    ASSERT_FALSE(gs.unreadablesaves.empty());
    ASSERT_EQ(gs.unreadablesaves.size(), 2u) << "the save and its backup, both kept aside";
    // The list holds paths relative to the user folder, the save's entry before its backup's, so
    // each goes through user_path() before the disk is asked.
    const std::string first = mv::Files::user_path(gs.unreadablesaves[0]);
    EXPECT_EQ(first.rfind(path() + ".unreadable-2026-01-05", 0), 0u) << first;
    EXPECT_FALSE(fs::exists(path()));
    EXPECT_TRUE(fs::exists(first));
    EXPECT_TRUE(fs::exists(mv::Files::user_path(gs.unreadablesaves[1])));
    EXPECT_TRUE(console.contains("kept aside as"));

    // A second damaged save on the same day never takes the first one's place.
    damage(path());
    // The date part of the name is the same as before, so the new file needs a name that differs
    // in some other way. Reusing the first name would lose the file already set aside.
    EXPECT_FALSE(hassavegame(gs));
    ASSERT_FALSE(gs.unreadablesaves.empty());
    const std::string second = mv::Files::user_path(gs.unreadablesaves.back());
    EXPECT_NE(second, first);
    EXPECT_TRUE(fs::exists(first));
    EXPECT_TRUE(fs::exists(second));
}

TEST_F(TitleSave, ADamagedSaveWithASoundBackupLoadsTheBackup) {
    GameState& gs = gamestate();
    gs.money = 77;
    gs.savegame(false, true);
    gs.savegame(false, true);  // the first write is now the backup
    damage(path());
    gs.money = 0;
    // True although the save itself is unreadable: the backup's 77 replaces the 0 set above, and
    // only the one damaged file is listed.
    EXPECT_TRUE(hassavegame(gs));
    EXPECT_EQ(gs.money, 77);
    ASSERT_EQ(gs.unreadablesaves.size(), 1u) << "the damaged file is kept aside, not written over";
    EXPECT_TRUE(fs::exists(mv::Files::user_path(gs.unreadablesaves[0])));
}

// ---------------------------------------------------------------- new game

class TitleNewGame : public GameFixture {};

// A new game is made in two steps. resetgamestate() clears progress down to zeros and empty lists
// while it keeps the player's own choices; ministart() then puts the starting money, goods and
// tech on top. The test fills everything first, so that a field either step forgets would show its
// old value.
TEST_F(TitleNewGame, ResetKeepsThePlayersSettingsAndTheIntroGivesTheStartValues) {
    GameState& gs = gamestate();
    Economix& eco = economix();
    gs.lang = "de";
    gs.settings["musicvol"] = 12;
    gs.customcontrols["editor"] = Dictionary{{"name", "editor"}, {"action", "editor"}, {"event", 'e'}};
    gs.palette = Array{"ff0000"};
    gs.timeingame = 321;
    gs.bioscore = 44;
    gs.ad_reward_usage = Dictionary{{"coins", 2}};
    gs.tutorialON = true;
    gs.wetlandquest["reward"] = 90;
    // A game well under way.
    gs.money = gs.totalmoney = gs.reputation = gs.totalreputation = 999;
    // None of these numbers is the value a reset gives (level 1, day 1, 9:00, step 0), so a field
    // that was passed over cannot match by chance.
    gs.level = 7;
    gs.dayingame = 12;
    gs.hour = 20;
    gs.minutes = 30;
    gs.tutosteps = 37;
    // One key that must vanish and one that must stay with its count set to 0, which tells a
    // rebuilt store from one whose numbers were merely cleared.
    gs.storage = Dictionary{{"fireflies", 4}, {"berries", 3}};
    // The list holds pointers, so push_back() changes the game's own arrays and not copies. The
    // same twelve are checked after the reset; an array added here belongs in that list too.
    for (Array* a : {&gs.inventory, &gs.tech, &gs.homeobj, &gs.wetlandobj, &gs.billabongobj, &gs.mangroveobj,
                     &gs.weeds, &gs.events, &gs.objectives, &gs.tutorial, &gs.openedzones, &gs.flowers})
        a->push_back("x");
    gs.achievement = Dictionary{{"name", "bio15"}};
    eco.prodlog = Dictionary{{"jam", 40}};
    eco.genlog = Dictionary{{"helpedbugs", 3}};
    // Taken before the reset, which gives the new game an id of its own.
    const std::string oldid = gs.settings["saveid"].as_string();

    resetgamestate(gs, &eco);
    EXPECT_EQ(gs.lang, "de");
    EXPECT_EQ(gs.settings["musicvol"].as_int(), 12);
    EXPECT_EQ(gs.customcontrols["editor"]["event"].as_int(), 'e');
    EXPECT_EQ(gs.palette, (Array{"ff0000"}));
    EXPECT_EQ(gs.timeingame, 321);
    EXPECT_EQ(gs.bioscore, 44);
    EXPECT_EQ(gs.ad_reward_usage["coins"].as_int(), 2);
    EXPECT_TRUE(gs.tutorialON);
    EXPECT_EQ(gs.wetlandquest["reward"].as_int(), 90);

    // Settings are kept only in part: musicvol stays at 12, while the build number and the save id
    // are written anew.
    EXPECT_EQ(gs.settings["buildnb"].as_float(), 8.2);
    EXPECT_EQ(gs.settings["saveid"].as_string().size(), 10u);
    EXPECT_NE(gs.settings["saveid"].as_string(), oldid);
    EXPECT_EQ(gs.storage.size(), 10u);
    EXPECT_FALSE(gs.storage.has("fireflies")) << "added only with the firefly unlock";
    for (const auto& [k, v] : gs.storage) EXPECT_EQ(v.as_int(-1), 0) << k;
    EXPECT_EQ(gs.products.size(), 20u);
    // The order of the keys counts as well as their number: jam has to come first.
    EXPECT_EQ(gs.products.begin()->first, "jam");
    for (Array* a : {&gs.inventory, &gs.tech, &gs.homeobj, &gs.wetlandobj, &gs.billabongobj, &gs.mangroveobj,
                     &gs.weeds, &gs.events, &gs.objectives, &gs.tutorial, &gs.openedzones, &gs.flowers})
        EXPECT_TRUE(a->empty());
    EXPECT_TRUE(gs.achievement.empty());
    EXPECT_EQ(gs.money + gs.totalmoney + gs.reputation + gs.totalreputation, 0);
    EXPECT_EQ(gs.level, 1);
    EXPECT_EQ(gs.dayingame, 1);
    EXPECT_EQ(gs.hour, 9);
    EXPECT_EQ(gs.minutes, 0);
    EXPECT_EQ(gs.tutosteps, 0);
    EXPECT_EQ(gs.lastconnected["year"].as_int(-1), 0);
    EXPECT_EQ(gs.photoquest["frog"].as_string(), "");
    EXPECT_EQ(eco.prodlog.size(), 28u);
    // The log is filled out again from the single entry set above, with jam going from 40 back to
    // 0. The stray helpedbugs key in genlog is dropped in the same way.
    EXPECT_EQ(eco.prodlog["jam"].as_int(-1), 0);
    EXPECT_EQ(eco.genlog.size(), 9u);
    EXPECT_FALSE(eco.genlog.has("helpedbugs"));
    EXPECT_EQ(eco.froglog.size(), 8u);
    EXPECT_EQ(eco.insectlog.size(), 9u);

    // Runs on the state the reset has just left, so each value below is a change from zero or
    // empty: money 0 to 500, berries 0 to 10, tutosteps 0 to 37. The jam count is not touched and
    // stays 0.
    ministart(gs);
    EXPECT_FALSE(gs.tutorialON);
    EXPECT_EQ(gs.tutosteps, 37);
    EXPECT_EQ(gs.money, 500);
    EXPECT_EQ(gs.reputation, 0);
    EXPECT_EQ(gs.storage["berries"].as_int(), 10);
    EXPECT_EQ(gs.products["jam"].as_int(-1), 0);
    ASSERT_EQ(gs.inventory.size(), 20u);
    // Each of the twenty slots holds the same pair, a name and an empty dictionary.
    for (const Variant& slot : gs.inventory) EXPECT_EQ(slot, Variant(Array{"flyjar", Dictionary()}));
    EXPECT_EQ(gs.tech, (Array{"pond1", "berrybush"}));
    EXPECT_TRUE(gs.events.empty()) << "the story records its own flags";
}

TEST_F(TitleNewGame, TheIntroWipesThePreviousGamesFilesAndLeavesFolders) {
    GameState& gs = gamestate();
    // Creates a small file at a path relative to the user folder and returns the full path for the
    // checks. The stream is a temporary that closes at the end of its statement, so the file is on
    // disk before anything is erased.
    auto touch = [](const std::string& rel) {
        const std::string p = mv::Files::user_path(rel);
        fs::create_directories(fs::path(p).parent_path());
        std::ofstream(p) << "x";
        return p;
    };
    const std::string save = touch("SAVES/savedgame.save");
    const std::string moved = touch("SAVES/savedgame.save.unreadable-2026-01-05");
    const std::string log = touch("DATA/datalog.csv");
    const std::string photo = touch("VUREZADO/leopard/pic1.png");
    const std::string album = touch("ALBUM/page1.png");
    const std::string nested = touch("ALBUM/keep/inner.png");
    erasealldata(gs);
    // The file set aside and the nested album picture are missing from this list on purpose: both
    // must outlive the wipe and are checked further down.
    for (const std::string& gone : {save, log, photo, album}) EXPECT_FALSE(fs::exists(gone)) << gone;
    EXPECT_TRUE(fs::exists(save + ".bak")) << "the old save waits as the backup";
    EXPECT_TRUE(gs.oldgamebackup);
    // The picture inside is gone but its folder stays. The album is treated differently: files
    // directly in it go, and those in its sub-folders are not touched.
    EXPECT_TRUE(fs::is_directory(mv::Files::user_path("VUREZADO/leopard")));
    EXPECT_TRUE(fs::exists(nested)) << "the album's sub-folders are left alone";
    EXPECT_TRUE(fs::exists(moved)) << "a save kept aside stays";
    erasealldata(gs);  // nothing left to delete: no fault
}

// ---------------------------------------------------------------- continue

TEST_F(TitleNewGame, ContinueRepairsInterruptedProgress) {
    auto done = [](const char* name) { return Variant(Dictionary{{"name", name}, {"status", "done"}}); };
    auto todo = [](const char* name) { return Variant(Dictionary{{"name", name}, {"status", "todo"}}); };
    auto rec = [](const char* type) { return Variant(Dictionary{{"type", type}}); };
    // The first five arrays are what goes in, the want_ fields what must come out. The rows below
    // fill them by position, so a new field has to be added in the same place in each row. Home
    // objects are compared by number only.
    struct Case {
        const char* what;
        Array tutorial, events, tech, objectives, homeobj;
        Array want_events, want_tech;
        size_t want_homeobj;
    };
    // In the second row the pond and the first bush are neighbours, so a loop that steps on after
    // an erase would miss the bush; three of four objects go and the chair is left. In the
    // optional row breedzebras is done and littlebees is open, yet both are passed over: refuge3
    // is the last one that counts, so meetdylan is taken back.
    const Case cases[] = {
        {"phase 1 starts again", {"minituto-phase1"}, {"firstday"}, {}, {}, {rec("chair")}, {}, {}, 0},
        {"phase 2 places its pond and bush anew, also two side by side", {"minituto-phase2"}, {"gowetlands"}, {}, {},
         {rec("pond1"), rec("berrybush"), rec("chair"), rec("berrybush")}, {}, {}, 1},
        {"phase 2 without its flag is left", {"minituto-phase2"}, {}, {}, {}, {rec("pond1")}, {}, {}, 1},
        {"the last done objective gives its beat again", {}, {"meetanita", "meetdjena"}, {},
         {done("firstfurniture"), done("vurezado10")}, {}, {"meetanita"}, {}, 0},
        {"breedsmokies takes the frogarium back", {}, {"meetanita"}, {"frogarium", "pond1"},
         {done("firstfurniture"), done("breedsmokies")}, {}, {"meetanita"}, {"pond1"}, 0},
        {"optional objectives open or done do not count", {}, {"meetanita", "meetdylan"}, {},
         {done("firstfurniture"), done("refuge3"), todo("littlebees"), done("breedzebras")}, {},
         {"meetanita"}, {}, 0},
        {"an open objective leaves the story alone", {}, {"meetanita", "meetdylan"}, {},
         {done("firstfurniture"), done("refuge3"), todo("papercups")}, {}, {"meetanita", "meetdylan"}, {}, 0},
        {"the first entry is never taken", {}, {"meetanita", "meetdjena"}, {}, {done("vurezado10")}, {},
         {"meetanita", "meetdjena"}, {}, 0},
        {"without meetanita nothing is repaired", {}, {"meetdjena"}, {}, {done("firstfurniture"), done("vurezado10")},
         {}, {"meetdjena"}, {}, 0},
        {"a flag already gone changes nothing", {}, {"meetanita"}, {}, {done("firstfurniture"), done("doblex5")}, {},
         {"meetanita"}, {}, 0},
    };
    GameState& gs = gamestate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // continuerepairs() changes the state in place, so all five inputs are set again for each
        // row and no result leaks into the next.
        gs.tutorial = c.tutorial;
        gs.events = c.events;
        gs.tech = c.tech;
        gs.objectives = c.objectives;
        gs.homeobj = c.homeobj;
        continuerepairs(gs);
        EXPECT_EQ(gs.events, c.want_events);
        EXPECT_EQ(gs.tech, c.want_tech);
        EXPECT_EQ(gs.homeobj.size(), c.want_homeobj);
        // Holds for the whole table: only the phase 2 row puts bushes in, and there both must be
        // gone.
        for (const Variant& r : gs.homeobj) EXPECT_NE(r["type"].as_string(), "berrybush");
    }
}

// ---------------------------------------------------------------- the scene

class TitleScene : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // Takes the place of the system's browser: the address, last in the argument list, is
        // recorded, and true reports a successful launch.
        mv::OS::set_url_launcher([this](const std::vector<std::string>& argv) {
            opened.push_back(argv.back());
            return true;
        });
    }
    // The launcher, the page addresses, the scene registry and the environment belong to the whole
    // process, so whatever a test changed there would reach the tests after it.
    void TearDown() override {
        // The launcher holds this fixture's pointer and must not outlive it.
        mv::OS::set_url_launcher(nullptr);
        Titlescreen::productpage = Titlescreen::communitypage = "";
        mv::SceneRegistry::remove("UI/settings");
        if (locale_set_)
            for (const char* var : {"LANGUAGE", "LC_ALL"}) unsetenv(var);
        WindowFixture::TearDown();
    }
    // The title reads the save, the language and the page addresses as it opens, so a test sets
    // those up first. A second call replaces the scene and refreshes the title pointer. A failed
    // assert in here leaves only this helper, not the test that called it.
    void open_title() {
        tree->set_current_scene(mv::SceneRegistry::make(Titlescreen::kSceneKey));
        title = tree->get_node_as<Titlescreen>("Titlescreen");
        ASSERT_NE(title, nullptr);
        frames(2);
    }
    // Button is the default type because the menu is made of them; labels and plain controls have
    // to be asked for by type.
    template <class T = mv::Button>
    T* at(const char* path) const {
        return title->get_node_as<T>(path);
    }
    // False for a hidden node, for one under a hidden parent and for a path that finds nothing.
    bool shows(const char* path) const {
        auto* c = at<mv::Control>(path);
        return c && c->is_visible_in_tree();
    }
    // A real click at the button's centre, so the button must be showing where the pointer lands.
    // The frame afterwards lets the title act on it.
    void press(const char* path) {
        auto* b = at(path);
        ASSERT_NE(b, nullptr) << path;
        ASSERT_TRUE(b->is_visible_in_tree()) << path;
        click(centre(b));
        frames(1);
    }
    // Both variables are set because LANGUAGE outranks LC_ALL, and one left over from the machine
    // could decide the result. Call this before open_title().
    void system_language(const char* locale) {
        for (const char* var : {"LANGUAGE", "LC_ALL"}) setenv(var, locale, 1);
        locale_set_ = true;
    }
    // Goes straight to the input system and not through the SDL queue that the mouse helpers use.
    void stick(double x) {
        mv::Input::parse_input_event(mv::InputEventJoypadMotion::make(0, 0, x));
        frames(3);
    }

    // Not owned: the tree frees the title when another scene takes its place. Once the game has
    // opened, tests look in the tree and leave this pointer alone.
    Titlescreen* title = nullptr;
    std::vector<std::string> opened;
    IntroReader reader{[this] { frames(1); }, [this](mv::Vector2 at) { click(at); }, [this]() -> mv::SceneTree& { return *tree; }};

private:
    bool locale_set_ = false;
};

TEST_F(TitleScene, WithoutASaveContinueIsOffAndNewGameGoesStraightThroughTheIntro) {
    system_language("ja_JP.UTF-8");
    open_title();
    GameState& gs = gamestate();
    EXPECT_EQ(gs.gamestatus, "titlescreen");
    EXPECT_EQ(gs.lang, "ja");
    EXPECT_TRUE(title->menushown()) << "the stand-in sign-in answers at once";
    EXPECT_FALSE(shows("%Connecting"));
    EXPECT_TRUE(at("%Continue")->is_disabled());
    for (auto& b : title->mainmenu.buttons) EXPECT_NE(b.get(), at("%Continue")) << "left out of the pad's list";
    EXPECT_FALSE(shows("%savenotice"));
    EXPECT_FALSE(shows("%Options")) << "no settings panel yet";
    EXPECT_FALSE(shows("%fullgamesticker"));
    EXPECT_FALSE(shows("%Community"));
    EXPECT_EQ(at<mv::Label>("%version")->get_text(), "Satchel build n°8.2");

    // The frames that follow give a scene change time to happen, had the click started one.
    click(centre(at("%Continue")));
    frames(30);
    EXPECT_EQ(tree->current_scene(), title) << "a disabled Continue does nothing";

    press("%NewGame");
    EXPECT_FALSE(shows("%NewgamePopup")) << "nothing to lose: no question";
    EXPECT_TRUE(shows("loadingscreen")) << "the curtain falls";
    EXPECT_EQ(reader.read_through().size(), 5u) << "through the intro";
    // Leaves the loop as soon as the game scene exists and gives up after 60 frames, where the
    // assert below reports it.
    for (int i = 0; i < 60 && !tree->get_node("Game"); ++i) frames(1);
    ASSERT_NE(tree->get_node_as<GameScene>("Game"), nullptr);
    EXPECT_EQ(gs.money, 500);
    EXPECT_EQ(gs.tech, (Array{"pond1", "berrybush"}));
    EXPECT_EQ(gs.inventory.size(), 20u);
}

TEST_F(TitleScene, WithASaveNewGameAsksFirstAndKeepingTheGameChangesNothing) {
    GameState& gs = gamestate();
    gs.lang = "pt";
    gs.money = 1234;
    gs.savegame(false, true);
    // With memory cleared, the 1234 seen after opening must have been read from the save.
    gs.money = 0;
    system_language("ja_JP.UTF-8");
    open_title();
    EXPECT_EQ(gs.lang, "pt") << "the saved language wins over the system's";
    EXPECT_EQ(gs.money, 1234);
    EXPECT_FALSE(at("%Continue")->is_disabled());
    press("%NewGame");
    ASSERT_TRUE(shows("%NewgamePopup"));
    press("%cancelnew");
    EXPECT_FALSE(shows("%NewgamePopup"));
    EXPECT_EQ(gs.money, 1234);
    EXPECT_TRUE(fs::exists(gs.save_file_path()));

    // Cancelling closed the question, so it has to be raised again before it can be accepted.
    press("%NewGame");
    press("%acceptnew");
    reader.read_through();
    frames(40);
    ASSERT_NE(tree->get_node_as<GameScene>("Game"), nullptr);
    EXPECT_EQ(gs.money, 500);
    EXPECT_EQ(gs.lang, "pt") << "a new game keeps the language";
    frames(120);  // the first zone writes the new game's save
    // Three outcomes can be told apart here: 500 is the new game's save, 1234 would be the old
    // one, and 0 would mean nothing was read.
    gs.money = 0;
    ASSERT_TRUE(gs.loadgame());
    EXPECT_EQ(gs.money, 500) << "the old save is gone";
}

TEST_F(TitleScene, ContinueOnceRepairsAndOpensTheGame) {
    GameState& gs = gamestate();
    gs.events = Array{"meetanita", "meetdylan"};
    gs.objectives = Array{Dictionary{{"name", "firstfurniture"}, {"status", "done"}},
                          Dictionary{{"name", "refuge3"}, {"status", "done"}}};
    gs.savegame(false, true);
    open_title();
    press("%Continue");
    EXPECT_TRUE(title->loadinggame);
    // Sent before any further frames run, while the title is still in the tree and the button can
    // still be found.
    click(centre(at("%Continue")));  // a second press while it runs
    frames(20);
    ASSERT_NE(tree->get_node_as<GameScene>("Game"), nullptr);
    // refuge3 is the last objective and it is done, so its flag meetdylan is taken back and the
    // story can give that beat again.
    EXPECT_EQ(gs.events, (Array{"meetanita"}));
    EXPECT_EQ(gs.gamestatus, "loading") << "the first zone is being built";
}

// The damaged file is written before the title opens, as the look for a save happens then. The
// notice has to carry the new file name, so the player can find it.
TEST_F(TitleScene, ADamagedSaveIsToldInOneSentenceAndKeptAside) {
    GameState& gs = gamestate();
    damage(gs.save_file_path());
    open_title();
    EXPECT_TRUE(at("%Continue")->is_disabled());
    ASSERT_TRUE(shows("%savenotice"));
    const std::string said = at<mv::Label>("%savenotice")->get_text();
    EXPECT_NE(said.find("savedgame.save.unreadable-2026-01-05"), std::string::npos) << said;
    ASSERT_FALSE(gs.unreadablesaves.empty());
    EXPECT_TRUE(fs::exists(mv::Files::user_path(gs.unreadablesaves.back())));
    EXPECT_FALSE(fs::exists(gs.save_file_path()));
}

TEST_F(TitleScene, TheMenuWaitsForTheSignInAndOffersToTryAgain) {
    bool succeed = false;
    int attempts = 0;
    // Until succeed is set, the backend counts the attempt and gives no answer, which leaves the
    // title waiting. The lambda refers to the local variables, so changing succeed later changes
    // its next answer.
    sdklogin()->set_backend([&](SDKLogin& l) {
        ++attempts;
        if (succeed) l.mark_login_success("OPENID-1234", "local");
    });
    open_title();
    EXPECT_FALSE(title->menushown());
    EXPECT_TRUE(shows("%Connecting"));
    EXPECT_FALSE(shows("%Retry"));
    // The wait is turned into frames at 60 a second. With the two frames from open_title() this
    // stops 8 short of the end, and the 20 below pass it by 12.
    frames(static_cast<int>(Titlescreen::kLoginWait * 60) - 10);
    EXPECT_FALSE(shows("%Retry")) << "still waiting";
    frames(20);
    EXPECT_FALSE(shows("%Connecting"));
    ASSERT_TRUE(shows("%Retry"));
    EXPECT_TRUE(shows("%Loginfailed"));
    EXPECT_FALSE(title->menushown());

    succeed = true;
    // Starts listening before the press, because the sign-in answers and prints during it.
    mv::ConsoleCapture console;
    press("%Retry");
    EXPECT_EQ(attempts, 2);
    EXPECT_TRUE(title->menushown());
    EXPECT_FALSE(shows("%Retry"));
    EXPECT_TRUE(console.contains("channel: local"));
    // The channel may be printed but the player's id may not, so each captured line is searched
    // for it.
    for (const std::string& line : console.lines()) EXPECT_EQ(line.find("OPENID"), std::string::npos) << line;
    // Lets a whole further wait go by. A timer left running from the first attempt would bring the
    // failure message back in that time.
    frames(static_cast<int>(Titlescreen::kLoginWait * 60) + 10);
    EXPECT_FALSE(shows("%Loginfailed")) << "the old wait does not come back";
}

TEST_F(TitleScene, OptionsAndTheWebPagesShowOnlyWhenThereIsSomethingToOpen) {
    // Registered before the title opens, since Options shows only if there is a settings scene to
    // make. The test without a save covers the other side, where the button stays hidden.
    mv::SceneRegistry::add("UI/settings", mv::node<mv::Control>("Settings"));
    Titlescreen::productpage = "https://example.org/miravel";
    Titlescreen::communitypage = "https://example.org/chat";
    open_title();
    ASSERT_TRUE(shows("%Options"));
    press("%Options");
    frames(15);
    ASSERT_NE(tree->root()->get_node("Settingspanel"), nullptr) << "next to the title under the root";
    press("%Options");
    frames(15);
    int panels = 0;
    // Matched by part of the name, so a second panel that was given an altered name would be
    // counted too. The comparison adds 0 or 1 for each child.
    for (mv::Node* n : tree->root()->get_children()) panels += n->name().find("Settingspanel") != std::string::npos;
    EXPECT_EQ(panels, 1) << "refused while one is open";

    press("%fullgamesticker");
    press("%Community");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/miravel", "https://example.org/chat"}));
}

TEST_F(TitleScene, TheStickHandsTheMenuToThePadAndTheMouseTakesItBack) {
    open_title();
    GameState& gs = gamestate();
    // 0.15 is too small a push to count and 0.6 is enough. The one larger push switches to the
    // pad, activates the menu and gives a button the focus, with no key pressed.
    stick(0.15);
    EXPECT_FALSE(gs.joypadon) << "inside the dead zone";
    stick(0.6);
    ASSERT_TRUE(gs.joypadon);
    EXPECT_TRUE(title->mainmenu.isactive);
    EXPECT_TRUE(at("%NewGame")->has_focus()) << "the first usable button: Continue is off";
    EXPECT_TRUE(shows("%NewGame/JoypadUI"));
    // Moving the mouse is enough to take the menu back; no click is needed.
    mouse(SDL_MOUSEMOTION, {600, 400});
    EXPECT_FALSE(gs.joypadon);
    EXPECT_FALSE(title->mainmenu.isactive);
    EXPECT_EQ(mv::Input::get_mouse_mode(), mv::MouseMode::Visible);
}

TEST_F(TitleScene, ScreenshotsOfTheTitleScreen) {
    GameState& gs = gamestate();
    // With a save present New game raises its question, which the second picture needs; without
    // one it would go straight to the intro.
    gs.savegame(false, true);
    open_title();
    frames(5);
    EXPECT_EQ(screenshot("title-screen.png").width(), 1280);
    press("%NewGame");
    frames(2);
    screenshot("title-screen-newgame.png");
    // The title on screen has already read the good save, so it is opened again to find the
    // damaged one and show the notice.
    damage(gs.save_file_path());
    open_title();
    frames(5);
    screenshot("title-screen-damaged.png");
}

}  // namespace
