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
#include "game/core/App.h"
#include "game/core/GameState.h"
#include "game/core/Singletons.h"
#include "game/zones/GridSystem.h"
#include "game/zones/WetlandObject.h"

using namespace miravel;

namespace {

constexpr int kObjects = 1000;
constexpr int kW = 1280, kH = 720;

mv::Vector2 lattice(int m, int n) { return GridSystem::orthoTOdim({60.0 * m, 60.0 * n}); }

struct Zone {
    std::unique_ptr<mv::SceneTree> tree = std::make_unique<mv::SceneTree>();
    mv::Node* wetland = nullptr;
    mv::Camera2D* camera = nullptr;
    WetlandObject* carried = nullptr;

    Zone() {
        mv::Files::set_res_dir(MIRAVEL_RES_DIR);
        mv::Clock::use_simulated(true);
        Singletons::install(*tree);
        register_game_scenes();
        GameState& gs = gamestate();
        gs.location = "home";
        auto game = std::make_unique<mv::Node2D>("Game");
        auto* level = game->create_child<mv::Node2D>("Level");
        auto* bg = level->create_child<mv::Node2D>("BG");
        wetland = level->create_child<mv::YSort>("YSort")->create_child<mv::YSort>("Wetland");
        camera = game->create_child<mv::Camera2D>("Camera");
        camera->set_viewport_size_override({kW, kH});
        camera->set_position({2400, 700});
        camera->set_zoom({0.5, 0.5});
        camera->make_current();
        tree->set_current_scene(std::move(game));
        mv::PhysicsWorld2D::for_tree(tree.get());
        GridSystem::makezonegrids(bg, "home");

        // Every kind in turn, one per cell of a 40 x 25 patch around the first grid.
        std::vector<std::string> kinds;
        for (int i = 1; i <= 4; ++i) kinds.push_back("pond" + std::to_string(i));
        for (const char* p : {"berrybush", "reeds", "cattails", "saltbush", "spinifex", "niaouli", "nipa",
                              "rhizophora", "pandan", "berrybush2", "reeds2", "cattails2"})
            kinds.push_back(p);
        for (int i = 0; i < kObjects; ++i) add(kinds[i % kinds.size()], lattice(24 + i % 40, -16 + i / 40), true);
        carried = add("reeds", lattice(44, 2), false);
        carried->objectselected();
        for (int i = 0; i < 30; ++i) tree->advance(1.0 / 60.0);
    }
    ~Zone() {
        Singletons::uninstall();
        tree.reset();
        mv::Clock::use_simulated(false);
    }

    // As the spawner makes an object from its record.
    WetlandObject* add(const std::string& type, mv::Vector2 at, bool placed) {
        mv::Dictionary item = gamestate().getItemData(type);
        auto made = mv::SceneRegistry::make(item["objscene"].as_string());
        auto* obj = dynamic_cast<WetlandObject*>(made.get());
        obj->objecttype = type;
        obj->set_position(at);
        wetland->add_child(std::move(made));
        obj->placed = placed;
        obj->harvestable = item["harvestable"].as_bool();
        obj->ripetime = item["ripetime"].as_int();
        obj->setdata(mv::Dictionary{{"state", placed ? "placed" : ""}, {"flip", false}, {"harvesttimer", 3}});
        return obj;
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
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* ren = SDL_CreateSoftwareRenderer(surface);
    struct Copy {
        SDL_Texture* tex;
        SDL_Rect src;
        SDL_FRect dst;
        bool flip;
    };
    std::map<const mv::Texture*, SDL_Texture*> made;
    std::vector<Copy> copies;
    for (mv::CanvasItem* item : mv::last_draw_order()) {
        auto* s = dynamic_cast<mv::Sprite*>(item);
        if (!s || !s->get_texture()) continue;
        const mv::Texture* t = s->get_texture().get();
        SDL_Texture*& tex = made[t];
        if (!tex) {
            SDL_Surface* src = t->image().to_surface();
            tex = SDL_CreateTextureFromSurface(ren, src);
            SDL_FreeSurface(src);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        }
        const mv::Rect2 sr = s->get_source_rect();
        const mv::Rect2 lr = s->get_rect();
        const mv::Transform2D xf = s->get_global_transform_with_canvas();
        const mv::Vector2 a = xf.xform(lr.position), b = xf.xform(lr.position + lr.size);
        copies.push_back({tex,
                          {int(sr.position.x), int(sr.position.y), int(sr.size.x), int(sr.size.y)},
                          {float(std::min(a.x, b.x)), float(std::min(a.y, b.y)), float(std::abs(b.x - a.x)),
                           float(std::abs(b.y - a.y))},
                          (a.x > b.x) != s->is_flipped_h()});
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(ren, 100, 128, 76, 255);
        SDL_RenderClear(ren);
        for (const Copy& c : copies)
            SDL_RenderCopyExF(ren, c.tex, &c.src, &c.dst, 0.0, nullptr, c.flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        SDL_RenderFlush(ren);
    }
    state.counters["sprites"] = static_cast<double>(copies.size());
    for (auto& [t, tex] : made) SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(ren);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_PlainSdlDrawZone1000)->Unit(benchmark::kMillisecond);

}  // namespace
