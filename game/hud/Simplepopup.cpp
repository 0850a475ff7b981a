/*
 * Shows a short notice whose life is two coroutines, opening and closing, with a gate between
 * them. open builds the scene, puts it under the HUD node and fills in the text, while ready
 * starts opening. The flags deletable and closed_ form the gate: input and closeit do nothing
 * until opening raises deletable, and closeit sets closed_ so that closing starts once. What
 * opening does to the game state, UI off and pad cursor off, closing undoes before the node frees
 * itself.
 */
#include "game/hud/Simplepopup.h"

#include "engine/core/AnimationPlayer.h"
#include "engine/core/Console.h"
#include "engine/core/SceneBuilder.h"
#include "engine/io/Translation.h"
#include "engine/ui/Containers.h"
#include "engine/ui/TextureRect.h"
#include "game/core/GameState.h"
#include "game/hud/NoticeStyle.h"
#include "game/story/StoryStyle.h"

namespace miravel {

namespace {
// The label asks for 560 - 140 = 420 of this width; the leaf (56) and the row's gap (16) take
// another 72.
constexpr double kCardW = 560;
}

Simplepopup::Simplepopup(std::string name) : mv::Control(std::move(name)) {}

// The returned pointer does not own the notice: the HUD node does, and the notice frees itself
// after closing. Null means there was no `hud`, or the scene did not yield a Simplepopup.
Simplepopup* Simplepopup::open(mv::Node* hud, const std::string& message) {
    if (!hud) return nullptr;
    auto made = mv::SceneRegistry::make(kScene);
    auto* notice = dynamic_cast<Simplepopup*>(made.get());
    if (!notice) return nullptr;
    // Until the cast has succeeded `made` owns the node and would destroy it on the early return.
    // It must let go before a second unique_ptr takes the same node, or the node would be deleted
    // twice.
    made.release();
    hud->add_child(std::unique_ptr<mv::Node>(notice));
    if (auto* label = notice->get_node_as<mv::Label>("%Label")) label->set_text(mv::translations().tr(message));
    return notice;
}

void Simplepopup::rescale() {
    if (panel_) notice::stretch(*panel_);
}

void Simplepopup::ready() {
    panel_ = get_node_as<mv::Control>("rescalepanel");
    // A missing panel is only reported: rescale then does nothing and the notice still runs its
    // course.
    if (!panel_) mv::print_line("simplepopup: its scene lacks rescalepanel");
    resized.connect(this, [this] { rescale(); });
    // The notice stays hidden until opening has fitted the panel for the first time.
    hide();
    start(opening());
}

mv::Task Simplepopup::opening() {
    rescale();
    show();
    co_await mv::physics_frames(1);
    rescale();  // the card has its size now
    if (auto* anim = get_node_as<mv::AnimationPlayer>("AnimationPlayer")) anim->play("launch");
    // The wait of 0.5 s outlasts the 0.2 s "launch" animation, so the card is fully visible before
    // it can be closed.
    co_await mv::wait(kDelay);
    // Without a game state the coroutine ends here with deletable still false, so presses go on
    // being ignored.
    if (closed_ || !has_gamestate()) co_return;
    GameState& gs = gamestate();
    // The UI goes off before deletable opens the way to closing, so the enableUI there always
    // follows this call.
    gs.disableUI();
    deletable = true;
    if (gs.joypadon) {
        if (auto* prompt = get_node_as<mv::TextureRect>("%JoypadUI")) {
            prompt->set_texture(mv::Texture::load(gs.OKbutton));
            prompt->show();
        }
        // Pad mode hides the cursor while the notice is up; closing emits the matching
        // padcursorON.
        gs.padcursorOFF.emit();
    }
}

// Both flags change before the coroutine starts, so a press during the closing animation is turned
// away here.
void Simplepopup::closeit() {
    if (!deletable || closed_) return;
    closed_ = true;
    deletable = false;
    start(closing());
}

mv::Task Simplepopup::closing() {
    if (auto* anim = get_node_as<mv::AnimationPlayer>("AnimationPlayer")) anim->play_backwards("launch");
    co_await mv::wait(kDelay);
    if (has_gamestate()) {
        GameState& gs = gamestate();
        gs.enableUI();
        // The cursor returns only in pad mode, and not while gs.objselected is set.
        if (gs.joypadon && !gs.objselected) gs.padcursorON.emit();
    }
    queue_free();
}

void Simplepopup::input(const mv::InputEvent& ev) {
    if (!deletable) return;
    if (notice::left_press(ev) || notice::action_pressed(ev, "padA") || notice::action_pressed(ev, "padB")) closeit();
}

void Simplepopup::register_scene() {
    using namespace mv;
    namespace ss = story_style;
    auto row = node<HBoxContainer>("Row")
                   .set([](HBoxContainer& h) {
                       h.set_separation(16);
                       h.set_mouse_filter(MouseFilter::Ignore);
                   })
                   .children(node<TextureRect>("Leaf").set([](TextureRect& r) {
                                 notice::picture(r, "UI/notice/noticeleaf.png", {56, 56});
                             }),
                             node<Label>("Label").unique().set([](Label& l) {
                                 notice::line(l, 22);
                                 // open has already translated the message, so the label shows its
                                 // text as it is.
                                 l.set_translate(false);
                                 l.set_h_align(TextAlign::Left);
                                 l.set_v_align(VAlign::Center);
                                 l.set_h_size_flags(SIZE_EXPAND_FILL);
                                 l.set_custom_minimum_size({kCardW - 140, 56});
                             }));
    auto foot = node<HBoxContainer>("Foot")
                    .set([](HBoxContainer& h) {
                        h.set_alignment(BoxAlign::End);
                        h.set_separation(8);
                        h.set_mouse_filter(MouseFilter::Ignore);
                    })
                    .children(node<TextureRect>("JoypadUI").unique().set([](TextureRect& r) {
                                  r.set_custom_minimum_size({28, 28});
                                  r.set_expand(true);
                                  r.set_mouse_filter(MouseFilter::Ignore);
                                  r.hide();
                              }),
                              node<Label>("closelabel", "close").set(ss::note_text));
    auto card = node<PanelContainer>("Card")
                    .set([](PanelContainer& p) {
                        p.set_style(ss::paper(28));
                        p.set_custom_minimum_size({kCardW, 0});
                        // The card takes the mouse, while the full-size nodes around it are set to
                        // Ignore and do not cover the screen for it.
                        p.set_mouse_filter(MouseFilter::Stop);
                    })
                    .children(node<VBoxContainer>("Column").set(ss::column).children(std::move(row), std::move(foot)));
    // These names are looked up as strings elsewhere: "rescalepanel" in ready, "AnimationPlayer"
    // in opening and closing, and "rescalepanel/Card" in the animation track. A rename has to be
    // made in both places.
    SceneRegistry::add(
        kScene,
        node<Simplepopup>("simplepopup")
            .set([](Simplepopup& p) { notice::fill(p, MouseFilter::Ignore); })
            .children(node<CenterContainer>("rescalepanel")
                          .set([](CenterContainer& c) { notice::fill(c, MouseFilter::Ignore); })
                          .children(std::move(card)),
                      node<AnimationPlayer>("AnimationPlayer")
                          .animation("launch", Animation(0.2).track("rescalepanel/Card", "modulate:a", {{0.0, 0.0}, {0.2, 1.0}}))));
}

}  // namespace miravel
