// The least a window can cost on this machine: each frame clears, copies one full-window picture
// and presents, with the same renderer flags as the game. scripts/window-cost.sh runs it beside
// the game under the same X server to tell the game's own drawing cost from the driver's floor.
//   miravel_plainwindow [--seconds S] [--size WxH]     prints the frames drawn a second at exit
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    double seconds = 10.0;
    int w = 1280, h = 720;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
        else if (std::strcmp(argv[i], "--size") == 0) std::sscanf(argv[i + 1], "%dx%d", &w, &h);
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "plainwindow: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* win = SDL_CreateWindow("Plain window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                       SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    SDL_Renderer* ren = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                                                              SDL_RENDERER_PRESENTVSYNC)
                            : nullptr;
    if (!ren) {
        std::fprintf(stderr, "plainwindow: %s\n", SDL_GetError());
        return 1;
    }
    // A picture with colour everywhere, so nothing can skip the copy.
    std::vector<Uint32> px(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[size_t(y) * size_t(w) + size_t(x)] = 0xff000000u | Uint32(x & 255) << 16 | Uint32(y & 255) << 8 | Uint32((x ^ y) & 255);
    SDL_Texture* tex = SDL_CreateTexture(ren, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    SDL_UpdateTexture(tex, nullptr, px.data(), w * 4);
    const Uint64 start = SDL_GetPerformanceCounter(), freq = SDL_GetPerformanceFrequency();
    long frames = 0;
    for (bool run = true; run;) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) run = false;
        SDL_SetRenderDrawColor(ren, 0, 0, 0, 255);
        SDL_RenderClear(ren);
        SDL_RenderCopy(ren, tex, nullptr, nullptr);
        SDL_RenderPresent(ren);
        ++frames;
        if (double(SDL_GetPerformanceCounter() - start) / double(freq) >= seconds) run = false;
    }
    const double took = double(SDL_GetPerformanceCounter() - start) / double(freq);
    std::printf("plainwindow: %ld frames in %.2f s, %.1f a second\n", frames, took, frames / took);
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(ren);
    SDL_DestroyWindow(win);
    SDL_Quit();
    return 0;
}
