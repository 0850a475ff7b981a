/*
 * Passes calls on to an SDL window or the display it is on, with guards for a null window and for
 * failed display queries. Resizes travel the other way, from SDL events through handle_event() to
 * the size_changed signal.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include "engine/core/Console.h"

namespace mv {

void Window::set_size(SDL_Window* w, int width, int height) {
    if (!w) return;
    if (width <= 0 || height <= 0) {
        print_line("window: bad size " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    SDL_SetWindowSize(w, width, height);
}

Vector2 Window::get_size(SDL_Window* w) {
    if (!w) return {};
    int width = 0, height = 0;
    SDL_GetWindowSize(w, &width, &height);
    return Vector2(width, height);
}

void Window::set_fullscreen(SDL_Window* w, bool on) {
    if (!w) return;
    if (SDL_SetWindowFullscreen(w, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        print_line(std::string("window: fullscreen failed: ") + SDL_GetError());
}

bool Window::is_fullscreen(SDL_Window* w) {
    // SDL's desktop fullscreen flag contains the plain fullscreen bit, so a nonzero result covers
    // both modes.
    return w && (SDL_GetWindowFlags(w) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void Window::center(SDL_Window* w) {
    if (!w) return;
    int display = SDL_GetWindowDisplayIndex(w);
    // SDL answers a negative index on failure; the first display stands in.
    if (display < 0) display = 0;
    SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
}

void Window::set_title(SDL_Window* w, const std::string& title) {
    if (w) SDL_SetWindowTitle(w, title.c_str());
}

std::string Window::get_title(SDL_Window* w) {
    if (!w) return "";
    const char* t = SDL_GetWindowTitle(w);
    return t ? t : "";
}

Vector2 Window::get_screen_size(SDL_Window* w) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return {};
    int display = w ? SDL_GetWindowDisplayIndex(w) : 0;
    SDL_Rect r;
    // The index is tested first, and r is read only once SDL has filled it.
    if (display < 0 || SDL_GetDisplayBounds(display, &r) != 0) return {};
    return Vector2(r.w, r.h);
}

double Window::refresh_rate(SDL_Window* w) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return 0.0;
    int display = w ? SDL_GetWindowDisplayIndex(w) : 0;
    SDL_DisplayMode mode;
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0.0;
    // SDL reports 0 for an unspecified rate, the same value as the failures above, and FramePacer
    // turns it into its fallback.
    return mode.refresh_rate;
}

void Window::handle_event(const SDL_Event& e) {
    if (e.type != SDL_WINDOWEVENT) return;
    // SDL sends SIZE_CHANGED for resizes made by the program as well as by the user, so set_size()
    // is announced too.
    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) size_changed.emit(e.window.data1, e.window.data2);
}

}  // namespace mv
