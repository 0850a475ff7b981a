/*
 * Animates what lives on a pond, each part being a child that reads its state from the
 * WetlandObject above it. Waterlily sets its marks in ready, draws a layout on the first
 * spawnlilies and after that just switches the lilies' alpha; its timer offers the butterfly a
 * flight. Butterfly and PondHeron run as coroutines that show themselves, play and hide again. The
 * "butterfly" entry in currentevents is shared by all ponds: Waterlily adds it before a flight and
 * Butterfly takes it out at the end, so one flight at a time is under way.
 */
#include "game/zones/PondParts.h"

#include "engine/core/AnimationPlayer.h"
#include "engine/core/SceneTree.h"
#include "engine/core/Timer.h"
#include "engine/core/Tween.h"
#include "engine/render/Sprite.h"
#include "game/core/GameState.h"
#include "game/zones/ArtIndex.h"
#include "game/zones/Footprint.h"
#include "game/zones/GridSystem.h"
#include "game/zones/WetlandObject.h"

namespace miravel {

namespace {

// One row per layout, one column per lily. Frame 2 is the flower that butterfly() looks for;
// layout 3 is the one row without it, so a pond with that layout sends no butterfly.
const int kLayouts[5][3] = {{0, 1, 2}, {1, 2, -1}, {1, 0, -1}, {-1, 1, 2}, {0, 0, 2}};

}  // namespace

// Layouts count from 1, so layout 4 reads row 3, {-1, 1, 2}. Outside 1 to 5 the answer is null.
const int* lilylayout(int layout) { return layout >= 1 && layout <= 5 ? kLayouts[layout - 1] : nullptr; }

namespace {

// The footprint of the pond the part belongs to (1 x 1 when unknown).
std::pair<int, int> pondcells(const mv::Node* part) {
    auto* pond = part ? dynamic_cast<const WetlandObject*>(part->get_parent()) : nullptr;
    if (!pond) return {1, 1};
    const PictureInfo info = ArtIndex::picture(std::string(WetlandObject::pondpictures) + pond->objecttype + ".png");
    // The lower bound of 1 keeps a picture with no footprint from collapsing the water points into
    // a single one.
    return {std::max(1, info.footprint_a), std::max(1, info.footprint_b)};
}

// A point of the water in the pond's own ground units, as fractions of its two sides.
mv::Vector2 onwater(std::pair<int, int> cells, double fa, double fb) {
    // The ground units run negative from the pond's origin. For a 4 x 2 pond, fractions 0.5 and
    // 0.5 give minus 2 cells and minus 1 cell before the projection to the screen.
    return GridSystem::orthoTOdim({-GridSystem::cell * cells.first * fa, -GridSystem::cell * cells.second * fb});
}

}  // namespace

// ---------------------------------------------------------------- butterfly

Butterfly::Butterfly(std::string name) : mv::Node2D(std::move(name)) {}

void Butterfly::fly() { start(flying()); }

mv::Task Butterfly::flying() {
    GameState& gs = gamestate();
    auto* pic = get_node_as<mv::Sprite>("anim");
    if (pic) {
        pic->set_frame(0);
        // The flip is toggled from what the last flight left, not set, so the facing changes on
        // odd minutes and stays on even ones.
        if (gs.minutes % 2 == 1) pic->set_flip_h(!pic->is_flipped_h());
        const int m = gs.minutes;
        // The tint follows the quarter of the hour: minute 20 gives the second colour. From minute
        // 45 on no colour is set and the sprite keeps the one it has.
        if (m < 15) pic->set_modulate(mv::Color::from_hex("#add8e6"));
        else if (m < 30) pic->set_modulate(mv::Color::from_hex("#f08080"));
        else if (m < 45) pic->set_modulate(mv::Color::from_hex("#90ee90"));
    }
    show();
    auto* anim = get_node_as<mv::AnimationPlayer>("AnimationPlayer");
    if (anim && anim->has_animation("fly")) {
        anim->play("fly");
        co_await mv::until(anim->animation_finished);
    } else {
        co_await mv::wait(flight);
    }
    hide();
    // This comes last because the entry blocks other flights; while it stands, butterfly() returns
    // early on whichever pond asks.
    mv::array_erase(gamestate().currentevents, "butterfly");
}

// ---------------------------------------------------------------- water lilies

Waterlily::Waterlily(std::string name) : mv::Node2D(std::move(name)) {}

void Waterlily::ready() {
    hide();
    // Three spots spread over the water, and their mirror images for a mirrored picture.
    const auto cells = pondcells(this);
    const double spots[3][2] = {{0.3, 0.62}, {0.55, 0.3}, {0.72, 0.7}};
    for (int i = 0; i < 3; ++i) {
        const mv::Vector2 p = onwater(cells, spots[i][0], spots[i][1]);
        const std::string n = std::to_string(i + 1);
        if (auto* m = get_node_as<mv::Node2D>("poslily" + n)) m->set_position(p);
        // For a mirrored pond picture the x changes sign and the y stays, so the lilies still lie
        // on the water.
        if (auto* m = get_node_as<mv::Node2D>("fposlily" + n)) m->set_position({-p.x, p.y});
    }
    // Alpha carries the fading and visibility carries the layout: spawnlilies hides a lily that
    // its layout leaves out, whatever the alpha.
    for (int i = 1; i <= 3; ++i)
        if (auto* lily = get_node_as<mv::CanvasItem>("lily" + std::to_string(i))) lily->set_modulate(mv::Color(1, 1, 1, 0));
    if (auto* b = get_node_as<mv::CanvasItem>("Butterfly")) b->hide();
    // Nothing else sends the butterfly: the lilies ask now and then while they show.
    auto timer = std::make_unique<mv::Timer>("butterflytimer");
    timer->wait_time = butterflyevery;
    // The pond is looked up again at each timeout, because its placed and watered states can
    // change after ready.
    timer->timeout.connect(this, [this] {
        auto* pond = dynamic_cast<WetlandObject*>(get_parent());
        if (spawned && is_visible() && pond && pond->placed && pond->watered) butterfly();
    });
    add_child(std::move(timer))->start();
}

// Fades have to be killed before an alpha is set by hand, or a running tween would write over it
// on its next step. A tween that is already gone leaves an empty reference, which is skipped.
void Waterlily::stopfades() {
    for (auto& t : fades_)
        if (mv::Tween* tw = t.get()) tw->kill();
    fades_.clear();
}

// The layout is drawn once. Later calls find spawned set and bring the same lilies back at full
// alpha, without a fade.
void Waterlily::spawnlilies() {
    stopfades();
    if (spawned) {
        for (int i = 1; i <= 3; ++i)
            if (auto* lily = get_node_as<mv::CanvasItem>("lily" + std::to_string(i))) lily->set_modulate(mv::Color(1, 1, 1, 1));
        return;
    }
    layout = 1 + gamestate().diceroll(4);
    // The row is read below without a null check, so the roll must stay within 0 to 4, which gives
    // layouts 1 to 5.
    const int* frames = lilylayout(layout);
    auto* pond = get_parent();
    auto* picture = pond ? pond->get_node_as<mv::Sprite>("Sprite") : nullptr;
    const bool mirrored = picture && picture->is_flipped_h();
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        auto* lily = get_node_as<mv::Sprite>("lily" + n);
        if (!lily) continue;
        if (auto* mark = get_node_as<mv::Node2D>((mirrored ? "fposlily" : "poslily") + n)) lily->set_position(mark->get_position());
        if (frames[i] < 0) {
            lily->hide();
            continue;
        }
        lily->set_frame(frames[i]);
        lily->show();
    }
    spawned = true;
    show();
    // Lilies hidden by the layout get a fade as well; they stay unseen because their visibility is
    // off.
    for (int i = 1; i <= 3; ++i)
        if (auto* lily = get_node_as<mv::CanvasItem>("lily" + std::to_string(i))) {
            mv::Tween* tw = mv::create_tween(lily);
            tw->tween_property(lily, "modulate:a", 1.0, 1.0);
            fades_.emplace_back(tw);
        }
}

