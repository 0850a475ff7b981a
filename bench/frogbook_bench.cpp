// The frog book on the software target at 1280 x 720: a page of 144 known frogs filled in
// after its tab is pressed (how many frames, the fill time at 60 frames a second, the worst
// frame's work: advance and draw), beside a frame of the book with nothing to fill.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "bench/BenchDirs.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneTree.h"
#include "engine/io/Translation.h"
#include "engine/render/DrawTree.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Control.h"
#include "game/app/App.h"
#include "game/app/Singletons.h"
#include "game/core/GameState.h"
#include "game/frogs/Vurezado.h"

using namespace miravel;

namespace {

constexpr int kW = 1280, kH = 720;

struct Book {
    bench::UserDir dir;
    std::unique_ptr<mv::SceneTree> tree = std::make_unique<mv::SceneTree>();
    std::unique_ptr<mv::Renderer> screen = mv::Renderer::create_software(kW, kH);
    Vurezado* book = nullptr;

    Book() {
        mv::Clock::use_simulated(true);
        Singletons::install(*tree);
        register_game_scenes();
        mv::translations().load_res_folder("UI/translations");
        mv::Control::set_viewport_size({double(kW), double(kH)});
        GameState& gs = gamestate();
        std::vector<std::string> colours;
        for (const auto& [id, hex] : gs.frogcolors) colours.push_back(id);
        // 144 tamed frogs: every leopard and zebra, and 16 hoppers.
        for (const char* s : {"leopard", "zebra", "victulus"})
            for (int i = 0; i < (std::string(s) == "victulus" ? 16 : 64); ++i)
                gs.knownfrogs.push_back(make_frog(s, colours[i % 8], colours[i / 8], {true, true, true, true}));
        gs.fillvurezado();
        auto game = std::make_unique<mv::Node>("Game");
        auto* ui = game->create_child<mv::Control>("UI");
        ui->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
        tree->set_current_scene(std::move(game));
        auto made = mv::SceneRegistry::make(Vurezado::kScene);
        book = dynamic_cast<Vurezado*>(made.get());
        ui->add_child(std::move(made));
        for (int i = 0; i < 60; ++i) frame();  // the dashboard filled
    }
    ~Book() {
        Singletons::uninstall();
        tree.reset();
        mv::Control::clear_viewport_size();
        mv::Clock::use_simulated(false);
    }
    // One frame's work as the program does it: advance, draw, notify; its milliseconds.
    double frame() {
        const auto t0 = std::chrono::steady_clock::now();
        tree->advance(1.0 / 60.0);
        mv::draw_tree(*tree, *screen, mv::Color(0, 0, 0, 1));
        SDL_RenderFlush(screen->sdl());
        tree->notify_frame_drawn();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
};

// From the press of the tamed tab until the last of the 144 cells is drawn and grown.
void BM_FrogBookFillsAPageOf144Frogs(benchmark::State& state) {
    Book b;
    double worst = 0;
    int frames = 0;
    for (auto _ : state) {
        b.book->opendashboard();
        for (int i = 0; i < 12; ++i) b.frame();
        b.book->shapechoice_pressed("tamed");
        frames = 0;
        while (b.book->updatingfrogs && frames < 600) {
            worst = std::max(worst, b.frame());
            ++frames;
        }
        for (int i = 0; i < 10; ++i) worst = std::max(worst, b.frame());  // the last cells grow
    }
    state.counters["cells"] = b.book->pagesize();
    state.counters["fill_frames"] = frames;
    state.counters["fill_s_at_60fps"] = frames / 60.0;
    state.counters["worst_frame_ms"] = worst;
}
BENCHMARK(BM_FrogBookFillsAPageOf144Frogs)->Unit(benchmark::kMillisecond)->Iterations(5);

// A frame of the book on its dashboard, nothing to fill.
void BM_FrogBookFrameWithNothingToFill(benchmark::State& state) {
    Book b;
    double worst = 0;
    for (auto _ : state) worst = std::max(worst, b.frame());
    state.counters["worst_frame_ms"] = worst;
}
BENCHMARK(BM_FrogBookFrameWithNothingToFill)->Unit(benchmark::kMillisecond);

// A frame of the book showing its full page of 144 frogs, once filled.
void BM_FrogBookFrameOfAFullPage(benchmark::State& state) {
    Book b;
    b.book->shapechoice_pressed("tamed");
    for (int i = 0; i < 120; ++i) b.frame();
    double worst = 0;
    for (auto _ : state) worst = std::max(worst, b.frame());
    state.counters["cells"] = b.book->pagesize();
    state.counters["worst_frame_ms"] = worst;
}
BENCHMARK(BM_FrogBookFrameOfAFullPage)->Unit(benchmark::kMillisecond);

}  // namespace
