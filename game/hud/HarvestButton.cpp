/*
 * Shows one stack of a crop, counts units into it one at a time and, on a press, moves the stack
 * into storage. `updatequantity` starts a coroutine that plays a pop per unit, then arms a timer
 * whose timeout plays the wiggle. A press banks the units at once, while a second coroutine keeps
 * the stars up for half a second before the button is emptied and hidden. `batch_` ties the two
 * paths together: a press raises it, and units still waiting under the old number stop.
 * `harvesting` spans the press and its clean-up, so the same stack cannot be collected twice.
 */
#include "game/hud/HarvestButton.h"

#include <algorithm>

#include "engine/core/AnimationPlayer.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/Timer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextureRect.h"
#include "game/core/AudioEngine.h"
#include "game/core/GameState.h"
#include "game/core/Visibility.h"
#include "game/hud/HudStyle.h"
#include "game/hud/StarBurst.h"
#include "game/zones/Economix.h"

namespace miravel {

namespace {
constexpr double kSize = 64;

// Gives nullptr for a null node, a missing path or a node of another type, which is why callers
// test the result before using it.
template <class T>
T* child(const mv::Node* n, std::string_view path) {
    return n ? dynamic_cast<T*>(n->get_node(path)) : nullptr;
}
}  // namespace

HarvestButton::HarvestButton(std::string name) : mv::BaseButton(std::move(name)) {
    set_focus_mode(mv::FocusMode::All);
}

void HarvestButton::ready() {
    set_node_visible(get_node("%VFX"), false);
    // Scale and rotation turn about the pivot, so the pop and the wiggle stay centred. The size
    // must already be set here; `make` gives 64 by 64, which puts the pivot at (32, 32).
    set_pivot_offset(get_size() / 2);
    set_node_visible(get_node("Panel/quantity"), true);
    if (auto* timer = child<mv::Timer>(this, "Timer")) timer->timeout.connect(this, [this] { startwiggle(); });
}

// The current batch number is copied into the coroutine, so it can later tell whether a press came
// in between.
void HarvestButton::updatequantity(int amount) { start(add_units(amount, batch_)); }

// Each pop has to finish before the next unit is counted: three units at 0.22 seconds take about
// 0.66 seconds. Without an "Anim" child there is nothing to wait for and the units are counted in
// one go.
mv::Task HarvestButton::add_units(int amount, int batch) {
    auto* anim = child<mv::AnimationPlayer>(this, "Anim");
    for (int i = 0; i < amount; ++i) {
        // Units still popping in when the player collects are not carried to the next crop.
        if (batch != batch_) co_return;
        updateVFX();
        if (anim && anim->is_playing()) co_await mv::until(anim->animation_finished);
    }
    // The timer is one-shot and starts after the last pop, so the wiggle follows two seconds after
    // the crop stops arriving.
    if (auto* timer = child<mv::Timer>(this, "Timer")) timer->start(2.0);
}

// Undoes what the last harvest hid, as well as counting: the icon's alpha was set to 0 and the
// badge was hidden, so both are brought back with each unit. It does not show the button itself.
void HarvestButton::updateVFX() {
    if (auto* anim = child<mv::AnimationPlayer>(this, "Anim")) anim->play("addunit");
    mv::Color c = get_modulate();
    c.a = 1.0;
    set_modulate(c);
    if (auto* icon = child<mv::CanvasItem>(this, "icon")) {
        mv::Color ic = icon->get_modulate();
        ic.a = 1.0;
        icon->set_modulate(ic);
    }
    set_node_visible(get_node("Panel"), true);
    // A unit beyond `kMaxUnits` still plays its pop but is not counted: 4 units sent to a stack of
    // 8 leave it at 10.
    if (quantity < kMaxUnits) ++quantity;
    if (auto* label = child<mv::Label>(this, "Panel/quantity")) {
        label->set_text(std::to_string(quantity));
        label->show();
    }
}

void HarvestButton::_on_Button_pressed() {
    // A press counts once per stack, since `harvesting` stays true until the clean-up ends. An
    // empty `type` would otherwise be used as a storage key.
    if (harvesting || type.empty() || !is_visible()) return;
    harvesting = true;
    ++batch_;
    GameState& gs = gamestate();
    if (gs.tutorialON && gs.tutosteps == 27) {
        gs.tutoover.emit();
        gs.tutoarrowstop.emit();
        // The check keeps "harvestdone" from being listed twice.
        if (!mv::array_has(gs.tutorial, "harvestdone")) gs.tutorial.push_back("harvestdone");
    }
    if (has_audioengine()) audioengine().play("harvest");
    // Only the icon and badge vanish here. The button must stay visible for now, because the stars
    // are its children.
    if (auto* icon = child<mv::CanvasItem>(this, "icon")) {
        mv::Color ic = icon->get_modulate();
        ic.a = 0.0;
        icon->set_modulate(ic);
    }
    set_node_visible(get_node("Panel"), false);
    set_node_visible(get_node("%VFX"), true);
    if (auto* stars = child<StarBurst>(this, "%VFX/VFX-stars")) stars->restart();

    // Storage takes what fits under the limit; the rest is lost.
    const int64_t held = gs.storage.get(type, 0).as_int();
    // Clamped at 0, so storage already over its limit loses nothing. With a limit of 50, 45 held
    // and a stack of 8, room is 5: 5 are stored and 3 are lost.
    const int64_t room = std::max<int64_t>(0, gs.get_storage_limit() - held);
    const int64_t stored = std::min<int64_t>(quantity, room);
    gs.storage[type] = held + stored;
    if (has_economix()) {
        auto& log = economix().prodlog;
        // The production log counts what was stored, not what was picked, so lost units do not
        // appear in it.
        log[type] = log.get(type, 0).as_int() + stored;
    }
    start(finish_harvest());
}

// After the wait the rest runs without suspending, so other code does not see a half-emptied
// button. `type` and `quantity` have to last until the press has stored them, hence the reset
// here.
mv::Task HarvestButton::finish_harvest() {
    co_await mv::wait(0.5);
    set_node_visible(get_node("%VFX"), false);
    if (auto* stars = child<StarBurst>(this, "%VFX/VFX-stars")) {
        stars->restart();
        stars->set_emitting(false);
    }
    type.clear();
    quantity = 0;
    hide();
    harvesting = false;
}

void HarvestButton::startwiggle() {
    if (auto* anim = child<mv::AnimationPlayer>(this, "Anim")) anim->play("wiggle");
}

void HarvestButton::draw_control(mv::DrawContext& ctx) {
    const DrawMode mode = get_draw_mode();
    const char* face = "UI/hud/harvestslot.png";
    // Pressed is tested first, so a focused button still shows its press. Focus shares the hover
    // picture, which marks the button a pad has selected.
    if (mode == DrawMode::Pressed || mode == DrawMode::HoverPressed) face = "UI/hud/harvestslot_pressed.png";
    else if (mode == DrawMode::Hover || has_focus()) face = "UI/hud/harvestslot_hover.png";
    auto tex = mv::Texture::load(face);
    mv::StyleBox::nine_patch(tex, 0, 0, 0, 0).draw(ctx, mv::Rect2({}, get_size()));
}

std::unique_ptr<HarvestButton> HarvestButton::make(const std::string& name) {
    using namespace mv;
    // The description is built on the first call and reused; each call then builds a separate
    // button from it. The name differs per button, so it is set after the build.
    static const auto spec =
        node<HarvestButton>("harvestbutton")
            .set([](HarvestButton& b) {
                b.set_custom_minimum_size({kSize, kSize});
                b.set_size({kSize, kSize});
                b.hide();
            })
            .children(
                node<TextureRect>("icon").set([](TextureRect& t) {
                    hudstyle::fitted_picture(t, "", 48);
                    t.set_position({8, 8});
                }),
                node<Panel>("Panel").set([](Panel& p) {
                    StyleBox badge = StyleBox::flat(hudstyle::highlight(), 11, 2, hudstyle::edge());
                    p.set_style(badge);
                    // The badge starts at (34, 40) and measures 30 by 22, so it ends flush with
                    // the right edge at 64 and 2 above the bottom edge.
                    p.set_position({kSize - 30, kSize - 24});
                    p.set_size({30, 22});
                    p.set_mouse_filter(MouseFilter::Ignore);
                    p.hide();
                }).children(node<Label>("quantity").set([](Label& l) {
                    hudstyle::number_label(l, 15);
                    l.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
                })),
                node<Control>("VFX").unique().set([](Control& c) {
                    c.set_position({kSize / 2, kSize / 2});
                    c.set_mouse_filter(MouseFilter::Ignore);
                }).children(node<StarBurst>("VFX-stars", false)),
                node<AnimationPlayer>("Anim")
                    .animation("addunit", Animation(0.22).track(".", "scale", {{0.0, Vector2(1, 1)},
                                                                               {0.08, Vector2(1.18, 1.18)},
                                                                               {0.22, Vector2(1, 1)}}))
                    .animation("wiggle", Animation(0.5).track(".", "rotation", {{0.0, 0.0},
                                                                                {0.1, 0.16},
                                                                                {0.2, -0.14},
                                                                                {0.3, 0.09},
                                                                                {0.4, -0.05},
                                                                                {0.5, 0.0}})),
                node<Timer>("Timer").set([](Timer& t) { t.one_shot = true; }))
            .on(&BaseButton::pressed, [](HarvestButton& b) { b._on_Button_pressed(); });
    auto b = spec.build();
    b->set_name(name);
    return b;
}

}  // namespace miravel
