/*
 * Describes the node trees of the pond, the plant and the megapond and registers each under its
 * own scene key. One builder, wetlandobject, lays out what they share, and the pond-only parts are
 * added on top. The child names are a contract with WetlandObject::ready, which looks them up by
 * text, so a rename has to be made on both sides. Collision shapes of the object's own areas are
 * left without a size here, because applytype fits them to the type once an object enters the
 * scene.
 */
#include "engine/core/SceneBuilder.h"
#include "engine/core/Timer.h"
#include "engine/physics/CollisionShape2D.h"
#include "engine/render/Sprite.h"
#include "engine/core/AnimationPlayer.h"
#include "game/zones/Megaponder.h"
#include "game/zones/ObjectScenes.h"
#include "game/zones/PondParts.h"
#include "game/zones/PlaceableParts.h"
#include "game/zones/WetlandObject.h"

namespace miravel {

namespace {

using namespace mv;

// Ponds' frogs float on a lily pad.
NodeSpec frogseat() {
    // Wrapped in a factory so that makefrogseat chooses between the real frog and the plain seat
    // when the factory runs, not while this description is put together.
    return Spec<Node2D>::from_factory("Frog", [] { return makefrogseat("pondfrog"); });
}

// The merge part: the partner's cells, this pond's corners, the sign and the megapond's spot
// are laid out for the pond's type when it enters the scene.
NodeSpec megaponder() {
    // The sign starts hidden and unclickable, and WetlandObject::objectunselected puts it back to
    // that state by the path "Megaponder/mergesign", so both names must stay.
    return node<Megaponder>("Megaponder")
        .children(node<Area2D>("detector")
                      .prop("monitoring", true)
                      .prop("input_pickable", false)
                      .children(node<CollisionShape2D>("CollisionShape2D")),
                  node<Node2D>("gridpoints"),
                  node<Area2D>("mergesign")
                      .prop("visible", false)
                      .prop("monitoring", false)
                      .prop("input_pickable", false)
                      .prop("z_index", 5)
                      .children(node<Sprite>("sign").prop("texture", "Wetlands/Objects/mergesign.png"),
                                node<CollisionShape2D>("CollisionShape2D").set([](CollisionShape2D& c) {
                                    // The sign's shape does not depend on the pond's type: a
                                    // radius of 34 gives a click area 68 across.
                                    c.set_shape(Shape2D::circle(34));
                                })),
                  node<Node2D>("megapondpos"));
}

NodeSpec waterlilies() {
    // Frame numbers are whole pictures with nothing between them, so the wing track switches
    // instead of blending. The wings beat every 0.12 seconds up to 1.2, then every 0.3. The
    // butterfly stays opaque until 5.4 and fades out by 6.0, where its path ends too, so
    // Butterfly::flight has to reach 6.0 for the fade to finish.
    const auto D = Animation::Interp::Discrete;
    auto lily = [](int i) { return node<Sprite>("lily" + std::to_string(i)).prop("texture", "Wetlands/Objects/lily.png").set([](Sprite& s) { s.set_hframes(3); }); };
    auto mark = [](const std::string& n) { return node<Node2D>(n); };
    // Up from its flower, a loop over the water, and away to the upper right.
    Animation fly = Animation(Butterfly::flight)
                        .track("anim", "position", {{0.0, Vector2(0, -6)}, {1.0, Vector2(-30, -60)}, {2.2, Vector2(20, -90)},
                                                    {3.4, Vector2(60, -50)}, {4.6, Vector2(10, -110)}, {6.0, Vector2(140, -260)}})
                        .track("anim", "frame", {{0.0, 0}, {0.12, 1}, {0.24, 0}, {0.36, 1}, {0.48, 0}, {0.6, 1}, {0.72, 0},
                                                 {0.84, 1}, {0.96, 0}, {1.08, 1}, {1.2, 0}, {1.5, 1}, {1.8, 0}, {2.1, 1},
                                                 {2.4, 0}, {2.7, 1}, {3.0, 0}, {3.3, 1}, {3.6, 0}, {3.9, 1}, {4.2, 0},
                                                 {4.5, 1}, {4.8, 0}, {5.1, 1}, {5.4, 0}, {5.7, 1}}, D)
                        .track("anim", "modulate:a", {{0.0, 1.0}, {5.4, 1.0}, {6.0, 0.0}});
    return node<Waterlily>("waterlily")
        .children(lily(1), lily(2), lily(3), mark("poslily1"), mark("poslily2"), mark("poslily3"), mark("fposlily1"),
                  mark("fposlily2"), mark("fposlily3"),
                  node<Butterfly>("Butterfly")
                      .prop("visible", false)
                      .prop("z_index", 4)
                      .children(node<Sprite>("anim").prop("texture", "Nature/butterfly.png").set([](Sprite& s) { s.set_hframes(2); }),
                                node<AnimationPlayer>("AnimationPlayer").animation("fly", std::move(fly))));
}

NodeSpec heron() {
    // The idle shows frame 1 only from 2.0 to 2.2 of its 2.4 seconds. The scratch swaps frames 2
    // and 3 every 0.2 seconds and goes to frame 0 at 1.4, the picture the idle begins with, so the
    // change back does not jump.
    const auto D = Animation::Interp::Discrete;
    return node<PondHeron>("heron").children(
        node<Sprite>("theheron").prop("texture", "Nature/heron.png").set([](Sprite& s) { s.set_hframes(4); }).prop("offset", Vector2(-48, -150)),
        node<AnimationPlayer>("heronanim")
            .animation("idle-still", Animation(2.4, true).track("theheron", "frame", {{0.0, 0}, {2.0, 1}, {2.2, 0}}, D))
            .animation("scratch", Animation(1.6).track("theheron", "frame", {{0.0, 2}, {0.2, 3}, {0.4, 2}, {0.6, 3},
                                                                           {0.8, 2}, {1.0, 3}, {1.2, 2}, {1.4, 0}}, D)));
}

Spec<WetlandObject> wetlandobject(const char* root, bool pond) {
    auto area = [](const char* name, const char* group, bool monitoring) {
        return node<Area2D>(name)
            .group(group)
            .prop("monitoring", monitoring)
            .prop("input_pickable", false)
            .children(node<CollisionShape2D>("CollisionShape2D"));
    };
    // The object's root name matters: ready keeps the waterspot only when the name contains
    // "pond". The waterspot does no looking itself; it is there to be found by the obstacle areas
    // of others.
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
    // Only the single pond gets the merge part, so a megapond cannot be merged again. The
    // std::string makes this a comparison of text; two `const char*` would be compared by address.
    if (pond && std::string(root) == "pond") spec.children(megaponder());
    return spec;
}

// Built with `pond` true, so it has the insect spot and the frog seat like a single pond.
Spec<WetlandObject> megapond() {
    auto spec = wetlandobject("megapond", true);
    spec.children(waterlilies(), heron());
    return spec;
}

}  // namespace

// The frog's own scene once it is registered, until then a seat with the children hosts touch
// (the picture, the editor sign, the stay timer).
std::unique_ptr<mv::Node> makefrogseat(const std::string& frogtype) {
    std::unique_ptr<Node> frog;
    // An unregistered scene and a make that returns nothing both end in the plain seat, so the
    // caller gets a node either way.
    if (SceneRegistry::has(frogscene)) frog = SceneRegistry::make(frogscene);
    if (!frog) {
        frog = node<Node2D>("Frog")
                   .prop("visible", false)
                   .children(node<Sprite>("Frog").prop("modulate:a", 0.0),
                             node<Node2D>("Editorfrog").prop("visible", false),
                             node<Timer>("Frogtimer").prop("one_shot", true))
                   .build();
    }
    // A registered frog scene may carry another root name, while hosts look for "Frog", so the
    // name is set for both kinds of seat.
    frog->set_name("Frog");
    frog->set_property("frogtype", frogtype);
    return frog;
}

void register_wetland_scenes() {
    // The two flags must agree with the names: "pond" with true adds the water group, the insect
    // spot and the frog, and "plant" with false leaves them out.
    SceneRegistry::add(pondscene, wetlandobject("pond", true));
    SceneRegistry::add(plantscene, wetlandobject("plant", false));
    SceneRegistry::add(megapondscene, megapond());
}

}  // namespace miravel
