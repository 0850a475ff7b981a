#include "game/buildings/SunRay.h"

#include <cmath>
#include <limits>

#include "engine/core/AnimationPlayer.h"
#include "engine/core/Timer.h"
#include "engine/core/Tween.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/physics/Area2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/platform/OS.h"
#include "engine/render/CanvasLayer.h"
#include "engine/render/Particles.h"
#include "engine/render/Shapes.h"
#include "engine/ui/BaseButton.h"
#include "game/buildings/KitchenPanel.h"
#include "game/core/AudioEngine.h"
#include "game/core/GameState.h"

namespace miravel {

namespace {

void play(const char* title) {
    if (has_audioengine()) audioengine().play(title);
}

bool is_wall(const mv::Area2D* a) { return a && a->name().find("wall") != std::string::npos; }

}  // namespace

// ------------------------------------------------------------------ mirror rail

MirrorSlider::MirrorSlider(std::string name) : mv::Range(std::move(name)) {
    set_min(0);
    set_max(100);
    set_step(0);
}

void MirrorSlider::set_editable(bool on) {
    editable_ = on;
    if (!on && dragging_) {
        dragging_ = false;
        drag_ended.emit(get_value() != start_value_);
    }
}

double MirrorSlider::mirror_y() const { return mirror_y_for(get_value()); }

double MirrorSlider::mirror_y_for(double value) const {
    const double span = std::max(0.0, get_size().y - kMirrorHeight);
    return span * (1.0 - (get_max() > 0 ? value / get_max() : 0.0));
}

double MirrorSlider::value_at(double y) const {
    const double span = get_size().y - kMirrorHeight;
    if (span <= 0) return get_value();
    return get_max() * (1.0 - std::clamp(y / span, 0.0, 1.0));
}

void MirrorSlider::gui_input(const mv::InputEvent& ev) {
    if (!editable_) return;
    if (const auto* mb = ev.as<mv::InputEventMouseButton>(); mb && mb->button_index == mv::MOUSE_BUTTON_LEFT) {
        if (mb->pressed) {
            const double top = mirror_y();
            // A press on the mirror keeps its grip; one elsewhere on the rail brings it there.
            grab_dy_ = (mb->position.y >= top && mb->position.y <= top + kMirrorHeight) ? mb->position.y - top
                                                                                       : kMirrorHeight / 2.0;
            start_value_ = get_value();
            dragging_ = true;
            drag_started.emit();
            set_value(value_at(mb->position.y - grab_dy_));
        } else if (dragging_) {
            dragging_ = false;
            drag_ended.emit(get_value() != start_value_);
        }
        accept_event();
        return;
    }
    if (const auto* mm = ev.as<mv::InputEventMouseMotion>(); mm && dragging_) {
        set_value(value_at(mm->position.y - grab_dy_));
        accept_event();
    }
}

// ------------------------------------------------------------------ the ray

mv::Vector2 leavebounds(mv::Vector2 from, mv::Vector2 dir, const mv::Rect2& b) {
    double t = std::numeric_limits<double>::infinity();
    if (dir.x > 0) t = std::min(t, (b.position.x + b.size.x - from.x) / dir.x);
    if (dir.x < 0) t = std::min(t, (b.position.x - from.x) / dir.x);
    if (dir.y > 0) t = std::min(t, (b.position.y + b.size.y - from.y) / dir.y);
    if (dir.y < 0) t = std::min(t, (b.position.y - from.y) / dir.y);
    if (!std::isfinite(t) || t < 0) return from;
    return from + dir * t;
}

SunPath tracesunray(const mv::PhysicsWorld2D& world, const mv::CanvasLayer* canvas, mv::Vector2 start, double angle,
                    mv::Vector2 target, const mv::Rect2& bounds, double reach, uint32_t layer) {
    SunPath path;
    path.points.push_back(start);
    std::vector<const mv::Area2D*> leaveout;
    double a = angle;
    for (int stretch = 0; stretch < 2; ++stretch) {
        const mv::Vector2 from = path.points.back();
        const mv::Vector2 dir = KitchenPanel::polar2cartesian(1.0, a);
        const auto hit = world.intersect_ray(from, from + dir * reach, layer, leaveout, false, canvas);
        if (!hit) {
            // Nothing there: the ray ends where it leaves the panel.
            path.points.push_back(leavebounds(from, dir, bounds));
            path.hits.push_back(nullptr);
            return path;
        }
        path.points.push_back(hit->point);
        path.hits.push_back(hit->collider);
        if (is_wall(hit->collider)) return path;
        leaveout = {hit->collider};
        a = M_PI - a;  // off an upright mirror
    }
    path.points.push_back(target);
    path.reachedpot = true;
    return path;
}

// ------------------------------------------------------------------ ruler

RulerBall::RulerBall(std::string name) : mv::TextureRect(std::move(name)) { set_modulate(kOffTarget); }

void RulerBall::_on_ballarea_area_entered(mv::Area2D* area) {
    if (area && area->name().find("target") != std::string::npos) set_modulate(kOnTarget);
}

void RulerBall::_on_ballarea_area_exited(mv::Area2D* area) {
    if (area && area->name().find("target") != std::string::npos) set_modulate(kOffTarget);
}

bool RulerBall::ontarget() const { return get_modulate() == kOnTarget; }

RulerGame::RulerGame(std::string name) : mv::Control(std::move(name)) {}

void RulerGame::ready() {
    stopplaying();
    set_physics_process(true);
}

double RulerGame::rollspeed() const { return kitchennode && kitchennode->chosen_quantity >= 10 ? 1.0 : 0.7; }

void RulerGame::startplaying() {
    playing_ = true;
    start(beginplaying());
}

mv::Task RulerGame::beginplaying() {
    co_await mv::wait(0.5);
    if (!playing_) co_return;
    if (auto* click = get_node_as<mv::CanvasItem>("%rulerclick")) {
        click->show();
        if (auto* anim = click->get_node_as<mv::AnimationPlayer>("AnimationPlayer")) anim->play("flash");
    }
    auto* ball = get_node_as<RulerBall>("%rulerball");
    if (ball) ball->show();
    if (auto* anim = get_node_as<mv::AnimationPlayer>("AnimationPlayer")) anim->play("rolling", rollspeed());
    if (ball)
        if (auto* anim = ball->get_node_as<mv::AnimationPlayer>("AnimationPlayer")) anim->play("rolling", rollspeed());
}

void RulerGame::stopplaying() {
    playing_ = false;
    if (auto* click = get_node_as<mv::CanvasItem>("%rulerclick")) click->hide();
    if (auto* ball = get_node_as<mv::CanvasItem>("%rulerball")) ball->hide();
    if (auto* anim = get_node_as<mv::AnimationPlayer>("AnimationPlayer")) anim->stop();
}

void RulerGame::physics_process(double) {
    auto* ball = get_node_as<mv::Control>("%rulerball");
    auto* pos = get_node_as<mv::Node2D>("%ballpos");
    if (ball && pos) ball->set_position(pos->get_position() - ball->get_size() / 2.0);
}

void RulerGame::_on_rulerclick_pressed() {
    auto* ball = get_node_as<RulerBall>("%rulerball");
    if (!kitchennode || !kitchennode->bonuspossible || turning || !ball || !ball->ontarget()) return;
    turning = true;
    start(award());
}

mv::Task RulerGame::award() {
    KitchenPanel* k = kitchennode;
    k->bonusquantity += 1;
    auto* spoon = k->get_node_as<mv::AnimationPlayer>("%Spoon/AnimationPlayer");
    if (spoon) spoon->play("stir");
    if (auto* click = get_node_as<mv::CanvasItem>("%rulerclick")) {
        click->set_self_modulate({1, 1, 1, 1});
        if (auto* anim = click->get_node_as<mv::AnimationPlayer>("AnimationPlayer")) anim->play("pop");
    }
    auto* stage = k->get_node_as<mv::Control>("%Stage");
    auto* pot = k->get_node_as<mv::Control>("%CookingPos");
    if (stage && pot && !k->recipes.empty()) {
        auto* pic = stage->create_child<mv::TextureRect>("bonusproduct");
        pic->set_mouse_filter(mv::MouseFilter::Ignore);
        pic->set_z_index(5);
        pic->set_texture(producttexture(k->recipes[size_t(k->currentrecipe)].product));
        pic->set_expand(true);
        pic->set_size({64, 64});
        auto* one = pic->create_child<mv::TextureRect>("plusone");
        one->set_mouse_filter(mv::MouseFilter::Ignore);
        one->set_texture(mv::Texture::load("Wetlands/Buildings/Kitchen/BGtex/icon-plusone.png"));
        one->set_position({50, -20});
        const mv::Vector2 at = pot->get_position() + pot->get_size() / 2.0 - mv::Vector2(32, 32);
        pic->set_position(at);
        mv::Tween* tw = create_tween(pic);
        tw->tween_property(pic, "position", at + mv::Vector2(0, -100), 0.8);
        co_await mv::until(tw->finished);
        co_await mv::wait(0.1);
        pic->queue_free();
    } else {
        co_await mv::wait(0.9);
    }
    turning = false;
    co_await mv::wait(0.4);
    if (spoon) spoon->play("RESET");
}

// ------------------------------------------------------------------ the panel's sun phase

mv::Vector2 KitchenPanel::polar2cartesian(double r, double o) { return {r * std::cos(o), r * std::sin(o)}; }

double KitchenPanel::sunangle() const { return sundirection < 5 ? 2.3 : 2.5; }

void KitchenPanel::mirrorscomedown() {
    for (const char* n : {"mirror1", "mirror2"})
        if (auto* m = get_node_as<MirrorSlider>(std::string("%") + n)) {
            m->show();
            m->set_modulate({1, 1, 1, 1});
            m->set_editable(true);
        }
    auto* anim = get_node_as<mv::AnimationPlayer>("AnimationPlayer");
    if (anim) anim->play("mirrorsdown");
    start([](KitchenPanel* self, mv::AnimationPlayer* anim) -> mv::Task {
        if (anim) co_await mv::until(anim->animation_finished);
        if (!self->cooking || self->sunraydone) co_return;
        if (anim) anim->play("mirrorswiggle");
        if (gamestate().joypadon)
            if (auto* pads = self->get_node_as<mv::CanvasItem>("%chimneypads")) pads->show();
        self->arrow("mirrorarrow", "mirrorarrow");
    }(this, anim));
    sundirection = gamestate().diceroll(10);
    cooking = true;
    if (auto* ray = get_node_as<mv::Line2D>("SunRay")) {
        ray->clear_points();
        ray->show();
    }
    UpdateRecipes();
}

void KitchenPanel::_update_mirrors_collision_position() {
    for (const char* n : {"mirror1", "mirror2"})
        if (auto* m = get_node_as<MirrorSlider>(std::string("%") + n))
            if (auto* glass = m->get_node_as<mv::Control>("mirror")) glass->set_position({0, m->mirror_y()});
}

void KitchenPanel::_on_mirror_value_changed(double) { _update_mirrors_collision_position(); }

void KitchenPanel::_on_mirror_drag_started() {
    if (auto* anim = get_node_as<mv::AnimationPlayer>("AnimationPlayer");
        anim && anim->is_playing() && anim->current_animation() == "mirrorswiggle")
        anim->stop(false);
    if (auto* a = get_node_as<mv::CanvasItem>("%mirrorarrow")) a->hide();
    if (!has_audioengine()) return;
    if (mirror_audio_id < 0 || !audioengine().is_active(mirror_audio_id)) mirror_audio_id = audioengine().play("dragmirror");
}

void KitchenPanel::_on_mirror_drag_ended(bool) {
    if (has_audioengine() && mirror_audio_id >= 0) audioengine().stop(mirror_audio_id);
}

void KitchenPanel::_on_kitchenpanel_resized() {
    if (mv::OS::get_name() != "NX") _update_mirrors_collision_position();
}

void KitchenPanel::stick_mirrors() {
    if (!has_gamestate() || !gamestate().joypadon || !cooking || sunraydone) return;
    const char* axes[2][2] = {{"mirror1", "left"}, {"mirror2", "right"}};
    for (auto& [name, side] : axes) {
        auto* m = get_node_as<MirrorSlider>(std::string("%") + name);
        if (!m || !m->is_visible() || !m->is_editable()) continue;
        const double axis = mv::Input::get_joy_axis(0, std::string(side) == "left" ? mv::JOY_AXIS_LEFT_Y : mv::JOY_AXIS_RIGHT_Y);
        if (std::abs(axis) > 0.05) m->set_value(m->get_value() - axis);
    }
}

SunPath KitchenPanel::sunpath() const {
    auto* start = get_node_as<mv::Control>("%sunraystart");
    auto* target = get_node_as<mv::Control>("%SunTarget");
    auto* stage = get_node_as<mv::Control>("%Stage");
    const mv::PhysicsWorld2D* world = mv::PhysicsWorld2D::for_tree(get_tree());
    if (!start || !target || !stage || !world) return {};
    auto centre = [](const mv::Control* c) { return c->get_global_transform().xform(c->get_size() / 2.0); };
    const mv::Transform2D sx = stage->get_global_transform();
    const mv::Vector2 corner = sx.xform(mv::Vector2{});
    const mv::Rect2 bounds(corner, sx.xform(mv::Vector2(kStageWidth, kStageHeight)) - corner);
    return tracesunray(*world, get_canvas_layer(), centre(start), sunangle(), centre(target), bounds,
                       2000.0 * sx.get_scale().x, kRayLayer);
}

void KitchenPanel::draw_sunray() {
    auto* ray = get_node_as<mv::Line2D>("SunRay");
    auto* target = get_node_as<mv::Control>("%SunTarget");
    if (!ray || !target) return;
    const SunPath path = sunpath();
    if (path.points.empty()) return;
    const mv::Transform2D to_ray = ray->get_global_transform().affine_inverse();
    std::vector<mv::Vector2> pts;
    for (const mv::Vector2& p : path.points) pts.push_back(to_ray.xform(p));
    ray->set_points(std::move(pts));

    auto sparkles = [this](const char* wall) { return get_node_as<mv::Particles>(std::string("%") + wall + "/sparkles"); };
    auto spark = [&](mv::Particles* s, mv::Vector2 at) {
        if (!s) return;
        s->set_global_position(at);
        if (!s->is_emitting()) s->set_emitting(true);
    };
    auto calm = [](mv::Particles* s) {
        if (s && s->is_emitting()) s->set_emitting(false);
    };
    const mv::Area2D* first = path.hits.empty() ? nullptr : path.hits[0];
    if (is_wall(first)) {
        spark(sparkles(first->name() == "leftwall" ? "leftwall" : "rightwall"), path.points[1]);
        calm(sparkles(first->name() == "leftwall" ? "rightwall" : "leftwall"));
    } else {
        calm(sparkles("leftwall"));
        const mv::Area2D* second = path.hits.size() > 1 ? path.hits[1] : nullptr;
        if (is_wall(second)) spark(sparkles(second->name() == "leftwall" ? "leftwall" : "rightwall"), path.points[2]);
        else calm(sparkles("rightwall"));
    }
    if (!path.reachedpot) return;
    if (auto* s = target->get_node_as<mv::Particles>("sparkles")) {
        s->show();
        spark(s, path.points.back());
    }
    if (!sunraydone) {
        sunraydone = true;
        _start_cooking();
    }
}

void KitchenPanel::_start_cooking() {
    for (const char* n : {"mirror1", "mirror2"})
        if (auto* m = get_node_as<MirrorSlider>(std::string("%") + n)) m->set_editable(false);
    _on_mirror_drag_ended(false);
    if (auto* pads = get_node_as<mv::CanvasItem>("%chimneypads")) pads->hide();
    if (auto* anim = get_node_as<mv::AnimationPlayer>("AnimationPlayer")) anim->play("heating");
    if (auto* plate = get_node_as<mv::CanvasItem>("%heatplate")) plate->show();
    if (auto* smoke = get_node_as<mv::CanvasItem>("%smoke")) {
        smoke->set_modulate({1, 1, 1, 0});
        smoke->show();
        create_tween(smoke)->tween_property(smoke, "modulate:a", 1.0, 1.0);
    }
    if (auto* ruler = get_node_as<RulerGame>("%Ruler")) ruler->startplaying();
    bonuspossible = true;
    clockticking();
    start([]() -> mv::Task {
        co_await mv::wait(0.3);
        play("cookingtimer");
    }());
}

void KitchenPanel::clockticking() {
    if (!cooking) return;
    clockpercent += 3;
    auto* clock = get_node_as<mv::Range>("%clock");
    if (clockpercent >= 100) {
        clockpercent = 0;
        if (clock) clock->set_value(0);
        start([](KitchenPanel* self) -> mv::Task {
            co_await mv::next_frame();
            self->_cooking_finished();
        }(this));
        return;
    }
    if (clock) clock->set_value(clockpercent);
    if (auto* t = get_node_as<mv::Timer>("clocktimer")) t->start(0.1);
}

void KitchenPanel::stopsunphase() {
    if (auto* target = get_node_as<mv::Node>("%SunTarget"))
        if (auto* s = target->get_node_as<mv::Particles>("sparkles")) {
            s->set_emitting(false);
            s->hide();
        }
    for (const char* w : {"leftwall", "rightwall"})
        if (auto* s = get_node_as<mv::Particles>(std::string("%") + w + "/sparkles")) s->set_emitting(false);
    if (auto* smoke = get_node_as<mv::CanvasItem>("%smoke")) create_tween(smoke)->tween_property(smoke, "modulate:a", 0.0, 1.0);
    if (auto* plate = get_node_as<mv::CanvasItem>("%heatplate")) plate->hide();
    bonuspossible = false;
    cooking = false;
    if (auto* ray = get_node_as<mv::CanvasItem>("SunRay")) ray->hide();
    if (auto* anim = get_node_as<mv::AnimationPlayer>("AnimationPlayer")) anim->stop(false);
    if (auto* ruler = get_node_as<RulerGame>("%Ruler")) ruler->stopplaying();
}

mv::Task KitchenPanel::putmirrorsaway() {
    if (auto* smoke = get_node_as<mv::CanvasItem>("%smoke")) smoke->hide();
    auto* m1 = get_node_as<MirrorSlider>("%mirror1");
    auto* m2 = get_node_as<MirrorSlider>("%mirror2");
    if (m1 && m2) {
        mv::Tween* tw = create_tween(this);
        tw->tween_property(m1, "value", 100.0, 0.5);
        tw->tween_property(m2, "value", 100.0, 0.5);
        tw->tween_property(m1, "modulate:a", 0.0, 0.1);
        tw->tween_property(m2, "modulate:a", 0.0, 0.1);
        co_await mv::until(tw->finished);
        m1->hide();
        m2->hide();
    }
    _check_quantity();
    _update_quantity(product_quantity);
    OpenCookBook();
}

}  // namespace miravel
