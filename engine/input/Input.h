// The global input state: actions held, just pressed or released this frame, keys,
// mouse, pads, and the pointer's look. Every event enters through parse_input_event,
// which records it and hands it to the scene tree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputMap.h"

struct SDL_Window;
struct SDL_Surface;

namespace mv {

class SceneTree;

enum class MouseMode { Visible, Hidden, Captured, Confined };

enum class CursorShape {
    Arrow,
    Ibeam,
    PointingHand,
    Cross,
    Wait,
    Busy,
    Drag,
    CanDrop,
    Forbidden,
    Vsize,
    Hsize,
    Move,
    Help,
    Count
};

// Two presses of one button close in time and place make a double click.
class DoubleClickDetector {
public:
    static constexpr uint64_t kMaxIntervalMs = 400;
    static constexpr double kMaxDistance = 8.0;
    // True when this press completes a double click; the pair is then used up,
    // so a third quick press starts over.
    bool press(uint64_t time_ms, const Vector2& pos, int button);
    void reset() { has_last_ = false; }

private:
    bool has_last_ = false;
    uint64_t last_ms_ = 0;
    Vector2 last_pos_;
    int last_button_ = 0;
};

class Input {
public:
    // Records the event, then pushes it into the tree (the attached one, else
    // SceneTree::current()). Left presses and touches get double-click detection.
    static void parse_input_event(const InputEvent& ev);
    // Records without pushing (the tree is not involved).
    static void update_state(const InputEvent& ev);

    // "Just" means since the last frame boundary. With a tree the boundary is the
    // end of each advance() (set up on the first event); without one call
    // flush_frame() after each frame.
    static void flush_frame();
    static void attach_tree(SceneTree* tree);  // nullptr: follow SceneTree::current()
    // Forgets every held key, button, action and pad (the map stays). For tests.
    static void reset();

    // ---- actions (unknown names print one line and answer false / 0)
    static bool is_action_pressed(const std::string& action, bool exact_match = false);
    static bool is_action_just_pressed(const std::string& action, bool exact_match = false);
    static bool is_action_just_released(const std::string& action, bool exact_match = false);
    static double get_action_strength(const std::string& action, bool exact_match = false);
    static double get_action_raw_strength(const std::string& action, bool exact_match = false);
    static double get_axis(const std::string& negative, const std::string& positive);
    // Circular dead zone; a negative one uses the mean of the four actions' dead zones.
    static Vector2 get_vector(const std::string& neg_x, const std::string& pos_x, const std::string& neg_y,
                              const std::string& pos_y, double deadzone = -1.0);
    // Holds or lets go of an action from code (no event is pushed).
    static void action_press(const std::string& action, double strength = 1.0);
    static void action_release(const std::string& action);

    // ---- devices
    static bool is_key_pressed(int keycode);
    static bool is_physical_key_pressed(int scancode);
    static bool is_mouse_button_pressed(int button);
    static int get_mouse_button_mask();
    static Vector2 get_mouse_position();  // window pixels, last seen
    static bool is_joy_button_pressed(int device, int button);
    static double get_joy_axis(int device, int axis);
    static std::vector<int> get_connected_joypads();  // ascending
    static std::string get_joy_name(int device);
    // Called by the SDL layer (and tests) when a pad comes or goes; a pad that
    // goes lets go of everything it held.
    static void joy_connection(int device, bool connected, const std::string& name = "");
    static inline Signal<int, bool> joy_connection_changed;  // (device, connected)

    // ---- pointer look; all of it does nothing without a window
    static void set_window(SDL_Window* window);
    static void set_mouse_mode(MouseMode mode);
    static MouseMode get_mouse_mode();
    static void warp_mouse(const Vector2& pos);
    // A picture (loaded with SDL2_image) for one shape, hot spot in picture pixels.
    // False and a console line when the file cannot be read.
    static bool set_custom_mouse_cursor(const std::string& image_path, CursorShape shape = CursorShape::Arrow,
                                        const Vector2& hotspot = {});
    static bool set_custom_mouse_cursor(SDL_Surface* surface, CursorShape shape = CursorShape::Arrow,
                                        const Vector2& hotspot = {});
    static void clear_custom_mouse_cursor(CursorShape shape);
    static bool has_custom_mouse_cursor(CursorShape shape);
    static void set_default_cursor_shape(CursorShape shape);
    static CursorShape get_current_cursor_shape();
};

}  // namespace mv
