// What the story asks of the zones' buildings: the buildings scene (`utilities`, the child of
// Game/Level/YSort whose name contains "Utilities") and the landscape ("Landscape"), their
// walk markers, and the hooks that reveal a character or change a building as the story
// moves on. A hook acts on the nodes it names where they exist; a building or character the
// zone does not have yet is reported in one console line and skipped.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Variant.h"

namespace mv {
class Node;
}

namespace miravel::storybuildings {

mv::Node* utilities(const mv::Node* from);
mv::Node* landscape(const mv::Node* from);

// The global position of `<building>/walktopos` of the utilities; none (and one line) when
// the zone lacks it.
std::optional<mv::Vector2> walkpoint(const mv::Node* from, const std::string& building);
// Sends the player marker to that marker, when there is one.
void walkto(const mv::Node* from, const std::string& building);

// Home.
void showdjena(const mv::Node* from, bool on);   // Colorshop
void showdylan(const mv::Node* from, bool on);   // Shack
void firstencounter(const mv::Node* from);       // Papermill: walk there, show Jon
// Billabong.
void showliam(const mv::Node* from);             // Kitchen/Liam and Kitchen/Dog
void jackON(const mv::Node* from);               // Jack
void jenappears(const mv::Node* from);           // Basketry: show Jen, walk there
// Mangrove.
void eraseboat(const mv::Node* from);            // the landscape's Boat
void checkbulan(const mv::Node* from);           // Batikshop: Bulan shows with "meetbulan"
void flowerboxON(const mv::Node* from);          // Groveshack/flowerbox
void flowershack(const mv::Node* from);          // Groveshack with its flower baskets

}  // namespace miravel::storybuildings
