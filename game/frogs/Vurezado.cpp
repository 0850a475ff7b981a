/*
 * Runs the frog book: a dashboard of species cards, a paged grid of frogs with filters, tooltips
 * and gamepad lists. enter_tree keeps the old game status, ready finds the scene's parts and wires
 * them, and entering builds cards and colour swabs over the next frames. Tabs and filters set
 * selectedshape, selectedcolor and pageoffset, from which rebuild makes the list, the header and
 * the grid. Filling runs in tasks across frames, and a serial number lets a newer run end an older
 * one. closingtask hands the status back and frees the book.
 */
#include "game/frogs/Vurezado.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneTree.h"
#include "engine/core/Tween.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputMap.h"
#include "engine/io/Files.h"
#include "engine/io/Translation.h"
#include "engine/platform/OS.h"
#include "engine/ui/Panel.h"
#include "game/core/AudioEngine.h"
#include "game/core/GameState.h"
#include "game/core/NodeLookup.h"
#include "game/core/Visibility.h"
#include "game/story/Permatutorial.h"

namespace miravel {

namespace {

const mv::Color kWhite(1, 1, 1, 1);
const mv::Color kGrey = mv::Color::from_hex("D3D3D3");
const mv::Color kHoverTint(0.9, 1.0, 0.9, 1);
constexpr int kCellsPerFrame = 4;  // a page of 144 fills in 36 frames

// Returns -1 without an audio engine, so callers need no check of their own.
int play(const char* title) { return has_audioengine() ? audioengine().play(title) : -1; }

std::string tr(const std::string& key) { return mv::translations().tr(key); }

// Changes plain a to z only. Other bytes, including those of multi-byte UTF-8 letters, pass
// through untouched.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// An action that the input map lacks counts as not pressed, so input can ask for it without a
// check.
bool pad_action(const mv::InputEvent& ev, const char* action, bool pressed = true) {
    if (!mv::InputMap::singleton().has_action(action)) return false;
    return pressed ? ev.is_action_pressed(action) : ev.is_action_released(action);
}

// The labels are not among the parts that ready insists on, so an empty reference is accepted and
// skipped.
void setlabel(const mv::Ref<mv::Label>& l, const std::string& text) {
    if (l) l->set_text(text);
}

void setbar(mv::ProgressBar* bar, const frogbook::Header& h) {
    if (!bar) return;
    bar->set_value(h.percent());
    if (auto* t = bar->get_node_as<mv::Label>("progtext")) t->set_text(h.text());
}

bool isleftpress(const mv::InputEvent& ev) {
    const auto* mb = ev.as<mv::InputEventMouseButton>();
    return mb && mb->button_index == mv::MOUSE_BUTTON_LEFT && mb->pressed;
}

// A colour swab of the filter row, as the scene's template: the white drop tinted by the
// colour and the ring of the chosen filter.
std::unique_ptr<mv::Button> makeswab(const std::string& name) {
    auto b = std::make_unique<mv::Button>(name);
    b->set_flat(true);
    b->set_custom_minimum_size({56, 56});
    b->set_focus_mode(mv::FocusMode::All);
    // populatecolors finds this child as "img" to tint it, and markfilter finds the ring as
    // "marker", so the names must stay. A drop of 44 placed at 6 is centred in the 56 button.
    auto* img = b->create_child<mv::TextureRect>("img");
    img->set_texture(mv::Texture::load("UI/vurezado/swab.png"));
    img->set_expand(true);
    img->set_position({6, 6});
    img->set_size({44, 44});
    // Both pictures let the mouse through; otherwise they would take the clicks meant for the
    // button.
    img->set_mouse_filter(mv::MouseFilter::Ignore);
    auto* marker = b->create_child<mv::TextureRect>("marker");
    marker->set_texture(mv::Texture::load("UI/vurezado/swabmark.png"));
    marker->set_expand(true);
    marker->set_size({56, 56});
    marker->set_mouse_filter(mv::MouseFilter::Ignore);
    marker->set_visible(false);
    return b;
}

void grow(mv::Control* c) {
    // The pivot is half the minimum size, which is known before the grid has laid the cell out, so
    // the cell grows from its middle.
    c->set_pivot_offset(c->get_custom_minimum_size() / 2.0);
    c->set_scale({0, 0});
    mv::Tween* tw = mv::create_tween(c);
    tw->tween_property(c, "scale", mv::Vector2(1, 1), 0.15);
}

}  // namespace

// ---------------------------------------------------------------- pad lists

void PadList::take(const std::vector<mv::Control*>& controls) {
    // Null entries are dropped, so an index here can differ from the index in the vector passed
    // in. The remembered position is not reset; callers set it with standon or focusfirst.
    items.clear();
    for (mv::Control* c : controls)
        if (c) items.emplace_back(c);
}

// Passes over hidden and disabled buttons, such as question mark cells. When none can take the
// focus, the remembered position stays as it was.
bool PadList::focusfirst() {
    for (size_t i = 0; i < items.size(); ++i)
        if (auto* b = dynamic_cast<mv::BaseButton*>(items[i].get()); b && b->is_visible_in_tree() && !b->is_disabled()) {
            b->grab_focus();
            at = static_cast<int>(i);
            return true;
        }
    return false;
}

// Moves the remembered position without taking the focus. A control that is not in the list
// changes nothing.
void PadList::standon(const mv::Control* c) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == c) at = static_cast<int>(i);
}

int PadList::focused() const {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] && items[i]->has_focus()) return static_cast<int>(i);
    return -1;
}

void PadList::move(int by, bool press) {
    if (!isactive || items.empty()) return;
    const int n = static_cast<int>(items.size());
    // The real focus wins over the remembered position, since the mouse or another list may have
    // moved it in the meantime.
    int i = focused() >= 0 ? focused() : at;
    // At most one round of the list, so a list without a usable button ends with nothing changed.
    for (int tries = 0; tries < n; ++tries) {
        // Wraps at both ends. With five items, 4 plus 1 gives 0, and 0 minus 1 gives 4, because
        // the added n lifts the negative remainder. Without a position the search begins at 0.
        i = ((i < 0 ? 0 : i + by) % n + n) % n;
        auto* b = dynamic_cast<mv::BaseButton*>(items[static_cast<size_t>(i)].get());
        if (b && b->is_visible_in_tree() && !b->is_disabled()) {
            at = i;
            b->grab_focus();
            // With press set, landing on a tab or filter also chooses it, as if it had been
            // clicked.
            if (press) b->emit_pressed();
            return;
        }
    }
}

// ---------------------------------------------------------------- the panel

Vurezado::Vurezado(std::string name) : mv::Control(std::move(name)) {
    for (const std::string& i : frogbook::insects()) foodmax[i] = 0;
}

// Recognised by the parent's name: openinfrogarium puts the book under the node called "Viewport".
bool Vurezado::frogarium() const {
    const mv::Node* p = get_parent();
    return p && p->name() == "Viewport";
}

