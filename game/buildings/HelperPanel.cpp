/*
 * Runs one helper's card from choosing an insect, through the paid wait, to putting the jars in
 * the inventory, and builds the node tree the card is made of. The saved record supplies a
 * timestamp and an insect, and setup turns them into an idle, running or finished display. While a
 * job runs, physics_process compares the game clock with that timestamp and hands over to
 * readytocollect; collect_task pays out and resetdata returns the card to idle. The owner must
 * fill in helperinfo before calling setup, because the record, the texts and the ad key all depend
 * on it.
 */
#include "game/buildings/HelperPanel.h"

#include <algorithm>
#include <cctype>

#include "engine/core/AnimationPlayer.h"
#include "engine/core/Console.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneTree.h"
#include "engine/core/Tween.h"
#include "engine/input/InputEvent.h"
#include "engine/io/Translation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Range.h"
#include "engine/ui/TextureRect.h"
#include "game/buildings/ProductionBuilding.h"
#include "game/core/AudioEngine.h"
#include "game/core/GameState.h"
#include "game/core/PubFacade.h"
#include "game/hud/NoticeStyle.h"
#include "game/story/StoryStyle.h"
#include "engine/ui/Containers.h"
#include "game/zones/Economix.h"

namespace miravel {

namespace {
// Modulate colours multiply the button's own: this one takes a tenth off red and blue, leaving a
// faint green cast on the chosen insect, while kWhite changes nothing.
const mv::Color kChosen(0.9, 1, 0.9, 1);
const mv::Color kWhite(1, 1, 1, 1);
std::string tr(const std::string& key) { return mv::translations().tr(key); }
}  // namespace

// The sign path is relative to the zone's Utilities node, where collect_task looks it up. The four
// products are the insects of the zone's two helpers in helpers_of, in the same order.
const HelperPanel::Member HelperPanel::kHome{"Wetlands/Buildings/Shack/helper", "wetlands", "Shack/bugsign",
                                             {"fly", "caterpillar", "beetle", "dragonfly"}};
const HelperPanel::Member HelperPanel::kBillabong{"Billabong/buildings/shackbong/bonghelper", "billabong",
                                                  "Shack/bugsign", {"beetle", "dragonfly", "stickbug", "cricket"}};
const HelperPanel::Member HelperPanel::kMangrove{"Mangrove/buildings/groveshack/grovehelper", "mangrove",
                                                 "Groveshack/bugsign", {"stickbug", "cricket", "cicada", "jewelbug"}};

// Builds the two slots of a zone. Each row gets 60 minutes of work and a description key made from
// the name, so "Dylan" gives "Dylan-info".
std::vector<HelperInfo> HelperPanel::helpers_of(const std::string& zone) {
    auto row = [](const char* name, int cost, const char* b1, const char* b2, const char* tex) {
        return HelperInfo{name, std::string(name) + "-info", 60, cost, {b1, b2}, tex};
    };
    if (zone == "billabong")
        return {row("Liam", 10, "beetle", "dragonfly", "Billabong/buildings/shackbong/img/bonghelper1.png"),
                row("Jen", 15, "stickbug", "cricket", "Billabong/buildings/shackbong/img/bonghelper2.png")};
    if (zone == "mangrove")
        return {row("Rindu", 10, "stickbug", "cricket", "Mangrove/buildings/groveshack/images/grovehelper1.png"),
                row("Bulan", 15, "cicada", "jewelbug", "Mangrove/buildings/groveshack/images/grovehelper2.png")};
    // Reached for any zone other than the two tested above, so an unknown name also yields the
    // home helpers.
    return {row("Dylan", 5, "fly", "caterpillar", "Wetlands/Buildings/Shack/images/Helper1.png"),
            row("Jon", 10, "beetle", "dragonfly", "Wetlands/Buildings/Shack/images/Helper2.png")};
}

// The empty name is what marks a vacant slot: record() then finds nothing, setup leaves helpername
// empty, and displayinfo and activatejoy return early. The zero work time makes percent() answer
// 0.
HelperInfo HelperPanel::empty_slot() { return HelperInfo{"", tr("no-helper"), 0, 0, {"", ""}, kNoHelper}; }

// A table is needed because the jar names follow no single rule: "fly" becomes "flyjar", but
// "caterpillar" becomes "caterjar". An insect added to helpers_of needs a row here too, since
// collect_task stores whatever this returns.
std::string HelperPanel::jarof(const std::string& insect) {
    static const std::pair<const char*, const char*> jars[] = {
        {"fly", "flyjar"},           {"caterpillar", "caterjar"}, {"beetle", "beetlejar"},
        {"dragonfly", "dragonjar"},  {"stickbug", "stickbugjar"}, {"cricket", "cricketjar"},
        {"cicada", "cicadajar"},     {"jewelbug", "jewelbugjar"}};
    for (auto& [i, j] : jars)
        if (insect == i) return j;
    // An insect without a row, including "nothing", gives an empty string rather than an error.
    return "";
}

// Insects of all zones share one folder, so "cricket" gives "Wetlands/Insects/cricketspot.png".
std::string HelperPanel::insectpicture(const std::string& insect) { return "Wetlands/Insects/" + insect + "spot.png"; }

HelperPanel::HelperPanel(std::string name, const Member* member) : mv::Control(std::move(name)), member_(member) {}

// Connects the controls once and starts the physics tick. It shows no job yet: that is left to
// setup, which needs helperinfo.
void HelperPanel::ready() {
    products = member_->products;
    currentprodbtn = part<mv::Button>("%ButtonA");
    GameState& gs = gamestate();
    if (gs.joypadon) {
        if (auto* b = part<mv::Button>("%startwork")) b->set_text(tr("select-insect"));
        showpart_pad(true);
    }
    // A button absent from the scene is skipped, so a renamed node loses its action without any
    // message.
    auto wire = [this](const char* name, auto fn) {
        if (auto* b = part<mv::Button>(name)) b->pressed.connect(this, fn);
    };
    wire("%ButtonA", [this] { productA(); });
    wire("%ButtonB", [this] { productB(); });
    wire("%startwork", [this] { _on_startwork_pressed(); });
    wire("%stopwork", [this] { _on_stopwork_pressed(); });
    wire("%collectbutton", [this] { collect(1); });
    wire("%ad_collectbutton", [this] { _on_ad_reward_pressed(); });
    visibility_changed.connect(this, [this] { _on_Helper_visibility_changed(); });
    // The reward signal is shared by the cards and carries a scene key; _on_ad_reward_signal sorts
    // out which card it belongs to.
    if (PubManager* pm = pubmanager())
        if (PubToBidHandler* ads = pm->get_tobid_handler())
            ads->reward_got.connect(this, [this](bool r, const std::string& k) { _on_ad_reward_signal(r, k); });
    set_physics_process(true);
}

void HelperPanel::showpart_pad(bool on) {
    for (const char* icon : {"%PadStartButton", "%PadStopButton"})
        if (auto* c = part<mv::TextureRect>(icon)) {
            // The icon is loaded the first time it is shown and then kept, so later calls only
            // switch its visibility.
            if (on && !c->get_texture()) c->set_texture(mv::Texture::load(gamestate().OKbutton));
            c->set_visible(on);
        }
}

// Saves the card's fields as they stand, so setup must have read the record first or the defaults
// would replace a running job. The game state is tested because record() reaches into it.
void HelperPanel::exit_tree() {
    if (has_gamestate()) updatehelperdata();
    mv::Control::exit_tree();
}

// Finds the helper's saved entry by name and returns a pointer into gamestate().helpers itself, so
// writes through it change the saved data. Callers use the pointer at once and don't keep it. It
// is null for an empty slot or a helper with no entry; with two entries of one name, the first
// wins.
mv::Dictionary* HelperPanel::record() {
    if (helperinfo.name.empty()) return nullptr;
    for (mv::Variant& r : gamestate().helpers)
        if (r.is_dict() && r["name"].as_string() == helperinfo.name) return &r.dict();
    return nullptr;
}

// Whole percents, rounded toward zero and not capped. With a 60 minute job begun at minute 1000,
// minute 1030 gives 30 * 100 / 60 = 50, and minute 1061 gives 101.
int HelperPanel::percent(int64_t now) const {
    // Guards the division below; an empty slot has a work time of 0.
    if (worktime <= 0) return 0;
    return static_cast<int>((now - timestamp) * 100 / worktime);
}

// Fills the card from helperinfo and then restores the job from the record. A timestamp of 0 means
// idle; any other value means a job that was paid for and is either still running or waiting to be
// collected.
void HelperPanel::setup() {
    // Must be set before readytocollect can run further down, because that asks how many rewards
    // are left under this key. Dylan's key is "ad_helper_Dylan".
    helper_ad_reward_key = "ad_helper_" + helperinfo.name;
    std::string upper = helperinfo.name;
    // Translation keys for names are in capitals, so "Dylan" is looked up as "DYLAN". The unsigned
    // char parameter matters, as toupper is undefined for negative char values.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    helpername = helperinfo.name.empty() ? "" : tr(upper);
    worktime = helperinfo.worktime;
    workingcost = helperinfo.workingcost;
    if (auto* img = part<mv::TextureRect>("VBox/TopBox/HBox/Frame/img")) img->set_texture(mv::Texture::load(helperinfo.tex));
    if (auto* l = part<mv::Label>("VBox/TopBox/HBox/Frame/Name")) l->set_text(helpername);
    if (auto* l = part<mv::Label>("VBox/TopBox/HBox/VBox/Description")) l->set_text(tr(helperinfo.description));
    if (auto* l = part<mv::Label>("VBox/TopBox/HBox/VBox/Costbox/cost")) l->set_text(std::to_string(workingcost));
    bug1 = helperinfo.bugs[0];
    bug2 = helperinfo.bugs[1];
    // Without a record both fields keep their present values, which on a fresh card are 0 and
    // empty, so the idle branch is taken.
    if (const mv::Dictionary* r = record()) {
        timestamp = (*r)["timestamp"].as_int();
        currentprod = (*r)["workingon"].as_string();
    }
    auto* a = part<mv::Button>("%ButtonA");
    auto* b = part<mv::Button>("%ButtonB");
    auto* start = part<mv::Button>("%startwork");
    auto* stop = part<mv::Button>("%stopwork");
    // Idle: the insect buttons are offered, the stop button is put away and the bar is emptied.
    if (timestamp == 0) {
        if (auto* j = part<mv::Label>("%job")) j->set_text(" " + tr("nothing"));
        showpart("%prodbuttons", true);
        showpart("%workingon", false);
        setbar(0);
        if (stop) {
            stop->set_disabled(true);
            stop->hide();
        }
        if (a) a->set_disabled(false);
        if (b) b->set_disabled(false);
        currentprodbtn = a;
        // With a joypad the focus marks the choice instead, so no tint is applied.
        if (!gamestate().joypadon) tint(a);
    } else {
        displaycurrentprod();
        const int p = percent(gameminutes());
        // Stays true for a finished job as well, which keeps choose and the start button refusing
        // until resetdata has run.
        working = true;
        // A job that finished while the card was closed goes straight to the collect state. One
        // begun 45 minutes ago stands at 75 and takes the other branch, where only stopping is
        // possible.
        if (p >= 100) {
            setbar(p);
            readytocollect();
        } else {
            if (start) {
                start->set_disabled(true);
                start->hide();
            }
            if (stop) {
                stop->set_disabled(false);
                stop->show();
            }
            if (a) a->set_disabled(true);
            if (b) b->set_disabled(true);
        }
    }
    displayinfo();
}

void HelperPanel::showpart(const std::string& path, bool on) {
    if (auto* c = part<mv::CanvasItem>(path)) c->set_visible(on);
}

void HelperPanel::setbar(int percent) {
    workpercent = percent;
    if (auto* bar = part<mv::ProgressBar>("%worktime")) bar->set_value(std::min(percent, 100));
}

// Fills both insect buttons with picture, name and yield ("x5"). An empty slot is left untouched.
void HelperPanel::displayinfo() {
    if (helpername.empty()) return;
    const std::pair<const char*, const std::string*> buttons[] = {{"%ButtonA", &bug1}, {"%ButtonB", &bug2}};
    for (auto& [name, bug] : buttons) {
        auto* btn = part<mv::Button>(name);
        if (!btn) continue;
        // The path starts at the button, because both buttons contain children of the same names
        // and a search from the card could not tell them apart.
        if (auto* q = btn->get_node_as<mv::Label>("Margins/product/quanpanel/prodquantity"))
            q->set_text("x" + std::to_string(kYield));
        if (auto* img = btn->get_node_as<mv::TextureRect>("Margins/product/prodimg"))
            img->set_texture(mv::Texture::load(insectpicture(*bug)));
        if (auto* l = btn->get_node_as<mv::Label>("Margins/product/prodname")) l->set_text(tr(*bug));
    }
}

void HelperPanel::displaycurrentprod() {
    // "nothing" is the record's word for no job and has neither a picture nor a place in the
    // working view.
    if (currentprod.empty() || currentprod == "nothing") return;
    showpart("%prodbuttons", false);
    showpart("%workingon", true);
    if (auto* img = part<mv::TextureRect>("%workingon/product/prodimg"))
        img->set_texture(mv::Texture::load(insectpicture(currentprod)));
    if (auto* l = part<mv::Label>("%workingon/product/VBox/prodname")) l->set_text(tr(currentprod));
}

void HelperPanel::tint(mv::Button* chosen) {
    for (const char* name : {"%ButtonA", "%ButtonB"})
        if (auto* b = part<mv::Button>(name)) b->set_modulate(b == chosen ? kChosen : kWhite);
}

// Follows the game clock rather than adding up frame time, so the progress is right however long
// the card was away. After completion it keeps running until the collection, and readytocollect
// ignores the repeated calls.
void HelperPanel::physics_process(double) {
    if (!working) return;
    const int p = percent(gameminutes());
    setbar(p);
    if (p > 100) readytocollect();
}

void HelperPanel::productA() { choose(bug1, "%ButtonA"); }
void HelperPanel::productB() { choose(bug2, "%ButtonB"); }

// Shared by both insect buttons. It only notes the choice; no money is taken and the record is not
// written until the start button goes through.
void HelperPanel::choose(const std::string& bug, const char* button) {
    // Covers a running job and a finished one alike, so the insect paid for cannot be swapped
    // before it is collected.
    if (working) return;
    currentprod = bug;
    currentprodbtn = part<mv::Button>(button);
    bugselected = true;
    if (!gamestate().joypadon) tint(currentprodbtn);
}

// Hires the helper. With a mouse one press is enough once an insect is chosen. With a joypad the
// first press opens the choice and a later one starts the job. The checks all come before any
// change of state, so a refused press costs nothing.
void HelperPanel::_on_startwork_pressed() {
    GameState& gs = gamestate();
    if (working) return;
    // First joypad press: the button changes its text to "start" and the focus moves to the first
    // insect. Nothing is charged here.
    if (gs.joypadon && !selectingbugs) {
        selectingbugs = true;
        if (auto* b = part<mv::Button>("%startwork")) b->set_text(tr("start"));
        if (auto* a = part<mv::Button>("%ButtonA")) a->grab_focus();
        return;
    }
    if (gs.joypadon && !bugselected) return;
    // Having exactly the fee is enough: 10 coins hire a helper who costs 10.
    if (gs.money < workingcost) {
        start(popupnomoney());
        return;
    }
    // Stops before the charge when no insect has been picked, so a job without a product cannot be
    // paid for.
    if (currentprod.empty() || currentprod == "nothing") return;
    // On a joypad the focused button decides at the last moment, with the first insect as the
    // fallback. This must come before working is set, because choose refuses from then on.
    if (gs.joypadon) {
        auto* b = part<mv::Button>("%ButtonB");
        if (b && b->has_focus()) productB();
        else productA();
    }
    if (auto* s = part<mv::Button>("%startwork")) {
        s->set_disabled(true);
        s->hide();
    }
    if (auto* s = part<mv::Button>("%stopwork")) {
        s->set_disabled(false);
        s->show();
    }
    for (const char* name : {"%ButtonA", "%ButtonB"})
        if (auto* b = part<mv::Button>(name)) {
            b->set_disabled(true);
            b->set_modulate(kWhite);
        }
    // Set ahead of the charge, so that a further press is turned away at the top of this method.
    working = true;
    // The fee is requested through a signal, along with its reason and the zone; this class does
    // not alter gs.money itself.
    gs.moneydown.emit(workingcost, "hire_worker", member_->zone);
    displaycurrentprod();
    if (auto* j = part<mv::Label>("%job")) j->set_text(" " + tr(currentprod));
    // The start minute has to be taken before updatehelperdata, which writes it to the record.
    // Written the other way round, the record would hold 0 and the job would read as idle when the
    // card is next set up.
    timestamp = gameminutes();
    updatehelperdata();
    selectingbugs = false;
}

// Fades the notice in over 0.3 s, leaves it readable for the other 0.3 s of the first wait, then
// fades it out and hides it: 0.9 s in all. It runs as a task, so the card goes on responding
// meanwhile.
mv::Task HelperPanel::popupnomoney() {
    auto* note = part<mv::Control>("popup");
    if (!note) co_return;
    note->show();
    // Starts fully transparent, so the note doesn't flash at full strength before the fade.
    note->set_modulate(mv::Color(1, 1, 1, 0));
    mv::create_tween(this)->tween_property(note, "modulate:a", 1.0, 0.3);
    co_await mv::wait(0.6);
    mv::create_tween(this)->tween_property(note, "modulate:a", 0.0, 0.3);
    co_await mv::wait(0.3);
    note->hide();
}

// Gives the job up. The reset returns no money and adds no jars, whatever progress had been made.
void HelperPanel::_on_stopwork_pressed() {
    if (working) resetdata();
}

// Swaps the card to its collect state. It is called from setup and then on ticks past completion,
// so the flag lets it act once per job; resetdata clears the flag again.
void HelperPanel::readytocollect() {
    if (collectready) return;
    collectready = true;
    bugselected = true;
    selectingbugs = false;
    for (const char* name : {"%startwork", "%stopwork"})
        if (auto* b = part<mv::Button>(name)) {
            b->set_disabled(true);
            b->hide();
        }
    showpart("%workingon", true);
    if (auto* img = part<mv::TextureRect>("%workingon/product/prodimg"))
        img->set_texture(mv::Texture::load(insectpicture(currentprod)));
    // The two insect buttons are hidden one by one here, and resetdata has to show them again
    // along with their container.
    showpart("%ButtonA", false);
    showpart("%ButtonB", false);
    showpart("%collectbutton", true);
    // The doubled collection is offered only while this helper has rewarded ads left.
    showpart("%ad_collectbutton", gamestate().get_ad_reward_left_times(helper_ad_reward_key) > 0);
}

// The gate for the mouse, the joypad and the ad reward. The flag is raised before the task starts,
// so a second call during the task's pause is refused and the job pays once.
void HelperPanel::collect(int multiplier) {
    if (!collectready || collecting_ || currentprod.empty() || currentprod == "nothing") return;
    collecting_ = true;
    start(collect_task(multiplier));
}

// Announces the collection first, waits a second, then stores the jars and resets the card. A
// multiplier of 1 gives 5 jars and the ad's 2 gives 10.
mv::Task HelperPanel::collect_task(int multiplier) {
    GameState& gs = gamestate();
    // A copy, because the member may not be relied on across the pause and resetdata sets it to
    // "nothing".
    const std::string insect = currentprod;
    const int n = kYield * multiplier;
    const mv::Dictionary params{{"helper_name", helperinfo.name},
                                {"insect_type", insect},
                                {"quantity", static_cast<int64_t>(n)},
                                {"location", std::string(member_->zone)}};
    PubManager* pm = pubmanager();
    // Reporting is optional: without a tracker a line is printed and the player still gets the
    // jars.
    if (PubDataTrack* track = pm ? pm->get_data_track() : nullptr)
        track->report_custom_event(multiplier == 1 ? "get_insect" : "ad_get_insect", params);
    else
        mv::print_line("helper: no analytics tracker, " + helperinfo.name + "'s collection is not reported");
    if (auto* anim = part<mv::AnimationPlayer>("VBox/AnimationPlayer")) anim->stop();
    gs.popupcollect.emit(insectpicture(insect), n);
    if (has_audioengine()) audioengine().play("getinsect");
    // This stops mouse presses during the pause. The joypad calls collect directly from input, so
    // there it is collecting_ that refuses.
    for (const char* name : {"%collectbutton", "%ad_collectbutton"})
        if (auto* b = part<mv::Button>(name)) b->set_disabled(true);
    co_await mv::wait(1.0);
    const std::string jar = jarof(insect);
    // Each jar is its own inventory entry, a pair of item name and empty dictionary, so a normal
    // collection adds five entries.
    for (int i = 0; i < n; ++i) gs.inventory.push_back(mv::Array{jar, mv::Dictionary{}});
    if (has_economix()) {
        Economix& eco = economix();
        // The count is raised before the achievement check, so the check sees this collection.
        eco.genlog["helpedbugs"] = eco.genlog["helpedbugs"].as_int() + kYield;
        eco.checkachievement("helping_hand");
    }
    for (const char* name : {"%collectbutton", "%ad_collectbutton"})
        if (auto* b = part<mv::Button>(name)) b->set_disabled(false);
    // Clears collectready before collecting_ is dropped on the next step, so at no point do both
    // flags allow another collection of the same job.
    resetdata();
    collecting_ = false;
    mv::SceneTree* tree = get_tree();
    // Takes down the shack's bug sign in the level. The search matches "Utilities" anywhere in a
    // child's name, and does nothing if the level or the sign is absent.
    if (mv::Node* ysort = tree ? tree->get_node("Game/Level/YSort") : nullptr)
        for (mv::Node* c : ysort->get_children())
            if (c->name().find("Utilities") != std::string::npos)
                if (auto* sign = c->get_node_as<mv::CanvasItem>(member_->bugsign)) sign->hide();
}

// Only asks for the ad. The jars come later, when the reward signal reaches _on_ad_reward_signal.
void HelperPanel::_on_ad_reward_pressed() {
    GameState& gs = gamestate();
    // Asked again on the press, since the button's visibility was settled when the job became
    // ready and the count may have changed since.
    if (gs.get_ad_reward_left_times(helper_ad_reward_key) <= 0) return;
    PubManager* pm = pubmanager();
    PubToBidHandler* ads = pm ? pm->get_tobid_handler() : nullptr;
    if (!ads || !ads->is_rewarded_ad_ready(helper_ad_reward_key)) return;
    ads->show_rewarded_ad(helper_ad_reward_key);
}

// Accepts a reward only if it was granted and carries this card's key; a reward for
// "ad_helper_Jon" is ignored by Dylan's card.
void HelperPanel::_on_ad_reward_signal(bool is_reward, const std::string& scene_key) {
    if (!is_reward || scene_key != helper_ad_reward_key || helperinfo.name.empty()) return;
    // A reward that lands during a collection's pause, or for a job not ready, is not a second one.
    if (!collectready || collecting_) return;
    GameState& gs = gamestate();
    // The use is counted after the guards, so a reward turned away above doesn't consume one of
    // the helper's remaining ads.
    gs.update_ad_reward_data(helper_ad_reward_key, gs.get_ad_reward_data(helper_ad_reward_key) + 1);
    collect(2);
}

// Returns the card and its record to idle, after a collection, a stopped job or a cancelled joypad
// choice.
void HelperPanel::resetdata() {
    collectready = false;
    timestamp = 0;
    currentprod = "nothing";
    // Follows the clearing of timestamp and currentprod, since it copies those two into the
    // record.
    updatehelperdata();
    GameState& gs = gamestate();
    if (auto* s = part<mv::Button>("%startwork")) {
        s->set_disabled(false);
        s->show();
        if (gs.joypadon) s->set_text(tr("select-insect"));
    }
    if (auto* s = part<mv::Button>("%stopwork")) {
        s->set_disabled(true);
        s->hide();
    }
    for (const char* name : {"%ButtonA", "%ButtonB"})
        if (auto* b = part<mv::Button>(name)) {
            b->set_disabled(false);
            b->show();
        }
    if (!gs.joypadon) tint(part<mv::Button>("%ButtonA"));
    selectingbugs = false;
    bugselected = false;
    // A small flourish: the picture on the last chosen button grows from nothing to full size in
    // 0.2 s.
    if (currentprodbtn)
        if (auto* img = currentprodbtn->get_node_as<mv::Control>("Margins/product/prodimg")) {
            img->set_scale({0, 0});
            mv::create_tween(this)->tween_property(img, "scale", mv::Vector2(1, 1), 0.2);
        }
    showpart("%prodbuttons", true);
    showpart("%workingon", false);
    showpart("%collectbutton", false);
    showpart("%ad_collectbutton", false);
    showpart("%prodmenu", true);
    working = false;
    setbar(0);
    if (auto* j = part<mv::Label>("%job")) j->set_text(" " + tr("nothing"));
}

// Writes the two values setup reads back. An empty choice is stored as "nothing", and a helper
// without a record is passed over.
void HelperPanel::updatehelperdata() {
    if (mv::Dictionary* r = record()) {
        (*r)["workingon"] = currentprod.empty() ? std::string("nothing") : currentprod;
        (*r)["timestamp"] = timestamp;
    }
}

void HelperPanel::input(const mv::InputEvent& ev) {
    // Only the card marked by activatejoy reacts to the joypad, and only while it and its parents
    // are shown.
    if (!isactive || !is_visible_in_tree()) return;
    if (notice::action_pressed(ev, "padA")) {
        // A press on a working helper is refused: it would take the fee again.
        if (working && !collectready) return;
        auto* c = part<mv::CanvasItem>("%collectbutton");
        auto* s = part<mv::CanvasItem>("%startwork");
        // The visible button decides what the press means. Collecting is tested first; starting is
        // the fallback.
        if (c && c->is_visible()) collect();
        else if (s && s->is_visible()) _on_startwork_pressed();
    } else if (notice::action_released(ev, "padB") && selectingbugs) {
        // Backing out of the insect choice. No fee has been taken yet, because selectingbugs is
        // cleared once a job starts.
        resetdata();
    }
}

// Makes this the card that answers the joypad. An empty slot stays inactive, as it has no job to
// start.
void HelperPanel::activatejoy() {
    if (helpername.empty()) return;
    isactive = true;
    showpart_pad(true);
}

void HelperPanel::disactivatejoy() {
    isactive = false;
    showpart_pad(false);
}

void HelperPanel::_on_Helper_visibility_changed() {
    // Hiding the card drops its joypad role, and showing it again doesn't restore it: activatejoy
    // has to be called anew.
    if (!is_visible()) isactive = false;
}


// ---------------------------------------------------------------- the card

namespace {

namespace ss = story_style;

// Makes a label that lets the mouse through. A unique one can be found as "%name" from the card;
// the others are reached by their path.
mv::Spec<mv::Label> text(const char* name, int size, bool bold = false, bool unique = false) {
    auto l = mv::node<mv::Label>(name).set([size, bold](mv::Label& l) {
        l.set_font_size(size);
        l.set_bold(bold);
        l.set_font_color(ss::kInk);
        l.set_mouse_filter(mv::MouseFilter::Ignore);
    });
    if (unique) l.unique();
    return l;
}

// Makes a picture frame of fixed minimum size that keeps the image's proportions; the texture is
// usually set later by the panel's code.
mv::Spec<mv::TextureRect> picture(const char* name, mv::Vector2 size) {
    return mv::node<mv::TextureRect>(name).set([size](mv::TextureRect& r) {
        r.set_expand(true);
        r.set_stretch_mode(mv::TextureRect::Stretch::KeepAspectCentered);
        r.set_custom_minimum_size(size);
        r.set_mouse_filter(mv::MouseFilter::Ignore);
    });
}

// One of the two insect buttons: the insect's picture, its name and the jars of a job.
mv::NodeSpec insectbutton(const char* name) {
    using namespace mv;
    // The contents ignore the mouse, so a click on the picture or the text still presses the
    // button. Focus is enabled because the joypad start reads which insect button holds it.
    return node<Button>(name).unique().set([](Button& b) {
        ss::list_button(b);
        b.set_custom_minimum_size({150, 108});
        b.set_focus_mode(FocusMode::All);
    }).children(node<MarginContainer>("Margins").set([](MarginContainer& m) {
        m.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        m.set_margins(6, 4, 6, 4);
        m.set_mouse_filter(MouseFilter::Ignore);
    }).children(node<VBoxContainer>("product").set([](VBoxContainer& v) {
        v.set_separation(2);
        v.set_alignment(BoxAlign::Center);
        v.set_mouse_filter(MouseFilter::Ignore);
    }).children(picture("prodimg", {60, 52}), text("prodname", 15).set([](Label& l) { l.set_h_align(TextAlign::Center); }),
                node<PanelContainer>("quanpanel").set([](PanelContainer& p) { p.set_mouse_filter(MouseFilter::Ignore); })
                    .children(text("prodquantity", 15, true).set([](Label& l) { l.set_h_align(TextAlign::Center); })))));
}

// The text is a translation key, with translation switched on for the button. Buttons that belong
// to a later stage pass false and begin hidden.
mv::NodeSpec actionbutton(const char* name, const char* key, bool shown = true) {
    return mv::node<mv::Button>(name).unique().set([key, shown](mv::Button& b) {
        ss::sun_button(b);
        b.set_text(key);
        b.set_translate(true);
        b.set_font_size(17);
        b.set_custom_minimum_size({170, 46});
        b.set_visible(shown);
    });
}

// Begins hidden and without a texture; showpart_pad supplies both when a joypad is in use.
mv::NodeSpec padicon(const char* name) {
    return mv::node<mv::TextureRect>(name).unique().set([](mv::TextureRect& r) {
        r.set_expand(true);
        r.set_custom_minimum_size({28, 28});
        r.set_mouse_filter(mv::MouseFilter::Ignore);
        r.hide();
    });
}

// Builds the tree for one member. The node names are what the panel's methods look up, and those
// lookups tolerate a missing node, so a rename here must be matched above or that part simply
// stops updating.
mv::NodeSpec card(const HelperPanel::Member* member) {
    using namespace mv;
    Animation working(1.2, true);
    // A sway of 3 degrees to each side. The last key equals the first, so a repeat joins without a
    // jump. The path starts at VBox, the parent of the animation player.
    working.add_value_track("TopBox/HBox/Frame/img", "rotation_degrees", {{0.0, -3.0}, {0.6, 3.0}, {1.2, -3.0}});
    return node<HelperPanel>("Helper", member)
        .set([](HelperPanel& p) {
            p.set_custom_minimum_size({440, 360});
            p.set_mouse_filter(MouseFilter::Pass);
        })
        .children(
            node<PanelContainer>("Paper").set([](PanelContainer& p) {
                p.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
                p.set_style(ss::paper(14));
                p.set_mouse_filter(MouseFilter::Ignore);
            }),
            node<VBoxContainer>("VBox")
                .set([](VBoxContainer& v) {
                    v.set_anchors_and_offsets_preset(LayoutPreset::FullRect, PresetMode::MinSize, 16);
                    v.set_separation(8);
                    v.set_mouse_filter(MouseFilter::Ignore);
                })
                .children(
                    node<VBoxContainer>("TopBox").set([](VBoxContainer& v) { v.set_mouse_filter(MouseFilter::Ignore); })
                        .children(node<HBoxContainer>("HBox").set([](HBoxContainer& h) {
                            h.set_separation(12);
                            h.set_mouse_filter(MouseFilter::Ignore);
                        }).children(
                            node<VBoxContainer>("Frame").set([](VBoxContainer& v) {
                                v.set_mouse_filter(MouseFilter::Ignore);
                                v.set_alignment(BoxAlign::Center);
                            }).children(picture("img", {104, 104}),
                                        text("Name", 20, true).set([](Label& l) { l.set_h_align(TextAlign::Center); })),
                            node<VBoxContainer>("VBox").set([](VBoxContainer& v) {
                                v.set_mouse_filter(MouseFilter::Ignore);
                                v.set_separation(6);
                            }).children(
                                text("Description", 16).set([](Label& l) {
                                    l.set_autowrap(true);
                                    l.set_custom_minimum_size({270, 64});
                                }),
                                node<HBoxContainer>("Costbox").set([](HBoxContainer& h) {
                                    h.set_separation(6);
                                    h.set_mouse_filter(MouseFilter::Ignore);
                                }).children(text("costlabel", 16).set([](Label& l) {
                                               l.set_text("helper-fee");
                                               l.set_translate(true);
                                           }),
                                           text("cost", 18, true), picture("coin", {24, 24}).set([](TextureRect& r) {
                                               r.set_texture(Texture::load("Icons/coin-xs.png"));
                                           }))))),
                    node<HBoxContainer>("prodmenu").unique().set([](HBoxContainer& h) {
                        h.set_alignment(BoxAlign::Center);
                        h.set_mouse_filter(MouseFilter::Ignore);
                    }).children(
                        node<HBoxContainer>("prodbuttons").unique().set([](HBoxContainer& h) {
                            h.set_separation(16);
                            h.set_mouse_filter(MouseFilter::Ignore);
                        }).children(insectbutton("ButtonA"), insectbutton("ButtonB")),
                        node<HBoxContainer>("workingon").unique().set([](HBoxContainer& h) {
                            // Starts hidden: it shares the menu row with the insect buttons, and
                            // the code shows one of the two groups at a time.
                            h.set_mouse_filter(MouseFilter::Ignore);
                            h.hide();
                        }).children(node<HBoxContainer>("product").set([](HBoxContainer& h) {
                            h.set_separation(10);
                            h.set_mouse_filter(MouseFilter::Ignore);
                        }).children(picture("prodimg", {76, 66}),
                                    node<VBoxContainer>("VBox").set([](VBoxContainer& v) {
                                        v.set_mouse_filter(MouseFilter::Ignore);
                                        v.set_alignment(BoxAlign::Center);
                                    }).children(text("gathering", 15).set([](Label& l) {
                                                    l.set_text("helper-gathering");
                                                    l.set_translate(true);
                                                }),
                                                text("prodname", 20, true))))),
                    node<HBoxContainer>("jobline").set([](HBoxContainer& h) {
                        h.set_separation(8);
                        h.set_mouse_filter(MouseFilter::Ignore);
                    }).children(text("joblabel", 15).set([](Label& l) {
                                    l.set_text("helper-job");
                                    l.set_translate(true);
                                }),
                                text("job", 15, true, true)),
                    node<ProgressBar>("worktime").unique().set([](ProgressBar& b) {
                        // The range matches percent(), so setbar can write its value directly once
                        // it is capped at 100.
                        b.set_min(0);
                        b.set_max(100);
                        b.set_custom_minimum_size({0, 16});
                        b.set_fill_color(ss::kLeaf);
                        b.set_percent_visible(false);
                        b.set_mouse_filter(MouseFilter::Ignore);
                    }),
                    node<HBoxContainer>("BottomBox").set([](HBoxContainer& h) {
                        h.set_separation(12);
                        h.set_alignment(BoxAlign::Center);
                        h.set_mouse_filter(MouseFilter::Ignore);
                    }).children(padicon("PadStartButton"), actionbutton("startwork", "helper-start"),
                                actionbutton("stopwork", "helper-stop", false), padicon("PadStopButton"),
                                actionbutton("collectbutton", "helper-collect", false),
                                actionbutton("ad_collectbutton", "helper-collect-ad", false)),
                    node<AnimationPlayer>("AnimationPlayer").animation("working", working)),
            node<PanelContainer>("popup").set([](PanelContainer& p) {
                // The notice is the last child, so it is drawn over the card. popupnomoney shows
                // it and hides it again.
                p.set_style(ss::paper(12));
                p.set_anchors_and_offsets_preset(LayoutPreset::Center);
                p.set_mouse_filter(MouseFilter::Ignore);
                p.hide();
            }).children(text("text", 18, true).set([](Label& l) {
                l.set_text("need-money");
                l.set_translate(true);
                // Dividing by 255.0 keeps the fractions: 0xC8 is 200, giving about 0.78, where
                // whole-number division would give 0.
                l.set_font_color(Color(0xC8 / 255.0, 0x45 / 255.0, 0x5A / 255.0));
            })));
}

}  // namespace

// One layout serves the three scenes, which differ only in their Member. The panels keep the
// pointer they are given, which stays valid because the members are static.
void HelperPanel::register_scenes() {
    for (const Member* m : {&kHome, &kBillabong, &kMangrove}) mv::SceneRegistry::add(m->scene, card(m));
}

}  // namespace miravel
