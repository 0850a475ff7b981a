/*
 * Builds the feedback question and runs it from appearance to removal. When the scene is ready it
 * either closes at once during the early tutorial or wires its two buttons. Both answers can end
 * in the same handler, which sets the shared game status back to "game" before freeing the panel.
 * The scene registered at the end must keep the node names that the setup looks up.
 */
#include "game/hud/Betapanel.h"

#include "engine/core/Console.h"
#include "engine/core/SceneBuilder.h"
#include "engine/io/Json.h"
#include "engine/io/Translation.h"
#include "engine/platform/OS.h"
#include "engine/ui/Containers.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextureRect.h"
#include "game/core/GameState.h"
#include "game/hud/NoticeStyle.h"
#include "game/story/StoryStyle.h"

namespace miravel {

Betapanel::Betapanel(std::string name) : mv::Control(std::move(name)) {}

std::string Betapanel::feedback_address() {
    // Read again from the JSON file at each call, so nothing is cached between presses.
    const mv::Variant links = mv::load_json_any(kLinks);
    return links["feedback_form"].as_string();
}

void Betapanel::ready() {
    if (!has_gamestate()) return;
    const GameState& gs = gamestate();
    // Both conditions must hold: with the tutorial on, step 34 closes the panel and step 35 lets
    // it show. With the tutorial off, the step count doesn't matter. This path leaves gamestatus
    // as it was.
    if (gs.tutorialON && gs.tutosteps < kTutorialUntil) {
        close();
        return;
    }
    // The % lookups rely on the buttons being marked unique in register_scene, so they work
    // however deep the card nests them.
    no_ = get_node_as<mv::Button>("%Buttonno");
    auto* yes = get_node_as<mv::Button>("%Buttonyes");
    if (!no_ || !yes) {
        mv::print_line("betapanel: its scene lacks a button");
        return;
    }
    yes->pressed.connect(this, [this] { _on_Buttonyes_pressed(); });
    no_->pressed.connect(this, [this] { _on_Buttonno_pressed(); });
    // Once the "bongend" event is recorded, No is hidden and Yes has to do both jobs; see
    // _on_Buttonyes_pressed.
    if (mv::array_has(gs.events, mv::Variant("bongend"))) no_->hide();
    if (auto* c = get_node_as<mv::Control>("Center")) {
        notice::stretch(*c);
        resized.connect(this, [c] { notice::stretch(*c); });
    }
}

// While No is visible, Yes only opens the form and the panel stays up, so the player still returns
// through No.
void Betapanel::_on_Buttonyes_pressed() {
    const std::string url = feedback_address();
    if (url.empty()) mv::print_line("betapanel: no feedback_form in " + std::string(kLinks));
    else mv::OS::shell_open(url);
    // With No gone, Yes is the only way back to the game.
    if (no_ && !no_->is_visible()) _on_Buttonno_pressed();
}

void Betapanel::_on_Buttonno_pressed() {
    if (has_gamestate()) gamestate().gamestatus = "game";
    close();
}

void Betapanel::close() {
    // queue_free removes the node later, not at once, so another press can still arrive; the flag
    // keeps the removal from being requested twice.
    if (closed_) return;
    closed_ = true;
    queue_free();
}

void Betapanel::register_scene() {
    using namespace mv;
    namespace ss = story_style;
    // Makes one answer button. The name is what ready looks up, the key is its label text, and the
    // key is captured by value because the setter runs after this helper has returned.
    auto button = [](const char* name, const char* key) {
        return node<Button>(name).unique().set([key](Button& b) { notice::action_button(b, key, {200, 56}); });
    };
    SceneRegistry::add(
        kScene,
        node<Betapanel>("betapanel")
            .set([](Betapanel& p) { notice::fill(p, MouseFilter::Stop); })
            .children(
                node<Panel>("Shade").set(notice::shade),
                node<CenterContainer>("Center")
                    .set([](CenterContainer& c) { notice::fill(c, MouseFilter::Ignore); })
                    .children(node<PanelContainer>("Card").set([](PanelContainer& p) { p.set_style(ss::paper(36)); }).children(
                        node<VBoxContainer>("Column").set(ss::column).children(
                            node<TextureRect>("Frog").set([](TextureRect& r) {
                                notice::picture(r, "UI/notice/betafrog.png", {180, 120});
                            }),
                            node<Label>("Title", "beta-title").set([](Label& l) {
                                notice::line(l, 28, true);
                                l.set_font_color(ss::darker(ss::kEdge, 0.55));
                            }),
                            node<Label>("Question", "beta-question").set([](Label& l) {
                                notice::line(l, 21);
                                l.set_custom_minimum_size({560, 0});
                            }),
                            node<HBoxContainer>("Buttons")
                                .set([](HBoxContainer& h) {
                                    h.set_alignment(BoxAlign::Center);
                                    h.set_separation(32);
                                })
                                .children(button("Buttonyes", "beta-yes"), button("Buttonno", "beta-no")))))));
}

}  // namespace miravel
