/*
 * Runs a full-screen page as one timed sequence over a scene described in register_scene. ready
 * looks up the two boxes, makes the lines transparent, hides the closing box and starts unfold,
 * which reveals the lines by steps and then swaps them for the closing box with its two buttons.
 * input feeds that sequence through the screenclick signal, which unfold waits for before the
 * swap. The two button handlers share left_, so the first one pressed decides how the page is
 * left.
 */
#include "game/hud/Protofinished.h"

#include "engine/core/Console.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneTree.h"
#include "engine/io/Translation.h"
#include "engine/core/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextureRect.h"
#include "game/core/AudioEngine.h"
#include "game/core/GameState.h"
#include "game/hud/NoticeStyle.h"
#include "game/story/StoryStyle.h"

namespace miravel {

namespace {
// The order here is the order on screen: register_scene adds one label per key and unfold walks
// the labels in child order. A further key makes the reveal kLineGap longer.
const char* const kLineKeys[] = {"proto-line1", "proto-line2", "proto-line3", "proto-line4"};
}

Protofinished::Protofinished(std::string name) : mv::Control(std::move(name)) {}

void Protofinished::ready() {
    lines_ = get_node_as<mv::Control>("Container/VBox");
    closing_ = get_node_as<mv::Control>("Container/VBox2");
    // Without both boxes nothing is started: the status stays as it was, and neither the buttons
    // nor the sequence are set up.
    if (!lines_ || !closing_) {
        mv::print_line("protofinished: its scene lacks a part");
        return;
    }
    if (has_gamestate()) {
        GameState& gs = gamestate();
        gs.gamestatus = "endofproto";
        // Only "HD" selects the small font, 35; other values give 50. It has to be settled before
        // the closing label and the lines are styled from it.
        fontsize = gs.settings["resolution"].as_string() == "HD" ? kSmallFont : 50;
    }
    if (auto* c = get_node_as<mv::Control>("Container")) {
        notice::stretch(*c);
        // The container is fitted once now and again at each resize of the page.
        resized.connect(this, [c] { notice::stretch(*c); });
    }
    if (auto* label = closing_->get_node_as<mv::Label>("Label")) {
        label->set_font_size(fontsize);
        label->set_font_color(fontcolor);
    }
    closing_->hide();
    // The lines get alpha 0 instead of hide(), because unfold brings them in by tweening
    // modulate:a and never calls show() on them.
    for (mv::Node* l : lines_->get_children())
        if (auto* c = dynamic_cast<mv::Control*>(l)) c->set_modulate(mv::Color(1, 1, 1, 0));
    if (auto* b = get_node_as<mv::Button>("%Titlebutton")) b->pressed.connect(this, [this] { titlescreen(); });
    if (auto* b = get_node_as<mv::Button>("%Backbutton")) b->pressed.connect(this, [this] { backtogame(); });
    // unfold works on lines_, closing_ and fontsize, so it starts only after they are set.
    start(unfold());
}

void Protofinished::style_line(mv::Node* n) const {
    if (auto* l = dynamic_cast<mv::Label*>(n)) {
        l->set_font_size(fontsize);
        l->set_font_color(fontcolor);
    }
}

// With four lines the first starts to fade in at 0.6 s, the others at 2.1, 3.6 and 5.1 s, and the
// wait for a click begins at about 6.6 s. A press during the reveal therefore does not skip it.
mv::Task Protofinished::unfold() {
    set_modulate(mv::Color(1, 1, 1, 0));
    mv::create_tween(this)->tween_property(this, "modulate:a", 1.0, kFade);
    co_await mv::wait(kFirstLine);
    // The loop is suspended between lines, so the children of VBox must stay in place until it has
    // finished.
    for (mv::Node* n : lines_->get_children()) {
        auto* line = dynamic_cast<mv::Control*>(n);
        if (!line) continue;
        style_line(line);
        mv::create_tween(line)->tween_property(line, "modulate:a", 1.0, kFade);
        co_await mv::wait(kLineGap);
    }
    co_await mv::until(screenclick);
    mv::create_tween(lines_.get())->tween_property(lines_.get(), "modulate:a", 0.0, kFade);
    // Alpha goes to 0 before show(), otherwise the box would appear at full strength before its
    // fade.
    closing_->set_modulate(mv::Color(1, 1, 1, 0));
    closing_->show();
    // offers_choice() turns true as the closing box starts to fade in, not when the fade is done.
    offering_ = true;
    mv::create_tween(closing_.get())->tween_property(closing_.get(), "modulate:a", 1.0, kFade);
}

void Protofinished::input(const mv::InputEvent& ev) {
    if (notice::left_press(ev) || notice::key_press(ev)) screenclick.emit();
}

void Protofinished::titlescreen() {
    // A second press, or a press on the other button, finds left_ set and does nothing.
    if (left_) return;
    left_ = true;
    if (has_audioengine()) audioengine().play("clickmain");
    if (mv::SceneTree* tree = get_tree()) tree->change_scene_to("Titlescreen");
}

void Protofinished::backtogame() {
    if (left_) return;
    left_ = true;
    // ready moved the status to "endofproto"; it goes back to "game" before the page frees itself,
    // so that play can resume.
    if (has_gamestate()) gamestate().gamestatus = "game";
    queue_free();
}

void Protofinished::register_scene() {
    using namespace mv;
    namespace ss = story_style;
    std::vector<NodeSpec> lines;
    for (const char* key : kLineKeys)
        lines.push_back(node<Label>(key, key).set([](Label& l) {
            notice::line(l, 50);
            l.set_custom_minimum_size({1000, 0});
        }));
    auto button = [](const char* name, const char* key) {
        // unique() is what lets ready find the buttons by "%" and their name. The lambda keeps
        // only the pointer `key`, so the text passed in must outlive the registered scene, as the
        // literals below do.
        return node<Button>(name).unique().set([key](Button& b) { notice::action_button(b, key, {260, 60}); });
    };
    SceneRegistry::add(
        kScene,
        node<Protofinished>("protofinished")
            .set([](Protofinished& p) { notice::fill(p, MouseFilter::Stop); })
            .children(node<Panel>("Cover").set([](Panel& p) { notice::cover(p, ss::kCream); }),
                      node<TextureRect>("Reeds").set([](TextureRect& r) { notice::backdrop(r, "UI/notice/endmeadow.png"); }),
                      node<CenterContainer>("Container")
                          .set([](CenterContainer& c) {
                              c.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
                              c.set_offset(SIDE_BOTTOM, -120);  // above the frogs at the foot
                              c.set_mouse_filter(MouseFilter::Ignore);
                          })
                          .children(node<VBoxContainer>("VBox")
                                        .set([](VBoxContainer& v) {
                                            v.set_separation(24);
                                            v.set_mouse_filter(MouseFilter::Ignore);
                                        })
                                        .children(std::move(lines)),
                                    node<VBoxContainer>("VBox2")
                                        .set([](VBoxContainer& v) {
                                            v.set_separation(36);
                                            v.set_mouse_filter(MouseFilter::Ignore);
                                        })
                                        .children(node<Label>("Label", "proto-closing").set([](Label& l) {
                                                      notice::line(l, 50);
                                                      l.set_custom_minimum_size({1000, 0});
                                                  }),
                                                  node<HBoxContainer>("Actions")
                                                      .set([](HBoxContainer& h) {
                                                          h.set_alignment(BoxAlign::Center);
                                                          h.set_separation(40);
                                                      })
                                                      .children(button("Titlebutton", "proto-title"),
                                                                button("Backbutton", "proto-back"))))));
}

}  // namespace miravel
