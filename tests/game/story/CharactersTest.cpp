// The characters: barks in their order as the story allows them, the everyday line after them,
// the quests with their bubble and their effects given once (a second click while it is told, a
// conversation heard again), Jack's fireflies for furniture, and the clicks they ignore. The
// character stands in a tree as the zones hold it; what it says is read off the requests it
// queues for the popup queue, and a conversation ends with `dialogover` as the box raises it.
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "game/core/GameState.h"
#include "game/core/StatLogs.h"
#include "game/story/NPC.h"
#include "tests/game/GameFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

struct Said {
    std::string dialogue;
    bool visioconf = false;
};

class Characters : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        mv::translations().load_res_folder("UI/translations");
        mv::translations().set_locale("en");
        GameState& gs = gamestate();
        gs.gamestatus = "game";
        gs.tutorialON = false;
        gs.tutosteps = 37;
        gs.UIpopup.connect([this](const std::string& kind, const Variant& r) {
            if (kind != "dialog" || !r.is_array()) return;
            const Array& a = r.as_array();
            said.push_back({a[0].as_string(), a.size() > 4 && a[4].as_bool()});
        });
        // What they say is read off the requests, whether or not its file is written yet.
        kept = NPC::conversationexists;
        NPC::conversationexists = [](const std::string&) { return true; };
        auto scene = std::make_unique<mv::Node2D>("Zone");
        zone = scene.get();
        tree->set_current_scene(std::move(scene));
    }
    void TearDown() override {
        NPC::conversationexists = kept;
        GameFixture::TearDown();
    }
    NPC* stand(const std::string& who, bool visible = true) {
        std::unique_ptr<NPC> made = NPC::spec(who, {0, 0}).build();
        NPC* npc = made.get();
        npc->set_visible(visible);
        zone->add_child(std::move(made));
        run_for(0.05);
        return npc;
    }
    void talk(NPC* npc) { npc->click_NPC(mv::InputEventMouseButton::make(mv::MOUSE_BUTTON_LEFT, true, {})); }
    // The conversation on screen ends.
    void over() {
        gamestate().dialogover.emit();
        run_for(0.05);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Said& s : said) out.push_back(s.dialogue);
        return out;
    }
    static bool has(const Array& a, const char* v) { return mv::array_has(a, v); }

    mv::Node2D* zone = nullptr;
    std::vector<Said> said;
    std::function<bool(const std::string&)> kept;
};

TEST_F(Characters, BarksComeInTheirOrderAsTheStoryAllowsThenTheEverydayLine) {
    struct Case {
        const char* who;
        Array events, tech;
        bool visible;
        int clicks;
        std::vector<std::string> want;
    };
    const std::vector<Case> cases = {
        {"Axel", {}, {}, true, 4, {"axelbark1", "axelbark2", "axeldefault", "axeldefault"}},
        {"Axel", {"meetanita", "meetdylan"}, {}, true, 5,
         {"axelbark1", "axelbark2", "axelbark3", "axelbark5", "axeldefault"}},
        // Once cutscene 3 is seen, the third bark's turn is taken in silence.
        {"Axel", {"meetanita", "memorable3"}, {}, true, 5, {"axelbark1", "axelbark2", "axelbark7", "axeldefault"}},
        {"Axel", {}, {}, false, 1, {"axelbark1"}},  // Axel speaks hidden or not
        {"Anabel", {"meetanita"}, {}, false, 2, {}},
        {"Anabel", {"meetdjena"}, {}, true, 3, {"anabelbark1", "anabelbark3", "anabeldefault"}},
        {"Dylan", {"meetingjon"}, {}, true, 2, {}},  // not before he has joined
        {"Dylan", {"meetingjon", "memorable3", "dylanhoney"}, {"Dylan", "megaponds"}, true, 3,
         {"dylanbark1", "dylanbark3", "dylanready"}},
        {"Djena", {}, {"Djena"}, true, 1, {"djenadefault"}},
        {"Jon", {"bongvisit"}, {"Jon"}, true, 3, {"jonbark1", "jonbark4", "jondefault"}},
        // Two barks wait for the same flag: they come on two clicks in a row.
        {"Liam", {"bongrefuge"}, {}, true, 5, {"liambark1", "liambark2", "liambark3", "liambark4", "liamdefault"}},
        {"Liam", {"meetjen"}, {"ratedphotos"}, true, 5,
         {"liambark1", "liambark2", "liambark5", "liambark6", "liamdefault"}},
        {"Jen", {}, {}, true, 3, {"jenbark1", "rusticfurniture", "jendefault"}},
        {"Rindu", {"meetbulan", "thestorm"}, {}, true, 5,
         {"rindubark1", "rindubark2", "rindubark3", "rindubark7", "rindudefault"}},
        {"Bulan", {"memorable7"}, {}, true, 3, {"bulanbark1", "bulanbark6", "bulandefault"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.who) + " with " + Variant(c.events).to_string() + Variant(c.tech).to_string());
        GameState& gs = gamestate();
        gs.events = c.events;
        gs.tech = c.tech;
        said.clear();
        NPC* npc = stand(c.who, c.visible);
        ASSERT_FALSE(npc->bubbleshown()) << "no quest in these cases";
        for (int i = 0; i < c.clicks; ++i) talk(npc);
        EXPECT_EQ(names(), c.want);
        for (const std::string& w : c.want)
            if (w.find("default") == std::string::npos && w != "dylanready")
                EXPECT_TRUE(has(gs.events, w.c_str())) << w << " is recorded";
        EXPECT_FALSE(has(gs.events, "axeldefault")) << "the everyday line is not recorded";
        if (std::string(c.who) == "Axel" && has(c.events, "memorable3"))
            EXPECT_TRUE(has(gs.events, "axelbark3")) << "recorded though unsaid";
        if (std::string(c.who) == "Jen")
            EXPECT_TRUE(said[1].visioconf) << "the furniture bark is a video call";
        npc->queue_free();
        run_for(0.05);
    }
}

