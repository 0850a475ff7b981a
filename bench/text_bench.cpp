// One frame of 200 labels whose text does not change: served from the text cache
// against rendered anew every frame (cache off).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/SceneTree.h"
#include "engine/render/CanvasLayer.h"
#include "engine/render/DrawTree.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextCache.h"
#include "engine/ui/Containers.h"
#include "engine/ui/Label.h"

namespace {

using namespace mv;

const char* const kWords[] = {"Miravel", "Marécage", "湿地を守る", "Frösche", "Añadir", "青蛙湿地", "Ação"};

// The renderer is declared before the tree and so is destroyed after it, while the labels are
// still able to rely on it.
struct LabelScene {
    std::unique_ptr<Renderer> renderer = Renderer::create_software(1280, 720);
    SceneTree tree;
    LabelScene() {
        renderer->make_current();
        auto scene = std::make_unique<Node>("Scene");
        auto* layer = scene->create_child<CanvasLayer>("UI", 1);
        auto* grid = layer->create_child<GridContainer>("Grid");
        grid->set_columns(8);
        // The number makes all 200 texts distinct although the words repeat every 7. Sizes cycle
        // through 14, 16 and 18: label 5 takes the sixth word and size 14 + 2 * 2 = 18.
        for (int i = 0; i < 200; ++i) {
            auto* l = grid->create_child<Label>("L", std::string(kWords[i % 7]) + " " + std::to_string(i));
            l->set_font_size(14 + i % 3 * 2);
        }
        tree.set_current_scene(std::move(scene));
    }
    void frame() { draw_tree(tree, *renderer); }
};

void BM_Labels200_Cached(benchmark::State& state) {
    TextCache::get().set_enabled(true);
    // The cache is shared by the whole process, so entries from an earlier benchmark are dropped
    // before this scene fills it.
    TextCache::get().clear();
    LabelScene s;
    s.frame();  // fill the cache
    for (auto _ : state) s.frame();
    // Read after the loop, this shows how many entries the frames left in the cache.
    state.counters["cache_entries"] = static_cast<double>(TextCache::get().size());
}
BENCHMARK(BM_Labels200_Cached)->Unit(benchmark::kMillisecond);

void BM_Labels200_Uncached(benchmark::State& state) {
    LabelScene s;
    TextCache::get().set_enabled(false);
    for (auto _ : state) s.frame();
    // Switched back on because the setting outlives this function and would carry over to later
    // benchmarks.
    TextCache::get().set_enabled(true);
}
BENCHMARK(BM_Labels200_Uncached)->Unit(benchmark::kMillisecond);

// Layout and rasterising alone, without the drawing around them.
void BM_RenderOneLabelText(benchmark::State& state) {
    // Argument 1 measures cache hits, since only the first iteration finds the cleared cache
    // empty; argument 0 lays out and rasterises the text every time.
    TextCache::get().set_enabled(state.range(0) != 0);
    TextCache::get().clear();
    TextRequest r;
    const std::string text = "青蛙湿地を守る Marécage Ação";
    r.text = text;
    for (auto _ : state) benchmark::DoNotOptimize(TextCache::get().render(r).texture.get());
    TextCache::get().set_enabled(true);
}
BENCHMARK(BM_RenderOneLabelText)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
