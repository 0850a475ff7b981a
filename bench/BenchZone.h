// What the zone benchmarks share: a home zone's skeleton (singletons, the scene's layers, the
// three grids, a camera) with objects made as the spawner makes them, and the yardstick of the
// drawing benchmarks: the sprites the engine drew last (textures, frames, places, flips) copied
// by a plain SDL_RenderCopyExF loop into a software renderer.
#pragma once

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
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
#include "engine/render/Effects.h"
#include "engine/render/Sprite.h"
#include "engine/ui/TextureRect.h"
#include "game/app/App.h"
#include "game/core/GameState.h"
#include "game/app/Singletons.h"
#include "game/zones/GridSystem.h"
#include "game/zones/WetlandObject.h"

namespace miravel::bench {

// Takes whole cell indices, not units: a cell is 60 units wide before the projection, so
// lattice(2, 1) passes {120, 60} to orthoTOdim. Neighbouring indices therefore give neighbouring
// cells.
inline mv::Vector2 lattice(int m, int n) { return GridSystem::orthoTOdim({60.0 * m, 60.0 * n}); }

// The tree owns each node; wetland and camera only borrow theirs and die with it. The clock and
// the singletons are switched for the whole program, so keep one zone alive at a time.
struct HomeZone {
    std::unique_ptr<mv::SceneTree> tree = std::make_unique<mv::SceneTree>();
    mv::Node* wetland = nullptr;
    mv::Camera2D* camera = nullptr;

    HomeZone(int w, int h, mv::Vector2 look, double zoom) {
        mv::Files::set_res_dir(MIRAVEL_RES_DIR);
        mv::Clock::use_simulated(true);
        Singletons::install(*tree);
        register_game_scenes();
        gamestate().location = "home";
        auto game = std::make_unique<mv::Node2D>("Game");
        auto* level = game->create_child<mv::Node2D>("Level");
        auto* bg = level->create_child<mv::Node2D>("BG");
        wetland = level->create_child<mv::YSort>("YSort")->create_child<mv::YSort>("Wetland");
        camera = game->create_child<mv::Camera2D>("Camera");
        // No window or renderer is made here, so the camera gets its view size from w and h.
        camera->set_viewport_size_override({double(w), double(h)});
        camera->set_position(look);
        camera->set_zoom({zoom, zoom});
        camera->make_current();
        // The move hands over ownership but leaves the nodes where they are, so bg, wetland and
        // camera stay valid afterwards.
        tree->set_current_scene(std::move(game));
        mv::PhysicsWorld2D::for_tree(tree.get());
        GridSystem::makezonegrids(bg, "home");
    }
    ~HomeZone() {
        // The reverse of the constructor: the singletons go while the tree they were installed in
        // still exists, and the real clock returns only after the last node is gone.
        Singletons::uninstall();
        tree.reset();
        mv::Clock::use_simulated(false);
    }
    HomeZone(const HomeZone&) = delete;
    HomeZone& operator=(const HomeZone&) = delete;

