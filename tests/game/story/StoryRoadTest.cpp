// The story's road from the wetlands' first mission to the epilogue, played in the real game
// scene on simulated time. Each beat gets only what it waits for (its objective claimed, a
// flag, a tech, the level, the zone); the clock runs and the player answers what shows: cards
// are clicked, conversations read to their end, cutscenes read with clicks and closed, lesson
// pages read. What each beat leaves is checked before the next one is set up.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "game/app/GameScene.h"
#include "game/app/NewGame.h"
#include "game/story/Cutscene.h"
#include "game/story/Dialoguebox.h"
#include "game/story/EventCards.h"
#include "game/story/Tutorial.h"
#include "tests/game/ScenePlayFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

// One step of the road: what the player does before it, and what it must leave.
struct Leg {
    const char* beat;
    std::function<void(GameState&)> set;
    std::vector<std::string> shows;  // in order, among what the player answered
    std::vector<const char*> flags;
    std::vector<const char*> techs;
    std::vector<const char*> objectives;  // records it gives, still to do
};

// The player's OK on a met objective: its record is marked done (given first where the
// objective comes from outside the story's beats).
void claim(GameState& gs, const char* name) {
    for (Variant& r : gs.objectives)
        if (r["name"].as_string() == name) {
            r.dict()["status"] = "done";
            return;
        }
    gs.objectives.push_back(Dictionary{{"name", name}, {"status", "done"}, {"offset", 0}});
}
auto claims(const char* name) {
    return [name](GameState& gs) { claim(gs, name); };
}

class StoryRoad : public ScenePlayFixture {
protected:
    void start() {
        open_window(1280, 720);
        GameState& gs = gamestate();
        newgame(gs);
        gs.events = mv::Array{"firstday"};
        gs.objectives = mv::Array{Dictionary{{"name", "firstfurniture"}, {"status", "todo"}, {"offset", 0}}};
        tree->set_current_scene(mv::SceneRegistry::make(GameScene::kSceneKey));
        game = tree->get_node_as<GameScene>("Game");
        ASSERT_NE(game, nullptr);
        box = tree->get_node_as<Dialoguebox>("Game/UIpopups/Dialoguebox");
        card = tree->get_node_as<Events>("Game/UIpopups/Events");
        ASSERT_NE(box, nullptr);
        ASSERT_NE(card, nullptr);
        tip = tree->get_node_as<Tutorial>("Game/UIpopups/Tutorial");
        ASSERT_NE(tip, nullptr);
        gs.UIpopup.connect(game, [this](const std::string& kind, const Variant& p) {
            if (kind == "dialog") seen.push_back("dialog:" + p[0].as_string());
        });
        gs.tutopopup.connect(game, [this](const TipRequest& r) { seen.push_back("tip:" + r.key); });
        settle();
    }
    // Until the scene has set its zone up and gives the game back.
    void settle() {
        run_for(0.1);
        for (int i = 0; i < 900 && (game->settingup() || gamestate().gamestatus != "game"); ++i) frame();
        ASSERT_FALSE(game->settingup());
        ASSERT_EQ(gamestate().gamestatus, "game");
    }
    void travel(mv::Signal<>& go, const char* zone) {
        go.emit();
        for (int i = 0; i < 60 && !game->settingup(); ++i) frame();
        // What the zone tells on arrival is the first leg's to answer.
        for (int i = 0; i < 900 && game->settingup(); ++i) frame();
        ASSERT_FALSE(game->settingup());
        ASSERT_EQ(gamestate().location, zone);
    }

    Cutscene* cutscene() const {
        for (mv::Node* c : hands.ui()->get_children())
            if (auto* cut = dynamic_cast<Cutscene*>(c)) return cut;
        return nullptr;
    }
    void click_at(mv::Vector2 at) {
        sdl::motion(hands.pointer, at, false);
        hands.pointer = at;
        frame();
        sdl::click(at);
        hands.frames(2);
    }
    // Line after line with a click each (a first click finishes a line still typing), then
    // the close button once it shows.
    void readcutscene(Cutscene* cut) {
        mv::Ref<Cutscene> alive(cut);
        run_for(0.7);
        for (int i = 0; i < 80 && alive && !cut->closebutton()->is_visible_in_tree(); ++i) {
            click_at({640, 300});
            run_for(0.6);
        }
        ASSERT_TRUE(alive && cut->closebutton()->is_visible_in_tree()) << cut->name() << " offers its close";
        run_for(0.3);
        hands.press(cut->closebutton());
        run_for(0.8);
        EXPECT_FALSE(alive) << "the close button ends the cutscene";
    }

