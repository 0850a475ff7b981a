#include "engine/core/SceneBuilder.h"
#include "engine/physics/CollisionShape2D.h"
#include "engine/render/Effects.h"
#include "game/zones/FurnitureObject.h"
#include "game/zones/ObjectScenes.h"
#include "game/zones/PlaceableParts.h"

namespace miravel {

namespace {

using namespace mv;

// A wall or a floor: one cell, snapped to the home grid while carried. Walls keep other pieces
// off their edge ("obstacle"); floors keep other floors off their cell ("floor").
Spec<FurnitureObject> buildpiece(const char* root, const char* areagroup) {
    return node<FurnitureObject>(root)
        .group("object")
        .prop("monitoring", false)
        .prop("hasgrid", true)
        .children(node<CollisionShape2D>("CollisionShape2D"),
                  node<MaskSprite>("Sprite").prop("centered", false),
                  node<Node2D>("Menu").prop("visible", false).set(parts::fillmenu),
                  node<Node2D>("MenuPos"),
                  node<Area2D>("Obstaclearea")
                      .group(areagroup)
                      .prop("input_pickable", false)
                      .children(node<CollisionShape2D>("CollisionShape2D")));
}

}  // namespace

void register_furniture_scenes() {
    SceneRegistry::add(wallscene, buildpiece("wall", "obstacle"));
    SceneRegistry::add(floorscene, buildpiece("floor", "floor"));
}

}  // namespace miravel
