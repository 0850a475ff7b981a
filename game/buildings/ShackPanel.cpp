/*
 * Drives the shack's full-screen panel with its info, tech and helpers tabs, and builds the scene
 * trees it runs on. ready loads the tech tables, wires the buttons and fills the tabs; sidebar
 * then switches which one is visible. A press on a tech slot goes through techpopup, which
 * remembers the item, to techtree_purchase_pressed, which pays, records the tech and rebuilds the
 * slots. The methods reach their nodes by the names given in the scene builders at the end, so
 * both sides must change together. close_task fades out, saves and hands control back to the game.
 */
#include "game/buildings/ShackPanel.h"

#include <algorithm>

#include "engine/core/AnimationPlayer.h"
#include "engine/core/Console.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneTree.h"
#include "engine/core/Tween.h"
#include "engine/input/Input.h"
#include "engine/io/Translation.h"
#include "engine/platform/OS.h"
#include "engine/ui/Containers.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Range.h"
#include "engine/ui/TextureRect.h"
#include "game/buildings/ShackBuilding.h"
#include "game/core/AudioEngine.h"
#include "game/core/GameState.h"
#include "game/core/Placeable.h"
#include "game/hud/NoticeStyle.h"
#include "game/story/Permatutorial.h"
#include "game/story/StoryStyle.h"
#include "game/zones/Economix.h"