bool Vurezado::pageshown() const { return node_visible(page_.get()); }
bool Vurezado::foodshown() const { return node_visible(foodview_.get()); }
// Relies on the name that HelpButton_pressed gives the help book before adding it.
bool Vurezado::helpopen() const { return get_node("Permatutorial") != nullptr; }

int Vurezado::pagesize() const {
    int n = 0;
    if (frogsgrid_)
        for (mv::Node* c : frogsgrid_->get_children())
            if (!c->is_queued_for_deletion()) ++n;
    return n;
}

// Counts living cells only, as pagesize does. Right after a page change the old cells still stand
// in front of the new ones and would otherwise shift the index.
FrogPanel* Vurezado::cell(int box) const {
    if (!frogsgrid_) return nullptr;
    int i = 0;
    for (mv::Node* c : frogsgrid_->get_children()) {
        if (c->is_queued_for_deletion()) continue;
        if (i++ == box) return dynamic_cast<FrogPanel*>(c);
    }
    return nullptr;
}

const std::string& Vurezado::statusline() const { return status_; }

void Vurezado::enter_tree() {
    if (!has_gamestate()) return;
    GameState& gs = gamestate();
    // Kept before it is overwritten, because closingtask puts it back. An empty status is kept as
    // "game".
    initialstatus = gs.gamestatus.empty() ? "game" : gs.gamestatus;
    gs.gamestatus = "vurezado";
}

void Vurezado::ready() {
    panel_ = get_node_as<mv::Control>("Panel");
    frogmenu_ = get_node_as<mv::Control>("%FrogMenu");
    dashboard_ = get_node_as<mv::Control>("%Dashboard");
    frogdash_ = get_node_as<mv::GridContainer>("%frogdash");
    frogpanel_ = get_node_as<mv::Control>("%Frogpanel");
    page_ = get_node_as<mv::Control>("%Frogpage");
    foodview_ = get_node_as<mv::Control>("%FoodPanel");
    miniAlbum_ = get_node_as<mv::Control>("%MiniAlbum");
    frogsgrid_ = get_node_as<mv::GridContainer>("%frogsgrid");
    scroll_ = get_node_as<mv::ScrollContainer>("%ScrollContainer");
    colorfilter_ = get_node_as<mv::HBoxContainer>("%Colorfilter");
    nofrog_ = get_node_as<mv::Label>("%Nofrog");
    loading_ = get_node_as<mv::Label>("%loadingfrogs");
    categoryname_ = get_node_as<mv::Label>("%categoryname");
    colorinfo_ = get_node_as<mv::Label>("%colorinfo");
    zonecaption_ = get_node_as<mv::Label>("%zone");
    pagelabel_ = get_node_as<mv::Label>("%pagelabel");
    frogtype_ = get_node_as<mv::Label>("%Frogtype");
    frogstatus_ = get_node_as<mv::Label>("%Frogstatus");
    progress_ = get_node_as<mv::ProgressBar>("%ProgressBar");
    genprogress_ = get_node_as<mv::ProgressBar>("%genprogress");
    leftpage_ = get_node_as<mv::BaseButton>("%LeftPage");
    rightpage_ = get_node_as<mv::BaseButton>("%RightPage");
    help_ = get_node_as<mv::BaseButton>("%HelpButton");
    close_ = get_node_as<mv::BaseButton>("%CloseButton");
    back_ = get_node_as<mv::BaseButton>("%VurezadoButton");
    albumbutton_ = get_node_as<mv::BaseButton>("%albumbutton");
    foodbutton_ = get_node_as<mv::BaseButton>("%foodbutton");
    feedall_ = get_node_as<mv::BaseButton>("%feedall");
    heart_ = get_node_as<mv::Control>("%Heart");
    star_ = get_node_as<mv::Control>("%Star");
    padicon_ = get_node_as<mv::Control>("%padicon");
    frogimg_ = get_node_as<FrogMaker>("%frogimg");
    cooldown_ = get_node_as<mv::Timer>("%cooldown");
    // The parts that later code uses without a check. If one is missing, nothing is wired and no
    // task starts; parts left out of this test have to be checked where they are used.
    if (!panel_ || !frogmenu_ || !dashboard_ || !frogdash_ || !frogpanel_ || !page_ || !foodview_ || !frogsgrid_ ||
        !scroll_ || !colorfilter_ || !progress_ || !genprogress_ || !leftpage_ || !rightpage_ || !close_ || !back_ ||
        !foodbutton_ || !feedall_ || !frogimg_ || !cooldown_) {
        mv::print_line("vurezado: its scene lacks a part");
        return;
    }
    spawner_ = add_child(std::make_unique<FrogSpawner>("Frogspawner"));
    if (!has_gamestate()) return;
    GameState& gs = gamestate();

    // Wiring the scene's buttons to the handlers.
    if (auto* b = get_node_as<mv::BaseButton>("Panel/FrogMenu/Margins/VBox/But-dashboard"))
        b->pressed.connect(this, [this] { opendashboard(); });
    // The species id is copied into the handler, since the loop variable is gone by the time the
    // tab is pressed. Species without a tab in the scene are skipped.
    for (const mv::Variant& s : gs.frogshapes)
        if (auto* b = get_node_as<mv::BaseButton>("Panel/FrogMenu/Margins/VBox/But-" + s.as_string()))
            b->pressed.connect(this, [this, shape = s.as_string()] { shapechoice_pressed(shape); });
    if (auto* b = get_node_as<mv::BaseButton>("Panel/FrogMenu/Margins/VBox/But-tamed"))
        b->pressed.connect(this, [this] { shapechoice_pressed("tamed"); });
    if (auto* b = colorfilter_->get_node_as<mv::BaseButton>("allcolors")) b->pressed.connect(this, [this] { allcolors(); });
    if (auto* b = colorfilter_->get_node_as<mv::BaseButton>("tamed")) b->pressed.connect(this, [this] { tamedfilter(); });
    leftpage_->pressed.connect(this, [this] { LeftPage_pressed(); });
    rightpage_->pressed.connect(this, [this] { RightPage_pressed(); });
    close_->pressed.connect(this, [this] { CloseButton_pressed(); });
    if (help_) help_->pressed.connect(this, [this] { HelpButton_pressed(); });
    back_->pressed.connect(this, [this] { backbutton(); });
    foodbutton_->pressed.connect(this, [this] { foodpanel(); });
    if (albumbutton_) albumbutton_->pressed.connect(this, [this] { CloseFoodPanel(); });
    feedall_->pressed.connect(this, [this] { feedall(); });
    for (const std::string& insect : frogbook::insects())
        if (mv::BaseButton* b = feedbutton(insect)) b->pressed.connect(this, [this, insect] { feedjar(insect); });
    // Ties a control's raw input to a member function and skips a control that the scene does not
    // have.
    auto clicker = [this](const char* path, void (Vurezado::*fn)(const mv::InputEvent&)) {
        if (auto* c = get_node_as<mv::Control>(path)) c->gui_input_signal.connect(this, [this, fn](const mv::InputEvent& e) { (this->*fn)(e); });
    };
    clicker("%froginfo", &Vurezado::froginfoclicked);
    clicker("%dashinfo", &Vurezado::dashboardclick);
    clicker("%recipeinfo", &Vurezado::recipepanelclicked);
    // The handler keeps a reference to the tooltip instead of a bare pointer, so closetooltip
    // receives null once the tooltip is gone and does nothing.
    for (const char* tip : {"%froginfotip", "%dashboardtip", "%recipetip"})
        if (auto* t = get_node_as<mv::Control>(tip))
            if (auto* patch = t->get_node_as<mv::Control>("NinePatch"))
                patch->gui_input_signal.connect(this, [this, r = mv::Ref<mv::Control>(t)](const mv::InputEvent& e) {
                    closetooltip(e, r.get());
                });
    scroll_->scroll_value_changed.connect(this, [this](double v) { frogscrollbar(v); });
    resized.connect(this, [this] { _on_Viewport_resized(); });

    // 2. In the Frogarium the book has no help.
    const mv::Node* parent = get_parent();
    const mv::Node* grand = parent ? parent->get_parent() : nullptr;
    if (grand && grand->name() == "Frogarium" && help_) help_->hide();
    // closingtask switches it on again when the book closes outside the Frogarium.
    gs.disableUI();
    // 5. A tip on screen gives way.
    if (node_visible(get_node("/root/Game/UIpopups/Tutorial"))) gs.tutounpop.emit();
    // 6. The page opens on its photos.
    CloseFoodPanel();
    // 7. The first list, not shown yet.
    createfrogalbum();
    // 8. The whole book's count.
    setbar(genprogress_.get(), {static_cast<int>(gs.knownfrogs.size()), frogbook::kAllFrogs});
    // 9. Species of zones not opened yet have no tab.
    const bool billabong = mv::array_has(gs.tech, mv::Variant("billabong"));
    // One technology opens two tabs: with billabong alone, smoky and sparkly are shown while linea
    // and zarafa stay hidden.
    const bool mangrove = mv::array_has(gs.tech, mv::Variant("mangrove"));
    for (auto [tab, shown] : {std::pair{"But-smoky", billabong}, {"But-sparkly", billabong}, {"But-linea", mangrove},
                              {"But-zarafa", mangrove}})
        set_node_visible(get_node(std::string("Panel/FrogMenu/Margins/VBox/") + tab), shown);
    // A location other than the two named ones gets the refuge caption.
    setlabel(zonecaption_, tr(gs.location == "billabong"  ? "zone-billabong-caption"
                              : gs.location == "mangrove" ? "zone-mangrove-caption"
                                                          : "zone-refuge-caption"));
    // Called once by hand so the panel is scaled and centred from the start; later changes arrive
    // through the resized signal.
    _on_Viewport_resized();
    start(entering());
}

