// `introscene`, between New game and the game scene: the opening told in five typed lines over
// the refuge's pond, the keeper and the frog fading in as they are named. A click shows the
// rest of a line, the next one moves on. After the fifth the previous game's files go, the new
// game's start values are written and the game scene opens. Quitting during the lines leaves the
// old game as it was.
#pragma once

#include <string>

#include "engine/core/Signal.h"
#include "engine/core/Task.h"
#include "engine/core/Tween.h"
#include "engine/ui/Control.h"

namespace mv {
class Label;
}

namespace miravel {

class Introscene : public mv::Control {
public:
    static constexpr const char* kSceneKey = "Cutscenes/introscene";
    static constexpr int kLines = 5;
    static constexpr double kTypeTime = 2.0;  // a whole line, whatever its length
    static constexpr double kFade = 0.5;
    // The picture's own size; the window scales it.
    static constexpr double kPictureW = 1280, kPictureH = 720, kBarH = 150;

    // The translation key of each line and what comes during it.
    struct Line {
        const char* key;
        const char* figure;  // "" or the unique name that fades in
        double figureat;     // seconds into the line
        double hintat;       // the pad hint, seconds into the line
    };
    static const Line kScript[kLines];

    Introscene();

    mv::Signal<> screenclick;
    mv::Ref<mv::Tween> tweener;  // the typing of the current line

    void erasealldata();
    void ministart();
    void startgame();

    // Which line shows (1 to 5; 0 before the first) and whether it is still typing.
    int line() const { return line_; }
    bool typing() const;
    bool accepting() const { return accepting_; }
    mv::Label* textbox() const;

    static void register_scene();
    void ready() override;
    void input(const mv::InputEvent& ev) override;

private:
    mv::Task run();
    mv::Task during(int index);
    void click();
    void place();
    void hint(bool shown);

    bool accepting_ = false;
    int line_ = 0;
};

}  // namespace miravel
