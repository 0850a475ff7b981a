// Zone life played through the whole program, headless, with real input on simulated time:
// the zone events bring an insect to a watered pond on the cycle's fifth tick, a click
// catches it, its jars reach the inventory, the catch is counted and grants the collector's
// achievement; then the travel menu takes the player to the Billabong, where a purchase
// takes the money at once while the top bar counts down to it.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Console.h"
#include "engine/io/Translation.h"
#include "engine/render/CanvasLayer.h"
#include "engine/ui/Label.h"
#include "game/app/GameEvents.h"
#include "game/core/HostContracts.h"
#include "game/app/ZoneEvents.h"
#include "game/hud/HUD.h"
#include "game/hud/PopupQueue.h"
#include "game/zones/Economix.h"
#include "game/zones/GridSystem.h"
#include "game/zones/Insect.h"
#include "game/zones/WetlandObject.h"
#include "tests/game/core/PlayFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

// The shared draws, seeded just before the zone events of the cycle looked at: no weed or
// mole, and the insect's chance taken.
constexpr uint64_t kSeed = 20260105;
const Vector2 kPondSpot = GridSystem::orthoTOdim({60.0 * 40, 60.0 * 5});  // on the first home grid

// What the player has caught before: one short of the collector's 500.
const Dictionary kCaughtBefore{{"fly", 300},    {"caterpillar", 120}, {"beetle", 60}, {"dragonfly", 10},
                               {"stickbug", 0}, {"cricket", 0},       {"cicada", 0},  {"jewelbug", 0},
                               {"firefly", 9}};

int count_of(const Array& inventory, const std::string& item) {
    int n = 0;
    for (const Variant& e : inventory) n += e.is_array() && e[0].as_string() == item;
    return n;
}

