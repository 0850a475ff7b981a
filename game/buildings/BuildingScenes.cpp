/*
 * Describes the buildings of the three zones as trees of node specs and registers one utilities
 * scene per zone. Small helpers make the common pieces, building() joins them around a building
 * class, and home(), billabong() and mangrove() say what stands where. Setup lambdas are stored in
 * the specs and outlive the helper that made them, so they capture by value. The building classes
 * look children up by name, as in Jon/eyes or photoboard/photoboardarea, so a name changed here
 * must change there too.
 */
#include "game/buildings/BuildingScenes.h"

#include "engine/core/AnimationPlayer.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/Timer.h"
#include "engine/physics/Area2D.h"
#include "engine/physics/CollisionShape2D.h"
#include "engine/render/Sprite.h"
#include "game/buildings/BuildingMembers.h"
#include "game/buildings/ShackBuilding.h"
#include "game/buildings/ShackPanel.h"
#include "game/core/GameState.h"
#include "game/story/NPC.h"
#include "game/zones/Lights.h"
#include "game/zones/ZoneBuilding.h"
#include "game/zones/ZoneScenes.h"

namespace miravel {

namespace {

using namespace mv;

// Building pictures are 320 x 320 with their foot 16 px above the bottom, in the middle.
constexpr double kPictureW = 320, kPictureH = 320;
// Character parts share one 96 x 144 frame whose foot is at (48, 138).
constexpr double kPartW = 96, kPartH = 144;

NodeSpec picture(const std::string& path) {
    return node<Sprite>("building").set([path](Sprite& s) {
        s.set_texture_path(path);
        s.set_centered(false);
        // Puts the foot of the building on the node's origin: half the width to the left centres
        // it, and kFoot lowers it by the strip below the foot. The position of a building is
        // therefore where it stands on the ground.
        s.set_offset({-kPictureW / 2, -kPictureH + ZoneBuilding::kFoot});
    });
}

NodeSpec clickarea(Vector2 size) {
    // A rectangle is centred on its position, so it is raised by half its height to stand on the
    // origin: a size of 230 x 200 gets y = -100 and covers -200 to 0.
    return node<Area2D>("clickarea").children(
        node<CollisionShape2D>("Shape", Shape2D::rectangle(size)).prop("position", Vector2(0, -size.y / 2)));
}

// One part of a character: a strip of frames with its named animations.
struct Anim {
    // Kept as a bare pointer inside the spec's setup lambda, so it must outlive the spec; the
    // callers pass string literals.
    const char* name;
    // Indexes into the strip, counted from 0. A frame may appear more than once, which lets a
    // movement return without extra pictures.
    std::vector<int> frames;
    double fps;
    bool loop;
};

// frames is the number of pictures in the strip, laid out in one row, and every index in anims
// must stay below it. first is the animation that plays from the start and has to be one of anims.
NodeSpec part(const char* name, const std::string& sheet, int frames, std::vector<Anim> anims, const char* first) {
    return node<AnimatedSprite>(name).set([sheet, frames, anims, first](AnimatedSprite& s) {
        TextureRef tex = Texture::load(sheet);
        s.set_centered(false);
        // Gives (-48, -138), which puts the frame's foot on the origin. The body uses the same
        // offset, so parts drawn in the shared frame line up with no positions of their own.
        s.set_offset({-kPartW / 2, -kPartH + 6});
        for (const Anim& a : anims) s.add_sheet_animation(a.name, tex, frames, 1, a.frames, a.fps, a.loop);
        s.play(first);
    });
}

// For example, Jon and bust give Characters/Jon/Jon_bust.png.
std::string partpicture(const std::string& who, const char* p) {
    return "Characters/" + who + "/" + who + "_" + p + ".png";
}

// A character standing at `at` of its building: its still body and its moving parts.
NodeSpec character(const std::string& who, Vector2 at, std::vector<NodeSpec> parts, bool flip = false) {
    // The still picture becomes the first child, and the moving parts follow in the order given.
    auto body = node<Sprite>("body").set([who](Sprite& s) {
        s.set_texture_path(partpicture(who, "body"));
        s.set_centered(false);
        s.set_offset({-kPartW / 2, -kPartH + 6});
    });
    std::vector<NodeSpec> kids;
    kids.push_back(std::move(body));
    for (NodeSpec& p : parts) kids.push_back(std::move(p));
    return node<NPC>(who).set([who, at, flip](NPC& n) {
        n.NPCname = who;
        n.set_position(at);
        // Mirrors the character with all its parts. The foot lies on the origin, so the character
        // turns round without leaving its spot.
        if (flip) n.set_scale({-1, 1});
    }).children(std::move(kids));
}

// The bust that leans and the eyes that close while it does.
std::vector<NodeSpec> leaner(const std::string& who) {
    std::vector<NodeSpec> p;
    // The six pictures serve two animations: 0 and 1 loop slowly as the idle pose, while 2 to 5
    // and back to 2 make the lean. The lean does not loop; its six steps at 7 a second last about
    // 0.86 s.
    p.push_back(part("bust", partpicture(who, "bust"), 6, {{"idle", {0, 1}, 1.5, true}, {"move", {2, 3, 4, 5, 3, 2}, 7, false}}, "idle"));
    p.push_back(part("eyes", partpicture(who, "eyes"), 1, {{"idle", {0}, 1, true}}, "idle"));
    return p;
}

NodeSpec idletimer(const char* name = "animtimer") {
    return node<Timer>(name).set([](Timer& t) {
        // The interval comes from the building class, so all buildings with this timer share one
        // pace.
        t.wait_time = ProductionBuilding::kIdleEvery;
        t.autostart = true;
    });
}

NodeSpec pulse() {
    // Both tracks begin and end on the same values, so the one-second loop has no jump; at 0.5 s
    // the picture is 4 percent larger and slightly warmer. They act on the child named building,
    // which picture() makes.
    Animation pulse(1.0, true);
    pulse.add_value_track("building", "scale", {{0.0, Vector2(1, 1)}, {0.5, Vector2(1.04, 1.04)}, {1.0, Vector2(1, 1)}});
    pulse.add_value_track("building", "modulate", {{0.0, Color(1, 1, 1, 1)}, {0.5, Color(1.15, 1.1, 0.9, 1)}, {1.0, Color(1, 1, 1, 1)}});
    // Holds the resting value of each property that pulse changes. A track added to pulse needs
    // its key here as well, or playing RESET would leave that property where the pulse stopped.
    Animation reset(0.01);
    reset.add_value_track("building", "scale", {{0.0, Vector2(1, 1)}});
    reset.add_value_track("building", "modulate", {{0.0, Color(1, 1, 1, 1)}});
    return node<AnimationPlayer>("AnimationPlayer").animation("pulse", pulse).animation("RESET", reset);
}

NodeSpec bugsign(Vector2 at) {
    Animation bob(1.6, true);
    // Moves the offset up 8 px and back, not the position, so the sign keeps the place set from
    // at. The first key equals the offset set below, so the bobbing starts without a jump.
    bob.add_value_track(".", "offset", {{0.0, Vector2(-32, -92)}, {0.8, Vector2(-32, -100)}, {1.6, Vector2(-32, -92)}});
    return node<Sprite>("bugsign")
        .set([at](Sprite& s) {
            s.set_texture_path("Wetlands/Buildings/Shack/images/bugsign.png");
            s.set_centered(false);
            s.set_offset({-32, -92});
            s.set_position(at);
            // The sign starts hidden while its bob animation is already set to play, so showing
            // the node is enough.
            s.hide();
        })
        .children(node<AnimationPlayer>("bob").set([](AnimationPlayer& a) { a.autoplay = "bob"; }).animation("bob", bob));
}

NodeSpec lights(Vector2 at) { return instance<Lights>(Lights::scene, "Lights").prop("position", at); }

// Returns a Spec of B rather than a plain NodeSpec, so a caller can go on setting members of the
// class, as the Billabong shack does with zonehelpers. B must have set_position and a panelscene
// member.
template <class B>
Spec<B> building(const std::string& name, Vector2 pos, const std::string& pic, const std::string& panel,
                 std::vector<NodeSpec> kids) {
    std::vector<NodeSpec> all;
    all.push_back(picture(pic));
    all.push_back(clickarea({230, 200}));
    // Relative to the building: for the home kitchen at (600, 1600) the marker lies at (530,
    // 1650), a little in front and to the left.
    all.push_back(ZoneScenes::marker("walktopos", {-70, 50}));
    for (NodeSpec& k : kids) all.push_back(std::move(k));
    return node<B>(name).set([pos, panel](B& b) {
        b.set_position(pos);
        b.panelscene = panel;
    }).children(std::move(all));
}

void home() {
    auto dylan = leaner("Dylan");
    // Dylan alone among these characters gets an area of his own, added to his parts before they
    // are moved into the character. It bears his name, so its path within the shack is
    // Dylan/Dylan.
    dylan.push_back(node<Area2D>("Dylan").children(
        node<CollisionShape2D>("Collision", Shape2D::rectangle({50, 110})).prop("position", Vector2(0, -60))));
    auto jon = leaner("Jon");
    SceneRegistry::add(
        "Homezone/utilities",
        node<YSort>("Utilities").group("zonefolder").children(
            ZoneScenes::building("Shop", "Zones/Buildings/homeshop.png", {1180, 1380}, {250, 210},
                                 {ZoneScenes::marker("walktopos", {-40, 50}), NPC::spec("Axel", {-170, 40})}),
            building<WetlandsKitchen>("Kitchen", {600, 1600}, "Zones/Buildings/kitchen.png",
                                      "Wetlands/Buildings/Kitchen/kitchenpanel", {pulse()}),
            building<Papermill>("Papermill", {1400, 2280}, Papermill::kOpen, "Wetlands/Buildings/Papermill/papermillpanel",
                                {character("Jon", {-168, -6}, std::move(jon)), idletimer("Timer")}),
            ZoneScenes::building("Managerhut", "Zones/Buildings/managerhut.png", {1900, 1820}, {230, 200}),
            building<WetlandsShack>("Shack", {2380, 1500}, "Zones/Buildings/wetlandshack.png", ShackPanel::kScene,
                                    {character("Dylan", {-168, -6}, std::move(dylan)), bugsign({128, -104}), pulse(),
                                     idletimer(), ZoneScenes::marker("tutopos", {-120, 90})}),
            ZoneScenes::building("Breeder", "Zones/Buildings/breeder.png", {2060, 2520}, {240, 190},
                                 {NPC::spec("Anabel", {165, 40}, true)}),
            ZoneScenes::marker("Spawnpoint", {1760, 1960})));
}

void billabong() {
    std::vector<NodeSpec> jen;
    // The head has only the two turns and no idle animation; a finished turn rests on its last
    // picture, 4 for right and 0 for left. Starting with turnRtoL leaves her facing left, which
    // agrees with the starting value of jenlook in Basketry.
    jen.push_back(part("head", partpicture("Jen", "head"), 5,
                       {{"turnLtoR", {0, 1, 2, 3, 4}, 8, false}, {"turnRtoL", {4, 3, 2, 1, 0}, 8, false}}, "turnRtoL"));
    // One picture of the eyes for each side; Basketry::idlemove passes idleR after a turn to the
    // right and idleL after one to the left.
    jen.push_back(part("eyes", partpicture("Jen", "eyes"), 2, {{"idleL", {0}, 1, true}, {"idleR", {1}, 1, true}}, "idleL"));
    std::vector<NodeSpec> liam;
    // The move ends on picture 0, the one idle holds, so the change between them does not show.
    liam.push_back(part("leg", partpicture("Liam", "leg"), 5, {{"idle", {0}, 1, true}, {"move", {1, 2, 3, 2, 1, 0}, 8, false}}, "idle"));
    liam.push_back(part("eyes", partpicture("Liam", "eyes"), 1, {{"idle", {0}, 1, true}}, "idle"));
    SceneRegistry::add(
        "Billabong/utilities",
        node<YSort>("Utilities").group("zonefolder").children(
            building<ShackBuilding>("Shack", {1180, 1430}, "Zones/Buildings/bongshack.png",
                                    "Billabong/buildings/shackbong/bongshackpanel", {bugsign({128, -104})})
                .set([](ShackBuilding& s) { s.zonehelpers = {"Liam", "Jen"}; }),
            building<BongKitchen>("Kitchen", {2460, 1400}, "Zones/Buildings/bongkitchen.png",
                                  "Billabong/buildings/kitchenbong/bongkitchenpanel",
                                  {character("Liam", {-168, -6}, std::move(liam)),
                                   node<Sprite>("Dog").set([](Sprite& s) {
                                       s.set_texture_path("Characters/Dog/Dog_body.png");
                                       s.set_centered(false);
                                       // The dog uses the character frame and so the same offset.
                                       // It is a child of the kitchen, not of Liam, which is why
                                       // BongKitchen shows the two separately.
                                       s.set_offset({-kPartW / 2, -kPartH + 6});
                                       s.set_position({-60, 70});
                                   }),
                                   idletimer()}),
            building<Basketry>("Basketry", {1820, 1760}, "Billabong/buildings/basketrybong/images/basketrydark.png",
                               "Billabong/buildings/basketrybong/basketrypanel",
                               {character("Jen", {-168, -6}, std::move(jen)), lights({-40, -120}),
                                node<Sprite>("photoboard").set([](Sprite& s) {
                                    s.set_texture_path("Billabong/buildings/basketrybong/images/photoboard.png");
                                    s.set_centered(false);
                                    // Matches the click area below: 80 x 100 centred on (0, -60)
                                    // spans x -40 to 40 and y -110 to -10, so both have the same
                                    // top left corner. Move one and the other has to follow.
                                    s.set_offset({-40, -110});
                                    s.set_position({150, 40});
                                    // Hidden until Basketry::photoboard shows it; until then the
                                    // click handler ignores the area.
                                    s.hide();
                                }).children(node<Area2D>("photoboardarea").children(
                                    node<CollisionShape2D>("Shape", Shape2D::rectangle({80, 100})).prop("position", Vector2(0, -60)))),
                                idletimer()}),
            // Jack camps by the lagoon once he has come (the story shows him then).
            NPC::spec("Jack", {1960, 1560}).set([](NPC& jack) { jack.set_visible(mv::array_has(gamestate().tech, "Jack")); }),
            ZoneScenes::marker("Spawnpoint", {1800, 1250})));
}

void mangrove() {
    std::vector<NodeSpec> rindu;
    // Each movement ends on the picture that the matching rest pose holds: movedown stops on 4, as
    // down does, and moveup on 0, as up does. The arm can therefore pass from one to the other
    // without a jump.
    rindu.push_back(part("arm", partpicture("Rindu", "arm"), 5,
                         {{"up", {0}, 1, true}, {"movedown", {0, 1, 2, 3, 4}, 8, false},
                          {"down", {4}, 1, true}, {"moveup", {4, 3, 2, 1, 0}, 8, false}}, "up"));
    rindu.push_back(part("eyes", partpicture("Rindu", "eyes"), 1, {{"idle", {0}, 1, true}}, "idle"));
    std::vector<NodeSpec> bulan;
    // Bulan has no moving part, only eyes over the still body, and her workshop is given no idle
    // timer.
    bulan.push_back(part("eyes", partpicture("Bulan", "eyes"), 1, {{"idle", {0}, 1, true}}, "idle"));
    // Rindu stands to the right of the shack and is mirrored, unlike the characters at x = -168,
    // so the bug sign goes to the left here.
    SceneRegistry::add(
        "Mangrove/utilities",
        node<YSort>("Utilities").group("zonefolder").children(
            building<GroveShack>("Groveshack", {2900, 860}, "Zones/Buildings/groveshack.png",
                                 "Mangrove/buildings/groveshack/groveshackpanel",
                                 {character("Rindu", {168, -6}, std::move(rindu), true), bugsign({-128, -104}), idletimer(),
                                  node<Node2D>("flowerbox").set([](Node2D& n) { n.hide(); })}),
            building<ProductionBuilding>("MangroveKitchen", {2640, 1290}, "Zones/Buildings/grovekitchen.png",
                                         "Mangrove/buildings/grovekitchen/grovekitchenpanel", {}),
            building<Batikshop>("Batikshop", {300, 1560}, "Zones/Buildings/batik.png",
                                "Mangrove/buildings/grovebatik/batikpanel",
                                {character("Bulan", {-168, -6}, std::move(bulan)), lights({-40, -120})}),
            ZoneScenes::marker("Spawnpoint", {2700, 1060})));
}

}  // namespace

// Must run before any of the utilities scenes is asked for by key. Buildings hold their panel only
// as a scene path, so each of those paths needs a registration of its own.
void register_building_scenes() {
    ShackPanel::register_scenes();
    home();
    billabong();
    mangrove();
}

}  // namespace miravel
