// One achievement on the progress board, scene "Homezone/Managerhut/achievementcard": its
// theme's card, the medal (bright once won, faded before), the title and what it asks.
#pragma once

#include <string>

#include "engine/ui/Control.h"
#include "game/zones/Achievements.h"

namespace mv {
class Label;
class TextureRect;
}  // namespace mv

namespace miravel {

class AchievementCard : public mv::Control {
public:
    explicit AchievementCard(std::string name = "AchievementCard");
    static void register_scene();
    static constexpr double kWidth = 180, kHeight = 210;

    // Shows `row`, won or not; the texts follow the current language.
    void setrow(const AchievementRow& row, bool done);
    // The row by name, won when `gamestate.steamachievements` holds it; false for a name without a row.
    bool setname(const std::string& name);
    bool is_done() const { return done_; }

private:
    bool done_ = false;
};

}  // namespace miravel
