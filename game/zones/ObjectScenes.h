// The scenes of the placeable objects, one declaration per kind, registered under the item
// table's scene keys. A scene serves every item of its kind: the object fills in its pictures,
// areas and grid points from its `objecttype` and the picture index when it enters the tree.
#pragma once

#include <memory>
#include <string>

namespace mv {
class Node;
}

namespace miravel {

inline constexpr const char* pondscene = "Wetlands/Objects/pond";
inline constexpr const char* plantscene = "Wetlands/Objects/plant";
inline constexpr const char* megapondscene = "Wetlands/Objects/megapond";
inline constexpr const char* wallscene = "Objects/wall";
inline constexpr const char* floorscene = "Objects/floor";
inline constexpr const char* furniturescene = "Furniture/furniture";
inline constexpr const char* frogscene = "Frogs/frog";

void register_wetland_scenes();    // ponds and plants (WetlandScenes.cpp)
void register_furniture_scenes();  // walls, floors and pieces (FurnitureScenes.cpp)

// A frog seat for a host: the frog scene in the pose `frogtype` ("pondfrog", "sittingfrog", ...).
std::unique_ptr<mv::Node> makefrogseat(const std::string& frogtype);

}  // namespace miravel
