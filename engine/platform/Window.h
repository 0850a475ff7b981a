// Helpers over the SDL window the renderer made. Every function takes the window and
// does nothing when it is null (headless runs).
#pragma once

#include <string>

#include "engine/core/Signal.h"
#include "engine/core/Variant.h"

struct SDL_Window;
union SDL_Event;

namespace mv {

class Window {
public:
    // Window sizes the settings offer.
    static constexpr int kSizes[3][2] = {{1280, 720}, {1920, 1080}, {960, 540}};

    static void set_size(SDL_Window* w, int width, int height);
    static Vector2 get_size(SDL_Window* w);  // (0, 0) without a window
    static void set_fullscreen(SDL_Window* w, bool on);  // desktop-sized borderless fullscreen
    static bool is_fullscreen(SDL_Window* w);
    static void center(SDL_Window* w);  // on the display it is on
    static void set_title(SDL_Window* w, const std::string& title);
    static std::string get_title(SDL_Window* w);
    // Size of the display the window is on (or of the first display without a window).
    static Vector2 get_screen_size(SDL_Window* w);

    // Refresh rate in Hz of the display the window is on (of the first display without a
    // window); 0 when unknown.
    static double refresh_rate(SDL_Window* w);

    // Feed window events here (the main loop does); size changes are announced.
    static void handle_event(const SDL_Event& e);
    static inline Signal<int, int> size_changed;  // (width, height)
};

}  // namespace mv
