// A zone for the zone events: the real home layers and grids with real ponds (WetlandFixture),
// the ticker `Game/Gameevents` with its `Zoneevents`, and stand-ins that record every start
// for what the zone events reach but that the game does not have yet: the pond insect and the
// weed (under their scene keys), the mole and the crab (group "animal"), the leaves, the
// heron and the tumbleweed (`Game/Level/Pool`).
//
// The draws are scripted: `script` answers each `diceroll(n)` with the next value and
// records the n asked, so a test states both the draws it expects and their results.
#pragma once

#include <string>
#include <vector>

#include "engine/core/SceneTree.h"
#include "game/core/AmbientContracts.h"
#include "game/app/GameEvents.h"
#include "game/core/HostContracts.h"
#include "game/core/Placeable.h"
#include "game/app/ZoneEvents.h"
#include "tests/game/zones/WetlandFixture.h"

namespace miravel::test {

// What the stand-ins were asked, in order: "insect", "weed", "Mole", "leaves:700", ...
inline std::vector<std::string> g_started;

class StandInInsect : public mv::Node2D, public IPondInsect {
public:
    StandInInsect() : mv::Node2D("Insect") {}
    int spawned = 0;
    void spawninsect() override {
        ++spawned;
        g_started.push_back("insect");
    }
    void insecttimerOUT() override {}
};

class StandInWeed : public mv::Node2D, public ISpawnable {
public:
    StandInWeed() : mv::Node2D("Weeds") {}
    void setdata(const mv::Dictionary&) override {}
    void ready() override { g_started.push_back("weed"); }
};

class StandInAnimal : public mv::Node2D, public IGroundAnimal {
public:
    explicit StandInAnimal(const std::string& name) : mv::Node2D(name) { add_to_group("animal"); }
    void kikoo() override { g_started.push_back(name()); }
};

class StandInLeaves : public mv::Node2D, public IDriftingLeaves {
public:
    StandInLeaves() : mv::Node2D("Leaves") { hide(); }
    void launchleaf(int y) override { g_started.push_back("leaves:" + std::to_string(y)); }
};

class StandInHeron : public mv::Node2D, public IHeronFlyover {
public:
    StandInHeron() : mv::Node2D("Heron") { hide(); }
    void flyover(int y) override { g_started.push_back("heron:" + std::to_string(y)); }
};

class StandInTumbleweed : public mv::Node2D, public ITumbleweed {
public:
    StandInTumbleweed() : mv::Node2D("Tumbleweed") { hide(); }
    mv::Vector2 from;
    void launchleaf(mv::Vector2 point) override {
        from = point;
        g_started.push_back("tumbleweed");
    }
};

// A big pond of the heron kind, as far as the zone events see it.
class StandInMegapond : public mv::Node2D, public ISpawnable {
public:
    explicit StandInMegapond(const std::string& type) : mv::Node2D("megapond") { objecttype = type; }
    void setdata(const mv::Dictionary&) override {}
};

class StandInPondHeron : public mv::Node2D, public IPondHeron {
public:
    StandInPondHeron() : mv::Node2D("heron") {}
    void heronappears() override { g_started.push_back("pondheron:" + get_parent()->name()); }
};

// Answers draws from a list; past its end every draw gives its top value (no chance taken).
struct DiceScript {
    std::vector<int> values;
    std::vector<int> asked;
    size_t next = 0;
    int operator()(int n) {
        asked.push_back(n);
        if (next >= values.size()) return n;
        const int v = values[next++];
        EXPECT_LE(v, n) << "a scripted draw above its bound " << n;
        return v;
    }
    void reset(std::vector<int> v = {}) {
        values = std::move(v);
        asked.clear();
        next = 0;
    }
};

class ZoneEventsFixture : public WetlandFixture {
protected:
    static constexpr const char* kStandIns[] = {ZoneEvents::insectscene, ZoneEvents::weedscene};

    void SetUp() override {
        WetlandFixture::SetUp();
        g_started.clear();
        mv::SceneRegistry::add(ZoneEvents::insectscene, [] { return std::make_unique<StandInInsect>(); });
        mv::SceneRegistry::add(ZoneEvents::weedscene, [] { return std::make_unique<StandInWeed>(); });
        mv::Node* game = tree->get_node("Game");
        auto* pool = game->get_node("Level")->create_child<mv::Node2D>("Pool");
        leaves = pool->create_child<StandInLeaves>();
        heron = pool->create_child<StandInHeron>();
        tumbleweed = pool->create_child<StandInTumbleweed>();
        auto* ysort = game->get_node("Level/YSort");
        mole = ysort->create_child<StandInAnimal>("Mole");
        crab = ysort->create_child<StandInAnimal>("Crab");
        ticker = game->create_child<GameEvents>();
        events = ticker->create_child<ZoneEvents>();
        ticker->eventstimer()->stop();  // the tests run the steps themselves
        events->dice = [this](int n) { return script(n); };
        GameState& gs = gamestate();
        gs.dayingame = 2;
        gs.hour = 12;
        gs.gamestatus = "game";
        gs.firefly.connect([] { g_started.push_back("firefly"); });
    }
    void TearDown() override {
        for (const char* key : kStandIns) mv::SceneRegistry::remove(key);
        register_game_scenes();  // the real scenes, where the game has them
        WetlandFixture::TearDown();
    }

    // `count` placed ponds of the home list, watered once their water check has run.
    // `first` numbers them on from earlier ones, each on a spot of its own.
    std::vector<WetlandObject*> makeponds(int count, int first = 0) {
        std::vector<WetlandObject*> made;
        for (int i = first; i < first + count; ++i)
            made.push_back(dynamic_cast<WetlandObject*>(load("pond1", lattice(38 + 3 * (i % 4), -6 + 4 * (i / 4)))));
        run_for(0.3);
        for (WetlandObject* p : made) EXPECT_TRUE(p && p->placed && p->watered);
        return made;
    }

    // The insects sitting on `ponds`.
    static int withinsect(const std::vector<WetlandObject*>& ponds) {
        int n = 0;
        for (WetlandObject* p : ponds) n += p->hasinsect;
        return n;
    }

    // One run of the events of `zone` with these draws.
    void runzone(const std::string& zone, std::vector<int> draws) {
        script.reset(std::move(draws));
        gamestate().location = zone;
        if (zone == "home") events->wetlandevents();
        else if (zone == "billabong") events->bongevents();
        else events->groveevents();
    }

    GameEvents* ticker = nullptr;
    ZoneEvents* events = nullptr;
    DiceScript script;
    StandInLeaves* leaves = nullptr;
    StandInHeron* heron = nullptr;
    StandInTumbleweed* tumbleweed = nullptr;
    StandInAnimal* mole = nullptr;
    StandInAnimal* crab = nullptr;
};

}  // namespace miravel::test