    // The clock runs up to `seconds`; whatever shows is answered and noted, until `done`
    // holds and the screen is clear for two passes' time.
    void play(double seconds, const std::function<bool()>& done) {
        int clear = 0;
        for (int i = 0; i < seconds * 60; ++i) {
            if (Cutscene* cut = cutscene()) {
                seen.push_back("cutscene:" + cut->name());
                readcutscene(cut);
                clear = 0;
            } else if (card->is_visible_in_tree()) {
                seen.push_back("card:" + hands.click_card());
                for (int k = 0; k < 120 && card->is_visible_in_tree(); ++k) frame();
                clear = 0;
            } else if (box->is_visible_in_tree()) {
                hands.wait(0.4);
                hands.read_through(box);
                clear = 0;
            } else if (MiniTutorial* mini = hands.minitutorial(); mini && mini->is_visible_in_tree()) {
                seen.push_back("page:" + mini->currentpage);
                hands.read_page(1.0);
                clear = 0;
            } else if (tip->is_showing()) {
                // A tip waits for a click anywhere, or closes by itself.
                hands.wait(Tutorial::kCooler + 0.1);
                if (tip->is_showing()) click_at({640, 360});
                clear = 0;
            } else {
                frame();
                if (done() && ++clear > 5 * 60) return;
            }
        }
    }
    static bool has(const mv::Array& a, const char* v) { return mv::array_has(a, v); }
    static bool todo(const char* name) {
        for (const Variant& r : gamestate().objectives)
            if (r["name"].as_string() == name && r["status"].as_string() == "todo") return true;
        return false;
    }
    // Whether `want` stands in `log` in this order, others between.
    static bool inorder(const std::vector<std::string>& log, const std::vector<std::string>& want) {
        size_t k = 0;
        for (const std::string& s : log)
            if (k < want.size() && s == want[k]) ++k;
        return k == want.size();
    }
    static std::string joined(const std::vector<std::string>& v) {
        std::ostringstream o;
        for (const std::string& s : v) o << s << ' ';
        return o.str();
    }

    GameScene* game = nullptr;
    Dialoguebox* box = nullptr;
    Events* card = nullptr;
    Tutorial* tip = nullptr;
    std::vector<std::string> seen;
};

