// The story's objectives: the 28 definitions (`objectivescontent`), the meaning of each
// condition kind (`checkobjective`) and the records that givers append to
// gamestate.objectives. The clock's objective check, the album and the objectives panel each
// make their own copy of the definitions, so one may write offsets into it freely.
//
// objectivedef:       {"name", "text" (translation key), "explanation" (English note),
//                      "condition": {"value" (kind), "threshold", "offset" (some only)}}
// objectiverecord:    {"name", "status" ("todo" or "done"), "offset" (optional)}
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Variant.h"

namespace miravel {

class Objectivescontent {
public:
    Objectivescontent();  // a fresh list each time
    mv::Array content;

    // The definition of that name, or nullptr.
    mv::Dictionary* find(const std::string& name);
};

// True when the game's counters meet `condition` ({"value", "threshold", "offset"}); an
// absent offset counts as 0, an unknown kind is never met.
bool checkobjective(const mv::Dictionary& condition);

// Every condition kind the check knows, the unused ones included.
const std::vector<std::string>& objective_kinds();

// A record as givers append it; `offset` is the counter's value when it was given.
mv::Dictionary objectiverecord(const std::string& name, std::optional<int64_t> offset = std::nullopt);

// A translated objective text is "goal (explanation)": the goal is what the panel and the
// objective box show; the explanation goes on a second line while the goal is to do.
std::string objective_goal(const std::string& text);
std::string objective_explanation(const std::string& text);

}  // namespace miravel
