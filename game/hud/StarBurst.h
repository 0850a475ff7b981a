// A one-shot burst of stars: made, played once, and gone a second after it first emits.
#pragma once

#include "engine/render/Particles.h"

namespace miravel {

class StarBurst : public mv::Particles {
public:
    explicit StarBurst(std::string name = "VFX-stars", bool one_shot_node = true);

    // Frees itself 1 s after the first physics frame it emits on; the harvest buttons keep
    // theirs (false) and replay it on every press.
    bool frees_itself = true;

    void ready() override;
    void physics_process(double dt) override;

private:
    bool leaving_ = false;
};

}  // namespace miravel
