// The registry of known frogs: `gamestate.knownfrogs` in order of registration and
// `gamestate.vurezado` by species hold the same records. Records are values here, so a change of
// a registered frog is written to both lists.
#pragma once

#include <string>

#include "engine/core/Variant.h"

namespace miravel::frogregistry {

// The registered record of a frog's triple (species, body and pattern colour), or nullptr.
const mv::Variant* find(const mv::Variant& frog);
// Writes a registered frog's meals into both lists; false when the triple is not registered.
bool setfood(const mv::Variant& frog, const mv::Array& food);
// Registers a new record: both lists, the species count, the two frog achievements.
void registerfrog(const mv::Dictionary& record);
// One analytics event about a frog, with its display names and one more parameter.
void report(const std::string& event, const mv::Variant& frog, const std::string& key, const std::string& value);

}  // namespace miravel::frogregistry
