// Save and load of a late-game state, beside writing the same savedata as plain JSON.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "bench/BenchDirs.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneTree.h"
#include "engine/io/Files.h"
#include "game/core/GameState.h"
#include "game/app/Singletons.h"
#include "game/zones/Economix.h"

using namespace miravel;

namespace {

struct LateGame {
    bench::UserDir dir;
    std::unique_ptr<mv::SceneTree> tree;

    LateGame() {
        tree = std::make_unique<mv::SceneTree>();
        Singletons::install(*tree);
        GameState& gs = gamestate();
        const char* types[] = {"pond3", "berrybush2", "reeds", "bench", "woodfloor", "stonewall"};
        Array* zones[] = {&gs.homeobj, &gs.billabongobj, &gs.mangroveobj};
        for (int i = 0; i < 5000; ++i) {
            Dictionary objdata{{"state", i % 3}, {"flip", i % 2 == 0}, {"watered", true}, {"harvesttimer", i % 9},
                               {"ripetime", 8}, {"singleprod", ""}, {"data", Dictionary{}}};
            zones[i % 3]->push_back(Dictionary{{"type", types[i % 6]},
                                               {"position", mv::Vector2(i * 60.0, i * 21.0)},
                                               {"ID", (i % 3 == 0 ? "H" : "W") + std::to_string(i)},
                                               {"objdata", objdata}});
        }
        const char* shapes[] = {"victulus", "doblex", "zebra", "leopard", "smoky", "sparkly", "linea", "zarafa"};
        const char* colours[] = {"banana", "peach", "aqua", "pink", "kiwi", "silver", "cookie", "blush"};
        for (int i = 0; i < 200; ++i)
            gs.knownfrogs.push_back(make_frog(shapes[i % 8], colours[i % 8], colours[(i / 8) % 8],
                                              {true, true, false, true}, "frog" + std::to_string(i)));
        for (int i = 0; i < 300; ++i) {
            gs.events.push_back("storyflag" + std::to_string(i));
            economix().prodlog["item" + std::to_string(i)] = i;
            economix().froglog["frog" + std::to_string(i)] = i;
            economix().genlog["gen" + std::to_string(i)] = i;
        }
    }
    ~LateGame() {
        Singletons::uninstall();
        tree.reset();
    }
};

void BM_SaveGame(benchmark::State& state) {
    LateGame g;
    for (auto _ : state) gamestate().savegame(false, true);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(gamestate().save_file_path()));
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond);

void BM_LoadGame(benchmark::State& state) {
    LateGame g;
    gamestate().savegame(false, true);
    for (auto _ : state) benchmark::DoNotOptimize(gamestate().loadgame());
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMillisecond);

void BM_SavedataAsPlainJson(benchmark::State& state) {
    LateGame g;
    const std::string path = g.dir / "plain.json";
    for (auto _ : state) {
        std::string text = Variant(gamestate().build_savedata()).dump_json();
        std::ofstream(path, std::ios::trunc) << text;
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_SavedataAsPlainJson)->Unit(benchmark::kMillisecond);

}  // namespace
