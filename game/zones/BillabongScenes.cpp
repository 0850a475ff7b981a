// The Billabong: a dry outback lagoon. Its background holds the lagoon bed with the last of
// its water and the red ridge behind; the building ground lies below it, with the shack on the
// left and the kitchen on the right, gum trees, rocks and termite mounds about.
#include "engine/render/Node2D.h"
#include "game/core/GameState.h"
#include "game/story/NPC.h"
#include "game/zones/ZoneScenes.h"

namespace miravel {

namespace {

using Placed = ZoneScenes::Placed;

const Placed kScenery[] = {
    {"gum", 260, 1120, false},     {"gum", 3300, 1100, true},      {"deadgum", 2860, 760, false},
    {"gum", 540, 420, true},       {"rocks", 3080, 1880, false},   {"termites", 260, 2080, false},
    {"spinifex", 560, 2600, true}, {"spinifex", 2500, 2760, false}, {"gum", 3380, 2600, false},
    {"rocks", 760, 1560, true},   {"termites", 3320, 2220, true}, {"spinifex", 1960, 1540, false},
    {"gum", 2140, 3050, true},     {"rocks", 700, 2950, false},    {"spinifex", 3160, 3000, true},
    {"deadgum", -80, 1700, true},  {"spinifex", 2700, 1500, false}, {"gum", 1300, 3120, false},
    {"gum", 1080, 1160, false},    {"deadgum", 2620, 1000, true},  {"spinifex", 1380, 1420, false},
    {"rocks", 2180, 1290, false},  {"spinifex", 2280, 1420, true}, {"termites", 1420, 1180, false},
    {"gum", 2900, 1180, false},    {"spinifex", 900, 1380, true},
};

}  // namespace

void ZoneScenes::register_billabong() {
    using namespace mv;
    SceneRegistry::add("Billabong/landscape", landscape("Zones/Billabong/BG.png", kScenery));
    SceneRegistry::add(
        "Billabong/utilities",
        node<YSort>("Utilities").group("zonefolder").children(
            building("Bongshack", "Zones/Buildings/bongshack.png", {1180, 1430}, {240, 200}),
            building("Bongkitchen", "Zones/Buildings/bongkitchen.png", {2460, 1400}, {240, 200}),
            // Jack camps by the lagoon once he has come (the story shows him then).
            NPC::spec("Jack", {1960, 1560}).set([](NPC& jack) {
                jack.set_visible(mv::array_has(gamestate().tech, "Jack"));
            }),
            marker("Spawnpoint", {1800, 1250})));
}

}  // namespace miravel
