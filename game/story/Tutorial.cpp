/*
 * Shows one tip at a time, with picture, text and pointer, then closes it and puts the game's
 * status back. A request from tutopopup goes to the listeners of UIpopup, or straight to popup if
 * there are none, and popup starts popup_task. A click, a pad button or tutounpop leads to unpop,
 * whose task fades the panel, undoes what opening changed and ends with tutoover. Both tasks span
 * several frames, so opening_ and fading_out_ keep a second one from starting meanwhile.
 */
#include "game/story/Tutorial.h"

#include <cmath>

#include "engine/core/Console.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneTree.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputMap.h"
#include "engine/io/Translation.h"
#include "engine/platform/OS.h"
#include "engine/render/Sprite.h"
#include "game/core/AudioEngine.h"
#include "game/core/GameState.h"
#include "game/core/HudGate.h"
#include "game/story/StoryStyle.h"
#include "game/story/TipTable.h"

namespace miravel {

namespace {

// Panels under the HUD that keep their own status when a tip closes over them.
const char* const kPanels[] = {"Vurezado", "Album",   "Permatutorial", "shoppanel",  "Settings", "Breeder",
                               "Craftshop", "kitchenpanel", "papermill", "shackpanel", "billabongshack",
                               "basketry"};

// Asks the input map first, so an action that is not defined there counts as not pressed.
bool pad_action(const mv::InputEvent& ev, const char* action) {
    return mv::InputMap::singleton().has_action(action) && ev.is_action_pressed(action);
}

}  // namespace

Tutorial::Tutorial(std::string name) : mv::Control(std::move(name)) {}

const mv::Node::Properties& Tutorial::class_properties() {
    static const Properties table = Properties::declare<Tutorial>("Tutorial", mv::Control::class_properties())
                                        .add("screenblock", &Tutorial::screenblock)
                                        .add("hasclicknote", &Tutorial::hasclicknote)
                                        .add("waitforclick", &Tutorial::waitforclick)
                                        .add("gamestat", &Tutorial::gamestat)
                                        .add("tutoname", &Tutorial::tutoname);
    return table;
}

void Tutorial::enter_tree() {
    // Restarts the delay that input checks, so a press right after the node enters the tree cannot
    // close a tip.
    since_enter_ = 0.0;
    if (!has_gamestate()) return;
    GameState& gs = gamestate();
    gs.tutopopup.connect(this, [this](const TipRequest& r) { addtostack(r); });
    gs.tutounpop.connect(this, [this] { unpop(); });
    gs.tutoarrow.connect(this, [this](mv::Vector2 p, const std::string& side) { tutoarrow(p, side); });
    gs.tutoarrowstop.connect(this, [this] { tutoarrowstop(); });
}

void Tutorial::ready() {
    panel_ = get_node_as<mv::PanelContainer>("%Panel");
    message_ = get_node_as<mv::RichLabel>("%message");
    illustration_ = get_node_as<mv::TextureRect>("%illustration");
    continue_ = get_node_as<mv::Control>("%continuebuttn");
    triangle_ = get_node_as<mv::Polygon2D>("%Panel/Triangle");
    cooler_ = get_node_as<mv::Timer>("Cooler");
    cooldown_ = get_node_as<mv::Timer>("cooldown");
    if (!panel_ || !message_ || !illustration_ || !continue_ || !triangle_ || !cooler_ || !cooldown_)
        mv::print_line("Tutorial: its scene lacks a part; tips show without it");
    // Sets the status to "tutorial" again a moment after the tip opens, in case something else has
    // changed it since popup_task did. A tip closed before the timeout is left alone.
    if (cooldown_)
        cooldown_->timeout.connect(this, [this] {
            if (is_showing() && has_gamestate()) gamestate().gamestatus = "tutorial";
        });
    // A new window size changes the stretch, so a visible tip is laid out again from shown_, the
    // request it was opened with. A hidden one just takes the new scale.
    resized.connect(this, [this] {
        if (!panel_ || !has_gamestate()) return;
        panel_->set_scale(gamestate().getstretchvec());
        if (!is_visible()) return;
        place_panel(shown_);
        place_triangle(shown_);
    });
    if (message_) {
        // Icons in the text are the label's own pictures.
        message_->add_image("/RP/", mv::Texture::load("Icons/reputation.png"));
        message_->add_image("/PO/", mv::Texture::load("Icons/coin-xs.png"));
    }
    // The node has to start hidden, because popup refuses requests while it is visible.
    hide();
}

double Tutorial::cooler_left() const { return cooler_ ? cooler_->time_left() : 0.0; }

// Cells run left to right, then down: n = 0 is the top left cell, and n = kCellsPerRow is the
// first of the second row, at x = 0 and y = kCellH.
mv::Rect2 Tutorial::cell_rect(int n) {
    return mv::Rect2((n % kCellsPerRow) * kCellW, (n / kCellsPerRow) * kCellH, kCellW, kCellH);
}

// The text passes through unchanged; its icon marks are handled by the label, with the images
// added in ready.
std::string Tutorial::texttoimagepath(const std::string& text) { return text; }

void Tutorial::addtostack(const TipRequest& request) {
    GameState& gs = gamestate();
    gs.UIpopup.emit("tutorial", tiprequest_to_array(request));
    // Without a popup queue in the scene the tip shows straight away.
    if (gs.UIpopup.connection_count() == 0) popup(request);
}

void Tutorial::popup(const mv::Variant& request) { popup(tiprequest_from(request)); }

void Tutorial::popup(const TipRequest& request) {
    // A request that comes while a tip is open, opening or fading out is dropped, not kept for
    // later. opening_ covers the frames before show(), when is_visible() is still false.
    if (is_visible() || opening_) return;
    opening_ = true;
    start(popup_task(request));
}

// The word "screenclicker" switches the click catcher; any other word switches the settings menu.
// Without a HUD at Game/UI the call does nothing.
void Tutorial::hud_call(const char* what, bool on) {
    mv::SceneTree* tree = get_tree();
    auto* hud = tree ? dynamic_cast<IHudGate*>(tree->get_node("Game/UI")) : nullptr;
    if (!hud) return;
    if (std::string(what) == "screenclicker") on ? hud->screenclickerON() : hud->screenclickerOFF();
    else hud->settingsmenu(on);
}

void Tutorial::load_frames(const std::string& sheet, int frames) {
    frames_.clear();
    frame_ = 0;
    anim_time_ = 0.0;
    const mv::Image img = gamestate().loadtoimg("Tutorial/Images/" + sheet + ".png");
    for (int n = 0; n < frames; ++n) {
        const mv::Rect2 r = cell_rect(n);
        mv::Image cell = img.crop(int(r.position.x), int(r.position.y), kCellW, kCellH);
        // A sheet with fewer cells than asked gives empty frames.
        if (cell.width() != kCellW || cell.height() != kCellH) {
            // The part of the cell that lies on the sheet is copied onto a full-size blank, so all
            // frames have the same size and the picture does not jump during the animation.
            mv::Image blank(kCellW, kCellH);
            blank.blit(cell, 0, 0);
            cell = std::move(blank);
        }
        frames_.push_back(mv::Texture::from_image(std::move(cell)));
    }
    // With a frame count of zero the list is empty and the picture is cleared, so the previous
    // tip's image does not stay.
    if (illustration_) illustration_->set_texture(frames_.empty() ? nullptr : frames_[0]);
}

// Takes the request by value because the task outlives the call: popup may pass a temporary built
// by tiprequest_from, which is gone while the task is suspended.
mv::Task Tutorial::popup_task(TipRequest request) {
    GameState& gs = gamestate();
    const mv::Vector2 stretch = gs.getstretchvec();
    if (panel_) panel_->set_scale(stretch);
    if (cooler_) cooler_->start(kCooler);
    gs.solveobjconflict();
    // Saved before the status becomes "tutorial" below, and after solveobjconflict, so a status
    // that call sets is the one unpop_task restores.
    gamestat = gs.gamestatus;
    gs.cameradrag.emit(false);
    if (mv::OS::get_name() != "NX") mv::Input::set_default_cursor_shape(mv::CursorShape::Arrow);
    if (has_audioengine()) audioengine().play("tutoappears");

    tutoname = request.key;
    screenblock = request.blocks_screen;
    hasclicknote = request.click_note;
    // Each tip says whether it waits for a click; an earlier tip's wait must not carry over.
    waitforclick = request.waits_for_click;
    gs.gamestatus = "tutorial";
    const std::string text = texttoimagepath(mv::translations().tr(request.key));
    if (message_) message_->set_text(text);
    // size() counts bytes, so characters stored in several bytes count more than once. A text of
    // 180 bytes sets no minimum height; one of 181 asks for 330.
    if (panel_) panel_->set_custom_minimum_size({story_style::kTipWidth, text.size() > 180 ? 330.0 : 0.0});

    // A blocking tip turns the click catcher on, others turn the settings menu off. unpop_task
    // tests the same flag to release the catcher and turns the settings menu on in both cases.
    if (screenblock) hud_call("screenclicker", true);
    else hud_call("settingsmenu", false);

    // The tip is still hidden during these two waits. The text and picture are in place before
    // place_panel measures the panel.
    co_await mv::physics_frames(1);
    load_frames(request.sheet, request.frames);
    co_await mv::physics_frames(1);

    shown_ = request;
    place_panel(request);
    place_triangle(request);
    if (panel_) {
        // Made transparent before show(), so the panel does not flash at full strength before the
        // fade begins.
        panel_->set_modulate(mv::Color(1, 1, 1, 0));
        mv::create_tween(panel_.get())->tween_property(panel_.get(), "modulate:a", 1.0, kFade);
    }
    // No wait lies between this line and show(), so popup's guard passes from opening_ to
    // is_visible() without a gap.
    opening_ = false;
    show();
    if (continue_) continue_->set_visible(hasclicknote);
    if (cooldown_) cooldown_->start(kCooldown);
}

// Places the panel beside the request's point, or in the middle of the window without a pointer.
// In a 1920 x 1080 window, a "rightwards" tip at (1500, 700) with an unscaled 620 px wide panel
// gets x = 1500 - 620 - 20 = 860 and y = 700 - 200 = 500.
void Tutorial::place_panel(const TipRequest& request) {
    if (!panel_) return;
    const mv::Vector2 size = panel_->get_combined_minimum_size();
    panel_->set_size(size);
    const mv::Vector2 window = mv::Control::get_viewport_size();
    const mv::Vector2 stretch = gamestate().getstretchvec();
    const double tx = request.point.x, ty = request.point.y;
    const std::string& p = request.pointer;
    if (p == "none" || p.empty()) {
        panel_->set_position(window / 2.0 - mv::Vector2(size.x * stretch.x, size.y * stretch.y) / 2.0);
        return;
    }
    // The panel's size as drawn, so a scaled panel still ends 20 px short of its point.
    const double w = size.x * stretch.x, h = size.y * stretch.y;
    double y = 0, x = 0;
    // "upwards" describes the pointer, so the panel goes below the point; "downwards" puts it
    // above.
    if (p == "upwards") y = ty + 20;
    else if (p == "downwards") y = ty - h - 20;
    else y = ty > window.y / 2 ? ty - 200 : ty - 30;
    if (p == "upwards") x = 300;
    else x = tx > window.x / 2 ? tx - w - 20 : 150;
    panel_->set_position({x, y});
}

// Needs the position, size and scale that place_panel and its callers have set, so it must run
// after place_panel.
void Tutorial::place_triangle(const TipRequest& request) {
    if (!triangle_ || !panel_) return;
    const std::string& p = request.pointer;
    if (p == "none" || p.empty()) {
        triangle_->set_modulate(mv::Color(1, 1, 1, 0));
        return;
    }
    // The panel may be scaled to the window: the point in its own coordinates.
    const mv::Vector2 scale = panel_->get_scale();
    const mv::Vector2 d = request.point - panel_->get_position();
    // The triangle is a child of the panel and is scaled with it. For an "upwards" tip at (500,
    // 100) the panel sits at (300, 120), so d is (200, -20); at scale 2 that becomes (100, -10). A
    // scale of zero skips the division.
    const mv::Vector2 l(scale.x ? d.x / scale.x : d.x, scale.y ? d.y / scale.y : d.y);
    const double h = panel_->get_size().y;
    std::vector<mv::Vector2> pts;
    // The base lies on the panel's top edge, 20 wide, and the corner reaches out to the point.
    if (p == "upwards") pts = {{l.x - 10, 0}, l, {l.x + 10, 0}};
    else if (p == "downwards") pts = {{l.x - 10, h}, l, {l.x + 10, h}};
    else if (p == "leftwards") pts = {{l.x, l.y - 10}, {l.x - 20, l.y}, {l.x, l.y + 10}};
    else pts = {{l.x - 20, l.y - 10}, l, {l.x - 20, l.y + 10}};
    triangle_->set_polygon(pts);
    triangle_->set_modulate(mv::Color(1, 1, 1, 1));
}

void Tutorial::unpop() {
    // A tip that is still opening is not yet visible, so a request to close it then has no effect.
    // A second request during the fade is ignored too.
    if (!is_visible() || fading_out_) return;
    fading_out_ = true;
    start(unpop_task());
}

mv::Task Tutorial::unpop_task() {
    // Copied before the fade suspends the task, so a later change to the member does not alter how
    // this close ends.
    const bool waited = waitforclick;  // as it was when the close began
    if (panel_) {
        mv::Tween* tw = mv::create_tween(panel_.get());
        tw->tween_property(panel_.get(), "modulate:a", 0.0, kFade);
        co_await mv::until(tw->finished);
    }
    GameState& gs = gamestate();
    if (screenblock) hud_call("screenclicker", false);
    hide();
    fading_out_ = false;
    // Puts the saved status back first; repair_status then replaces it if no panel is open to
    // justify it.
    gs.gamestatus = gamestat;
    hud_call("settingsmenu", true);
    repair_status();
    if (waited) {
        mv::Node* events = get_node("TutoEvents");
        if (events && events->has_property("waitingsignal")) events->set_property("waitingsignal", false);
    }
    // Must follow hide(), because tutoarrowstop does nothing while a tip is showing.
    tutoarrowstop();
    gs.camdragon = true;
    // Closing a tip moves the step tutorial on: 3 becomes 4 once "firstobject" is recorded, and 5
    // becomes 6. The else keeps this to one step per close.
    if (gs.tutosteps == 3 && mv::array_has(gs.tutorial, Variant("firstobject"))) gs.tutosteps = 4;
    else if (gs.tutosteps == 5) gs.tutosteps = 6;
    if (tutoname == "flowermania1") gs.openjournal.emit();
    // Comes last, so listeners find the tip hidden and the status and step already updated.
    gs.tutoover.emit();
}

// Keeps the restored status only if a direct child of the HUD is one of kPanels; otherwise the
// status becomes "game". An open shoppanel always makes it "shop", whatever was saved.
void Tutorial::repair_status() {
    mv::SceneTree* tree = get_tree();
    mv::Node* hud = tree ? tree->get_node("Game/UI") : nullptr;
    if (!hud) {
        gamestate().gamestatus = "game";
        return;
    }
    bool panel_open = false;
    for (mv::Node* c : hud->get_children())
        for (const char* p : kPanels)
            if (c->name().find(p) != std::string::npos) panel_open = true;
    if (!panel_open) gamestate().gamestatus = "game";
    if (hud->get_node("shoppanel")) gamestate().gamestatus = "shop";
}

void Tutorial::tutoarrow(mv::Vector2 point, const std::string& side) {
    mv::SceneTree* tree = get_tree();
    auto* arrow = tree ? tree->get_node_as<mv::Sprite>("Game/UI/tutoarrow") : nullptr;
    if (!arrow) {
        mv::print_line("Tutorial: no arrow at Game/UI/tutoarrow");
        return;
    }
    // The old sway would otherwise go on changing the offset against the new one.
    if (arrow_tween_) arrow_tween_->kill();
    const mv::Vector2 stretch = gamestate().getstretchvec();
    arrow->set_scale(stretch);
    arrow->set_position(point);
    // A 64 x 64 size stands in when the arrow has no texture, so the offsets below can still be
    // worked out.
    const mv::Vector2 tex = arrow->get_texture() ? mv::Vector2(arrow->get_texture()->width(), arrow->get_texture()->height())
                                                 : mv::Vector2(64, 64);
    const double w = tex.x, h = tex.y;
    double deg = 0;
    mv::Vector2 offset, first, second;
    // Each side gives a rotation, a resting offset of half the texture and a swing of 20 px either
    // way: for "down" with h = 64 the offset rests at 32 and moves between 12 and 52. Any side
    // other than "down", "left" or "up" takes the last branch, unrotated.
    if (side == "down") {
        deg = 90, offset = {0, h / 2}, first = {0, h / 2 - 20}, second = {0, h / 2 + 20};
    } else if (side == "left") {
        deg = 180, offset = {w / 2, 0}, first = {w / 2 + 20, 0}, second = {w / 2 - 20, 0};
    } else if (side == "up") {
        deg = 270, offset = {0, -h / 2}, first = {0, -h / 2 + 20}, second = {0, -h / 2 - 20};
    } else {
        offset = {-w / 2, 0}, first = {-w / 2 - 20, 0}, second = {-w / 2 + 20, 0};
    }
    arrow->set_rotation_degrees(deg);
    arrow->set_offset(offset);
    mv::Tween* tw = mv::create_tween(arrow);
    tw->set_loops(0);
    tw->tween_property(arrow, "offset", first, 0.5);
    tw->tween_property(arrow, "offset", second, 0.5);
    // Kept so that the next tutoarrow or tutoarrowstop can kill the sway.
    arrow_tween_ = tw;
    arrow->show();
}

void Tutorial::tutoarrowstop() {
    // An arrow that belongs to the tip on show stays until that tip closes.
    if (is_showing()) return;
    mv::SceneTree* tree = get_tree();
    if (auto* arrow = tree ? tree->get_node_as<mv::Sprite>("Game/UI/tutoarrow") : nullptr) arrow->hide();
    if (arrow_tween_) arrow_tween_->kill();
    arrow_tween_ = nullptr;
}

void Tutorial::process(double dt) {
    // Counted before the visibility test, so the input delay runs from entering the tree even
    // while no tip is shown.
    since_enter_ += dt;
    if (!is_visible() || frames_.size() < 2 || !illustration_) return;
    anim_time_ += dt;
    // Whole frame times elapsed, wrapped to the list: with 30 frames, after 31 frame times the
    // index is 1. The early return above guarantees at least two frames, so the modulo never
    // divides by zero.
    const int f = static_cast<int>(std::floor(anim_time_ / kFrameTime)) % static_cast<int>(frames_.size());
    if (f != frame_) {
        frame_ = f;
        illustration_->set_texture(frames_[f]);
    }
}

void Tutorial::close_by_click() {
    // Cleared before unpop, so unpop_task sees no wait and leaves the waitingsignal of TutoEvents
    // as it is.
    waitforclick = false;
    unpop();
}

void Tutorial::input(const mv::InputEvent& ev) {
    if (since_enter_ < kInputDelay || !is_showing() || !has_gamestate()) return;
    const GameState& gs = gamestate();
    const auto* mb = ev.as<mv::InputEventMouseButton>();
    const bool left = mb && mb->pressed && mb->button_index == mv::MOUSE_BUTTON_LEFT;
    if (waitforclick) {
        // padB closes a waiting tip while joypadon is set, and padR does so too at step 6. padA
        // below needs neither condition.
        const bool pad = gs.joypadon && ((gs.tutosteps == 6 && pad_action(ev, "padR")) || pad_action(ev, "padB"));
        if (left || pad_action(ev, "padA") || pad) close_by_click();
        // Returns even when nothing matched, so a waiting tip never falls through to the rule for
        // the others.
        return;
    }
    // A tip that does not wait can be clicked away only with satchelversion set and the Cooler
    // timer, started as the tip opens, nearly run out. Without that timer cooler_left gives 0 and
    // the click counts at once.
    if (gs.satchelversion && left && cooler_left() < 0.1) close_by_click();
}

// The node names here are the ones ready looks up, and the unique() ones are found with a %
// prefix, so renaming a node means changing both places.
void Tutorial::register_scene() {
    using namespace mv;
    SceneRegistry::add(
        "Tutorial/tutorial",
        node<Tutorial>("Tutorial")
            .set([](Tutorial& t) {
                t.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
                t.set_mouse_filter(MouseFilter::Ignore);  // the HUD's click catcher takes the clicks
            })
            .children(
                node<PanelContainer>("Panel").unique().set(story_style::paper_panel).children(
                    node<VBoxContainer>("Column").set(story_style::column).children(
                        node<TextureRect>("illustration").unique().set([](TextureRect& r) {
                            r.set_custom_minimum_size({Tutorial::kCellW, Tutorial::kCellH});
                            r.set_expand(true);
                            r.set_stretch_mode(TextureRect::Stretch::KeepAspectCentered);
                            r.set_h_size_flags(SIZE_SHRINK_CENTER);
                            r.set_mouse_filter(MouseFilter::Ignore);
                        }),
                        node<RichLabel>("message").unique().set([](RichLabel& l) {
                            story_style::body_text(l);
                            // 620 - 64 = 556; with the paper's margin of 30 on both sides that
                            // makes 616, so the text does not push the panel past its 620 px
                            // width.
                            l.set_custom_minimum_size({story_style::kTipWidth - 64, 0});
                            l.set_h_align(TextAlign::Center);
                        }),
                        node<Label>("continuebuttn", "tuto-continue").unique().set(story_style::note_text)),
                    node<Polygon2D>("Triangle").set([](Polygon2D& p) {
                        // The same cream as the palette's paper tone, so the pointer reads as part
                        // of the panel. It starts transparent until place_triangle gives it a
                        // shape.
                        p.set_color(story_style::kCream);
                        p.set_modulate(Color(1, 1, 1, 0));
                    })),
                node<Node>("TutoEvents"),
                node<Timer>("Cooler").prop("one_shot", true).prop("wait_time", Tutorial::kCooler),
                node<Timer>("cooldown").prop("one_shot", true).prop("wait_time", Tutorial::kCooldown)));
}

}  // namespace miravel