mv::Task Vurezado::entering() {
    GameState& gs = gamestate();
    // 10. Eight cards, the dashboard first.
    for (int i = 1; i <= 8; ++i) {
        // filldashboard finds the cards by these names, frog1 to frog8, and their contents by
        // paths such as "box/spawn/bar". A renamed node would silently stay empty.
        auto card = std::make_unique<mv::PanelContainer>("frog" + std::to_string(i));
        mv::PanelContainer* c = frogdash_->add_child(std::move(card));
        mv::StyleBox s = mv::StyleBox::nine_patch(mv::Texture::load("UI/vurezado/card.png"), 18, 18, 18, 18);
        for (double& m : s.content_margin) m = 12;
        c->set_style(s);
        c->set_custom_minimum_size({244, 266});
        c->set_mouse_filter(mv::MouseFilter::Ignore);
        auto* box = c->create_child<mv::VBoxContainer>("box");
        box->set_separation(6);
        box->set_mouse_filter(mv::MouseFilter::Ignore);
        auto* name = box->create_child<mv::Label>("name");
        name->set_translate(false);
        name->set_font_size(19);
        name->set_bold(true);
        name->set_font_color(mv::Color::from_hex("3B2F2A"));
        name->set_h_align(mv::TextAlign::Center);
        name->set_autowrap(true);
        auto* middle = box->create_child<mv::CenterContainer>("middle");
        middle->set_custom_minimum_size({220, 124});
        middle->set_mouse_filter(mv::MouseFilter::Ignore);
        auto* pic = middle->create_child<FrogMaker>("pic");
        pic->set_mouse_filter(mv::MouseFilter::Ignore);
        auto* locked = middle->create_child<mv::TextureRect>("locked");
        locked->set_texture(mv::Texture::load("Frogs/shadowfrog.png"));
        locked->set_expand(true);
        locked->set_custom_minimum_size({120, 120});
        locked->set_mouse_filter(mv::MouseFilter::Ignore);
        // Builds an icon, a bar and a text with the same names in both rows, so filldashboard can
        // address the two rows alike.
        auto row = [&](const char* rowname, const char* fill) {
            auto* h = box->create_child<mv::HBoxContainer>(rowname);
            h->set_separation(8);
            h->set_mouse_filter(mv::MouseFilter::Ignore);
            auto* icon = h->create_child<mv::TextureRect>("icon");
            icon->set_expand(true);
            icon->set_custom_minimum_size({40, 40});
            icon->set_mouse_filter(mv::MouseFilter::Ignore);
            auto* bar = h->create_child<mv::ProgressBar>("bar");
            bar->set_custom_minimum_size({120, 18});
            bar->set_v_size_flags(mv::SIZE_SHRINK_CENTER);
            bar->set_background_style(gaugetrack());
            bar->set_fill_style(gaugefill(fill));
            bar->set_mouse_filter(mv::MouseFilter::Ignore);
            auto* text = h->create_child<mv::Label>("text");
            text->set_translate(false);
            text->set_font_size(16);
            text->set_bold(true);
            text->set_font_color(mv::Color::from_hex("3B2F2A"));
            text->set_v_size_flags(mv::SIZE_SHRINK_CENTER);
            text->set_mouse_filter(mv::MouseFilter::Ignore);
            return h;
        };
        row("spawn", "74C7D4");
        auto* known = row("known", "7DBA5C");
        // The gauge lines up with the spawn bar; the medal follows the numbers.
        if (auto* icon = known->get_node_as<mv::TextureRect>("icon")) {
            // The unused icon keeps its width of 40 as a spacer. It must give up its name first,
            // because the medal added next takes the name "icon", under which filldashboard shows
            // it.
            icon->set_name("gap");
            auto* medal = known->create_child<mv::TextureRect>("icon");
            medal->set_texture(mv::Texture::load("UI/vurezado/medal.png"));
            medal->set_expand(true);
            medal->set_custom_minimum_size({34, 34});
            medal->set_mouse_filter(mv::MouseFilter::Ignore);
        }
        auto* unknown = box->create_child<mv::Label>("unknown", "unknown-frog");
        unknown->set_font_size(17);
        unknown->set_font_color(mv::Color::from_hex("3B2F2A"));
        unknown->set_autowrap(true);
        unknown->set_h_align(mv::TextAlign::Center);
        unknown->set_mouse_filter(mv::MouseFilter::Ignore);
    }
    // Needs the cards above, since the fill looks them up by name and skips those it cannot find.
    opendashboard();
    // 11. The colour row: Color0 .. Color7, all colours, tamed.
    mv::Node* tpl = colorfilter_->get_node("Color");
    // The template marks that the scene has a colour row. The swabs come from makeswab, so it is
    // hidden at once and freed a frame later.
    if (tpl) {
        for (int n = 0; n < static_cast<int>(gs.frogcolors.size()); ++n) {
            mv::Button* copy = colorfilter_->add_child(makeswab("Color" + std::to_string(n)));
            copy->pressed.connect(this, [this, n] { colorfilter_pressed(n); });
        }
        // Each move goes to the end, so this order leaves "allcolors" after the swabs and "tamed"
        // last.
        if (mv::Node* all = colorfilter_->get_node("allcolors")) colorfilter_->move_child(all, -1);
        if (mv::Node* tamed = colorfilter_->get_node("tamed")) colorfilter_->move_child(tamed, -1);
        set_node_visible(tpl, false);
    }
    // Runs after the swabs exist, because it tints them by name and clears their rings.
    populatecolors();
    co_await mv::physics_frames(1);
    if (tpl) tpl->queue_free();
    // Gives the freed template time to leave the row before the filters are gathered for the pad.
    co_await mv::physics_frames(1);
    // 12. Pad mode.
    if (!gs.joypadon) co_return;
    if (mv::SceneTree* tree = get_tree())
        for (mv::Node* n : tree->get_nodes_in_group("joypadUI")) set_node_visible(n, true);
    // Only visible tabs are listed, so species of closed zones cannot be reached with the pad.
    std::vector<mv::Control*> tabs;
    if (mv::Node* list = get_node("Panel/FrogMenu/Margins/VBox"))
        for (mv::Node* c : list->get_children())
            if (auto* b = dynamic_cast<mv::Control*>(c); b && node_visible(b)) tabs.push_back(b);
    frogshapesnavigator.take(tabs);
    // Sets the starting position without pressing the tab, whose view is already open.
    frogshapesnavigator.standon(get_node_as<mv::Control>("Panel/FrogMenu/Margins/VBox/But-" + tab_));
    frogshapesnavigator.isactive = true;
    std::vector<mv::Control*> filters;
    for (mv::Node* c : colorfilter_->get_children())
        if (auto* b = dynamic_cast<mv::Control*>(c); b && !c->is_queued_for_deletion()) filters.push_back(b);
    frogsfilternavigator.take(filters);
    frogsfilternavigator.standon(colorfilter_->get_node_as<mv::Control>("allcolors"));
    frogsalbumnavigator.columns = frogbook::kColumns;
    foodtopmenu.take({albumbutton_.get(), foodbutton_.get()});
    // Stays off here, as the food buttons belong to a frog's page and not to the browser.
    foodtopmenu.isactive = false;
    if (auto* icon = dynamic_cast<mv::TextureRect*>(padicon_.get())) {
        // Where the player has swapped A and B, the confirm hint takes the other button's picture.
        const bool swapped = gs.settings["padAB"].as_string() == "BA";
        // The pad's button pictures come with gamepad support; until then the hint stays empty.
        const std::string picture = swapped ? gs.NObutton : gs.OKbutton;
        if (mv::Files::res_exists(picture)) icon->set_texture(mv::Texture::load(picture));
    }
}

