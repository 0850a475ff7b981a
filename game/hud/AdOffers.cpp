/*
 * Runs three rewarded offers of the HUD, two timed boosts and a storage expansion, from the button
 * press through a confirm panel and the ad handler to the grant. A press records its key in
 * current_scene_key, and the later confirmation and reward signal both go by that key. The seconds
 * left, the use counts and the storage flag live in the GameState, while this node holds the time
 * of the last check and the fraction of a second carried over. A countdown advances only when a
 * check runs, on a GameState signal, a press or a grant, and not in process().
 */
#include "game/hud/AdOffers.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Console.h"
#include "engine/core/SceneBuilder.h"
#include "engine/io/Translation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Containers.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Range.h"
#include "engine/ui/TextureButton.h"
#include "game/core/GameState.h"
#include "game/core/PubFacade.h"
#include "game/hud/HUD.h"
#include "game/hud/HudStyle.h"
#include "game/hud/NoticeStyle.h"

namespace miravel {

namespace {

const char* const kAccelerate = "ad_accelerate_production";
const char* const kCollect = "ad_auto_collect";
const char* const kExpand = "ad_expand_storage";

std::string tr(const std::string& key) { return mv::translations().tr(key); }

// "{n}" in a translated text becomes the number.
std::string withnumber(const std::string& key, int64_t n) {
    std::string text = tr(key);
    // Only the first placeholder is replaced, and a translation without one is shown as it stands.
    // With n = 3, "{n} left" becomes "3 left".
    const auto at = text.find("{n}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(n));
    return text;
}

// Pinned to a point of the parent (ax, ay as fractions) at an offset, of a fixed size.
void pin(mv::Control& c, double ax, double ay, double x, double y, double w, double h) {
    // Left and right share one anchor, as do top and bottom, so the control keeps its size when
    // the parent is resized and only moves with that point. The offers' row, pinned at (1, 1) with
    // x = -356 and w = 320, gets a right offset of -36 and so ends 36 px before the parent's right
    // edge.
    c.set_anchor(mv::SIDE_LEFT, ax);
    c.set_anchor(mv::SIDE_RIGHT, ax);
    c.set_anchor(mv::SIDE_TOP, ay);
    c.set_anchor(mv::SIDE_BOTTOM, ay);
    c.set_offset(mv::SIDE_LEFT, x);
    c.set_offset(mv::SIDE_TOP, y);
    c.set_offset(mv::SIDE_RIGHT, x + w);
    c.set_offset(mv::SIDE_BOTTOM, y + h);
}

PubDataTrack* tracker() {
    PubManager* pm = pubmanager();
    return pm ? pm->get_data_track() : nullptr;
}

}  // namespace

AdOffers::AdOffers(std::string name) : mv::Control(std::move(name)) {}

// Seconds with their fraction, so 2500 ms gives 2.5. The grants and the countdown checks must both
// read this same clock, since the checks subtract one reading from another.
double AdOffers::now() { return static_cast<double>(mv::Clock::ticks_msec()) / 1000.0; }

// Bundles what the shared press and countdown code needs to serve this offer: the use-count key,
// the key of the seconds left, the button's path, the running and idle texts, and the total. The
// last two entries point at this node's own members, so checktimed() updates them in place.
AdOffers::Timed AdOffers::accelerate() {
    return {kAccelerate, "ad_accelerate_production_time", "%ad_Accelerate", "ad-accelerating", "ad-accelerate",
            total_accelerate_production_time, &last_accelerate_production_check_time, &accelerate_carry_};
}

AdOffers::Timed AdOffers::collect() {
    return {kCollect, "ad_auto_collect_time", "%ad_Collect", "ad-collecting", "ad-collect",
            total_auto_collect_time, &last_auto_collect_check_time, &collect_carry_};
}

PubToBidHandler* AdOffers::handler() const {
    PubManager* pm = pubmanager();
    return pm ? pm->get_tobid_handler() : nullptr;
}

// May be called repeatedly: the flag lets a single connection through, because a second one would
// run the grant twice for one reward. If there is no handler yet, the flag stays false and a later
// call tries again.
void AdOffers::connecthandler() {
    if (handlerlinked_) return;
    if (PubToBidHandler* h = handler()) {
        h->reward_got.connect(this, [this](bool is_reward, std::string key) { _on_ad_reward_signal(is_reward, key); });
        handlerlinked_ = true;
    }
}

void AdOffers::ready() {
    GameState& gs = gamestate();
    // The offers belong to the phone edition; the panel and the countdowns run in every one.
    if (auto* offers = dynamic_cast<mv::CanvasItem*>(get_node("Offers"))) offers->set_visible(gs.satchelversion);

    connecthandler();
    // The GameState's signals drive the checks from here on; each emission takes the elapsed time
    // off the matching countdown and redraws its button.
    gs.check_accelerate_production.connect(this, [this] { check_and_refresh_accelerate_production_button(); });
    gs.check_auto_collect.connect(this, [this] { check_and_refresh_auto_collect_button(); });
    gs.reset_storage_limit_signal.connect(this, [this] { check_and_refresh_storage_button(); });
    gs.auto_harvest.connect(this, [this] { do_auto_harvest(); });
    // Brings texts and bars in line with the stored values at once, so a boost that still has
    // seconds left shows as running before the first signal comes.
    check_and_refresh_accelerate_production_button();
    check_and_refresh_auto_collect_button();
    check_and_refresh_storage_button();
}

void AdOffers::process(double) {
    // Edit mode is switched by the HUD's own button as well as by the bus: follow the flag.
    const bool on = !gamestate().editoron;
    // Visibility is touched only when the flag has changed, not on every frame.
    if (on != shown_) {
        shown_ = on;
        showoffers(on);
    }
}

void AdOffers::showoffers(bool on) {
    // Leaving edit mode must not bring the row up in an edition without offers, so both conditions
    // are tested here again.
    if (auto* offers = dynamic_cast<mv::CanvasItem*>(get_node("Offers"))) offers->set_visible(on && gamestate().satchelversion);
}

// ---------------------------------------------------------------- presses

void AdOffers::presstimed(const Timed& t, const char* offer) {
    GameState& gs = gamestate();
    // Set before the early returns and before the panel opens, as the confirmation and the reward
    // signal know the chosen offer only through this key.
    current_scene_key = t.key;
    if (gs.get_ad_reward_left_times(t.key) <= 0) return;
    // The check first takes off the time passed since the last one, so a boost that has just run
    // out counts as idle here and can be granted again.
    if (checktimed(t)) return;  // no second grant on a running one
    if (gs.skip_ad) {
        // Takes the same path as a watched ad, without panel or handler. The key comparison in
        // there passes because current_scene_key was set above.
        _on_ad_reward_signal(true, t.key);
        return;
    }
    // Without a handler no ad could follow the confirmation, so the panel does not open at all.
    if (!handler()) return;
    show_ad_panel(tr(offer) + "\n" + tr("ad-offline-stop"), gs.get_ad_reward_left_times(t.key));
}

void AdOffers::_on_accelerate_production_ad_pressed() { presstimed(accelerate(), "ad-accelerate-offer"); }

void AdOffers::_on_auto_collect_ad_pressed() { presstimed(collect(), "ad-collect-offer"); }

void AdOffers::_on_expand_storage_ad_pressed() {
    GameState& gs = gamestate();
    current_scene_key = kExpand;
    // An expansion already owned ends the press here. This offer has no use count to test, which
    // is why the panel gets -1 below.
    if (check_and_refresh_storage_button()) return;
    if (gs.skip_ad) {
        _on_ad_reward_signal(true, kExpand);
        return;
    }
    if (!handler()) return;
    show_ad_panel(tr("ad-storage-offer1") + "\n" + tr("ad-storage-offer2") + "\n" + tr("ad-storage-offer3"), -1);
}

void AdOffers::show_ad_panel(const std::string& text, int64_t viewTimes) {
    if (auto* filter = dynamic_cast<mv::CanvasItem*>(get_node("%confirmFilter"))) filter->show();
    if (auto* l = dynamic_cast<mv::Label*>(get_node("%confirmFilter/ConfirmPanel/Panel/MarginContainer/Salesbox/textLabel")))
        l->set_text(text);
    // A negative count means that the offer has no limit to show. The label is then emptied, as it
    // may still hold the count of the offer opened before.
    if (auto* l = dynamic_cast<mv::Label*>(get_node("%confirmFilter/ConfirmPanel/Panel/MarginContainer/Salesbox/HBox/ad_info/ad_times")))
        l->set_text(viewTimes >= 0 ? withnumber("ad-uses-left", viewTimes) : "");
}

void AdOffers::_on_ConfirmPanel_confirmed() {
    if (auto* filter = dynamic_cast<mv::CanvasItem*>(get_node("%confirmFilter"))) filter->hide();
    PubToBidHandler* h = handler();
    if (!h) return;
    // The handler may have appeared only after ready(), so the link is made up for here; it has to
    // exist before the ad is shown, or the reward signal would reach nobody.
    connecthandler();
    // When no ad is ready the press ends without a reward and with the panel already closed, so
    // the player has to press the offer again.
    if (!h->is_rewarded_ad_ready(current_scene_key)) return;  // the handler starts loading one
    h->show_rewarded_ad(current_scene_key);
}

void AdOffers::_on_ConfirmPanel_canceled() {
    if (auto* filter = dynamic_cast<mv::CanvasItem*>(get_node("%confirmFilter"))) filter->hide();
}

// ---------------------------------------------------------------- rewards

void AdOffers::_on_ad_reward_signal(bool is_reward, const std::string& scene_key) {
    // A signal without a reward, or one for a key other than the offer last pressed, changes
    // nothing.
    if (!is_reward || scene_key != current_scene_key) return;
    grant(scene_key);
}

// Stores the reward, redraws the button, saves the game and then reports the event. A timed reward
// sets the seconds left back to the full total instead of adding to them.
void AdOffers::grant(const std::string& key) {
    GameState& gs = gamestate();
    std::string event;
    if (key == kAccelerate) {
        gs.update_ad_reward_data("ad_accelerate_production_time", total_accelerate_production_time);
        gs.update_ad_reward_data(kAccelerate, gs.get_ad_reward_data(kAccelerate) + 1);
        // The carry and the time stamp are reset before the check below, which would otherwise
        // charge the new boost for time that passed before it began.
        accelerate_carry_ = 0;
        last_accelerate_production_check_time = now();
        check_and_refresh_accelerate_production_button();
        event = "ad_fast_vegetable";
    } else if (key == kCollect) {
        gs.update_ad_reward_data("ad_auto_collect_time", total_auto_collect_time);
        gs.update_ad_reward_data(kCollect, gs.get_ad_reward_data(kCollect) + 1);
        collect_carry_ = 0;
        last_auto_collect_check_time = now();
        check_and_refresh_auto_collect_button();
        event = "ad_auto_vegetable";
    } else if (key == kExpand) {
        gs.update_ad_reward_data("is_expand_storage", 1);
        check_and_refresh_storage_button();
        event = "ad_expand_storage";
    } else {
        // An unknown key leaves before the save and the report, so neither happens without a
        // reward.
        return;
    }
    // The checks only update the GameState's values, so a new reward is written out here, before
    // the reporting. A missing tracker therefore costs the event but not the reward.
    gs.savegame();
    if (PubDataTrack* t = tracker()) {
        t->report_custom_event(event);
        mv::print_line("广告奖励埋点上报: " + event);
    } else {
        mv::print_line("广告奖励埋点,未上报: " + event);
    }
}

// ---------------------------------------------------------------- countdowns

bool AdOffers::checktimed(const Timed& t) {
    GameState& gs = gamestate();
    const double at = now();
    // Only a gap from zero up to kAwayGap counts as time played. A longer one, or a clock reading
    // below the last, takes nothing off and drops the carry, so a boost does not run down over a
    // long break between checks.
    const double gap = at - *t.last;
    int64_t left = gs.get_ad_reward_data(t.remainder);
    if (gap >= 0 && gap < kAwayGap) {
        // The whole seconds passed come off; the rest is carried to the next check.
        const double owed = gap + *t.carry;
        // With 0.7 s carried and a gap of 1.4 s, 2.1 s are owed: 2 come off and 0.1 is carried on.
        // Without the carry, checks less than a second apart would never take anything off.
        const double whole = std::floor(owed);
        *t.carry = owed - whole;
        left -= static_cast<int64_t>(whole);
    } else {
        *t.carry = 0;
    }
    *t.last = at;
    // A check may take off more than was left: 1 second left and 3 passed gives -2, which is
    // stored as 0.
    if (left <= 0) left = 0;
    gs.update_ad_reward_data(t.remainder, left);
    auto* text = dynamic_cast<mv::Label*>(get_node(std::string(t.button) + "/Panel/Vbox/text"));
    auto* bar = dynamic_cast<mv::ProgressBar*>(get_node(std::string(t.button) + "/Panel/Vbox/progress"));
    if (left > 0) {
        if (text) text->set_text(tr(t.running));
        if (bar) {
            bar->show();
            // The bar shows the share still left, not the share used: full right after a grant, 50
            // at half time, and falling from there.
            bar->set_value(static_cast<double>(100 * left / t.total));
        }
        return true;
    }
    if (text) text->set_text(tr(t.idle));
    if (bar) bar->hide();
    // The result tells presstimed() whether the boost is running; the signal handlers call the
    // check only for its effects and ignore it.
    return false;
}

bool AdOffers::check_and_refresh_accelerate_production_button() { return checktimed(accelerate()); }

bool AdOffers::check_and_refresh_auto_collect_button() { return checktimed(collect()); }

// Redraws the button and returns true once the expansion is owned, which is what stops a further
// press. Only the value 1 counts as owned.
bool AdOffers::check_and_refresh_storage_button() {
    const bool on = gamestate().get_ad_reward_data("is_expand_storage") == 1;
    if (auto* text = dynamic_cast<mv::Label*>(get_node("%ad_Expansion/Panel/Vbox/text"))) text->set_text(tr(on ? "ad-expanded" : "ad-expand"));
    // The expansion has no countdown, so the bar that the shared button layout brings along stays
    // hidden.
    if (auto* bar = dynamic_cast<mv::CanvasItem*>(get_node("%ad_Expansion/Panel/Vbox/progress"))) bar->hide();
    return on;
}

void AdOffers::do_auto_harvest() {
    // Reads the seconds left as the last check stored them, without taking off time itself. At
    // zero the harvest signal is ignored.
    if (gamestate().get_ad_reward_data("ad_auto_collect_time") <= 0) return;
    // The harvest goes through the HUD's own button handler, so it works only while this node is a
    // direct child of the HUD.
    if (auto* hud = dynamic_cast<HUD*>(get_parent())) hud->HarvestAll_pressed();
}

// ---------------------------------------------------------------- the scene

void AdOffers::register_scene() {
    using namespace mv;
    // Builds one offer button with its text and bar. The names given here form the paths that the
    // checks look up, such as "%ad_Collect/Panel/Vbox/text", so a renamed node must be renamed
    // there too.
    auto offer = [](const char* name, const char* glyph, void (AdOffers::*press)()) {
        return node<TextureButton>(name)
            .unique()
            .set([glyph](TextureButton& b) { hudstyle::round_button(b, glyph, 64); })
            .connect(&BaseButton::pressed, "", press)
            .children(node<Control>("Panel")
                          .set([](Control& c) {
                              // The strip is 100 px wide and starts at -18, so its middle lies at
                              // x = 32, the middle of a button 64 px wide.
                              c.set_position({-18, 62});
                              c.set_size({100, 34});
                              c.set_mouse_filter(MouseFilter::Ignore);
                          })
                          .children(node<VBoxContainer>("Vbox")
                                        .set([](VBoxContainer& v) {
                                            v.set_size({100, 34});
                                            v.set_separation(2);
                                            v.set_mouse_filter(MouseFilter::Ignore);
                                        })
                                        .children(node<Label>("text").set([](Label& l) {
                                                      hudstyle::number_label(l, 14);
                                                      l.set_h_align(TextAlign::Center);
                                                  }),
                                                  node<ProgressBar>("progress").set([](ProgressBar& p) {
                                                      p.set_custom_minimum_size({80, 8});
                                                      p.set_fill_color(hudstyle::highlight());
                                                      p.hide();
                                                  }))));
    };
    auto choice = [](const char* name, const char* key, bool confirm, void (AdOffers::*press)()) {
        return node<Button>(name)
            .set([key, confirm](Button& b) {
                notice::action_button(b, key, {150, 44});
                // The confirming button keeps the style set by action_button(); the other gets
                // paler boxes for its normal and hover states, so the two can be told apart.
                if (!confirm) {
                    b.set_style(ButtonStyle::Normal, StyleBox::flat(Color::from_hex("#FBF3E4"), 12, 2, Color::from_hex("#C9A97A")));
                    b.set_style(ButtonStyle::Hover, StyleBox::flat(Color::from_hex("#FFF9EE"), 12, 2, Color::from_hex("#C9A97A")));
                }
                b.set_focus_mode(FocusMode::All);
            })
            .connect(&BaseButton::pressed, "", press);
    };
    SceneRegistry::add(
        kSceneKey,
        node<AdOffers>("AdOffers")
            .set([](AdOffers& a) {
                a.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
                a.set_mouse_filter(MouseFilter::Ignore);
            })
            .children(
                node<HBoxContainer>("Offers")
                    .set([](HBoxContainer& h) {
                        // A row in the bottom right corner, clear of the harvest panel (which
                        // grows downwards); edit mode's build bar takes that place meanwhile.
                        pin(h, 1, 1, -356, -122, 320, 100);
                        h.set_separation(56);
                        h.set_mouse_filter(MouseFilter::Ignore);
                    })
                    .children(offer("ad_Accelerate", "adspeed", &AdOffers::_on_accelerate_production_ad_pressed),
                              offer("ad_Collect", "adharvest", &AdOffers::_on_auto_collect_ad_pressed),
                              offer("ad_Expansion", "adstorage", &AdOffers::_on_expand_storage_ad_pressed)),
                node<Control>("confirmFilter")
                    .unique()
                    .set([](Control& c) {
                        // The filter covers the whole parent and stops the mouse, so no other
                        // offer can be clicked, and current_scene_key changed, while the panel is
                        // waiting for an answer.
                        notice::fill(c, MouseFilter::Stop);
                        c.hide();
                    })
                    .children(
                        node<Panel>("shade").set([](Panel& p) {
                            notice::fill(p);
                            notice::shade(p);
                        }),
                        node<Control>("ConfirmPanel")
                            .set([](Control& c) {
                                // Offsets of minus half the size around the middle anchor centre
                                // the panel: from -230 to 230 across and from -100 to 100 down. A
                                // new size needs new offsets.
                                pin(c, 0.5, 0.5, -230, -100, 460, 200);
                                c.set_mouse_filter(MouseFilter::Ignore);
                            })
                            .children(node<PanelContainer>("Panel")
                                          .set([](PanelContainer& p) {
                                              p.set_size({460, 200});
                                              p.set_style(StyleBox::flat(Color::from_hex("#FBF3E4"), 14, 3, Color::from_hex("#C9A97A")));
                                          })
                                          .children(node<MarginContainer>("MarginContainer")
                                                        .set([](MarginContainer& m) { m.set_margins(24, 20, 24, 20); })
                                                        .children(node<VBoxContainer>("Salesbox")
                                                                      .set([](VBoxContainer& v) { v.set_separation(16); })
                                                                      .children(node<Label>("textLabel").set([](Label& l) {
                                                                                    notice::line(l, 20, true);
                                                                                    l.set_custom_minimum_size({400, 96});
                                                                                }),
                                                                                node<HBoxContainer>("HBox")
                                                                                    .set([](HBoxContainer& h) { h.set_separation(16); })
                                                                                    .children(node<VBoxContainer>("ad_info").children(
                                                                                                  node<Label>("ad_times").set([](Label& l) {
                                                                                                      notice::line(l, 15);
                                                                                                      l.set_custom_minimum_size({90, 44});
                                                                                                  })),
                                                                                              choice("Cancel", "ad-cancel", false, &AdOffers::_on_ConfirmPanel_canceled),
                                                                                              choice("Confirm", "ad-watch", true, &AdOffers::_on_ConfirmPanel_confirmed)))))))));
}

}  // namespace miravel
