/*
 * Advances the game's hour and minute from real elapsed time and keeps what depends on them in
 * step. Each physics step calls convertunix first, then refreshes the labels, the screen tint, the
 * sleep button and the midnight reset from the new values in GameState. sleep_task is a coroutine
 * that takes over for a night: it leaves the running statuses, sets the morning time, and returns
 * the status to "game" before it saves. stamp_ holds the system time of the last step and is the
 * base for the next difference.
 */
#include "game/hud/GameClock.h"

#include <algorithm>

#include "engine/core/AnimationPlayer.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneTree.h"
#include "engine/core/Timer.h"
#include "engine/core/Tween.h"
#include "engine/render/Effects.h"
#include "engine/ui/BaseButton.h"
#include "engine/ui/Label.h"
#include "game/core/GameState.h"
#include "game/core/Hooks.h"
#include "game/core/Visibility.h"
#include "game/story/Objectives.h"
#include "game/zones/Economix.h"

namespace miravel {

const mv::Color GameClock::sunset{0.99, 0.85, 0.75, 1};
const mv::Color GameClock::night{0.45, 0.56, 0.69, 1};
const mv::Color GameClock::sundown{0.6, 0.51, 0.64, 1};
const mv::Color GameClock::white{1, 1, 1, 1};

namespace {

bool has_flag(const Array& list, const char* flag) { return mv::array_has(list, Variant(flag)); }

mv::Color blend(mv::Color a, mv::Color b, double t) {
    // Clamping keeps a minute count of 60 at the end colour instead of running past it.
    t = std::clamp(t, 0.0, 1.0);
    return mv::Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

}  // namespace

GameClock::GameClock(std::string name) : mv::Control(std::move(name)) {
    set_mouse_filter(mv::MouseFilter::Ignore);
    stamp_ = mv::Clock::unix_time();
}

bool GameClock::running(const std::string& status) {
    // "sleeping" and "tutorial" are absent, so the clock stands still in both.
    static const char* const statuses[] = {"game",    "photocam",     "inventory", "breeder",
                                           "wetlandshack", "bongshack", "groveshack"};
    return std::any_of(std::begin(statuses), std::end(statuses), [&](const char* s) { return status == s; });
}

bool GameClock::sleeptime(int hour) { return hour >= 21 || hour <= 4; }

mv::Color GameClock::tintat(int hour, int minutes, mv::Color before) {
    mv::Color c = before;
    if (hour >= 5 && hour <= 19) c = white;
    else if (sleeptime(hour)) c = night;
    // Two half-hour ramps that meet at the middle colour. At 5:15 t is 15 / 30.0 = 0.5, so red
    // lies halfway from night's 0.45 to sunset's 0.99, at 0.72. The divisor must stay a
    // floating-point number, or integer division would hold t at 0 through each half.
    if (hour == 5) c = minutes < 30 ? blend(night, sunset, minutes / 30.0) : blend(sunset, white, (minutes - 30) / 30.0);
    if (hour == 20) c = minutes < 30 ? blend(white, sundown, minutes / 30.0) : blend(sundown, night, (minutes - 30) / 30.0);
    return c;
}

std::string GameClock::conv(int num) { return num < 10 ? "0" + std::to_string(num) : std::to_string(num); }

mv::Node* GameClock::hudnode(std::string_view path) const {
    // The node's owner is asked first; without one, the HUD registered in GameState serves. The
    // result is null when neither exists, so callers have to test it.
    mv::Node* hud = get_owner();
    if (!hud) hud = gamestate().UInode.get();
    return hud ? hud->get_node(path) : nullptr;
}

void GameClock::ready() {
    GameState& gs = gamestate();
    set_node_visible(get_node("Panel/VBox/Hbox/day"), false);
    // Restarted here so that the time between construction and ready is not counted as play.
    stamp_ = mv::Clock::unix_time();
    objectivescontent = Objectivescontent().content;
    gs.sleep.connect(this, [this] { sleep(); });
    gs.checkobjectives.connect(this, [this] { checkobjectives(); });
    gs.closeachievement.connect(this, [this] { achievementbutton(); });

    auto* playtime = create_child<mv::Timer>("playtime");
    playtime->wait_time = kPlayMinute;
    playtime->timeout.connect(this, [this] { timeingame(); });
    playtime->start();

    for (const char* path : {"%achievementpanel/Panel/Margins/VBox/choice/OK", "%achievementpanel/Panel/Margins/VBox/choice/NO"})
        if (auto* b = dynamic_cast<mv::BaseButton*>(hudnode(path))) focuslist.menubuttons.emplace_back(b);
    // Index 0 is OK and index 1 is NO, by the order of the paths above. If either is missing
    // nothing is connected, since the remaining one could sit at the wrong index.
    if (focuslist.menubuttons.size() == 2) {
        focuslist.menubuttons[0]->pressed.connect(this, [this] { achievementOK(); });
        focuslist.menubuttons[1]->pressed.connect(this, [this] { achievementclose(); });
    }
    if (auto* cleo = cleobutton()) cleo->pressed.connect(this, [this] { achievementbutton(); });
    if (auto* a = animator()) a->play("RESET");
    set_physics_process(true);
}

// ---------------------------------------------------------------------------- the time

void GameClock::convertunix() {
    GameState& gs = gamestate();
    const int64_t now = mv::Clock::unix_time();
    if (!running(gs.gamestatus)) {
        stamp_ = now;  // time spent here is never caught up
        return;
    }
    // A system clock set back gives no time, never negative time.
    const int64_t elapsed = std::max<int64_t>(0, now - stamp_);
    stamp_ = now;
    if (gs.minutes > 59) {
        gs.minutes = 0;
        ++gs.hour;
    }
    if (gs.hour > 23) {
        gs.hour = 0;
        ++gs.dayingame;
    }
    // One real second gives 1 * 72 / 60 = 1 game minute and five give 6, as the division is on
    // integers. An accelerator below 1 counts as 1, so it can speed the clock up but not stop it.
    gs.minutes += static_cast<int>(elapsed * timefactor * std::max(1, gs.timeaccelerator) / 60);
}

void GameClock::physics_process(double /*dt*/) {
    GameState& gs = gamestate();
    convertunix();
    if (auto* l = get_node_as<mv::Label>("Panel/VBox/Hbox/hour")) l->set_text(conv(gs.hour));
    if (auto* l = get_node_as<mv::Label>("Panel/VBox/Hbox/minute")) l->set_text(conv(gs.minutes));
    tint();
    midnight();
    // A claim emptied from outside (edit mode, the title screen, a new game) takes its button down.
    if (claimshown_ && !confirming_ && !gs.achievement.has("name") && !panelshown()) {
        // Cleared together with the reset, so RESET plays once and not on each step.
        claimshown_ = false;
        if (auto* a = animator()) a->play("RESET");
    }
    if (auto* bg = hudnode("%sleepBG"); bg && node_visible(bg)) _on_sleepBG_resized();
}

void GameClock::tint() {
    const GameState& gs = gamestate();
    mv::SceneTree* tree = get_tree();
    auto* filter = tree ? dynamic_cast<mv::ScreenFilter*>(tree->get_node("Game/Level/nightfilter")) : nullptr;
    const mv::Color before = filter ? filter->get_color() : white;
    const mv::Color c = tintat(gs.hour, gs.minutes, before);
    if (filter) {
        filter->set_color(c);
        // White multiplies nothing: no pass over the screen by day.
        filter->set_visible(c != white);
    }
    if (gs.hour == 20 || gs.hour == 5) sleepbutton(false);
    else sleepbutton(sleeptime(gs.hour));
}

void GameClock::midnight() {
    GameState& gs = gamestate();
    // The test looks at the time and not at a change of day, so the reset and its signal repeat on
    // each physics step while the clock reads 0:00.
    if (gs.hour != 0 || gs.minutes != 0) return;
    gs.reset_storage_limit();
    gs.reset_storage_limit_signal.emit();
}

void GameClock::sleepbutton(bool enabled) {
    GameState& gs = gamestate();
    auto* b = dynamic_cast<mv::BaseButton*>(hudnode("%sleepbutton"));
    if (!b) return;
    bool on = enabled;
    // In pad mode one button claims an objective and offers sleep: the claim goes first.
    if (enabled && gs.joypadon && gs.achievement.has("name")) on = false;
    // Touches the button only when its state differs from the wanted one, because tint asks on
    // every step.
    if (b->is_disabled() == on || b->is_visible() != on) {
        b->set_disabled(!on);
        b->set_visible(on);
    }
    if (!enabled || !gs.satchelversion || sleeptuto_asked_) return;
    const Array& t = gs.tutorial;
    if (has_flag(t, "sleeptuto") || has_flag(t, "minituto-phase1") || has_flag(t, "minituto-phase2")) return;
    // Marked before the popup goes out, both in this object and in the stored list, so the next
    // step does not ask again.
    sleeptuto_asked_ = true;
    gs.tutorial.push_back("sleeptuto");
    gs.UIpopup.emit("minitutorial", Variant("sleep"));
}

// Runs on each timeout of the playtime timer without looking at the status, so play time keeps
// counting while the game's clock is frozen.
void GameClock::timeingame() { ++gamestate().timeingame; }

void GameClock::_on_HSlider_value_changed(double value) { gamestate().hour = static_cast<int>(value); }

// --------------------------------------------------------------------------- the night

void GameClock::_on_sleepBG_resized() {
    auto* bg = dynamic_cast<mv::Control*>(hudnode("%sleepBG"));
    auto* frog = bg ? dynamic_cast<mv::Control*>(bg->get_node("sleepyfrog")) : nullptr;
    if (!frog) return;
    const mv::Vector2 area = bg->get_size();
    mv::Vector2 s = gamestate().getstretchvec();
    if (s.x <= 0 || s.y <= 0) s = mv::Vector2(1, 1);
    // The frog fills three quarters of the panel after scaling, so its unscaled size is divided by
    // the stretch. A 1600 by 900 panel at a stretch of 2 gives 600 by 337.5, drawn as 1200 by 675
    // and placed at (200, 112.5), which centres it.
    const mv::Vector2 size(area.x * 0.75 / s.x, area.y * 0.75 / s.y);
    frog->set_size(size);
    frog->set_scale(s);
    frog->set_position((area - mv::Vector2(size.x * s.x, size.y * s.y)) / 2.0);
}

void GameClock::sleep() { start(sleep_task()); }

mv::Task GameClock::sleep_task() {
    GameState& gs = gamestate();
    // Freezes the clock at once: "sleeping" is no running status, and convertunix keeps moving
    // stamp_ forward, so the wait below adds no minutes to 7:00.
    gs.gamestatus = "sleeping";
    gs.solveobjconflict();
    gs.editorOFF.emit();
    // 22:00 is the first hour that counts as the evening before; after midnight the day has turned.
    if (gs.hour == 22 || gs.hour == 23) ++gs.dayingame;
    gs.hour = 7;
    gs.minutes = 0;
    gs.disableUI();
    mv::Ref<mv::Node> bg(hudnode("%sleepBG"));
    if (auto* c = dynamic_cast<mv::Control*>(bg.get())) {
        if (mv::Node* parent = c->get_parent()) parent->move_child(c, -1);  // over every panel of the HUD
        mv::Color m = c->get_modulate();
        m.a = 0;
        c->set_modulate(m);
        c->show();
        _on_sleepBG_resized();
        mv::create_tween(this)->tween_property(c, "modulate:a", 1.0, 0.5);
    }
    co_await mv::wait(hooks().os_name() == "NX" ? 2.0 : kSleepWait);
    // Up to tutorial step 34 the player is left where they are. Otherwise the signal for the
    // current zone goes out while the sleep panel covers the screen, with the home zone for any
    // other location.
    if (!(gs.tutorialON && gs.tutosteps < 35)) {
        if (gs.location == "billabong") gs.gobillabong.emit();
        else if (gs.location == "mangrove") gs.gomangrove.emit();
        else gs.gohomezone.emit();
    }
    gs.gamestatus = "game";
    gs.enableUI();
    // The panel is fetched from the Ref and tested again after each wait, as the scene may have
    // changed while the coroutine was suspended.
    if (auto* c = dynamic_cast<mv::Control*>(bg.get())) mv::create_tween(this)->tween_property(c, "modulate:a", 0.0, 0.5);
    co_await mv::wait(0.5);
    if (has_economix()) {
        Economix& eco = economix();
        // The count goes up before the check, so the achievement test sees this night included.
        eco.genlog["sleep"] = eco.genlog.get("sleep", 0).as_int() + 1;
        eco.checkachievement("sleepy_frog");
    }
    if (auto* c = dynamic_cast<mv::Control*>(bg.get())) c->hide();
    gs.savegame();
}

}  // namespace miravel
