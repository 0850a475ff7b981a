/*
 * Turns game time into products for the piece that is this node's parent. checkprodconditions
 * chooses the product and starts harvesttimer; its timeouts run checkharvest, which compares the
 * clock with the stamp in the piece's singleprod and fills the ring. At full time harvest pops the
 * product up and sets harvestready, which halts the count until signclicked pays out and stamps
 * the piece anew. The stamp lives in the piece, not here, so a change to it is followed by
 * updatedata() wherever the count starts or restarts.
 */
#include "game/zones/SingleProd.h"

#include <cmath>

#include "engine/core/AnimationPlayer.h"
#include "engine/core/SceneTree.h"
#include "engine/core/Timer.h"
#include "engine/core/Tween.h"
#include "engine/physics/Area2D.h"
#include "engine/physics/CollisionShape2D.h"
#include "engine/render/Particles.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "game/core/AudioEngine.h"
#include "game/core/GameState.h"
#include "game/hud/NoticeStyle.h"
#include "game/zones/Economix.h"
#include "game/zones/FurnitureObject.h"
#include "game/zones/Insect.h"

namespace miravel {

void ProgressCircle::draw(mv::DrawContext& ctx) {
    // A cream disc with a sun-coloured slice growing clockwise from the top.
    ctx.draw_circle({0, 0}, radius + 3, mv::Color::from_hex("C9A97A"));
    ctx.draw_circle({0, 0}, radius + 1.5, mv::Color::from_hex("FBF3E4"));
    const double share = std::clamp(value, 0.0, 100.0) / 100.0;
    if (share <= 0) return;
    std::vector<mv::Vector2> slice{{0, 0}};
    // One step per fortieth of the circle, but at least two so that a thin slice still has an
    // area. A value of 25 gives 10 steps: 11 points on the rim plus the centre, from the top
    // through a quarter turn.
    const int steps = std::max(2, static_cast<int>(std::ceil(share * 40)));
    for (int i = 0; i <= steps; ++i) {
        const double a = -M_PI / 2 + 2 * M_PI * share * i / steps;
        slice.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    ctx.draw_polygon(slice, mv::Color::from_hex("F6C85F"));
}

SingleProd::SingleProd(std::string name) : mv::Node2D(std::move(name)) {}

FurnitureObject* SingleProd::piece() const { return dynamic_cast<FurnitureObject*>(get_parent()); }

// Matches a part of the type name, so variants of the beehive count too. Whatever does not match
// is handled as an insect hotel.
bool SingleProd::beehive() const {
    const FurnitureObject* p = piece();
    return p && p->objecttype.find("beehive") != std::string::npos;
}

// Game minutes since the start of day 1, so differences work across midnight: day 2 at 01:30 is 30
// + 60 + 1440 = 1530.
int64_t SingleProd::timestamp() {
    const GameState& gs = gamestate();
    return gs.minutes + int64_t(gs.hour) * 60 + int64_t(gs.dayingame - 1) * 1440;
}

void SingleProd::ready() {
    add_to_group("singleprod");
    if (auto* t = get_node_as<mv::Timer>("harvesttimer")) t->timeout.connect(this, [this] { checkharvest(); });
    if (auto* area = get_node_as<mv::Area2D>("prodclick"))
        area->input_event.connect(this, [this](const mv::InputEvent& ev, int) { signclicked(ev); });
    if (auto* p = get_node_as<mv::Node2D>("product")) p->set_scale({0, 0});
    if (auto* c = get_node_as<mv::CanvasItem>("progresscircle")) c->hide();
    checkprodconditions();
}

void SingleProd::showproduct(const std::string& picture) {
    if (auto* p = get_node_as<mv::Sprite>("product")) p->set_texture(mv::Texture::load(picture));
}

// Has to run again once the tech is gained, because nothing else here sets harvestable back to
// true. For a hotel each run with the tech also draws a new insect.
void SingleProd::checkprodconditions() {
    GameState& gs = gamestate();
    FurnitureObject* p = piece();
    if (!p) return;
    const bool bees = beehive();
    const std::string tech = bees ? "honey" : "insecthotel";
    if (mv::array_has(gs.tech, mv::Variant(tech))) {
        if (bees) {
            objecttype = "honey";
            showproduct(std::string(productpictures) + "honey.png");
        } else {
            randominsect();
        }
        // Counted in game minutes, the unit of timestamp().
        ripetime = 60;
        harvestable = true;
        if (auto* t = get_node_as<mv::Timer>("harvesttimer")) t->start();
    } else {
        // Without the tech the stamp is moved up to now, so time spent waiting for the tech does
        // not count as production.
        p->singleprod = timestamp();
        harvestable = false;
    }
}

void SingleProd::checkharvest() {
    FurnitureObject* p = piece();
    if (!harvestable || harvestready || !p || !p->placed) return;
    const int64_t now = timestamp();
    // A stamp ahead of the clock is treated like no stamp: lastharvest becomes 0 and the count
    // starts afresh below.
    lastharvest = p->singleprod > now ? 0 : p->singleprod;
    // Whole-number division: a stamp of 1500 at time 1530 gives 30 * 100 / 60 = 50. After 59
    // minutes it is 98, after 60 it is 100, so the test for more than 99 passes exactly at full
    // time.
    const int64_t percent = ripetime > 0 ? (now - lastharvest) * 100 / ripetime : 0;
    auto* circle = get_node_as<ProgressCircle>("progresscircle");
    if (lastharvest == 0) {
        // The count starts now; nothing to show yet.
        p->singleprod = now;
        p->updatedata();
        return;
    }
    // Above 100, as after a long absence, the ring is left alone; harvest follows in the same call
    // and hides it.
    if (circle && percent <= 100) {
        circle->show();
        circle->value = static_cast<double>(percent);
    }
    if (percent > 99) harvest();
}

// From here until the click checkharvest returns early, so products do not pile up: one waits at a
// time, however long the player stays away.
void SingleProd::harvest() {
    FurnitureObject* p = piece();
    harvestready = true;
    if (p) {
        p->singleprod = timestamp();
        p->updatedata();
    }
    if (auto* pic = get_node_as<mv::Node2D>("product")) pic->set_scale({0, 0});
    if (auto* c = get_node_as<mv::CanvasItem>("progresscircle")) c->hide();
    if (auto* anim = get_node_as<mv::AnimationPlayer>("AnimationPlayer")) anim->play("popup");
}

void SingleProd::signclicked(const mv::InputEvent& event) {
    if (!notice::left_press(event) || !harvestready) return;
    GameState& gs = gamestate();
    if (has_audioengine()) audioengine().play("harvest");
    if (auto* anim = get_node_as<mv::AnimationPlayer>("AnimationPlayer")) anim->stop(true);
    if (auto* pic = get_node_as<mv::Node2D>("product")) mv::create_tween(pic)->tween_property(pic, "scale", mv::Vector2(0, 0), 0.1);
    if (auto* stars = get_node_as<mv::Particles>("stars")) stars->restart();
    if (FurnitureObject* p = piece()) {
        // This replaces the stamp that harvest set, so the next product counts from the click and
        // not from when the last one was ripe.
        p->singleprod = timestamp();
        p->updatedata();
    }
    const bool jars = !beehive();
    // The name is copied because randominsect() below overwrites objecttype with the next insect
    // before the coroutine starts.
    const std::string jar = objecttype;
    if (jars) {
        // Two separate entries, each with a dictionary of its own, where honey is a plain number
        // in products.
        for (int i = 0; i < 2; ++i) gs.inventory.push_back(mv::Array{jar, mv::Dictionary()});
        if (has_economix()) {
            Economix::add(economix().insectlog, insectofjar(jar), 2);
            economix().checkachievement("bug_collector");
        }
        randominsect();
    } else {
        gs.products["honey"] = gs.products["honey"].as_int() + 1;
        if (has_economix()) {
            Economix::add(economix().prodlog, "honey", 1);
            economix().checkachievement("sticky_business");
        }
    }
    // Cleared after the payout, which reopens the count; a second click now finds nothing to
    // collect.
    harvestready = false;
    start(collected(jars, jar));
}

mv::Task SingleProd::collected(bool jars, std::string) {
    // Two "+1" rise from the hotel, 0.1 s apart, read the right way on a turned piece.
    const int n = jars ? 2 : 1;
    for (int i = 0; i < n; ++i) {
        auto* plus = create_child<mv::Node2D>("plusone");
        plus->set_z_index(5);
        if (FurnitureObject* p = piece(); p && p->flipped) plus->set_scale({-1, 1});
        auto* l = plus->create_child<mv::Label>("label", "+1");
        l->set_font_size(22);
        l->set_bold(true);
        l->set_font_color(mv::Color::from_hex("FFF6DA"));
        l->set_outline_size(3);
        l->set_outline_color(mv::Color::from_hex("3E7A5A"));
        l->set_position({-16, -30});
        l->set_size({32, 28});
        // The reference turns empty if the node is gone before the tween ends, for example
        // together with its parent, and the handler then does nothing.
        mv::Ref<mv::Node2D> ref(plus);
        mv::Tween* tw = mv::create_tween(plus);
        tw->tween_property(plus, "position:y", -100.0, 0.8);
        tw->finished.connect(plus, [ref] {
            if (ref) ref->queue_free();
        });
        co_await mv::wait(0.1);
    }
    // For two jars the stars stop about 0.5 s after the click, for honey about 0.4 s. The "+1"
    // labels rise for 0.8 s and free themselves, so they outlast this coroutine.
    co_await mv::wait(0.3);
    if (auto* stars = get_node_as<mv::Particles>("stars")) stars->set_emitting(false);
}

void SingleProd::randominsect() {
    GameState& gs = gamestate();
    // Billabong and mangrove have their own mixes; any other location, home included, draws from
    // insectmix.
    const mv::Dictionary& mix = gs.location == "billabong"  ? gs.bonginsectmix
                                : gs.location == "mangrove" ? gs.groveinsectmix
                                                            : gs.insectmix;
    std::string jar = jarofinsect(insectroll(mix, gs.diceroll(100)));
    // A draw that names no jar falls back to the fly, so objecttype and the picture path are not
    // left empty.
    if (jar.empty()) jar = "flyjar";
    objecttype = jar;
    showproduct(std::string(Insect::pictures) + jar + "-small.png");
}

}  // namespace miravel
