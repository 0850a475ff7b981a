// Which frog comes to a host: the zone's species weights with the species of other zones left
// out, bent towards the species an insect jar on the host attracts, and a roll over them.
// Plain functions of their inputs, so the draw is tested with chosen rolls.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Variant.h"

namespace miravel::frogarrival {

using Weights = std::vector<std::pair<std::string, int>>;

// The four species that never come as new frogs in `zone` (and make a re-used known frog of
// theirs stay away); empty for an unknown zone.
const std::vector<std::string>& foreignspecies(const std::string& zone);
bool isforeign(const std::string& zone, const std::string& species);

// The species an insect on the host attracts ("fly" brings victulus); "" for another insect.
std::string favouredspecies(const std::string& insect);

// The zone's mix in its own order without the foreign species, then bent by the host's insect
// ("" without a jar): every other species loses its share of 20 and the favoured one takes the
// rest of 100, coming back at the end when it is foreign. Empty when the zone's own species
// weigh nothing together: no frog comes then.
Weights arrivalweights(const mv::Dictionary& mix, const std::string& zone, const std::string& insect);

// The species a roll of 0 to 100 lands on: the first with a weight above 0 whose running total
// the roll does not pass; "" when the roll passes them all.
std::string pickspecies(const Weights& weights, int roll);

}  // namespace miravel::frogarrival
