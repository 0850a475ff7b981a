// Save and load of a late-game state, beside writing the same savedata as plain JSON.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "bench/BenchDirs.h"
#include "engine/core/Clock.h"
#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/io/Files.h"
#include "game/core/GameState.h"
#include "game/app/Singletons.h"
#include "game/zones/Economix.h"
#include "tests/game/HostileSaves.h"

using namespace miravel;

namespace {

// A game state filled for one benchmark. Members are destroyed in reverse order, so the user
// directory outlives the tree and everything done in the destructor.
struct LateGame {
    bench::UserDir dir;
    std::unique_ptr<mv::SceneTree> tree;

    LateGame() {
        tree = std::make_unique<mv::SceneTree>();
        // Must come before gamestate() and economix() are used below, and needs the tree to exist.
        Singletons::install(*tree);
        GameState& gs = gamestate();
        hostile::fill_late_game(gs);
        // Adds 300 numbered keys to each of the three logs, 900 in all; i = 7 stores 7 under
        // "item7", "frog7" and "gen7".
        for (int i = 0; i < 300; ++i) {
            economix().prodlog["item" + std::to_string(i)] = i;
            economix().froglog["frog" + std::to_string(i)] = i;
            economix().genlog["gen" + std::to_string(i)] = i;
        }
    }
    ~LateGame() {
        // The singletons were installed into the tree, so they are uninstalled while it still
        // exists.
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
    // Gives the timed loads a file to read; this one save is not timed.
    gamestate().savegame(false, true);
    for (auto _ : state) benchmark::DoNotOptimize(gamestate().loadgame());
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMillisecond);

// A hand-made save of 160,000 frog records: bounded while decoding, folded in one pass.
void BM_LoadManyFrogs(benchmark::State& state) {
    LateGame g;
    // Sealed once, outside the timing, with the password the game state itself holds, so that
    // loadgame can open the result.
    const std::vector<uint8_t> sealed =
        hostile::seal_any_size(hostile::many_frogs_save(160000), gamestate().save_password);
    const std::string path = gamestate().save_file_path();
    // No save has run in this benchmark, so the folder is made here before the stream opens a file
    // in it.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    mv::ConsoleCapture quiet;
    for (auto _ : state) {
        // Each load starts from the same bytes, whatever the previous one did to the file. The
        // temporary stream closes at the end of this statement, so the data is complete before
        // loadgame reads it; this write is part of the measured time.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(sealed.data()), static_cast<std::streamsize>(sealed.size()));
        benchmark::DoNotOptimize(gamestate().loadgame());
    }
}
BENCHMARK(BM_LoadManyFrogs)->Unit(benchmark::kMillisecond);

void BM_SavedataAsPlainJson(benchmark::State& state) {
    LateGame g;
    const std::string path = g.dir / "plain.json";
    for (auto _ : state) {
        // The savedata is rebuilt in each iteration, so building, printing and writing are all
        // timed.
        std::string text = Variant(gamestate().build_savedata()).dump_json();
        std::ofstream(path, std::ios::trunc) << text;
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_SavedataAsPlainJson)->Unit(benchmark::kMillisecond);

}  // namespace