class ZoneLifePlay : public PlayFixture {
protected:
    // A key held down for `seconds`, as SDL reports it.
    void hold(SDL_Keycode key, double seconds) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
        run_for(seconds);
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        SDL_PushEvent(&e);
        frames(1);
    }
    GameEvents* ticker() { return tree().get_node_as<GameEvents>("Game/Gameevents"); }
    // Frames until the ticker has run `count` more ticks; each tick moves its counter on.
    void ticks(int count) {
        int last = ticker()->eventcounter;
        for (int seen = 0, guard = 0; seen < count && guard < 600; ++guard) {
            frames(1);
            if (ticker()->eventcounter != last) {
                ++seen;
                last = ticker()->eventcounter;
            }
        }
    }
    template <class T = mv::Control>
    T* hud(const std::string& path) {
        return tree().get_node_as<T>("Game/UI/" + path);
    }

    // A game saved with one pond at home, travel to the Billabong and its ponds open and 499
    // insects caught, continued
    // and played until an insect sits on the pond and a click has caught it.
    void catch_an_insect(const std::vector<std::string>& flags = {}, bool satchel = true) {
        {
            GameState& gs = gamestate();
            gs.homeobj.push_back(Dictionary{{"type", "pond1"},
                                            {"position", kPondSpot},
                                            {"ID", "H0"},
                                            {"objdata", Dictionary{{"state", "placed"}, {"flip", false}}}});
            for (const char* t : {"travel", "billabong", "pond7"}) gs.tech.push_back(t);
            gs.events.push_back("gowetlands");  // the story has opened the wetland's build bar
            for (const std::string& e : flags) gs.events.push_back(e);
            economix().insectlog = kCaughtBefore;
            gs.savegame(false, true);
        }
        restart();
        GameState& gs = gamestate();
        gs.satchelversion = satchel;
        // Until the view is over the pond the zone events take no chance.
        auto* events = tree().get_node_as<ZoneEvents>("Game/Gameevents/Zoneevents");
        ASSERT_NE(events, nullptr);
        events->dice = [](int n) { return n; };
        gs.insectcollect.connect([this](const std::string& k, Vector2 at) { flights.push_back({k, at}); });
        ASSERT_TRUE(settle());
        ASSERT_EQ(gs.homeobj.size(), 1u);
        std::vector<mv::Node*> found = tree().get_nodes_in_group("ponds");
        ASSERT_EQ(found.size(), 1u);
        pond = dynamic_cast<WetlandObject*>(found[0]);
        ASSERT_NE(pond, nullptr);
        ASSERT_TRUE(run_until([&] { return pond->watered; }, 2.0));

        // The view goes over to the pond with the keys, once it has come to the player.
        mv::Camera2D* cam = mv::Camera2D::get_current(&tree());
        Vector2 was = cam->get_position() + Vector2(1, 1);
        ASSERT_TRUE(run_until([&] { return std::exchange(was, cam->get_position()) == cam->get_position(); }, 3.0));
        hold(SDLK_d, 0.8);
        hold(SDLK_w, 0.45);
        const Vector2 onscreen = screen(pond->get_global_position());
        ASSERT_TRUE(onscreen.x > 200 && onscreen.x < 1080 && onscreen.y > 150 && onscreen.y < 600)
            << onscreen.x << ", " << onscreen.y;
        ASSERT_FALSE(pond->hasinsect) << "an insect came before the cycle looked at";

        // From the start of a cycle, the zone events on the shared draws again: four ticks
        // bring nothing, the fifth (the zone events) an insect.
        for (int i = 0; ticker()->eventcounter != 0 && i < 5; ++i) ticks(1);
        ASSERT_EQ(ticker()->eventcounter, 0);
        events->dice = nullptr;
        ticks(4);
        EXPECT_FALSE(pond->hasinsect);
        EXPECT_EQ(game()->insects, 0);
        gs.randnb.seed(kSeed);
        ticks(1);
        ASSERT_TRUE(pond->hasinsect);
        EXPECT_EQ(game()->insects, 1);
        insect = dynamic_cast<Insect*>(pond->get_node("insect"));
        ASSERT_NE(insect, nullptr);
        EXPECT_EQ(insect->get_position(), pond->get_node_as<mv::Node2D>("InsectPos")->get_position());

        // Once it has appeared, a click on it catches it.
        run_for(0.8);
        shot("insect-on-pond.png");
        kind = insect->insecttype;
        jars_before = count_of(gs.inventory, jarofinsect(kind));
        click(screen(insect->get_global_position() + Vector2(0, -22)));
        run_for(0.2);  // the click arbitration settles after 0.1 s
        EXPECT_TRUE(insect->ending());
    }

    WetlandObject* pond = nullptr;
    Insect* insect = nullptr;
    std::string kind;
    int jars_before = 0;
    std::vector<std::pair<std::string, Vector2>> flights;  // jars sent flying to the inventory button
};

