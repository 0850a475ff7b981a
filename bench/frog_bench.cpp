// Baking a frog: the masks of a pose painted by the mask sprite in the offscreen view, read
// back and copied into an animated picture, frame by frame, as a world frog or a popup sign
// asks for it. The frames between the steps are counted in (an empty tree's advance).
#include <benchmark/benchmark.h>


#include "bench/BenchDirs.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneTree.h"
#include "engine/io/Files.h"
#include "game/core/GameState.h"
#include "game/app/Singletons.h"
#include "game/frogs/FrogImage.h"

using namespace miravel;

namespace {

struct BakeBench {
    bench::UserDir dir;
    std::unique_ptr<mv::SceneTree> tree;
    FrogSpawner* spawner = nullptr;
    int finished = 0;

    BakeBench() {
        tree = std::make_unique<mv::SceneTree>();
        Singletons::install(*tree);
        mv::Node* scene = tree->set_current_scene(std::make_unique<mv::Node>("Scene"));
        spawner = scene->add_child(std::make_unique<FrogSpawner>());
        spawner->frogfinished.connect(scene, [this] { ++finished; });
    }
    ~BakeBench() {
        Singletons::uninstall();
        tree.reset();
    }
    // One request, and the frames until it is done.
    void bake(const FrogLook& look, int frames, const mv::AnimatedTextureRef& target) {
        const int before = finished;
        spawner->froggen(look, frames, target);
        while (finished == before) tree->advance(1.0 / 60.0);
    }
};

void BM_BakeFrog(benchmark::State& state) {
    BakeBench b;
    const std::string pose = state.range(0) == 1 ? "staticfrog" : "sittingfrog";
    const FrogLook look = FrogLook::of(*make_frog("zarafa", "aqua", "blush"), pose);
    const int frames = FrogLook::framesof(pose);
    auto target = std::make_shared<mv::AnimatedTexture>();
    b.bake(look, frames, target);  // the masks loaded once, as after the first frog of a zone
    for (auto _ : state) {
        b.bake(look, frames, target);
        benchmark::DoNotOptimize(target->get_frame_texture(frames - 1));
    }
    state.SetLabel(pose);
}
BENCHMARK(BM_BakeFrog)->Arg(1)->Arg(3)->ArgName("frames")->Unit(benchmark::kMillisecond);

// The drawing alone: the offscreen view's render of one frame, without the frames around it.
void BM_FrogViewRender(benchmark::State& state) {
    BakeBench b;
    auto target = std::make_shared<mv::AnimatedTexture>();
    b.bake(FrogLook::of(*make_frog("zarafa", "aqua", "blush")), 1, target);
    for (auto _ : state) benchmark::DoNotOptimize(b.spawner->view()->render());
}
BENCHMARK(BM_FrogViewRender)->Unit(benchmark::kMillisecond);

void BM_EmptyTreeFrame(benchmark::State& state) {
    BakeBench b;
    for (auto _ : state) b.tree->advance(1.0 / 60.0);
}
BENCHMARK(BM_EmptyTreeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
