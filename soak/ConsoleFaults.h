// Which console lines the soak run counts as an internal error of the program. The list is kept
// narrow on purpose: lines that say a panel or a feature is not built yet, that a save is
// missing on a first start, or that name the player's own data are ordinary and pass.
#pragma once

#include <string>

namespace miravel::soak {

// The name of the kind of internal error the line reports ("missing node", "task", ...), or
// "" for an ordinary line.
std::string internal_error(const std::string& line);

}  // namespace miravel::soak
