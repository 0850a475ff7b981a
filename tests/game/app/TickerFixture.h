// A game scene for the ticker: the root `Game` with its zone counters, the ticker
// `Game/Gameevents` with a story director and zone events that record their calls, a HUD
// `Game/UI` with the three harvest columns of ten hidden slots, and frog hosts whose frogs
// record each arrival they are asked for.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/render/Node2D.h"
#include "game/app/GameEvents.h"
#include "game/core/HostContracts.h"
#include "game/core/TickerContracts.h"
#include "game/zones/Economix.h"
#include "tests/game/GameFixture.h"

namespace miravel::test {

class TickerGame : public mv::Node2D, public ZoneCounters {
public:
    TickerGame() : mv::Node2D("Game") {}
};

// What ran, in order, with the tree time: "story", "frog", "objectives", "home", "fireflies", ...
struct StepLog {
    std::vector<std::string> steps;
    std::vector<double> times;
    void add(const std::string& s, double t) {
        steps.push_back(s);
        times.push_back(t);
    }
};

class TestDirector : public mv::Node, public IStoryDirector {
public:
    explicit TestDirector(StepLog& log) : mv::Node("Story"), log_(log) {}
    void narrativeevents() override { log_.add("story", get_tree()->time()); }
private:
    StepLog& log_;
};

class TestZoneEvents : public mv::Node, public IZoneEvents {
public:
    explicit TestZoneEvents(StepLog& log) : mv::Node("Zoneevents"), log_(log) {}
    void wetlandevents() override { log_.add("home", get_tree()->time()); }
    void bongevents() override { log_.add("billabong", get_tree()->time()); }
    void groveevents() override { log_.add("mangrove", get_tree()->time()); }
    void fireflyevents() override { log_.add("fireflies", get_tree()->time()); }
private:
    StepLog& log_;
};

class TestSlot : public mv::Node2D, public IHarvestSlot {
public:
    TestSlot() : mv::Node2D("Harvestbutton") { set_visible(false); }
};

class TestHost;

class TestFrog : public mv::Node, public IFrog {
public:
    TestFrog() : mv::Node("Frog") {}
    bool comes = true;  // false: the frog refuses, as on day 1 at a pond
    int asked = 0;
    void Frogtimer_timeout() override {}
    void flipfrog(bool) override {}
    bool frogspawn() override;
};

class TestHost : public mv::Node2D, public IFrogHost {
public:
    TestHost(const std::string& name, bool pond) : mv::Node2D(name) {
        add_to_group("frogfurniture");
        if (pond) add_to_group("ponds");
        frog = create_child<TestFrog>();
    }
    TestFrog* frog = nullptr;
};

inline bool TestFrog::frogspawn() {
    ++asked;
    if (!comes) return false;
    auto* host = dynamic_cast<TestHost*>(get_parent());
    host->frogthere = true;
    gamestate().frogsonscreen.push_back(make_frog("victulus", "banana", "peach"));
    return true;
}

class TickerFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        auto root = std::make_unique<TickerGame>();
        game = root.get();
        auto* ui = game->create_child<mv::Node2D>("UI");
        for (const char* name : {"wetlandgrid", "billabonggrid", "mangrovegrid"}) {
            auto* col = ui->create_child<mv::Node2D>(name);
            col->set_unique_name(true);
            col->set_owner(ui);
            std::vector<TestSlot*>& slots = columns[name];
            for (int i = 0; i < 10; ++i) slots.push_back(col->create_child<TestSlot>());
        }
        ticker = game->create_child<GameEvents>();
        ticker->create_child<TestDirector>(log);
        ticker->create_child<TestZoneEvents>(log);
        tree->set_current_scene(std::move(root));
        gamestate().checkobjectives.connect([this] { log.add("objectives", tree->time()); });
        gamestate().harvestready.connect([this](const std::string& item, Vector2) { harvests.push_back(item); });
        gamestate().auto_harvest.connect([this] { ++autoharvests; });
        gamestate().check_auto_collect.connect([this] { ++autocollects; });
        gamestate().check_accelerate_production.connect([this] { ++boosts; });
    }

    // A crop record as a placed plant leaves it.
    static Variant crop(const std::string& type, double timer, int ripetime, bool watered = true) {
        return Dictionary{{"type", type},
                          {"position", Vector2(0, 0)},
                          {"ID", "H0"},
                          {"objdata", Dictionary{{"state", "placed"}, {"flip", false}, {"watered", watered},
                                                 {"harvesttimer", timer}, {"ripetime", ripetime}}}};
    }
    static double timer_of(const Variant& record) { return record["objdata"]["harvesttimer"].as_float(); }

    // Every slot of a column shown and holding `type` at `quantity`.
    void fill_column(const std::string& column, const std::string& type, int quantity) {
        for (TestSlot* s : columns[column]) {
            s->set_visible(true);
            s->type = type;
            s->quantity = quantity;
        }
    }

    TestHost* host(const std::string& name, bool pond) {
        return game->create_child<TestHost>(name, pond);
    }

    // Production ticks driven by hand: the cycle's own timer stands still.
    void hold_cycle() { ticker->eventstimer()->stop(); }

    // One production tick, then the frame whose physics step delivers its harvests.
    void production_tick() {
        ticker->productionticker();
        tree->advance(1.0 / 60.0);
    }

    TickerGame* game = nullptr;
    GameEvents* ticker = nullptr;
    StepLog log;
    std::map<std::string, std::vector<TestSlot*>> columns;
    std::vector<std::string> harvests;
    int autoharvests = 0;
    int autocollects = 0;
    int boosts = 0;
};

}  // namespace miravel::test
