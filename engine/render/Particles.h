// Simple particle bursts (dust, splashes, sparkles): particles leave the node with a spread of
// directions and speeds, fall with gravity, fade from one colour to another and die after
// their lifetime. Positions are in the node's local space.
#pragma once

#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Node2D.h"
#include "engine/render/Texture.h"

namespace mv {

class Particles : public Node2D {
public:
    explicit Particles(std::string name = "Particles");

    int amount = 16;
    double lifetime = 1.0;
    bool one_shot = true;
    double explosiveness = 1.0;  // 1: a one-shot spawns everything at once; 0: spread over the lifetime
    Vector2 direction{0, -1};
    double spread_degrees = 45.0;  // half angle around direction
    double speed_min = 60.0, speed_max = 120.0;
    Vector2 gravity{0, 200};
    Vector2 emission_extents;  // particles start in this box (half sizes) around the origin
    Color color_start{1, 1, 1, 1};
    Color color_end{1, 1, 1, 0};
    double size_start = 4.0, size_end = 2.0;  // pixels (square, or the texture's width)
    TextureRef texture;  // null = solid squares

    bool is_emitting() const { return emitting_; }
    // Starting a one-shot emission spawns afresh; turning a continuous one off lets the living
    // particles finish.
    void set_emitting(bool on);
    void restart();  // clears and starts emitting
    void emit_burst(int count = -1);  // spawns `count` (default amount) now
    int alive_count() const { return static_cast<int>(parts_.size()); }
    void set_seed(uint64_t s) { rng_.seed(s); }

    // One-shot emission done and every particle dead.
    Signal<> finished;

    void process(double dt) override;
    void draw(DrawContext& ctx) override;

private:
    struct P {
        Vector2 pos, vel;
        double age = 0, life = 1;
    };
    void spawn_one();

    std::vector<P> parts_;
    Rng rng_{12345};
    bool emitting_ = false;
    double emit_time_ = 0.0;  // since emission started
    double spawn_acc_ = 0.0;
    int spawned_ = 0;
};

}  // namespace mv
