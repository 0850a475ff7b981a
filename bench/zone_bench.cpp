// A home zone holding 1,000 placed ponds and plants: the placement test of a carried plant
// (what the drag component runs every physics frame), the physics step that refreshes the
// overlaps it reads, and one frame of the zone drawn in the software target against a plain
// SDL loop drawing the same sprites.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/SceneTree.h"
#include "engine/io/Files.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/Camera2D.h"
#include "engine/render/DrawTree.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "game/app/App.h"
#include "game/core/GameState.h"
#include "game/app/Singletons.h"
#include "game/zones/GridSystem.h"
#include "game/zones/WetlandObject.h"
#include "bench/BenchZone.h"

using namespace miravel;

namespace {

constexpr int kObjects = 1000;
constexpr int kW = 1280, kH = 720;

using bench::lattice;

struct Zone : bench::HomeZone {
    WetlandObject* carried = nullptr;

    Zone() : HomeZone(kW, kH, {2400, 700}, 0.5) {
        // Every kind in turn, one per cell of a 40 x 25 patch around the first grid.
        std::vector<std::string> kinds;
        for (int i = 1; i <= 4; ++i) kinds.push_back("pond" + std::to_string(i));
        for (const char* p : {"berrybush", "reeds", "cattails", "saltbush", "spinifex", "niaouli", "nipa",
                              "rhizophora", "pandan", "berrybush2", "reeds2", "cattails2"})
            kinds.push_back(p);
        for (int i = 0; i < kObjects; ++i) add(kinds[i % kinds.size()], lattice(24 + i % 40, -16 + i / 40), true);
        carried = add("reeds", lattice(44, 2), false);
        carried->objectselected();
        run(30);
    }
};

// The placement test alone, after the carried plant moved one cell and the overlaps were
// refreshed (the drag's physics frame).
void BM_CheckoverlapsWhileDragging1000(benchmark::State& state) {
    Zone zone;
    auto* world = mv::PhysicsWorld2D::for_tree(zone.tree.get());
    int step = 0;
    bool placeable = false;
    for (auto _ : state) {
        zone.carried->set_position(lattice(44 + step % 3, 2 + step % 2));
        ++step;
        world->step();
        const auto t0 = std::chrono::steady_clock::now();
        zone.carried->checkoverlaps();
        const auto t1 = std::chrono::steady_clock::now();
        placeable = zone.carried->placeable;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    benchmark::DoNotOptimize(placeable);
    state.counters["objects"] = kObjects;
}
BENCHMARK(BM_CheckoverlapsWhileDragging1000)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

// The overlap refresh of every area of that zone, once per physics frame.
void BM_PhysicsStepZone1000(benchmark::State& state) {
    Zone zone;
    auto* world = mv::PhysicsWorld2D::for_tree(zone.tree.get());
    for (auto _ : state) world->step();
    state.counters["areas"] = static_cast<double>(world->areas().size());
}
BENCHMARK(BM_PhysicsStepZone1000)->Unit(benchmark::kMillisecond);

// One frame of the zone through the engine's tree drawing. Arg 1: plants sway in the wind as
// they do in the game; 0: still, as the plain loop draws them.
void BM_EngineDrawZone1000(benchmark::State& state) {
    Zone zone;
    if (state.range(0) == 0)
        for (mv::Node* n : zone.wetland->get_children())
            if (auto* s = n->get_node_as<mv::Sprite>("Sprite")) s->set_sway(0);
    auto r = mv::Renderer::create_software(kW, kH);
    for (auto _ : state) {
        mv::draw_tree(*zone.tree, *r, mv::Color(0.4, 0.5, 0.3, 1));
        SDL_RenderFlush(r->sdl());
    }
    state.counters["draw_calls"] = r->draw_calls();
}
BENCHMARK(BM_EngineDrawZone1000)->ArgName("sway")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The same sprites (textures, frames, places, flips) by a plain SDL_RenderCopyExF loop.
void BM_PlainSdlDrawZone1000(benchmark::State& state) {
    Zone zone;
    auto engine = mv::Renderer::create_software(kW, kH);
    mv::draw_tree(*zone.tree, *engine);  // settles the draw order
    bench::plain_sdl_loop(state, kW, kH);
}
BENCHMARK(BM_PlainSdlDrawZone1000)->Unit(benchmark::kMillisecond);

}  // namespace
