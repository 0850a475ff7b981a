// The game camera `Game/Camera`: pans by drag and keys, zooms by wheel and pinch, keeps the
// view inside the zone's limits and glides to the player marker or a point on request.
// It is the camera's `IViewMover`: `adjustcam(pos)` brings the view there and reports
// `camstable` on arrival.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/core/Tween.h"
#include "engine/render/Camera2D.h"
#include "game/core/BusTypes.h"

namespace miravel {

using mv::Vector2;

class GameCamera : public mv::Camera2D {
public:
    explicit GameCamera(std::string name = "Camera");

    bool dragging = false;
    bool zooming = false;    // a two-finger gesture: no panning, no mouse buttons
    bool adjusting = false;  // a glide is under way
    Vector2 targetpos;
    Vector2 pantarget;
    int panspeed = 6;
    double panlerp = 0.1;
    double min_zoom = 0.5;
    double max_zoom = 1.4;
    double zoom_sensitivity = 5.0;
    double zoom_speed = 0.1;
    std::map<int, Vector2> events;   // fingers down, by index
    std::map<int, Vector2> fingers;  // last position of each finger (touchscreen computers)
    double last_drag_distance = 0.0;

    // The keys only ever move the camera point within this box, whatever the zone.
    static constexpr double keyleft = 200, keyright = 2800, keytop = 100, keybottom = 1900;
    static constexpr double keyspeed = 1200;  // pixels a second

    // Zoom, limits and pan speed for the window, the input mode and the zone.
    void camsettings();
    // The view there at once, within the limits; a glide under way ends there.
    void placeat(Vector2 pos);
    // One glide step toward pos (the player marker when none is given).
    void adjustcam(std::optional<Vector2> pos = std::nullopt);
    // [point] moves there in 0.5 s; [edge] or [edge, force] nudges toward a window edge.
    void cameramove(const CameraMove& move);
    void camdrag(bool dragit);

    // The zoom as one number (both axes move together).
    double zoomlevel() const { return get_zoom().x; }
    void setzoom(double z) { set_zoom(Vector2(z, z)); }
    // The nearest camera point whose view stays inside the limits. When the limits are
    // narrower than the view, the right and top limits win, as when the view is drawn.
    Vector2 clampview(Vector2 point) const;

    // The actions the camera reads, with their default bindings when the map lacks them.
    static void ensure_actions();

    void ready() override;
    void process(double dt) override;
    void unhandled_input(const mv::InputEvent& ev) override;

private:
    void stopglide();
    bool inputallowed() const;
    void phoneinput(const mv::InputEvent& ev);
    void touchscreeninput(const mv::InputEvent& ev);
    void mouseinput(const mv::InputEvent& ev);
    void pinchzoom(double target);
    bool minitutorial() const;
    void connectbus();

    mv::Ref<mv::Tween> move_;
};

}  // namespace miravel
