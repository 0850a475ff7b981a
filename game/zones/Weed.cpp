/*
 * Runs a weed from sprouting to picking. ready starts the growth timer; while it runs, an obstacle
 * entering the watch area removes the weed, and when it ends record() writes the weed into the
 * saved list. A click goes through the game's selection and comes back as objectselected, which
 * starts pick(). The one timer serves both growth and picking, with the cleaning flag telling the
 * two apart. ID names the weed's own record, reloadof the older record that a re-made weed stands
 * for until it has grown.
 */
#include "game/zones/Weed.h"

#include "engine/core/Random.h"

#include "engine/core/AnimationPlayer.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneTree.h"
#include "engine/core/Timer.h"
#include "engine/core/Tween.h"
#include "engine/physics/CollisionShape2D.h"
#include "engine/render/Particles.h"
#include "engine/render/Sprite.h"
#include "game/core/AudioEngine.h"
#include "game/core/GameState.h"
#include "game/hud/NoticeStyle.h"

namespace miravel {

namespace {

// The first id is 7001, and the count starts over with each run of the program.
uint64_t nextid() {
    static uint64_t counter = 7000;
    return ++counter;
}

// The weeds' records of the home zone, whatever zone is on screen.
mv::Array& weedlist() { return gamestate().weeds; }

void eraseid(mv::Array& list, const std::string& id) {
    // The empty case is common: reloadof is cleared once its record has been dealt with.
    if (id.empty()) return;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->is_dict() && it->has("ID") && (*it)["ID"].to_string() == id) {
            // Erasing makes the iterator invalid, so the search ends with the first match.
            list.erase(it);
            return;
        }
}

}  // namespace

Weed::Weed(std::string name) : mv::Area2D(std::move(name)) {
    objecttype = "weeds";
    placed = true;
}

std::string Weed::runid() const { return ID; }

bool Weed::mirrored() const {
    auto* s = get_node_as<mv::Sprite>("Sprite");
    return s && s->is_flipped_h();
}

void Weed::ready() {
    hide();
    mv::Rng rng;
    rng.randomize();
    if (auto* s = get_node_as<mv::Sprite>("Sprite")) s->set_flip_h(rng.randi_range(1, 2) == 1);
    if (auto* anim = get_node_as<mv::AnimationPlayer>("AnimationPlayer")) anim->play("grow");
    show();
    timer_ = get_node_as<mv::Timer>("Timer");
    if (auto* area = get_node_as<mv::Area2D>("toucharea"))
        area->input_event.connect(this, [this](const mv::InputEvent& ev, int) { clicked(ev); });
    if (auto* watch = get_node_as<mv::Area2D>("obstaclewatch"))
        watch->area_entered.connect(this, [this](mv::Area2D* a) { _on_obstacle_area_entered(a); });
    // The ID must be set before the timer starts, because record() stores it and eraserecord()
    // searches for it.
    ID = std::to_string(nextid());
    if (auto* t = timer_.get()) {
        // This handler also fires when pick() reuses the timer; without the test a weed being
        // picked would be written back into the list.
        t->timeout.connect(this, [this] {
            if (!cleaning) record();
        });
        t->start(growtime);
    }
}

void Weed::record() {
    // The flag keeps a second call from adding another record for the same weed.
    if (recorded_) return;
    recorded_ = true;
    mv::Dictionary rec{{"type", "weeds"},
                       {"position", get_global_position()},
                       {"ID", ID},
                       {"objdata", mv::Dictionary{{"state", ""}, {"flip", mirrored()}}}};
    // reloadof goes along so that the new record can stand in for the old one. It is cleared
    // afterwards, as this weed is now known by ID alone.
    GameState::putrecord(weedlist(), rec, reloadof);
    reloadof.clear();
}

// Before growth the list may hold the reloadof record, after it the ID record. Trying both covers
// either state, and an id that is not found changes nothing.
void Weed::eraserecord() {
    eraseid(weedlist(), ID);
    // A re-made weed that goes before it grew takes the record it stood for with it.
    eraseid(weedlist(), reloadof);
    reloadof.clear();
}

void Weed::clicked(const mv::InputEvent& ev) {
    if (!notice::left_press(ev)) return;
    GameState& gs = gamestate();
    // While something else is selected the click is ignored. Otherwise it just hands the weed
    // over; picking begins in objectselected().
    if (gs.selectedobject) return;
    gs.objectselection(this);
}

void Weed::objectselected() {
    // A second selection during the fade would otherwise start pick() again and pay twice.
    if (cleaning) return;
    cleaning = true;
    start(pick());
}

