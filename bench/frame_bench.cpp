// One whole frame of a late-game home zone on the software target: the real game scene with
// its HUD up and 1,000 ponds and plants loaded from their records, the view zoomed out over
// them. A frame is what the game loop does: the tree's frame (processing, timers, physics with
// the overlap refresh) and the drawing of everything. Beside it, in the same run, a plain SDL
// loop copies as many sprites (the same pictures, frames, places and flips) to a software
// target of the same size. The goal is at most 1.5 times the plain loop. The furnished zone
// makes 300 of the 1,000 objects pieces of furniture in their colours, with 30 frogs on them.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchGame.h"
#include "bench/BenchZone.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneTree.h"
#include "engine/io/Files.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/DrawTree.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Gui.h"
#include "game/app/App.h"
#include "game/core/GameCamera.h"
#include "game/app/GameScene.h"
#include "game/core/GameState.h"
#include "game/core/Hooks.h"
#include "game/app/NewGame.h"
#include "game/app/Singletons.h"
#include "game/core/HostContracts.h"
#include "game/zones/GridSystem.h"

using namespace miravel;

namespace {

constexpr int kObjects = 1000;
constexpr int kW = 1280, kH = 720;

mv::Vector2 lattice(int m, int n) { return GridSystem::orthoTOdim({60.0 * m, 60.0 * n}); }

struct LateGame : bench::SoftwareGame {
    int frogs = 0;

    // `furnished`: every third object of ten a coloured piece of furniture, and 30 frogs on them.
    explicit LateGame(bool furnished = false) : SoftwareGame(kW, kH) {
        GameState& gs = gamestate();
        // Every kind of the three zones in turn, one per cell of a 40 x 25 patch.
        std::vector<std::string> kinds;
        for (int i = 1; i <= 4; ++i) kinds.push_back("pond" + std::to_string(i));
        for (const char* p : {"berrybush", "reeds", "cattails", "saltbush", "spinifex", "niaouli", "nipa", "rhizophora",
                              "pandan", "berrybush2", "reeds2", "cattails2"})
            kinds.push_back(p);
        // Coloured pieces, frog seats among them, each in colours of its own.
        const char* const pieces[] = {"armchair", "rattanchair", "woodcouch", "kidteepee", "asianchair", "bamboochair",
                                      "rusticbench", "ironchair", "boxcouch", "swing", "palletbed", "birdhouse"};
        for (int i = 0; i < kObjects; ++i) {
            mv::Dictionary objdata{{"state", "placed"}, {"flip", i % 5 == 0}, {"harvesttimer", 3 + i % 7}};
            std::string type = kinds[i % kinds.size()];
            if (furnished && i % 10 < 3) {
                type = pieces[(i / 10 * 3 + i % 10) % std::size(pieces)];
                char c1[8], c2[8], c3[8];
                std::snprintf(c1, sizeof c1, "%02x%02x%02x", (i * 37) % 256, (i * 91) % 256, (i * 53) % 256);
                std::snprintf(c2, sizeof c2, "%02x%02x%02x", 240 - i % 40, 220 - i % 60, 190);
                std::snprintf(c3, sizeof c3, "%02x%02x%02x", 90 + i % 100, 140, 200 - i % 90);
                objdata["data"] = mv::Dictionary{{"mask1", c1}, {"mask2", c2}, {"mask3", c3}};
            }
            gs.homeobj.push_back(mv::Dictionary{{"type", type},
                                                {"position", lattice(24 + i % 40, -16 + i / 40)},
                                                {"ID", "H" + std::to_string(i)},
                                                {"objdata", objdata}});
        }
        enter();
        // The view zoomed out over the patch, as a player looks over a full wetland.
        auto* cam = tree->get_node_as<GameCamera>("Game/Camera");
        cam->setzoom(cam->min_zoom);
        cam->set_position(lattice(44, -4));
        cam->targetpos = cam->pantarget = cam->get_position();
        for (int i = 0; i < 180; ++i) frame();  // the objects stand, the water has spread, the HUD is in
        if (furnished) {
            // Frogs come to the seats, as the ticker lets them one by one.
            for (mv::Node* host : tree->get_nodes_in_group("frogfurniture")) {
                if (frogs >= 30) break;
                if (!host->is_in_group("furniture")) continue;
                if (auto* f = dynamic_cast<IFrog*>(host->get_node("Frog")); f && f->frogspawn()) ++frogs;
            }
            for (int i = 0; i < 90; ++i) frame();  // they have faded in
        }
        // The first draws upload every picture and make the kept copies (about 110 ms, once per
        // zone visit): left out, so a short run measures the frame the player sees from then on.
        for (int i = 0; i < 3; ++i) {
            frame();
            draw();
        }
    }
    size_t objects() const {
        size_t n = 0;
        for (const char* layer : {"Game/Level/YSort/Wetland", "Game/Level/YSort/Furniture"})
            if (mv::Node* w = tree->get_node(layer)) n += w->get_child_count();
        return n;
    }
};

void BM_LateGameHomeFrame(benchmark::State& state) {
    LateGame zone(state.range(0) != 0);
    for (auto _ : state) {
        zone.frame();
        zone.draw();
    }
    size_t sprites = 0;
    for (mv::CanvasItem* item : mv::last_draw_order())
        if (auto* s = dynamic_cast<mv::Sprite*>(item); s && s->get_texture()) ++sprites;
    state.counters["objects"] = static_cast<double>(zone.objects());
    state.counters["sprites"] = static_cast<double>(sprites);
    state.counters["draw_calls"] = zone.screen->draw_calls();
    state.counters["kept_copies"] = static_cast<double>(zone.screen->kept_copies());
    state.counters["kept_MB"] = static_cast<double>(zone.screen->kept_copy_bytes()) / (1 << 20);
    state.counters["areas"] = static_cast<double>(mv::PhysicsWorld2D::for_tree(zone.tree.get())->areas().size());
    state.counters["frogs"] = zone.frogs;
}
BENCHMARK(BM_LateGameHomeFrame)->ArgName("furnished")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The parts of that frame apart: the tree's frame alone, and the drawing alone.
void BM_LateGameHomeFrameParts(benchmark::State& state) {
    LateGame zone;
    const bool drawing = state.range(0) != 0;
    for (auto _ : state) {
        if (drawing) zone.draw();
        else zone.frame();
    }
}
BENCHMARK(BM_LateGameHomeFrameParts)->ArgName("draw")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The sprites the frame draws (every Sprite of its draw order, the same pictures, frames,
// places and flips), copied by SDL_RenderCopyExF alone.
void BM_PlainSdlLateGameSprites(benchmark::State& state) {
    LateGame zone(state.range(0) != 0);
    zone.draw();  // settles the draw order
    bench::plain_sdl_loop(state, kW, kH);
}
BENCHMARK(BM_PlainSdlLateGameSprites)->ArgName("furnished")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
