/*
 * Moves and zooms the game's view. A glide advances one step per adjustcam call, cameramove starts
 * a tween or nudges, and process applies drags and keys each frame. The input handlers set the
 * zoom directly, but for a pan they only write pantarget and dragging, and process closes the
 * distance. targetpos is the goal of a glide and pantarget that of a drag; cameramove and placeat
 * set both, so that no stale goal pulls the view back.
 */
#include "game/core/GameCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/input/Input.h"
#include "engine/input/InputMap.h"
#include "engine/platform/OS.h"
#include "game/core/GameState.h"

namespace miravel {

namespace {

const char* const kSpawnpoint = "Game/Level/YSort/Utilities/Spawnpoint";
const char* const kPlayer = "Game/Level/YSort/Player";

constexpr double kWheelStep = 0.05;
constexpr double kPinchShare = 0.3;  // share of the way to the pinch's zoom per step
constexpr double kMoveSeconds = 0.5;
constexpr double kGlideDone = 0.5;  // px

bool on_nx() { return mv::OS::get_name() == "NX"; }

// Wheel steps add up exactly, so the range checks do not depend on rounding.
double tidy(double zoom) { return std::round(zoom * 1e6) / 1e6; }

std::optional<Vector2> node_position(const mv::SceneTree* tree, const char* path) {
    if (!tree) return std::nullopt;
    auto* n = tree->get_node_as<mv::Node2D>(path);
    if (!n) return std::nullopt;
    return n->get_global_position();
}

}  // namespace

GameCamera::GameCamera(std::string name) : mv::Camera2D(std::move(name)) {}

void GameCamera::ensure_actions() {
    auto& map = mv::InputMap::singleton();
    auto add = [&map](const char* action, const mv::InputEvent& ev) {
        // An action already in the map keeps its bindings, so a key chosen earlier is not replaced
        // by the default.
        if (map.has_action(action)) return;
        map.add_action(action);
        map.action_add_event(action, ev);
    };
    add("leftclick", mv::InputEventMouseButton::make(mv::MOUSE_BUTTON_LEFT, true, {}));
    add("zoom_up", mv::InputEventMouseButton::make(mv::MOUSE_BUTTON_WHEEL_UP, true, {}));
    add("zoom_down", mv::InputEventMouseButton::make(mv::MOUSE_BUTTON_WHEEL_DOWN, true, {}));
    add("camera_up", mv::InputEventKey::make(SDLK_w, true));
    add("camera_down", mv::InputEventKey::make(SDLK_s, true));
    add("camera_left", mv::InputEventKey::make(SDLK_a, true));
    add("camera_right", mv::InputEventKey::make(SDLK_d, true));
}

void GameCamera::ready() {
    ensure_actions();
    set_process_priority(-2);  // before the scene's other per-frame logic
    make_current();
    // The game scene starts before its first zone: the player marker brings the view there.
    if (auto spawn = node_position(get_tree(), kSpawnpoint)) set_position(*spawn);
    targetpos = pantarget = get_position();
    camsettings();
    gamestate().cameranode = this;
    connectbus();
}

// The bus signals the camera answers; kept together so their argument types change in one place.
void GameCamera::connectbus() {
    GameState& gs = gamestate();
    gs.cameramove.connect(this, [this](const CameraMove& move) { cameramove(move); });
    gs.cameradrag.connect(this, [this](bool drag) { camdrag(drag); });
    gs.adjustcam.connect(this, [this] { adjustcam(); });
}

// Later blocks override earlier ones. A window of 2560 by 1440 takes only the first size block:
// zoom 1.1 in a range of 0.9 to 1.8. One of 3840 by 2160 passes through both and leaves them with
// zoom 1.0 in a range of 1.0 to 2.0.
void GameCamera::camsettings() {
    GameState& gs = gamestate();
    const Vector2 window = get_viewport_size();
    setzoom(1.0);
    if (window.x > 2000 || window.y > 1200) {
        panspeed = 2;
        min_zoom = 0.9;
        max_zoom = 1.8;
        setzoom(1.1);
    }
    if (window.x > 3000) {
        panspeed = 2;
        min_zoom = 1.0;
        max_zoom = 2.0;
        setzoom(1.0);
    }
    if (gs.joypadon) {
        mv::Input::set_mouse_mode(mv::MouseMode::Captured);
        set_limits(-600, -400, 3600, 2400);
    } else {
        set_limits(gs.location == "mangrove" ? -400 : -300, -200, 3500, 3400);
    }
    // Relative to the limits just set, so it must follow set_limits: with a pad the bottom goes
    // from 2400 to 2150, without one from 3400 to 3150.
    if (gs.location == "billabong" || gs.location == "mangrove") limit_bottom -= 250;
    if (on_nx()) {
        max_zoom = 1.2;
        setzoom(1.0);
    }
    if (gs.brainvaleversion) {
        setzoom(gs.getstretchvec().x);
        panspeed = 6;
    }
    // Read last, so a saved speed beats the values above; they hold only when the setting is
    // absent or not a finite number.
    if (gs.settings.has("panspeed")) {
        const mv::Variant& speed = gs.settings["panspeed"];
        // Kept to a range a whole number holds, whatever a damaged save says.
        if (speed.is_number() && std::isfinite(speed.as_float()))
            panspeed = static_cast<int>(std::clamp(speed.as_float(), 0.0, 1000.0));
        else mv::print_line("camera: settings panspeed is not a number: " + speed.to_string());
    }
}

Vector2 GameCamera::clampview(Vector2 p) const {
    // Half of what the view shows, in world units: 1280 by 720 at zoom 1 gives 640 by 360, at zoom
    // 2 half of that. With limits of -300 and 3500 across, x at zoom 1 stays between 340 and 2860.
    const Vector2 half = get_viewport_size() / zoomlevel() * 0.5;
    p.x = std::min(std::max(p.x, limit_left + half.x), limit_right - half.x);
    p.y = std::max(std::min(p.y, limit_bottom - half.y), limit_top + half.y);
    return p;
}

// Without pos the marker's place is read anew at each step, so the glide follows a moving marker;
// with no marker the last targetpos stands.
void GameCamera::adjustcam(std::optional<Vector2> pos) {
    if (pos) targetpos = *pos;
    else if (auto player = node_position(get_tree(), kPlayer)) targetpos = *player;
    GameState& gs = gamestate();
    if (dragging) {
        stopglide();
        return;
    }
    adjusting = true;
    targetpos = clampview(targetpos);
    const Vector2 here = get_position();
    if (here.distance_to(targetpos) > kGlideDone) {
        // A tenth of what is left per step: from 100 px away 90 remain, then 81. The steps keep
        // shrinking, so the glide counts as done once within kGlideDone.
        set_position(here.lerp(targetpos, panlerp));
        pantarget = get_position();
        return;
    }
    // Settled before the signal goes out: a listener already sees the status back at "game", and a
    // new glide it starts is not switched off here.
    adjusting = false;
    if (gs.gamestatus == "movecam") gs.gamestatus = "game";
    gs.camstable.emit();
}

void GameCamera::placeat(Vector2 pos) {
    targetpos = pantarget = clampview(pos);
    set_position(targetpos);
}

// Where the view is now is where it stays; whoever waits for the view is not left waiting.
void GameCamera::stopglide() {
    adjusting = false;
    gamestate().camstable.emit();
}

void GameCamera::cameramove(const CameraMove& move) {
    if (move.point) {
        const Vector2 point = *move.point;
        if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
            mv::print_line("cameramove: the point is not a place: " + mv::Variant(point).to_string());
            return;
        }
        // A glide still under way (the one after a zone load) would pull the view back to the
        // player marker: the newer move wins.
        if (adjusting) stopglide();
        // Two tweens on one property would fight over the position.
        if (auto* old = move_.get()) old->kill();
        mv::Tween* tw = mv::create_tween(this);
        tw->tween_property(this, "position", point, kMoveSeconds).set_trans(mv::TweenTrans::Linear);
        move_ = tw;
        targetpos = pantarget = point;
        return;
    }
    Vector2 dir;
    if (move.edge == "top") dir = Vector2(0, -1);
    else if (move.edge == "bottom") dir = Vector2(0, 1);
    else if (move.edge == "left") dir = Vector2(-1, 0);
    else if (move.edge == "right") dir = Vector2(1, 0);
    else {
        mv::print_line("cameramove: unknown edge \"" + move.edge + "\"");
        return;
    }
    // Without a usable force the nudge grows with the zoom, in whole units: 15 at zoom 1.0, 16 at
    // 1.1 (16.5 rounded down).
    double force = std::floor(15.0 * zoomlevel());
    if (move.force) {
        if (std::isfinite(*move.force)) force = *move.force;
        else mv::print_line("cameramove: force is not a number");
    }
    if (adjusting) stopglide();  // a nudge while carrying must not be undone once the carry ends
    set_position(clampview(get_position() + dir * force));
    // Taken from the clamped result, so a nudge against a limit leaves no goal beyond it.
    targetpos = pantarget = get_position();
}

