/*
 * Turns story moments into visibility changes and walk requests on nodes found by path below
 * Game/Level/YSort. The nodes are looked up afresh at each call, so nothing here holds a pointer
 * across a zone change. For the Shack, Papermill, Basketry and Batikshop a hook first tries the
 * building's own class and leaves the work to its method; a plain node gets its named child shown
 * or hidden instead.
 */
#include "game/story/StoryBuildings.h"

#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/render/Node2D.h"
#include "game/core/GameState.h"
#include "game/buildings/BuildingMembers.h"
#include "game/buildings/ShackBuilding.h"
#include "game/story/NPC.h"

namespace miravel::storybuildings {

namespace {

// Null when there is no tree, no YSort or no child with `part` in its name; need() takes that null
// as it is.
mv::Node* ysortchild(const mv::Node* from, const char* part) {
    mv::SceneTree* tree = from ? from->get_tree() : nullptr;
    mv::Node* ysort = tree ? tree->get_node("Game/Level/YSort") : nullptr;
    return ysort ? ysort->find_child_containing(part) : nullptr;
}

// The node at `path` under `root`, or one console line naming the hook that wanted it.
mv::Node* need(mv::Node* root, const char* rootname, const std::string& path, const char* hook) {
    // A null root prints the same line as a missing path, so callers may pass a failed lookup
    // straight in.
    mv::Node* n = root ? root->get_node(path) : nullptr;
    if (!n) mv::print_line(std::string("story: ") + hook + ": the zone's " + rootname + " have no " + path + " yet");
    return n;
}

mv::Node* building(const mv::Node* from, const std::string& path, const char* hook) {
    return need(utilities(from), "buildings", path, hook);
}

// Shows or hides a character of a building; a shown character looks for a line to say.
void showcharacter(mv::Node* who, bool on) {
    auto* item = dynamic_cast<mv::CanvasItem*>(who);
    if (!item) return;
    // Visibility is set before checkbarks(), which runs only for an NPC being shown. Other canvas
    // items are just shown or hidden.
    item->set_visible(on);
    if (auto* npc = dynamic_cast<NPC*>(who); npc && on) npc->checkbarks();
}

void show(const mv::Node* from, const std::string& path, const char* hook, bool on = true) {
    if (mv::Node* n = building(from, path, hook)) showcharacter(n, on);
}

}  // namespace

mv::Node* utilities(const mv::Node* from) { return ysortchild(from, "Utilities"); }
mv::Node* landscape(const mv::Node* from) { return ysortchild(from, "Landscape"); }

// "Shop" looks up Shop/walktopos. An empty optional, not a zero vector, means no marker, since (0,
// 0) is a valid position.
std::optional<mv::Vector2> walkpoint(const mv::Node* from, const std::string& name) {
    auto* mark = dynamic_cast<mv::Node2D*>(building(from, name + "/walktopos", "walk"));
    if (!mark) return std::nullopt;
    return mark->get_global_position();
}

void walkto(const mv::Node* from, const std::string& name) {
    if (auto at = walkpoint(from, name)) gamestate().walktoobject.emit(*at);
}

void showdjena(const mv::Node* from, bool on) { show(from, "Colorshop/Djena", "showdjena", on); }
void showdylan(const mv::Node* from, bool on) {
    if (auto* shack = dynamic_cast<WetlandsShack*>(building(from, "Shack", "showdylan"))) {
        shack->showdylan(on);
        return;
    }
    show(from, "Shack/Dylan", "showdylan", on);
}

void firstencounter(const mv::Node* from) {
    mv::Node* mill = building(from, "Papermill", "firstencounter");
    // Returning here keeps a missing mill to one console line; the lookups below would each print
    // another.
    if (!mill) return;
    if (auto* real = dynamic_cast<Papermill*>(mill)) {
        real->firstencounter();
        return;
    }
    walkto(from, "Papermill");
    show(from, "Papermill/Jon", "firstencounter");
}

void showliam(const mv::Node* from) {
    show(from, "Kitchen/Liam", "meetliam");
    show(from, "Kitchen/Dog", "meetliam");
}

void jackON(const mv::Node* from) { show(from, "Jack", "jackON"); }

void jenappears(const mv::Node* from) {
    mv::Node* basketry = building(from, "Basketry", "jenappears");
    if (!basketry) return;
    if (auto* real = dynamic_cast<Basketry*>(basketry)) {
        real->jenappears();
        return;
    }
    show(from, "Basketry/Jen", "jenappears");
    walkto(from, "Basketry");
}

void eraseboat(const mv::Node* from) {
    if (auto* boat = dynamic_cast<mv::CanvasItem*>(need(landscape(from), "landscape", "Boat", "eraseboat")))
        boat->hide();
}

void checkbulan(const mv::Node* from) {
    mv::Node* batik = building(from, "Batikshop", "checkbulan");
    if (!batik) return;
    if (auto* real = dynamic_cast<Batikshop*>(batik)) {
        real->checkbulan();
        return;
    }
    // The flag is passed as `on`, so without "meetbulan" this hides Bulan instead of leaving him
    // as he was.
    show(from, "Batikshop/Bulan", "checkbulan", mv::array_has(gamestate().events, "meetbulan"));
}

void flowerboxON(const mv::Node* from) { show(from, "Groveshack/flowerbox", "flowerboxON"); }

void flowershack(const mv::Node* from) {
    // There is no plain-node path here: a Groveshack of another class is left unchanged.
    if (auto* shack = dynamic_cast<GroveShack*>(building(from, "Groveshack", "flowershack"))) shack->flowershack();
}

}  // namespace miravel::storybuildings
