// `economix`: the ecology model (EcologyModel.h) and the saved statistics counters
// (name to whole number; a missing key counts as 0 and the first writer creates it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Variant.h"
#include "game/core/StatLogs.h"
#include "game/zones/EcologyModel.h"
#include "game/zones/Achievements.h"

namespace miravel {

class Economix : public mv::Node, public EcologyModel, public StatLogs {
public:
    Economix() : mv::Node("economix") { startcounters(); }
    // Counter contents (StatCounters.cpp): at program start, for a new game, all at zero.
    void startcounters();
    void newgamecounters();
    void zerocounters();
    // A counter's value (0 when missing or damaged); add() creates the key.
    static int64_t count(const mv::Dictionary& log, const std::string& key);
    static void add(mv::Dictionary& log, const std::string& key, int64_t by = 1);

    // Achievements (Achievements.cpp): grants `name` once when its condition holds, into
    // `gamestate.steamachievements`, with a notice and a forced save.
    void checkachievement(const std::string& name);
    static const std::vector<AchievementRow>& achievements();  // the progress board's rows
};

Economix& economix();
bool has_economix();

}  // namespace miravel
