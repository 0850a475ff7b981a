/*
 * Plays zone set-ups and travel in the real game scene, with small recording objects standing in
 * for the placed ones. A test first fills the shared game state, then start_game() builds home
 * from it, and from there the travel signals drive one set-up after another. What a set-up did is
 * read back from three places: the record lists in the game state, the nodes in the tree, and the
 * writes the objects leave in their records. Time moves only when the test advances frames, so the
 * waits in seconds select exact moments inside a set-up. State meant for the first set-up has to
 * be in place before start_game(), which returns only once that set-up has finished.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/io/EncryptedFile.h"
#include "engine/io/Files.h"
#include "engine/io/ValueCodec.h"
#include "game/core/AudioEngine.h"
#include "game/app/NewGame.h"
#include "game/core/SaveSchema.h"
#include "game/zones/GridSystem.h"
#include "tests/game/GameSceneFixture.h"
#include "tests/game/app/ZoneLoadFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

std::vector<std::string> ids(const Array& list) {
    std::vector<std::string> out;
    for (const Variant& r : list) out.push_back(r["ID"].as_string());
    return out;
}

std::vector<std::string> types(const Array& list) {
    std::vector<std::string> out;
    for (const Variant& r : list) out.push_back(r["type"].as_string());
    return out;
}

// Sums the write counters that RecordingObject raises every 0.05 s. A sum that grows between two
// calls means some object is still writing into this list; a record without a counter adds 0.
int64_t ticks(const Array& list) {
    int64_t n = 0;
    for (const Variant& r : list) n += r["objdata"]["ticks"].as_int();
    return n;
}

}  // namespace

class ZoneLoad : public ZoneLoadFixture {
protected:
    // The lists are filled after the base set-up and before any scene exists, so the first set-up
    // of each zone builds from them. Their IDs start as "old1", "old2" and so on, which lets a
    // test tell a renumbered record from an untouched one.
    void SetUp() override {
        ZoneLoadFixture::SetUp();
        GameState& gs = gamestate();
        gs.homeobj = Array{record("pond1", {2600, 900}), record("berrybush", {2700, 950}), record("bath", {1500, 1700})};
        gs.billabongobj = Array{record("pond2", {2400, 1900}), record("saltbush", {2500, 1950})};
        gs.mangroveobj = Array{record("pond3", {1500, 1700}), record("nipa", {1600, 1750}), record("rhizophora", {1700, 1800})};
    }
};

TEST_F(ZoneLoad, TheFirstHomeSetUpBuildsTheZoneAndFadesIn) {
    start_game();
    GameState& gs = gamestate();
    EXPECT_EQ(gs.location, "home");
    EXPECT_EQ(gs.gamestatus, "game");
    EXPECT_DOUBLE_EQ(game->get_modulate().a, 1.0);
    // Renumbered from 0 whatever the saved IDs were; the unknown scene keeps its record.
    EXPECT_EQ(ids(gs.homeobj), (std::vector<std::string>{"H0", "H1", "H2"}));
    // Three records but two objects: one home record has no scene to build, yet it still takes its
    // number, H2, in the list.
    EXPECT_EQ(objects().size(), 2u);
    for (ISpawnable* o : objects()) EXPECT_EQ(o->zone, "home");
    ASSERT_EQ(gs.wetlandgrids.size(), 3u);
    EXPECT_EQ(dynamic_cast<GridSystem*>(gs.wetlandgrids[0].get())->gridx, 12);
    for (const char* node : {"Game/Level/YSort/Utilities/Spawnpoint", "Game/Level/YSort/Utilities/Shop/walktopos",
                             "Game/Level/YSort/Landscape/closedzones/closedzone1", "Game/Level/BG/Deco",
                             "Game/UIpopups/Dialoguebox", "Game/UI", "Game/saving/animator", "Game/Level/Pool"})
        EXPECT_TRUE(tree->has_node(node)) << node;
    EXPECT_TRUE(std::filesystem::exists(mv::Files::user_path("SAVES/savedgame.save")));
}

// Each zone's list keeps its records and only its own objects' writes, whichever way one
// travels, and a zone's old objects write nothing once the next set-up has begun.
TEST_F(ZoneLoad, EveryZoneKeepsItsOwnRecordsAcrossTravel) {
    start_game();
    GameState& gs = gamestate();
    const auto home_types = types(gs.homeobj);
    const auto bong_types = types(gs.billabongobj);
    const auto grove_types = types(gs.mangroveobj);
    run_for(0.5);
    EXPECT_GT(ticks(gs.homeobj), 0) << "the home objects write their records";

    // The route enters the Mangrove from home and again from the Billabong, and ends back at home,
    // so lists are left, rebuilt and left again. The letter is the first character of the IDs the
    // set-up hands out: H at home, W in the other two zones.
    const struct Step {
        Signal<>* go;
        const char* zone;
        const char* letter;
    } steps[] = {{&gs.gomangrove, "mangrove", "W"}, {&gs.gobillabong, "billabong", "W"},
                 {&gs.gomangrove, "mangrove", "W"}, {&gs.gohomezone, "home", "H"}};
    for (const Step& s : steps) {
        // Taken before the signal, because the location changes during the set-up. The pointer
        // leads to the live list, so later sums show writes made after this moment.
        const Array* left = gs.zonerecords(gs.location);
        const int64_t before = ticks(*left);
        s.go->emit();
        // Through the 0.2 s and 0.15 s waits: the zone being left stops writing.
        run_for(0.25);
        const int64_t after_change = ticks(*left);
        run_for(0.2);
        // A living object would write about four times in these 0.2 s, so equal sums mean that
        // none is left writing. Writes made before the zone changed are allowed for by the next
        // check.
        EXPECT_EQ(ticks(*left), after_change) << "objects of the zone left still write, going to " << s.zone;
        EXPECT_GE(after_change, before);
        settle();
        run_for(0.3);
        EXPECT_EQ(gs.location, s.zone);
        for (ISpawnable* o : objects()) EXPECT_EQ(o->zone, s.zone);
        EXPECT_GT(ticks(*gs.zonerecords(s.zone)), 0) << s.zone;
        for (const Variant& r : *gs.zonerecords(s.zone))
            EXPECT_EQ(r["ID"].as_string().substr(0, 1), s.letter);
    }
    EXPECT_EQ(types(gs.homeobj), home_types);
    EXPECT_EQ(types(gs.billabongobj), bong_types);
    EXPECT_EQ(types(gs.mangroveobj), grove_types);
    for (const char* zone : {"home", "billabong", "mangrove"})
        for (const Variant& r : *gs.zonerecords(zone)) {
            const std::string by = r["objdata"]["writtenby"].as_string();
            // An empty name belongs to a record that no object ever wrote, such as the home record
            // without a scene.
            EXPECT_TRUE(by.empty() || by == zone) << "a " << by << " object wrote into " << zone;
        }
}

TEST_F(ZoneLoad, TravelRequestsDuringASetUpWaitTheirTurn) {
    start_game();
    GameState& gs = gamestate();
    // Serves as a count of Billabong set-ups, since each one moves the zone's song number on by
    // one.
    auto bong_song = [&] { return game->currentsongnb["billabong"].as_int(); };

    // A double press: one set-up.
    gs.gobillabong.emit();
    // The second request comes in the same frame as the first, the third half a second into the
    // running set-up. A song number of 1 at the end shows that neither started another.
    gs.gobillabong.emit();
    run_for(0.5);
    gs.gobillabong.emit();
    settle();
    run_for(0.5);
    EXPECT_EQ(bong_song(), 1);
    EXPECT_EQ(objects().size(), gs.billabongobj.size());
    EXPECT_EQ(gs.wetlandgrids.size(), 3u);

    // Another zone asked for during a set-up follows it, never inside it.
    gs.gohomezone.emit();
    run_for(0.6);
    gs.gomangrove.emit();
    EXPECT_EQ(game->pendingzone(), "mangrove");
    // Home is built first (its music played), then the Mangrove.
    settle();
    run_for(0.5);
    // One for the set-up in start_game() and one for this return. A 2 proves that home was really
    // built and not skipped in favour of the waiting Mangrove.
    EXPECT_EQ(game->currentsongnb["home"].as_int(), 2);
    EXPECT_EQ(gs.location, "mangrove");
    EXPECT_EQ(objects().size(), gs.mangroveobj.size()) << "the Mangrove's objects only";
    EXPECT_EQ(gs.wetlandgrids.size(), 3u);
    for (ISpawnable* o : objects()) EXPECT_EQ(o->zone, "mangrove");
    // Folders left behind by an earlier zone would raise this above two.
    EXPECT_EQ(tree->get_nodes_in_group("zonefolder").size(), 2u) << "one landscape and one utilities";
}

TEST_F(ZoneLoad, EachZoneRotatesItsOwnPlaylist) {
    start_game();
    GameState& gs = gamestate();
    std::vector<std::string> home;
    home.push_back(audioengine().background_music_title);
    for (int i = 0; i < 3; ++i) {
        travel(gs.gohomezone);
        home.push_back(audioengine().background_music_title);
    }
    // Three songs in turn: the fourth set-up wraps round to song6.
    EXPECT_EQ(home, (std::vector<std::string>{"song6", "song1", "song4", "song6"}));
    travel(gs.gobillabong);
    EXPECT_EQ(audioengine().background_music_title, "song7");
    travel(gs.gohomezone);
    // Home goes on from song6 to song1 as if the Billabong had not come between, so each zone
    // keeps its own place.
    EXPECT_EQ(audioengine().background_music_title, "song1");
}

TEST_F(ZoneLoad, FirstVisitQueuesTheVideoCallOnce) {
    start_game();
    GameState& gs = gamestate();
    std::vector<std::string> asked;
    // Connected after the first home set-up, so only popups asked for by the travels are noted.
    // The first payload entry names the conversation and the fifth marks it as a video call, noted
    // here as ":call".
    gs.UIpopup.connect(game, [&](const std::string& kind, const Variant& payload) {
        if (kind == "dialog") asked.push_back(payload[0].as_string() + (payload[4].as_bool() ? ":call" : ""));
    });
    travel(gs.gobillabong);
    run_for(0.6);
    travel(gs.gohomezone);
    travel(gs.gobillabong);
    run_for(0.6);
    EXPECT_EQ(asked, (std::vector<std::string>{"meetekala:call"}));
    EXPECT_EQ(std::count(gs.events.begin(), gs.events.end(), Variant("meetekala")), 1);
}

// Weeds and flowers stay listed while they are re-made, so a save during a load keeps them all.
TEST_F(ZoneLoad, RemadeWeedsAndFlowersKeepTheirRecords) {
    GameState& gs = gamestate();
    gs.weeds = Array{record("weeds", {600, 1000}), record("weeds", {700, 1100}), record("weeds", {800, 1200})};
    gs.flowers = Array{record("flower", {900, 1500}), record("flower", {1000, 1600})};
    // The scene is set directly because start_game() would run on to the end of the set-up, past
    // the moment this test needs to catch.
    tree->set_current_scene(mv::SceneRegistry::make(GameScene::kSceneKey));
    game = tree->get_node_as<GameScene>("Game");
    // Just after the load renumbered them, before the re-made weeds have grown.
    auto renumbered = [&] { return gs.weeds[0]["ID"].as_string() == "weed0"; };
    // Steps one frame at a time: the re-made weeds record themselves 0.5 s after they appear, and
    // the save has to fall before that.
    for (int i = 0; i < 600 && !renumbered(); ++i) tree->advance(1.0 / 60.0);
    ASSERT_TRUE(renumbered());
    gs.savegame(false, true);
    auto plain = mv::EncryptedFile::read_user("SAVES/savedgame.save", MIRAVEL_SAVE_PASSWORD);
    ASSERT_TRUE(plain);
    auto saved = mv::decode_value(*plain);
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["weeds"].size(), 3u) << "a save taken while the weeds grow again";
    settle();
    run_for(0.6);
    ASSERT_EQ(gs.weeds.size(), 3u);
    // A grown weed's ID is made of digits only, so an ID still starting with "weed" would be a
    // record that no weed took over.
    for (const Variant& w : gs.weeds) EXPECT_FALSE(w["ID"].as_string().starts_with("weed")) << "took over its record";
    EXPECT_EQ(gs.weeds[1]["position"].as_vector2(), Vector2(700, 1100));

    travel(gs.gomangrove);
    run_for(0.6);
    // The flowers are re-made here; had they added records instead of taking over the old ones,
    // there would be four.
    EXPECT_EQ(gs.flowers.size(), 2u);
    EXPECT_EQ(gs.weeds.size(), 3u) << "weeds wait for home";
}

TEST_F(ZoneLoad, SetUpResetsTheZoneCountersAndTheSelection) {
    start_game();
    GameState& gs = gamestate();
    game->insects = 3;
    game->frogs = 2;
    // No selection of 3, 2 and -1 adds up to 0, so the single sum checked below shows up any
    // counter left at its old value.
    game->animals = -1;
    gs.frogsonscreen = FrogList{make_frog("zebra", "aqua", "pink")};
    gs.objselected = true;
    travel(gs.gobillabong);
    EXPECT_EQ(game->insects + game->frogs + game->animals, 0);
    EXPECT_TRUE(gs.frogsonscreen.empty());
    EXPECT_FALSE(gs.objselected);
}

TEST_F(ZoneLoad, OpenedAreasLoseTheirSigns) {
    gamestate().openedzones = Array{"zone1"};
    start_game();
    EXPECT_FALSE(tree->has_node("Game/Level/YSort/Landscape/closedzones/closedzone1"));
    EXPECT_TRUE(tree->has_node("Game/Level/YSort/Landscape/closedzones/closedzone2"));
}

TEST_F(ZoneLoad, ANewRealDayResetsTheProduction) {
    GameState& gs = gamestate();
    gs.COproduction = 12;
    mv::ConsoleCapture console;
    start_game();
    EXPECT_TRUE(console.contains("new day"));
    EXPECT_EQ(gs.COproduction, 700);
    // Set back to 12 because the first start made it 700; otherwise a second reset could not be
    // told from no reset. The game state lives on between the two starts, so the second finds the
    // day already noted.
    gs.COproduction = 12;
    console.clear();
    start_game();
    EXPECT_TRUE(console.contains("same day"));
    EXPECT_EQ(gs.COproduction, 12);
}

// ---------------------------------------------------------------- the player marker

TEST_F(ZoneLoad, TheMarkerStartsOnTheZonesSpot) {
    struct Case {
        const char* zone;
        bool hut;
        const char* spot;
        bool left;
    };
    const Case cases[] = {
        {"home", false, "Shop/walktopos", true},
        {"home", true, "Spawnpoint", false},
        {"billabong", false, "Spawnpoint", true},
        {"mangrove", false, "Spawnpoint", false},
    };
    start_game();
    GameState& gs = gamestate();
    for (const Case& c : cases) {
        // The whole list is replaced, so the hut of one case does not carry over into the next.
        gs.tech = c.hut ? Array{"pond1", "managerhut"} : Array{"pond1"};
        // The zone is compared as a std::string because two char pointers would compare addresses,
        // not text.
        travel(c.zone == std::string("home") ? gs.gohomezone
               : c.zone == std::string("billabong") ? gs.gobillabong : gs.gomangrove);
        auto* spot = tree->get_node_as<mv::Node2D>(std::string("Game/Level/YSort/Utilities/") + c.spot);
        ASSERT_NE(spot, nullptr) << c.zone;
        expect_near(marker()->get_global_position(), spot->get_global_position(), c.zone);
        EXPECT_EQ(marker()->facingleft(), c.left) << c.zone << (c.hut ? " with the hut" : "");
        EXPECT_TRUE(marker()->is_visible());
    }
}

TEST_F(ZoneLoad, TheMarkerJumpsOnlyWhileThePlayerIsFree) {
    start_game();
    GameState& gs = gamestate();
    const Vector2 start = marker()->get_global_position();
    const struct {
        const char* status;
        bool moves;
    } cases[] = {{"shop", false}, {"movecam", true}, {"game", true}};
    Vector2 to{900, 900};
    for (auto& c : cases) {
        const Vector2 was = marker()->get_global_position();
        gs.gamestatus = c.status;
        gs.walktoobject.emit(to);
        run_for(0.6);
        expect_near(marker()->get_global_position(), c.moves ? to : was, c.status);
        EXPECT_DOUBLE_EQ(marker()->get_modulate().a, 1.0);
        // Each case aims at a new spot: (900, 900), (1000, 950), then (1100, 1000). A marker that
        // failed to move can therefore not pass by already standing on its target.
        to = to + Vector2(100, 50);
    }
    EXPECT_NE(start, marker()->get_global_position());
    gs.playerdir.emit("up");
    EXPECT_FALSE(marker()->facingleft());
    gs.playerdir.emit("left");
    EXPECT_TRUE(marker()->facingleft());
}

// ---------------------------------------------------------------- how a run begins

TEST_F(ZoneLoad, WithoutASaveANewGameStartsWithTheIntrosValues) {
    GameState& gs = gamestate();
    // Values a new game must overwrite, as it must empty the home list filled in SetUp.
    gs.money = 3;
    gs.tech = Array{"everything"};
    EXPECT_FALSE(continueornew(gs));
    EXPECT_EQ(gs.money, 500);
    EXPECT_EQ(gs.reputation, 0);
    // The fallback of -1 tells a product that is missing from one that is listed with a stock of
    // 0.
    EXPECT_EQ(gs.products["jam"].as_int(-1), 0);
    EXPECT_EQ(gs.storage["berries"].as_int(), 10);
    ASSERT_EQ(gs.inventory.size(), 20u);
    for (const Variant& slot : gs.inventory) EXPECT_EQ(slot, Variant(Array{"flyjar", Dictionary()}));
    EXPECT_EQ(gs.tech, (Array{"pond1", "berrybush"}));
    EXPECT_FALSE(gs.tutorialON);
    EXPECT_EQ(gs.tutosteps, 37);
    EXPECT_TRUE(gs.homeobj.empty());
    start_game();
    EXPECT_EQ(gs.location, "home");
}

TEST_F(ZoneLoad, ASavedGameContinuesWhereItWasLeft) {
    GameState& gs = gamestate();
    gs.money = 1234;
    gs.savegame(false, true);
    // The live state is spoiled after saving, so the 1234 and the three records can only come back
    // from the file.
    gs.money = 0;
    gs.homeobj.clear();
    EXPECT_TRUE(continueornew(gs));
    EXPECT_EQ(gs.money, 1234);
    ASSERT_EQ(gs.homeobj.size(), 3u);
    start_game();
    EXPECT_EQ(objects().size(), 2u);
    EXPECT_EQ(ids(gs.homeobj), (std::vector<std::string>{"H0", "H1", "H2"}));
}
