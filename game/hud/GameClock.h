// The HUD's clock `Game/UI/%Time`: the game's hours and minutes, run from the system clock
// while the player is free in the world, the play-time counter, the day's tint of the zone,
// the sleep button and the sleep sequence, the midnight end of the storage bonus. It also
// checks the player's objectives and holds the claim of a met one: the Zuzi button
// `%cleobutton` and the objective panel `%achievementpanel` (ObjectiveCheck.cpp).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/core/Variant.h"
#include "engine/ui/Control.h"
#include "game/hud/HudParts.h"

namespace mv {
class AnimationPlayer;
class BaseButton;
}  // namespace mv

namespace miravel {

class GameClock : public mv::Control, public IClockPanel {
public:
    explicit GameClock(std::string name = "Time");

    static constexpr int timefactor = 72;
    static constexpr double kPlayMinute = 60.0;  // real seconds per minute of play
    static constexpr double kSleepWait = 5.0;
    static const mv::Color sunset, night, sundown, white;

    // The statuses in which the game's time runs; every other one freezes it.
    static bool running(const std::string& status);
    // The zone's tint at a time of day; hour 20 and 5 blend, the others are day or night.
    static mv::Color tintat(int hour, int minutes, mv::Color before);
    // Whether the sleep button is on at that time: 21:00 to 4:59.
    static bool sleeptime(int hour);
    static std::string conv(int num);

    void ready() override;
    void physics_process(double dt) override;
    void input(const mv::InputEvent& ev) override;

    // One advance of the game's time from the system clock.
    void convertunix();
    void sleepbutton(bool enabled);
    void sleep();
    void timeingame();
    void _on_HSlider_value_changed(double value);
    void _on_sleepBG_resized();

    // ---- objectives (ObjectiveCheck.cpp)
    void checkobjectives();
    void achievementbutton() override;
    void achievementOK();
    void achievementclose();
    // The clock's own copy of the definitions, offsets written in as records are tested.
    mv::Array objectivescontent;
    // The pad focus list over the panel's OK and NO buttons.
    struct FocusList {
        std::vector<mv::Ref<mv::BaseButton>> menubuttons;
        bool isactive = false;
        int focussedbutton = 0;
        void enablefirstbutton();
        void step(int dir);
    } focuslist;

private:
    mv::Node* hudnode(std::string_view path) const;
    mv::Task sleep_task();
    mv::Task walk_task();
    mv::Task open_task();
    mv::Task ok_task();
    mv::Task close_task();
    mv::AnimationPlayer* animator() const;
    mv::BaseButton* cleobutton() const;
    bool panelshown() const;
    void hidepanel();
    void tint();
    void midnight();
    int64_t stamp_ = 0;
    bool sleeptuto_asked_ = false;
    bool confirming_ = false;  // between OK and the panel's close
    bool claimshown_ = false;  // the Zuzi button is up
    bool walking_ = false;     // a check waits for the button in its walk
};

}  // namespace miravel
