// The platform's achievement service. No platform store is reachable from this build, so it
// keeps what would be unlocked there, in order, once each; a store's client replaces `unlock`.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Signal.h"

namespace miravel {

class PlatformAchievements : public mv::Node {
public:
    PlatformAchievements() : mv::Node("PlatformAchievements") {}
    // Unlocks `name` on the platform; false when it was unlocked before.
    bool unlock(const std::string& name);
    bool is_unlocked(const std::string& name) const;
    const std::vector<std::string>& unlocked() const { return unlocked_; }
    mv::Signal<std::string> unlocked_one;

private:
    std::vector<std::string> unlocked_;
};

PlatformAchievements* platformachievements();  // null before the singletons exist

}  // namespace miravel