// Hides the lilies at once through alpha and leaves spawned and layout alone, so the next
// spawnlilies shows the same picture again.
void Waterlily::fastfade() {
    stopfades();
    for (int i = 1; i <= 3; ++i)
        if (auto* lily = get_node_as<mv::CanvasItem>("lily" + std::to_string(i))) lily->set_modulate(mv::Color(1, 1, 1, 0));
}

bool Waterlily::pondbusy() const {
    auto* pond = dynamic_cast<WetlandObject*>(get_parent());
    return pond && pond->frogthere;
}

void Waterlily::butterfly() {
    if (pondbusy()) return;
    GameState& gs = gamestate();
    // Rolls 0 to 3 make d 1 to 4 and go on; a roll of 4 makes d 5 and ends the call here.
    const int64_t d = 1 + gs.diceroll(19);
    if (d >= 5 || mv::array_has(gs.currentevents, "butterfly")) return;
    auto* b = dynamic_cast<Butterfly*>(get_node("Butterfly"));
    if (!b) return;
    // It rises from the first flower; without one it stays hidden.
    for (int i = 1; i <= 3; ++i) {
        auto* lily = get_node_as<mv::Sprite>("lily" + std::to_string(i));
        if (lily && lily->is_visible() && lily->get_frame() == 2) {
            // The entry has to be in the list before the flight starts, since flying() removes it
            // when it is done.
            gs.currentevents.push_back("butterfly");
            b->fly();
            b->set_position(lily->get_position());
            return;
        }
    }
    b->hide();
}