void Vurezado::modulateON() {
    mv::Tween* tw = mv::create_tween(this);
    // Starts from the current tint and raises only the alpha, so any other colouring survives the
    // fade-in.
    mv::Color to = get_modulate();
    to.a = 1;
    tw->tween_property(this, "modulate", to, 0.5);
}

// ---------------------------------------------------------------- dashboard

void Vurezado::opendashboard() {
    // Pressing the tab again while the dashboard is open does nothing. shapechoice_pressed clears
    // the flag.
    if (dashboardopen || !has_gamestate()) return;
    dashboardopen = true;
    GameState& gs = gamestate();
    if (gs.tutorialON && gs.tutosteps == 9) opentooltip(get_node_as<mv::Control>("%dashboardtip"));
    // Hidden until filldashboard has set the cards, so no half-filled card is seen.
    set_node_visible(dashboard_.get(), false);
    set_node_visible(frogsgrid_.get(), false);
    set_node_visible(nofrog_.get(), false);
    set_node_visible(frogpanel_.get(), false);
    set_node_visible(page_.get(), false);
    frogsfilternavigator.isactive = false;
    marktab("dashboard");
    // Worked out before the fill starts, which reads these percentages card by card.
    for (const mv::Variant& s : gs.frogshapes) progressperfrog[s.as_string()] = frogbook::knownpercent(s.as_string());
    play("clickmain");
    start(filldashboard());
}

