/*
 * Rolls for the small happenings of the zone on screen and starts them. The wetland, bong and
 * grove events gather the watered ponds anew, try to put an insect on one of them and roll for
 * animals, weeds or props; the firefly event only emits a signal. Chances go through draw() and
 * spots through between(), so the two use separate sources of numbers. What a zone lacks is
 * reported by absent(), which stays quiet about it until the next loading screen.
 */
#include "game/app/ZoneEvents.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/render/CanvasItem.h"
#include "engine/render/Node2D.h"
#include "game/core/AmbientContracts.h"
#include "game/app/GameEvents.h"
#include "game/core/GameState.h"
#include "game/core/HostContracts.h"
#include "game/core/Placeable.h"
#include "game/zones/WetlandObject.h"

namespace miravel {

namespace {

bool running(const char* event) { return mv::array_has(gamestate().currentevents, event); }

bool has_part(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

}  // namespace

ZoneEvents::ZoneEvents(std::string name) : mv::Node(std::move(name)) {}

void ZoneEvents::ready() {
    // A zone load starts with the loading screen: things missing from the new zone may say so
    // once again.
    if (has_gamestate())
        gamestate().loadingscreen.connect(this, [this](bool shown) {
            if (shown) warned_.clear();
        });
}

// ------------------------------------------------------------------------ draws

int ZoneEvents::draw(int n) {
    // An empty range gives 0 without a roll, so picking from a list of one, draw(0), uses up no
    // dice.
    if (n <= 0) return 0;
    return dice ? dice(n) : gamestate().diceroll(n);
}

mv::Rng& ZoneEvents::generator() {
    // Under a GameEvents parent the numbers come from its sequence, shared with whatever else
    // draws from it.
    if (auto* ticker = dynamic_cast<GameEvents*>(get_parent())) return ticker->randomgen;
    return own_;
}

int ZoneEvents::between(int from, int to) { return static_cast<int>(generator().randi_range(from, to)); }

mv::Vector2 ZoneEvents::randompoint() {
    const int x = between(50, 2950);
    const int y = between(50, 1950);
    return {static_cast<double>(x), static_cast<double>(y)};
}

void ZoneEvents::absent(const std::string& what, const std::string& line) {
    // The key is what, not the line: both insect messages of putinsect share one key, so only the
    // first of them is printed per zone load.
    if (warned_.insert(what).second) mv::print_line("zone events: " + line);
}

// ------------------------------------------------------------------ insects on ponds

void ZoneEvents::gatherponds(bool home) {
    // Emptied before the tree is looked up, so a node outside the tree ends with no ponds rather
    // than old ones.
    ponds.clear();
    mv::SceneTree* tree = get_tree();
    if (!tree) return;
    std::vector<mv::Node*> found;
    if (home) {
        found = tree->get_nodes_in_group("ponds");
    } else if (mv::Node* layer = tree->get_node(objectlayer)) {
        found = layer->get_children();
    }
    for (mv::Node* n : found) {
        // The name test is case-sensitive and applies to both sources. A pond queued for deletion
        // is still found in the tree, so it has to be left out here.
        if (!has_part(n->name(), "pond") || n->is_queued_for_deletion()) continue;
        auto* pond = dynamic_cast<WetlandObject*>(n);
        if (pond && pond->placed && pond->watered) ponds.emplace_back(pond);
    }
}

int ZoneEvents::insectcap(size_t pondcount) {
    if (pondcount == 0) return 0;
    // One insect for every three ponds begun, four at most: 3 ponds give 5 / 3 = 1, 4 ponds give 6
    // / 3 = 2, and 13 ponds would give 5 but stay at 4.
    return std::min<int>(insectcapmax, static_cast<int>((pondcount + 2) / 3));
}

// Reads ponds, so gatherponds must have run first. A cap of 0 early in the tutorial stops insects
// only: insectonpond still returns true when there are ponds, and the flyovers go on.
int ZoneEvents::homecap() const {
    const GameState& gs = gamestate();
    if (gs.tutorialON && gs.tutosteps < 12) return 0;
    return insectcap(ponds.size());
}

// Returns a reference so that putinsect can raise whichever count is in use, the one on the Game
// node or the local one.
int& ZoneEvents::insectcounter() {
    mv::SceneTree* tree = get_tree();
    if (auto* counters = tree ? dynamic_cast<ZoneCounters*>(tree->get_node("Game")) : nullptr)
        return counters->insects;
    return insects_;
}

bool ZoneEvents::insectonpond(int cap) {
    if (ponds.empty()) return false;
    // draw(10) has eleven results, 0 to 10, and 0 to 6 pass. The count is tested first, so a full
    // zone makes no roll.
    if (insectcounter() < cap && draw(10) < 7) {
        // The upper bound is inclusive, hence size - 1: with three ponds draw(2) gives index 0, 1
        // or 2.
        WetlandObject* pond = ponds[static_cast<size_t>(draw(static_cast<int>(ponds.size()) - 1))].get();
        // A busy pond wastes the turn: no other pond is tried.
        if (pond && !pond->hasanimal && !pond->hasinsect && !pond->frogthere) putinsect(*pond);
    }
    return true;
}

void ZoneEvents::putinsect(WetlandObject& pond) {
    if (!mv::SceneRegistry::has(insectscene)) {
        absent("insect", std::string("no insect scene ") + insectscene + "; no insect comes to the ponds");
        return;
    }
    std::unique_ptr<mv::Node> made = mv::SceneRegistry::make(insectscene);
    // A second view of the node that made owns; it stays usable below after ownership has moved to
    // the pond. If the cast fails, made frees the node and neither the pond nor the count has been
    // touched.
    auto* insect = dynamic_cast<IPondInsect*>(made.get());
    if (!insect) {
        absent("insect", std::string("the scene ") + insectscene + " makes no pond insect");
        return;
    }
    made->set_name("insect");
    if (auto* at = dynamic_cast<mv::Node2D*>(made.get()))
        if (auto* spot = pond.get_node_as<mv::Node2D>("InsectPos")) at->set_position(spot->get_position());
    pond.add_child(std::move(made));
    // Marks the pond as busy, so insectonpond puts no second insect here while the flag stands.
    pond.hasinsect = true;
    insect->spawninsect();
    ++insectcounter();
}

// ------------------------------------------------------------------- the zones

void ZoneEvents::wetlandevents() {
    GameState& gs = gamestate();
    if (gs.satchelversion && mv::array_has(gs.tutorial, "minituto-phase2")) return;
    gatherponds(true);
    if (gs.gamestatus == "game" && gs.weeds.size() < weedmax) {
        // One roll of 0 to 15 decides both: 10 calls the mole, 0 or 1 grows a weed from the second
        // day on, and the rest do nothing.
        const int d = draw(15);
        if (d == 10) {
            if (!running("mole")) popanimal("Mole");
        } else if (d <= 1 && gs.dayingame > 1) {
            growweed();
        }
    }
    // Without a pond the flyovers are skipped too; a turn in which no insect came still reaches
    // them.
    if (!insectonpond(homecap())) return;
    if (gs.gamestatus == "game" && draw(20) < 4) flyovers();
}

void ZoneEvents::bongevents() {
    GameState& gs = gamestate();
    gatherponds(false);
    if (!insectonpond(insectcap(ponds.size()))) return;
    // The first roll fails only on 20 and the second only on 3, which is made only if the first
    // passed.
    if (gs.gamestatus == "game" && draw(20) < 20 && draw(3) < 3 && !running("tumbleweed")) {
        if (auto* tumbleweed = poolprop<ITumbleweed>("Tumbleweed")) tumbleweed->launchleaf(randompoint());
    }
}

void ZoneEvents::groveevents() {
    GameState& gs = gamestate();
    gatherponds(false);
    // Rolled before the insects, so the crab also comes to a grove without ponds.
    if (gs.gamestatus == "game" && draw(15) < 15 && !running("crab")) popanimal("Crab");
    insectonpond(insectcap(ponds.size()));
}

void ZoneEvents::fireflyevents() {
    GameState& gs = gamestate();
    if (!mv::array_has(gs.tech, "fireflies")) return;
    if (gs.hour >= 5 && gs.hour <= 20) return;  // 21:00 to 4:59 only
    if (draw(20) < 10 && !running("firefly")) gs.firefly.emit();
}

// ------------------------------------------------------------- the zone's things

void ZoneEvents::popanimal(const char* name) {
    mv::SceneTree* tree = get_tree();
    if (!tree) return;
    for (mv::Node* n : tree->get_nodes_in_group("animal")) {
        if (n->name() != name) continue;
        auto* animal = dynamic_cast<IGroundAnimal*>(n);
        // A node with the right name but the wrong type ends the search and is reported like a
        // missing one.
        if (!animal) break;
        if (auto* at = dynamic_cast<mv::Node2D*>(n)) at->set_position(randompoint());
        animal->kikoo();
        return;
    }
    absent(name, std::string("no ") + name + " in the group animal of this zone");
}

void ZoneEvents::growweed() {
    mv::SceneTree* tree = get_tree();
    mv::Node* layer = tree ? tree->get_node(objectlayer) : nullptr;
    if (!layer) {
        absent("weedlayer", std::string("no ") + objectlayer + " for the weeds");
        return;
    }
    std::unique_ptr<mv::Node> weed =
        mv::SceneRegistry::has(weedscene) ? mv::SceneRegistry::make(weedscene) : std::unique_ptr<mv::Node>();
    // The cast of a null pointer is null, so a missing scene and a root that is no Node2D end in
    // the same branch.
    auto* at = dynamic_cast<mv::Node2D*>(weed.get());
    if (!at) {
        absent("weed", std::string("no weed scene ") + weedscene + "; no weed grows");
        return;
    }
    at->set_position(randompoint());
    // The weed keeps its own record in gamestate.weeds once it has grown.
    if (auto* spawnable = dynamic_cast<ISpawnable*>(weed.get())) spawnable->zone = "home";
    layer->add_child(std::move(weed));
}

template <class T>
T* ZoneEvents::poolprop(const char* name) {
    mv::SceneTree* tree = get_tree();
    const std::string path = std::string(pool) + "/" + name;
    mv::Node* node = tree ? tree->get_node(path) : nullptr;
    auto* prop = dynamic_cast<T*>(node);
    // Tells a node that exists but is no T from a path with no node.
    if (!prop) absent(name, node ? path + " cannot be started yet" : "no " + path + " in this zone");
    return prop;
}

void ZoneEvents::flyovers() {
    // A prop still crossing from its last start is left to finish.
    auto idle = [](auto* prop) {
        // A prop that is no CanvasItem has no visibility to ask about and counts as idle.
        auto* item = dynamic_cast<mv::CanvasItem*>(prop);
        return !item || !item->is_visible();
    };
    // Of the five results 0 and 1 send leaves, 3 the heron and 4 the pond heron; 2 leaves the sky
    // empty.
    switch (draw(4)) {
        case 0:
        case 1:
            if (auto* leaves = poolprop<IDriftingLeaves>("Leaves"); leaves && idle(leaves))
                leaves->launchleaf(between(500, 1800));
            break;
        case 3:
            if (auto* heron = poolprop<IHeronFlyover>("Heron"); heron && idle(heron))
                heron->flyover(between(500, 1800));
            break;
        case 4:
            pondheron();
            break;
        default:
            break;
    }
}

void ZoneEvents::pondheron() {
    mv::SceneTree* tree = get_tree();
    mv::Node* layer = tree ? tree->get_node(objectlayer) : nullptr;
    if (!layer) return;
    std::vector<mv::Node*> big;
    for (mv::Node* n : layer->get_children()) {
        auto* obj = dynamic_cast<ISpawnable*>(n);
        if (obj && has_part(obj->objecttype, "megapond3")) big.push_back(n);
    }
    if (big.empty()) return;
    mv::Node* pond = big[static_cast<size_t>(draw(static_cast<int>(big.size()) - 1))];
    // Null for a missing child as well as for one of another type, so both lead to the message.
    if (auto* heron = dynamic_cast<IPondHeron*>(pond->get_node("heron"))) heron->heronappears();
    else absent("heron", "a megapond3 without its heron");
}

}  // namespace miravel