// ---------------------------------------------------------------- heron

PondHeron::PondHeron(std::string name) : mv::Node2D(std::move(name)) {}

void PondHeron::ready() {
    hide();
    // Only the big reed pond has a heron.
    auto* pond = dynamic_cast<WetlandObject*>(get_parent());
    // A parent that is no WetlandObject does not remove the heron. queue_free does not end the
    // method, hence the return.
    if (pond && pond->objecttype != "megapond3") {
        queue_free();
        return;
    }
    // On the near bank, at the left end of the water.
    set_position(onwater(pondcells(this), 0.58, 0.05));
    if (auto* bird = get_node_as<mv::CanvasItem>("theheron")) bird->set_modulate(mv::Color(1, 1, 1, 0));
}

void PondHeron::heronappears() {
    // A call during a visit is dropped, so two coroutines do not work on the same sprite.
    if (visiting_) return;
    start(visit());
}

mv::Task PondHeron::visit() {
    visiting_ = true;
    auto* bird = get_node_as<mv::Sprite>("theheron");
    auto* anim = get_node_as<mv::AnimationPlayer>("heronanim");
    if (bird) {
        bird->set_frame(0);
        mv::create_tween(bird)->tween_property(bird, "modulate:a", 1.0, fade);
    }
    show();
    if (anim) anim->play("idle-still");
    co_await mv::wait(stay);
    // The check guards the wait below: without the animation its end signal might not come, and
    // visiting_ would stay true.
    if (anim && anim->has_animation("scratch")) {
        anim->play("scratch");
        co_await mv::until(anim->animation_finished);
        anim->play("idle-still");
    }
    co_await mv::wait(stay);
    if (bird) mv::create_tween(bird)->tween_property(bird, "modulate:a", 0.0, fade);
    // Waits out the fade, as hiding at once would cut it off. visiting_ is cleared after that,
    // which lets the next visit begin.
    co_await mv::wait(fade);
    hide();
    if (bird) bird->set_modulate(mv::Color(1, 1, 1, 0));
    visiting_ = false;
}

}  // namespace miravel