namespace miravel {

namespace ss = story_style;

namespace {

// The window the panel is drawn for.
const mv::Vector2 kDesign(1280, 720);

std::string tr(const std::string& key) { return mv::translations().tr(key); }

const mv::Color kBright(1, 1, 1, 1);
const mv::Color kDim(0.7, 0.7, 0.7, 1);

// The slot's `filter` panel lays this colour over it. The fourth number is the opacity, so a
// locked slot is covered at 0.4 and the others at 0.2; an unknown state gets the plain grey of the
// last line.
mv::Color veil(const std::string& state) {
    if (state == "locked") return {1, 0.7, 0.7, 0.4};
    if (state == "owned") return {0.5, 1, 0.5, 0.2};
    if (state == "tutorial") return {0.9, 0.9, 0.9, 0.2};
    return {0.7, 0.7, 0.7, 0.2};
}

template <class T>
T* at(const mv::Node* n, const std::string& path) {
    return n->get_node_as<T>(path);
}

// Does nothing when the label is absent, so callers can write to optional parts without a test.
void settext(const mv::Node* n, const std::string& path, const std::string& text) {
    if (auto* l = at<mv::Label>(n, path)) l->set_text(text);
}

}  // namespace

// ---------------------------------------------------------------- techslot

TechSlot::TechSlot(std::string name) : mv::Button(std::move(name)) {}

// The joypad icon's texture is chosen once here, so a later change of the padAB setting shows when
// the slots are next made. A padAB of "BA" takes the NObutton picture, anything else OKbutton.
void TechSlot::ready() {
    if (auto* icon = at<mv::TextureRect>(this, "JoypadIcon"); icon && gamestate().joypadon) {
        const std::string padAB = gamestate().settings["padAB"].as_string();
        icon->set_texture(mv::Texture::load(padAB == "BA" ? gamestate().NObutton : gamestate().OKbutton));
    }
    focus_entered.connect(this, [this] {
        if (!gamestate().joypadon || is_disabled()) return;
        if (auto* a = at<mv::AnimationPlayer>(this, "AnimationPlayer")) a->play("pulse");
        if (auto* i = at<mv::CanvasItem>(this, "JoypadIcon")) i->show();
    });
    focus_exited.connect(this, [this] {
        if (!gamestate().joypadon || is_disabled()) return;
        if (auto* a = at<mv::AnimationPlayer>(this, "AnimationPlayer")) {
            // RESET writes scale 1 and full colour, so the slot does not keep a size from the
            // middle of the pulse.
            a->stop();
            a->play("RESET");
        }
        if (auto* i = at<mv::CanvasItem>(this, "JoypadIcon")) i->hide();
    });
    // Scaling happens about the pivot: half of 128 by 104 is (64, 52), so the pulse grows from the
    // middle of the slot.
    set_pivot_offset(get_custom_minimum_size() / 2.0);
}

// Turns a TechLook into the visible slot. createtechspots calls it on a freshly made slot, which
// is why nothing here stops an animation left from an earlier look.
void TechSlot::apply(const TechEntry& e, const TechLook& l) {
    techid = e.name;
    look = l;
    if (auto* p = at<mv::TextureRect>(this, "VBox/picture")) p->set_texture(mv::Texture::load(l.picture));
    settext(this, "VBox/name", l.hidename ? "" : techname(e.name));
    if (auto* data = at<mv::CanvasItem>(this, "VBox/data")) data->set_visible(l.pricerow);
    // An owned slot swaps coin, price and CO2 figure for the check mark. An unowned one with a
    // cocapture of 12 reads "CO2 12"; with 0 the text stays empty.
    const bool owned = l.state == "owned";
    if (auto* check = at<mv::CanvasItem>(this, "VBox/data/check")) check->set_visible(owned);
    if (auto* coin = at<mv::CanvasItem>(this, "VBox/data/coin")) coin->set_visible(!owned);
    settext(this, "VBox/data/price", owned ? "" : l.price);
    settext(this, "VBox/data/co2", !owned && e.cocapture > 0 ? "CO2 " + std::to_string(e.cocapture) : "");
    if (auto* f = at<mv::Panel>(this, "filter")) {
        f->set_style(mv::StyleBox::flat(veil(l.state), 10));
    }
    // l.lock chooses the lock: 0 shows the plain padlock, a positive number shows the lock with
    // that level written on it, and a negative one shows neither.
    if (auto* lock = at<mv::CanvasItem>(this, "lock")) lock->set_visible(l.lock == 0);
    if (auto* lv = at<mv::CanvasItem>(this, "levellock")) lv->set_visible(l.lock > 0);
    settext(this, "levellock/level", l.lock > 0 ? std::to_string(l.lock) : "");
    if (auto* arrow = at<mv::CanvasItem>(this, "arrow")) arrow->set_visible(l.chain && !owned);
    set_disabled(!l.enabled);
    set_mouse_filter(l.mouse ? mv::MouseFilter::Stop : mv::MouseFilter::Ignore);
    if (auto* a = at<mv::AnimationPlayer>(this, "AnimationPlayer")) {
        if (l.pulse) a->play("pulse");
        else if (l.blink) a->play("blink");
    }
}

// ---------------------------------------------------------------- panel

ShackPanel::ShackPanel(std::string name) : mv::Control(std::move(name)) {}

// The order matters: the tables and the helper list are filled before populatehelpers and
// populatetechtree read them. Entering also takes over the game: the status becomes "wetlandshack"
// and the game's UI is disabled, and close_task undoes both.
void ShackPanel::ready() {
    GameState& gs = gamestate();
    if (mv::OS::get_name() == "NX") gs.switchboost(false);
    if (has_audioengine()) audioengine().play("closepanel");
    gs.gamestatus = "wetlandshack";
    gs.disableUI();
    gs.popupcollect.connect(this, [this](const std::string& p, int64_t n) { popupcollect(p, n); });
    set_modulate(mv::Color(1, 1, 1, 0));
    mv::create_tween(this)->tween_property(this, "modulate:a", 1.0, kFadeIn);

    ponds = pondtech();
    prods = prodtech();
    builds = buildtech();
    // A pond entry takes its figure from the item data in any case, while a production entry whose
    // item has no cocapture keeps the value from its table. The slots show these numbers, so they
    // must be in place first.
    for (TechEntry& e : ponds) e.cocapture = gs.getItemData(e.name)["cocapture"].as_int();
    for (TechEntry& e : prods) {
        const mv::Dictionary item = gs.getItemData(e.name);
        if (item.has("cocapture")) e.cocapture = item["cocapture"].as_int();
    }
    helpers = HelperPanel::helpers_of("home");

    auto wire = [this](const char* path, auto fn) {
        if (auto* b = at<mv::BaseButton>(this, path)) b->pressed.connect(this, fn);
    };
    wire("%infobutton", [this] { sidebar("info"); });
    wire("%techbutton", [this] { sidebar("tech"); });
    wire("%assistantbutton", [this] { sidebar("assistant"); });
    wire("%CloseButton", [this] { _on_CloseButton_pressed(); });
    wire("%HelpButton", [this] { HelpButton_pressed(); });
    wire("%canceltech", [this] { techtree_cancel_pressed(); });
    wire("%purchasetech", [this] {
        // popupitem_ is emptied by a cancel or a purchase, so a second press while the popup goes
        // away buys nothing.
        if (!popupitem_.empty()) techtree_purchase_pressed(popupitem_, popuptable_);
    });
    // A press on a box of figures explains it.
    const std::pair<const char*, const char*> tips[] = {{"%insectsbox", "%tip_insects"}, {"%biodivbox", "%tip_biodiv"},
                                                        {"%co2box", "%tip_co2"},        {"%scorebox", "%tip_score"},
                                                        {"%pondrow", "%tip_pondtech"},  {"%prodrow", "%tip_prodtech"}};
    // The boxes take presses because their scene builders set the mouse filter to Stop; box()
    // alone would ignore them. A box whose tooltip is absent passes null, which opentooltip
    // refuses.
    for (auto& [box, tip] : tips)
        if (auto* b = at<mv::Control>(this, box)) {
            auto* t = at<mv::Control>(this, tip);
            b->gui_input_signal.connect(this, [this, t](const mv::InputEvent& ev) {
                if (notice::left_press(ev)) opentooltip(t);
            });
            // A press on the tooltip's paper closes it.
            if (auto* patch = t ? at<mv::Control>(t, "NinePatch") : nullptr)
                patch->gui_input_signal.connect(this, [this, t](const mv::InputEvent& ev) { closetooltip(ev, t); });
        }

    updatecounts();
    populatehelpers();
    populatetechtree();
    // Info is the tab the scene shows at first (the Tech and Assistant boxes start hidden), so its
    // button is lit here without going through sidebar.
    if (auto* b = at<mv::CanvasItem>(this, "%infobutton")) b->set_modulate(kBright);
    for (const char* p : {"%techbutton", "%assistantbutton"})
        if (auto* b = at<mv::CanvasItem>(this, p)) b->set_modulate(kDim);

    // The close button is hidden at step 17, and input() tests its visibility, so the joypad
    // cannot close the panel either.
    if (gs.tutorialON && gs.tutosteps == 17) {
        if (auto* c = at<mv::CanvasItem>(this, "%CloseButton")) c->hide();
    } else if (!mv::array_has(gs.tutorial, "helperstuto") && mv::array_has(gs.tech, "Dylan")) {
        // The classic tutorial's helpers tip; it never runs in this build, so the flag alone.
        gs.tutorial.push_back("helperstuto");
    }
    if (gs.satchelversion && !mv::array_has(gs.tutorial, "shacktuto")) {
        // The flag is stored before the book opens, so the book comes up by itself on one visit
        // and through the help button after that.
        gs.tutorial.push_back("shacktuto");
        HelpButton_pressed();
    }
    // Once, on phones: an arrow shows the way to the tech tab.
    if (gs.satchelversion && !mv::array_has(gs.tutorial, "techtree")) {
        gs.tutorial.push_back("techtree");
        if (auto* a = at<mv::CanvasItem>(this, "%arrow")) a->show();
        if (auto* p = at<mv::AnimationPlayer>(this, "AnimationPlayer")) p->play("arrowpulse");
    }
    _on_viewport_resized();
    resized.connect(this, [this] { _on_viewport_resized(); });
    set_physics_process(true);
}

void ShackPanel::_on_viewport_resized() {
    // The body is laid out on the design window and scaled to the real one about its middle.
    if (auto* body = at<mv::Control>(this, "Center")) {
        const mv::Vector2 s = mv::OS::get_name() == "NX" ? mv::Vector2(1, 1) : gamestate().getstretchvec();
        body->set_size(kDesign);
        body->set_pivot_offset(kDesign / 2.0);
        // In a 1600 by 900 panel the body goes to ((1600 - 1280) / 2, (900 - 720) / 2) = (160,
        // 90). The pivot at (640, 360) makes it scale from its middle, so it stays centred.
        body->set_position((get_size() - kDesign) / 2.0);
        body->set_scale(s);
    }
    if (mv::OS::get_name() == "NX") return;
    for (const char* part : {"%techpopup", "%collectpopup", "%message"})
        if (auto* c = at<mv::Control>(this, part)) notice::stretch(*c);
}

// Level and money are rewritten on each physics tick, so a purchase or a reward shows without a
// refresh call.
void ShackPanel::physics_process(double) {
    const GameState& gs = gamestate();
    settext(this, "%level", tr("Lvl ") + std::to_string(gs.level));
    settext(this, "%money", std::to_string(gs.money));
}

void ShackPanel::input(const mv::InputEvent& ev) {
    const GameState& gs = gamestate();
    // An open dialogue or help book blocks the joypad here, so its buttons do not switch tabs
    // behind it.
    if (!gs.joypadon || gs.gamestatus == "dialog" || get_node("Permatutorial")) return;
    if (notice::action_pressed(ev, "padB")) {
        // While the selected helper's panel is choosing bugs, padB is left alone and does not
        // close the shack. The bounds test comes first because selectedhelper is an index into
        // helpermenu, which may be empty.
        const bool choosing = currenttab == "helpers" && selectedhelper < static_cast<int>(helpermenu.size()) &&
                              helpermenu[selectedhelper]->selectingbugs;
        auto* close = at<mv::CanvasItem>(this, "%CloseButton");
        if (!choosing && close && close->is_visible()) _on_CloseButton_pressed();
    } else if (currenttab == "helpers" && (notice::action_pressed(ev, "pad_left") || notice::action_pressed(ev, "lstick_left"))) {
        // The selection moves between places 0 and 1 and stops at either end: left on 0 stays on 0
        // and marks it again.
        if (selectedhelper == 1) selectedhelper = 0;
        activatehelperpanel();
    } else if (currenttab == "helpers" && (notice::action_pressed(ev, "pad_right") || notice::action_pressed(ev, "lstick_right"))) {
        if (selectedhelper == 0) selectedhelper = 1;
        activatehelperpanel();
    } else if (notice::action_pressed(ev, "padR")) {
        // padR steps from info to tech to assistant, and padL steps back. At the last tab the same
        // choice is sent again, and sidebar drops it.
        sidebar(currenttab == "info" ? "tech" : "assistant");
    } else if (notice::action_pressed(ev, "padL")) {
        sidebar(currenttab == "helpers" ? "tech" : "info");
    }
}

// The button's word "assistant" becomes the tab name "helpers", the value that input() compares.
// Refusals come in two kinds: during a dialogue or at tutorial step 17 nothing happens at all,
// while earlier than step 19 of the tutorial the click sounds but tech and helpers stay shut.
void ShackPanel::sidebar(const std::string& choice) {
    const GameState& gs = gamestate();
    if (gs.gamestatus == "dialog" || (gs.tutorialON && gs.tutosteps == 17)) return;
    if (has_audioengine()) audioengine().play("clickmain");
    if (choice != "info" && gs.tutorialON && gs.tutosteps < 19) return;
    const std::string tab = choice == "assistant" ? "helpers" : choice;
    // Staying on the same tab keeps the helper selection, which would otherwise return to 0.
    if (tab == currenttab) return;
    const std::pair<const char*, const char*> tabs[] = {
        {"info", "%infobutton"}, {"tech", "%techbutton"}, {"helpers", "%assistantbutton"}};
    const std::pair<const char*, const char*> boxes[] = {
        {"info", "%Info"}, {"tech", "%Tech"}, {"helpers", "%Assistant"}};
    for (auto& [t, p] : tabs)
        if (auto* b = at<mv::CanvasItem>(this, p)) b->set_modulate(tab == t ? kBright : kDim);
    for (auto& [t, p] : boxes)
        if (auto* c = at<mv::CanvasItem>(this, p)) c->set_visible(tab == t);
    currenttab = tab;
    if (tab == "tech") {
        // Going to tech drops the helpers' joypad highlight; going to helpers with a joypad starts
        // again at the first panel.
        activatehelperpanel(false);
        if (auto* a = at<mv::CanvasItem>(this, "%arrow")) a->hide();
    } else if (tab == "helpers" && gs.joypadon) {
        selectedhelper = 0;
        activatehelperpanel();
    }
}

// Fills the info tab from the economy and the game state as they are at the call. Without an
// economix the four vegetation rows read 0 instead of being skipped.
void ShackPanel::updatecounts() {
    const GameState& gs = gamestate();
    const char* kinds[] = {"ponds", "berries", "reeds", "cattails"};
    int64_t values[4] = {};
    for (int k = 0; k < 4; ++k) {
        double co2 = 0;
        if (has_economix()) {
            values[k] = economix().vegetation[kinds[k]].as_int();
            co2 = economix().COperveg[kinds[k]].as_float();
        }
        // The row names come from vegrow, which builds "veg_ponds" and so on from the same words;
        // a new kind needs its row there and a larger array here.
        const std::string row = std::string("%veg_") + kinds[k];
        settext(this, row + "/value", std::to_string(values[k]));
        settext(this, row + "/co2", std::to_string(static_cast<int64_t>(co2)) + " " + tr("tons"));
    }
    // Ties share the mark: 3, 5, 5 and 0 mark the two fives. When nothing stands the best is 0,
    // and the second test keeps the marks hidden.
    const int64_t best = *std::max_element(values, values + 4);
    for (int k = 0; k < 4; ++k)
        if (auto* ok = at<mv::CanvasItem>(this, std::string("%veg_") + kinds[k] + "/OK"))
            ok->set_visible(values[k] == best && values[k] > 0);
    // The 0.1 keeps the division defined when production is 0. It also lowers the result slightly:
    // 50 captured of 200 produced gives 5000 / 200.1 = 24.98, cut to 24. Capturing more than is
    // produced stops at 100.
    const int percent = std::min(100, static_cast<int>(gs.COcapture * 100 / (gs.COproduction + 0.1)));
    if (auto* g = at<mv::ProgressBar>(this, "%COgauge")) g->set_value(percent);
    settext(this, "%COcapture", std::to_string(gs.COcapture) + " " + tr("tons") + " = " + std::to_string(percent) + "%");
    settext(this, "%COproduction", std::to_string(gs.COproduction) + " " + tr("tons"));
    // The limits belong to the lower picture: 40 gives balance1, 41 and 80 give balance2, 81 gives
    // balance3.
    const int n = gs.biodiv <= 40 ? 1 : gs.biodiv <= 80 ? 2 : 3;
    if (auto* b = at<mv::TextureRect>(this, "%balance"))
        b->set_texture(mv::Texture::load("Wetlands/Buildings/Shack/images/balance" + std::to_string(n) + ".png"));
    if (auto* g = at<mv::ProgressBar>(this, "%biodivgauge")) g->set_value(gs.biodiv);
    if (auto* g = at<mv::ProgressBar>(this, "%scorebar")) g->set_value(gs.bioscore);
    for (const char* insect : {"fly", "caterpillar", "beetle", "dragonfly"})
        settext(this, std::string("%mix_") + insect, std::to_string(gs.insectmix[insect].as_int()) + "%");
}

void ShackPanel::populatehelpers() {
    GameState& gs = gamestate();
    mv::Node* row = get_node("%helperrow");
    if (!row) return;
    // queue_free leaves the old panels in the row until the engine frees them, so helpermenu is
    // cleared at once to drop its pointers to them.
    for (mv::Node* c : row->get_children()) c->queue_free();
    helpermenu.clear();
    std::vector<HelperInfo> hired;
    for (const HelperInfo& h : helpers)
        if (mv::array_has(gs.tech, h.name)) hired.push_back(h);
    for (const HelperInfo& h : hired) {
        bool has = false;
        // A helper just hired has no record yet. It gets one with stamp 0 and "nothing" as its
        // work, which jobdone reads as no job; helpers that have a record keep their running job.
        for (const mv::Variant& r : gs.helpers) has = has || r["name"].as_string() == h.name;
        if (!has) gs.helpers.push_back(mv::Dictionary{{"name", h.name}, {"timestamp", int64_t(0)}, {"workingon", "nothing"}});
    }
    auto add = [&](const HelperInfo& info, bool empty) {
        auto made = mv::SceneRegistry::make(HelperPanel::kHome.scene);
        auto* panel = dynamic_cast<HelperPanel*>(made.get());
        if (!panel) return;
        row->add_child(std::move(made));
        panel->helperinfo = info;
        if (empty) {
            for (const char* p : {"VBox/BottomBox", "VBox/TopBox/HBox/VBox/Costbox", "VBox/jobline", "%worktime", "%prodmenu"})
                if (auto* c = at<mv::CanvasItem>(panel, p)) c->hide();
        }
        // Called last, so that setup finds helperinfo filled and the panel already in the row.
        panel->setup();
        helpermenu.push_back(panel);
    };
    for (const HelperInfo& h : hired) add(h, false);
    while (helpermenu.size() < 2) add(HelperPanel::empty_slot(), true);
}

// Clears the highlight and joypad state of the panels first, so at most one is active afterwards.
// With false it stops there, which sidebar uses when the player goes to the tech tab.
void ShackPanel::activatehelperpanel(bool activate) {
    for (HelperPanel* p : helpermenu) {
        p->set_modulate(kBright);
        p->disactivatejoy();
    }
    if (activate && selectedhelper < static_cast<int>(helpermenu.size())) {
        helpermenu[selectedhelper]->set_modulate(mv::Color(0.8, 1, 0.8, 1));
        helpermenu[selectedhelper]->activatejoy();
    }
}

bool ShackPanel::checkifstuck() const {
    const GameState& gs = gamestate();
    // The qualified name picks the free function; inside the class the plain name finds this
    // member.
    return miravel::checkifstuck(gs.homeobj, gs.money);
}

// The three grids are rebuilt together, because the stuck state given to each depends on the
// money, which a purchase in any one of them can change.
void ShackPanel::populatetechtree() {
    createtechspots("%pondgrid", ponds, pondbuttons);
    createtechspots("%prodgrid", prods, prodbuttons);
    createtechspots("%buildgrid", builds, buildbuttons);
}

void ShackPanel::createtechspots(const std::string& grid, std::vector<TechEntry>& table, std::vector<TechSlot*>& out) {
    mv::Node* g = get_node(grid);
    if (!g) return;
    // A copy of the list is needed, since removing children changes the one being walked. The old
    // slots are freed at once, so a rebuild must not be run from a slot's own press.
    const std::vector<mv::Node*> old(g->get_children().begin(), g->get_children().end());
    for (mv::Node* c : old) g->remove_and_free(c);
    out.clear();
    const TechContext ctx = TechContext::now(checkifstuck());
    for (size_t i = 0; i < table.size(); ++i) {
        auto made = mv::SceneRegistry::make(TechSlot::kScene);
        auto* slot = dynamic_cast<TechSlot*>(made.get());
        if (!slot) return;
        made->set_name(table[i].name);
        g->add_child(std::move(made));
        const TechLook look = techlook(table, i, ctx);
        slot->apply(table[i], look);
        if (look.opens) {
            // The id is copied because the lambda outlives the loop. The table is captured by
            // reference, which holds because ponds, prods and builds are members of the panel that
            // owns the slot; a local vector must not be passed in.
            const std::string id = table[i].name;
            slot->pressed.connect(this, [this, id, &table, slot] { techpopup(id, &table, slot); });
        }
        out.push_back(slot);
    }
}

// Fills the popup from the table entry and remembers which entry it shows. An unknown name leaves
// the popup's contents and popupitem_ untouched.
void ShackPanel::techpopup(const std::string& itemname, std::vector<TechEntry>* techarray, TechSlot* bttn) {
    if (!techarray || (bttn && bttn->is_disabled())) return;
    if (has_audioengine()) audioengine().play("clickmain");
    auto it = std::find_if(techarray->begin(), techarray->end(), [&](const TechEntry& e) { return e.name == itemname; });
    if (it == techarray->end()) return;
    const TechEntry& e = *it;
    settext(this, "%popupname", techname(e.name));
    if (auto* p = at<mv::TextureRect>(this, "%popuppicture")) p->set_texture(mv::Texture::load(e.tex));
    if (auto* row = at<mv::CanvasItem>(this, "%popupco2")) row->set_visible(e.cocapture > 0);
    settext(this, "%popupco2/value", std::to_string(e.cocapture) + " " + tr("tons"));
    // This label does not translate itself, unlike popupname, so the text goes through tr; an
    // entry without text skips the lookup.
    settext(this, "%popuptext", e.text.empty() ? "" : tr(e.text));
    // Nettles cost nothing while the player is stuck. The purchase works the price out again, so
    // the figure shown and the sum taken follow the same rule.
    settext(this, "%popupprice", e.name == "nettles" && checkifstuck() ? "0" : std::to_string(e.cost));
    // The purchase button reads these two fields, so it buys the entry that was shown last. The
    // table pointer stays good because the tables are members of the panel.
    popupitem_ = itemname;
    popuptable_ = techarray;
    start(popup_task());
}

mv::Task ShackPanel::popup_task() {
    auto* popup = at<mv::Control>(this, "%techpopup");
    if (!popup) co_return;
    auto* body = at<mv::Control>(popup, "Body");
    if (body) {
        body->set_pivot_offset(body->get_size() / 2.0);
        // Scaled to nothing first and shown on the next frame, so the popup does not flash at full
        // size before it grows.
        body->set_scale({0, 0});
    }
    co_await mv::next_frame();
    popup->show();
    if (body) mv::create_tween(this)->tween_property(body, "scale", mv::Vector2(1, 1), 0.2);
}

void ShackPanel::techtree_cancel_pressed() {
    if (has_audioengine()) audioengine().play("closepanel");
    popupitem_.clear();
    if (auto* popup = at<mv::Control>(this, "%techpopup")) popup->hide();
}

// Buys in a fixed order: find the entry, judge the stuck state, settle the price, then test the
// money. A purchase rebuilds the slots and has the producers check their conditions again through
// techcheck; a refusal changes neither money nor tech.
void ShackPanel::techtree_purchase_pressed(const std::string& itemname, std::vector<TechEntry>* techarray) {
    GameState& gs = gamestate();
    if (!techarray) return;
    auto it = std::find_if(techarray->begin(), techarray->end(), [&](const TechEntry& e) { return e.name == itemname; });
    if (it == techarray->end()) return;
    TechEntry& e = *it;
    // Judged before the money is taken: the purchase itself may leave the player stuck.
    const bool stuck = checkifstuck();
    // Written into the table itself, so the entry stays free until a new panel loads its tables in
    // ready.
    if (e.name == "nettles" && stuck) e.cost = 0;
    auto* popup = at<mv::Control>(this, "%techpopup");
    // itemname may be a reference to popupitem_ (the purchase button passes that very string), so
    // it can be empty from here on. The code below goes by e.name.
    popupitem_.clear();
    // Having exactly the price is enough: 50 coins buy an entry of 50 and leave 0.
    if (gs.money >= e.cost) {
        gs.report_money_change("decrease", e.cost, "buy_tech", "wetlands_shop");
        gs.money -= e.cost;
        gs.tech.push_back(e.name);
        if (e.name == "nettles" && !stuck) gs.storage["nettle"] = int64_t(0);
        if (popup) popup->hide();
        populatetechtree();
        popupmessage(tr("tech-purchased"));
        if (has_audioengine()) audioengine().play("purchaseconfirm");
        techcheck();
    } else {
        if (popup) popup->hide();
        popupmessage(tr("need-money"));
    }
    // Runs on both outcomes and brings back the button that ready hides at tutorial step 17.
    if (auto* c = at<mv::CanvasItem>(this, "%CloseButton")) c->show();
}

void ShackPanel::techcheck() {
    mv::SceneTree* tree = get_tree();
    if (!tree) return;
    // An object without a producer gives null from the cast and is passed over.
    for (mv::Node* n : tree->get_nodes_in_group("object"))
        if (auto* sp = dynamic_cast<ISingleProd*>(n->get_node("singleprod"))) sp->checkprodconditions();
}

void ShackPanel::popupmessage(const std::string& message) { start(message_task(message)); }

// The text is taken by value, because the coroutine goes on after the caller's string is gone.
// Each call raises messages_ and keeps its own number; after a wait, a different count means that
// a newer message owns the box, and the older one leaves it alone. Of two messages 0.5 seconds
// apart, the second stays up for its full 1.2 seconds, while the first ends at its check.
mv::Task ShackPanel::message_task(std::string message) {
    auto* box = at<mv::Control>(this, "%message");
    if (!box) co_return;
    const int mine = ++messages_;
    settext(box, "paper/text", message);
    box->set_pivot_offset(box->get_size() / 2.0);
    box->set_scale({0, 0});
    box->show();
    mv::create_tween(this)->tween_property(box, "scale", mv::Vector2(1, 1), 0.2);
    co_await mv::wait(1.2);
    if (mine != messages_) co_return;  // a later message holds the box
    mv::create_tween(this)->tween_property(box, "scale", mv::Vector2(0, 0), 0.2);
    co_await mv::wait(0.2);
    // Asked again, since a message may have arrived during the shrinking.
    if (mine == messages_) box->hide();
}

void ShackPanel::opentooltip(mv::Control* obj) {
    if (!obj) return;
    GameState& gs = gamestate();
    // Opening one tooltip hides the previous one without a fade. Pressing the same box again keeps
    // its tooltip and restarts the fade from transparent.
    if (auto* last = currenttooltip.get(); last && last != obj) {
        last->hide();
        // Leaving a tooltip at step 18 moves the tutorial on to 19 once the "bioscore" flag is
        // set. closetooltip does the same, so either way of leaving counts; sidebar needs step 19
        // before it opens the other tabs.
        if (gs.tutosteps == 18 && mv::array_has(gs.tutorial, "bioscore")) gs.tutosteps = 19;
    }
    currenttooltip = mv::Ref<mv::Control>(obj);
    obj->set_modulate(mv::Color(1, 1, 1, 0));
    obj->show();
    mv::create_tween(this)->tween_property(obj, "modulate:a", 1.0, 0.3);
}

void ShackPanel::closetooltip(const mv::InputEvent& ev, mv::Control* obj) {
    if (!notice::left_press(ev) || !obj || !obj->is_visible()) return;
    start(fadetooltip(mv::Ref<mv::Control>(obj)));
    GameState& gs = gamestate();
    if (gs.tutosteps == 18 && mv::array_has(gs.tutorial, "bioscore")) gs.tutosteps = 19;
}

// Takes a Ref by value and asks it again after the wait, because the tooltip may be gone by then.
mv::Task ShackPanel::fadetooltip(mv::Ref<mv::Control> tip) {
    if (auto* t = tip.get()) mv::create_tween(this)->tween_property(t, "modulate:a", 0.0, 0.3);
    co_await mv::wait(0.3);
    if (auto* t = tip.get()) t->hide();
}

// Answers the game state's popupcollect signal. Nothing here shows or hides the popup: its Body is
// built transparent, and the "popup" animation brings it in and fades it out again.
void ShackPanel::popupcollect(const std::string& picture, int64_t count) {
    auto* pop = at<mv::Control>(this, "%collectpopup");
    if (!pop) return;
    if (auto* p = at<mv::TextureRect>(pop, "Body/picture")) p->set_texture(mv::Texture::load(picture));
    settext(pop, "Body/count", "x" + std::to_string(count));
    if (auto* a = at<mv::AnimationPlayer>(pop, "AnimationPlayer")) a->play("popup");
}

// Works as a toggle: an open book is closed, otherwise one is made if its scene is registered.
void ShackPanel::HelpButton_pressed() {
    if (mv::Node* book = find_child_containing("Permatutorial")) {
        book->queue_free();
        return;
    }
    auto made = mv::SceneRegistry::has("Tutorial/permatutorial") ? mv::SceneRegistry::make("Tutorial/permatutorial") : nullptr;
    if (!made) return;
    mv::Node* book = add_child(std::move(made));
    if (auto* bg = book->get_node_as<Permatutorial>("BG")) bg->directlink("bioscore");
}

void ShackPanel::_on_CloseButton_pressed() {
    // close_task waits before it frees the panel, so a second press could start it twice; the flag
    // lets one run through.
    if (closing_) return;
    closing_ = true;
    start(close_task());
}

mv::Task ShackPanel::close_task() {
    GameState& gs = gamestate();
    if (has_audioengine()) audioengine().play("closepanel");
    mv::create_tween(this)->tween_property(this, "modulate:a", 0.0, kFadeOut);
    // The panel keeps taking the mouse during the fade, so a click does not reach what lies behind
    // it.
    set_mouse_filter(mv::MouseFilter::Stop);
    co_await mv::wait(kFadeOut);
    if (!gs.joypadon) gs.openactionpanel.emit();
    // Brings the level up to date with what was bought: the grinder beside the shack is switched
    // on, and beehives and insect hotels check their conditions. Parents are matched by a part of
    // their name, so "Utilities" with a prefix or a number is found too.
    if (mv::SceneTree* tree = get_tree())
        if (mv::Node* ysort = tree->get_node("Game/Level/YSort"))
            for (mv::Node* c : ysort->get_children()) {
                if (c->name().find("Utilities") != std::string::npos) {
                    if (auto* shack = c->get_node_as<WetlandsShack>("Shack")) {
                        if (mv::array_has(gs.tech, "nettles")) shack->nettlegrinder();
                        if (gs.tutorialON)
                            if (auto* a = shack->get_node_as<mv::AnimationPlayer>("AnimationPlayer")) a->stop();
                    }
                } else if (c->name().find("Wetland") != std::string::npos) {
                    for (mv::Node* o : c->get_children())
                        if (o->name().find("beehive") != std::string::npos || o->name().find("insecthotel") != std::string::npos)
                            if (auto* sp = dynamic_cast<ISingleProd*>(o->get_node("singleprod"))) sp->checkprodconditions();
                }
            }
    gs.cameradrag.emit(false);
    if (mv::OS::get_name() != "NX") mv::Input::set_default_cursor_shape(mv::CursorShape::Arrow);
    // Saved while the status still says "wetlandshack"; "game" is set afterwards, the status
    // objectselected demands before it opens a building.
    gs.savegame();
    gs.enableUI();
    gs.gamestatus = "game";
    queue_free();
}

}  // namespace miravel

