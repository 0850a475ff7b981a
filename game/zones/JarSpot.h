// The insect spot of a frog seat (a pond or a piece of furniture): the jar laid on it, the
// frog's look at it and the meal's stars. Both hosts share these steps.
#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/core/Task.h"
#include "engine/core/Variant.h"

namespace miravel::jarspot {

// The picture of `jar` as the child "insectjar" of `host` at `at` (an earlier one goes); a jar
// without a picture still shows nothing and takes the spot.
void lay(mv::Node* host, const std::string& jar, mv::Vector2 at);
// `wait` seconds later, a frog that stays more than 1.5 s longer looks at the host's jar.
mv::Task offer(mv::Node* host, double wait);
// The eaten jar's picture fades in 0.3 s and the stars play at `at`; both go 1 s later.
mv::Task eaten(mv::Node* host, mv::Vector2 at);

}  // namespace miravel::jarspot
