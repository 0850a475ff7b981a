// What an event card leaves in the game, for as long as the card panel is not drawn: the card
// is taken as shown and clicked at once. Its name is recorded as a shown card records it,
// its consequences that need no card on screen are carried out in order, and its compulsory
// conversation is queued.
#pragma once

#include <string>

namespace mv {
class Node;
}

namespace miravel {

// The conversation the card hands over to; "" when it has none.
std::string eventdialogue(const std::string& card);

// One console line, then the card's record, consequences and conversation (from `origin`).
void eventstandin(const std::string& card, mv::Node* origin);

}  // namespace miravel
