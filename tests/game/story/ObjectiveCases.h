// Every objective definition with the counters just short of its goal and then meeting it,
// shared by the condition table and the claim through the HUD's clock.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/core/GameState.h"
#include "game/story/Objectives.h"
#include "game/zones/Economix.h"

namespace miravel::test::objectivecases {

// Builds the game state that each objective needs, using small helpers that fill the live game
// state and economy counters with frogs, placed objects and log entries. A test takes a case, gets
// its condition from the definitions with the offset written in, runs the step that stops just
// short and then the one that reaches the goal. Both steps work on the same state, so the second
// often adds only the missing piece. Frogs made here differ in their shape and in the last of
// their four marks, whether they are fed.
inline FrogRef frog(const std::string& shape, bool fed) {
    return make_frog(shape, "kiwi", "aqua", {true, true, true, fed});
}
// An object that is not placed keeps its record but has an empty state, which lets a case show
// that such a record is not counted. All records share the ID 1.
inline Dictionary record(const std::string& type, bool placed = true) {
    return {{"type", type}, {"position", Vector2()}, {"ID", "1"},
            {"objdata", Dictionary{{"state", placed ? "placed" : ""}}}};
}
// Appends and never clears, so calls add up across below and meet.
inline void add(Array& list, const std::string& type, int n, bool placed = true) {
    for (int i = 0; i < n; ++i) list.push_back(record(type, placed));
}
inline void fed(const std::string& shape, int n) {
    for (int i = 0; i < n; ++i) gamestate().knownfrogs.push_back(frog(shape, true));
}

// Run below first and meet second, without a reset between them: for doblex5 the first leaves four
// fed doblex and the second adds just the fifth.
struct Case {
    const char* name;
    int64_t offset;  // the record's offset; -1: the record has none
    std::function<void()> below, meet;
};

// GoogleTest finds this by its name and argument type and prints the case by name; without it a
// failure would show raw bytes.
inline void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

inline GameState& gs() { return gamestate(); }
inline Dictionary& genlog() { return economix().genlog; }

// Keep the order of the definitions: ObjectivesTest compares the two lists index by index and
// expects 28 in both. The lambdas reach the game state only when called, so building the table
// changes nothing. The offset shifts counted goals: papercups starts at 5 and is met at 15, not at
// 14.
inline const std::vector<Case> kCases = {
    {"firstfurniture", 0, [] { fed("zebra", 3); gs().reputation = 39; }, [] { gs().reputation = 40; }},
    {"firstreeds", -1, [] { add(gs().wetlandobj, "reeds", 2); add(gs().wetlandobj, "berrybush1", 1);
                            // This bush is not placed, so only one counts beside the two reeds.
                            // The placed one added in meet makes two, which also shows that both
                            // bush types count together.
                            add(gs().wetlandobj, "berrybush2", 1, false); },
     [] { add(gs().wetlandobj, "berrybush2", 1); }},
    {"breedvictulus", -1, [] { gs().events.push_back("breedvictulus1"); }, [] { gs().events.push_back("breedvictulus"); }},
    {"bio15", -1, [] { gs().bioscore = 14; }, [] { gs().bioscore = 15; }},
    {"vurezado10", 4, [] { genlog()["frogphotos"] = 8; }, [] { genlog()["frogphotos"] = 9; }},
    {"doblex5", 2, [] { fed("doblex", 4); gs().knownfrogs.push_back(frog("doblex", false)); fed("zebra", 3); },
     [] { fed("doblex", 1); }},
    {"refuge3", 0, [] { gs().level = 2; }, [] { gs().level = 3; }},
    {"colorfurniture3", 1, [] { genlog()["colorfurniture"] = 3; }, [] { genlog()["colorfurniture"] = 4; }},
    {"littlebees", -1, [] { add(gs().homeobj, "beehive", 1); add(gs().wetlandobj, "beehive", 1); },
     [] { add(gs().homeobj, "beehive", 1, false); }},
    {"papercups", 5, [] { economix().prodlog["cup"] = 14; }, [] { economix().prodlog["cup"] = 15; }},
    {"breedzebras", 0, [] { economix().froglog["breedzebra"] = 4; }, [] { economix().froglog["breedzebra"] = 5; }},
    {"bioscore40", -1, [] { gs().bioscore = 39; }, [] { gs().bioscore = 40; }},
    {"refugeplus", 0, [] { gs().level = 9; }, [] { gs().level = 10; }},
    {"bongscore1", -1, [] { gs().bongscore = 19; }, [] { gs().bongscore = 20; }},
    {"bonglevel1", -1, [] { gs().level = 14; add(gs().billabongobj, "rocktable", 4); add(gs().billabongobj, "woodbed", 2);
                            // Level 14 is already enough, as meet leaves it alone; what is lacking
                            // is furniture. The unplaced woodbed does not fill the gap, the placed
                            // woodlamp does.
                            add(gs().billabongobj, "woodbed", 1, false); add(gs().billabongobj, "bamboobed", 3); },
     [] { add(gs().billabongobj, "woodlamp", 1); }},
    {"firstbaskets", 2, [] { economix().prodlog["basket"] = 11; }, [] { economix().prodlog["basket"] = 12; }},
    {"breedsmokies", 1, [] { genlog()["breedsmoky"] = 3; }, [] { genlog()["breedsmoky"] = 4; }},
    {"photomania", 0, [] { genlog()["bongphotos"] = 2; }, [] { genlog()["bongphotos"] = 3; }},
    {"bongscore2", -1, [] { gs().bongscore = 49; }, [] { gs().bongscore = 50; }},
    {"bonglevel2", -1, [] { gs().level = 19; add(gs().billabongobj, "rockcouch", 10); }, [] { gs().level = 20; }},
    {"grovescore1", 10, [] { gs().grovescore = 19; }, [] { gs().grovescore = 20; }},
    {"grovelevel1", -1, [] { gs().level = 25; add(gs().mangroveobj, "boxbed", 4); add(gs().mangroveobj, "rockbed", 2); },
     [] { add(gs().mangroveobj, "bamboolamp", 1); }},
    {"flowers1", 0, [] { genlog()["flowerbaskets"] = 2; }, [] { genlog()["flowerbaskets"] = 3; }},
    {"batik1", 0, [] { genlog()["batikshirts"] = 9; }, [] { genlog()["batikshirts"] = 10; }},
    {"flowerquest1", 3, [] { add(gs().mangroveobj, "flowerbasket", 4); add(gs().mangroveobj, "flowerbasket2", 1, false); },
     [] { add(gs().mangroveobj, "flowerbasket", 1, false); }},
    {"lineafrog1", 0, [] { economix().froglog["breedlinea"] = 2; }, [] { economix().froglog["breedlinea"] = 3; }},
    {"grovescore2", -1, [] { gs().grovescore = 49; }, [] { gs().grovescore = 50; }},
    {"grovelevel2", -1, [] { gs().level = 34; }, [] { gs().level = 35; }},
};

// The condition of a definition as the check tests it: the record's offset written in.
inline Dictionary condition_for(const std::string& name, int64_t offset) {
    // Made anew on each call, so an offset written for one case cannot reach the next.
    Objectivescontent oc;
    Dictionary* def = oc.find(name);
    // An unknown name gives an empty condition, which the caller has to check for before testing
    // it.
    if (!def) return {};
    Dictionary cond = (*def)["condition"].as_dict();
    // Zero is written like any other offset; only a negative one leaves the key out, as in a
    // record that has none.
    if (offset >= 0) cond["offset"] = offset;
    return cond;
}

}  // namespace miravel::test::objectivecases
