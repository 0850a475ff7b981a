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

// ---- the scene builder against the same scene made by hand: 1 + 10 x (1 + 3) nodes with
// properties, groups, unique names and a connection each.
#include "engine/core/SceneBuilder.h"

namespace {

struct Clicker : mv::Node2D {
    int clicks = 0;
    using mv::Node2D::Node2D;
    void on_click() { ++clicks; }
};

mv::NodeSpec declared_zone() {
    using namespace mv;
    std::vector<NodeSpec> objects;
    for (int i = 0; i < 10; ++i)
        objects.push_back(node<Node2D>("Object").group("object").prop("position", Vector2(i * 10.0, 0)).children(
            node<Node2D>("Picture").prop("modulate:a", 0.5),
            node<Label>("Tag", "pond").prop("position", Vector2(0, -20)),
            node<Node2D>("Click" + std::to_string(i)).unique().on(&Node::ready_signal, [] {})));
    return node<Clicker>("Zone").children(std::move(objects));
}

std::unique_ptr<mv::Node> hand_zone() {
    using namespace mv;
    auto zone = std::make_unique<Clicker>("Zone");
    for (int i = 0; i < 10; ++i) {
        auto* o = zone->create_child<Node2D>("Object");
        o->add_to_group("object");
        o->set_position(Vector2(i * 10.0, 0));
        auto* pic = o->create_child<Node2D>("Picture");
        Color m = pic->get_modulate();
        m.a = 0.5;
        pic->set_modulate(m);
        o->create_child<Label>("Tag", "pond")->set_position(Vector2(0, -20));
        auto* click = o->create_child<Node2D>("Click" + std::to_string(i));
        click->set_unique_name(true);
        click->ready_signal.connect(zone.get(), [] {});
    }
    zone->own_subtree();
    return zone;
}

void BM_BuildScene(benchmark::State& state) {
    const mv::NodeSpec spec = declared_zone();
    const bool declared = state.range(0) != 0;
    for (auto _ : state) {
        auto zone = declared ? spec.build() : hand_zone();
        benchmark::DoNotOptimize(zone.get());
    }
    state.SetItemsProcessed(state.iterations() * 41);
}
BENCHMARK(BM_BuildScene)->Arg(0)->Arg(1)->ArgName("declared")->Unit(benchmark::kMicrosecond);

}  // namespace