mv::Task Vurezado::filldashboard() {
    // Taking a new number makes an earlier fill outdated; it notices this after its next wait and
    // stops. Choosing a species raises the number too.
    const int serial = ++dashserial_;
    GameState& gs = gamestate();
    const int unlocked = frogbook::unlockedspecies(gs.tech);
    const int zone = frogbook::zoneindex(gs.location);
    // Zone 1 and zone 2 have their own spawn shares; any other index uses the general mix.
    const mv::Dictionary& mix = zone == 1 ? gs.bongfrogmix : zone == 2 ? gs.grovefrogmix : gs.frogmix;
    for (int i = 0; i < 8; ++i) {
        auto* card = frogdash_->get_node_as<mv::Control>("frog" + std::to_string(i + 1));
        if (!card) continue;
        const frogbook::Card& info = frogbook::cards()[static_cast<size_t>(i)];
        auto* name = card->get_node_as<mv::Label>("box/name");
        auto* pic = card->get_node_as<FrogMaker>("box/middle/pic");
        mv::Node* locked = card->get_node("box/middle/locked");
        mv::Node* spawn = card->get_node("box/spawn");
        mv::Node* known = card->get_node("box/known");
        mv::Node* unknown = card->get_node("box/unknown");
        // Half of the card's 244 by 266, so it grows from its centre. It stays at scale zero until
        // all the cards are set.
        card->set_pivot_offset({122, 133});
        card->set_scale({0, 0});
        // Cards open in their fixed order: with four species unlocked, frog1 to frog4 are filled
        // and the rest show the shadow frog.
        if (i < unlocked) {
            if (name) name->set_text(tr("frog-" + info.species));
            set_node_visible(locked, false);
            set_node_visible(unknown, false);
            set_node_visible(pic, true);
            set_node_visible(known, true);
            // A species absent from the zone's mix reads as 0 percent.
            const int pct = static_cast<int>(mix[info.species].as_int(0));
            if (auto* icon = card->get_node_as<mv::TextureRect>("box/spawn/icon"))
                icon->set_texture(mv::Texture::load("Wetlands/Insects/" + info.insect + "spot.png"));
            if (auto* bar = card->get_node_as<mv::ProgressBar>("box/spawn/bar")) bar->set_value(pct);
            if (auto* text = card->get_node_as<mv::Label>("box/spawn/text")) text->set_text(std::to_string(pct) + "%");
            const int have = progressperfrog[info.species];
            if (auto* bar = card->get_node_as<mv::ProgressBar>("box/known/bar")) bar->set_value(have);
            if (auto* text = card->get_node_as<mv::Label>("box/known/text")) text->set_text(std::to_string(have) + "%");
            // The medal needs the full 100 percent of the species.
            set_node_visible(card->get_node("box/known/icon"), have >= 100);
            // A species greyed for this zone loses its spawn row but keeps the row of known frogs,
            // which does not depend on the zone.
            const bool greyed = info.greyed[static_cast<size_t>(zone)];
            set_node_visible(spawn, !greyed);
            card->set_modulate(greyed ? kGrey : kWhite);
            if (pic) {
                // The same colours serve for each species, so the cards differ by shape and do not
                // stand for one particular known frog.
                FrogLook look;
                look.species = info.species;
                look.body = frogcolor("9AEAEF");
                look.pattern = frogcolor("FB7FCB");
                look.eye = *frogcolor("7DB1B6");
                pic->stillgen(look, 124);
            }
            // One unlocked card a frame spreads the drawing of the stills. Locked cards need no
            // still and no wait.
            co_await mv::physics_frames(1);
            if (serial != dashserial_) co_return;
        } else {
            if (name) name->set_text("");
            set_node_visible(pic, false);
            set_node_visible(locked, true);
            set_node_visible(unknown, true);
            set_node_visible(spawn, false);
            set_node_visible(known, false);
            card->set_modulate(kGrey);
        }
    }
    // The cards grow together, once the last one has its contents.
    for (int i = 0; i < 8; ++i)
        if (auto* card = frogdash_->get_node_as<mv::Control>("frog" + std::to_string(i + 1))) {
            mv::Tween* tw = mv::create_tween(card);
            tw->tween_property(card, "scale", mv::Vector2(1, 1), 0.15);
        }
    if (auto* tab = get_node_as<mv::Control>("Panel/FrogMenu/Margins/VBox/But-dashboard");
        tab && has_gamestate() && gamestate().joypadon)
        tab->grab_focus();
    if (dashboardopen) set_node_visible(dashboard_.get(), true);
}

void Vurezado::shapestyle(mv::Button* tab, bool chosen) {
    if (!tab) return;
    mv::StyleBox s = mv::StyleBox::nine_patch(mv::Texture::load(chosen ? "UI/vurezado/tab_chosen.png" : "UI/vurezado/tab.png"),
                                              18, 18, 18, 18);
    // The margins come from the pressed style, which this function never replaces, so the tab's
    // text keeps its place however often the other styles change.
    const mv::StyleBox& was = tab->get_style(mv::ButtonStyle::Pressed);
    for (int i = 0; i < 4; ++i) s.content_margin[i] = was.content_margin[i];
    tab->set_style(mv::ButtonStyle::Normal, s);
    // A chosen tab uses one picture for both states and so shows no change under the mouse.
    mv::StyleBox hover = mv::StyleBox::nine_patch(
        mv::Texture::load(chosen ? "UI/vurezado/tab_chosen.png" : "UI/vurezado/tab_hover.png"), 18, 18, 18, 18);
    for (int i = 0; i < 4; ++i) hover.content_margin[i] = was.content_margin[i];
    tab->set_style(mv::ButtonStyle::Hover, hover);
}

void Vurezado::marktab(const std::string& tab) {
    // The old tab is restyled through tab_ before that name is overwritten; the other way round it
    // would stay marked.
    shapestyle(get_node_as<mv::Button>("Panel/FrogMenu/Margins/VBox/But-" + tab_), false);
    tab_ = tab;
    auto* chosen = get_node_as<mv::Button>("Panel/FrogMenu/Margins/VBox/But-" + tab_);
    shapestyle(chosen, true);
    frogshapesnavigator.standon(chosen);
}

// ---------------------------------------------------------------- species and filters

void Vurezado::shapechoice_pressed(const std::string& shape) {
    // Ignored while a page is being filled. A dropped press changes nothing, not even the marked
    // tab.
    if (displaying || updatingfrogs) return;
    displaying = true;
    dashboardopen = false;
    // Ends a dashboard fill still under way, which would otherwise go on to grow the cards and
    // take the pad focus for its own tab.
    ++dashserial_;
    marktab(shape);
    play("clickmain");
    set_node_visible(dashboard_.get(), false);
    set_node_visible(page_.get(), false);
    set_node_visible(frogpanel_.get(), true);
    selectedshape = shape;
    // A colour filter does not carry over to the next species; "none" means all colours.
    selectedcolor = "none";
    populatecolors();
    // Must follow populatecolors, which clears the ring of every filter.
    markfilter(colorfilter_ ? colorfilter_->get_node("allcolors") : nullptr);
    pageoffset = 0;
    rebuild();
    // The triggers work on the colour row only while a species is shown; opendashboard turns this
    // off again.
    frogsfilternavigator.isactive = true;
    if (has_gamestate() && gamestate().joypadon)
        if (auto* all = colorfilter_->get_node_as<mv::Control>("allcolors")) all->grab_focus();
    if (scroll_) scroll_->set_v_scroll(0);
    displaying = false;
}

void Vurezado::populatecolors() {
    if (!colorfilter_ || !has_gamestate()) return;
    // Numbers the colours in the order of frogcolors, as entering and colorfilter_pressed do. The
    // three must agree, or a swab would show one colour and filter by another.
    int n = 0;
    for (const auto& [id, hex] : gamestate().frogcolors) {
        if (mv::Node* swab = colorfilter_->get_node("Color" + std::to_string(n)))
            if (auto* img = swab->get_node_as<mv::CanvasItem>("img"))
                if (auto c = frogcolor(hex.as_string())) img->set_self_modulate(*c);
        // Rises even when a swab is missing, so the later colours keep their numbers.
        ++n;
    }
    markfilter(nullptr);
}

// Null clears all the rings. Exactly one filter is marked at a time, because the others are hidden
// in the same pass.
void Vurezado::markfilter(mv::Node* chosen) {
    if (!colorfilter_) return;
    frogsfilternavigator.standon(dynamic_cast<mv::Control*>(chosen));
    for (mv::Node* c : colorfilter_->get_children()) set_node_visible(c->get_node("marker"), c == chosen);
}

void Vurezado::colorfilter_pressed(int colnumber) {
    if (!has_gamestate() || colnumber < 0) return;
    // Turns the button's number back into a colour id: number 2 picks the third entry. A number
    // past the end leaves the filter as it was.
    int n = 0;
    for (const auto& [id, hex] : gamestate().frogcolors)
        if (n++ == colnumber) selectedcolor = id;
    pageoffset = 0;
    rebuild();
    markfilter(colorfilter_->get_node("Color" + std::to_string(colnumber)));
}

