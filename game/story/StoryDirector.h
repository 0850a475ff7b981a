// The story director `Game/Gameevents/Storydirector`, step 1 of the ticker's cycle: every
// 2.5 s of play it looks at the objective records, the story flags and the techs and fires
// the next beat of the zone on screen. It keeps no state: each beat is guarded by what it
// records, so it fires once. A beat that waits (for a dialogue, a tutorial page, a timer)
// suspends only its own pass; the pass is a task of this node and ends with it.
#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/core/Task.h"
#include "engine/core/Variant.h"
#include "game/core/TickerContracts.h"

namespace miravel {

class StoryDirector : public mv::Node, public IStoryDirector {
public:
    static constexpr double kFade = 0.2;  // the ticker fades out before a cutscene

    explicit StoryDirector(std::string name = "Storydirector");

    void narrativeevents() override;

    // Whether a pass may run now: not in edit mode, with nothing carried, no settings or help
    // book open, the game in status "game" and the step tutorial (if on) far enough.
    static bool mayrun();

    // The scene of cutscene `n` ("Cutscenes/cutscene<n>", 8 the epilogue) and the flag its
    // first viewing records ("memorable<n>").
    static std::string cutscenescene(int n);

    // What a beat's words do, for the beats and the tests.
    void card(const std::string& name);
    void dialogue(const std::string& name, bool call = false);
    mv::Task cutscene(int n);

    // The node dialogues start from and that fades before a cutscene: the ticker.
    mv::Node* ticker() const;

private:
    mv::Task pass();
};

}  // namespace miravel
