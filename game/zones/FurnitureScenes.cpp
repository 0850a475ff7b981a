#include "engine/core/AnimationPlayer.h"
#include "engine/core/SceneBuilder.h"
#include "engine/physics/CollisionShape2D.h"
#include "engine/render/Effects.h"
#include "engine/ui/Label.h"
#include "engine/core/Timer.h"
#include "engine/render/Sprite.h"
#include "game/zones/FurnitureObject.h"
#include "game/zones/Insect.h"
#include "game/zones/SingleProd.h"
#include "game/zones/ObjectScenes.h"
#include "game/zones/PlaceableParts.h"

namespace miravel {

namespace {

using namespace mv;

Spec<FurnitureObject> buildpiece(const char* root, const char* areagroup, bool grid) {
    return node<FurnitureObject>(root)
        .group("object")
        .prop("monitoring", false)
        .prop("hasgrid", grid)
        .children(node<CollisionShape2D>("CollisionShape2D"),
                  node<MaskSprite>("Sprite").prop("centered", false),
                  node<Node2D>("Menu").prop("visible", false).set(parts::fillmenu),
                  node<Node2D>("MenuPos"),
                  node<Area2D>("Obstaclearea")
                      .group(areagroup)
                      .prop("input_pickable", false)
                      .children(node<CollisionShape2D>("CollisionShape2D")));
}

// The reputation a first placement grants rises above the piece and fades. Its text is turned
// back on a mirrored piece, so it never reads backwards.
NodeSpec reputationgain() {
    auto rise = [](double sx) {
        return Animation(1.4)
            .track(".", "visible", {{0.0, true}, {1.4, false}})
            .track(".", "scale:x", {{0.0, sx}})
            .track("VBox", "position:y", {{0.0, 0.0}, {1.4, -46.0}})
            .track(".", "modulate:a", {{0.0, 0.0}, {0.15, 1.0}, {0.9, 1.0}, {1.4, 0.0}});
    };
    return node<Node2D>("reputationgain")
        .prop("visible", false)
        .prop("z_index", 5)
        .children(node<Node2D>("VBox").children(node<Label>("amount").set([](Label& l) {
                      l.set_font_size(22);
                      l.set_bold(true);
                      l.set_font_color(Color::from_hex("F6C85F"));
                      l.set_outline_size(3);
                      l.set_outline_color(Color::from_hex("7A5A1E"));
                      l.set_h_align(TextAlign::Center);
                      l.set_position({-40, -14});
                      l.set_size({80, 28});
                  })),
                  node<AnimationPlayer>("AnimationPlayer").animation("popup", rise(1.0)).animation("popup-flipped", rise(-1.0)));
}

// The production sign: the ring fills over the hour, then the product pops up and bobs until
// it is clicked.
NodeSpec singleprodsign() {
    auto popup = Animation(1.6, true)
                     .track("product", "scale", {{0.0, Vector2(0, 0)}, {0.2, Vector2(1.15, 1.15)}, {0.35, Vector2(1, 1)}})
                     .track("product", "position:y", {{0.35, 0.0}, {0.95, -6.0}, {1.6, 0.0}});
    return node<SingleProd>("singleprod").children(
        node<Timer>("harvesttimer").prop("wait_time", 1.0),
        node<ProgressCircle>("progresscircle").prop("visible", false),
        node<Sprite>("product").prop("centered", true),
        Spec<Particles>::from_factory("stars", [] { return makestars("stars"); }),
        node<Area2D>("prodclick").prop("monitoring", false).children(node<CollisionShape2D>("CollisionShape2D").set([](CollisionShape2D& c) {
            c.set_shape(Shape2D::circle(30));
        })),
        node<AnimationPlayer>("AnimationPlayer")
            .animation("RESET", Animation(0.1).track("product", "scale", {{0.0, Vector2(0, 0)}}))
            .animation("popup", popup));
}

}  // namespace

void register_furniture_scenes() {
    // Walls and floors: one cell, snapped to the home grid while carried. Walls keep other
    // pieces off their edge ("obstacle"); floors keep other floors off their cell ("floor").
    SceneRegistry::add(wallscene, buildpiece("wall", "obstacle", true));
    SceneRegistry::add(floorscene, buildpiece("floor", "floor", true));
    // Every other piece stands where it is put, off the obstacles of others.
    SceneRegistry::add(furniturescene, buildpiece("furniture", "obstacle", false).children(reputationgain()));
    FurnitureObject::makefrogseat = makefrogseat;
    FurnitureObject::makesingleprod = [] { return singleprodsign().build(); };
}

}  // namespace miravel
