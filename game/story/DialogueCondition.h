// The conditions of a dialogue file: which branch a conversation takes.
//
// An entry is {"next": id, "<variable>": {"type", "value", "operator"}, ...} and holds when any
// one of its variables tests true; of the entries that hold, the last one is followed.
// A variable is read by the start of its name:
//   "events.<flag>"     whether the story flag is in gamestate.events ("true"/"false" or a bool)
//   "gamestate.<field>" a field of gamestate's readable table
//   "origin.<field>"    a readable field of the node that started the dialogue (a character's
//                       NPCname, currentevent, talking)
//   anything else       a readable field of the dialogue box itself
// Tests: "boolean" (equal to "true"/"false" or a bool) and "number" with "equal", "greater",
// "lower" or "different" against the value as a whole number. A name no table declares, an
// unknown type or operator fail the test with one console line, so a typo in a file shows.
#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/core/Variant.h"

namespace miravel {

class DialogueCondition {
public:
    // Where the variables are read: the box's own fields and the starting node (may be null).
    struct Readers {
        const mv::Node* box = nullptr;
        const mv::Node::Properties* boxfields = nullptr;
        const mv::Node* origin = nullptr;
    };

    static bool holds(const std::string& key, const mv::Variant& test, const Readers& from);
    // The "next" of the last entry that holds; "" when none does.
    static std::string choose(const mv::Array& entries, const Readers& from);
};

}  // namespace miravel
