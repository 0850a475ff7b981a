/*
 * Puts a two-way question on screen and holds the game in a status of its own until it is
 * answered. ready takes over the status and turns the UI off, and physics_process keeps writing
 * the status while open_ is true. Both answers, from the mouse or from the pad through input,
 * clear open_ first, which ends that writing and shuts out further answers. Staying up fades the
 * panel and then restores the status and the UI; sleeping resets the storage limit, emits the
 * sleep signal and frees the panel at once.
 */
#include "game/hud/Sleeppanel.h"

#include "engine/core/SceneBuilder.h"
#include "engine/core/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Containers.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextureRect.h"
#include "game/core/AudioEngine.h"
#include "game/core/GameState.h"
#include "game/hud/NoticeStyle.h"
#include "game/story/StoryStyle.h"

namespace miravel {

Sleeppanel::Sleeppanel(std::string name) : mv::Control(std::move(name)) {}

void Sleeppanel::ready() {
    GameState& gs = gamestate();
    // This also rules out two panels at a time: the first sets the status to "sleeppanel", so a
    // second one fails the test and goes. open_ is still false then, which keeps input idle until
    // the node is freed.
    if (gs.gamestatus != "game") {
        queue_free();  // asked for outside the free game: changes nothing
        return;
    }
    open_ = true;
    gs.gamestatus = "sleeppanel";
    gs.disableUI();
    if (auto* c = get_node_as<mv::Control>("Center")) {
        notice::stretch(*c);
        resized.connect(this, [c] { notice::stretch(*c); });
    }
    if (auto* b = get_node_as<mv::Button>("%continue")) b->pressed.connect(this, [this] { _on_continue_pressed(); });
    if (auto* b = get_node_as<mv::Button>("%sleep")) b->pressed.connect(this, [this] { _on_sleep_pressed(); });
    set_modulate(mv::Color(1, 1, 1, 0));
    mv::create_tween(this)->tween_property(this, "modulate:a", 1.0, kFade);
    // In pad mode the focus starts on staying up, so pressing A straight away does not put the
    // player to sleep.
    if (gs.joypadon)
        if (auto* b = get_node_as<mv::Button>("%continue")) b->grab_focus();
    set_physics_process(true);
}

void Sleeppanel::physics_process(double) {
    // Written on each physics frame, so a status set by other code meanwhile does not last until
    // the question is answered.
    if (open_) gamestate().gamestatus = "sleeppanel";
}

void Sleeppanel::input(const mv::InputEvent& ev) {
    // Mouse play does not need this path, since the buttons receive their own clicks. During the
    // fade-out open_ is false and the pad is ignored too.
    if (!open_ || !gamestate().joypadon) return;
    auto* stay = get_node_as<mv::Button>("%continue");
    auto* sleep = get_node_as<mv::Button>("%sleep");
    if (!stay || !sleep) return;
    // A counts for `sleep` only when that button has the focus; with the focus on `stay`, or on
    // neither, it means staying up. emit_pressed leads to the same handlers that ready connected
    // for clicks.
    if (notice::action_pressed(ev, "pad_left")) stay->grab_focus();
    else if (notice::action_pressed(ev, "pad_right")) sleep->grab_focus();
    else if (notice::action_pressed(ev, "padA")) (sleep->has_focus() ? sleep : stay)->emit_pressed();
}

void Sleeppanel::_on_continue_pressed() {
    if (!open_) return;
    // Cleared before the fade: a second press is then ignored, and physics_process no longer
    // overwrites the "game" status that follows.
    open_ = false;
    if (has_audioengine()) audioengine().play("cancelmenu");
    start(fade_out_and_close());
}

// The wait is as long as the tween, 0.3 s. The status and the UI come back only after it, so the
// game stays held while the panel is still visible.
mv::Task Sleeppanel::fade_out_and_close() {
    mv::create_tween(this)->tween_property(this, "modulate:a", 0.0, kFade);
    co_await mv::wait(kFade);
    GameState& gs = gamestate();
    gs.gamestatus = "game";
    gs.enableUI();
    queue_free();
}

void Sleeppanel::_on_sleep_pressed() {
    if (!open_) return;
    // Cleared before gs.sleep is emitted, so a status set by a listener is not replaced by
    // physics_process. This path does not write gamestatus itself.
    open_ = false;
    GameState& gs = gamestate();
    if (has_audioengine()) audioengine().play("clickmain");
    // Sleeping ends the day's storage bonus whatever the hour.
    gs.reset_storage_limit();
    // The signal follows the reset, so that a listener reads the limit as it is afterwards.
    gs.reset_storage_limit_signal.emit();
    // Sent while the UI is still off; enableUI comes after it.
    gs.sleep.emit();
    gs.enableUI();
    queue_free();
}

void Sleeppanel::register_scene() {
    using namespace mv;
    namespace ss = story_style;
    auto button = [](const char* name, const char* key) {
        return node<Button>(name).unique().set([key](Button& b) {
            notice::action_button(b, key, {200, 56});
            // Both buttons must accept focus, because ready and input steer the pad choice with
            // grab_focus and has_focus.
            b.set_focus_mode(FocusMode::All);
        });
    };
    SceneRegistry::add(
        kScene,
        node<Sleeppanel>("Sleeppanel")
            .set([](Sleeppanel& p) { notice::fill(p, MouseFilter::Stop); })
            .children(
                node<Panel>("Shade").set([](Panel& p) { notice::shade(p); }),
                node<CenterContainer>("Center")
                    .set([](CenterContainer& c) {
                        c.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
                        c.set_mouse_filter(MouseFilter::Ignore);
                    })
                    .children(node<PanelContainer>("Panel").set([](PanelContainer& p) { ss::paper_panel(p); }).children(
                        node<VBoxContainer>("VBox")
                            .set([](VBoxContainer& v) {
                                ss::column(v);
                                v.set_separation(14);
                                v.set_custom_minimum_size({480, 0});
                            })
                            .children(
                                node<TextureRect>("moon").set([](TextureRect& r) {
                                    notice::picture(r, "UI/sleep/moon.png", {150, 96});
                                }),
                                node<Label>("title").set([](Label& l) {
                                    notice::line(l, 26, true);
                                    // The text is a key, and with translation on the label looks
                                    // up the words itself.
                                    l.set_text("sleep-title");
                                    l.set_translate(true);
                                }),
                                node<Label>("text").set([](Label& l) {
                                    notice::line(l, 18);
                                    l.set_text("sleep-text");
                                    l.set_translate(true);
                                    l.set_custom_minimum_size({440, 0});
                                }),
                                node<HBoxContainer>("choice")
                                    .set([](HBoxContainer& h) {
                                        h.set_separation(24);
                                        h.set_alignment(BoxAlign::Center);
                                    })
                                    .children(button("continue", "sleep-stayup"), button("sleep", "sleep-sleep")))))));
}

}  // namespace miravel
