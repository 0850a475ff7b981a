/*
 * Runs the in-game interface: it turns GameState signals, keys and pad events into changes of the
 * menus, the top bar and edit mode. ready makes the connections and creates the timers; afterwards
 * process refreshes counters and scale, while input mostly presses existing buttons, so that
 * mouse, keyboard and pad end in the same handlers. EditorMode, ActionMenuOpen, joyactionactive
 * and joyeditoractive record which menu holds control, and many methods return early on them.
 * editoron and editoroff are a pair, so a change to what one hides or locks usually needs its
 * counterpart in the other.
 */
#include "game/hud/HUD.h"

#include <algorithm>
#include <cmath>

#include "engine/core/AnimationPlayer.h"
#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/core/Timer.h"
#include "engine/core/Tween.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputMap.h"
#include "engine/io/Translation.h"
#include "engine/render/Texture.h"
#include "engine/ui/BaseButton.h"
#include "engine/ui/Label.h"
#include "engine/ui/Range.h"
#include "engine/ui/TextureButton.h"
#include "engine/ui/TextureRect.h"
#include "game/core/AudioEngine.h"
#include "game/core/Hooks.h"
#include "game/core/NodeLookup.h"
#include "game/core/Placeable.h"
#include "game/core/Visibility.h"
#include "game/hud/HudParts.h"
#include "game/hud/PanelRegistry.h"
#include "game/zones/GridSystem.h"