void GameCamera::camdrag(bool dragit) { dragging = dragit; }

void GameCamera::process(double dt) {
    GameState& gs = gamestate();
    const bool movecam = gs.gamestatus == "movecam";
    if (!gs.camdragon && !movecam) return;
    // Stands before the pad check because a movecam glide must run with a pad too. The status
    // check below keeps it from stepping twice in a frame.
    if (movecam && adjusting) adjustcam();
    if (gs.joypadon) return;  // the pad cursor moves the view
    if (gs.gamestatus != "game" && gs.gamestatus != "photocam") return;
    // A release followed by a new press within the frame keeps the new drag.
    if (mv::Input::is_action_just_released("leftclick") && !mv::Input::is_action_pressed("leftclick"))
        dragging = false;
    if (adjusting) adjustcam();
    if (dragging && gs.camdragon) {
        // Capped: past 1 the camera would overshoot its target and swing about it.
        const double weight = std::clamp(panlerp * panspeed / zoomlevel(), 0.0, 1.0);
        // At panspeed 6 and zoom 1.0 the weight is 0.1 * 6 = 0.6 of the way per frame; at zoom 0.5
        // the result 1.2 is cut to 1 and the view lands on pantarget.
        set_position(get_position().lerp(pantarget, weight));
    }
    const Vector2 dir = mv::Input::get_vector("camera_left", "camera_right", "camera_up", "camera_down");
    if (dir.x != 0.0 || dir.y != 0.0) {
        Vector2 p = get_position() + dir * (keyspeed * dt);
        // The box applies only while a key is held: a camera dragged to x 3000 comes back to 2800
        // at the next key step, even one that goes up or down.
        p.x = std::clamp(p.x, keyleft, keyright);
        p.y = std::clamp(p.y, keytop, keybottom);
        set_position(p);
    }
}

