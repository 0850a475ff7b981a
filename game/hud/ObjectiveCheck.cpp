// The clock's objective checker and the claim of a met objective: the Zuzi button shows and
// blinks, its panel shows the goal, and only the player's OK makes the objective "done".
#include <algorithm>

#include "engine/core/AnimationPlayer.h"
#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputMap.h"
#include "engine/io/Translation.h"
#include "engine/ui/BaseButton.h"
#include "engine/ui/Label.h"
#include "game/core/GameState.h"
#include "game/core/PubFacade.h"
#include "game/core/Visibility.h"
#include "game/hud/GameClock.h"
#include "game/story/Objectives.h"

namespace miravel {

namespace {

bool has_flag(const Array& list, const char* flag) { return mv::array_has(list, Variant(flag)); }
bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// A missing player or animation gives 0, so the coroutines that wait on this length carry on
// without special cases.
double length_of(mv::AnimationPlayer* a, const char* name) {
    const mv::Animation* anim = a ? a->get_animation(name) : nullptr;
    return anim ? anim->length : 0.0;
}

// Shared by the focus search and the pad press, so a button must exist, be enabled and be visible
// for either.
bool usable(const mv::BaseButton* b) { return b && !b->is_disabled() && b->is_visible(); }

bool pad_action(const mv::InputEvent& ev, const char* action) {
    return mv::InputMap::singleton().has_action(action) && ev.is_action_pressed(action);
}

}  // namespace

mv::AnimationPlayer* GameClock::animator() const {
    mv::BaseButton* b = cleobutton();
    return b ? dynamic_cast<mv::AnimationPlayer*>(b->get_node("animator")) : nullptr;
}

mv::BaseButton* GameClock::cleobutton() const { return dynamic_cast<mv::BaseButton*>(hudnode("%cleobutton")); }

bool GameClock::panelshown() const { return node_visible(hudnode("%achievementpanel")); }

// Also undoes what achievementbutton() did for the pad: the rest of the UI is enabled again and
// the focus list goes quiet.
void GameClock::hidepanel() {
    set_node_visible(hudnode("%achievementpanel"), false);
    GameState& gs = gamestate();
    if (gs.joypadon) {
        gs.enableUI();
        focuslist.isactive = false;
    }
}

// ------------------------------------------------------------------------- the check

void GameClock::checkobjectives() {
    // Starts at most one walk at a time, and none while a claim is pending, which is what a "name"
    // in gs.achievement means. Edit mode and any status other than "game" also hold it off.
    const GameState& gs = gamestate();
    if (gs.gamestatus != "game" || gs.editoron) return;
    if (gs.achievement.has("name") || walking_) return;
    start(walk_task());
}

mv::Task GameClock::walk_task() {
    GameState& gs = gamestate();
    walking_ = true;
    // By index: the records may change while the walk waits for the button.
    for (size_t i = 0; i < gs.objectives.size(); ++i) {
        // Copied instead of referenced, because the list may be reallocated during the waits
        // below.
        const Variant record = gs.objectives[i];
        for (Variant& def : objectivescontent) {
            if (def["name"].as_string() != record["name"].as_string()) continue;
            if (record["status"].as_string() == "done") continue;
            // The record's own offset is written into the shared definition; with none in either
            // place 0 is written, so the condition passed to checkobjective() has the key.
            Dictionary& condition = def.dict()["condition"].dict();
            if (record.has("offset")) condition["offset"] = record["offset"];
            else if (!condition.has("offset")) condition["offset"] = 0;
            if (!checkobjective(condition) || panelshown()) continue;
            if (gs.joypadon) sleepbutton(false);
            mv::AnimationPlayer* a = animator();
            if (auto* b = cleobutton()) b->set_disabled(false);
            claimshown_ = true;
            // The first claim in this mode also raises the lesson on objectives. The flag is added
            // before the wait so the lesson is requested only once.
            if (gs.satchelversion && !has_flag(gs.tutorial, "achievements")) {
                gs.tutorial.push_back("achievements");
                if (a) a->play("appear");
                co_await mv::wait(length_of(a, "appear"));
                gs.UIpopup.emit("minitutorial", Variant("achievement"));
                gs.achievement = def.as_dict();
            } else {
                gs.achievement = def.as_dict();
                if (a) a->play("appear");
                co_await mv::wait(length_of(a, "appear"));
                // The animator is looked up again because the button may have gone during the
                // wait, and blinking makes sense only while the claim is still pending.
                if (mv::AnimationPlayer* still = animator(); still && gs.achievement.has("name")) still->play("blink");
            }
        }
    }
    walking_ = false;
}

// ------------------------------------------------------------------------- the panel

void GameClock::achievementbutton() {
    // Opens the panel for a pending claim. While the tutorial arrow shows, a press only removes
    // the arrow and returns, so the panel takes a second press.
    GameState& gs = gamestate();
    if (gs.achievement.get("text", "").as_string().empty()) return;
    if (gs.gamestatus != "game" && gs.gamestatus != "tutorial") return;
    mv::BaseButton* cleo = cleobutton();
    if (!cleo || cleo->is_disabled()) return;
    if (mv::Node* arrow = hudnode("%achtutoarrow"); node_visible(arrow)) {
        set_node_visible(arrow, false);
        if (gs.tutorialON && !has_flag(gs.tutorial, "achievements")) {
            gs.closeactionpanel.emit(false);
            mv::print_line("achievement: the step tutorial's lesson on objectives is not built yet");
            gs.tutorial.push_back("achievements");
        }
        return;
    }
    if (panelshown()) return;
    if (gs.tutorialON) {
        mv::SceneTree* tree = get_tree();
        if (tree && node_visible(tree->get_node("Game/UIpopups/Tutorial"))) gs.tutounpop.emit();
    }
    const std::string text = mv::translations().tr(gs.achievement["text"].as_string());
    if (auto* l = dynamic_cast<mv::Label*>(hudnode("%objectivetype"))) l->set_text(objective_goal(text));
    if (mv::AnimationPlayer* a = animator()) a->play("openpanel");
    // With a pad the rest of the UI is switched off so that focus stays on the panel's buttons;
    // hidepanel() restores it.
    if (gs.joypadon) {
        gs.disableUI();
        focuslist.isactive = true;
        start(open_task());
    }
}

mv::Task GameClock::open_task() {
    // The first button is picked by visibility, so the search runs shortly after the opening
    // animation has started.
    co_await mv::wait(0.1);
    focuslist.enablefirstbutton();
}

void GameClock::achievementOK() {
    const GameState& gs = gamestate();
    if (gs.objectives.empty() || !gs.achievement.has("name") || confirming_) return;
    start(ok_task());
}

// Marks the claimed objective done, drops its open duplicates, then clears the claim and plays the
// button out.
mv::Task GameClock::ok_task() {
    GameState& gs = gamestate();
    const std::string name = gs.achievement["name"].as_string();
    size_t first = gs.objectives.size();
    for (size_t i = 0; i < gs.objectives.size(); ++i)
        if (gs.objectives[i]["name"].as_string() == name) {
            first = i;
            break;
        }
    // Leaves before confirming_ is set; otherwise the flag would stay up and block later claims
    // and closing.
    if (first == gs.objectives.size()) co_return;  // no record of it: nothing to confirm
    confirming_ = true;
    gs.objectives[first].dict()["status"] = "done";
    mv::print_line("task_done: " + name);
    if (PubManager* pub = pubmanager(); pub && pub->get_data_track())
        pub->get_data_track()->report_custom_event("task_done", Dictionary{{"task_id", name}});
    // A name given several times is claimed once: the other open records of it go.
    Array kept;
    for (size_t i = 0; i < gs.objectives.size(); ++i) {
        const Variant& r = gs.objectives[i];
        if (i != first && r["name"].as_string() == name && r["status"].as_string() == "todo") continue;
        if (i == first) first = kept.size();
        kept.push_back(r);
    }
    gs.objectives = std::move(kept);

    co_await mv::wait(0.5);
    // The list may have changed in the half second, so the index is checked against both the size
    // and the name before the status is put back.
    if (!gs.achievement.has("name")) {
        // Emptied meanwhile (edit mode, the title screen): it is met again later.
        if (first < gs.objectives.size() && gs.objectives[first]["name"].as_string() == name)
            gs.objectives[first].dict()["status"] = "todo";
        confirming_ = false;
        hidepanel();
        co_return;
    }
    // The beats that follow these objectives play in their zone.
    if ((contains(name, "grovelevel") || contains(name, "lineafrog")) && gs.location != "mangrove") gs.gomangrove.emit();
    if ((contains(name, "bonglevel") || contains(name, "smokies") || contains(name, "sparklies")) && gs.location != "billabong")
        gs.gobillabong.emit();
    // Cleared before the animation, so a walk still waiting in walk_task() will not start the
    // blink again.
    gs.achievement.clear();
    mv::AnimationPlayer* a = animator();
    if (a) a->play("appear");
    co_await mv::wait(length_of(a, "appear"));
    if (mv::AnimationPlayer* still = animator()) still->play("RESET");
    claimshown_ = false;
    confirming_ = false;
    hidepanel();
}

// Closes without claiming: gs.achievement is kept, the button blinks again and the panel can be
// reopened. A confirmation in progress blocks it.
void GameClock::achievementclose() {
    if (!panelshown() || confirming_) return;
    start(close_task());
}

mv::Task GameClock::close_task() {
    mv::AnimationPlayer* a = animator();
    if (a) a->play_backwards("openpanel");
    // The panel is hidden only after the backwards animation has had its full length to play.
    co_await mv::wait(length_of(a, "openpanel"));
    if (mv::AnimationPlayer* still = animator()) still->play("blink");
    hidepanel();
}

// ------------------------------------------------------------------- the pad's focus

void GameClock::FocusList::enablefirstbutton() {
    // If no button is usable, the list is active but focussedbutton keeps its old value.
    isactive = true;
    for (size_t i = 0; i < menubuttons.size(); ++i)
        if (usable(menubuttons[i].get())) {
            menubuttons[i]->grab_focus();
            focussedbutton = static_cast<int>(i);
            return;
        }
}

void GameClock::FocusList::step(int dir) {
    // An empty list must return here, since the clamp below would get an upper bound of -1. The
    // ends do not wrap: with three buttons, a step right from index 2 stays at 2.
    if (menubuttons.empty()) return;
    focussedbutton = std::clamp(focussedbutton + dir, 0, static_cast<int>(menubuttons.size()) - 1);
    if (mv::BaseButton* b = menubuttons[static_cast<size_t>(focussedbutton)].get()) b->grab_focus();
}

void GameClock::input(const mv::InputEvent& ev) {
    if (!gamestate().joypadon || !focuslist.isactive || !panelshown()) return;
    if (pad_action(ev, "pad_right")) focuslist.step(1);
    else if (pad_action(ev, "pad_left")) focuslist.step(-1);
    else if (pad_action(ev, "padA") && !focuslist.menubuttons.empty()) {
        mv::BaseButton* b = focuslist.menubuttons[static_cast<size_t>(focuslist.focussedbutton)].get();
        // step() can land on a disabled or hidden button, so usability is checked again before the
        // press is sent.
        if (usable(b)) b->emit_pressed();
    }
}

}  // namespace miravel
