// `lights`: the glow of a lamp or a building window, bright at night and out by day. Its
// strength follows the in-game hour, checked on a timer whose period is drawn once (1, 1/2 or
// 1/3 s) so the lights of a zone do not all change on the same frame.
#pragma once

#include <string>

#include "engine/render/Effects.h"

namespace miravel {

class Lights : public mv::PointLight {
public:
    static constexpr const char* scene = "Objects/lights";
    static constexpr const char* glow = "UI/light/glow.png";

    explicit Lights(std::string name = "lights");

    // The strength at a time of day: 0.6 at night, fading out over 5:00 to 5:59, off by day,
    // rising over 20:00 to 20:59.
    static double strength(int hour, int minutes);
    double period() const { return period_; }

    void ready() override;
    static void register_scene();

private:
    void update();
    double period_ = 1.0;
};

}  // namespace miravel
