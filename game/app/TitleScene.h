// `Titlescreen`, the program's first scene: the wetland picture and the game's name, the
// menu once the player is signed in (Continue, New game, Options, the store and community
// pages), the new-game question, the version, the title music and the curtain that falls
// before the game or the intro opens. Mouse, touch and gamepad drive it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/ui/BaseButton.h"
#include "engine/ui/Control.h"

namespace miravel {

// A gamepad focus list over buttons in order; inactive until a pad is used.
struct FocusList {
    std::vector<mv::Ref<mv::BaseButton>> buttons;
    bool isactive = false;
    // The first shown button that takes focus gets it; the list becomes active.
    void enablefirstbutton();
    void deactivate() { isactive = false; }
};

class Titlescreen : public mv::Control {
public:
    static constexpr const char* kSceneKey = "Titlescreen";
    static constexpr const char* kIntroKey = "Cutscenes/introscene";
    // How long the title waits for the sign-in before it offers to try again.
    static constexpr double kLoginWait = 10.0;
    static constexpr double kPadStick = 0.2;

    // The store page and the community invite: settings of the build, empty by default.
    // A button whose address is empty is not shown.
    static std::string productpage;
    static std::string communitypage;

    Titlescreen();

    double buildnumber;
    bool savegameexists = false;
    bool loadinggame = false;  // Continue or New game has begun; the menu does nothing more
    FocusList mainmenu;
    FocusList confirmmenu;

    void continuegame();
    void newgame();
    void nonewgame();
    void newgameconfirmed();
    void _on_Options_pressed();
    void _on_Trailer_pressed();
    void _on_sticker_pressed();
    void _on_discord_pressed();
    void _on_Titlescreen_resized();
    void retrylogin();
    bool menushown() const;

    static void register_scene();

    void ready() override;
    void input(const mv::InputEvent& ev) override;

private:
    mv::Task waitforlogin();
    mv::Task openoptions();
    mv::Task leave(double fade, std::string scene);
    mv::Task padmodeon();
    mv::Task confirmwithpad();
    void showmenu();
    void loginstate(bool connecting, bool failed);
    void padmodeoff();
    void buildmenulist();
    void refit();
    void prompts(mv::BaseButton& b);

    int login_attempt_ = 0;
};

}  // namespace miravel