TEST_F(StoryRoad, EveryBeatPlaysInTurnWithWhatItNeedsUpToTheEpilogue) {
    start();
    GameState& gs = gamestate();
    const std::vector<Leg> road = {
        {"H1", claims("firstfurniture"),
         {"dialog:gotowetlands", "page:plants", "page:insects", "page:harvest", "page:kitchen", "page:sale",
          "page:theshack", "dialog:wetlandmission"},
         {"gowetlands"}, {}, {"firstreeds"}},
        {"H2", claims("firstreeds"), {"dialog:sheltercongrats", "card:meetanabel"}, {"meetanabel"}, {}, {"breedvictulus"}},
        {"H3", claims("breedvictulus"), {"card:firstbiomission"}, {"firstbiomission"}, {}, {"bio15"}},
        {"H4", claims("bio15"), {"cutscene:cutscene1", "dialog:meetanita", "card:meetanita"},
         {"memorable1", "meetanita"}, {}, {"vurezado10"}},
        {"H5", claims("vurezado10"), {"card:meetdjena"}, {"meetdjena"}, {"Djena"}, {}},
        // Dylan's conversation gives the bug jars and their task, whose beat follows on its own.
        {"H6+H7", claims("refuge3"), {"card:meetdylan", "dialog:meetdylan", "dialog:bugjars"},
         {"meetdylan", "explainbugjars"}, {"Dylan", "bugjars"}, {"doblex5"}},
        {"H8", claims("littlebees"), {"dialog:dylanhoney2"}, {"honeymaking"}, {}, {}},
        {"H9", claims("doblex5"), {"cutscene:cutscene2", "card:meetingjon"}, {"memorable2", "meetjon"},
         {"papermill", "Jon"}, {}},
        {"H10", claims("papercups"), {"dialog:happyjon", "card:anitaisback"}, {"happyjon"}, {}, {"bioscore40"}},
        {"H11", claims("breedzebras"), {"dialog:breederplus"}, {"breederplus"}, {"breeding+"}, {}},
        {"H12", claims("bioscore40"), {"cutscene:cutscene3", "card:memorable3"}, {"memorable3", "refugeplus"},
         {"managerhut"}, {}},
        {"H13", claims("refugeplus"), {"card:newhorizons"}, {"newhorizons"}, {"travel", "billabong"}, {}},
    };
    std::vector<std::string> told;  // every leg's shows, each to be seen once on the whole road
    const auto walk = [&](const std::vector<Leg>& legs) {
        for (const Leg& leg : legs) {
            SCOPED_TRACE(leg.beat);
            told.insert(told.end(), leg.shows.begin(), leg.shows.end());
            const size_t from = seen.size();
            leg.set(gs);
            play(40.0, [&] {
                for (const char* f : leg.flags)
                    if (!has(gs.events, f)) return false;
                for (const char* t : leg.techs)
                    if (!has(gs.tech, t)) return false;
                for (const char* o : leg.objectives)
                    if (!todo(o)) return false;
                return true;
            });
            const std::vector<std::string> now(seen.begin() + static_cast<std::ptrdiff_t>(from), seen.end());
            EXPECT_TRUE(inorder(now, leg.shows)) << "shown: " << joined(now) << "\nwanted: " << joined(leg.shows);
            for (const char* f : leg.flags) EXPECT_TRUE(has(gs.events, f)) << f;
            for (const char* t : leg.techs) EXPECT_TRUE(has(gs.tech, t)) << t;
            for (const char* o : leg.objectives) EXPECT_TRUE(todo(o)) << o << " given";
            EXPECT_EQ(gs.gamestatus, "game") << "the game is given back";
            if (::testing::Test::HasFatalFailure()) return;
        }
    };
    walk(road);
    ASSERT_FALSE(HasFailure());

    // The wetland of the billabong, reached by the travel the last beat opened.
    travel(gs.gobillabong, "billabong");
    walk({
        {"B1", [](GameState& g) {
             g.objectives.push_back(Dictionary{{"name", "bongscore1"}, {"status", "todo"}, {"offset", 0}});
             g.bongscore = 5;
         },
         {"card:meetliam"}, {"meetliam"}, {"Liam"}, {}},
        {"B2", claims("bongscore1"), {"cutscene:cutscene4", "dialog:bongrefuge"}, {"memorable4", "bongrefuge"}, {},
         {"bonglevel1"}},
        {"B3", claims("bonglevel1"), {"dialog:jenarrives", "dialog:firstbaskets"}, {"meetjen"}, {"Jen"},
         {"firstbaskets"}},
        {"B4", claims("firstbaskets"), {"dialog:smokyfrogs"}, {"smokyfrogs"}, {}, {"breedsmokies"}},
    });
    ASSERT_FALSE(HasFailure());
    // The smoky frogs bred while the player is home: home sends the player back to the
    // billabong, whose beat gives the frogarium.
    travel(gs.gohomezone, "home");
    claim(gs, "breedsmokies");
    for (int i = 0; i < 6 * 60 && !game->settingup(); ++i) frame();
    EXPECT_TRUE(game->settingup()) << "H14 sends the player to the billabong";
    settle();
    EXPECT_EQ(gs.location, "billabong");
    walk({
        {"B5", [](GameState&) {}, {"dialog:photomania"}, {"photomania"}, {"frogarium", "ratedphotos"}, {"photomania"}},
        {"B6", claims("photomania"), {"card:lastpush"}, {"lastpush"}, {"Jack"}, {}},
        {"B7", claims("bongscore2"), {"card:bongvisit"}, {"bongvisit"}, {}, {}},
        {"B8", claims("bonglevel2"), {"dialog:liamsfriends"}, {"liamsfriends"}, {}, {}},
    });
    ASSERT_FALSE(HasFailure());

    travel(gs.gomangrove, "mangrove");
    walk({
        {"M0", [](GameState&) {}, {"card:mangrovenow"}, {"mangrovenow"}, {}, {}},
        {"M1", claims("grovescore1"), {"dialog:meetbulan"}, {"meetbulan"}, {"Bulan"}, {"grovelevel1"}},
        {"M2", claims("grovelevel1"), {"dialog:flowerpower"}, {"flowerpower"}, {"flowerbaskets"}, {"flowers1"}},
        {"M3", claims("flowers1"), {"cutscene:cutscene6", "dialog:batikproject"}, {"memorable6", "batikproject"},
         {"batik"}, {"batik1"}},
        {"M4", claims("batik1"), {"dialog:mangrovefrog"}, {"lineafrogs"}, {}, {"lineafrog1"}},
        {"M5", claims("flowerquest1"), {"dialog:flowerquestdone"}, {}, {"asianset"}, {}},
        {"M6", claims("lineafrog1"), {"dialog:thestorm"}, {"thestorm"}, {}, {"grovescore2"}},
        {"M7", claims("grovescore2"), {"cutscene:cutscene7", "dialog:almostthere"},
         {"memorable7", "almostthere", "virtuouscircle"}, {}, {"grovelevel2"}},
        // The ending waits for the last objective and the level.
        {"end", [](GameState& g) {
             claim(g, "grovelevel2");
             g.level = 35;
         },
         {"dialog:allisgood", "cutscene:epilogue", "tip:theend"}, {"allisgood", "memorable8", "theend"}, {}, {}},
    });
    // Each beat guards itself with what it records: nothing comes twice.
    for (const std::string& s : told) EXPECT_EQ(std::count(seen.begin(), seen.end(), s), 1) << s;
    // The fifth cutscene has no beat on this road.
    for (int n = 1; n <= 8; ++n) {
        if (n != 5) {
            EXPECT_TRUE(has(gs.events, ("memorable" + std::to_string(n)).c_str())) << n;
        }
    }
}

}  // namespace
