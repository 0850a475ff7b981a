/*
 * Keeps a list of living particles that process() moves and thins out and then tops up while
 * emission is on. set_emitting() resets the emission counters only when going from off to on, and
 * process() paces the spawning by them. draw() derives colour and size from each particle's age,
 * so nothing drawn is stored.
 */
#include "engine/render/Particles.h"

#include <algorithm>
#include <cmath>

namespace mv {

Particles::Particles(std::string name) : Node2D(std::move(name)) {}

void Particles::set_emitting(bool on) {
    if (on && !emitting_) {
        emit_time_ = 0.0;
        spawn_acc_ = 0.0;
        spawned_ = 0;
    }
    emitting_ = on;
    if (on && one_shot && explosiveness >= 1.0) {
        emit_burst(amount);
        spawned_ = amount;
    }
}

void Particles::restart() {
    parts_.clear();
    emitting_ = false;
    set_emitting(true);
}

void Particles::spawn_one() {
    P p;
    double base = std::atan2(direction.y, direction.x);
    double spread = spread_degrees * M_PI / 180.0;
    double a = base + rng_.randf_range(-spread, spread);
    double speed = rng_.randf_range(speed_min, std::max(speed_min, speed_max));
    p.vel = Vector2(std::cos(a), std::sin(a)) * speed;
    p.pos = Vector2(rng_.randf_range(-emission_extents.x, emission_extents.x),
                    rng_.randf_range(-emission_extents.y, emission_extents.y));
    // Never zero, since draw() divides the age by it.
    p.life = std::max(lifetime, 1e-3);
    parts_.push_back(p);
}

void Particles::emit_burst(int count) {
    if (count < 0) count = amount;
    for (int i = 0; i < count; ++i) spawn_one();
}

void Particles::process(double dt) {
    bool had = !parts_.empty() || emitting_;
    for (P& p : parts_) {
        p.age += dt;
        p.vel += gravity * dt;
        p.pos += p.vel * dt;
    }
    // New particles are added after this step, so they keep age 0 and their starting place until
    // the next call.
    std::erase_if(parts_, [](const P& p) { return p.age >= p.life; });

    if (emitting_) {
        emit_time_ += dt;
        double window = std::max(lifetime * (1.0 - std::clamp(explosiveness, 0.0, 1.0)), 1e-6);
        if (one_shot) {
            if (spawned_ < amount) {
                // With amount 16, lifetime 1 and explosiveness 0.5 the window is 0.5 s: at 0.25 s,
                // 8 are due.
                int due = std::min(amount, static_cast<int>(std::ceil(amount * std::min(emit_time_ / window, 1.0))));
                while (spawned_ < due) {
                    spawn_one();
                    ++spawned_;
                }
            }
            if (spawned_ >= amount && emit_time_ >= lifetime) emitting_ = false;
        } else {
            // The fraction carries over: 16 per 2 s at dt 0.1 adds 0.8 a call, so the second call
            // spawns one and keeps 0.6.
            spawn_acc_ += dt * amount / std::max(lifetime, 1e-3);
            while (spawn_acc_ >= 1.0) {
                spawn_one();
                spawn_acc_ -= 1.0;
            }
        }
    }
    // had was taken before the update, so an idle node does not signal again on every call.
    if (had && !emitting_ && parts_.empty()) finished.emit();
}

void Particles::draw(DrawContext& ctx) {
    for (const P& p : parts_) {
        double t = std::clamp(p.age / p.life, 0.0, 1.0);
        Color c = color_start.lerp(color_end, t) * ctx.modulate;
        double s = size_start + (size_end - size_start) * t;
        if (s <= 0 || c.a <= 0) continue;
        if (texture && texture->width() > 0) {
            // Keeps the texture's proportions: 64 x 32 at size 4 is drawn 4 x 2.
            double h = s * texture->height() / texture->width();
            ctx.renderer.draw_texture(*texture, ctx.transform, Rect2(p.pos.x - s / 2, p.pos.y - h / 2, s, h), Rect2(),
                                      c, false, false, ctx.blend);
        } else {
            ctx.renderer.draw_rect(ctx.transform, Rect2(p.pos.x - s / 2, p.pos.y - s / 2, s, s), c, ctx.blend);
        }
    }
}

}  // namespace mv
