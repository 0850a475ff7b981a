// The pointer's look: mode, warping and custom pictures per shape. Pictures are kept
// as surfaces so they can be set before the window exists; SDL cursors are made
// from them once there is a window.
#include <SDL.h>
#include <SDL_image.h>

#include <array>

#include "engine/core/Console.h"
#include "engine/input/Input.h"

namespace mv {

namespace {

// Shapes are cast straight to array indexes, so Count has to stay above every real shape value.
constexpr size_t kShapes = static_cast<size_t>(CursorShape::Count);

// pictures holds surfaces owned here. custom and system are filled on first need, and a custom
// cursor exists only alongside the picture it was made from.
struct CursorState {
    SDL_Window* window = nullptr;
    MouseMode mode = MouseMode::Visible;
    CursorShape shape = CursorShape::Arrow;
    std::array<SDL_Surface*, kShapes> pictures{};
    std::array<Vector2, kShapes> hotspots{};
    std::array<SDL_Cursor*, kShapes> custom{};
    std::array<SDL_Cursor*, kShapes> system{};
};

CursorState& cs() {
    static CursorState s;
    return s;
}

// Guards the SDL window and cursor calls: without a window, settings are only stored.
bool have_window() { return cs().window != nullptr && SDL_WasInit(SDL_INIT_VIDEO) != 0; }

// Several shapes share one system cursor, and those not listed get the arrow.
SDL_SystemCursor system_cursor_for(CursorShape shape) {
    switch (shape) {
        case CursorShape::Ibeam: return SDL_SYSTEM_CURSOR_IBEAM;
        case CursorShape::PointingHand: return SDL_SYSTEM_CURSOR_HAND;
        case CursorShape::Cross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
        case CursorShape::Wait: return SDL_SYSTEM_CURSOR_WAIT;
        case CursorShape::Busy: return SDL_SYSTEM_CURSOR_WAITARROW;
        case CursorShape::Drag: return SDL_SYSTEM_CURSOR_SIZEALL;
        case CursorShape::CanDrop: return SDL_SYSTEM_CURSOR_HAND;
        case CursorShape::Forbidden: return SDL_SYSTEM_CURSOR_NO;
        case CursorShape::Vsize: return SDL_SYSTEM_CURSOR_SIZENS;
        case CursorShape::Hsize: return SDL_SYSTEM_CURSOR_SIZEWE;
        case CursorShape::Move: return SDL_SYSTEM_CURSOR_SIZEALL;
        default: return SDL_SYSTEM_CURSOR_ARROW;
    }
}

void apply_shape() {
    if (!have_window()) return;
    CursorState& s = cs();
    size_t i = static_cast<size_t>(s.shape);
    // Built once and then reused. If SDL fails, the slot stays null, so the system cursor steps in
    // below and the next call tries again.
    if (s.pictures[i] && !s.custom[i]) {
        s.custom[i] = SDL_CreateColorCursor(s.pictures[i], static_cast<int>(s.hotspots[i].x),
                                            static_cast<int>(s.hotspots[i].y));
        if (!s.custom[i]) print_line(std::string("cursor: ") + SDL_GetError());
    }
    SDL_Cursor* c = s.custom[i];
    if (!c) {
        if (!s.system[i]) s.system[i] = SDL_CreateSystemCursor(system_cursor_for(s.shape));
        c = s.system[i];
    }
    if (c) SDL_SetCursor(c);
}

// Sets all three SDL switches on each call, so nothing lingers from the previous mode. Captured
// uses relative motion with a hidden cursor, Confined grabs the window but keeps the cursor
// visible.
void apply_mode() {
    if (!have_window()) return;
    CursorState& s = cs();
    bool captured = s.mode == MouseMode::Captured;
    SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowGrab(s.window, s.mode == MouseMode::Confined ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(s.mode == MouseMode::Visible || s.mode == MouseMode::Confined ? SDL_ENABLE : SDL_DISABLE);
}

// Removes both cursor and picture, since a leftover cursor would keep apply_shape() from building
// the new one. Callers reapply the shape if it is the current one.
void drop_custom(size_t i) {
    CursorState& s = cs();
    if (s.custom[i]) {
        // Never free the cursor in use; fall back to the system one first.
        if (SDL_GetCursor() == s.custom[i]) SDL_SetCursor(SDL_GetDefaultCursor());
        SDL_FreeCursor(s.custom[i]);
        s.custom[i] = nullptr;
    }
    if (s.pictures[i]) {
        SDL_FreeSurface(s.pictures[i]);
        s.pictures[i] = nullptr;
    }
}

}  // namespace

// Mode and shape chosen before the window existed take effect here, so both are applied after the
// pointer is stored.
void Input::set_window(SDL_Window* window) {
    cs().window = window;
    apply_mode();
    apply_shape();
}

void Input::set_mouse_mode(MouseMode mode) {
    cs().mode = mode;
    apply_mode();
}

MouseMode Input::get_mouse_mode() { return cs().mode; }

// Takes window coordinates and cuts off fractions: (10.9, 4.2) goes to (10, 4). Without a window
// the request is dropped, not remembered.
void Input::warp_mouse(const Vector2& pos) {
    if (!have_window()) return;
    SDL_WarpMouseInWindow(cs().window, static_cast<int>(pos.x), static_cast<int>(pos.y));
}

bool Input::set_custom_mouse_cursor(const std::string& image_path, CursorShape shape, const Vector2& hotspot) {
    SDL_Surface* surf = IMG_Load(image_path.c_str());
    if (!surf) {
        print_line("cursor: cannot read " + image_path + ": " + IMG_GetError());
        return false;
    }
    bool ok = set_custom_mouse_cursor(surf, shape, hotspot);
    // The surface overload keeps its own converted copy, so this one is freed whether or not it
    // succeeded.
    SDL_FreeSurface(surf);
    return ok;
}

bool Input::set_custom_mouse_cursor(SDL_Surface* surface, CursorShape shape, const Vector2& hotspot) {
    size_t i = static_cast<size_t>(shape);
    if (!surface || i >= kShapes) {
        print_line("cursor: no picture given");
        return false;
    }
    // The hot spot must lie on a pixel of the picture: at a width of 32, x = 31 passes and 32
    // fails.
    if (hotspot.x < 0 || hotspot.y < 0 || hotspot.x >= surface->w || hotspot.y >= surface->h) {
        print_line("cursor: hot spot outside the picture");
        return false;
    }
    // The caller keeps its surface. Copying before drop_custom() means a failed conversion leaves
    // the old picture in place.
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!copy) {
        print_line(std::string("cursor: ") + SDL_GetError());
        return false;
    }
    drop_custom(i);
    cs().pictures[i] = copy;
    cs().hotspots[i] = hotspot;
    // Other shapes need no work now; their cursor is built when they are next selected.
    if (cs().shape == shape) apply_shape();
    return true;
}

void Input::clear_custom_mouse_cursor(CursorShape shape) {
    size_t i = static_cast<size_t>(shape);
    if (i >= kShapes) return;
    drop_custom(i);
    // With the picture gone, this brings back the system cursor for the shape.
    if (cs().shape == shape) apply_shape();
}

bool Input::has_custom_mouse_cursor(CursorShape shape) {
    size_t i = static_cast<size_t>(shape);
    // Answers for the stored picture, so it can be true before any SDL cursor has been built from
    // it.
    return i < kShapes && cs().pictures[i] != nullptr;
}

void Input::set_default_cursor_shape(CursorShape shape) {
    // apply_shape() indexes its arrays with the stored shape unchecked, so a value out of range
    // must be stopped here.
    if (static_cast<size_t>(shape) >= kShapes) return;
    cs().shape = shape;
    apply_shape();
}

CursorShape Input::get_current_cursor_shape() { return cs().shape; }

}  // namespace mv
