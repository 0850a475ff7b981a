// The contents of the statistics counters: at program start (a save then replaces them), for a
// new game, and all at zero for the development tools.
#include <initializer_list>

#include "game/zones/Economix.h"

namespace miravel {

namespace {

using mv::Dictionary;

// Flattens the key groups into one dictionary with a zero under each key. A key listed in two
// groups would simply be set twice.
Dictionary zeros(std::initializer_list<std::initializer_list<const char*>> groups) {
    Dictionary d;
    for (const auto& keys : groups)
        for (const char* k : keys) d[k] = 0;
    return d;
}

const std::initializer_list<const char*> kHarvests = {"cattails", "berries",  "reeds",      "saltbush", "spinifex",
                                                      "niaouli",  "nipa",     "rhizophora", "pandan"};
const std::initializer_list<const char*> kCrafts = {
    "jam",   "candy",  "catheart", "cup",   "box",  "sketchbook", "basket", "strawhat", "strawmat",
    "lotion", "spices", "drink",    "shirt", "dress", "scarf",     "syrup",  "cake",     "chips"};
const std::initializer_list<const char*> kSpecies = {"victulus", "doblex", "zebra", "leopard",
                                                     "smoky",    "sparkly", "linea", "zarafa"};
// Only the first bred linea or zarafa writes its key.
const std::initializer_list<const char*> kBred = {"breedvictulus", "breeddoblex", "breedzebra",
                                                  "breedleopard",  "breedsmoky",  "breedsparkly"};
// "breedsmoky" stands here and in kBred; the two are separate counters, since one goes to genlog
// and the other to froglog.
const std::initializer_list<const char*> kGeneral = {"colorfurniture", "breedsmoky",  "namedsparklies",
                                                     "frogphotos",     "bongphotos",  "threestarpix",
                                                     "flowerbaskets",  "insectfurniture"};

Dictionary start_prodlog() { return zeros({kHarvests, kCrafts, {"honey"}}); }

}  // namespace

void Economix::startcounters() {
    prodlog = start_prodlog();
    froglog = zeros({kSpecies, kBred});
    genlog = zeros({kGeneral, {"sleep", "helpedbugs", "fireflies"}});
    insectlog = default_insectlog();
}

// Differs from startcounters in two logs: froglog gets the species without the kBred keys, and
// genlog gets "grovephotos" where the other has "sleep", "helpedbugs" and "fireflies". A key left
// out is created by add() when it is first counted.
void Economix::newgamecounters() {
    prodlog = start_prodlog();
    froglog = zeros({kSpecies});
    genlog = zeros({kGeneral, {"grovephotos"}});
    insectlog = default_insectlog();
}

void Economix::zerocounters() {
    // The loop goes over pointers so that the members themselves change; a list of dictionaries
    // would hold copies. The keys stay and the values become 0.
    for (Dictionary* log : {&prodlog, &froglog, &genlog, &insectlog})
        for (auto& [key, value] : *log) value = 0;
}

int64_t Economix::count(const Dictionary& log, const std::string& key) { return log[key].as_int(); }

// Adding 2 to a missing key first stores 0 and then 2; a counter at 3 becomes 5. A value that is
// no number is dropped and counted from 0.
void Economix::add(Dictionary& log, const std::string& key, int64_t by) {
    if (!log[key].is_number()) log[key] = 0;  // missing, or damaged in an old save
    log[key] = log[key].as_int() + by;
}

}  // namespace miravel
