// 5,000 textured sprites at 1280x720 on the software target: the engine's tree drawing
// (draw_tree) against a plain SDL loop of SDL_RenderCopyEx over the same sprites.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneTree.h"
#include "engine/render/DrawTree.h"
#include "engine/render/Node2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace {

constexpr int kW = 1280, kH = 720, kSprites = 5000, kSize = 32;

// The top left corner of a sprite in target pixels, and whether it is mirrored left to right. Size
// is not stored, as every sprite is kSize square.
struct Placement {
    float x, y;
    bool flip;
};

// The same spread of sprites for both loops: deterministic, a fifth of them mirrored.
std::vector<Placement> placements() {
    std::vector<Placement> out;
    // The seed is local and fixed, so each call restarts the sequence and both benchmarks get
    // identical places.
    uint32_t s = 12345;
    auto next = [&] {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. Dropping the low 8
        // bits leaves 24, so dividing by 2^24 gives a value from 0 up to but not including 1.
        s = s * 1664525u + 1013904223u;
        return (s >> 8) / double(1 << 24);
    };
    // Subtracting kSize keeps whole sprites on the target: x stays within 1248 and y within 688.
    // Values in braces are evaluated left to right, so x always takes the first number and y the
    // second.
    for (int i = 0; i < kSprites; ++i) out.push_back({float(next() * (kW - kSize)), float(next() * (kH - kSize)), i % 5 == 0});
    return out;
}

// A round, soft-edged picture so alpha blending does real work.
mv::Image sprite_image() {
    mv::Image img(kSize, kSize, mv::Color(0, 0, 0, 0));
    // Centre 16 and radius 15 leave a margin of one pixel for the soft edge.
    img.draw_circle(kSize / 2.0, kSize / 2.0, kSize / 2.0 - 1, mv::Color(0.3, 0.7, 0.4, 1), 0.7);
    // The square sits off centre, so a mirrored sprite really looks different from a plain one.
    img.fill_rect(4, 4, 6, 6, mv::Color(1, 1, 1, 1));
    return img;
}

void BM_EngineDrawTree5000Sprites(benchmark::State& state) {
    auto r = mv::Renderer::create_software(kW, kH);
    mv::SceneTree tree;
    mv::Node* world = tree.set_current_scene(std::make_unique<mv::Node2D>("World"));
    auto tex = mv::Texture::from_image(sprite_image());
    tex->set_filter(state.range(0) != 0);
    for (const Placement& p : placements()) {
        auto* s = world->create_child<mv::Sprite>("S" + std::to_string(world->get_child_count()), tex);
        // Makes the position mean the top left corner, as the destination rectangle does in the
        // plain loop.
        s->set_centered(false);
        s->set_position({p.x, p.y});
        s->set_flip_h(p.flip);
    }
    for (auto _ : state) {
        mv::draw_tree(tree, *r);
        // SDL queues draw commands; flushing makes the software renderer carry them out inside the
        // timed iteration.
        SDL_RenderFlush(r->sdl());
    }
    state.counters["draw_calls"] = r->draw_calls();
    state.counters["sprites"] = kSprites;
}
// Arg: 1 = linear filtering (the engine's default for pictures), 0 = nearest.
BENCHMARK(BM_EngineDrawTree5000Sprites)->ArgName("linear")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_PlainSdlRenderCopyEx5000Sprites(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* ren = SDL_CreateSoftwareRenderer(surface);
    mv::Image img = sprite_image();
    SDL_Surface* src = img.to_surface();
    SDL_Texture* tex = SDL_CreateTextureFromSurface(ren, src);
    // The texture has its own copy of the pixels, so the source surface can go at once.
    SDL_FreeSurface(src);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, state.range(0) ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    auto places = placements();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(ren, 0, 0, 0, 255);
        // Clearing each frame keeps the translucent edges from building up over the previous
        // picture.
        SDL_RenderClear(ren);
        for (const Placement& p : places) {
            SDL_FRect dst{p.x, p.y, float(kSize), float(kSize)};
            SDL_RenderCopyExF(ren, tex, nullptr, &dst, 0.0, nullptr, p.flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        }
        SDL_RenderFlush(ren);
    }
    state.counters["sprites"] = kSprites;
    // Released in reverse order of creation: the texture belongs to the renderer, and the renderer
    // draws into the surface, which must therefore go last.
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(ren);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_PlainSdlRenderCopyEx5000Sprites)->ArgName("linear")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
