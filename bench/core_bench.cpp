// Frame cost of the scene tree with many processing nodes, timers and tweens,
// and the cost of a signal emission to many listeners.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/SceneTree.h"
#include "engine/core/Signal.h"
#include "engine/core/Timer.h"
#include "engine/core/Tween.h"

using namespace mv;

namespace {

struct Ticker : Node {
    double t = 0.0;
    double level = 0.0;  // tweened
    Ticker() : Node("Ticker") {}
    void process(double dt) override { t += dt; }
};

// 10,000 processing nodes in 100 groups of 100; with `extras`, a tenth of them are
// repeating timers and a tenth carry a looping tween.
void build(SceneTree& tree, bool extras, int* timeouts) {
    for (int g = 0; g < 100; ++g) {
        Node* group = tree.root()->create_child<Node>("Group");
        for (int i = 0; i < 100; ++i) {
            if (extras && i % 10 == 0) {
                auto* t = group->create_child<Timer>();
                t->wait_time = 0.25 + 0.01 * (g % 10);
                t->timeout.connect([timeouts] { ++*timeouts; });
                t->start();
                continue;  // counts as one of the 10,000
            }
            auto* n = group->create_child<Ticker>();
            if (extras && i % 10 == 1) {
                Tween* tw = create_tween(n);
                tw->set_loops(0);
                tw->tween_value(&n->level, 1.0, 0.5, n).set_trans(Tween::Trans::Sine);
                tw->tween_value(&n->level, 0.0, 0.5, n);
            }
        }
    }
}

void BM_AdvanceFrame_10kNodes(benchmark::State& state) {
    SceneTree tree;
    int timeouts = 0;
    build(tree, false, &timeouts);
    tree.advance(1.0 / 60);  // warm the order cache
    for (auto _ : state) tree.advance(1.0 / 60);
    state.counters["nodes"] = 10000;
}
BENCHMARK(BM_AdvanceFrame_10kNodes)->Unit(benchmark::kMicrosecond);

void BM_AdvanceFrame_10kNodes_1kTimers_1kTweens(benchmark::State& state) {
    SceneTree tree;
    int timeouts = 0;
    build(tree, true, &timeouts);
    tree.advance(1.0 / 60);
    for (auto _ : state) tree.advance(1.0 / 60);
    benchmark::DoNotOptimize(timeouts);
    state.counters["timeouts/frame"] = benchmark::Counter(static_cast<double>(timeouts) / static_cast<double>(state.iterations() + 1));
}
BENCHMARK(BM_AdvanceFrame_10kNodes_1kTimers_1kTweens)->Unit(benchmark::kMicrosecond);

void BM_SignalEmit_100Listeners(benchmark::State& state) {
    Signal<int> sig;
    int64_t sum = 0;
    const bool owned = state.range(0) != 0;
    std::vector<std::unique_ptr<Object>> owners;
    for (int i = 0; i < 100; ++i) {
        owners.push_back(std::make_unique<Object>());
        if (owned) sig.connect(owners.back().get(), [&sum](int v) { sum += v; });
        else sig.connect([&sum](int v) { sum += v; });
    }
    for (auto _ : state) {
        sig.emit(1);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_SignalEmit_100Listeners)->Arg(0)->Arg(1)->ArgName("owned");

}  // namespace

// A zone load adds thousands of objects with the same base name under one parent.
static void BM_AddSameNamedChildren(benchmark::State& state) {
    for (auto _ : state) {
        mv::SceneTree tree;
        mv::Node* wetland = tree.root()->create_child<mv::Node>("Wetland");
        for (int i = 0; i < state.range(0); ++i) wetland->create_child<mv::Node>("pond");
        benchmark::DoNotOptimize(wetland->get_child(-1));
    }
}
BENCHMARK(BM_AddSameNamedChildren)->Arg(10000)->Unit(benchmark::kMillisecond);

// ---- named properties: what tweens, animation tracks and the scene builder go through
#include "engine/render/Node2D.h"
#include "engine/ui/Label.h"

namespace {

// A property of the class itself, one of a base three levels up, a sub-property and an
// unknown name (the worst case of a lookup).
void BM_PropertySetGet(benchmark::State& state) {
    mv::Label label("Label");
    const char* names[] = {"text", "visible", "position:x", "no_such_property"};
    const std::string name = names[state.range(0)];
    const mv::Variant value = state.range(0) == 0 ? mv::Variant("hello") : mv::Variant(true);
    for (auto _ : state) {
        bool ok = label.set_property(name, state.range(0) == 2 ? mv::Variant(3.0) : value);
        mv::Variant v = label.get_property(name);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(v);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_PropertySetGet)->DenseRange(0, 3)->ArgName("own_base_sub_unknown");

// 1,000 looping property tweens (position on Node2D, modulate on its CanvasItem base).
void BM_AdvanceFrame_1kPropertyTweens(benchmark::State& state) {
    mv::SceneTree tree;
    for (int i = 0; i < 1000; ++i) {
        auto* n = tree.root()->create_child<mv::Node2D>("Mover");
        mv::Tween* tw = mv::create_tween(n);
        tw->set_loops(0);
        tw->tween_property(n, i % 2 ? "position" : "modulate",
                           i % 2 ? mv::Variant(mv::Vector2(100, 50)) : mv::Variant(mv::Color(1, 1, 1, 0)), 0.5);
        tw->tween_property(n, i % 2 ? "position" : "modulate",
                           i % 2 ? mv::Variant(mv::Vector2(0, 0)) : mv::Variant(mv::Color(1, 1, 1, 1)), 0.5);
    }
    tree.advance(1.0 / 60);
    for (auto _ : state) tree.advance(1.0 / 60);
}
BENCHMARK(BM_AdvanceFrame_1kPropertyTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
