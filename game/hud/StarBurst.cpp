/*
 * Sets up the star particles and, when frees_itself is true, starts a one-second countdown on the
 * first emitting frame, long enough for the 0.55 s lifetime to run out first.
 */
#include "game/hud/StarBurst.h"

#include "engine/core/Task.h"
#include "engine/render/Texture.h"

namespace miravel {

namespace {
mv::Task free_later(StarBurst* self) {
    co_await mv::wait(1.0);
    self->queue_free();
}
}  // namespace

StarBurst::StarBurst(std::string name, bool one_shot_node) : mv::Particles(std::move(name)), frees_itself(one_shot_node) {
    amount = 14;
    lifetime = 0.55;
    one_shot = true;
    explosiveness = 1.0;
    direction = {0, -1};
    spread_degrees = 180.0;
    speed_min = 70.0;
    speed_max = 150.0;
    gravity = {0, 160};
    color_start = mv::Color(1, 1, 1, 1);
    color_end = mv::Color(1, 0.95, 0.7, 0);
    size_start = 22.0;
    size_end = 8.0;
}

void StarBurst::ready() {
    // A texture assigned before ready is kept.
    if (!texture) texture = mv::Texture::load("UI/hud/star.png");
}

void StarBurst::physics_process(double /*dt*/) {
    if (!frees_itself || leaving_ || !is_emitting()) return;
    // Emission spans several frames; the flag keeps the countdown to one.
    leaving_ = true;
    start(free_later(this));
}

}  // namespace miravel
