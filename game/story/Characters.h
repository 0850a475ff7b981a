// What each character of the cast says and asks: its barks in order with the story flag (or
// tech) each waits for, its everyday line, when it speaks at all, and its quests with when they
// are pending and what they give. The NPC node reads these by the character's name.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Variant.h"

namespace miravel {

class NPC;

namespace characters {

struct Bark {
    const char* name;
    const char* needs = "";  // a story flag, or a tech when `tech`; "" for none
    bool tech = false;
};

enum class Gate { Always, Visible, Tech, VisibleAndTech };

struct Lines {
    const char* name;
    Gate gate;
    const char* gatetech;  // the tech of the gate, for Tech and VisibleAndTech
    std::vector<Bark> barks;
    const char* fallback;  // the everyday line once every bark is said; "" for Jack
};

// The ten characters; nullptr for another name.
const Lines* lines(const std::string& character);

struct Quest {
    const char* character;
    const char* dialogue;
    bool (*pending)(const NPC&);
    void (*now)(NPC&);    // as the quest is taken; may be null
    void (*after)(NPC&);  // once its conversation is over; may be null
};

// In the order the pending rules run (a later one that holds wins).
const std::vector<Quest>& quests();
const Quest* quest(const std::string& dialogue);

// Jack's gifts after the first, in turn.
inline const char* const kInsectFurniture[] = {"insectchair", "insectbed",     "insecttable", "insectcouch",
                                               "insectlamp",  "insectcabinet", "insectshelf"};

// The bark's condition holds now.
bool holds(const Bark& b);

}  // namespace characters
}  // namespace miravel
