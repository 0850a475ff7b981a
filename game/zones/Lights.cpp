/*
 * Makes a light follow the in-game clock. ready() draws a period and starts a timer, and each
 * timeout has update() set the energy from strength(), which depends on nothing but the time
 * given.
 */
#include "game/zones/Lights.h"

#include <algorithm>

#include "engine/core/SceneTree.h"
#include "engine/core/Timer.h"
#include "game/core/GameState.h"

namespace miravel {

Lights::Lights(std::string name) : mv::PointLight(std::move(name)) {}

void Lights::register_scene() {
    mv::SceneRegistry::add(scene, [] {
        auto light = std::make_unique<Lights>();
        light->set_texture(mv::Texture::load(glow));
        light->set_radius(96);
        light->set_color(mv::Color(1.0, 0.86, 0.55, 1));
        light->set_energy(0);  // lamps stay dark until the first check says otherwise
        return light;
    });
}

double Lights::strength(int hour, int minutes) {
    const int m = std::clamp(minutes, 0, 59);
    if (hour >= 21 || hour < 5) return 0.6;
    // Falls from 0.60 at 5:00 to 0.01 at 5:59, then to 0 at 6:00.
    if (hour == 5) return (60 - m) / 100.0;
    // Rises from 0 at 20:00 to 0.59 at 20:59, so the change to 0.6 at 21:00 is one more step of
    // 0.01.
    if (hour == 20) return m / 100.0;
    return 0.0;
}

void Lights::ready() {
    // Two chances in four of 1 s, one each of 1/2 and 1/3 s.
    const int n = std::clamp(gamestate().diceroll(3), 1, 3);
    period_ = 1.0 / n;
    auto* timer = create_child<mv::Timer>("Timer");
    timer->wait_time = period_;
    timer->timeout.connect(this, [this] { update(); });
    timer->start();
}

void Lights::update() {
    const GameState& gs = gamestate();
    set_energy(strength(gs.hour, gs.minutes));
}

}  // namespace miravel