bool GameCamera::inputallowed() const {
    const GameState& gs = gamestate();
    return gs.camdragon && (gs.gamestatus == "game" || gs.gamestatus == "photocam") && !gs.joypadon;
}

void GameCamera::unhandled_input(const mv::InputEvent& ev) {
    if (!inputallowed()) return;
    if (gamestate().mobilephone) {
        phoneinput(ev);
        return;
    }
    touchscreeninput(ev);
    mouseinput(ev);
}

bool GameCamera::minitutorial() const {
    const mv::Array& flags = gamestate().tutorial;
    return std::any_of(flags.begin(), flags.end(), [](const mv::Variant& f) {
        return f.as_string() == "minituto-phase1" || f.as_string() == "minituto-phase2";
    });
}

void GameCamera::pinchzoom(double target) {
    target = std::clamp(target, min_zoom, max_zoom);
    // A share of the way to a goal in range cannot leave the range if the zoom starts inside it:
    // zoom 1.0 with target 1.1 becomes 1.03.
    setzoom(zoomlevel() + (target - zoomlevel()) * kPinchShare);
}

void GameCamera::phoneinput(const mv::InputEvent& ev) {
    if (auto* touch = ev.as<mv::InputEventScreenTouch>()) {
        if (touch->pressed) events[touch->index] = touch->position;
        else events.erase(touch->index);
        return;
    }
    auto* drag = ev.as<mv::InputEventScreenDrag>();
    // A finger that went down on a control is not the camera's.
    if (!drag || !events.count(drag->index)) return;
    events[drag->index] = drag->position;
    if (events.size() == 1 && !zooming) {
        pantarget = get_position() - drag->relative * panspeed * zoomlevel();
        dragging = true;
    } else if (events.size() == 2) {
        // Leaves before zooming is set: in these tutorial phases two fingers neither zoom nor pan.
        if (minitutorial()) return;
        zooming = true;
        const double distance = events.begin()->second.distance_to(std::next(events.begin())->second);
        // last_drag_distance moves on only when a step counts, so slow movement adds up: from 200,
        // a distance of 204 does nothing and 206 zooms.
        if (std::abs(distance - last_drag_distance) > zoom_sensitivity) {
            const double factor = distance < last_drag_distance ? 1.0 - zoom_speed : 1.0 + zoom_speed;
            pinchzoom(zoomlevel() * factor);
            last_drag_distance = distance;
        }
    } else {
        // After a pinch, the first drag of the finger that stays down ends here and only clears
        // the flag; the next one pans.
        zooming = false;
    }
}

