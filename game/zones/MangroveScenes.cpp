// The Mangrove: green and lush, on the tide. Its background holds the brackish channels
// with their mud banks; the shack stands on stilts up to the right, the kitchen beside it,
// the batik workshop on the left, mangroves and nipa palms along the water.
#include "engine/render/Node2D.h"
#include "game/zones/ZoneScenes.h"

namespace miravel {

namespace {

using Placed = ZoneScenes::Placed;

const Placed kScenery[] = {
    {"mangrovetree", 2300, 2660, false}, {"mangrovetree", 2720, 2500, true}, {"nipa", 3200, 2300, false},
    {"roots", 3160, 1800, true},  {"nipa", 3000, 500, false},         {"nipa", 3120, 1560, false},
    {"nipa", -120, 900, true},           {"mangrovetree", -60, 1500, false}, {"nipa", 280, 2200, false},
    {"mangrovetree", 120, 2700, true},   {"nipa", 1100, 2850, true},         {"mangrovetree", 1700, 2900, false},
    {"roots", 2000, 2500, false},        {"roots", 600, 2560, true},         {"nipa", 2050, 300, true},
    {"roots", 3050, 1950, false},        {"nipa", 2600, 1900, false},        {"mangrovetree", 1900, 40, true},
    {"mangrovetree", 1900, 900, false},  {"fern", 2050, 1200, false},        {"nipa", 2440, 1030, true},
    {"fern", 2560, 1260, true},          {"mangrovetree", 2480, 720, true},  {"fern", 1850, 1150, false},
    {"nipa", 1780, 620, false},          {"fern", 2250, 680, true},          {"nipa", 3200, 1300, true},
    {"fern", 3150, 620, false},          {"mangrovetree", 3260, 260, false}, {"roots", 3180, 1020, true},
    {"fern", 2420, 980, false},
};

}  // namespace

void ZoneScenes::register_mangrove() {
    using namespace mv;
    SceneRegistry::add("Mangrove/landscape", landscape("Zones/Mangrove/BG.png", kScenery));
}

}  // namespace miravel
