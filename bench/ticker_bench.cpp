// The production tick over a late game's records: 5,000 across the three zones (crops of
// every kind, dry ones, ponds and furniture), with the HUD's harvest columns absent. Goal:
// well under 1 ms a tick.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchDirs.h"
#include "engine/core/SceneTree.h"
#include "engine/io/Files.h"
#include "game/app/GameEvents.h"
#include "game/core/GameState.h"
#include "game/app/Singletons.h"
#include "game/zones/Economix.h"

using namespace miravel;

namespace {

void BM_ProductionTick_5kRecords(benchmark::State& state) {
    const bench::UserDir dir;
    auto tree = std::make_unique<mv::SceneTree>();
    Singletons::install(*tree);
    GameState& gs = gamestate();
    gs.gamestatus = "loading";  // the ticker's own cycle stands still; the tick is driven here
    economix().wetprodcoeff = 1.6;
    economix().bongprodcoeff = 1.3;
    economix().groveprodcoeff = 1.9;

    const char* home[] = {"berrybush", "berrybush2", "reeds3", "cattails", "pond3", "frogchair"};
    const char* bong[] = {"saltbush", "saltbush2", "spinifex", "niaouli2", "megapond2", "bench"};
    const char* grove[] = {"nipa", "nipa2", "rhizophora", "pandan2", "pond5", "woodfloor"};
    struct Zone { Array* list; const char** types; int count; };
    const Zone zones[] = {{&gs.homeobj, home, 2000}, {&gs.billabongobj, bong, 1500}, {&gs.mangroveobj, grove, 1500}};
    for (const Zone& z : zones) {
        for (int i = 0; i < z.count; ++i) {
            Dictionary objdata{{"state", "placed"}, {"flip", false}};
            if (i % 6 != 5) {  // furniture has no water
                objdata["watered"] = i % 10 != 0;
                objdata["harvesttimer"] = i % 20;
                objdata["ripetime"] = 10 + i % 25;
            }
            z.list->push_back(Dictionary{{"type", z.types[i % 6]},
                                         {"position", mv::Vector2(i * 60.0, i * 21.0)},
                                         {"ID", (z.list == &gs.homeobj ? "H" : "W") + std::to_string(i)},
                                         {"objdata", objdata}});
        }
    }
    auto* ticker = tree->root()->create_child<GameEvents>();
    int64_t harvests = 0;
    gs.harvestready.connect([&harvests](const std::string&, mv::Vector2) { ++harvests; });
    ticker->productionticker();  // records become unshared
    tree->advance(1.0 / 60.0);

    for (auto _ : state) {
        ticker->productionticker();
        state.PauseTiming();
        tree->advance(1.0 / 60.0);  // delivers the tick's harvests
        state.ResumeTiming();
    }
    state.counters["records"] = 5000;
    state.counters["harvests/tick"] =
        benchmark::Counter(static_cast<double>(harvests), benchmark::Counter::kAvgIterations);
    Singletons::uninstall();
    tree.reset();
}
BENCHMARK(BM_ProductionTick_5kRecords)->Unit(benchmark::kMicrosecond);

}  // namespace
