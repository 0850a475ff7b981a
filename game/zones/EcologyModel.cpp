/*
 * Turns the plants and ponds recorded in a zone into its biodiversity, capture, score, production
 * coefficient and animal mixes. One routine, zonedata, serves all three zones; a constant Zone
 * table tells it which texts to match and, through member pointers, which fields to read and
 * write. The public calls choose the table, and two of them first require the zone's tech. Weights
 * and capture per item type are loaded on first use. zonedata works on the live gamestate, so one
 * must exist before any update.
 */
#include "game/zones/EcologyModel.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "game/core/GameState.h"

namespace miravel {

// Filled by position, so the order of the fields must match the three tables below. kinds and
// matches share an index; frogs and insects have an order of their own, in which the first name
// receives whatever the other three leave over.
struct EcologyModel::Zone {
    // Kinds in match order: a type counts for the first kind whose text it contains.
    std::array<const char*, 4> kinds;
    // Text searched for in the item type, while kinds holds the key for the results: "berrybush2"
    // contains "berry" and is booked under "berries".
    std::array<const char*, 4> matches;
    std::array<const char*, 4> frogs;    // species by mix position
    std::array<const char*, 4> insects;  // insects by mix position
    mv::Array GameState::*list;
    int GameState::*biodiv;
    int GameState::*capture;
    int GameState::*score;
    double EcologyModel::*coeff;
    mv::Dictionary GameState::*frogmix;
    mv::Dictionary GameState::*insectmix;
    bool home;  // home divides its capture by the whole production
};

namespace {

using Zone = EcologyModel::Zone;

const Zone kHome{{"cattails", "berries", "reeds", "ponds"},
                 {"cattails", "berry", "reeds", "pond"},
                 {"victulus", "doblex", "zebra", "leopard"},
                 {"fly", "caterpillar", "beetle", "dragonfly"},
                 &GameState::homeobj,
                 &GameState::biodiv,
                 &GameState::COcapture,
                 &GameState::bioscore,
                 &EcologyModel::wetprodcoeff,
                 &GameState::frogmix,
                 &GameState::insectmix,
                 true};
// The pond kind has a different key in each zone, because all zones write into the same vegetation
// and COperveg dictionaries and would otherwise overwrite each other.
const Zone kBillabong{{"saltbush", "spinifex", "niaouli", "bongponds"},
                      {"saltbush", "spinifex", "niaouli", "pond"},
                      {"zebra", "leopard", "smoky", "sparkly"},
                      {"beetle", "dragonfly", "stickbug", "cricket"},
                      &GameState::billabongobj,
                      &GameState::bongbiodiv,
                      &GameState::bongcapture,
                      &GameState::bongscore,
                      &EcologyModel::bongprodcoeff,
                      &GameState::bongfrogmix,
                      &GameState::bonginsectmix,
                      false};
const Zone kMangrove{{"nipa", "rhizophora", "pandan", "groveponds"},
                     {"nipa", "rhizophora", "pandan", "pond"},
                     {"smoky", "sparkly", "linea", "zarafa"},
                     {"stickbug", "cricket", "cicada", "jewelbug"},
                     &GameState::mangroveobj,
                     &GameState::grovebiodiv,
                     &GameState::grovecapture,
                     &GameState::grovescore,
                     &EcologyModel::groveprodcoeff,
                     &GameState::grovefrogmix,
                     &GameState::groveinsectmix,
                     false};

constexpr std::array<int, 3> kMixBases{20, 10, 0};  // positions 2 to 4

// The 40 item types the model knows.
std::vector<std::string> known_types() {
    // 14 ponds, 5 megaponds, 3 plants in 3 grades and 6 plants in 2 grades make the 40.
    std::vector<std::string> types;
    for (int i = 1; i <= 14; ++i) types.push_back("pond" + std::to_string(i));
    for (int i = 1; i <= 5; ++i) types.push_back("megapond" + std::to_string(i));
    for (const char* plant : {"berrybush", "reeds", "cattails"})
        for (const char* grade : {"", "2", "3"}) types.push_back(std::string(plant) + grade);
    for (const char* plant : {"saltbush", "spinifex", "niaouli", "nipa", "rhizophora", "pandan"})
        for (const char* grade : {"", "2"}) types.push_back(std::string(plant) + grade);
    return types;
}

// A grown plant (its name holds a 2 or a 3) weighs that much, a megapond 2, the rest 1.
int weight_of(const std::string& type) {
    // The order matters: "megapond3" also contains "pond", and both pond tests must come before
    // the digits, or "pond3" and "pond12" would weigh as grown plants.
    if (type.find("megapond") != std::string::npos) return 2;
    if (type.find("pond") != std::string::npos) return 1;
    if (type.find('3') != std::string::npos) return 3;
    if (type.find('2') != std::string::npos) return 2;
    return 1;
}

// The first name gets what the other three leave, so the four shares add up to 100 despite
// rounding. Score 0 gives 70, 20, 10, 0; score 40 gives 52, 22, 16, 10; score 100 gives 25 each.
void fill_mix(mv::Dictionary& mix, const std::array<const char*, 4>& names, int score, bool clear_others) {
    // Zeroes the names already in the mix that are not among these four; without it they keep
    // their old share.
    if (clear_others)
        for (auto& [name, share] : mix) share = 0;
    int rest = 100;
    for (size_t i = 0; i < kMixBases.size(); ++i) {
        const int entry = EcologyModel::mixentry(kMixBases[i], score);
        mix[names[i + 1]] = entry;
        rest -= entry;
    }
    mix[names[0]] = rest;
}

bool has_tech(const char* tech) { return mv::array_has(gamestate().tech, tech); }

}  // namespace

// Gives every kind a 0 entry, so the keys exist before the first update.
EcologyModel::EcologyModel() {
    for (const Zone* z : {&kHome, &kBillabong, &kMangrove}) {
        for (const char* kind : z->kinds) {
            vegetation[kind] = 0;
            COperveg[kind] = 0;
        }
    }
}

int EcologyModel::mixentry(int base, int score) {
    // base + score x (25 - base) / 100, halves away from zero; the score is never negative.
    const int s = std::clamp(score, 0, 100);
    // Adding 50 before the integer division does the rounding, which works because nothing here is
    // negative. Base 10 at score 50: 750 + 50 over 100 is 8, so 18.
    return base + (s * (25 - base) + 50) / 100;
}

double EcologyModel::prodcoeff(int score) {
    // Flat up to 10, then a step: 10 gives 2.0 but 11 gives 1.89. From there it falls evenly to
    // 1.0 at 100.
    if (score <= 10) return 2.0;
    return std::clamp(2.0 - score / 100.0, 1.0, 2.0);
}

void EcologyModel::loadfactors() {
    // The flag is set only once a gamestate exists, so an earlier call does no harm and the next
    // one tries again. After that the item table is not read again.
    if (factors_loaded_ || !has_gamestate()) return;
    factors_loaded_ = true;
    for (const std::string& type : known_types()) {
        biodivfactor[type] = weight_of(type);
        const mv::Dictionary item = gamestate().getItemData(type);
        // Reported once per type thanks to the flag; the type then captures 0.
        if (!item.has("cocapture")) mv::print_line("economix: the item table gives no cocapture for " + type);
        cocapture[type] = item.get("cocapture", 0).as_float();
    }
}

void EcologyModel::zonedata(const Zone& zone) {
    loadfactors();
    GameState& gs = gamestate();
    std::array<int64_t, 4> weights{};
    std::array<double, 4> captures{};
    // Const references keep the lookups below read-only, so an unknown type cannot add itself to
    // the tables.
    const mv::Dictionary& factors = biodivfactor;
    const mv::Dictionary& tons = cocapture;
    for (const mv::Variant& record : gs.*zone.list) {
        const std::string& type = record["type"].as_string();
        for (size_t k = 0; k < zone.matches.size(); ++k) {
            if (type.find(zone.matches[k]) == std::string::npos) continue;
            // A type the model does not know adds nothing.
            weights[k] += factors[type].as_int();
            captures[k] += tons[type].as_float();
            // Each record counts for one kind only.
            break;
        }
    }
    int64_t total = 0;
    double captured = 0.0;
    for (size_t k = 0; k < zone.kinds.size(); ++k) {
        vegetation[zone.kinds[k]] = weights[k];
        COperveg[zone.kinds[k]] = captures[k];
        total += weights[k];
        captured += captures[k];
    }
    // An empty zone would divide by zero. With 1 every share is 0 and the balance comes to 100 - 4
    // x 25 = 0.
    total = std::max<int64_t>(total, 1);

    int64_t balance = 100;
    // Each kind costs its distance from a 25 percent share. Weights 1, 1, 1, 0 give shares 33, 33,
    // 33, 0 and a balance of 100 - 8 - 8 - 8 - 25 = 51; a single kind gives 100 - 75 - 75 = -50,
    // stored as 0 in the biodiversity.
    for (int64_t w : weights) balance -= std::llabs(25 - w * 100 / total);
    gs.*zone.biodiv = static_cast<int>(std::clamp<int64_t>(balance, 0, 100));

    // Fractions of a ton are dropped, and the stored value is capped because the field is an int.
    const int64_t capture = static_cast<int64_t>(std::max(captured, 0.0));
    gs.*zone.capture = static_cast<int>(std::min<int64_t>(capture, INT32_MAX));

    int64_t percent = 0;
    if (zone.home) {
        // The 0.1 keeps the divisor above zero when nothing is produced. It also means capture
        // must exceed production for a full 100: 100 of 100 gives 99.9, cut to 99.
        const double share = capture * 100.0 / (gs.COproduction + 0.1);
        percent = static_cast<int64_t>(std::clamp(share, 0.0, 100.0));
    } else {
        // A production at or below 200 tons would divide by nothing.
        const int64_t divisor = std::max<int64_t>(int64_t{gs.COproduction} - 200, 1);
        // Only production above 200 counts here: 150 captured at a production of 500 is 15000 /
        // 300 = 50 percent.
        percent = std::clamp<int64_t>(capture * 100 / divisor, 0, 100);
    }
    // The unclamped balance: a lopsided zone scores nothing whatever it captures.
    const int score = static_cast<int>(std::clamp<int64_t>(percent * balance / 100, 0, 100));
    // With 50 percent and a balance of 51 the score is 2550 / 100 = 25, which makes the
    // coefficient 1.75.
    gs.*zone.score = score;
    this->*zone.coeff = prodcoeff(score);
    // The frog mix is cleared of species from outside the zone, while other insects keep their
    // shares.
    fill_mix(gs.*zone.frogmix, zone.frogs, score, true);
    fill_mix(gs.*zone.insectmix, zone.insects, score, false);
}

void EcologyModel::wetlanddata() { zonedata(kHome); }

// Without the tech it returns false and leaves the zone's last values untouched.
bool EcologyModel::billabongdata() {
    if (!has_tech("billabong")) return false;
    zonedata(kBillabong);
    return true;
}

bool EcologyModel::mangrovedata() {
    if (!has_tech("mangrove")) return false;
    zonedata(kMangrove);
    return true;
}

// Any other location changes nothing, and a zone whose tech is missing is skipped without a sign
// to the caller.
void EcologyModel::updatebiodata(const std::string& location) {
    if (location == "home" || location == "wetlands") wetlanddata();
    else if (location == "billabong") billabongdata();
    else if (location == "mangrove") mangrovedata();
}

void EcologyModel::updatebiodata() { updatebiodata(gamestate().location); }

// The zones write to separate fields and keys, so their order here does not matter.
void EcologyModel::updateall() {
    wetlanddata();
    billabongdata();
    mangrovedata();
}

}  // namespace miravel
