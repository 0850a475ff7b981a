// The home zone: a garden wetland around the refuge. The wetland meadow lies up to the
// right (the first grid), the vegetable beds down to the left (the other two), the refuge's
// buildings in between along a sandy path, woods around the edges.
#include "engine/render/Node2D.h"
#include "game/story/NPC.h"
#include "game/zones/ZoneScenes.h"

namespace miravel {

namespace {

using Placed = ZoneScenes::Placed;

// Entries are picture, x, y and a flag. props() turns the whole table into children of
// "Landscape", a YSort, so y decides what stands in front and the order of the table does not.
// Positions below zero, such as (-120, 300), are valid: they lie left of the folder's origin.
const Placed kTrees[] = {
    {"oak", -120, 300, false},   {"birch", 140, 120, true},   {"oak", 420, -20, false},
    {"willow", 760, 180, true},  {"birch", 1040, 40, false},  {"oak", 1380, 120, true},
    {"birch", 1700, -40, false}, {"oak", -160, 860, true},    {"bush", 160, 1060, false},
    {"oak", -60, 1500, false},   {"birch", 120, 1900, true},  {"willow", 3320, 1380, false},
    {"oak", 3440, 1900, true},   {"birch", 3240, 2260, false}, {"oak", 3400, 2700, false},
    {"birch", 2060, 3120, true}, {"oak", 2420, 3260, false},  {"bush", 1600, 3000, false},
    {"oak", 1200, 3220, true},   {"birch", 2840, 3200, false}, {"bush", 3100, 1100, true},
    {"bush", 2440, 2060, false}, {"bush", 980, 1180, true},   {"willow", 1740, 1240, false},
    {"reedclump", 1900, 980, false}, {"reedclump", 3320, 880, true}, {"reedclump", 2520, 1210, false},
};

// register_home numbers these in table order, so the first becomes "deco1" and the last "deco12".
// An entry put in the middle renames those after it.
const Placed kDeco[] = {
    {"flowers1", 1000, 1700, false}, {"flowers2", 1520, 1600, false}, {"flowers1", 2140, 1700, true},
    {"stones", 1420, 1980, false},   {"flowers2", 700, 1900, true},   {"flowers1", 2700, 1900, false},
    {"stones", 2200, 2280, true},    {"flowers2", 400, 1250, false},  {"flowers1", 1640, 680, true},
    {"stones", 900, 760, false},     {"flowers2", 2900, 2650, true},  {"flowers1", 1800, 2700, false},
};

// A fenced meadow that is bought later: a fence around it, and its sign.
mv::NodeSpec closedarea(const char* name, mv::Vector2 at) {
    using namespace mv;
    // The offsets count from the area's own position: for closedzone1 at (2880, 2460) the fences
    // stand at (2720, 2470) and (3040, 2470) and the sign at (2880, 2500).
    std::vector<NodeSpec> parts;
    parts.push_back(ZoneScenes::prop("fence", ZoneScenes::proppicture("fence"), {-160, 10}));
    parts.push_back(ZoneScenes::prop("fence2", ZoneScenes::proppicture("fence"), {160, 10}, true));
    // With y 40 against the fences' 10, the sign sorts in front of them.
    parts.push_back(ZoneScenes::prop("sign", ZoneScenes::proppicture("closedsign"), {0, 40}));
    return node<YSort>(name).prop("position", at).children(std::move(parts));
}

}  // namespace

// Stores three node descriptions under their keys, and each root joins the group "zonefolder". The
// keys are strings, so renaming one here means renaming it wherever it is asked for.
void ZoneScenes::register_home() {
    using namespace mv;
    std::vector<NodeSpec> deco;
    int n = 0;
    for (const Placed& d : kDeco)
        deco.push_back(flat("deco" + std::to_string(++n), ZoneScenes::proppicture(d.picture), {d.x, d.y}));
    // A plain Node2D, not a YSort: the flat pictures stay out of the y sorting that trees and
    // buildings use.
    SceneRegistry::add("Homezone/deco", node<Node2D>("Deco").group("zonefolder").children(std::move(deco)));

    SceneRegistry::add("Homezone/landscape",
                       node<YSort>("Landscape").group("zonefolder").children(
                           props(kTrees),
                           node<YSort>("closedzones").children(closedarea("closedzone1", {2880, 2460}),
                                                               closedarea("closedzone2", {520, 620}))));

    // The spawn point is a direct child of the folder, so its position is in folder coordinates
    // like those of the buildings.
    SceneRegistry::add(
        "Homezone/utilities",
        node<YSort>("Utilities").group("zonefolder").children(
            building("Shop", "Zones/Buildings/homeshop.png", {1180, 1380}, {250, 210},
                     {marker("walktopos", {-40, 50}), NPC::spec("Axel", {-170, 40})}),
            building("Kitchen", "Zones/Buildings/kitchen.png", {600, 1600}, {240, 200}),
            building("Managerhut", "Zones/Buildings/managerhut.png", {1900, 1820}, {230, 200}),
            building("Wetlandshack", "Zones/Buildings/wetlandshack.png", {2380, 1500}, {220, 190}),
            building("Breeder", "Zones/Buildings/breeder.png", {2060, 2520}, {240, 190},
                     {NPC::spec("Anabel", {165, 40}, true)}),
            marker("Spawnpoint", {1760, 1960})));
}

}  // namespace miravel