TEST_F(Characters, ClicksOutsidePlayAreIgnored) {
    struct Case {
        const char* what;
        std::function<void()> set;
        bool left = true;
    };
    const std::vector<Case> cases = {
        {"a panel holds the game", [] { gamestate().gamestatus = "shop"; }},
        {"the step tutorial below its last steps", [] {
             gamestate().tutorialON = true;
             gamestate().tutosteps = 34;
         }},
        {"a right click", [] {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameState& gs = gamestate();
        gs.gamestatus = "game";
        gs.tutorialON = false;
        gs.events.clear();
        said.clear();
        NPC* npc = stand("Axel");
        c.set();
        if (c.left) talk(npc);
        else npc->click_NPC(mv::InputEventMouseButton::make(mv::MOUSE_BUTTON_RIGHT, true, {}));
        EXPECT_TRUE(said.empty());
        EXPECT_TRUE(gs.events.empty());
        npc->queue_free();
        run_for(0.05);
    }
}

// Each quest: its bubble, its conversation, its effect once; a second click while it is told
// gets the everyday speech; the conversation heard again gives nothing more.
TEST_F(Characters, AQuestShowsItsBubbleTellsItsTalkAndGivesItsEffectOnce) {
    struct Case {
        const char* who;
        Array events, tech;
        const char* quest;
        std::function<bool()> given;  // the effect is there
    };
    auto count = [](const Array& a, const char* v) {
        return std::count_if(a.begin(), a.end(), [v](const Variant& e) { return e.is_string() && e.as_string() == v; });
    };
    const std::vector<Case> cases = {
        {"Dylan", {}, {"Dylan"}, "dylanponds", [&] { return count(gamestate().tech, "megaponds") == 1; }},
        {"Dylan", {}, {"Dylan", "megaponds"}, "dylanhoney1",
         [&] { return count(gamestate().events, "dylanhoney") == 1; }},
        {"Anabel", {"meetanita"}, {}, "insecthotel", [&] { return count(gamestate().events, "insecthotel") == 1; }},
        {"Anabel", {"meetjon"}, {}, "breedzebras",
         [&] {
             int todo = 0;
             for (const Variant& o : gamestate().objectives)
                 if (o["name"].as_string() == "breedzebras" && o["status"].as_string() == "todo") {
                     ++todo;
                     EXPECT_EQ(o["offset"].as_int(-1), 2) << "counted from the zebras bred so far";
                 }
             return todo == 1;
         }},
        {"Bulan", {}, {"flowerbaskets"}, "flowerquest", [&] { return count(gamestate().events, "flowerquest") == 1; }},
        {"Jen", {}, {"ratedphotos"}, "photoquest", [&] { return count(gamestate().events, "photoquest") == 1; }},
        {"Jack", {}, {"Jack"}, "meetjack",
         [&] { return count(gamestate().tech, "fireflies") == 1 && gamestate().storage["fireflies"].as_int() == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quest);
        GameState& gs = gamestate();
        gs.events = c.events;
        gs.tech = c.tech;
        gs.objectives.clear();
        gs.storage["fireflies"] = 6;
        statlogs()->froglog["breedzebra"] = 2;
        said.clear();
        NPC* npc = stand(c.who);
        EXPECT_EQ(npc->currentevent, c.quest);
        ASSERT_TRUE(npc->bubbleshown());

        talk(npc);
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(said.back().dialogue, c.quest) << "with the bubble shown, only the quest is told";
        EXPECT_EQ(said.size(), 1u);
        EXPECT_FALSE(npc->bubbleshown());
        EXPECT_TRUE(npc->talking);
        EXPECT_TRUE(has(gs.events, c.quest)) << "the quest is recorded as it is taken";

        talk(npc);  // again, while it is told
        npc->checkbarks();
        EXPECT_EQ(npc->currentevent, "") << "nothing pending while it talks";
        EXPECT_EQ(count(gs.events, c.quest), 1) << "the quest is not taken twice";

        over();
        EXPECT_FALSE(npc->talking);
        EXPECT_TRUE(c.given()) << "the effect after the talk";
        gs.storage["fireflies"] = 12;
        over();  // the same conversation heard again
        npc->checkbarks();
        EXPECT_NE(npc->currentevent, c.quest) << "a quest given is not pending again";
        if (std::string(c.quest) == "meetjack")
            EXPECT_EQ(gs.storage["fireflies"].as_int(), 12) << "the fireflies gathered since stay";
        else
            EXPECT_TRUE(c.given()) << "nothing given twice";
        npc->queue_free();
        run_for(0.05);
        gs.gamestatus = "game";
    }
}

TEST_F(Characters, AQuestThatComesWhileTheCharacterShowsWaitsBehindItsBark) {
    GameState& gs = gamestate();
    NPC* dylan = stand("Dylan");
    EXPECT_FALSE(dylan->bubbleshown()) << "no quest without Dylan";
    gs.tech = Array{"Dylan"};
    gs.events = Array{"meetingjon"};
    dylan->checkbarks();
    EXPECT_EQ(dylan->currentevent, "dylanponds");
    EXPECT_FALSE(dylan->bubbleshown()) << "the bubble waits for the next zone load";
    talk(dylan);
    EXPECT_EQ(names(), (std::vector<std::string>{"dylanbark1", "dylanponds"})) << "the bark first, then the quest";
    over();
    EXPECT_TRUE(has(gs.tech, "megaponds"));
    // The next load finds the next quest and shows its bubble.
    dylan->queue_free();
    run_for(0.05);
    NPC* again = stand("Dylan");
    EXPECT_EQ(again->currentevent, "dylanhoney1");
    EXPECT_TRUE(again->bubbleshown());
}

// The furniture for fireflies: 10 a piece, a full inventory refused, the gifts in their turn.
TEST_F(Characters, JackSwapsTenFirefliesForAPieceOfInsectFurniture) {
    GameState& gs = gamestate();
    gs.tech = Array{"Jack", "fireflies"};
    gs.events = Array{"meetjack"};
    std::vector<std::string> signs;
    gs.popupsign.connect([&](const std::string& title, const std::string&, const SignPicture& p) {
        signs.push_back(title + "|" + p.path);
    });
    std::vector<std::string> notices;
    gs.simplepopup.connect([&](const std::string& t) { notices.push_back(t); });
    NPC* jack = stand("Jack");
    EXPECT_FALSE(jack->bubbleshown());

    gs.storage["fireflies"] = 9;
    talk(jack);
    over();
    EXPECT_EQ(names(), (std::vector<std::string>{"jacknoflies"}));
    EXPECT_EQ(gs.storage["fireflies"].as_int(), 9);
    EXPECT_TRUE(gs.inventory.empty());

    gs.storage["fireflies"] = 25;
    talk(jack);
    EXPECT_EQ(said.back().dialogue, "jackgetsflies");
    EXPECT_TRUE(gs.inventory.empty()) << "the gift comes after the talk";
    over();
    EXPECT_EQ(gs.storage["fireflies"].as_int(), 15);
    ASSERT_EQ(gs.inventory.size(), 1u);
    EXPECT_EQ(gs.inventory[0], Variant(Array{"insectchair", Dictionary()}));
    ASSERT_EQ(signs.size(), 1u);
    EXPECT_EQ(signs[0], "New furniture in your inventory!|Furniture/icontextures/icon-insectchair.png");

    const std::vector<std::string> turn = {"insectchair", "insectbed",     "insecttable", "insectcouch",
                                           "insectlamp",  "insectcabinet", "insectshelf", "insectchair"};
    for (const std::string& next : turn) {
        gs.storage["fireflies"] = 10;
        talk(jack);
        over();
        EXPECT_EQ(gs.inventory.back()[0].as_string(), next);
        EXPECT_EQ(signs.back(), "New furniture in your inventory!|Furniture/images/" + next + ".png");
        EXPECT_EQ(gs.storage["fireflies"].as_int(), 0);
    }
    EXPECT_EQ(statlogs()->genlog["insectfurniture"].as_int(), 9);

    // Full: thirty kinds of things, jars not counted.
    gs.inventory.clear();
    for (int i = 0; i < gs.inventorymax; ++i) gs.inventory.push_back(Array{"thing" + std::to_string(i), Dictionary()});
    gs.inventory.push_back(Array{"flyjar", Dictionary()});
    gs.storage["fireflies"] = 30;
    talk(jack);
    over();
    EXPECT_EQ(notices, (std::vector<std::string>{"inventory-full"}));
    EXPECT_EQ(gs.storage["fireflies"].as_int(), 30) << "nothing taken for nothing given";
    EXPECT_EQ(gs.inventory.size(), 31u);
}

// A conversation whose file is not written yet: a bark waits for it, a quest gives at once,
// Jack trades without his talk; nothing is queued that would find no file.
TEST_F(Characters, AConversationNotWrittenYetHoldsNothingUp) {
    GameState& gs = gamestate();
    NPC::conversationexists = kept;  // the real look into the resources
    ASSERT_FALSE(NPC::conversationexists("nosuchtalk"));
    NPC::conversationexists = [](const std::string& d) { return d != "axelbark1" && d != "dylanponds" && d != "jackgetsflies"; };
    NPC* axel = stand("Axel");
    talk(axel);
    EXPECT_TRUE(said.empty());
    EXPECT_FALSE(has(gs.events, "axelbark1")) << "it comes once written";
    gs.tech = Array{"Dylan"};
    NPC* dylan = stand("Dylan");
    talk(dylan);
    EXPECT_TRUE(has(gs.tech, "megaponds")) << "the quest gives without its talk";
    EXPECT_FALSE(dylan->talking);
    gs.tech.push_back("Jack");
    gs.tech.push_back("fireflies");
    gs.storage["fireflies"] = 10;
    NPC* jack = stand("Jack");
    talk(jack);
    EXPECT_EQ(gs.storage["fireflies"].as_int(), 0);
    EXPECT_EQ(gs.inventory.size(), 1u);
    EXPECT_TRUE(said.empty());
}

// A new game counts its gifts from 0, which is the first gift as much as no count at all.
TEST_F(Characters, ANewGamesFirstGiftIsTheChair) {
    GameState& gs = gamestate();
    gs.tech = Array{"Jack", "fireflies"};
    statlogs()->genlog["insectfurniture"] = 0;
    gs.storage["fireflies"] = 10;
    NPC* jack = stand("Jack");
    EXPECT_TRUE(jack->giveinsectfurniture());
    EXPECT_EQ(gs.inventory.back()[0].as_string(), "insectchair");
    EXPECT_EQ(statlogs()->genlog["insectfurniture"].as_int(), 1);
    EXPECT_FALSE(jack->giveinsectfurniture()) << "no fireflies left";
}

}  // namespace
