/*
 * Runs the ground of a zone: dry patches that vanish under water and return when it goes, grass
 * clumps that flower once the wetland has bloomed, and a resting spot that can be clicked. A patch
 * tests for water when its cooldown ends and again after checkwaterpresence is called, and one
 * fade animation serves both directions. Clumps choose their pictures and colours by a letter in
 * their node name. register_ground_scenes puts the scenes in the registry and has to run before
 * anything asks for them.
 */
#include "game/zones/Ground.h"

#include "engine/core/AnimationPlayer.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneTree.h"
#include "engine/core/Timer.h"
#include "engine/physics/CollisionShape2D.h"
#include "engine/render/Sprite.h"
#include "game/core/GameState.h"
#include "game/hud/NoticeStyle.h"
#include "game/zones/GridSystem.h"
#include "game/zones/WetlandObject.h"

namespace miravel {

namespace {

// A patch lies on three cells along the first grid axis and one along the second, from its
// origin; its picture is drawn so that the origin sits at (70, 8).
const mv::Vector2 kPatchOrigin(70, 8);

// In pixels the corners are (0, 0), (180, 63), (120, 84) and (-60, 21), so the patch reaches 60 px
// to the left of its origin.
std::vector<mv::Vector2> patchoutline() {
    auto at = [](double u, double v) { return GridSystem::orthoTOdim({u, v}); };
    return {at(0, 0), at(180, 0), at(180, 60), at(0, 60)};
}

}  // namespace

// Being in the group is not enough: the area must also be a wetland object or a blocker whose
// watered flag is set. Any other member of the group counts as dry, and so does null.
bool watercounts(const mv::Node* area) {
    if (!area || !area->is_in_group("water")) return false;
    if (auto* pond = dynamic_cast<const WetlandObject*>(area)) return pond->watered;
    if (auto* blocker = dynamic_cast<const BrownspotBlocker*>(area)) return blocker->watered;
    return false;
}

// ---------------------------------------------------------------- brown spots

Brownspot::Brownspot(std::string name) : mv::Area2D(std::move(name)) {}

void Brownspot::ready() {
    if (auto* timer = get_node_as<mv::Timer>("cooldown")) {
        // A patch that is already under water when the cooldown ends disappears at once, without a
        // fade. Only the alpha of its picture changes, since the zone's tint is kept in the same
        // modulate colour.
        timer->timeout.connect(this, [this] {
            if (!waterover()) return;
            if (auto* spot = get_node_as<mv::CanvasItem>("SpotTexture")) {
                mv::Color c = spot->get_modulate();
                c.a = 0;
                spot->set_modulate(c);
            }
            hide();
        });
        timer->start(cooldowntime);
    }
}

bool Brownspot::waterover() const {
    mv::SceneTree* tree = get_tree();
    if (!tree) return false;
    // Asked only when water changes, so the spots need not watch every frame.
    for (mv::Node* n : tree->get_nodes_in_group("water")) {
        auto* area = dynamic_cast<mv::Area2D*>(n);
        if (area && watercounts(area) && shapes_overlap(*area)) return true;
    }
    return false;
}

// Returns at once; the test itself runs later as a task. A hidden layer, such as one still being
// filled by GridSystem::brownspotgen, starts none.
void Brownspot::checkwaterpresence() {
    auto* layer = dynamic_cast<mv::CanvasItem*>(get_parent());
    if (layer && !layer->is_visible()) return;
    start(recheck());
}

// The overlap is tested only after 0.2 seconds, so the answer reflects the water as it stands
// then, not at the call. Dry ground brings back only a hidden patch that is not fading; one
// already in view is left alone.
mv::Task Brownspot::recheck() {
    co_await mv::wait(0.2);
    if (waterover()) {
        co_await fade(true);
    } else if (!is_visible() && !fading) {
        // It has to be visible before the fade, which changes only the alpha and would otherwise
        // run unseen.
        show();
        co_await fade(false);
    }
}

// Fading in plays the same clip from its end. Without the animation the wait is skipped and the
// patch appears or vanishes at once. Hiding comes after the wait, or the fade would not be seen,
// and it is needed because recheck tells by visibility whether a patch has to come back.
mv::Task Brownspot::fade(bool out) {
    fading = true;
    auto* anim = get_node_as<mv::AnimationPlayer>("AnimationPlayer");
    if (anim && anim->has_animation("fadeout")) {
        if (out) anim->play("fadeout");
        else anim->play_backwards("fadeout");
        co_await mv::until(anim->animation_finished);
    }
    if (out) hide();
    fading = false;
}

void Brownspot::register_scene() {
    using namespace mv;
    // Out: the whole patch fades; in: it comes back with its dry picture opaque again, also
    // when it had been made clear under water as it appeared.
    Animation fadeout = Animation(fadetime)
                            .track("", "modulate:a", {{0.0, 1.0}, {fadetime, 0.0}})
                            .track("SpotTexture", "modulate:a", {{0.0, 1.0}, {fadetime, 1.0}});
    // The children's names are part of the contract: ready looks up "cooldown" and "SpotTexture",
    // fade looks up "AnimationPlayer", and the animation addresses its track by "SpotTexture". The
    // cooldown fires once for each start.
    SceneRegistry::add(scenekey, node<Brownspot>("brownspot")
                                     .prop("monitoring", false)
                                     .prop("input_pickable", false)
                                     .children(node<CollisionShape2D>("CollisionShape2D").set([](CollisionShape2D& c) {
                                                   c.set_shape(Shape2D::convex_polygon(patchoutline()));
                                               }),
                                               node<Sprite>("SpotTexture")
                                                   .prop("texture", "Wetlands/Brownspots/brownpatch.png")
                                                   .prop("centered", false)
                                                   .prop("offset", -kPatchOrigin),
                                               node<Sprite>("CrackTexture")
                                                   .prop("texture", "Wetlands/Brownspots/cracks.png")
                                                   .prop("centered", false)
                                                   .prop("offset", -kPatchOrigin),
                                               node<Timer>("cooldown").prop("one_shot", true),
                                               node<AnimationPlayer>("AnimationPlayer").animation("fadeout", std::move(fadeout))));
}

// ---------------------------------------------------------------- grass clumps

namespace {

// Indexed by clump kind (A, B, C), then flower layer, then one of three colours to draw from.
const char* const kColours[3][2][3] = {
    {{"#f1dd38", "#938eb4", "#d8aad5"}, {"#f1dd38", "#d8aad5", "#ffb148"}},
    {{"#f1dd38", "#d8aad5", "#ffb148"}, {"#f1dd38", "#d8aad5", "#ffffff"}},
    {{"#f1dd38", "#938eb4", "#d8aad5"}, {"#f1dd38", "#d8aad5", "#ffffff"}},
};

}  // namespace

Grassclumps::Grassclumps(std::string name) : mv::Node2D(std::move(name)) {}

// The first capital A, B or C anywhere in the name decides, so "clumpB2" is kind B; a name with
// none of them falls back to A.
char Grassclumps::kindof(const std::string& name) {
    for (char c : name)
        if (c == 'A' || c == 'B' || c == 'C') return c;
    return 'A';
}

// Layers count from 0 but the files from 1: kind B with layer 1 gives "Nature/grassB_mask2.png".
std::string Grassclumps::maskpicture(char kind, int layer) {
    return std::string("Nature/grass") + kind + "_mask" + std::to_string(layer + 1) + ".png";
}

// Returns a row of exactly three colours, which is the range colorizeflower draws from. An unknown
// kind uses the row of A, and a layer other than 1 uses the first.
const char* const* Grassclumps::colours(char kind, int layer) {
    const int k = kind == 'B' ? 1 : kind == 'C' ? 2 : 0;
    return kColours[k][layer == 1 ? 1 : 0];
}

void Grassclumps::ready() {
    rng.randomize();
    if (has_gamestate()) {
        GameState& gs = gamestate();
        // The signal covers a bloom that happens later, the score test one already reached when
        // the clumps load. The generator is seeded before either can draw from it.
        gs.wetlandflowers.connect(this, [this] { populateflowers(); });
        if (gs.bioscore >= bloomscore) populateflowers();
    }
}

void Grassclumps::populateflowers() {
    for (mv::Node* n : get_children()) {
        auto* clump = dynamic_cast<mv::Node2D*>(n);
        if (!clump) continue;
        // Of the 15 equally likely values, 0 to 2 leave the clump bare, 3 to 5 give the first
        // layer, 6 to 9 the second and 10 to 14 both.
        const int64_t d = rng.randi_range(0, 14);
        if (d <= 2) continue;
        if (d <= 5) {
            colorizeflower(clump, 0);
        } else if (d <= 9) {
            colorizeflower(clump, 1);
        } else {
            colorizeflower(clump, 0);
            colorizeflower(clump, 1);
        }
        // About half of the flowering clumps are mirrored, flowers included, as these are children
        // of the clump. The absolute value keeps a clump that is already mirrored from turning
        // back.
        if (rng.randi_range(0, 1) == 1) clump->set_scale({-std::abs(clump->get_scale().x), clump->get_scale().y});
    }
}

void Grassclumps::colorizeflower(mv::Node2D* clump, int layer) {
    if (!clump) return;
    const char kind = kindof(clump->name());
    auto* flower = clump->create_child<mv::Sprite>("flowers" + std::to_string(layer));
    flower->set_texture_path(maskpicture(kind, layer));
    // The mask takes over the body's centring and offset so that its flowers land on the grass
    // beneath; without a body it keeps the sprite's defaults.
    if (auto* body = clump->get_node_as<mv::Sprite>("clump")) {
        flower->set_centered(body->is_centered());
        flower->set_offset(body->get_offset());
    }
    flower->set_modulate(mv::Color::from_hex(colours(kind, layer)[rng.randi_range(0, 2)]));
}

// ---------------------------------------------------------------- resting spot

void Restingspot::ready() {
    if (auto* area = get_node_as<mv::Area2D>("clickarea")) {
        // Only a left press selects the spot; the game state receives the spot itself, not its
        // click area.
        area->input_event.connect(this, [this](const mv::InputEvent& ev, int) {
            if (notice::left_press(ev)) gamestate().objectselection(this);
        });
    }
}

// ---------------------------------------------------------------- the scenes

namespace {

struct Clump {
    const char* name;
    double x, y;
};
// Along the path, at the wetland's edge and by the beds.
const Clump kClumps[] = {{"clumpA1", 1560, 1130}, {"clumpB1", 1710, 1080}, {"clumpC1", 2210, 1330},
                         {"clumpA2", 2620, 1330}, {"clumpB2", 3080, 1300}, {"clumpC2", 1370, 1740},
                         {"clumpA3", 960, 2010},  {"clumpB3", 2460, 1830}, {"clumpC3", 2930, 1720},
                         {"clumpA4", 1960, 2240}, {"clumpB4", 780, 1330},  {"clumpC4", 2700, 2380}};

}  // namespace

void register_ground_scenes() {
    using namespace mv;
    Brownspot::register_scene();
    std::vector<NodeSpec> clumps;
    for (const Clump& c : kClumps) {
        // The letter that picks the body's picture here also picks the masks and colours in
        // colorizeflower, so renaming a clump changes all of them together.
        const char kind = Grassclumps::kindof(c.name);
        // The offset puts the node's position at pixel (40, 52) of the picture, and mirroring in
        // populateflowers turns the clump about that point.
        clumps.push_back(node<Node2D>(c.name).prop("position", Vector2(c.x, c.y)).prop("scale", Vector2(1.4, 1.4)).children(
            node<Sprite>("clump")
                .prop("texture", std::string("Nature/grass") + kind + ".png")
                .prop("centered", false)
                .prop("offset", Vector2(-40, -52))));
    }
    SceneRegistry::add("Nature/grassclumps", node<Grassclumps>("Grassclumps").children(std::move(clumps)));
    SceneRegistry::add("Nature/restingspot",
                       node<Restingspot>("Restingspot")
                           .prop("position", Vector2(1640, 1520))
                           .children(node<Sprite>("Sprite")
                                         .prop("texture", "Nature/restingspot.png")
                                         .prop("centered", false)
                                         .prop("offset", Vector2(-70, -62)),
                                     node<Area2D>("clickarea")
                                         .prop("monitoring", false)
                                         .children(node<CollisionShape2D>("CollisionShape2D").set([](CollisionShape2D& c) {
                                             c.set_shape(Shape2D::rectangle({120, 50}));
                                         })),
                                     node<Node2D>("Walkpos").prop("position", Vector2(0, 40))));
}

}  // namespace miravel
