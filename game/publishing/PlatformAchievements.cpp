/*
 * Keeps unlocked names in a list searched from the front; unlock stores a new name before emitting
 * unlocked_one, so a listener asking is_unlocked already gets true.
 */
#include "game/publishing/PlatformAchievements.h"

#include <algorithm>

#include "engine/core/Console.h"

namespace miravel {

bool PlatformAchievements::unlock(const std::string& name) {
    if (is_unlocked(name)) return false;
    unlocked_.push_back(name);
    mv::print_line("platform achievement unlocked: " + name);
    unlocked_one.emit(name);
    return true;
}

bool PlatformAchievements::is_unlocked(const std::string& name) const {
    return std::find(unlocked_.begin(), unlocked_.end(), name) != unlocked_.end();
}

}  // namespace miravel
