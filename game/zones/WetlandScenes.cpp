#include "engine/core/SceneBuilder.h"
#include "engine/core/Timer.h"
#include "engine/physics/CollisionShape2D.h"
#include "engine/render/Sprite.h"
#include "game/zones/ObjectScenes.h"
#include "game/zones/PlaceableParts.h"
#include "game/zones/WetlandObject.h"

namespace miravel {

namespace {

using namespace mv;

// Ponds' frogs float on a lily pad.
NodeSpec frogseat() {
    return Spec<Node2D>::from_factory("Frog", [] { return makefrogseat("pondfrog"); });
}

Spec<WetlandObject> wetlandobject(const char* root, bool pond) {
    auto area = [](const char* name, const char* group, bool monitoring) {
        return node<Area2D>(name)
            .group(group)
            .prop("monitoring", monitoring)
            .prop("input_pickable", false)
            .children(node<CollisionShape2D>("CollisionShape2D"));
    };
    auto spec = node<WetlandObject>(root)
                    .group("object")
                    .prop("monitoring", false)  // its obstacle area does the looking
                    .children(node<CollisionShape2D>("CollisionShape2D"),
                              node<Sprite>("Sprite").prop("centered", false),
                              node<Node2D>("Menu").prop("visible", false).set(parts::fillmenu),
                              node<Node2D>("MenuPos"),
                              node<Node2D>("gridpoints"),
                              node<Node2D>("gridcells"),
                              area("Obstaclearea", "obstacle", true),
                              node<Node2D>("Waterdetector")
                                  .children(node<Timer>("watertimer").prop("one_shot", true).prop("wait_time", 2.0),
                                            area("waterspot", "waterzone", false)),
                              node<Sprite>("nowater").prop("visible", false).prop("texture", "Wetlands/nowater.png"),
                              node<Node2D>("Walktopos"));
    // Brown spots hide under a pond's own area while it holds water.
    if (pond) spec.group("water").children(node<Node2D>("InsectPos"), frogseat());
    return spec;
}

}  // namespace

// The frog's own scene once it is registered, until then a seat with the children hosts touch
// (the picture, the editor sign, the stay timer).
std::unique_ptr<mv::Node> makefrogseat(const std::string& frogtype) {
    std::unique_ptr<Node> frog;
    if (SceneRegistry::has(frogscene)) frog = SceneRegistry::make(frogscene);
    if (!frog) {
        frog = node<Node2D>("Frog")
                   .prop("visible", false)
                   .children(node<Sprite>("Frog").prop("modulate:a", 0.0),
                             node<Node2D>("Editorfrog").prop("visible", false),
                             node<Timer>("Frogtimer").prop("one_shot", true))
                   .build();
    }
    frog->set_name("Frog");
    frog->set_property("frogtype", frogtype);
    return frog;
}

void register_wetland_scenes() {
    SceneRegistry::add(pondscene, wetlandobject("pond", true));
    SceneRegistry::add(plantscene, wetlandobject("plant", false));
}

}  // namespace miravel
