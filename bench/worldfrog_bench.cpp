// One frame of a home zone with 30 frogs on their ponds, drawn in the software target, against
// the plain SDL loop copying as many sprites.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchZone.h"
#include "engine/render/DrawTree.h"
#include "engine/render/Renderer.h"
#include "game/core/GameState.h"
#include "game/frogs/WorldFrog.h"

using namespace miravel;

namespace {

constexpr int kFrogs = 30;
constexpr int kW = 1280, kH = 720;

using bench::lattice;

struct FrogZone : bench::HomeZone {
    FrogZone() : HomeZone(kW, kH, lattice(32, 4) + mv::Vector2(0, -40), 1.0) {
        gamestate().dayingame = 3;  // ponds take frogs
        // Thirty ponds in a block on screen, each seating a frog.
        for (int i = 0; i < kFrogs; ++i) add("pond1", lattice(27 + (i % 6) * 2, -2 + (i / 6) * 3), true);
        run(30);
        for (mv::Node* n : tree->get_nodes_in_group("frogs"))
            if (auto* f = dynamic_cast<WorldFrog*>(n))
                for (int tries = 0; tries < 50 && !f->frogspawn(); ++tries) {}
        run(60);  // arrived and faded in
    }
    int present() const { return static_cast<int>(gamestate().frogsonscreen.size()); }
};

void BM_EngineDrawHomeWith30Frogs(benchmark::State& state) {
    FrogZone zone;
    auto r = mv::Renderer::create_software(kW, kH);
    for (auto _ : state) {
        zone.tree->advance(1.0 / 60.0);  // the frogs breathe: their frames change
        mv::draw_tree(*zone.tree, *r, mv::Color(0.4, 0.5, 0.3, 1));
        SDL_RenderFlush(r->sdl());
    }
    state.counters["frogs"] = zone.present();
    state.counters["draw_calls"] = r->draw_calls();
}
BENCHMARK(BM_EngineDrawHomeWith30Frogs)->Unit(benchmark::kMillisecond);

void BM_PlainSdlDrawHomeWith30Frogs(benchmark::State& state) {
    FrogZone zone;
    auto engine = mv::Renderer::create_software(kW, kH);
    mv::draw_tree(*zone.tree, *engine);  // settles the draw order
    bench::plain_sdl_loop(state, kW, kH);
    state.counters["frogs"] = zone.present();
}
BENCHMARK(BM_PlainSdlDrawHomeWith30Frogs)->Unit(benchmark::kMillisecond);

}  // namespace