TEST_F(ZoneLifePlay, InsectCaughtOnAWateredPondThenTravel) {
    // The Billabong's first-visit call is behind the player already.
    catch_an_insect({"meetekala"});
    if (HasFatalFailure()) return;
    GameState& gs = gamestate();
    EXPECT_FALSE(pond->hasinsect);
    EXPECT_EQ(game()->insects, 0);
    EXPECT_EQ(count_of(gs.inventory, jarofinsect(kind)), jars_before + jarspercatch(kind)) << kind;
    ASSERT_EQ(flights.size(), 1u) << "at a young zone's score the jar flies to the inventory button";
    EXPECT_EQ(flights[0].first, kind);
    EXPECT_EQ(economix().insectlog[kind].as_int(), kCaughtBefore[kind].as_int() + 1) << kind;
    // The 500th insect: the collector's achievement, granted. This edition shows no notice.
    EXPECT_TRUE(mv::array_has(gs.steamachievements, "bug_collector"));
    run_for(1.0);
    EXPECT_EQ(hud<mv::Node>("popupsign"), nullptr);
    EXPECT_EQ(pond->get_node("insect"), nullptr) << "the caught insect is gone";

    // The travel menu with real clicks: the travel button, then the Billabong's card.
    press(hud("%TravButton"));
    run_for(0.4);
    press(hud("%travbillabong"));
    ASSERT_TRUE(run_until([&] { return game()->settingup() && gs.gamestatus == "loading"; }, 1.0));
    run_for(0.3);
    auto* loading = tree().get_node_as<mv::CanvasLayer>("Game/Loadscreen");
    ASSERT_NE(loading, nullptr);
    shot("zone-loading.png");
    ASSERT_TRUE(settle());
    EXPECT_EQ(gs.location, "billabong");
    EXPECT_TRUE(mv::array_has(gs.steamachievements, "new_horizons"));
    EXPECT_EQ(gs.homeobj.size(), 1u) << "the home pond stays recorded";

    // A purchase on the build bar: the money is taken at once, the top bar counts down to it.
    run_for(2.5);  // the travel lockout and the menus' fade
    auto* figure = hud<mv::Label>("%money");
    ASSERT_NE(figure, nullptr);
    const int64_t before = gs.money;
    EXPECT_EQ(figure->get_text(), std::to_string(before));
    press(hud("%EditorButton"));
    press(hud("%ponds"));
    press(hud("%BuildMenu/pond7"));
    const int64_t after = gs.money;
    ASSERT_LT(after, before);
    std::vector<int64_t> shown;
    for (int i = 0; i < 40; ++i) {
        shown.push_back(std::stoll(figure->get_text()));
        EXPECT_EQ(gs.money, after) << "the real value is right all along";
        frames(1);
    }
    EXPECT_GT(shown.front(), after) << "the figure starts from what was shown";
    EXPECT_EQ(shown.back(), after);
    int between = 0;
    for (int64_t v : shown) between += v > after && v < before;
    EXPECT_GE(between, 10) << "the figure counts over half a second";
}

// The desktop editions tell of an achievement with a sign notice once the story has opened
// the manager hut ("memorable3"). A conversation asked for while the notice is up waits in
// the popup queue and opens once the notice is closed and the game is free.
TEST_F(ZoneLifePlay, AchievementNoticeHoldsTheQueuedConversation) {
    catch_an_insect({"memorable3"}, false);
    if (HasFatalFailure()) return;
    GameState& gs = gamestate();
    EXPECT_TRUE(mv::array_has(gs.steamachievements, "bug_collector"));
    auto* notice = hud("popupsign");
    ASSERT_NE(notice, nullptr) << "the achievement's notice";
    auto* title = hud<mv::Label>("popupsign/%Message2");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->get_text(), mv::translations().tr("bug_collector-title"));
    run_for(0.6);  // its opening animation
    shot("achievement-notice.png");

    gs.dialog("bugjars", game());
    auto* queue = tree().get_node_as<PopupQueue>("Game/UIpopups");
    auto* box = tree().get_node_as<mv::Control>("Game/UIpopups/Dialoguebox");
    ASSERT_NE(queue, nullptr);
    ASSERT_NE(box, nullptr);
    run_for(1.5);
    EXPECT_EQ(queue->popupstack.size(), 1u) << "the conversation waits behind the notice";
    EXPECT_FALSE(box->is_visible());
    EXPECT_EQ(gs.gamestatus, "game");

    click({640, 360});  // the notice closes on a click after its first second
    EXPECT_TRUE(run_until([&] { return hud<mv::Node>("popupsign") == nullptr; }, 0.5));
    EXPECT_TRUE(run_until([&] { return box->is_visible(); }, 0.6)) << "opened at the queue's next look";
    EXPECT_TRUE(queue->popupstack.empty());
    EXPECT_EQ(gs.gamestatus, "dialog");
    run_for(1.5);
    shot("queued-conversation.png");
}

}  // namespace
