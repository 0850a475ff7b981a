// Conversations the game shows as a video call (the zone arrivals, the story's calls and Jen's
// call from Djena): their speakers need the call portraits and their lines the tablet's room.
#pragma once

#include <set>
#include <string>

namespace miravel::test {

inline const std::set<std::string> kVideoCalls = {"jenarrives",  "smokyfrogs", "liamsfriends", "flowerpower",
                                                  "mangrovefrog", "almostthere", "allisgood",   "rusticfurniture",
                                                  "meetekala",   "meettaufik"};

}  // namespace miravel::test
