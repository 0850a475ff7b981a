/*
 * Turns a zone's species mix into draw weights and lets a roll choose among them. arrivalweights
 * first leaves out the species that isforeign reports for the zone, then shifts weight towards the
 * species favouredspecies names for the insect. pickspecies walks the resulting list with the
 * roll. Only constant tables outlive a call, so equal inputs give the same frog.
 */
#include "game/frogs/FrogArrival.h"

#include <algorithm>
#include <map>

namespace miravel::frogarrival {

namespace {

// The insect and the species it brings to a host.
struct Favour {
    const char* insect;
    const char* species;
};
constexpr Favour kFavours[] = {
    {"fly", "victulus"},      {"caterpillar", "doblex"}, {"beetle", "zebra"},   {"dragonfly", "leopard"},
    {"stickbug", "smoky"},    {"cricket", "sparkly"},    {"cicada", "linea"},   {"jewelbug", "zarafa"},
};

}  // namespace

const std::vector<std::string>& foreignspecies(const std::string& zone) {
    static const std::map<std::string, std::vector<std::string>> table = {
        {"home", {"smoky", "sparkly", "linea", "zarafa"}},
        {"billabong", {"victulus", "doblex", "linea", "zarafa"}},
        {"mangrove", {"victulus", "doblex", "zebra", "leopard"}},
    };
    static const std::vector<std::string> none;
    auto it = table.find(zone);
    return it == table.end() ? none : it->second;
}

bool isforeign(const std::string& zone, const std::string& species) {
    const auto& list = foreignspecies(zone);
    return std::find(list.begin(), list.end(), species) != list.end();
}

std::string favouredspecies(const std::string& insect) {
    for (const Favour& row : kFavours)
        if (insect == row.insect) return row.species;
    return "";
}

Weights arrivalweights(const mv::Dictionary& mix, const std::string& zone, const std::string& insect) {
    Weights weights;
    int total = 0;
    for (const auto& [species, weight] : mix) {
        if (isforeign(zone, species)) continue;
        // A negative weight counts as 0, but its species keeps its place in the list.
        const int w = static_cast<int>(std::max<int64_t>(0, weight.as_int()));
        weights.emplace_back(species, w);
        total += w;
    }
    // A zone whose species all weigh nothing brings no frog, jar or not.
    if (total <= 0) return {};

    const std::string favoured = favouredspecies(insect);
    if (favoured.empty()) return weights;
    int others = 0;
    for (const auto& [species, w] : weights)
        if (species != favoured) others += w;
    int lowered = 0;
    bool present = false;
    for (auto& [species, w] : weights) {
        if (species == favoured) {
            present = true;
            continue;
        }
        // Each gives up its share of 20; with nothing else weighing there is nothing to give.
        if (others > 0) w -= 20 * (100 * w / others) / 100;
        lowered += w;
    }
    // Both divisions above round down, and the favoured species takes up what they leave. Home
    // weights 40, 30, 20 and 10 with a fly: the other three drop to 20, 14 and 7, so lowered is 41
    // and victulus gets 59.
    const int rest = 100 - lowered;
    if (present) {
        for (auto& [species, w] : weights)
            if (species == favoured) w = rest;
    } else {
        weights.emplace_back(favoured, rest);  // a jar can bring a frog of another zone
    }
    return weights;
}

std::string pickspecies(const Weights& weights, int roll) {
    int running = 0;
    for (const auto& [species, w] : weights) {
        running += w;
        // Without the weight test a roll of 0 would land on a leading species of weight 0. With
        // weights 59 and 20, roll 59 takes the first and roll 60 the second.
        if (w > 0 && roll <= running) return species;
    }
    return "";
}

}  // namespace miravel::frogarrival