void Vurezado::allcolors() {
    selectedcolor = "none";
    pageoffset = 0;
    rebuild();
    markfilter(colorfilter_->get_node("allcolors"));
}

void Vurezado::tamedfilter() {
    // Narrows the current species to its tamed frogs. It is a value of the colour filter, apart
    // from the "tamed" tab, which is a value of selectedshape.
    selectedcolor = "tamed";
    pageoffset = 0;
    rebuild();
    markfilter(colorfilter_->get_node("tamed"));
}

void Vurezado::createfrogalbum() { frogalbum = frogbook::createfrogalbum(selectedshape, selectedcolor); }

void Vurezado::rebuild() {
    // The order matters: clamping needs the length of the new list, the header needs the clamped
    // offset for its page buttons, and the grid needs both.
    createfrogalbum();
    pageoffset = frogbook::clampoffset(pageoffset, static_cast<int>(frogalbum.size()));
    showheader();
    start(updatedex());
}

void Vurezado::showheader() {
    if (!has_gamestate()) return;
    const frogbook::Header h = frogbook::header(selectedshape, selectedcolor, frogalbum);
    setlabel(categoryname_, selectedshape == "tamed" ? upper(tr("tamed")) : tr("frog-" + selectedshape));
    // A species shows "all-colors" translated, or the colour in brackets, such as "(banana)". The
    // tamed tab and the tamed filter leave the line empty.
    std::string info;
    if (selectedshape != "tamed" && selectedcolor == "none") info = tr("all-colors");
    else if (selectedshape != "tamed" && selectedcolor != "tamed") info = "(" + tr("frogcolor-" + selectedcolor) + ")";
    setlabel(colorinfo_, info);
    setbar(progress_.get(), h);
    pagebuttons();
}

void Vurezado::pagebuttons() {
    const int size = static_cast<int>(frogalbum.size());
    // Rounds up: 145 frogs at 144 a page give (145 + 143) / 144 = 2 pages. An empty list still
    // counts as one page and reads "1 / 1".
    const int pages = size <= 0 ? 1 : (size + pixperpage - 1) / pixperpage;
    if (leftpage_) leftpage_->set_disabled(pageoffset <= 0);
    if (rightpage_) rightpage_->set_disabled(pageoffset >= frogbook::lastpage(size));
    // The offset counts frogs, not pages, so offset 144 reads as page 2.
    setlabel(pagelabel_, std::to_string(pageoffset / pixperpage + 1) + " / " + std::to_string(pages));
}

// ---------------------------------------------------------------- the grid

mv::Task Vurezado::updatedex() {
    // Each run takes a number, and a run whose number is no longer the latest gives up after its
    // next wait.
    const int serial = ++buildserial_;
    GameState& gs = gamestate();
    if (dashboardopen) set_node_visible(dashboard_.get(), false);
    // Blocks the species tabs until the grid is full. Filters and page buttons stay open and start
    // a newer run instead.
    updatingfrogs = true;
    set_node_visible(frogsgrid_.get(), false);
    set_node_visible(nofrog_.get(), false);
    // The old cells are only queued here and remain children for now, which is why cell and
    // pagesize pass over them.
    for (mv::Node* c : frogsgrid_->get_children()) c->queue_free();
    set_node_visible(frogpanel_.get(), true);
    set_node_visible(page_.get(), false);
    // A copy, since a filter pressed during a wait replaces frogalbum while this task is
    // suspended.
    const FrogList list = frogalbum;
    const int n = static_cast<int>(list.size());
    const int filler = frogbook::fillers(n);
    // The notice is shown for long lists, and on NX for a list of any length.
    set_node_visible(loading_.get(), mv::OS::get_name() == "NX" || n > 20);
    if (n > 0) set_node_visible(frogsgrid_.get(), true);
    int made = 0;
    for (int box = 0; box < pixperpage && box + pageoffset < n; ++box) {
        // The box counts from the start of the page: with an offset of 144, box 0 is entry 144 of
        // the list.
        const FrogRef& entry = list[static_cast<size_t>(box + pageoffset)];
        auto made_cell = mv::SceneRegistry::make(FrogPanel::kScene);
        auto* cell = dynamic_cast<FrogPanel*>(made_cell.get());
        if (!cell) co_return;
        frogsgrid_->add_child(std::move(made_cell));
        // A frog not yet met has no handlers and cannot be pressed, so its cell never opens a
        // page.
        if (frogbook::isplaceholder(*entry)) {
            if (auto* img = cell->get_node_as<mv::TextureRect>("margins/img"))
                img->set_texture(mv::Texture::load("Icons/questionmark.png"));
            cell->set_disabled(true);
        } else {
            // The star comes first: a frog both named and tamed shows the star alone.
            if (entry->named()) set_node_visible(cell->get_node("hbox/star"), true);
            else if (entry->tamed()) set_node_visible(cell->get_node("hbox/heart"), true);
            // Captures the place on the page, not the entry; frogboxinput adds the page offset
            // when the press comes.
            cell->pressed.connect(this, [this, box] { frogboxinput(box); });
            cell->mouse_entered.connect(this, [this, box] { frogboxmouseon(box); });
            cell->mouse_exited.connect(this, [this, box] { frogboxmouseoff(box); });
            FrogLook look = FrogLook::of(*entry);
            cell->froggen(look);
        }
        grow(cell);
        // A few cells a frame: the page fills within a second and no frame runs long.
        if (++made % kCellsPerFrame == 0) {
            co_await mv::next_frame();
            // The newer run has already queued these cells for deletion. updatingfrogs stays set
            // for that run to clear when it finishes.
            if (serial != buildserial_) co_return;
        }
    }
    set_node_visible(loading_.get(), false);
    // Question marks follow the last entries only: with 150 entries the first page gets none,
    // because 150 is more than 144, while at offset 144 the 6 left over are followed by them.
    for (int i = 0; i < filler && n - pageoffset <= pixperpage; ++i) {
        auto made_cell = mv::SceneRegistry::make(FrogPanel::kScene);
        auto* cell = dynamic_cast<FrogPanel*>(made_cell.get());
        if (!cell) break;
        frogsgrid_->add_child(std::move(made_cell));
        if (auto* img = cell->get_node_as<mv::TextureRect>("margins/img"))
            img->set_texture(mv::Texture::load("Icons/questionmark.png"));
        cell->set_disabled(true);
        grow(cell);
    }
    updatingfrogs = false;
    // The pad list is taken anew for each page, because its old cells are being deleted. The focus
    // goes to the first cell that can be pressed.
    if (gs.joypadon) {
        std::vector<mv::Control*> cells;
        for (mv::Node* c : frogsgrid_->get_children())
            if (auto* b = dynamic_cast<mv::Control*>(c); b && !c->is_queued_for_deletion()) cells.push_back(b);
        frogsalbumnavigator.take(cells);
        frogsalbumnavigator.isactive = true;
        frogsalbumnavigator.focusfirst();
    }
    // Set at the very end, so the notice for an empty list does not flash up while the page is
    // filling.
    set_node_visible(nofrog_.get(), n == 0);
    set_node_visible(frogsgrid_.get(), n > 0);
}

