/*
 * Builds and runs the two cards that stand in for the phone services on the desktop: the consent
 * question and the rewarded countdown. Both scenes come from paper_card(), and both classes turn
 * keys and pad buttons into a Press through pressed(). Each panel reports its outcome to its
 * plugin once, guarded by a flag, and then frees its parent layer along with itself. The % names
 * used in ready() must match the nodes marked unique() in register_scene().
 */
#include "game/publishing/PublishingPanels.h"

#include <cmath>

#include "engine/core/Console.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneTree.h"
#include "engine/io/Translation.h"
#include "engine/ui/Containers.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextureRect.h"
#include "game/hud/NoticeStyle.h"
#include "game/publishing/PubPlugins.h"
#include "game/story/StoryStyle.h"

namespace miravel {

namespace {

// Stretches the centring container now and again at each resize, so the card stays in the middle
// of the window. A panel without a "Center" child is left as it is.
void keep_stretched(mv::Control& panel) {
    if (auto* c = panel.get_node_as<mv::Control>("Center")) {
        notice::stretch(*c);
        panel.resized.connect(&panel, [c] { notice::stretch(*c); });
    }
}

enum class Press { None, Left, Right, Confirm, Back };

// What a key or pad button pressed means to a two-button card.
Press pressed(const mv::InputEvent& ev) {
    // Echoes are dropped, so a held key acts once and cannot run on from one card into the next.
    if (const auto* k = ev.as<mv::InputEventKey>(); k && k->pressed && !k->echo) {
        switch (k->keycode) {
            case SDLK_LEFT: return Press::Left;
            case SDLK_RIGHT: return Press::Right;
            case SDLK_RETURN: case SDLK_KP_ENTER: case SDLK_SPACE: return Press::Confirm;
            case SDLK_ESCAPE: return Press::Back;
            default: return Press::None;
        }
    }
    if (const auto* b = ev.as<mv::InputEventJoypadButton>(); b && b->pressed) {
        switch (b->button_index) {
            case mv::JOY_BUTTON_DPAD_LEFT: return Press::Left;
            case mv::JOY_BUTTON_DPAD_RIGHT: return Press::Right;
            case mv::JOY_BUTTON_A: return Press::Confirm;
            case mv::JOY_BUTTON_B: return Press::Back;
            default: return Press::None;
        }
    }
    // Releases, repeats and all other events end up here as None, which both cards leave to
    // others.
    return Press::None;
}

// Puts the number in place of the first "{n}", whose length is the 3 below: "Wait {n} s" with 4
// gives "Wait 4 s". A translation without the marker comes back unchanged.
std::string replace_n(std::string text, long n) {
    const auto at = text.find("{n}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(n));
    return text;
}

// A card of cream paper over the shaded window, its lines in one column under a picture and a title.
template <class Root, class... Lines>
auto paper_card(const char* name, const char* picture, mv::Vector2 picture_size, const char* title, Lines&&... lines) {
    using namespace mv;
    namespace ss = story_style;
    // Stop on the root keeps mouse clicks from reaching what lies under the card, while the
    // centring container ignores the mouse.
    return node<Root>(name)
        .set([](Root& p) { notice::fill(p, MouseFilter::Stop); })
        .children(
            node<Panel>("Shade").set(notice::shade),
            node<CenterContainer>("Center")
                .set([](CenterContainer& c) { notice::fill(c, MouseFilter::Ignore); })
                .children(node<PanelContainer>("Card").set([](PanelContainer& p) { p.set_style(ss::paper(32)); }).children(
                    node<VBoxContainer>("Column").set(ss::column).children(
                        node<TextureRect>("Picture").set([picture, picture_size](TextureRect& r) {
                            notice::picture(r, picture, picture_size);
                        }),
                        node<Label>("Title", title).set([](Label& l) {
                            notice::line(l, 26, true);
                            l.set_font_color(ss::darker(ss::kEdge, 0.55));
                        }),
                        std::forward<Lines>(lines)...))));
}

}  // namespace

// ---- consent

void ConsentPanel::ready() {
    auto* accept = get_node_as<mv::Button>("%Accept");
    auto* reject = get_node_as<mv::Button>("%Reject");
    // Without both buttons nothing is connected, and input() remains the only way to answer.
    if (!accept || !reject) {
        mv::print_line("consentpanel: its scene lacks a button");
        return;
    }
    accept->pressed.connect(this, [this] { _on_Accept_pressed(); });
    // Focus starts on Accept; input() moves it together with on_accept_, so the highlighted button
    // and the confirmed answer have to agree.
    accept->grab_focus();
    reject->pressed.connect(this, [this] { _on_Reject_pressed(); });
    keep_stretched(*this);
}

void ConsentPanel::input(const mv::InputEvent& ev) {
    if (answered_) return;
    const Press p = pressed(ev);
    if (p == Press::None) return;
    // The question holds every key and button while it is open.
    if (mv::SceneTree* t = get_tree()) t->set_input_as_handled();
    // Left and Right choose a side outright and do not toggle: pressing Left twice stays on
    // Accept.
    if (p == Press::Left || p == Press::Right) {
        on_accept_ = p == Press::Left;
        if (auto* b = get_node_as<mv::Button>(on_accept_ ? "%Accept" : "%Reject")) b->grab_focus();
    } else if (p == Press::Confirm) {
        // Back is swallowed above but answers nothing, so Escape cannot dismiss the question.
        answer(on_accept_);
    }
}

void ConsentPanel::_on_Accept_pressed() { answer(true); }
void ConsentPanel::_on_Reject_pressed() { answer(false); }

// Clicks and keys both end here. The flag is set before the plugin is told, so a second press, or
// a call back into the panel, stops at the guard and one answer is given.
void ConsentPanel::answer(bool accepted) {
    if (answered_) return;
    answered_ = true;
    if (plugin_) plugin_->answer(accepted);
    // Freeing the parent takes the panel with it; a panel that has no parent frees itself.
    if (mv::Node* layer = get_parent()) layer->queue_free();
    else queue_free();
}

void ConsentPanel::register_scene() {
    using namespace mv;
    namespace ss = story_style;
    auto button = [](const char* name, const char* key) {
        // unique() lets ready() and input() find the button by its % name, however deep in the
        // card it sits.
        return node<Button>(name).unique().set([key](Button& b) { notice::action_button(b, key, {220, 56}); });
    };
    auto paragraph = [](const char* name, const char* key) {
        return node<Label>(name, key).set([](Label& l) {
            notice::line(l, 17);
            l.set_h_align(TextAlign::Left);
            // The width has a floor of 640; the zero sets none for the height, which is left to
            // the text.
            l.set_custom_minimum_size({640, 0});
        });
    };
    SceneRegistry::add(kScene,
                       paper_card<ConsentPanel>(
                           "Consentpanel", "UI/publishing/consent.png", {200, 120}, "privacy-title",
                           paragraph("Policy1", "privacy-policy-1"), paragraph("Policy2", "privacy-policy-2"),
                           paragraph("Policy3", "privacy-policy-3"),
                           node<Label>("Question", "privacy-question").set([](Label& l) { notice::line(l, 19, true); }),
                           node<HBoxContainer>("Buttons")
                               .set([](HBoxContainer& h) {
                                   h.set_alignment(BoxAlign::Center);
                                   h.set_separation(32);
                               })
                               .children(button("Accept", "privacy-accept"), button("Reject", "privacy-reject"))));
}

// ---- rewarded card

void RewardedCard::ready() {
    // These may be null if the scene lacks a node, so redraw() checks each one before use.
    count_ = get_node_as<mv::Label>("%Count");
    bar_ = get_node_as<mv::ProgressBar>("%Progress");
    close_ = get_node_as<mv::Button>("%Close");
    if (close_) close_->pressed.connect(this, [this] { _on_Close_pressed(); });
    else mv::print_line("rewardedcard: its scene lacks the close button");
    keep_stretched(*this);
    redraw();
}

void RewardedCard::input(const mv::InputEvent& ev) {
    if (closed_) return;
    const Press p = pressed(ev);
    if (p == Press::None) return;
    if (mv::SceneTree* t = get_tree()) t->set_input_as_handled();
    // Confirm and Back do the same, as there is one button; Left and Right are swallowed without
    // effect.
    if (p == Press::Confirm || p == Press::Back) _on_Close_pressed();
}

void RewardedCard::process(double dt) {
    // Closing stops the clock, so a card closed early cannot earn its reward afterwards.
    if (finished_ || closed_) return;
    // Clamped at zero, so a long frame cannot push the bar past full: 0.01 s left and a frame of
    // 0.05 s gives 0.
    left_ = std::max(0.0, left_ - dt);
    if (left_ <= 0.0) {
        // Set before the plugin is told and before redraw(), which picks the earned text and the
        // collect label by it. It also makes card_finished() a single call.
        finished_ = true;
        if (plugin_) plugin_->card_finished();
    }
    redraw();
}

// Seconds are rounded up: 2.3 s left shows 3 and 0.4 s shows 1. A count of 0 does not appear
// during play, because finished_ switches the text at that moment.
void RewardedCard::redraw() {
    const auto& t = mv::translations();
    if (mv::Label* c = count_.get())
        c->set_text(finished_ ? t.tr("rewardcard-earned") : replace_n(t.tr("rewardcard-countdown"), std::lround(std::ceil(left_))));
    // Fills as time runs out: with half of kSeconds left the ratio is 0.5. kSeconds must not be
    // zero.
    if (mv::ProgressBar* b = bar_.get()) b->set_as_ratio(1.0 - left_ / kSeconds);
    if (mv::Button* b = close_.get()) b->set_text(t.tr(finished_ ? "rewardcard-collect" : "rewardcard-close"));
}

void RewardedCard::_on_Close_pressed() {
    if (closed_) return;
    closed_ = true;
    // Passes true only if the countdown ended first, so the plugin hears card_finished() before a
    // rewarded close, and card_closed(false) alone after an early one.
    if (plugin_) plugin_->card_closed(finished_);
    if (mv::Node* layer = get_parent()) layer->queue_free();
    else queue_free();
}

void RewardedCard::register_scene() {
    using namespace mv;
    namespace ss = story_style;
    SceneRegistry::add(kScene, paper_card<RewardedCard>(
                                   "Rewardedcard", "UI/publishing/rewardcard.png", {480, 270}, "rewardcard-title",
                                   node<Label>("Note", "rewardcard-note").set([](Label& l) {
                                       notice::line(l, 17);
                                       l.set_custom_minimum_size({520, 0});
                                   }),
                                   node<ProgressBar>("Progress").unique().set([](ProgressBar& b) {
                                       b.set_custom_minimum_size({420, 14});
                                       b.set_h_size_flags(SIZE_SHRINK_CENTER);
                                       b.set_background_style(StyleBox::flat(ss::darker(ss::kCream, 0.08), 7, 1.5, ss::kEdge));
                                       b.set_fill_style(StyleBox::flat(ss::kLeaf, 7));
                                       b.set_mouse_filter(MouseFilter::Ignore);
                                   }),
                                   node<Label>("Count").unique().set([](Label& l) {
                                       notice::line(l, 19, true);
                                       // redraw() sets text that is already translated and has its
                                       // number filled in, so it must not be looked up as a key
                                       // again.
                                       l.set_translate(false);
                                   }),
                                   node<Button>("Close").unique().set([](Button& b) {
                                       // This label lasts only until ready() calls redraw(), which
                                       // then switches it between close and collect.
                                       notice::action_button(b, "rewardcard-close", {200, 52});
                                       b.set_h_size_flags(SIZE_SHRINK_CENTER);
                                   })));
}

// Scenes for further cards of this layer are to be registered here as well.
void register_publishing_scenes() {
    ConsentPanel::register_scene();
    RewardedCard::register_scene();
}

}  // namespace miravel
