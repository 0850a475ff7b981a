/*
 * Runs an insect from its landing on a pond to its removal, and holds the tables that tie kinds to
 * jars. spawninsect picks the kind and starts appearing(), which opens the insect to clicks and
 * starts the life timer once the landing is over. From then on closeinsect and insecttimerOUT
 * compete for ending_: the first to set it shuts the other out and starts the coroutine that plays
 * the ending and frees the node. The pond's flag and the zone's count go back through leavepond,
 * at once on a catch but after the flight on a departure.
 */
#include "game/zones/Insect.h"

#include <algorithm>
#include <array>

#include "engine/core/Console.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneTree.h"
#include "engine/physics/CollisionShape2D.h"
#include "engine/render/Camera2D.h"
#include "game/core/AudioEngine.h"
#include "game/core/GameState.h"
#include "game/core/NodeLookup.h"
#include "game/core/Placeable.h"
#include "game/core/TickerContracts.h"
#include "game/hud/NoticeStyle.h"
#include "game/zones/ArtIndex.h"
#include "game/zones/Economix.h"
#include "game/zones/Footprint.h"
#include "game/zones/WetlandObject.h"

namespace miravel {

namespace {

// One row per kind, searched by exact name in both directions. A kind that a mix can yield needs a
// row here; without one jarofinsect gives "" and jarspercatch 0, so catching it adds nothing to
// the inventory.
struct Kind {
    const char* insect;
    const char* jar;
    int jars;
};
constexpr std::array<Kind, 8> kKinds = {{{"fly", "flyjar", 2},
                                         {"caterpillar", "caterjar", 1},
                                         {"beetle", "beetlejar", 1},
                                         {"dragonfly", "dragonjar", 1},
                                         {"stickbug", "stickbugjar", 1},
                                         {"cricket", "cricketjar", 1},
                                         {"cicada", "cicadajar", 1},
                                         {"jewelbug", "jewelbugjar", 1}}};

// A megapond always brings the same kind.
std::string megapondinsect(const std::string& pondtype) {
    // Compared by the whole name. Any other pond type falls through to "", which tells spawninsect
    // to use the weighted roll.
    static const std::pair<const char*, const char*> fixed[] = {{"megapond1", "caterpillar"},
                                                                {"megapond2", "beetle"},
                                                                {"megapond3", "dragonfly"},
                                                                {"megapond4", "cricket"},
                                                                {"megapond5", "stickbug"}};
    for (auto [pond, kind] : fixed)
        if (pondtype == pond) return kind;
    return "";
}

const mv::Color kHover = mv::Color::from_hex("ADFF2F");
const mv::Color kStar = mv::Color::from_hex("F6C85F");

}  // namespace

std::string insectroll(const mv::Dictionary& mix, int64_t d) {
    // The "" returned here is no error for spawninsect: the insect then keeps the kind it already
    // had, "fly" by default.
    if (mix.size() != 4) {
        mv::print_line("insectroll: an insect mix needs four entries, not " + std::to_string(mix.size()));
        return "";
    }
    // The mix's own iteration order decides which kind is first, second and so on, and with that
    // which range of rolls it gets.
    std::array<std::string, 4> kind;
    std::array<int64_t, 4> w{};
    size_t i = 0;
    for (const auto& [name, weight] : mix) {
        kind[i] = name;
        w[i] = weight.as_int();
        ++i;
    }
    // Running sums of the first three weights; the fourth is implied. Weights 40, 30, 20, 10 give
    // c0 = 40, c1 = 70, c2 = 90: d of 91 and up draws the fourth kind, 39 to 69 the second, 70 to
    // 89 the third, and what is left, 1 to 38 and 90, the first.
    const int64_t c0 = w[0], c1 = c0 + w[1], c2 = c1 + w[2];
    // In this order; the first that holds decides (the bounds overlap by one on purpose: the
    // odds the ecology model's mixes were tuned with).
    if (d > c2) return kind[3];
    if (c0 - 1 <= d && d < c1) return kind[1];
    if (c1 - 1 <= d && d < c2) return kind[2];
    return kind[0];
}

std::string jarofinsect(const std::string& kind) {
    for (const Kind& k : kKinds)
        if (kind == k.insect) return k.jar;
    return "";
}

std::string insectofjar(const std::string& jar) {
    for (const Kind& k : kKinds)
        if (jar == k.jar) return k.insect;
    return "";
}

int jarspercatch(const std::string& kind) {
    for (const Kind& k : kKinds)
        if (kind == k.insect) return k.jars;
    return 0;
}

// ---------------------------------------------------------------- the scene

std::unique_ptr<mv::Particles> makestars(std::string name) {
    // Built here but not set off: the caller calls restart() when the burst is due. The end colour
    // has alpha 0, so the stars fade out while they shrink from 7 to 2 instead of vanishing at
    // full strength.
    auto p = std::make_unique<mv::Particles>(std::move(name));
    p->amount = 14;
    p->lifetime = 0.7;
    p->one_shot = true;
    p->spread_degrees = 180;
    p->speed_min = 70;
    p->speed_max = 150;
    p->gravity = {0, 120};
    p->color_start = kStar;
    p->color_end = mv::Color(1, 1, 0.85, 0);
    p->size_start = 7;
    p->size_end = 2;
    p->set_position({0, -20});
    return p;
}

Insect::Insect(std::string name) : mv::Node2D(std::move(name)) {}

void Insect::register_scene() {
    using namespace mv;
    // Frame numbers are picture indices, so their tracks step from key to key; blending between 2
    // and 3 would have no meaning.
    const auto D = Animation::Interp::Discrete;
    auto spec =
        node<Insect>("insect").children(
            node<Sprite>("Sprite").prop("centered", false),
            node<AnimationPlayer>("AnimationPlayer")
                // Flies down onto the pond.
                .animation("appear", Animation(0.6)
                                         .track("Sprite", "position", {{0.0, Vector2(18, -70)}, {0.5, Vector2(0, -4)}, {0.6, Vector2(0, 0)}})
                                         .track("Sprite", "modulate:a", {{0.0, 0.0}, {0.25, 1.0}})
                                         .track("Sprite", "scale", {{0.0, Vector2(0.6, 0.6)}, {0.5, Vector2(1, 1)}})
                                         .track("Sprite", "frame", {{0.0, 2}, {0.08, 3}, {0.16, 2}, {0.24, 3}, {0.32, 2}, {0.4, 3}, {0.48, 2}, {0.56, 0}}, D))
                // Sits and fidgets, with a little squash that catches the eye.
                .animation("juice", Animation(1.2, true)
                                        .track("Sprite", "frame", {{0.0, 0}, {0.3, 1}, {0.6, 0}, {0.9, 1}}, D)
                                        .track("Sprite", "scale", {{0.0, Vector2(1, 1)}, {0.15, Vector2(1.1, 0.9)}, {0.3, Vector2(1, 1)}, {1.2, Vector2(1, 1)}})
                                        .track("Sprite", "position", {{0.0, Vector2(0, 0)}, {0.3, Vector2(0, -3)}, {0.45, Vector2(0, 0)}, {1.2, Vector2(0, 0)}}))
                // Caught: a pop, then the stars.
                .animation("disappear", Animation(0.35)
                                            .track("Sprite", "scale", {{0.0, Vector2(1, 1)}, {0.12, Vector2(1.35, 1.35)}, {0.35, Vector2(0, 0)}})
                                            .track("Sprite", "modulate:a", {{0.0, 1.0}, {0.2, 1.0}, {0.35, 0.0}}))
                // Flies off up and away.
                .animation("fadeaway", Animation(0.8)
                                           .track("Sprite", "position", {{0.0, Vector2(0, 0)}, {0.8, Vector2(40, -90)}})
                                           .track("Sprite", "modulate:a", {{0.0, 1.0}, {0.3, 1.0}, {0.8, 0.0}})
                                           .track("Sprite", "frame", {{0.0, 2}, {0.08, 3}, {0.16, 2}, {0.24, 3}, {0.32, 2}, {0.4, 3}, {0.48, 2}, {0.56, 3}, {0.64, 2}, {0.72, 3}}, D)),
            node<Area2D>("insectarea")
                .prop("monitoring", false)
                .children(node<CollisionShape2D>("CollisionShape2D").set([](CollisionShape2D& c) {
                    // Generous for a small thing: a finger or a wobbly pointer still gets it.
                    c.set_shape(Shape2D::circle(30));
                    // With radius 30 around y -22 the click circle reaches from -52 to 8, mostly
                    // above the point where the insect sits.
                    c.set_position({0, -22});
                })),
            node<Timer>("cooldown").prop("one_shot", true).prop("wait_time", cooldowntime),
            Spec<Particles>::from_factory("VFX-stars", [] { return makestars("VFX-stars"); }));
    SceneRegistry::add(scene, std::move(spec));
}

void Insect::ready() {
    // Hidden and deaf to clicks until spawninsect shows it and appearing() has landed it.
    hide();
    sprite_ = find_node<mv::Sprite>(this, "Sprite", "insect");
    animator_ = find_node<mv::AnimationPlayer>(this, "AnimationPlayer", "insect");
    area_ = find_node<mv::Area2D>(this, "insectarea", "insect");
    cooldown_ = find_node<mv::Timer>(this, "cooldown", "insect");
    stars_ = find_node<mv::Particles>(this, "VFX-stars", "insect");
    clickable(false);
    if (auto* a = area_.get()) {
        a->input_event.connect(this, [this](const mv::InputEvent& ev, int shape) { clickinsect(ev, shape); });
        a->mouse_entered.connect(this, [this] { hovereffect(); });
        a->mouse_exited.connect(this, [this] { unhovereffect(); });
    }
    // This timer is made in code and handed to the tree by add_child; insecttimer keeps just a
    // reference. It does not run yet, since appearing() starts it after the landing.
    auto timer = std::make_unique<mv::Timer>("insecttimer");
    timer->one_shot = true;
    timer->wait_time = lifetime;
    timer->timeout.connect(this, [this] { insecttimerOUT(); });
    insecttimer = add_child(std::move(timer));
    add_to_group("insectsign");
}

void Insect::clickable(bool on) {
    if (auto* a = area_.get()) a->set_input_pickable(on);
}

// Starts at the parent and climbs, so extra nodes between pond and insect do no harm. Null when no
// WetlandObject is above; both callers cope with that.
mv::Node* Insect::pond() const {
    for (mv::Node* p = get_parent(); p; p = p->get_parent())
        if (dynamic_cast<WetlandObject*>(p)) return p;
    return nullptr;
}

void Insect::play(const char* anim) {
    if (auto* a = animator_.get()) a->play(anim);
}

// ---------------------------------------------------------------- start

void Insect::spawninsect() {
    // An insect that is being caught or is flying off cannot be started again.
    if (ending_) return;
    GameState& gs = gamestate();
    const int d = gs.diceroll(100);
    // The location picks the mix; any place other than the two named uses the general one.
    const mv::Dictionary mix = gs.location == "billabong"   ? gs.bonginsectmix
                               : gs.location == "mangrove" ? gs.groveinsectmix
                                                           : gs.insectmix;
    // Without a pond, or with one of an ordinary type, the kind comes back empty and the roll
    // decides. A megapond's fixed kind wins over the roll.
    auto* host = dynamic_cast<ISpawnable*>(pond());
    std::string kind = megapondinsect(host ? host->objecttype : "");
    if (kind.empty()) kind = insectroll(mix, d);
    if (!kind.empty()) insecttype = kind;
    if (auto* s = sprite_.get()) {
        const std::string path = std::string(pictures) + insecttype + ".png";
        footprint::showpicture(*s, path, ArtIndex::picture(path));
        // Frame 2 is the first flying picture and also the first key of "appear", so no sitting
        // frame flashes up before the animation begins.
        s->set_frame(2);
    }
    show();
    start(appearing());
}

mv::Task Insect::appearing() {
    mv::AnimationPlayer* a = animator_.get();
    if (a) {
        a->play("appear");
        co_await mv::until(a->animation_finished);
    }
    // The pond may have called insecttimerOUT during the landing. Going on would make a departing
    // insect clickable again and restart its timer.
    if (ending_) co_return;
    play("juice");
    clickable(true);
    // The ten seconds count from the landing, not from the spawn.
    if (auto* t = insecttimer.get()) t->start(lifetime);
}

// ---------------------------------------------------------------- clicks and looks

void Insect::clickinsect(const mv::InputEvent& ev, int) {
    if (!notice::left_press(ev)) return;
    GameState& gs = gamestate();
    // Dropped while cameraON has it frozen, once an ending has begun, or while something is
    // selected.
    if (freeze || ending_ || gs.selectedobject) return;
    gs.objectselection(this);
}

void Insect::cameraON() {
    // Freezing blocks clicks but leaves the life timer running, so the insect can still depart
    // while hidden.
    freeze = true;
    hide();
}

void Insect::cameraOFF() {
    freeze = false;
    show();
}

void Insect::hovereffect() {
    // The tint goes on self_modulate because the animations drive modulate:a; the two do not
    // overwrite each other.
    if (auto* s = sprite_.get()) s->set_self_modulate(kHover);
}

void Insect::unhovereffect() {
    if (auto* s = sprite_.get()) s->set_self_modulate(mv::Color(1, 1, 1, 1));
}

// ---------------------------------------------------------------- endings

void Insect::leavepond() {
    // Keeps the zone count from being lowered twice for one insect.
    if (left_) return;
    left_ = true;
    mv::SceneTree* tree = get_tree();
    // Must run while the node is still in the tree, since both the counters and the pond are found
    // through it. The count stops at 0.
    if (auto* counters = tree ? dynamic_cast<ZoneCounters*>(tree->get_node("Game")) : nullptr)
        counters->insects = std::max(0, counters->insects - 1);
    if (auto* p = dynamic_cast<WetlandObject*>(pond())) p->hasinsect = false;
}

void Insect::closeinsect() {
    if (ending_) return;
    // Set before anything else, so that no second click or timeout can hand out the jars again.
    ending_ = true;
    clickable(false);
    if (auto* t = insecttimer.get()) t->stop();
    // Takes the hover tint off here, as the catch happens with the pointer on the insect.
    unhovereffect();
    leavepond();
    if (has_audioengine()) audioengine().play("getinsect");
    GameState& gs = gamestate();
    const std::string kind = insecttype;
    const std::string jar = jarofinsect(kind);
    // One entry per jar: a fly adds two "flyjar" entries, a beetle one "beetlejar". An unknown
    // kind runs the loop zero times and is reported below.
    for (int i = 0; i < jarspercatch(kind); ++i) gs.inventory.push_back(mv::Array{jar, mv::Dictionary()});
    if (jar.empty()) mv::print_line("closeinsect: no jar for the insect " + kind);
    if (has_economix()) {
        Economix& eco = economix();
        Economix::add(eco.insectlog, kind);
        eco.checkachievement("bug_collector");
    }
    start(caught(kind));
}

// The kind comes by value, so the coroutine holds its own copy across the waits.
mv::Task Insect::caught(std::string kind) {
    GameState& gs = gamestate();
    mv::Ref<mv::Node> me(this);
    // A score of exactly 5 still takes the second branch, where the jar's flight is announced; the
    // pop and stars begin at 6.
    if (gs.bioscore > 5) {
        play("disappear");
        if (mv::AnimationPlayer* a = animator_.get()) co_await mv::until(a->animation_finished);
        if (auto* p = stars_.get()) p->restart();
    } else {
        play("fadeaway");
        // The jar flies from where the insect sits on screen to the inventory button.
        mv::Vector2 at = get_global_position();
        // The signal carries a screen position when there is a current camera; without one the
        // world position goes out unchanged.
        if (auto* cam = mv::Camera2D::get_current(get_tree())) at = cam->world_to_screen(at);
        gs.insectcollect.emit(kind, at);
    }
    // Holds the rest back for half a second after the effect, before the carried object is let go.
    if (auto* c = cooldown_.get()) {
        c->start(cooldowntime);
        co_await mv::until(c->timeout);
    }
    // The catch took the click: whatever was being carried is put down.
    if (auto* carried = dynamic_cast<IPlaceable*>(gs.selectedobject.get())) carried->objectunselected();
    // The stars finish their flight before the insect goes.
    if (auto* p = stars_.get(); p && p->alive_count() > 0) co_await mv::until(p->finished);
    if (me) queue_free();
}

void Insect::insecttimerOUT() {
    if (ending_) return;
    // The same gate as in closeinsect, so a click during the flight off gives no jar.
    ending_ = true;
    clickable(false);
    if (auto* t = insecttimer.get()) t->stop();
    start(leaving());
}

mv::Task Insect::leaving() {
    play("fadeaway");
    if (mv::AnimationPlayer* a = animator_.get()) co_await mv::until(a->animation_finished);
    // Told only after the animation: until then the pond still counts as occupied. It has to come
    // before queue_free, because leavepond looks upward through the parents.
    leavepond();
    queue_free();
}

// ---------------------------------------------------------------- properties

const mv::Node::Properties& Insect::class_properties() {
    // "ending" is readable but not writable from outside, as setting it would skip the clean-up
    // the two endings do.
    static const Properties table = Properties::declare<Insect>("Insect", mv::Node2D::class_properties())
                                        .add("insecttype", &Insect::insecttype)
                                        .add("freeze", &Insect::freeze)
                                        .read("ending", [](const Insect& i) { return i.ending(); });
    return table;
}

}  // namespace miravel