mv::Task Weed::pick() {
    if (auto* s = get_node_as<mv::CanvasItem>("Sprite")) mv::create_tween(s)->tween_property(s, "modulate:a", 0.0, 0.2);
    if (auto* vfx = get_node_as<mv::Particles>("nettleVFX")) vfx->restart();
    if (has_audioengine()) audioengine().play("harvest");
    // The record goes and the yield is stored before the wait, so the result stands even if the
    // weed leaves the scene during the fade.
    eraserecord();
    GameState& gs = gamestate();
    gs.storage[gives] = gs.storage.get(gives, 0).as_int() + 1;
    if (auto* t = timer_.get()) {
        // Restarting replaces a growth still in progress, so a half-grown weed can be picked as
        // well.
        t->start(picktime);
        co_await mv::until(t->timeout);
    } else {
        co_await mv::wait(picktime);
    }
    queue_free();
}

void Weed::_on_obstacle_area_entered(mv::Area2D* area) {
    auto* t = timer_.get();
    // A stopped timer means the weed has grown, and from then on obstacles no longer remove it.
    if (!area || !t || t->is_stopped() || is_queued_for_deletion()) return;
    if (!area->is_in_group("obstacle")) return;
    // A carried object passes over; another weed is no obstacle.
    for (const mv::Node* n : {static_cast<const mv::Node*>(area), static_cast<const mv::Node*>(area->get_parent())}) {
        // Both the area and its parent are tested, because the object may be the area itself or
        // own it as a child.
        if (auto* p = dynamic_cast<const ISpawnable*>(n); p && !p->placed) return;
    }
    // The test is by name: the scene's root is called "Weeds", which contains "Weed", and so would
    // a numbered name such as "Weeds2".
    if (area->get_parent() && area->get_parent()->name().find("Weed") != std::string::npos) return;
    eraserecord();
    queue_free();
}

void Weed::register_scene() {
    using namespace mv;
    // A factory, so that each weed built gets its own particle node. It is a one-shot burst that
    // pick() sets off with restart().
    auto vfx = [] {
        auto p = std::make_unique<Particles>("nettleVFX");
        p->amount = 12;
        p->lifetime = 0.6;
        p->one_shot = true;
        p->spread_degrees = 70;
        p->speed_min = 60;
        p->speed_max = 130;
        p->gravity = {0, 200};
        p->color_start = Color::from_hex("#7DBA5C");
        p->color_end = Color(0.72, 0.86, 0.54, 0);
        p->size_start = 6;
        p->size_end = 2;
        p->set_position({0, -24});
        return p;
    };
    // The root area neither watches nor takes clicks; its two child areas do that separately. The
    // timer must stay one-shot, since the obstacle check reads a stopped timer as fully grown.
    SceneRegistry::add(
        scenekey,
        node<Weed>("Weeds")
            .prop("monitoring", false)
            .prop("input_pickable", false)
            .children(node<Sprite>("Sprite")
                          .prop("texture", "Wetlands/Objects/weeds.png")
                          .prop("centered", false)
                          .prop("offset", Vector2(-36, -62)),
                      node<AnimationPlayer>("AnimationPlayer")
                          .animation("grow", Animation(0.5)
                                                 .track("Sprite", "scale", {{0.0, Vector2(0.2, 0.1)}, {0.35, Vector2(1.08, 1.1)}, {0.5, Vector2(1, 1)}})
                                                 .track("Sprite", "modulate:a", {{0.0, 0.0}, {0.2, 1.0}})),
                      node<Timer>("Timer").prop("one_shot", true),
                      Spec<Particles>::from_factory("nettleVFX", vfx),
                      node<Area2D>("toucharea")
                          .prop("monitoring", false)
                          .children(node<CollisionShape2D>("CollisionShape2D").set([](CollisionShape2D& c) {
                              c.set_shape(Shape2D::rectangle({56, 56}));
                              // Raised by half its height, so the square spans y from -56 to 0 and
                              // stands on the weed's point.
                              c.set_position({0, -28});
                          })),
                      node<Area2D>("obstaclewatch")
                          .prop("monitoring", true)
                          .prop("input_pickable", false)
                          .children(node<CollisionShape2D>("CollisionShape2D").set([](CollisionShape2D& c) {
                              // Much smaller than the click square, so an obstacle has to come
                              // close to the weed's foot to remove it.
                              c.set_shape(Shape2D::circle(12));
                          }))));
}

}  // namespace miravel
