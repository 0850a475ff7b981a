/*
 * Turns the count of picked flowers in `storage["flowers"]` into a picture frame, a progress
 * circle and, on a click, a flower basket. A one-second timer calls checkharvest(), which compares
 * the stored count with currentamount and redraws when they differ. The stored count is the truth
 * and currentamount just the last value seen, so a change of stock shows at the next tick. While
 * the tech is not owned the sign is hidden, and ticks and clicks do nothing.
 */
#include "game/zones/FlowerBox.h"

#include <algorithm>

#include "engine/core/AnimationPlayer.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/Timer.h"
#include "engine/io/Translation.h"
#include "engine/physics/Area2D.h"
#include "engine/physics/CollisionShape2D.h"
#include "engine/render/Sprite.h"
#include "game/core/GameState.h"
#include "game/hud/NoticeStyle.h"
#include "game/zones/ArtIndex.h"
#include "game/zones/Economix.h"
#include "game/zones/Footprint.h"
#include "game/zones/SingleProd.h"

namespace miravel {

namespace {
int64_t stock() { return gamestate().storage["flowers"].as_int(); }
}  // namespace

bool FlowerBox::owned() const { return mv::array_has(gamestate().tech, mv::Variant("flowerbaskets")); }

void FlowerBox::showframe(int frame) {
    if (auto* box = get_node_as<mv::Sprite>("box")) box->set_frame(std::clamp(frame, 0, 4));
}

void FlowerBox::setprogress() {
    if (auto* c = get_node_as<ProgressCircle>("singleprod/progresscircle")) c->value = currentamount * 100.0 / maxcapacity;
}

void FlowerBox::ready() {
    if (auto* box = get_node_as<mv::Sprite>("box")) footprint::showpicture(*box, picture, ArtIndex::picture(picture));
    if (auto* area = get_node_as<mv::Area2D>("prodclick"))
        area->input_event.connect(this, [this](const mv::InputEvent& ev, int) { signclicked(ev); });
    if (owned()) flowerboxON();
    else flowerboxOFF();
    GameState& gs = gamestate();
    if (!gs.storage.has("flowers")) gs.storage["flowers"] = static_cast<int64_t>(0);
    currentamount = static_cast<int>(stock());
    if (auto* t = get_node_as<mv::Timer>("singleprod/harvesttimer")) {
        t->timeout.connect(this, [this] { checkharvest(); });
        t->start();
    }
    setprogress();
    if (owned()) showframe(std::min(currentamount, maxcapacity));
    if (currentamount == maxcapacity) harvestready();
}

// With 3 flowers picked since the last look, currentamount goes from 0 to 3, the frame to 3 and
// the circle to 75. Above four, currentamount is cut to 4 and so differs from the stock again at
// the next tick, which repeats the redraw.
void FlowerBox::checkharvest() {
    if (stock() == currentamount || !owned()) return;
    currentamount = static_cast<int>(stock());
    // Frame 0 is the look of a box that is off, so an owned one shows at least frame 1 here.
    showframe(std::clamp(currentamount, 1, maxcapacity));
    // More than four at once fills the box without the ready look; a click still takes them.
    if (currentamount > maxcapacity) currentamount = maxcapacity;
    else if (currentamount == maxcapacity) harvestready();
    setprogress();
}

void FlowerBox::harvestready() {
    if (!owned()) return;
    if (auto* anim = get_node_as<mv::AnimationPlayer>("singleprod/AnimationPlayer")) anim->play("harvestready");
}

void FlowerBox::signclicked(const mv::InputEvent& event) {
    if (!owned() || !notice::left_press(event) || producing) return;
    // Blocks further clicks until release() clears it a second after a harvest. An early return
    // has to clear it itself, or the box would stay deaf.
    producing = true;
    GameState& gs = gamestate();
    if (stock() < maxcapacity) {
        producing = false;
        return;
    }
    // Tested before anything is taken, so a full inventory costs no flowers.
    if (gs.inventoryfull()) {
        gs.simplepopup.emit("inventory-full");
        producing = false;
        return;
    }
    if (auto* anim = get_node_as<mv::AnimationPlayer>("singleprod/AnimationPlayer")) anim->play("RESET");
    const std::string type = "flowerbasket" + std::to_string(gs.diceroll(2) + 1);
    gs.inventory.push_back(mv::Array{type, mv::Dictionary{{"mask1", "dccdab"}, {"mask2", "dccdab"}, {"mask3", ""}, {"masknb", 2}}});
    gs.popupsign.emit(mv::translations().tr("new-furniture"), mv::translations().tr("flower-basket"),
                      SignPicture("Furniture/images/" + type + ".png"));
    if (has_economix()) {
        Economix::add(economix().genlog, "flowerbaskets", 1);
        economix().checkachievement("flower_power");
    }
    // One basket takes the whole stock, 6 flowers as well as 4. currentamount and the circle wait
    // for the next tick, where checkharvest() finds 0 instead of 4 and brings both down.
    gs.storage["flowers"] = static_cast<int64_t>(0);
    showframe(1);
    start(release());
}

mv::Task FlowerBox::release() {
    co_await mv::wait(1.0);
    producing = false;
}

// Syncs with the stock and shows the sign; below four it also ends the ready pulse. It neither
// starts that pulse nor sets the circle: ready() does both after this call.
void FlowerBox::flowerboxON() {
    if (!owned()) return;
    currentamount = static_cast<int>(stock());
    if (currentamount < maxcapacity)
        if (auto* anim = get_node_as<mv::AnimationPlayer>("singleprod/AnimationPlayer")) anim->play("RESET");
    if (auto* sign = get_node_as<mv::CanvasItem>("singleprod")) sign->show();
    showframe(std::clamp(currentamount, 1, maxcapacity));
}

void FlowerBox::flowerboxOFF() {
    showframe(0);
    if (auto* sign = get_node_as<mv::CanvasItem>("singleprod")) sign->hide();
}

void FlowerBox::register_scene() {
    using namespace mv;
    // The pulse of a full box: the circle swells to 1.25 and back within a second, until RESET
    // returns its scale to 1.
    auto ready = Animation(1.0, true)
                     .track("progresscircle", "scale", {{0.0, Vector2(1, 1)}, {0.5, Vector2(1.25, 1.25)}, {1.0, Vector2(1, 1)}});
    // The names here must match the get_node_as() paths above, where a missing node is skipped
    // silently.
    SceneRegistry::add(
        scene, node<FlowerBox>("flowerbox").children(
                   node<Sprite>("box").prop("centered", false),
                   node<Node2D>("singleprod").prop("position", Vector2(0, -70)).children(
                       node<Timer>("harvesttimer").prop("wait_time", 1.0),
                       node<ProgressCircle>("progresscircle"),
                       node<AnimationPlayer>("AnimationPlayer")
                           .animation("RESET", Animation(0.1).track("progresscircle", "scale", {{0.0, Vector2(1, 1)}}))
                           .animation("harvestready", ready)),
                   node<Area2D>("prodclick").prop("monitoring", false).children(
                       node<CollisionShape2D>("CollisionShape2D").set([](CollisionShape2D& c) {
                           c.set_shape(Shape2D::rectangle({110, 80}));
                           c.set_position({0, -40});
                       }))));
}

}  // namespace miravel