void Vurezado::frogboxmouseon(int box) {
    if (FrogPanel* c = cell(box))
        if (auto* frame = c->get_node_as<mv::CanvasItem>("frame")) frame->set_self_modulate(kHoverTint);
}

void Vurezado::frogboxmouseoff(int box) {
    if (FrogPanel* c = cell(box))
        if (auto* frame = c->get_node_as<mv::CanvasItem>("frame")) frame->set_self_modulate(kWhite);
}

void Vurezado::frogboxinput(int box) {
    // Drops the hover tint by hand, as the page that opens over the grid can keep the mouse from
    // leaving the cell in the usual way.
    frogboxmouseoff(box);
    const size_t at = static_cast<size_t>(box + pageoffset);
    // Ignores a press that no longer matches an entry, for instance after the list has become
    // shorter.
    if (box < 0 || at >= frogalbum.size()) return;
    const FrogData& f = *frogalbum[at];
    // The page works on a new record built from the entry's values and not on the entry itself.
    // The true marks a page reached from the book, where offspringpage passes false.
    singlefrogpanel(make_frog(f.shapes, f.col1, f.col2, f.food, f.name), true);
}

void Vurezado::RightPage_pressed() { turnpage(pixperpage); }
void Vurezado::LeftPage_pressed() { turnpage(-pixperpage); }

// A page button moves by a page, never past either end of the list.
void Vurezado::turnpage(int by) {
    play("turnpage");
    const int next = frogbook::clampoffset(pageoffset + by, static_cast<int>(frogalbum.size()));
    // At either end the clamped offset equals the old one; the sound still plays, but the grid is
    // not built again.
    const bool moved = next != pageoffset;
    pageoffset = next;
    pagebuttons();
    if (!moved) return;
    if (scroll_) scroll_->set_v_scroll(0);
    start(updatedex());
}

void Vurezado::frogscrollbar(double value) {
    // With a pad, a list scrolled by less than 50 snaps back so the top row shows in full. Setting
    // 0 calls this again with 0, which the test for more than 0 stops.
    if (has_gamestate() && gamestate().joypadon && value < 50 && value > 0 && scroll_) scroll_->set_v_scroll(0);
}

// ---------------------------------------------------------------- tooltips and help

void Vurezado::froginfoclicked(const mv::InputEvent& ev) {
    if (ev.is_action_pressed("leftclick") || isleftpress(ev)) opentooltip(get_node_as<mv::Control>("%froginfotip"));
}
void Vurezado::dashboardclick(const mv::InputEvent& ev) {
    if (ev.is_action_pressed("leftclick") || isleftpress(ev)) opentooltip(get_node_as<mv::Control>("%dashboardtip"));
}
void Vurezado::recipepanelclicked(const mv::InputEvent& ev) {
    if (ev.is_action_pressed("leftclick") || isleftpress(ev)) opentooltip(get_node_as<mv::Control>("%recipetip"));
}

void Vurezado::opentooltip(mv::Control* tooltip) {
    if (!tooltip) return;
    // One tooltip at a time: the earlier one vanishes at once, without a fade.
    if (currenttooltip && currenttooltip.get() != tooltip) currenttooltip->hide();
    // Set before the task starts, because tooltipping compares against it after its wait.
    currenttooltip = mv::Ref<mv::Control>(tooltip);
    start(tooltipping(currenttooltip));
}

mv::Task Vurezado::tooltipping(mv::Ref<mv::Control> tooltip) {
    // Made transparent before it is shown, so it does not flash up at full strength before the
    // fade-in.
    tooltip->set_modulate(mv::Color(1, 1, 1, 0));
    tooltip->show();
    mv::Tween* in = mv::create_tween(tooltip.get());
    in->tween_property(tooltip.get(), "modulate", mv::Color(1, 1, 1, 1), 0.3);
    if (cooldown_) cooldown_->start(4.3);
    co_await mv::wait(4.3);
    // During the wait the tooltip may have been freed, replaced by another or closed by a click.
    // In each of these cases there is nothing left to fade.
    if (!tooltip || currenttooltip.get() != tooltip.get() || !tooltip->is_visible()) co_return;
    co_await fadetooltip(tooltip);
}

mv::Task Vurezado::fadetooltip(mv::Ref<mv::Control> tooltip) {
    if (!tooltip) co_return;
    mv::Tween* out = mv::create_tween(tooltip.get());
    out->tween_property(tooltip.get(), "modulate", mv::Color(1, 1, 1, 0), 0.3);
    // As long as the fade, so the tooltip is hidden only when it has become transparent. It may be
    // freed meanwhile, hence the second test.
    co_await mv::wait(0.3);
    if (tooltip) tooltip->hide();
}

void Vurezado::closetooltip(const mv::InputEvent& ev, mv::Control* tooltip) {
    if (!tooltip || !(ev.is_action_pressed("leftclick") || isleftpress(ev))) return;
    start(fadetooltip(mv::Ref<mv::Control>(tooltip)));
}

void Vurezado::HelpButton_pressed() {
    // The pad reaches this as well, so the test for visibility is what keeps help closed in the
    // Frogarium, where ready hides the button.
    if (!help_ || !help_->is_visible() || helpopen()) return;
    auto book = mv::SceneRegistry::has("Tutorial/permatutorial") ? mv::SceneRegistry::make("Tutorial/permatutorial") : nullptr;
    if (!book) {
        mv::print_line("vurezado: no help book to open");
        return;
    }
    // Named before it is added, since helpopen looks for this name to block a second book, pad
    // input and closing.
    book->set_name("Permatutorial");
    mv::Node* added = add_child(std::move(book));
    if (auto* bg = dynamic_cast<Permatutorial*>(added->get_node("BG"))) bg->directlink("frogs");
}

void Vurezado::_on_Viewport_resized() {
    // In the Frogarium and on NX the panel keeps the size and place it has in the scene.
    if (!panel_ || !has_gamestate() || mv::OS::get_name() == "NX" || frogarium()) return;
    const mv::Vector2 s = gamestate().getstretchvec();
    panel_->set_scale(s);
    const mv::Vector2 window = get_size();
    // Half of the space left over on each side: a scaled panel 1600 wide in a window of 1920
    // stands at x = 160.
    panel_->set_position({(window.x - kWidth * s.x) / 2, (window.y - kHeight * s.y) / 2});
}

// ---------------------------------------------------------------- closing

