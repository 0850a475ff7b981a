/*
 * Puts one story card at a time over the game, holds the game in the "event" status meanwhile, and
 * gives the earlier status back at the end. A name raised on the event signal is only passed on as
 * a popup request; setupevent() later looks up the record and takes over the screen, and
 * show_task() opens the page. A click or padA goes through clicktocontinue() and afterevent() to
 * after_task(), which applies the consequences and ends in handover() or closeevent(). Three flags
 * keep the order: eventison_ blocks a second card, waitforclick lets one click through, and
 * closing_ lets one fade run.
 */
#include "game/story/EventCards.h"

#include "engine/core/Console.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneTree.h"
#include "engine/core/Tween.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputMap.h"
#include "engine/io/Translation.h"
#include "engine/ui/Containers.h"
#include "game/core/AudioEngine.h"
#include "game/core/GameState.h"
#include "game/core/HudGate.h"
#include "game/core/Visibility.h"
#include "game/story/StoryActions.h"
#include "game/story/StoryStyle.h"

namespace miravel {

namespace {

// The card is laid out for this size; ready() centres and scales that area to the window. The
// picture is half of it each way, so both share the 16:9 shape.
constexpr double kDesignW = 1280, kDesignH = 720;
constexpr double kPictureW = 640, kPictureH = 360;

bool mapped(const char* action) { return mv::InputMap::singleton().has_action(action); }

// Gives nullptr while the node is outside a tree, so callers must be ready for a missing HUD.
mv::Node* hud_of(const mv::Node* n) {
    mv::SceneTree* tree = n->get_tree();
    return tree ? tree->get_node("Game/UI") : nullptr;
}

}  // namespace

Events::Events(std::string name) : mv::Control(std::move(name)) {}

const mv::Node::Properties& Events::class_properties() {
    static const Properties table = Properties::declare<Events>("Events", mv::Control::class_properties())
                                        .add("waitforclick", &Events::waitforclick)
                                        .add("initialgamestatus", &Events::initialgamestatus)
                                        .read("eventisON", &Events::eventison_);
    return table;
}

void Events::enter_tree() {
    // The table is filled before the game state check, so names can be looked up even when there
    // is no signal to connect to.
    events = eventscontent();
    if (!has_gamestate()) return;
    GameState& gs = gamestate();
    // Nothing is shown from here: the name goes out as a popup request of kind "event", and the
    // card opens when setupevent() is called.
    gs.event.connect(this, [](const std::string& name) { gamestate().UIpopup.emit("event", mv::Variant(name)); });
}

void Events::ready() {
    resizetester_ = get_node_as<mv::Control>("resizetester");
    frame_ = get_node_as<mv::Control>("%Frame");
    maintext_ = get_node_as<mv::RichLabel>("%Frame/Column/maintext");
    img_ = get_node_as<mv::TextureRect>("%Frame/Column/img");
    clickpanel_ = get_node_as<mv::Control>("clickpanel");
    joypad_ = get_node_as<mv::Control>("%JoypadUI");
    label_ = get_node_as<mv::Label>("%Label");
    cooldown_ = get_node_as<mv::Timer>("cooldown");
    // A missing part gives one message and no failure, which is why the code below and in the
    // tasks tests each part before use.
    if (!resizetester_ || !frame_ || !maintext_ || !img_ || !clickpanel_ || !joypad_ || !label_ || !cooldown_) {
        mv::print_line("Events: its scene lacks a part; cards show without it");
    }
    hide();
    if (frame_) frame_->set_modulate(mv::Color(1, 1, 1, 0));
    if (mv::Node* box = get_node("%Frame/NPCbox")) set_node_visible(box, false);
    // The label keeps the "tuto-continue" text from the scene except in Japanese, where the
    // translation of "close" replaces it.
    if (label_ && has_gamestate() && gamestate().lang == "ja") label_->set_text(mv::translations().tr("close"));
    if (clickpanel_)
        clickpanel_->gui_input_signal.connect(this, [this](const mv::InputEvent& ev) {
            const auto* mb = ev.as<mv::InputEventMouseButton>();
            // Only the press of the left button counts. The release that follows, the other
            // buttons and plain motion fall through without touching the card.
            if (mb && mb->pressed && mb->button_index == mv::MOUSE_BUTTON_LEFT) {
                clickpanel_->accept_event();
                clicktocontinue();
            }
        });
    if (cooldown_)
        cooldown_->timeout.connect(this, [this] {
            // Sets the status again half a second after opening, in case it changed meanwhile. The
            // visibility test matters after an early click: a click at 0.1 s can reach handover()
            // at 0.3 s, and without the test the timer at 0.5 s would overwrite the status just
            // restored.
            if (is_visible() && has_gamestate()) gamestate().gamestatus = "event";
        });
    auto fit = [this] {
        if (!resizetester_ || !has_gamestate()) return;
        const mv::Vector2 window = mv::Control::get_viewport_size();
        // The pivot is the middle of the design area, so scaling leaves its centre in place. In a
        // 1920x1080 window the position is (320, 180), which puts the centre at (960, 540), the
        // middle of the window, whatever the scale.
        resizetester_->set_pivot_offset({kDesignW / 2, kDesignH / 2});
        resizetester_->set_position((window - mv::Vector2(kDesignW, kDesignH)) / 2.0);
        resizetester_->set_scale(gamestate().getstretchvec());
    };
    resized.connect(this, fit);
    // Run once by hand, since the connection above acts only on later size changes.
    fit();
}

// Checks come before changes: an unknown name returns before any flag is left, and a card already
// showing returns before the status is saved.
void Events::setupevent(const std::string& theevent) {
    GameState& gs = gamestate();
    // A name the table does not hold would leave the game covered with nothing to click.
    const mv::Dictionary* record = events.find(theevent);
    if (!record) {
        mv::print_line("Events: no card named \"" + theevent + "\"; nothing shown");
        return;
    }
    gs.events.push_back(theevent);
    // A second card while one shows keeps its flag; the game stays as the first card left it.
    if (eventison_) return;
    // Must be read before the next line and only for a first card. Otherwise it would hold
    // "event", and closing would restore that instead of, say, "game".
    initialgamestatus = gs.gamestatus;
    gs.gamestatus = "event";
    mv::Node* ui = hud_of(this);
    set_node_visible(ui, false);
    gs.disableUI();
    gs.cameradrag.emit(false);
    mv::Input::set_default_cursor_shape(mv::CursorShape::Arrow);
    // A dynamic_cast of a null pointer gives null, so the test of hud below covers both a missing
    // HUD and one without this interface.
    auto* hud = dynamic_cast<IHudGate*>(ui);
    if (gs.joypadon) {
        if (hud && hud->padactionmenuactive()) hud->triggeractionmenu();
        if (joypad_) joypad_->show();
    } else if (joypad_) {
        joypad_->hide();
    }
    if (has_audioengine()) audioengine().play("eventappears");
    currentevent = *record;
    // Set before the task starts, so another name raised from now on leaves its flag and goes no
    // further.
    eventison_ = true;
    closing_ = false;
    // Text and picture are replaced while the page is still hidden, before show_task() reveals it.
    if (maintext_) maintext_->set_text(mv::translations().tr(theevent));
    if (img_) img_->set_texture(mv::Texture::load(currentevent["image"].as_string()));
    start(show_task());
}

mv::Task Events::show_task() {
    GameState& gs = gamestate();
    show();
    if (frame_) {
        // The page opens as the game's panels do: a short ease from a little smaller, and a fade.
        frame_->set_modulate(mv::Color(1, 1, 1, 0));
        // With the pivot at half the size the page grows from its middle; otherwise it would
        // spread from a corner.
        frame_->set_pivot_offset(frame_->get_size() / 2.0);
        frame_->set_scale({0.9, 0.9});
        mv::create_tween(frame_.get())->tween_property(frame_.get(), "modulate:a", 1.0, kFadeIn);
        // A separate tween from the fade, with its own length: growth takes 0.2 s and the fade 0.5
        // s, so the page has its full size before it is fully opaque.
        mv::Tween* grow = mv::create_tween(frame_.get());
        grow->set_ease(mv::TweenEase::Out);
        grow->tween_property(frame_.get(), "scale", mv::Vector2(1, 1), kGrow);
    }
    // Opens the gate for clicktocontinue(). The fade is not waited for, so a click during it
    // already counts.
    waitforclick = true;
    gs.gamestatus = "event";
    gs.disableUI();
    if (cooldown_) cooldown_->start(kCooldown);
    co_return;
}

void Events::clicktocontinue() {
    if (!waitforclick || !is_visible()) return;
    // Cleared before anything else happens, so a double click, or a click together with padA,
    // cannot apply the consequences twice.
    waitforclick = false;
    afterevent();
}

void Events::input(const mv::InputEvent& ev) {
    // The order of the tests matters: the action is asked about only once the input map is known
    // to hold it.
    if (!is_visible() || !waitforclick || !mapped("padA") || !ev.is_action_pressed("padA")) return;
    accept_event();
    clicktocontinue();
}

void Events::afterevent() {
    waitforclick = false;
    // A record without the key has nothing to apply and closes at once. An empty list still goes
    // through after_task() and its short wait.
    if (!currentevent.has("consequences")) {
        closeevent();
        currentevent.clear();
        return;
    }
    start(after_task());
}

// Applies one consequence at once, except a conversation: its key is only written to `dialogue`
// for after_task() to open later. If a card listed two, the last would win. A type that matches no
// branch does nothing.
void Events::consequence(const mv::Dictionary& c, std::string& dialogue) {
    GameState& gs = gamestate();
    const std::string type = c["type"].as_string();
    const std::string name = currentevent["name"].as_string();
    if (type == "NPCdialog") {
        dialogue = c["dialog"].as_string();
    } else if (type == "storeevent") {
        // setupevent() has already added this name when the card opened, so the test normally
        // finds it and keeps the list from holding it twice.
        if (!mv::array_has(gs.events, name)) gs.events.push_back(name);
    } else if (type == "tutoplus") {
        ++gs.tutosteps;
    } else if (type == "openjournal") {
        story::journal();
    } else if (type == "biodiversity") {
        // Leaves only this consequence; the loop in after_task() goes on with the next one.
        if (!gs.tutorialON) return;
        mv::SceneTree* tree = get_tree();
        auto* tuto = dynamic_cast<IClassicTutorial*>(tree ? tree->get_node("Game/UIpopups/Tutorial/TutoEvents") : nullptr);
        if (tuto) tuto->biodiversity();
        else mv::print_line("Events: no step tutorial to hear of biodiversity");
    } else if (type == "endofproto") {
        // The card is taken down here without a fade. after_task() then finds it hidden and does
        // not call closeevent(), so the steps of close_task() do not run for this type.
        hide();
        eventison_ = false;
        mv::Node* ui = hud_of(this);
        if (ui && mv::SceneRegistry::has("UI/protofinished")) ui->add_child(mv::SceneRegistry::make("UI/protofinished"));
        else mv::print_line("Events: no end-of-prototype screen");
    } else if (type == "objective") {
        // The offset is taken over from the record, where the card table put it when it was built.
        gs.objectives.push_back(mv::Dictionary{{"name", c["name"]}, {"status", mv::Variant("todo")}, {"offset", c["offset"]}});
    } else if (type == "flowerbaskets") {
        gs.tutopopup.emit(TipRequest{"flowermania1", {0, 0}, "none", "tuto-flowerbaskets", 16, true, true, true});
    }
}

mv::Task Events::after_task() {
    std::string dialogue;
    const mv::Array consequences = currentevent["consequences"].as_array();
    // The whole list runs before the wait. For "firstday" the dialogue key is noted, the flag
    // checked and tutosteps raised by one; 0.2 s later the conversation opens.
    for (const mv::Variant& c : consequences) consequence(c.as_dict(), dialogue);
    co_await mv::wait(kBeforeConsequences);
    if (!dialogue.empty()) handover(dialogue);
    else if (is_visible()) closeevent();
    // The closing fade may still be running, but close_task() does not read the record.
    currentevent.clear();
}

void Events::handover(const std::string& dialogue) {
    GameState& gs = gamestate();
    waitforclick = false;
    // Restored before dialog() is called, so a status set by that call is not overwritten here.
    gs.gamestatus = initialgamestatus;
    gs.dialog(dialogue, this, {0, 0});
    hide();
    eventison_ = false;
}

void Events::closeevent() {
    // The fade takes 0.3 s with the card still visible; a second call in that time would start
    // another fade and a second save.
    if (closing_) return;
    closing_ = true;
    waitforclick = false;
    start(close_task());
}

// Fades first and gives the game back afterwards, so the status stays "event" while the page can
// still be seen. Without a frame the fade is skipped and the rest runs at once.
mv::Task Events::close_task() {
    if (frame_) {
        mv::Tween* tw = mv::create_tween(frame_.get());
        tw->tween_property(frame_.get(), "modulate:a", 0.0, kFadeOut);
        co_await mv::until(tw->finished);
        frame_->set_modulate(mv::Color(1, 1, 1, 0));
    }
    hide();
    // From here setupevent() accepts a new card again.
    eventison_ = false;
    closing_ = false;
    GameState& gs = gamestate();
    // A status that became "tutorial" while the card was up is kept; any other goes back to the
    // saved one. Camera dragging returns only if the result is "game" and no joypad is in use.
    if (gs.gamestatus != "tutorial") gs.gamestatus = initialgamestatus;
    if (gs.gamestatus == "game" && !gs.joypadon) gs.camdragon = true;
    gs.enableUI();
    // Saved after the status is back, so the game is not in the card's own "event" status at that
    // moment.
    gs.savegame();
    set_node_visible(hud_of(this), true);
}

// Node names and the unique() marks are a contract with ready(), which finds the parts by path:
// renaming "Column" would lose both text and picture.
void Events::register_scene() {
    using namespace mv;
    SceneRegistry::add(
        kScene,
        node<Events>("Events")
            .set([](Events& e) {
                e.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
                e.set_mouse_filter(MouseFilter::Ignore);
            })
            .children(
                node<Panel>("shade").set([](Panel& p) {
                    p.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
                    p.set_style(StyleBox::flat(Color(0.23, 0.18, 0.16, 0.45), 0));
                    p.set_mouse_filter(MouseFilter::Ignore);
                }),
                node<Control>("resizetester").set([](Control& c) {
                    c.set_size({kDesignW, kDesignH});
                    c.set_mouse_filter(MouseFilter::Ignore);
                }).children(
                    node<CenterContainer>("Center").set([](CenterContainer& c) {
                        c.set_size({kDesignW, kDesignH});
                        c.set_mouse_filter(MouseFilter::Ignore);
                    }).children(
                        node<PanelContainer>("Frame").unique().set(story_style::paper_panel).children(
                            node<VBoxContainer>("Column").set(story_style::column).children(
                                node<TextureRect>("img").set([](TextureRect& r) {
                                    r.set_custom_minimum_size({kPictureW, kPictureH});
                                    r.set_expand(true);
                                    r.set_stretch_mode(TextureRect::Stretch::KeepAspectCentered);
                                    r.set_mouse_filter(MouseFilter::Ignore);
                                }),
                                node<RichLabel>("maintext").set([](RichLabel& l) {
                                    story_style::body_text(l);
                                    l.set_font_size(22);
                                    l.set_custom_minimum_size({kPictureW, 0});
                                    l.set_h_align(TextAlign::Center);
                                }),
                                node<HBoxContainer>("Foot").set([](HBoxContainer& h) {
                                    h.set_mouse_filter(MouseFilter::Ignore);
                                    h.set_alignment(BoxAlign::End);
                                }).children(
                                    node<Label>("JoypadUI", "pad-continue").unique().set(story_style::note_text),
                                    node<Label>("Label", "tuto-continue").unique().set(story_style::note_text))),
                            node<Control>("NPCbox").set([](Control& c) { c.set_mouse_filter(MouseFilter::Ignore); })))),
                node<Control>("clickpanel").set([](Control& c) {
                    c.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
                    c.set_mouse_filter(MouseFilter::Stop);
                }),
                node<Timer>("cooldown").prop("one_shot", true).prop("wait_time", kCooldown)));
}

}  // namespace miravel
