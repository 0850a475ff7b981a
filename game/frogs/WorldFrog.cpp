/*
 * Runs the visits of frogs to one host object. frogspawn chooses a frog and takes the host,
 * arriving fades it in and starts the stay, and Frogtimer_timeout ends the stay through leaving,
 * which frees the host and starts the cooldown. While frogfreeze is set that timeout only puts
 * itself off. Frogs on view are shared between hosts through frogsonscreen: frogspawn adds to it
 * and leaveregistry removes from it. Once a frog is registered, frogdata points at the registry's
 * own record, so that meals land there. Presses start a hold timer that decides between petting
 * and opening the panel.
 */
#include "game/frogs/WorldFrog.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/input/Input.h"
#include "engine/input/InputMap.h"
#include "engine/platform/OS.h"
#include "game/core/AudioEngine.h"
#include "game/core/GameState.h"
#include "game/core/Placeable.h"
#include "game/frogs/FrogArrival.h"
#include "game/frogs/FrogImage.h"
#include "game/frogs/FrogRegistration.h"

namespace miravel {

namespace {

// White with no alpha, so a fade has to change the alpha alone and the frog's colours stay true on
// the way.
const mv::Color kClear(1, 1, 1, 0);
const mv::Color kWhite(1, 1, 1, 1);
const mv::Color kHover(0.8, 1, 0.8, 1);

// Where the marks float for the poses that place them; other poses keep the scene's spot.
mv::Vector2 markspot(const std::string& base) {
    // Expects the pose without its trailing 2; placemarks strips that first. Negative y is
    // upwards.
    if (base == "halffrog") return {20, -120};
    if (base == "sleepyfrog") return {-15, -100};
    return {0, -100};
}

// The mouth of each build on the sitting frame, from the frame's anchor (frame pixels).
mv::Vector2 mouth(const std::string& species) {
    struct Row {
        const char* species;
        double y;
    };
    // The offset is the row's y less 182: victulus gives 122 - 182 = -60 and sparkly 135 - 182 =
    // -47. A species that is not listed gets the -60 of victulus.
    static constexpr Row rows[] = {{"victulus", 122}, {"doblex", 114}, {"zebra", 111}, {"leopard", 128},
                                   {"smoky", 130},    {"sparkly", 135}, {"linea", 108}, {"zarafa", 120}};
    for (const Row& r : rows)
        if (species == r.species) return {0, r.y - 182};
    return {0, -60};
}

std::string basepose(const std::string& pose) {
    // Strips the mark of a second variant: sittingfrog2 becomes sittingfrog. The test for empty
    // comes first because back() on an empty string is undefined.
    return !pose.empty() && pose.back() == '2' ? pose.substr(0, pose.size() - 1) : pose;
}

std::string jarinsect(const std::string& jar) { return gamestate().jarnames[jar].as_string(); }

// A failed event cast gives null, which counts as not left, so callers may read the event's fields
// once this has returned true.
bool isleft(const mv::InputEventMouseButton* mb) { return mb && mb->button_index == mv::MOUSE_BUTTON_LEFT; }

// Pad A as the player has bound it, or the pad's A when nothing is bound yet.
bool padA(const mv::InputEvent& ev, bool pressed) {
    // Once the action exists it alone decides, so a player who has moved it to another button does
    // not trigger it with A as well.
    if (mv::InputMap::singleton().has_action("padA"))
        return pressed ? ev.is_action_pressed("padA") : ev.is_action_released("padA");
    auto* b = ev.as<mv::InputEventJoypadButton>();
    return b && b->button_index == mv::JOY_BUTTON_A && b->pressed == pressed;
}
bool padAheld() {
    if (mv::InputMap::singleton().has_action("padA")) return mv::Input::is_action_pressed("padA");
    // Without a binding, A held on any connected pad counts.
    for (int d : mv::Input::get_connected_joypads())
        if (mv::Input::is_joy_button_pressed(d, mv::JOY_BUTTON_A)) return true;
    return false;
}

// One pad press pets one frog: the first frog under the cursor takes the press.
uint64_t g_claimedpress = 0;

}  // namespace

// Only names the node; the parts are looked up in ready(), when the children exist.
WorldFrog::WorldFrog(std::string name) : mv::Node2D(std::move(name)) {}

// ---------------------------------------------------------------- entering the scene

void WorldFrog::ready() {
    picture_ = get_node_as<mv::Sprite>("Frog");
    glow_ = get_node_as<mv::Sprite>("Frog/frogextended");
    frogarea_ = get_node_as<mv::Area2D>("Frogarea");
    frogtimer_ = get_node_as<mv::Timer>("Frogtimer");
    cooldown_ = get_node_as<mv::Timer>("Cooldown");
    pettimer_ = get_node_as<mv::Timer>("PetTimer");
    mark_ = get_node_as<mv::Sprite>("FrogVFX");
    hearts_ = get_node_as<mv::Particles>("HeartVFX");
    editorsign_ = get_node_as<mv::Node2D>("Editorfrog");
    signimg_ = get_node_as<mv::Sprite>("Editorfrog/img");
    signarea_ = get_node_as<mv::Area2D>("Editorfrog/frogsign");
    frogpos_ = get_node_as<mv::Node2D>("Frogpos");
    tongue_ = get_node_as<mv::AnimatedSprite>("Tongue");
    burst_ = get_node_as<mv::AnimatedSprite>("Burst");
    // A missing part is reported but does not stop the game. frogspawn refuses to begin without
    // the picture and the stay timer, which is why arriving can use the picture without testing it
    // again.
    if (!picture_ || !frogarea_ || !frogtimer_ || !cooldown_ || !pettimer_)
        mv::print_line("worldfrog: its scene lacks a part; frogs stay away from " +
                       (get_parent() ? get_parent()->name() : std::string("nowhere")));

    add_to_group("frogs");
    hide();
    rng.randomize();
    if (auto* t = frogtimer_.get()) t->timeout.connect(this, [this] { Frogtimer_timeout(); });
    // The pet timer measures how long a press is held: if it runs out, the hold becomes petting;
    // if it is stopped before that, it does not.
    if (auto* t = pettimer_.get()) t->timeout.connect(this, [this] { petthefrog(); });
    if (auto* a = frogarea_.get()) {
        a->input_event.connect(this, [this](const mv::InputEvent& ev, int) { areainput(ev); });
        a->area_entered.connect(this, [this](mv::Area2D* other) {
            if (!other || other->name() != "Padcursorarea") return;
            // Noted whatever the mode, because unhandled_input relies on it to tell whether a pad
            // press is meant for this frog. Only the glow depends on the mode.
            padover_ = true;
            GameState& gs = gamestate();
            if (gs.joypadon && !gs.editoron && gs.gamestatus != "photocam" && glow_) glow_->show();
        });
        a->area_exited.connect(this, [this](mv::Area2D* other) {
            if (!other || other->name() != "Padcursorarea") return;
            padover_ = false;
            if (!gamestate().editoron && glow_) glow_->hide();
        });
    }
    if (auto* a = signarea_.get()) {
        a->input_event.connect(this, [this](const mv::InputEvent& ev, int) {
            const auto* mb = ev.as<mv::InputEventMouseButton>();
            if (isleft(mb) && mb->pressed && signarea_) gamestate().objectselection(signarea_.get());
        });
        a->area_entered.connect(this, [this](mv::Area2D* other) { hovereffect(other); });
        a->area_exited.connect(this, [this](mv::Area2D* other) { unhovereffect(other); });
    }
    // The frog starts unseen and out of reach of clicks until arriving brings it in.
    if (picture_) picture_->set_modulate(kClear);
    if (glow_) glow_->hide();
    setclickable(false);
    showhearts(false);
    if (mark_) mark_->hide();
    // Done once, here, so frogtype has to be set before the node is ready. A later change would
    // move the marks, through placemarks, but not the click area.
    if (frogtype == "halffrog" && frogarea_) frogarea_->set_position(frogarea_->get_position() + mv::Vector2(25, -25));
    placemarks();
}

const mv::Node::Properties& WorldFrog::class_properties() {
    // Built on the first call and then reused. The entries added with read have no setter, as the
    // visit itself decides them.
    static const Properties table =
        Properties::declare<WorldFrog>("WorldFrog", mv::Node2D::class_properties())
            .add("frogtype", [](const WorldFrog& f) { return f.frogtype; },
                 [](WorldFrog& f, const std::string& v) { f.frogtype = v; })
            .read("frogknown", &WorldFrog::frogknown)
            .read("frogtamed", &WorldFrog::frogtamed)
            .read("frogfreeze", &WorldFrog::frogfreeze)
            .read("frogispetted", &WorldFrog::frogispetted);
    return table;
}

bool WorldFrog::hostplaced() const {
    // A parent that is not an ISpawnable counts as not placed, so no frog comes to it.
    if (auto* s = dynamic_cast<ISpawnable*>(get_parent())) return s->placed;
    return false;
}

bool WorldFrog::present() const {
    const IFrogHost* h = hostframe();
    // The host's flag is needed besides the data: after a visit frogdata still holds the last
    // frog's look, though nobody is there.
    return h && h->frogthere && frogdata && !frogdata->shapes.empty();
}

bool WorldFrog::highlighted() const { return glow_ && glow_->is_visible(); }

void WorldFrog::setclickable(bool on) {
    if (auto* a = frogarea_.get()) a->set_input_pickable(on);
}

void WorldFrog::placemarks() {
    // Before the first visit no pose has been drawn, so frogtype stands in. The hearts go 20 below
    // the mark: for halffrog the mark is at (20, -120) and the hearts at (20, -100).
    const mv::Vector2 at = markspot(basepose(pose_.empty() ? frogtype : pose_));
    if (auto* m = mark_.get()) m->set_position(at);
    if (auto* h = hearts_.get()) h->set_position(at + mv::Vector2(0, 20));
    if (auto* e = editorsign_.get()) e->set_position(at);
}

// ---------------------------------------------------------------------- arrival

bool WorldFrog::frogspawn() {
    // Tells whether a visit has begun. The host's flag and the world's list are touched only after
    // all the checks have passed, so a refusal leaves the host free for the next try.
    IFrogHost* h = hostframe();
    if (!h || !hostplaced() || h->frogthere) return false;
    if (!get_node("Frogspawner") || !picture_ || !frogtimer_) return false;
    if (cooldown_ && !cooldown_->is_stopped()) return false;
    GameState& gs = gamestate();
    if (host()->name().find("pond") != std::string::npos && gs.dayingame < 2) return false;
    // Has to be known before the draw, since randomfrog weighs the species by the insect on offer.
    insectjar = h->insectjar.empty() ? "" : jarinsect(h->insectjar);

    FrogRef drawn = randomfrog();
    if (!drawn || drawn->shapes.empty() || drawn->shapes == "nofrog") {
        insectjar.clear();
        return false;
    }
    // Compared by look and not by pointer, because a frog that is not registered gets a new record
    // with each draw.
    for (const FrogRef& there : gs.frogsonscreen)
        if (there && there->same(*drawn)) {
            insectjar.clear();
            return false;  // that very frog sits on another host
        }
    frogdata = drawn;
    // Colours that cannot be read, or a host without a frogtype, would give a frog that cannot be
    // drawn, so the visit is dropped before the host is taken.
    if (frogdata->shapes.empty() || !frogcolor(frogdata->col1) || !frogcolor(frogdata->col2) || frogtype.empty()) {
        mv::print_line("ghost frog");
        insectjar.clear();
        return false;
    }
    pose_ = frogtype;
    // Poses that come in two variants. When the roll gives 1, sittingfrog becomes sittingfrog2;
    // frogtype keeps the plain name for the next visit.
    static const char* const twofold[] = {"sittingfrog", "sleepyfrog", "halffrog", "peakingfrog", "victoryfrog", "pondfrog"};
    for (const char* p : twofold)
        if (frogtype == p && gs.diceroll(1) == 1) pose_ = frogtype + "2";
    placemarks();

    // A new picture each arrival, each baked frame shown a sixth of a second, looping.
    const int count = FrogLook::framesof(pose_);
    const FrogLook look = FrogLook::of(*frogdata, pose_);
    frames_ = std::make_shared<mv::AnimatedTexture>(count, 6.0);
    picture_->set_modulate(kClear);
    // The picture and the baker share this one texture object, so the frames the baker puts into
    // it appear on the frog. Until arriving fades it in, the frog is transparent.
    picture_->set_animated_texture(frames_);
    if (auto* baker = get_node_as<FrogSpawner>("Frogspawner")) baker->froggen(look, count, frames_);
    glowframes_ = std::make_shared<mv::AnimatedTexture>(count, 6.0);
    // The glow depends on the shape and the frame but not on the colours, so it is loaded from
    // files. The same frame count and speed keep it in step with the frog.
    for (int i = 0; i < count; ++i) glowframes_->set_frame_texture(i, mv::Texture::load(frogmask(look.folder, "glow", look.species, i)));
    if (glow_) glow_->set_animated_texture(glowframes_);

    // The frog is listed and the host taken at once, not after the wait in arriving. Otherwise a
    // second call could start another visit here, or another host could draw the same frog.
    gs.frogsonscreen.push_back(frogdata);
    h->frogthere = true;
    start(arriving());
    return true;
}

mv::Task WorldFrog::arriving() {
    co_await mv::wait(arrivewait);
    // The status is settled before the frog is seen, so it fades in with the right marks.
    checkfrogstatus();
    setclickable(true);
    if (fade_) fade_->kill();
    fade_ = mv::Ref<mv::Tween>(mv::create_tween(this));
    fade_->tween_property(picture_.get(), "modulate:a", 1.0, fadein);
    show();
    // Starts the timer too if the frog eats or there is no jar, but the start below comes later
    // and wins: a new arrival stays for frogtime either way.
    checkinsectjar();
    insectjar.clear();
    if (auto* t = frogtimer_.get()) t->start(frogtime);
}

// Draws from the known frogs on one roll in four, if there are any, and else makes a wild one from
// the zone's mix. A known frog that does not belong to the zone is not drawn again: the visit is
// called off with nofrog.
FrogRef WorldFrog::randomfrog() {
    GameState& gs = gamestate();
    const std::string& zone = gs.location;
    const int64_t first = rng.randi_range(1, 4);
    if (!gs.knownfrogs.empty() && first == 1) {
        const FrogRef& known = gs.knownfrogs[static_cast<size_t>(rng.randi_range(0, static_cast<int64_t>(gs.knownfrogs.size()) - 1))];
        frogknown = true;
        frogtamed = known && known->tamed();
        if (!known || frogarrival::isforeign(zone, known->shapes)) return make_frog("nofrog", "", "");
        return known;  // its meals and its name are the registry's own
    }
    // A zone without a mix of its own gives null, then empty weights, and so no frog.
    const mv::Dictionary* mix = zone == "home" ? &gs.frogmix : zone == "billabong" ? &gs.bongfrogmix
                                : zone == "mangrove"                             ? &gs.grovefrogmix
                                                                                 : nullptr;
    const frogarrival::Weights weights = mix ? frogarrival::arrivalweights(*mix, zone, insectjar) : frogarrival::Weights{};
    if (weights.empty()) return make_frog("nofrog", "", "");
    std::string species = frogarrival::pickspecies(weights, gs.diceroll(100));
    // Early in the tutorial the draw is overruled, but only after the weights were found, so a
    // zone without frogs stays empty then too.
    if (gs.tutorialON && gs.tutosteps < 33) species = "victulus";

    std::vector<std::string> palette;
    // These two colours are kept out of the draw for wild frogs.
    for (const std::string& c : gs.frogcolors.keys())
        if (c != "cookie" && c != "blush") palette.push_back(c);
    if (palette.empty()) return make_frog("", "", "");
    // Both colours come from the same list independently, so they may turn out equal.
    auto colour = [&] { return palette[static_cast<size_t>(rng.randi_range(0, static_cast<int64_t>(palette.size()) - 1))]; };
    const std::string col1 = colour();
    const std::string col2 = colour();
    return make_frog(species, col1, col2);
}

// ------------------------------------------------------------------ status marks

void WorldFrog::showhearts(bool on) {
    auto* h = hearts_.get();
    if (!h) return;
    h->set_visible(on);
    if (on) {
        h->amount = frogispetted ? 10 : 4;  // a petted frog glows with them; a tamed one just shows them
        // May be called again while the hearts are flying; the emitter is switched on only if it
        // is off.
        if (!h->is_emitting()) h->set_emitting(true);
    } else {
        h->set_emitting(false);
    }
}

// A known frog that is not tamed shows neither mark nor hearts. The mark stands for an unknown
// frog, the hearts for a tamed or petted one.
void WorldFrog::knownmarks() {
    if (mark_) mark_->hide();
    showhearts(false);
}

void WorldFrog::tamedmarks() {
    if (mark_) mark_->hide();
    showhearts(true);
}

// Works out known and tamed anew from the registry and sets the marks to match. It can be called
// at any time and is called again after petting and after the panel closes.
void WorldFrog::checkfrogstatus() {
    frogknown = false;
    if (!frogdata || frogdata->shapes.empty() || frogdata->shapes == "nofrog") return;
    if (FrogRef rec = gamestate().findfrog(frogdata->shapes, frogdata->col1, frogdata->col2)) {
        frogknown = true;
        // An equal look may still be a separate record. Both the list and frogdata move over to
        // the registered one, or meals would be written to a copy that is dropped at the end of
        // the visit.
        if (rec != frogdata) {
            // The world's list holds the registered record from now on.
            for (FrogRef& there : gamestate().frogsonscreen)
                if (there == frogdata) there = rec;
            frogdata = rec;
        }
        frogtamed = rec->tamed();
    } else {
        frogtamed = false;
    }
    if (frogtamed) {
        tamedmarks();
    } else if (frogknown) {
        knownmarks();
    } else {
        // An unregistered frog has no past, so it starts with no meals and no name.
        frogdata->food = {};
        frogdata->name.clear();
        if (mark_) mark_->show();
        showhearts(frogispetted);
    }
    // Comes last because knownmarks has just hidden the hearts of a frog that may still be under
    // the hand.
    if (frogispetted) showhearts(true);
}

// ---------------------------------------------------------------------- the meal

void WorldFrog::checkinsectjar() {
    IFrogHost* h = hostframe();
    if (!h) return;
    GameState& gs = gamestate();
    if (!h->insectjar.empty() && present()) {
        const std::string insect = jarinsect(h->insectjar);
        const mv::Array& recipe = gs.recipes[frogdata->shapes].as_array();
        // Finds the first open place for the insect. With a recipe of A, B, A and the first place
        // filled, a jar of A passes over places 0 and 1 and fills place 2. Only the first four
        // entries count, as food has four places.
        int slot = -1;
        for (size_t i = 0; i < 4 && i < recipe.size(); ++i)
            if (!frogdata->food[i] && recipe[i].as_string() == insect) {
                slot = static_cast<int>(i);
                break;
            }
        if (slot < 0) return;  // the jar waits for a frog that eats it
        frogdata->food[static_cast<size_t>(slot)] = true;
        mealshow();
        vurezadoimpact(frogdata->shapes, frogdata->col1, frogdata->col2, frogdata->food);
        h->eatinsect();
    }
    // Reached after a meal or when nothing could be eaten for lack of a jar or a frog; the stay
    // then begins anew with mealstay.
    if (auto* t = frogtimer_.get()) t->start(mealstay);
}

void WorldFrog::mealshow() {
    // Used for a host without an InsectPos. The other target is turned from world to local
    // coordinates, because the tongue and the burst are placed relative to the frog.
    mv::Vector2 target = mv::Vector2(60, -10);
    if (auto* spot = host() ? host()->get_node_as<mv::Node2D>("InsectPos") : nullptr)
        target = get_global_transform().affine_inverse().xform(spot->get_global_position());
    start(mealing(target));
}

mv::Task WorldFrog::mealing(mv::Vector2 target) {
    const mv::Vector2 from = mouth(frogdata->shapes) * worldscale;
    if (auto* t = tongue_.get()) {
        const mv::Vector2 reach = target - from;
        t->set_position(from);
        t->set_rotation(reach.angle());
        // Stretches the tongue along its length only. A reach of 88 gives a scale of 1 and 44
        // gives 0.5, while 176 would give 2 and is held at 1.6.
        t->set_scale({std::clamp(reach.length() / 88.0, 0.35, 1.6), 1.0});
        t->show();
        t->set_animation_frame(0);
        t->play("flick");
    }
    co_await mv::wait(0.18);
    if (auto* b = burst_.get()) {
        b->set_position(target);
        b->show();
        b->set_animation_frame(0);
        b->play("pop");
    }
    if (auto* p = picture_.get()) {
        // A happy gulp: a quick squash on the frog itself.
        auto* tw = mv::create_tween(this);
        // The two steps run one after the other, and the last has to end at worldscale or the frog
        // would stay squashed.
        tw->tween_property(p, "scale", mv::Vector2(worldscale * 1.08, worldscale * 0.92), 0.1);
        tw->tween_property(p, "scale", mv::Vector2(worldscale, worldscale), 0.2).set_trans(mv::TweenTrans::Back);
    }
    co_await mv::wait(0.3);
    if (tongue_) tongue_->hide();
    co_await mv::wait(0.2);
    if (burst_) burst_->hide();
}

void WorldFrog::vurezadoimpact(const std::string& shapes, const std::string& col1, const std::string& col2,
                               const std::array<bool, 4>& food) {
    // Set before the meal is entered, so the frog cannot leave while the news of it is up. It is
    // released at the end of this method or when the panel closes.
    frogfreeze = true;
    frogknown = false;
    // checkinsectjar passes references into frogdata itself. In that case same() is true, the
    // record is not replaced, and the references stay valid.
    if (!frogdata || !frogdata->same(shapes, col1, col2)) frogdata = make_frog(shapes, col1, col2, food);
    frogdata->food = food;
    const WorldMeal meal = worldmeal(frogdata, get_node_as<FrogSpawner>("Frogspawner"));
    if (meal.record && meal.record != frogdata) {
        for (FrogRef& there : gamestate().frogsonscreen)
            if (there == frogdata) there = meal.record;
        frogdata = meal.record;
    }
    frogknown = meal.record != nullptr;
    frogtamed = meal.tamed;
    if (frogtamed) tamedmarks();
    else knownmarks();
    // The sign went out, or a known frog's meal that leaves its recipe open, which tells
    // nobody: either way the frog goes on as after any meal.
    if (meal.announced || (meal.known && !meal.tamed)) frogfreeze = false;
}

// ------------------------------------------------------------------ end of stay

void WorldFrog::Frogtimer_timeout() {
    // A frozen frog is not sent away; the timer just asks again after each freezestep until the
    // freeze is lifted.
    if (frogfreeze) {
        if (auto* t = frogtimer_.get()) t->start(freezestep);
        return;
    }
    if (mark_) mark_->hide();
    showhearts(false);
    // Ends the petting properly, which gives back the cursor and camdragon before the frog goes.
    if (frogispetted) unpetthefrog();
    // The host keeps the last frog's look, never the registry's record: that one keeps its meals.
    if (frogdata) frogdata = make_frog(frogdata->shapes, frogdata->col1, frogdata->col2);
    frogtamed = frogknown = false;
    IFrogHost* h = hostframe();
    if (!h || !h->frogthere) return;
    start(leaving());
}

mv::Task WorldFrog::leaving() {
    // An arrival fade still running would pull the alpha the other way, so it is stopped first.
    if (fade_) fade_->kill();
    fade_ = mv::Ref<mv::Tween>(mv::create_tween(this));
    fade_->tween_property(picture_.get(), "modulate:a", 0.0, fadeout);
    co_await mv::until(fade_->finished);
    hide();
    setclickable(false);
    if (glow_) glow_->hide();
    leaveregistry();
    // The host is freed only after the fade and after the frog has left the list, so no new frog
    // can start on top of the old one.
    if (IFrogHost* h = hostframe()) h->frogthere = false;
    if (auto* c = cooldown_.get()) c->start(leavecooldown);
}

void WorldFrog::leaveregistry() {
    FrogList& there = gamestate().frogsonscreen;
    // Matches by look, since Frogtimer_timeout has put a fresh record in place of the listed one.
    // It returns right after the erase because the iterator is no longer valid.
    for (auto it = there.begin(); it != there.end(); ++it)
        if (*it && frogdata && (*it)->same(*frogdata)) {
            there.erase(it);
            return;
        }
}

void WorldFrog::flipfrog(bool) { placemarks(); }

// ------------------------------------------------------------------------ clicks

void WorldFrog::areainput(const mv::InputEvent& ev) {
    GameState& gs = gamestate();
    const auto* mb = ev.as<mv::InputEventMouseButton>();
    if (!isleft(mb)) return;
    // A frog that has barely begun to fade in, or has nearly faded out, takes no clicks.
    if (gs.gamestatus != "game" || !picture_ || picture_->get_modulate().a < 0.1) return;
    const IFrogHost* h = hostframe();
    if (!h || !h->frogthere || gs.objselected) return;
    // A press starts the hold timer. Let go before it runs out, the release opens the panel, which
    // stops the timer; held longer, petting begins and the release opens nothing.
    if (mb->pressed) {
        if (!frogispetted && pettimer_ && (pettimer_->is_stopped() || pettimer_->time_left() < 0.1)) {
            padpetting_ = false;
            pettimer_->start(pethold);
        }
    } else if (!gs.editoron && !frogispetted) {
        openfrogpanel();
    }
}

void WorldFrog::unhandled_input(const mv::InputEvent& ev) {
    GameState& gs = gamestate();
    const auto* mb = ev.as<mv::InputEventMouseButton>();
    // Seen here and not on the frog's area, so petting also ends when the button is let go away
    // from the frog.
    if (isleft(mb) && !mb->pressed) {
        // A let-go ends petting, and a hold let go early never turns into petting later.
        if (frogispetted && !padpetting_) unpetthefrog();
        else if (!padpetting_ && pettimer_ && !pettimer_->is_stopped()) pettimer_->stop();
        return;
    }
    if (!gs.joypadon) return;
    if (padA(ev, true)) {
        mv::SceneTree* tree = get_tree();
        // The press is known by its frame, plus one so that it is never 0, the value
        // g_claimedpress starts with. Frogs that see the same press in that frame find it claimed.
        const uint64_t press = tree ? tree->frame() + 1 : 1;
        // The pad asks for a frog that is fully faded in, while the mouse is content with an alpha
        // of 0.1.
        if (!padover_ || frogispetted || !picture_ || picture_->get_modulate().a < 1.0 || !present()) return;
        if (gs.gamestatus != "game" || g_claimedpress == press) return;
        if (pettimer_ && (pettimer_->is_stopped() || pettimer_->time_left() < 0.1)) {
            g_claimedpress = press;
            padpetting_ = true;
            pettimer_->start(pethold);
        }
    } else if (padA(ev, false)) {
        if (frogispetted && padpetting_) unpetthefrog();
        else if (padpetting_ && pettimer_ && !pettimer_->is_stopped()) pettimer_->stop();
    }
}

// ---------------------------------------------------------------------- petting

void WorldFrog::petthefrog() {
    GameState& gs = gamestate();
    // The timer has run out, but that alone does not make a hold: the button of the device that
    // started it must still be down.
    if (padpetting_ ? !padAheld() : !mv::Input::is_mouse_button_pressed(mv::MOUSE_BUTTON_LEFT)) return;
    if (!present()) return;
    // Switched off for as long as the petting lasts; unpetthefrog switches it on again, so each
    // start needs its end.
    gs.camdragon = false;
    frogispetted = true;
    mv::Input::set_default_cursor_shape(mv::CursorShape::Drag);
    showhearts(true);
    if (padpetting_) {
        if (mv::SceneTree* tree = get_tree())
            if (mv::Node* cursor = tree->get_node("Game/PadCursor"))
                if (auto* pad = dynamic_cast<IPetCursor*>(cursor)) pad->petanimal(true);
    }
    if (auto* p = picture_.get()) {
        // It leans into the hand.
        auto* tw = mv::create_tween(this);
        tw->tween_property(p, "scale", mv::Vector2(worldscale * 1.05, worldscale * 0.95), 0.15);
        tw->tween_property(p, "scale", mv::Vector2(worldscale, worldscale), 0.25);
    }
}

void WorldFrog::unpetthefrog() {
    GameState& gs = gamestate();
    if (pettimer_) pettimer_->stop();
    showhearts(false);
    gs.camdragon = true;
    if (mv::OS::get_name() != "NX") mv::Input::set_default_cursor_shape(mv::CursorShape::Arrow);
    // Also asks padpetting_, so the pad cursor is told to stop even if joypadon went off in the
    // meantime. For that reason the flag is cleared only afterwards.
    if (gs.joypadon || padpetting_) {
        if (mv::SceneTree* tree = get_tree())
            if (auto* pad = dynamic_cast<IPetCursor*>(tree->get_node("Game/PadCursor"))) pad->petanimal(false);
    }
    padpetting_ = false;
    start(cooling());
}

mv::Task WorldFrog::cooling() {
    // frogispetted stays true until this timer runs out, so the release that ends the petting does
    // not open the panel and a new hold cannot start at once.
    if (auto* c = cooldown_.get()) {
        c->start(petcooldown);
        co_await mv::until(c->timeout);
    }
    frogispetted = false;
    checkfrogstatus();
}

void WorldFrog::freezetween() {
    // The fade has to be stopped first, or it would go on changing the alpha set on the next line.
    if (fade_) fade_->kill();
    if (auto* p = picture_.get()) p->set_modulate(kWhite);
    if (auto* c = cooldown_.get()) c->start(0.1);
}

// ------------------------------------------------------------------ frog panel

void WorldFrog::openfrogpanel() {
    GameState& gs = gamestate();
    if (gs.selectedobject || !is_visible()) return;
    if (!frogarea_ || !frogarea_->is_input_pickable()) return;
    if (!frogdata || frogdata->shapes.empty()) return;
    if (has_audioengine()) audioengine().play("frogclick");
    // A hold timer left running could turn into petting under the open panel.
    if (frogispetted) unpetthefrog();
    else if (pettimer_) pettimer_->stop();
    if (!mv::SceneRegistry::has(kPanelScene)) {
        mv::print_line("worldfrog: no frog panel to open yet");
        return;
    }
    start(openingpanel());
}

mv::Task WorldFrog::openingpanel() {
    mv::SceneTree* tree = get_tree();
    mv::Node* hud = tree ? tree->get_node("Game/UI") : nullptr;
    if (!hud) co_return;
    auto made = mv::SceneRegistry::make(kPanelScene);
    if (!made) co_return;
    // Done before the panel joins the tree, so it is not seen until it has been filled and
    // modulateON is called.
    if (auto* item = dynamic_cast<mv::CanvasItem*>(made.get())) item->set_modulate(kClear);
    mv::Ref<mv::Node> panel(hud->add_child(std::move(made)));
    frogfreeze = true;  // the frog waits while its page is open
    co_await mv::physics_frames(1);
    if (auto* p = dynamic_cast<IFrogPanel*>(panel.get())) {
        // The panel is told which frog sent it before it is filled.
        p->sendingfrog = mv::Ref<mv::Node>(this);
        p->singlefrogpanel(frogdata, false);
        p->modulateON();
    }
    if (mv::Node* bath = host() ? host()->get_node("Tutobath") : nullptr) {
        if (auto* b = dynamic_cast<mv::CanvasItem*>(bath)) b->hide();
        if (auto* text = tree->get_node_as<mv::CanvasItem>("Game/UI/%Tutotext")) text->hide();
    }
}

// Undoes the freeze set when the panel opened and gives the frog a new mealstay. The status is
// read again because the record may have changed meanwhile.
void WorldFrog::frogpanelclosed() {
    frogfreeze = false;
    if (auto* t = frogtimer_.get()) t->start(mealstay);
    checkfrogstatus();
}

// ------------------------------------------------------------- edit-mode sign

void WorldFrog::on_frogsign_clicked(const mv::InputEvent& ev) {
    if (!editorsign_ || !editorsign_->is_visible() || !is_visible()) return;
    const auto* mb = ev.as<mv::InputEventMouseButton>();
    if (!isleft(mb) || !mb->pressed || frogispetted) return;
    GameState& gs = gamestate();
    // Edit mode ends before the panel opens.
    if (gs.editoron) gs.editorOFF.emit();
    openfrogpanel();
}

void WorldFrog::hovereffect(mv::Area2D* area) {
    if (!area || area->name() != "Padcursorarea" || !gamestate().editoron || !is_visible()) return;
    if (signimg_) signimg_->set_modulate(kHover);
}

void WorldFrog::unhovereffect(mv::Area2D* area) {
    // Unlike hovereffect this does not ask whether the frog is visible, so the tint also goes when
    // the frog was hidden under the cursor.
    if (!area || area->name() != "Padcursorarea" || !gamestate().editoron) return;
    if (signimg_) signimg_->set_modulate(kWhite);
}

// A selection arrives without a mouse event, so a left press is made up to pass the test in
// on_frogsign_clicked.
void FrogSign::objectselected() {
    if (auto* frog = dynamic_cast<WorldFrog*>(get_parent()))
        frog->on_frogsign_clicked(mv::InputEventMouseButton::make_without_position(mv::MOUSE_BUTTON_LEFT, true));
}

}  // namespace miravel