    // As the spawner makes an object from its record.
    WetlandObject* add(const std::string& type, mv::Vector2 at, bool placed) {
        mv::Dictionary item = gamestate().getItemData(type);
        auto made = mv::SceneRegistry::make(item["objscene"].as_string());
        auto* obj = dynamic_cast<WetlandObject*>(made.get());
        // The type and position are set before add_child, so they are already there when the
        // object enters the tree. obj stays usable after the move because the tree then owns the
        // same node.
        obj->objecttype = type;
        obj->set_position(at);
        wetland->add_child(std::move(made));
        obj->placed = placed;
        obj->harvestable = item["harvestable"].as_bool();
        obj->ripetime = item["ripetime"].as_int();
        obj->setdata(mv::Dictionary{{"state", placed ? "placed" : ""}, {"flip", false}, {"harvesttimer", 3}});
        return obj;
    }
    // Counts frames, not seconds: run(60) is one simulated second.
    void run(int frames) {
        for (int i = 0; i < frames; ++i) tree->advance(1.0 / 60.0);
    }
};

// Runs the benchmark loop: one clear and one copy per sprite of the engine's last draw order;
// with `pictures`, the interface's pictures (TextureRects) count as sprites too.
inline void plain_sdl_loop(benchmark::State& state, int w, int h, bool pictures = false) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* ren = SDL_CreateSoftwareRenderer(surface);
    struct Copy {
        SDL_Texture* tex;
        SDL_Rect src;
        SDL_FRect dst;
        bool flip;
    };
    // Keyed by the engine's texture, so sprites that share a picture share one upload.
    std::map<const mv::Texture*, SDL_Texture*> made;
    std::vector<Copy> copies;
    auto copy = [&](const mv::Texture* t, mv::Rect2 sr, mv::Rect2 lr, const mv::Transform2D& xf, bool flipped) {
        SDL_Texture*& tex = made[t];
        if (!tex) {
            SDL_Surface* src = t->image().to_surface();
            tex = SDL_CreateTextureFromSurface(ren, src);
            SDL_FreeSurface(src);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        }
        // Two opposite corners give the place on screen. If a mirroring transform sends x 0..10 to
        // 50..40, the copy starts at 40, is 10 wide and is flipped; a sprite that is itself
        // flipped cancels that out.
        const mv::Vector2 a = xf.xform(lr.position), b = xf.xform(lr.position + lr.size);
        copies.push_back({tex,
                          {int(sr.position.x), int(sr.position.y), int(sr.size.x), int(sr.size.y)},
                          {float(std::min(a.x, b.x)), float(std::min(a.y, b.y)), float(std::abs(b.x - a.x)),
                           float(std::abs(b.y - a.y))},
                          (a.x > b.x) != flipped});
    };
    // Needs an earlier draw_tree, which leaves this order behind. Copies are pushed in the same
    // order, so overlaps stack as the engine drew them.
    for (mv::CanvasItem* item : mv::last_draw_order()) {
        if (auto* s = dynamic_cast<mv::Sprite*>(item); s && s->get_texture()) {
            copy(s->get_texture().get(), s->get_source_rect(), s->get_rect(), s->get_global_transform_with_canvas(),
                 s->is_flipped_h());
            // Each shown colour mask is one more picture over the same place.
            if (auto* masked = dynamic_cast<mv::MaskSprite*>(s))
                for (const auto& layer : masked->get_layers())
                    if (layer.visible && layer.texture)
                        copy(layer.texture.get(), s->get_source_rect(), s->get_rect(),
                             s->get_global_transform_with_canvas(), s->is_flipped_h());
        } else if (auto* r = dynamic_cast<mv::TextureRect*>(item); pictures && r && r->get_texture()) {
            mv::Rect2 dest, src;
            r->get_draw_rects(dest, src);
            if (dest.has_area() && src.has_area())
                copy(r->get_texture().get(), src, dest, r->get_global_transform_with_canvas(), r->is_flipped_h());
        }
    }
    // Uploads and placements are done by now, so only the clear, the copies and the flush are
    // timed.
    for (auto _ : state) {
        SDL_SetRenderDrawColor(ren, 100, 128, 76, 255);
        SDL_RenderClear(ren);
        for (const Copy& c : copies)
            SDL_RenderCopyExF(ren, c.tex, &c.src, &c.dst, 0.0, nullptr, c.flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        // SDL may queue render commands; without the flush the loop could time the queueing
        // instead of the drawing.
        SDL_RenderFlush(ren);
    }
    // Mask layers count too: a sprite with two shown masks adds three.
    state.counters["sprites"] = static_cast<double>(copies.size());
    // Textures belong to the renderer and the renderer draws into the surface, hence this order.
    for (auto& [t, tex] : made) SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(ren);
    SDL_FreeSurface(surface);
}

}  // namespace miravel::bench