void GameCamera::touchscreeninput(const mv::InputEvent& ev) {
    if (auto* touch = ev.as<mv::InputEventScreenTouch>()) {
        if (touch->pressed) {
            events[touch->index] = touch->position;
        } else {
            events.erase(touch->index);
            fingers.erase(touch->index);
            zooming = false;
        }
        return;
    }
    auto* drag = ev.as<mv::InputEventScreenDrag>();
    if (!drag) return;
    if (events.size() != 2 || !events.count(drag->index)) {
        zooming = false;
        return;
    }
    fingers[drag->index] = drag->position;
    // Drags alone fill this map, not the touch itself, so both fingers must have moved before
    // there is a distance to measure.
    if (fingers.size() != 2) return;
    zooming = true;
    const double distance = fingers.begin()->second.distance_to(std::next(fingers.begin())->second);
    if (std::abs(distance - last_drag_distance) > zoom_sensitivity) {
        pinchzoom(distance > last_drag_distance ? zoomlevel() * zoom_speed : zoomlevel() / zoom_speed);
        last_drag_distance = distance;
    }
}

void GameCamera::mouseinput(const mv::InputEvent& ev) {
    if (auto* button = ev.as<mv::InputEventMouseButton>()) {
        if (!zooming && !button->is_wheel()) {
            if (ev.is_action_pressed("leftclick") && mv::Input::is_action_pressed("leftclick") && !dragging) {
                dragging = true;
                if (!on_nx()) mv::Input::set_default_cursor_shape(mv::CursorShape::Move);
            } else if (ev.is_action_released("leftclick")) {
                dragging = false;
                if (!on_nx()) mv::Input::set_default_cursor_shape(mv::CursorShape::Arrow);
            }
        }
        if (ev.is_action_pressed("zoom_down")) {
            // Strict, with a whole step to spare: with min_zoom 0.5 the wheel goes from 0.6 to
            // 0.55 and stops there.
            if (zoomlevel() > min_zoom + kWheelStep) setzoom(tidy(zoomlevel() - kWheelStep));
        } else if (ev.is_action_pressed("zoom_up")) {
            if (zoomlevel() < max_zoom - kWheelStep) setzoom(tidy(zoomlevel() + kWheelStep));
        }
        return;
    }
    if (auto* motion = ev.as<mv::InputEventMouseMotion>()) {
        // The goal lies opposite to the motion, so the scene follows the pointer: 10 px to the
        // right at panspeed 6 and zoom 1.0 puts pantarget 60 to the left, of which process covers
        // 36 in one frame. The zoom factor cancels the division in process as long as the weight
        // there is not capped.
        if (dragging) pantarget = get_position() - motion->relative * panspeed * zoomlevel();
    }
}

}  // namespace miravel
