// An insect sitting on a watered pond for a short while (scene "Wetlands/Insects/insect",
// the pond's child "insect" at its InsectPos). A click catches it into jars; left alone it
// flies off after its life timer. Either ending happens once: the pond's flag, the zone's
// insect count and the jars are settled by whichever comes first.
//
// The kinds and their jars, and `insectroll`, the weighted draw of a kind from a zone's
// four-entry insect mix, which the insect hotel uses too.
#pragma once

#include <string>

#include "engine/core/AnimationPlayer.h"
#include "engine/core/Timer.h"
#include "engine/physics/Area2D.h"
#include "engine/render/Particles.h"
#include "engine/render/Sprite.h"
#include "game/core/HostContracts.h"
#include "game/core/Selectable.h"

namespace miravel {

// The draw of one kind from `mix` (four names in their fixed order, weights adding up to
// 100) for a roll `d` of diceroll(100). "" for a mix that does not hold four entries.
std::string insectroll(const mv::Dictionary& mix, int64_t d);

// The jar a kind is caught into ("fly" -> "flyjar"), "" for none; and back ("" for none).
std::string jarofinsect(const std::string& kind);
std::string insectofjar(const std::string& jar);
// Jars one catch gives.
int jarspercatch(const std::string& kind);

// The little burst of stars of a catch or an eaten jar (a one-shot, started with restart()).
std::unique_ptr<mv::Particles> makestars(std::string name);

class Insect : public mv::Node2D, public IPondInsect, public IInsectSign {
public:
    static constexpr const char* scene = "Wetlands/Insects/insect";
    static constexpr const char* pictures = "Wetlands/Insects/";
    static constexpr double lifetime = 10.0;
    static constexpr double cooldowntime = 0.5;
    static constexpr int framecount = 4;  // two sitting frames, then two flying

    explicit Insect(std::string name = "insect");

    std::string insecttype = "fly";
    mv::Ref<mv::Timer> insecttimer;
    bool freeze = false;

    // ---- IPondInsect
    void spawninsect() override;
    void insecttimerOUT() override;
    // ---- IInsectSign: the catch
    void closeinsect() override;

    // The click area's pointer events (and the pad cursor's made-up press).
    void clickinsect(const mv::InputEvent& ev, int shape = 0);
    void cameraON();
    void cameraOFF();
    void hovereffect();
    void unhovereffect();

    // Caught or leaving: nothing more can happen to it.
    bool ending() const { return ending_; }
    // The pond it sits on (its parent, or above it), when there is one.
    mv::Node* pond() const;

    void ready() override;

    static void register_scene();
    static const Properties& class_properties();
    const Properties& properties() const override { return class_properties(); }

private:
    void clickable(bool on);
    void leavepond();
    void play(const char* anim);
    mv::Task appearing();
    mv::Task caught(std::string kind);
    mv::Task leaving();

    mv::Ref<mv::Sprite> sprite_;
    mv::Ref<mv::AnimationPlayer> animator_;
    mv::Ref<mv::Area2D> area_;
    mv::Ref<mv::Timer> cooldown_;
    mv::Ref<mv::Particles> stars_;
    bool ending_ = false;
    bool left_ = false;  // the pond and the zone count were told
};

}  // namespace miravel