void Vurezado::CloseButton_pressed() {
    // The flag is never cleared, since the book is freed afterwards, so a second press during the
    // fade cannot start closingtask twice.
    if (feeding || helpopen() || closing_) return;
    closing_ = true;
    play("cancelmenu");
    if (frogsgrid_)
        for (mv::Node* c : frogsgrid_->get_children()) set_node_visible(c, false);
    set_node_visible(frogimg_.get(), false);
    mv::Tween* tw = mv::create_tween(this);
    tw->tween_property(this, "modulate", mv::Color(1, 1, 1, 0), 0.5);
    // The world frog whose page was open hears of it at once, not after the fade.
    if (auto* frog = dynamic_cast<WorldFrog*>(sendingfrog.get())) frog->frogpanelclosed();
    start(closingtask());
}

mv::Task Vurezado::closingtask() {
    if (cooldown_) cooldown_->start(0.5);
    // Matches the fade of 0.5 seconds started by CloseButton_pressed, so the book is not freed
    // while still visible.
    co_await mv::wait(0.5);
    GameState& gs = gamestate();
    // In the Frogarium only its own status and flag are put right. The steps for the open world
    // below, such as the action panel and the tutorial, are left out.
    if (frogarium()) {
        mv::Node* viewport = get_parent();
        if (gs.joypadon) set_node_visible(viewport->get_node("PadCursor"), true);
        mv::Node* grand = viewport->get_parent();
        if (grand && grand->name() == "Frogarium") {
            gs.gamestatus = "frogarium";
            if (auto* f = dynamic_cast<IFrogarium*>(grand)) f->hasvurezado = false;
        }
        queue_free();
        co_return;
    }
    // A book opened in "tutorial" status returns to "game"; other statuses come back as enter_tree
    // found them.
    gs.gamestatus = initialstatus == "tutorial" ? "game" : initialstatus;
    if (!gs.joypadon) {
        gs.openactionpanel.emit();
    } else {
        gs.closeactionpanel.emit(false);
        gs.padcursorON.emit();
    }
    // Closing the book completes these two tutorial steps: 6 goes on to 8, and 9 goes on to 10
    // after announcing the end. The event node is then told to stop waiting.
    if (gs.tutorialON && (gs.tutosteps == 6 || gs.tutosteps == 9)) {
        if (gs.tutosteps == 9) gs.tutoover.emit();
        gs.tutosteps = gs.tutosteps == 6 ? 8 : 10;
        if (mv::Node* events = get_node("/root/Game/UIpopups/Tutorial/TutoEvents");
            events && events->has_property("waitingsignal"))
            events->set_property("waitingsignal", false);
    }
    gs.enableUI();
    // Meals given in the book can change a frog's state, so the frogs in the world check theirs
    // again.
    if (mv::SceneTree* tree = get_tree())
        for (mv::Node* n : tree->get_nodes_in_group("frogs"))
            if (auto* frog = dynamic_cast<WorldFrog*>(n)) frog->checkfrogstatus();
    hide();
    queue_free();
}

// ---------------------------------------------------------------- gamepad

void Vurezado::input(const mv::InputEvent& ev) {
    // The help book gets the pad to itself while it is open, and nothing is taken once closing has
    // begun.
    if (!has_gamestate() || !gamestate().joypadon || helpopen() || closing_) return;
    // The first match wins and marks the event as handled below, so one press does one thing here.
    if (pad_action(ev, "pad_minus")) {
        HelpButton_pressed();
    } else if (pad_action(ev, "padA") && currenttooltip && currenttooltip->name() == "dashboardtip" &&
               currenttooltip->is_visible()) {
        currenttooltip->hide();
    } else if (pad_action(ev, "padB")) {
        // The browser, a frog's page or single-frog mode: B closes (no photo viewer opens yet).
        CloseButton_pressed();
    } else if (pad_action(ev, "padX") && vurezadoopen && pageshown()) {
        backbutton();
    } else if (pad_action(ev, "padY") && foodshown() && feedall_ && !feedall_->is_disabled()) {
        feedall();
    } else if (pad_action(ev, "padR")) {
        frogshapesnavigator.move(1, true);
    } else if (pad_action(ev, "padL")) {
        frogshapesnavigator.move(-1, true);
    } else if (pad_action(ev, "trigR")) {
        frogsfilternavigator.move(1, true);
    } else if (pad_action(ev, "trigL")) {
        frogsfilternavigator.move(-1, true);
    } else {
        // Leaves before the event is marked as handled, so a press the book has no use for can
        // still reach others.
        return;
    }
    if (mv::SceneTree* tree = get_tree()) tree->set_input_as_handled();
}

// ---------------------------------------------------------------- openers

namespace {

// The book added under the breeder's HUD, clear, for its fade-in; null (one console line)
// without an open breeder panel.
Vurezado* overbreeder(mv::Node* hud, const char* what) {
    if (!hud || !hud->get_node("BreederPanel")) {
        mv::print_line(std::string("vurezado: no breeder panel is open to ") + what);
        return nullptr;
    }
    auto made = mv::SceneRegistry::make(Vurezado::kScene);
    // A plain pointer to the book, taken before ownership moves to the HUD; it stays usable while
    // the HUD keeps the node.
    auto* book = dynamic_cast<Vurezado*>(made.get());
    if (!book) return nullptr;
    // Clear before it is added, so it is not drawn at full strength before modulateON fades it in.
    book->set_modulate(mv::Color(1, 1, 1, 0));
    hud->add_child(std::move(made));
    return book;
}

mv::Task offspringpage(mv::Ref<Vurezado> book, FrogRef offspring) {
    // The task runs on the HUD and not on the book, so it can find the book gone after this frame
    // and stop.
    co_await mv::physics_frames(1);
    if (!book) co_return;
    // The page is set up while the book is still transparent, so the fade-in shows the offspring
    // and not the dashboard.
    book->singlefrogpanel(offspring, false);
    book->modulateON();
}

}  // namespace

Vurezado* Vurezado::openfrombreeder(mv::Node* hud) {
    Vurezado* book = overbreeder(hud, "open the book from");
    if (book) book->modulateON();
    return book;
}

Vurezado* Vurezado::openafterbreeding(mv::Node* hud, const FrogRef& offspring) {
    Vurezado* book = overbreeder(hud, "show the offspring");
    // modulateON is left to the task, unlike in openfrombreeder, because the page has to be ready
    // first.
    if (book) hud->start(offspringpage(mv::Ref<Vurezado>(book), offspring));
    return book;
}

Vurezado* Vurezado::openinfrogarium(mv::Node* frogarium) {
    mv::Node* viewport = frogarium ? frogarium->get_node("Viewport") : nullptr;
    if (!viewport) {
        mv::print_line("vurezado: no frogarium view to open the book in");
        return nullptr;
    }
    auto made = mv::SceneRegistry::make(kScene);
    auto* book = dynamic_cast<Vurezado*>(made.get());
    if (!book) return nullptr;
    // It must go under this node, since frogarium() goes by the parent's name and ready already
    // reads it while the book is being added.
    viewport->add_child(std::move(made));
    // Stays set while the book is open; closingtask clears it.
    if (auto* f = dynamic_cast<IFrogarium*>(frogarium)) f->hasvurezado = true;
    return book;
}

}  // namespace miravel
