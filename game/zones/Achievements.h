// The achievements that `economix.checkachievement` grants: the progress board's 18 rows in
// their order, the two travel achievements without a row, and what each one asks.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace miravel {

class Economix;
class GameState;

struct AchievementRow {
    std::string name;     // also the stem of its texts: "<name>-title", "<name>-desc"
    std::string cardtex;  // the card under it, by theme, in kCardFolder
    std::string icontex;  // picture stem in kIconFolder; see achievement_icon()
    std::string grid;     // "leftgrid" (rows 1 to 9) or "rightgrid" (rows 10 to 18)
};

inline constexpr const char* kCardFolder = "Homezone/Managerhut/Progressboard/";
inline constexpr const char* kIconFolder = "Icons/achievements/";

// The board's rows, in the order it shows them.
const std::vector<AchievementRow>& achievement_rows();
// The row of an achievement; null for one without a row (or an unknown name).
const AchievementRow* find_achievement_row(const std::string& name);

// Whether the achievement's condition holds now; nullopt for a name without a rule.
std::optional<bool> achievement_met(const std::string& name, const GameState& gs, const Economix& eco);

// Picture paths in the resource folder. `look` is "done", "todo" or "popup".
std::string achievement_card(const AchievementRow& row);
std::string achievement_icon(const AchievementRow& row, const std::string& look);

}  // namespace miravel
