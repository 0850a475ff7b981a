// The zones' Utilities scenes ("Homezone/utilities", "Billabong/utilities",
// "Mangrove/utilities"): the production buildings with their click areas, door markers,
// characters and signs, beside the home map's other buildings and each zone's spawn point.
#pragma once

namespace miravel {

void register_building_scenes();

}  // namespace miravel
