// The world frog's scene: the baked picture with its highlight rim, the click area, the baker's
// slot, the three timers, the marks (unknown, hearts), the meal's tongue and burst, the
// edit-mode sign and the point the camera aims at.
#include "engine/core/SceneBuilder.h"
#include "engine/core/Timer.h"
#include "engine/physics/CollisionShape2D.h"
#include "engine/render/Particles.h"
#include "engine/render/Sprite.h"
#include "game/frogs/FrogImage.h"
#include "game/frogs/WorldFrog.h"

namespace miravel {

namespace {

using namespace mv;

// The frog's own frames are 200 x 200 with the ground under its middle at (100, 182).
const Vector2 kAnchor(-100, -182);
const Color kRim = Color::from_hex("F6C85F");

// The strip becomes one animation that does not repeat, and the sprite is left hidden, so whoever
// plays it has to show it first. Its length is frames divided by fps: the tongue's 4 frames at 16
// take 0.25 s, the burst's 5 at 14 about 0.36 s.
void oneshot(AnimatedSprite& s, const char* anim, const char* sheet, int frames, double fps) {
    s.add_sheet_animation(anim, Texture::load(sheet), frames, 1, {}, fps, false);
    s.hide();
}

}  // namespace

void WorldFrog::register_scene() {
    // The picture and the click polygon both derive from this one scale, because the area is a
    // sibling of the picture and does not inherit the sprite's scaling. At 0.45 the factor s / 0.6
    // is 0.75, so the polygon is 60 px wide at the bottom, 51 px at the top, and reaches up to y =
    // -52.5. Its lower edge stays at y = -4 at every scale.
    const double s = worldscale;
    SceneRegistry::add(
        kScene,
        node<WorldFrog>("Frog").children(
            node<Sprite>("Frog")
                .set([s](Sprite& p) {
                    p.set_centered(false);
                    // With centring off, this offset puts the frame's ground point on the node's
                    // origin. At scale 0.45 a 200 px frame is 90 px wide and reaches from 81.9 px
                    // above the origin to 8.1 px below it.
                    p.set_offset(kAnchor);
                    p.set_scale({s, s});
                })
                .children(node<Sprite>("frogextended").set([](Sprite& g) {
                    g.set_centered(false);
                    // The rim needs the same offset as its parent to line up with it, but sets no
                    // scale because it inherits the parent's; a second one would shrink it twice.
                    g.set_offset(kAnchor);
                    g.set_show_behind_parent(true);
                    g.set_modulate(kRim);
                    g.hide();
                })),
            node<Area2D>("Frogarea")
                .prop("monitorable", true)
                .children(node<CollisionShape2D>("Collision", Shape2D::convex_polygon({{-40 * s / 0.6, -4},
                                                                                       {40 * s / 0.6, -4},
                                                                                       {34 * s / 0.6, -70 * s / 0.6},
                                                                                       {-34 * s / 0.6, -70 * s / 0.6}}))),
            node<FrogSpawner>("Frogspawner"),
            node<Timer>("Frogtimer").prop("one_shot", true),
            node<Timer>("Cooldown").prop("one_shot", true),
            node<Timer>("PetTimer").prop("one_shot", true),
            node<Sprite>("FrogVFX").prop("texture", "Frogs/Effects/unknown.png").prop("visible", false),
            node<Particles>("HeartVFX").set([](Particles& h) {
                h.texture = Texture::load("Frogs/Effects/heart.png");
                h.amount = 4;
                h.lifetime = 1.4;
                h.one_shot = false;
                h.explosiveness = 0.0;
                h.direction = {0, -1};
                h.spread_degrees = 35;
                h.speed_min = 28;
                h.speed_max = 55;
                // Negative y points up, so this pull speeds the hearts' rise instead of dropping
                // them: over the 1.4 s lifetime it adds about 17 px/s.
                h.gravity = {0, -12};
                h.emission_extents = {22, 6};
                h.color_start = Color(1, 1, 1, 1);
                // The end colour has zero alpha, so a heart has faded out by the time its life
                // ends and does not vanish abruptly.
                h.color_end = Color(1, 0.85, 0.9, 0);
                h.size_start = 20;
                h.size_end = 12;
                h.hide();
            }),
            node<AnimatedSprite>("Tongue").set([](AnimatedSprite& t) {
                oneshot(t, "flick", "Frogs/Effects/tongue.png", 4, 16);
                t.set_centered(false);
                t.set_offset({-6, -16});
            }),
            node<AnimatedSprite>("Burst").set([](AnimatedSprite& b) { oneshot(b, "pop", "Frogs/Effects/burst.png", 5, 14); }),
            node<FrogSign>("Editorfrog")
                .prop("visible", false)
                .children(node<Sprite>("img").prop("texture", "UI/hud/frog.png").prop("scale", Vector2(0.5, 0.5)),
                          node<Area2D>("frogsign")
                              .prop("monitoring", false)
                              .children(node<CollisionShape2D>("CollisionShape2D", Shape2D::circle(24)))),
            node<Node2D>("Frogpos").prop("position", Vector2(0, -40)),
            node<AnimationPlayer>("Marks")
                .animation("bob", Animation(1.6, true).track("FrogVFX", "offset",
                                                              {{0.0, Vector2(0, 0)}, {0.8, Vector2(0, -5)}, {1.6, Vector2(0, 0)}}))
                .prop("autoplay", "bob")));
}

}  // namespace miravel