namespace miravel {

namespace {

void play(const char* title) {
    if (has_audioengine()) audioengine().play(title);
}

void set_alpha(mv::Node* n, double a) {
    // Changes only the alpha and keeps the node's own tint; a null node or one of another type
    // fails the cast and is passed over.
    if (auto* c = dynamic_cast<mv::CanvasItem*>(n)) {
        mv::Color m = c->get_modulate();
        m.a = a;
        c->set_modulate(m);
    }
}

bool shown(const mv::Node* n) { return node_visible(n); }

// Actions the input map does not know yet (a test tree, a game before its set-up) count as
// not pressed, without the map's console line on every event.
bool action_pressed(const mv::InputEvent& ev, const char* action) {
    return mv::InputMap::singleton().has_action(action) && ev.is_action_pressed(action);
}
bool action_released(const mv::InputEvent& ev, const char* action) {
    return mv::InputMap::singleton().has_action(action) && ev.is_action_released(action);
}

// The buttons that edit mode locks: travel, camera, album and vurezado.
constexpr const char* kWorldButtons[] = {"%TravButton", "%CamButton", "%AlbButton", "%FrogButton"};
// The groups that follow the window's size.
constexpr const char* kScaled[] = {"%LeftMenu", "%Topmenu", "%Inventory", "%BottomMenu", "%HarvestPanel", "%DebugPanel"};

}  // namespace

HUD::HUD() : mv::CanvasLayer("UI", 1) {}
HUD::~HUD() = default;

void HUD::enter_tree() {
    GameState& gs = gamestate();
    // Set on entry into the tree, ahead of ready, so that code reaching the HUD through UInode,
    // such as GameClock::hudnode, finds it early.
    gs.UInode = this;
}

void HUD::ready() {
    GameState& gs = gamestate();
    gs.UInode = this;
    set_alpha(get_node("%Topmenu"), 0.0);
    set_alpha(get_node("%LeftMenu"), 0.0);

    gs.openactionpanel.connect(this, [this] { openactionmenu(); });
    gs.closeactionpanel.connect(this, [this](bool hide) { closeactionmenu(hide); });
    gs.openwetlandpanel.connect(this, [this] { openwetlandpanel(); });
    gs.closewetlandpanel.connect(this, [this] { closewetlandpanel(); });
    gs.openharvestmenu.connect(this, [this] { openharvestmenu(); });
    gs.closeharvestmenu.connect(this, [this] { closeharvestmenu(); });
    gs.toggleUI.connect(this, [this] { toggleUI(); });
    gs.toggleEditor.connect(this, [this] { toggleEditor(); });
    gs.editorON.connect(this, [this] { editoron(); });
    // This is how a night ends edit mode: GameClock's sleep sequence emits editorOFF whether or
    // not the mode is on, so editoroff has to work in both cases.
    gs.editorOFF.connect(this, [this] { editoroff(); });
    gs.harvestready.connect(this, [this](const std::string& item, Vector2) { additem(item); });
    gs.insectcollect.connect(this, [this](const std::string& kind, Vector2 at) { addinsect(kind, at); });
    gs.popupsign.connect(this, [this](const std::string& first, const std::string& second, const SignPicture& picture) {
        opensignal(first, second, picture);
    });
    gs.simplepopup.connect(this, [this](const std::string& message) { simplepopup(message); });
    gs.moneyup.connect(this, [this](int64_t amount, const std::string& reason, const std::string& where) {
        moneyup(amount, reason, where);
    });
    gs.moneydown.connect(this, [this](int64_t amount, const std::string& reason, const std::string& where) {
        moneydown(amount, reason, where);
    });
    gs.openjournal.connect(this, [this] { _on_AlbButton_pressed(); });

    for (const char* cat : {"%ponds", "%vegetation"}) {
        if (auto* b = part<mv::Control>(cat)) {
            b->mouse_entered.connect(this, [this, b] { buttonON(b); });
            b->mouse_exited.connect(this, [this, b] { buttonOFF(b); });
        }
    }
    if (auto* catcher = part<mv::Control>("screenclicker")) {
        catcher->gui_input_signal.connect(this, [this, catcher](const mv::InputEvent& ev) {
            auto* mb = ev.as<mv::InputEventMouseButton>();
            // Releases and other mouse buttons are dropped, so one click gives one screenclicked.
            if (catcher->is_visible() && mb && mb->pressed && mb->button_index == mv::MOUSE_BUTTON_LEFT) screenclicked.emit();
        });
    }
    initialize();
    makeharvestbuttons();
    start(fade_in_menus());

    auto* travel = create_child<mv::Timer>("traveltimer");
    travel->one_shot = true;
    travel->start(kTravelLockAtStart);
    create_child<mv::Timer>("padtimer")->one_shot = true;
    create_child<mv::Timer>("Cooldown")->one_shot = true;

    set_shown(get_node("%TravButton"), mv::array_has(gs.tech, "travel"), "HUD");
    set_shown(get_node("%DebugButton"), gs.debug_version && PanelRegistry::built("debug"), "HUD");
    showzonecolumn();
    showmoneynow();
    rescale();
}

mv::Task HUD::fade_in_menus() {
    mv::Tween* t = mv::create_tween(this);
    t->tween_property(get_node("%Topmenu"), "modulate:a", 1.0, 1.0);
    t->tween_property(get_node("%LeftMenu"), "modulate:a", 1.0, 1.0);
    co_return;
}

void HUD::initialize() { start(initialize_task()); }

mv::Task HUD::initialize_task() {
    // Without a pad the menu opens at once. The pad flag is read again after the second of
    // waiting, since it may have changed by then, and that later reading decides the layout.
    if (!gamestate().joypadon) openactionmenu();
    co_await mv::wait(1.0);
    GameState& gs = gamestate();
    if (gs.joypadon) {
        closeactionmenu();
        if (mv::SceneTree* tree = get_tree())
            for (mv::Node* n : tree->get_nodes_in_group("joypadUI")) set_node_visible(n, true);
        set_shown(get_node("%HarvestAll"), false, "initialize");
        // Emptied first so that running initialize again does not list the buttons twice.
        travelmenu.clear();
        for (const char* b : {"%travhome", "%travwetlands", "%travbillabong", "%exittravel"})
            if (auto* c = part<mv::Control>(b)) travelmenu.emplace_back(c);
        travelactive = false;
    } else {
        set_shown(get_node("%HarvestAll"), true, "initialize");
    }
}

// ------------------------------------------------------------------------------- top bar

int64_t HUD::levelfor(int64_t totalreputation) { return 1 + std::max<int64_t>(0, totalreputation) / 200; }

// One level is 200 points, as in levelfor. A total of 450 gives 2.25: level 3 with the bar at 25.
// A negative total counts as 0, which is level 1 with an empty bar.
double HUD::levelprogress(int64_t totalreputation) {
    const double levels = std::max<int64_t>(0, totalreputation) / 200.0;
    return 100.0 * (levels - std::floor(levels));
}

// The names must fit three uses: keys into storage, parts of the icon file names and, by position,
// the numbered %Ressource counters. Any location other than the two named gets the last set.
std::vector<std::string> HUD::zoneresources(const std::string& location) {
    if (location == "billabong") return {"saltbush", "spinifex", "niaouli"};
    if (location == "mangrove") return {"nipa", "rhizophora", "pandan"};
    return {"berries", "cattails", "reeds"};
}

void HUD::updatetopbar() {
    const GameState& gs = gamestate();
    if (auto* l = part<mv::Label>("%level")) l->set_text(std::to_string(levelfor(gs.totalreputation)));
    if (auto* p = part<mv::Range>("%levelprog")) p->set_value(levelprogress(gs.totalreputation));
    // Icons are reloaded only when the zone has changed since the last call, as this runs every
    // frame.
    if (counters_zone_ != gs.location) counters_icons();
    const auto res = zoneresources(gs.location);
    const int64_t limit = gs.get_storage_limit();
    for (size_t i = 0; i < res.size(); ++i) {
        const std::string base = "%Ressource" + std::to_string(i + 1);
        const int64_t held = gs.storage.get(res[i], 0).as_int();
        if (auto* l = part<mv::Label>(base + "/Label")) l->set_text(std::to_string(held));
        if (auto* p = part<mv::Range>(base + "/ProgressBar")) {
            // The maximum goes in before the value, so the value is set against the current limit.
            // With 130 held and a limit of 100, the label reads 130 and the bar stands full at
            // 100.
            p->set_max(static_cast<double>(limit));
            p->set_value(static_cast<double>(std::min(held, limit)));
        }
    }
}

void HUD::counters_icons() {
    counters_zone_ = gamestate().location;
    const auto res = zoneresources(counters_zone_);
    for (size_t i = 0; i < res.size(); ++i)
        show_picture(get_node("%Ressource" + std::to_string(i + 1) + "/img"),
                     "Wetlands/Objects/Icontextures/" + res[i] + "-small.png", "HUD counters");
}

void HUD::process(double dt) {
    updatetopbar();
    countmoney(dt);
    const Vector2 window = hooks().window_size();
    if (window != last_window_) rescale();
}

void HUD::rescale() {
    // Noted before the early returns, so process does not call again on each frame when the
    // scaling is refused; the next attempt comes with the next change of size.
    last_window_ = hooks().window_size();
    if (hooks().os_name() == "NX") return;
    const Vector2 s = gamestate().getstretchvec();
    if (s.x <= 0 || s.y <= 0) return;
    const Vector2 vp = mv::Control::get_viewport_size();
    for (const char* path : kScaled) {
        auto* c = part<mv::Control>(path);
        if (!c) continue;
        // Scale and size cancel out: at a stretch of 1.5, a 1920 by 1080 viewport gives a group
        // 1280 by 720, drawn over the full 1920 by 1080. Groups whose right anchor is not 0 are
        // scaled but not resized here.
        c->set_scale(s);
        // Each group covers the window in design pixels, so its anchors still reach the edges.
        if (c->get_anchor(mv::SIDE_RIGHT) == 0.0) c->set_size(Vector2(vp.x / s.x, vp.y / s.y));
    }
    // The edit-mode exit sits in the unscaled frame; it grows from its top-right corner.
    if (auto* exit = part<mv::Control>("%editorexit")) {
        exit->set_pivot_offset(Vector2(exit->get_size().x, 0));
        exit->set_scale(s);
    }
}

double HUD::clearbottom() const {
    auto* bar = dynamic_cast<mv::Control*>(get_node("%bottomline"));
    // Visibility is tested up the tree, because the bar can keep its own flag on while a parent is
    // hidden. When it is out of sight the base class answer applies.
    if (!bar || !bar->is_visible_in_tree()) return IHudGate::clearbottom();
    return bar->get_screen_rect().position.y;
}

// --------------------------------------------------------------------------------- input

void HUD::activateUI() { set_process_input(true); }

// Stops input and nothing else: process, timers and signal handlers carry on, so the counters stay
// current. darken has no effect here.
void HUD::disactivateUI(bool /*darken*/) { set_process_input(false); }

void HUD::settingsmenu(bool turnedon) {
    set_shown(get_node("%TutoButton"), turnedon, "settingsmenu");
    set_shown(get_node("%OptionButton"), turnedon, "settingsmenu");
}

void HUD::input(const mv::InputEvent& ev) {
    GameState& gs = gamestate();
    // A disabled button swallows the press, so a lock set by lockbutton also holds for keys and
    // pad buttons sent through here.
    auto press = [this](const char* path) {
        if (auto* b = part<mv::BaseButton>(path); b && !b->is_disabled()) b->emit_pressed();
    };
    if (action_pressed(ev, "ui_cancel")) {
        press("%OptionButton");
        return;
    }
    if (!gs.joypadon) {
        if (action_pressed(ev, "camera")) press("%CamButton");
        else if (action_pressed(ev, "editor")) toggleEditor();
        else if (action_pressed(ev, "vurezado")) press("%FrogButton");
        return;
    }
    // Pad mode: the triggers, debounced together.
    if (auto* axis = ev.as<mv::InputEventJoypadMotion>()) {
        auto* padtimer = get_node_as<mv::Timer>("padtimer");
        const bool waiting = padtimer && !padtimer->is_stopped();
        // A trigger can send a run of motion events as it is pulled; the 0.2 second timer lets the
        // first one above 0.3 act and drops those that follow within that span. Axis 4 enters edit
        // mode or, once inside, opens and folds the build bar; axis 5 harvests outside edit mode.
        // They share the timer, so one pull also holds back the other.
        if (axis->axis == 4 && axis->axis_value > 0.3) {
            if (waiting) return;
            if (padtimer) padtimer->start(0.2);
            auto* editor = part<mv::BaseButton>("%EditorButton");
            if (!EditorMode && editor && !editor->is_disabled()) editor->emit_pressed();
            else if (EditorMode) togglejoyeditor();
            return;
        }
        if (!EditorMode && axis->axis == 5 && axis->axis_value > 0.3 && !waiting) {
            if (padtimer) padtimer->start(0.2);
            joypadharvest();
            return;
        }
    }
    const bool has_slots = !slots().empty();
    // The order gives padB one effect per press: toggle the build bar if there are slots, else
    // leave edit mode, else close the travel menu, else the action menu. padR sleeps if the sleep
    // button is enabled and otherwise claims an objective; GameClock::sleepbutton keeps that
    // button off in pad mode while a claim waits, so the claim wins.
    if (action_pressed(ev, "pad_plus")) press("%OptionButton");
    else if (action_pressed(ev, "pad_minus")) press("%TutoButton");
    else if (action_pressed(ev, "padB") && EditorMode && has_slots) togglejoyeditor();
    else if (action_pressed(ev, "padB") && EditorMode) toggleEditor();
    else if (action_pressed(ev, "padB") && shown(get_node("%travelmenu"))) closetravelmenu();
    else if (action_pressed(ev, "padB") && ActionMenuOpen) triggeractionmenu();
    else if (action_released(ev, "padR") && gs.gamestatus == "game" && part<mv::BaseButton>("%sleepbutton") &&
             !part<mv::BaseButton>("%sleepbutton")->is_disabled())
        _sleep_pressed();
    else if (action_released(ev, "padR") && gs.achievement.has("name") &&
             (gs.gamestatus == "game" || gs.gamestatus == "tutorial"))
        _achievement_pressed();
    if (gs.objselected) return;
    if (action_released(ev, "padL") && gs.gamestatus == "game" && shown(get_node("%actionbutton"))) {
        // Edit mode is left first, because that clears joyactionactive and shows the action
        // button, and triggeractionmenu then takes its opening branch.
        if (EditorMode) toggleEditor();
        triggeractionmenu();
    }
}

void HUD::triggeractionmenu() {
    GameState& gs = gamestate();
    if (!gs.joypadon || gs.gamestatus == "tutorial" || shown(get_node("%travelmenu"))) return;
    // joyactionactive, not ActionMenuOpen, decides the direction. It turns true 0.2 seconds after
    // opening, in give_pad_to_menu, so a menu opened by other means is first given the pad, and a
    // later press closes it.
    if (!joyactionactive) {
        if (!EditorMode) gs.padcursorOFF.emit();
        openactionmenu();
        start(give_pad_to_menu());
        return;
    }
    closeactionmenu();
    joyactionactive = false;
    gs.padcursorON.emit();
}

mv::Task HUD::give_pad_to_menu() {
    co_await mv::wait(0.2);
    joyactionactive = true;
    gamestate().padcursorOFF.emit();
    if (mv::Node* list = get_node("%Actionlist"))
        for (mv::Node* n : list->get_children())
            if (auto* b = dynamic_cast<mv::BaseButton*>(n); b && b->is_visible() && !b->is_disabled()) {
                b->grab_focus();
                break;
            }
}

void HUD::togglejoyeditor() {
    GameState& gs = gamestate();
    if (!gs.joypadon || gs.selectedobject) return;
    if (!joyeditoractive) {
        buildmenu(true);
        // Must follow buildmenu, which writes "minimize" into the same label.
        if (auto* l = part<mv::Label>("%padeditorlabel")) l->set_text("close");
        joyeditoractive = true;
        if (auto* ponds = part<mv::Control>("%ponds")) ponds->grab_focus();
        gs.padcursorOFF.emit();
        resetbuildmenu();
        return;
    }
    joyeditoractive = false;
    gs.padcursorON.emit();
    buildmenu(false);
}

// --------------------------------------------------------------------------- action menu

void HUD::actionbuttonpressed() {
    if (gamestate().gamestatus != "game") return;
    play("clicktoggle");
    if (!ActionMenuOpen) {
        // Cleared ahead of openactionmenu, which refuses to open without a pad while the flag is
        // set. The flag remembers that the player closed the menu by hand, so automatic openings,
        // such as the one at the end of edit mode, leave it closed.
        hidemenuoption = false;
        openactionmenu();
    } else {
        closeactionmenu();
        hidemenuoption = true;
    }
}

void HUD::openactionmenu() {
    if (ActionMenuOpen) return;
    if (!gamestate().joypadon && hidemenuoption) return;
    if (auto* anim = part<mv::AnimationPlayer>("MenuAnim")) anim->play("ShowMenu");
    ActionMenuOpen = true;
    set_shown(get_node("%Settingsmenu"), true, "openactionmenu");
    show_picture(get_node("%actionbutton"), closeicon, "openactionmenu");
    set_shown(get_node("%editorpadicon"), false, "openactionmenu");
    if (auto* b = part<mv::CanvasItem>("%actionbutton"); b && !b->is_visible()) start(fade_in_actionbutton());
}

mv::Task HUD::fade_in_actionbutton() {
    auto* b = part<mv::CanvasItem>("%actionbutton");
    if (!b) co_return;
    // Made transparent before it is shown, so it does not flash at full strength ahead of the
    // fade.
    set_alpha(b, 0.0);
    b->show();
    mv::create_tween(this)->tween_property(b, "modulate:a", 1.0, 1.0);
}

void HUD::closeactionmenu(bool hidebutton) {
    if (!ActionMenuOpen) return;
    if (hidebutton) set_shown(get_node("%actionbutton"), false, "closeactionmenu");
    if (auto* anim = part<mv::AnimationPlayer>("MenuAnim")) anim->play("HideMenu");
    show_picture(get_node("%actionbutton"), openicon, "closeactionmenu");
    set_shown(get_node("%editorpadicon"), gamestate().joypadon, "closeactionmenu");
    ActionMenuOpen = false;
    set_shown(get_node("%travelmenu"), false, "closeactionmenu");
    if (gamestate().joypadon) {
        joyactionactive = false;
        if (mv::Node* list = get_node("%Actionlist"))
            for (mv::Node* n : list->get_children())
                if (auto* c = dynamic_cast<mv::Control*>(n)) c->release_focus();
        set_shown(get_node("%Settingsmenu"), false, "closeactionmenu");
    }
}

void HUD::toggleUI() {
    UIon = !UIon;
    // The layer is shrunk to a hundredth and not hidden, so visibility flags read elsewhere, such
    // as those in input, keep their values.
    set_scale(UIon ? Vector2(1, 1) : Vector2(0.01, 0.01));
}

void HUD::buildmenu(bool onoff) {
    // Folds or opens the bar without changing EditorMode. clearbottom follows along, since it
    // reads the visibility of this node.
    set_shown(get_node("%bottomline"), onoff, "buildmenu");
    if (auto* l = part<mv::Label>("%padeditorlabel")) l->set_text(onoff ? "minimize" : "expand");
    show_picture(get_node("%togglebuild"), onoff ? "Icons/arrowU.png" : "Icons/arrowD.png", "buildmenu");
    if (onoff) set_node_visible(get_node("%togglebuild/JoypadUI/tooltip"), false);
}

// ----------------------------------------------------------------------------- edit mode

void HUD::toggleEditor() {
    GameState& gs = gamestate();
    if (gs.gamestatus == "flyingobject") return;
    if (gs.tutorialON && gs.tutosteps == 3) return;
    // The inventory status permits the call only to leave edit mode, never to enter it; a status
    // such as "photocam" is turned away.
    const bool allowed = gs.gamestatus == "game" || gs.gamestatus == "tutorial" || (gs.gamestatus == "inventory" && EditorMode);
    if (!allowed) return;
    play("clickmain");
    // A carried object has to be settled before the mode ends, so this path goes through the
    // coroutine and skips the code below.
    if (EditorMode && gs.objselected) {
        start(toggleeditor_conflict());
        return;
    }
    if (EditorMode) {
        editoroff();
        for (const char* p : {"%BottomMenu", "%FloorsnWalls", "%PondsnPlants"}) set_shown(get_node(p), false, "toggleEditor");
        joyactionactive = joyeditoractive = false;
        if (gs.joypadon) gs.padcursorON.emit();
        else openactionmenu();
        return;
    }
    editoron();
    resetbuildmenu();
    if (gs.joypadon) {
        joyactionactive = false;
        gs.padcursorON.emit();
        if (gs.tutorialON && gs.tutosteps == 22) {
            if (auto* tuto = dynamic_cast<ITutoEvents*>(get_node("/root/Game/UIpopups/Tutorial/TutoEvents"))) tuto->editorover();
        }
    }
}

mv::Task HUD::toggleeditor_conflict() {
    // The carried object is placed or sent back; edit mode ends through its editorOFF.
    gamestate().solveobjconflict();
    co_await mv::wait(0.1);
    if (!gamestate().joypadon && !ActionMenuOpen) openactionmenu();
}

void HUD::lockbutton(const char* path, bool locked) {
    if (auto* b = part<mv::BaseButton>(path)) {
        b->set_disabled(locked);
        set_node_visible(b->get_node("lock"), locked);
        // A locked button must give up the focus, or a pad player would be left on an entry that
        // does nothing.
        if (locked) b->release_focus();
    }
}

bool HUD::tutorialstep(int lo, int hi) const {
    const GameState& gs = gamestate();
    // Both ends are included: tutorialstep(0, 33) holds at step 33 and not at 34, and is false
    // whenever the tutorial is off.
    return gs.tutorialON && gs.tutosteps >= lo && gs.tutosteps <= hi;
}

void HUD::editoron() {
    GameState& gs = gamestate();
    // The HUD's flag and the one in GameState change together and before the calls below, so grids
    // and furniture reached from here meet the new mode.
    EditorMode = true;
    gs.editoron = true;
    for (const char* p : {"%actionbutton", "%TutoButton", "%OptionButton"}) set_shown(get_node(p), false, "editoron");
    for (const char* p : {"%Editorframe", "%BottomMenu", "%FloorsnWalls", "%PondsnPlants"}) set_shown(get_node(p), true, "editoron");
    // Floors and walls depend on the "building" tech. lockbutton is called with either outcome, so
    // a lock from an earlier visit is lifted once the tech is there.
    const bool building = mv::array_has(gs.tech, "building");
    lockbutton("%floors", !building);
    lockbutton("%walls", !building);
    // On phones the mini tutorial's second phase opens the wetland ("gowetlands").
    const bool wetlandshut = gs.satchelversion && !mv::array_has(gs.events, "gowetlands");
    lockbutton("%ponds", wetlandshut);
    lockbutton("%vegetation", wetlandshut);
    set_node_visible(get_node("%Achievements"), false);
    set_node_visible(get_node("%achievementpanel"), false);
    // Drops the waiting claim. GameClock::physics_process then sees no "name" and can put its
    // button away; editoroff emits checkobjectives so that the objectives are looked at again.
    gs.achievement.clear();
    // Tutorial steps 0 to 33 leave the world buttons alone; editoroff makes the same test before
    // it unlocks them.
    if (!tutorialstep(0, 33))
        for (const char* p : kWorldButtons) lockbutton(p, true);
    for (const char* p : {"%HarvestPanel", "%wetlandgrid", "%billabonggrid", "%mangrovegrid"}) set_node_visible(get_node(p), false);
    if (auto* l = part<mv::Label>("%padeditorlabel")) l->set_text("open");
    for (const auto& grid : gs.wetlandgrids)
        if (auto* g = dynamic_cast<GridSystem*>(grid.get())) g->showgrid();
    if (mv::SceneTree* tree = get_tree())
        for (mv::Node* n : tree->get_nodes_in_group("frogfurniture"))
            if (auto* p = dynamic_cast<IPlaceable*>(n)) p->editorfrog();
    closeactionmenu();
    // With a pad the bar starts folded and the toggle is offered; without one it starts open and
    // the toggle is hidden.
    if (gs.joypadon) {
        set_shown(get_node("%actionbutton"), false, "editoron");
        buildmenu(false);
        set_shown(get_node("%togglebuild"), true, "editoron");
    } else {
        buildmenu(true);
        set_shown(get_node("%togglebuild"), false, "editoron");
    }
}

void HUD::editoroff() {
    GameState& gs = gamestate();
    EditorMode = false;
    gs.editoron = false;
    set_shown(get_node("%Editorframe"), false, "editoroff");
    for (const char* p : {"%TutoButton", "%OptionButton", "%actionbutton"}) set_shown(get_node(p), true, "editoroff");
    mv::SceneTree* tree = get_tree();
    if (tree)
        for (mv::Node* n : tree->get_nodes_in_group("frogfurniture"))
            if (auto* p = dynamic_cast<IPlaceable*>(n)) p->editorfrog();
    closeinventory();
    if (auto* pic = part<mv::TextureRect>("%EditorButton/Margins/VBox/TextureRect")) {
        pic->set_texture(mv::Texture::load(editorclose));
        pic->set_modulate(mv::Color(1, 1, 1, 1));
    }
    if (!tutorialstep(0, 33))
        for (const char* p : kWorldButtons) lockbutton(p, false);
    if (auto* b = part<mv::Control>("%EditorButton")) b->release_focus();
    if (gs.joypadon) buildmenu(false);
    else if (!ActionMenuOpen) openactionmenu();
    set_shown(get_node("%BottomMenu"), false, "editoroff");
    // The category is forgotten and both category buttons return, so the next visit does not start
    // inside the last one chosen.
    currentcategory.clear();
    set_shown(get_node("%ponds"), true, "editoroff");
    set_shown(get_node("%vegetation"), true, "editoroff");
    set_shown(get_node("%HarvestPanel"), true, "editoroff");
    showzonecolumn();
    for (const auto& grid : gs.wetlandgrids)
        if (auto* g = dynamic_cast<GridSystem*>(grid.get())) g->hidegrid();
    if (tree)
        for (mv::Node* n : tree->get_nodes_in_group("object"))
            if (auto* p = dynamic_cast<IPlaceable*>(n)) p->objectunselected();
    gs.cameradrag.emit(false);
    if (hooks().os_name() != "NX") mv::Input::set_default_cursor_shape(mv::CursorShape::Arrow);
    // Objectives were set aside by editoron, so a new check is asked for here. The save comes
    // last, after the flags, panels and selections have been put back.
    gs.checkobjectives.emit();
    gs.savegame();
}

// ------------------------------------------------------------------------- click catcher

void HUD::screenclickerON() {
    if (auto* c = part<mv::Control>("screenclicker")) {
        move_child(c, -1);  // above every panel of the HUD
        c->show();
        // Stop makes the catcher keep clicks from the panels beneath; its handler in ready turns a
        // left press into screenclicked. The settings buttons stay hidden until screenclickerOFF.
        c->set_mouse_filter(mv::MouseFilter::Stop);
    }
    settingsmenu(false);
}

void HUD::screenclickerOFF() {
    if (auto* c = part<mv::Control>("screenclicker")) {
        // Visibility and mouse filter are both undone. The catcher stays the last child, which has
        // no effect while it is hidden.
        c->hide();
        c->set_mouse_filter(mv::MouseFilter::Ignore);
    }
    settingsmenu(true);
}

}  // namespace miravel