// ---------------------------------------------------------------- scenes

namespace miravel {

namespace {

using namespace mv;

// These labels ignore the mouse, so a press on a text reaches the box behind it, which is what
// opens a tooltip.
Spec<Label> ink(const char* name, int size, bool bold = false) {
    return node<Label>(name).set([size, bold](Label& l) {
        l.set_font_size(size);
        l.set_bold(bold);
        l.set_font_color(ss::kInk);
        l.set_mouse_filter(MouseFilter::Ignore);
    });
}

// For fixed texts: the label keeps the key and translates it itself. ink() alone serves texts
// written at run time, some of which are translated before they arrive.
Spec<Label> key(const char* name, const char* k, int size, bool bold = false) {
    return ink(name, size, bold).set([k](Label& l) {
        l.set_text(k);
        l.set_translate(true);
    });
}

// An empty path leaves the picture without a texture until code sets one, as apply and
// popupcollect do.
Spec<TextureRect> pic(const char* name, const std::string& path, Vector2 size) {
    return node<TextureRect>(name).set([path, size](TextureRect& r) {
        if (!path.empty()) r.set_texture(Texture::load(path));
        r.set_expand(true);
        r.set_stretch_mode(TextureRect::Stretch::KeepAspectCentered);
        r.set_custom_minimum_size(size);
        r.set_mouse_filter(MouseFilter::Ignore);
    });
}

Spec<ProgressBar> gauge(const char* name, Color fill, double width) {
    return node<ProgressBar>(name).unique().set([fill, width](ProgressBar& b) {
        b.set_min(0);
        b.set_max(100);
        b.set_fill_color(fill);
        b.set_custom_minimum_size({width, 20});
        b.set_percent_visible(true);
        b.set_mouse_filter(MouseFilter::Ignore);
    });
}

template <class T>
Spec<T> box(const char* name, double sep = 8) {
    // Ignores the mouse by default. Boxes that open a tooltip set Stop in a later set(), which has
    // to come after this one to win.
    return node<T>(name).set([sep](T& b) {
        b.set_separation(sep);
        b.set_mouse_filter(MouseFilter::Ignore);
    });
}

// One row of the vegetation table: its icon, its name, how much stands and what it captures.
NodeSpec vegrow(const char* kind, const char* icon, const char* label) {
    // The row is unique and its children are not: updatecounts reaches them as %veg_ponds/value,
    // so the rows can share the names value, co2 and OK. The minimum widths line the columns up
    // from row to row.
    return box<HBoxContainer>(("veg_" + std::string(kind)).c_str(), 10).unique().children(
        pic("icon", icon, {40, 40}), key("name", label, 18).set([](Label& l) { l.set_custom_minimum_size({150, 0}); }),
        ink("value", 20, true).set([](Label& l) { l.set_custom_minimum_size({50, 0}); }),
        ink("co2", 18).set([](Label& l) { l.set_custom_minimum_size({110, 0}); }),
        pic("OK", "Icons/check-small.png", {28, 28}));
}

NodeSpec mixlabel(const char* insect) {
    // The insect's name makes the picture path, the box name and the unique label, such as
    // mix_fly, that updatecounts writes.
    return box<VBoxContainer>(insect, 2).children(
        pic("icon", std::string("Wetlands/Insects/") + insect + "spot.png", {56, 48}),
        ink(("mix_" + std::string(insect)).c_str(), 18, true).unique().set([](Label& l) { l.set_h_align(TextAlign::Center); }));
}

Spec<PanelContainer> paperbox(const char* name, double margin = 18) {
    return node<PanelContainer>(name).set([margin](PanelContainer& p) {
        p.set_style(ss::paper(margin));
        p.set_mouse_filter(MouseFilter::Ignore);
    });
}

NodeSpec infotab() {
    // co2box, biodivbox, scorebox and insectsbox are set to Stop here and paired with their
    // tooltips in ready. Taking the Stop away from one leaves its tooltip without a way to open.
    return box<HBoxContainer>("Info", 24).unique().children(
        paperbox("vegetation").children(box<VBoxContainer>("rows", 12).children(
            key("title", "shack-vegetation", 22, true), vegrow("ponds", "UI/hud/ponds.png", "shack-ponds"),
            vegrow("berries", "Wetlands/Objects/Icontextures/berries-small.png", "berries"),
            vegrow("reeds", "Wetlands/Objects/Icontextures/reeds-small.png", "reeds"),
            vegrow("cattails", "Wetlands/Objects/Icontextures/cattails-small.png", "cattails"),
            box<VBoxContainer>("co2box", 8).unique().set([](VBoxContainer& v) { v.set_mouse_filter(MouseFilter::Stop); }).children(
                key("co2title", "shack-co2", 22, true), gauge("COgauge", ss::kLeaf, 380),
                box<HBoxContainer>("capture").children(key("l", "shack-captured", 18), ink("COcapture", 18, true).unique()),
                box<HBoxContainer>("production").children(key("l", "shack-produced", 18),
                                                          ink("COproduction", 18, true).unique())))),
        box<VBoxContainer>("right", 14).children(
            paperbox("biodiversity").unique().set([](PanelContainer& p) { p.set_mouse_filter(MouseFilter::Stop); }).children(box<VBoxContainer>("rows", 10).children(
                key("title", "shack-biodiversity", 22, true),
                box<HBoxContainer>("line", 16).children(
                    node<TextureRect>("balance").unique().set([](TextureRect& r) {
                        r.set_expand(true);
                        r.set_stretch_mode(TextureRect::Stretch::KeepAspectCentered);
                        r.set_custom_minimum_size({150, 110});
                        r.set_mouse_filter(MouseFilter::Ignore);
                    }),
                    box<VBoxContainer>("bars", 8).children(
                        box<VBoxContainer>("biodivbox", 4).unique().set([](VBoxContainer& v) { v.set_mouse_filter(MouseFilter::Stop); })
                            .children(key("b", "shack-balance", 16), gauge("biodivgauge", ss::kSun, 230)),
                        box<VBoxContainer>("scorebox", 4).unique().set([](VBoxContainer& v) { v.set_mouse_filter(MouseFilter::Stop); })
                            .children(key("s", "shack-score", 16), gauge("scorebar", ss::kLeaf, 230)))))),
            paperbox("insectsbox").unique().set([](PanelContainer& p) { p.set_mouse_filter(MouseFilter::Stop); }).children(box<VBoxContainer>("rows", 8).children(
                key("title", "shack-insects", 22, true),
                box<HBoxContainer>("mix", 22).children(mixlabel("fly"), mixlabel("caterpillar"), mixlabel("beetle"),
                                                       mixlabel("dragonfly"))))));
}

NodeSpec techrow(const char* title, const char* grid, int columns, const char* row) {
    // The title carries the row name and stops the mouse, because ready hangs the pond and
    // production tooltips on it. The outer box shares the grid's name but is not unique, so
    // %pondgrid finds the grid.
    return box<VBoxContainer>(grid, 4).children(
        key(row, title, 18, true).unique().set([](Label& l) { l.set_mouse_filter(MouseFilter::Stop); }),
        node<GridContainer>(grid).unique().set([columns](GridContainer& g) {
            g.set_columns(columns);
            g.set_h_separation(10);
            g.set_v_separation(8);
            g.set_mouse_filter(MouseFilter::Ignore);
        }));
}

NodeSpec techtab() {
    // Starts hidden, as the panel opens on info. Six columns of 128 with five gaps of 10 take 818
    // of the 940 the panel area gives; a seventh entry starts a second line.
    return box<VBoxContainer>("Tech", 6).unique().set([](VBoxContainer& v) { v.hide(); }).children(
        techrow("tech-ponds", "pondgrid", 6, "pondrow"), techrow("tech-production", "prodgrid", 6, "prodrow"),
        techrow("tech-building", "buildgrid", 6, "buildrow"));
}

NodeSpec techslot() {
    Animation pulse(0.8, true);
    pulse.add_value_track(".", "scale", {{0.0, Vector2(1, 1)}, {0.4, Vector2(1.08, 1.08)}, {0.8, Vector2(1, 1)}});
    Animation blink(1.0, true);
    blink.add_value_track(".", "modulate", {{0.0, Color(1, 1, 1, 1)}, {0.5, Color(1.0, 0.95, 0.7, 1)}, {1.0, Color(1, 1, 1, 1)}});
    // Covers both properties, because it has to undo pulse as well as blink.
    Animation reset(0.01);
    reset.add_value_track(".", "scale", {{0.0, Vector2(1, 1)}});
    reset.add_value_track(".", "modulate", {{0.0, Color(1, 1, 1, 1)}});
    return node<TechSlot>("Tech")
        .set([](TechSlot& b) {
            ss::list_button(b);
            // ready takes the pivot from this minimum size, and the icon positions below fit it:
            // the lock at 88 with a width of 34 ends at 122 of 128.
            b.set_custom_minimum_size({128, 104});
            b.set_focus_mode(FocusMode::All);
        })
        .children(
            node<Panel>("filter").set([](Panel& p) {
                p.set_anchors_and_offsets_preset(LayoutPreset::FullRect, PresetMode::MinSize, 3);
                p.set_mouse_filter(MouseFilter::Ignore);
            }),
            box<VBoxContainer>("VBox", 1).set([](VBoxContainer& v) {
                v.set_anchors_and_offsets_preset(LayoutPreset::FullRect, PresetMode::MinSize, 4);
                v.set_alignment(BoxAlign::Center);
            }).children(pic("picture", "", {56, 50}), ink("name", 14, true).set([](Label& l) {
                            l.set_h_align(TextAlign::Center);
                            l.set_translate(true);
                        }),
                        box<HBoxContainer>("data", 3).set([](HBoxContainer& h) { h.set_alignment(BoxAlign::Center); })
                            .children(pic("coin", "Icons/coin-xs.png", {16, 16}), ink("price", 14, true),
                                      pic("check", "Icons/check-small.png", {20, 20}), ink("co2", 12))),
            pic("lock", "Icons/lock.png", {34, 34}).set([](TextureRect& r) {
                r.set_position({88, 4});
                r.hide();
            }),
            node<Control>("levellock").set([](Control& c) {
                c.set_position({80, 2});
                c.set_size({44, 44});
                c.set_mouse_filter(MouseFilter::Ignore);
                c.hide();
            }).children(pic("icon", "Icons/lock.png", {40, 40}), ink("level", 15, true).set([](Label& l) {
                l.set_position({14, 16});
                l.set_font_color(ss::kCream);
            })),
            pic("arrow", "Wetlands/Buildings/Shack/images/chain.png", {26, 26}).set([](TextureRect& r) {
                // Sticks out 10 to the left, the width of the gap between slots, so the chain
                // covers the join to the slot before it.
                r.set_position({-10, 38});
                r.hide();
            }),
            pic("JoypadIcon", "", {24, 24}).set([](TextureRect& r) {
                r.set_position({100, 76});
                r.hide();
            }),
            node<AnimationPlayer>("AnimationPlayer").animation("pulse", pulse).animation("blink", blink).animation("RESET", reset));
}

Spec<Button> tabbutton(const char* name, const char* k) {
    return node<Button>(name).unique().set([k](Button& b) {
        ss::sun_button(b);
        b.set_text(k);
        b.set_translate(true);
        b.set_font_size(18);
        b.set_custom_minimum_size({170, 56});
    });
}

// Takes a plain sign such as "?" and leaves translation off, where tabbutton takes a key.
Spec<Button> roundbutton(const char* name, const char* text) {
    return node<Button>(name).unique().set([text](Button& b) {
        ss::sun_button(b);
        b.set_text(text);
        b.set_font_size(22);
        b.set_bold(true);
        b.set_custom_minimum_size({48, 48});
    });
}

NodeSpec centred(const char* name, NodeSpec body) {
    return node<CenterContainer>(name).unique().set([](CenterContainer& c) {
        c.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        c.set_mouse_filter(MouseFilter::Ignore);
        c.hide();
    }).children(std::move(body));
}

// An explanation over the panel, closed by a press on its paper.
NodeSpec tooltip(const char* name, const char* text, Vector2 at) {
    // The outer control holds the place and the fade; the paper inside must be named NinePatch,
    // where ready connects the closing press. `at` is a position in the panel itself, outside the
    // Center body, so the scaling in _on_viewport_resized does not touch it.
    return node<Control>(name).unique().set([at](Control& c) {
        c.set_position(at);
        c.set_mouse_filter(MouseFilter::Ignore);
        c.hide();
    }).children(node<PanelContainer>("NinePatch").set([](PanelContainer& p) {
        p.set_style(ss::paper(16));
        p.set_mouse_filter(MouseFilter::Stop);
    }).children(ink("text", 17).set([text](Label& l) {
        l.set_text(text);
        l.set_translate(true);
        l.set_autowrap(true);
        l.set_custom_minimum_size({380, 0});
    })));
}

NodeSpec shackpanel() {
    Animation pop(1.4);
    // The picture is fully visible after 0.15 seconds, held until 1.1 and gone at 1.4, while it
    // grows from 0.6 to full size in the first 0.2.
    pop.add_value_track("Body", "modulate:a", {{0.0, 0.0}, {0.15, 1.0}, {1.1, 1.0}, {1.4, 0.0}});
    pop.add_value_track("Body", "scale", {{0.0, Vector2(0.6, 0.6)}, {0.2, Vector2(1, 1)}, {1.4, Vector2(1, 1)}});
    Animation arrowpulse(0.8, true);
    // The path is written out from the panel's root, so renaming or moving Center, Body, Column,
    // Main or Sidebar breaks the arrow's pulse.
    arrowpulse.add_value_track("Center/Body/Column/Main/Sidebar/arrow", "modulate:a", {{0.0, 1.0}, {0.4, 0.4}, {0.8, 1.0}});
    return node<ShackPanel>("shackpanel")
        .set([](ShackPanel& p) { notice::fill(p, MouseFilter::Stop); })
        .children(
            node<Panel>("Shade").set([](Panel& p) { notice::shade(p); }),
            node<CenterContainer>("Center").set([](CenterContainer& c) {
                c.set_size(kDesign);
                c.set_mouse_filter(MouseFilter::Ignore);
            }).children(node<PanelContainer>("Body").set([](PanelContainer& p) {
                ss::paper_panel(p);
                // Leaves 50 at the sides and 40 above and below in the 1280 by 720 design window.
                // The sidebar's 170, the gap of 20 and the panel's 940 make 1130, which leaves 50
                // of the width for the paper's margins.
                p.set_custom_minimum_size({1180, 640});
            }).children(box<VBoxContainer>("Column", 10).children(
                box<HBoxContainer>("Top", 16).children(
                    pic("sign", "Zones/Buildings/wetlandshack.png", {64, 56}),
                    key("title", "shack-title", 28, true).set([](Label& l) { l.set_custom_minimum_size({560, 0}); }),
                    pic("star", "UI/hud/levelstar.png", {32, 32}), ink("level", 20, true).unique(),
                    pic("coin", "Icons/coin.png", {32, 32}),
                    ink("money", 20, true).unique().set([](Label& l) { l.set_custom_minimum_size({90, 0}); }),
                    roundbutton("HelpButton", "?"), roundbutton("CloseButton", "X")),
                box<HBoxContainer>("Main", 20).children(
                    box<VBoxContainer>("Sidebar", 12).children(tabbutton("infobutton", "shack-info"),
                                                               tabbutton("techbutton", "shack-tech"),
                                                               tabbutton("assistantbutton", "shack-helpers"),
                                                               pic("arrow", "UI/tutoarrow.png", {60, 60}).unique().set(
                                                                   [](TextureRect& r) { r.hide(); })),
                    node<Control>("Panel").set([](Control& c) {
                        // The three tabs share this area; sidebar shows one and hides the others.
                        c.set_custom_minimum_size({940, 540});
                        c.set_mouse_filter(MouseFilter::Ignore);
                    }).children(infotab(), techtab(),
                                box<HBoxContainer>("Assistant", 24).unique().set([](HBoxContainer& h) { h.hide(); }).children(
                                    box<HBoxContainer>("helperrow", 24).unique())))))),
            centred("techpopup", node<PanelContainer>("Body").set([](PanelContainer& p) {
                ss::paper_panel(p);
                p.set_custom_minimum_size({520, 0});
            }).children(box<VBoxContainer>("Column", 10).children(
                ink("popupname", 26, true).unique().set([](Label& l) {
                    l.set_h_align(TextAlign::Center);
                    l.set_translate(true);
                }),
                node<TextureRect>("popuppicture").unique().set([](TextureRect& r) {
                    r.set_expand(true);
                    r.set_stretch_mode(TextureRect::Stretch::KeepAspectCentered);
                    r.set_custom_minimum_size({120, 110});
                    r.set_mouse_filter(MouseFilter::Ignore);
                }),
                box<HBoxContainer>("popupco2", 8).unique().set([](HBoxContainer& h) { h.set_alignment(BoxAlign::Center); })
                    .children(key("l", "shack-capture", 18), ink("value", 18, true)),
                ink("popuptext", 18).unique().set([](Label& l) {
                    l.set_autowrap(true);
                    l.set_custom_minimum_size({460, 0});
                }),
                box<HBoxContainer>("price", 8).set([](HBoxContainer& h) { h.set_alignment(BoxAlign::Center); })
                    .children(pic("coin", "Icons/coin.png", {32, 32}), ink("popupprice", 24, true).unique()),
                box<HBoxContainer>("buttons", 20).set([](HBoxContainer& h) { h.set_alignment(BoxAlign::Center); })
                    .children(tabbutton("canceltech", "cancel"), tabbutton("purchasetech", "tech-buy"))))),
            tooltip("tip_co2", "tip-co2", {300, 380}), tooltip("tip_biodiv", "tip-biodiv", {740, 250}),
            tooltip("tip_score", "tip-score", {740, 300}), tooltip("tip_insects", "tip-insects", {740, 420}),
            tooltip("tip_pondtech", "tip-pondtech", {300, 160}), tooltip("tip_prodtech", "tip-prodtech", {300, 300}),
            node<CenterContainer>("message").unique().set([](CenterContainer& c) {
                c.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
                c.set_mouse_filter(MouseFilter::Ignore);
                c.hide();
            }).children(node<PanelContainer>("paper").set([](PanelContainer& p) {
                p.set_style(ss::paper(16));
                p.set_mouse_filter(MouseFilter::Ignore);
            }).children(ink("text", 22, true))),
            node<Control>("collectpopup").unique().set([](Control& c) {
                c.set_anchors_and_offsets_preset(LayoutPreset::Center);
                c.set_mouse_filter(MouseFilter::Ignore);
            }).children(node<VBoxContainer>("Body").set([](VBoxContainer& v) {
                v.set_position({-70, -90});
                v.set_mouse_filter(MouseFilter::Ignore);
                v.set_modulate(Color(1, 1, 1, 0));
            }).children(pic("picture", "", {140, 120}), ink("count", 34, true).set([](Label& l) {
                l.set_h_align(TextAlign::Center);
            })), node<AnimationPlayer>("AnimationPlayer").animation("popup", pop)),
            node<AnimationPlayer>("AnimationPlayer").animation("arrowpulse", arrowpulse));
}

}  // namespace

// Has to run before a panel is opened: createtechspots and populatehelpers make their slots and
// helper panels from the registry.
void ShackPanel::register_scenes() {
    SceneRegistry::add(TechSlot::kScene, techslot());
    SceneRegistry::add(kScene, shackpanel());
    HelperPanel::register_scenes();
}

}  // namespace miravel
