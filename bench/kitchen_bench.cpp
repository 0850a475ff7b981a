// The home kitchen during its ray, on the software target: the real game scene at home with
// the kitchen panel open over it, the pot filled, the mirrors set so that the ray reaches the
// pot and the cooking stage held (its clock paused), so every frame traces the ray with its
// two ray queries, rolls the ruler's ball, runs the steam and the sparkles and draws it all.
// Beside it, in the same run, a plain SDL loop copies as many pictures (the same textures,
// places and sizes) to a software target of the same size. The goal is at most 1.5 times the
// plain loop. The ray's tracing alone is measured too.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchGame.h"
#include "bench/BenchZone.h"
#include "engine/core/Timer.h"
#include "engine/ui/TextureRect.h"
#include "game/buildings/KitchenPanel.h"
#include "game/buildings/SunRay.h"

using namespace miravel;

namespace {

constexpr int kW = 1280, kH = 720;

struct KitchenUnderTheSun : bench::SoftwareGame {
    KitchenPanel* kitchen = nullptr;

    KitchenUnderTheSun() : SoftwareGame(kW, kH) {
        gamestate().storage["berries"] = 60;
        enter();
        mv::Node* ui = tree->get_node("Game/UI");
        kitchen = dynamic_cast<KitchenPanel*>(ui->add_child(mv::SceneRegistry::make(KitchenPanel::kScene)));
        run(0.5);
        kitchen->_quantity_chosen();
        run(0.6);
        kitchen->selectedtype = "berries";
        kitchen->ingredient_selected = true;
        kitchen->useingredient();
        kitchen->_on_knob_pressed();
        run(1.0);
        const bool steep = kitchen->sundirection < 5;
        kitchen->get_node_as<MirrorSlider>("%mirror1")->set_value(80);
        kitchen->get_node_as<MirrorSlider>("%mirror2")->set_value(steep ? 5 : 40);
        run(0.8);  // the ray is on the pot, the ruler rolls
        if (auto* clock = kitchen->get_node_as<mv::Timer>("clocktimer")) clock->paused = true;
        for (int i = 0; i < 3; ++i) {  // the first draws upload the pictures
            frame();
            draw();
        }
    }
};

void BM_KitchenFrameDuringTheRay(benchmark::State& state) {
    KitchenUnderTheSun k;
    if (!k.kitchen || !k.kitchen->sunraydone || !k.kitchen->cooking) {
        state.SkipWithError("the ray did not reach the pot");
        return;
    }
    for (auto _ : state) {
        k.frame();
        k.draw();
    }
    size_t pictures = 0;
    for (mv::CanvasItem* item : mv::last_draw_order())
        if (auto* r = dynamic_cast<mv::TextureRect*>(item); r && r->get_texture()) ++pictures;
    state.counters["pictures"] = static_cast<double>(pictures);
    state.counters["draw_calls"] = k.screen->draw_calls();
}
BENCHMARK(BM_KitchenFrameDuringTheRay)->Unit(benchmark::kMillisecond);

// The ray's two queries and its polyline, as every physics frame traces them.
void BM_KitchenSunRayTrace(benchmark::State& state) {
    KitchenUnderTheSun k;
    for (auto _ : state) {
        const SunPath path = k.kitchen->sunpath();
        benchmark::DoNotOptimize(path.points.data());
    }
}
BENCHMARK(BM_KitchenSunRayTrace)->Unit(benchmark::kMicrosecond);

// The same pictures, copied by SDL_RenderCopyExF alone.
void BM_PlainSdlKitchenPictures(benchmark::State& state) {
    KitchenUnderTheSun k;
    k.draw();  // settles the draw order
    bench::plain_sdl_loop(state, kW, kH, true);
}
BENCHMARK(BM_PlainSdlKitchenPictures)->Unit(benchmark::kMillisecond);

}  // namespace
