// The parts that give a megapond its life: the water lilies (`waterlily`) that show while it
// holds water and now and then send their butterfly up, the butterfly itself, and the heron
// (`heron`) that visits the big reed pond.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Tween.h"

#include "engine/core/Task.h"
#include "engine/render/Node2D.h"
#include "game/core/AmbientContracts.h"

namespace mv {
class Sprite;
}

namespace miravel {

// Frames of `lily1`..`lily3` for each layout (1 to 5); -1 hides that lily.
const int* lilylayout(int layout);

class Butterfly : public mv::Node2D {
public:
    static constexpr double flight = 6.0;  // the "fly" animation

    explicit Butterfly(std::string name = "Butterfly");
    void fly();

private:
    mv::Task flying();
};

class Waterlily : public mv::Node2D {
public:
    // How often the lilies may send the butterfly (the draw decides whether they do).
    static constexpr double butterflyevery = 12.0;

    explicit Waterlily(std::string name = "waterlily");

    bool spawned = false;
    int layout = 0;  // 1 to 5 once laid out

    void spawnlilies();
    void fastfade();
    void butterfly();

    void ready() override;

private:
    bool pondbusy() const;
    void stopfades();
    std::vector<mv::Ref<mv::Tween>> fades_;
};

class PondHeron : public mv::Node2D, public IPondHeron {
public:
    static constexpr double stay = 5.0;  // each half of the visit
    static constexpr double fade = 0.5;

    explicit PondHeron(std::string name = "heron");
    void heronappears() override;
    bool visiting() const { return visiting_; }

    void ready() override;

private:
    mv::Task visit();
    bool visiting_ = false;
};

}  // namespace miravel
