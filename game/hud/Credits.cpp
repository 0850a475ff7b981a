/*
 * Scrolls a column of translated lines in an endless loop until the player closes it. A repeating
 * timer drives the text through scrollit, and near the end a coroutine takes over, fades, rewinds
 * and restarts that timer. The pad can move the same offset by hand, held back by a cooldown timer
 * that the end pause also uses. Closing sets a flag that the scrolling steps check, so none of
 * them restarts the motion during the final fade.
 */
#include "game/hud/Credits.h"

#include <algorithm>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneTree.h"
#include "engine/core/Tween.h"
#include "engine/input/Input.h"
#include "engine/ui/Containers.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextureRect.h"
#include "game/core/GameState.h"
#include "game/hud/NoticeStyle.h"
#include "game/story/StoryStyle.h"

namespace miravel {

namespace {

// The comparison is strict, so a stick at exactly half way still counts as centred.
constexpr double kStickDeadzone = 0.5;

// Headings and lines, by translation key; "" is a gap.
struct CreditLine {
    // An empty key makes register_scene add a blank spacer, and the size and weight are then
    // ignored.
    const char* key;
    int size;
    bool bold;
};
const CreditLine kLines[] = {
    {"credits-title", 48, true},   {"credits-made", 20, false},     {"credits-team", 30, true},
    {"", 0, false},                {"credits-libraries", 28, true}, {"credits-sdl", 20, false},
    {"credits-json", 20, false},   {"credits-openssl", 20, false},  {"credits-curl", 20, false},
    {"credits-vorbis", 20, false}, {"", 0, false},                  {"credits-tools", 28, true},
    {"credits-rsvg", 20, false},   {"credits-fluid", 20, false},    {"", 0, false},
    {"credits-fonts", 28, true},   {"credits-dejavu", 20, false},   {"credits-wqy", 20, false},
    {"", 0, false},                {"credits-music", 28, true},     {"credits-songs", 20, false},
    {"credits-soundfont", 20, false}, {"", 0, false},               {"credits-thanks", 30, true},
};

}  // namespace

Credits::Credits(std::string name) : mv::Control(std::move(name)) {}

// A missing timer also reads as 0, so this can be called before ready.
double Credits::tick() const { return scrolltimer_ && !scrolltimer_->is_stopped() ? scrolltimer_->wait_time : 0.0; }

void Credits::ready() {
    scroller_ = get_node_as<mv::ScrollContainer>("scroller");
    panel_ = get_node_as<mv::Control>("scroller/panel");
    scrolltimer_ = get_node_as<mv::Timer>("scrolltimer");
    cooldown_ = get_node_as<mv::Timer>("cooldown");
    if (!scroller_ || !panel_ || !scrolltimer_ || !cooldown_) {
        mv::print_line("Credits: its scene lacks a part");
        return;
    }
    // Zero width hides the scroll bar; the offset is still set from code.
    scroller_->set_bar_width(0);
    scrolltimer_->timeout.connect(this, [this] { scrollit(); });
    if (auto* stretched = get_node_as<mv::Control>("scroller")) {
        // Stretched again on each resize, and once now because the first layout may bring no later
        // resize.
        resized.connect(this, [stretched] { notice::stretch(*stretched); });
        notice::stretch(*stretched);
    }
    start(begin());
}

mv::Task Credits::begin() {
    co_await mv::wait(kStartAfter);
    // Measured after the wait, when the layout has had time to give both nodes their sizes. A
    // column 1800 high in a view 600 high gives 1200; one that fits gives 0 instead of a negative
    // limit. Until this runs the limit is 0, so the pad can't move the text either.
    scrollmaxvalue = std::max(0.0, panel_->get_size().y - scroller_->get_size().y);
    scrolltimer_->start(kFirstTick);
}

bool Credits::stick(int direction) const {
    if (!has_gamestate() || !gamestate().joypadon) return false;
    const double y = mv::Input::get_joy_axis(0, 1);
    return direction < 0 ? y < -kStickDeadzone : y > kStickDeadzone;
}

void Credits::apply_offset() {
    if (scroller_) scroller_->set_v_scroll(offset_);
}

void Credits::scrollit() {
    // Holding the stick up suspends the automatic scroll, which would otherwise work against the
    // player's own upward steps.
    if (closing_ || stick(-1)) return;
    // Whole pixels: a tick of 1.5 moves the text one pixel.
    offset_ = static_cast<int>(offset_ + 1.5);
    apply_offset();
    // The turn comes slightly before the limit: with a limit of 1200, an offset of 1195 goes on
    // and 1196 ends the pass. The timer stops first, so no further tick can start a second
    // back_to_top while this one runs.
    if (offset_ > scrollmaxvalue - 5) {
        scrolltimer_->stop();
        start(back_to_top());
    }
}

mv::Task Credits::back_to_top() {
    // Borrowing the cooldown for the pause also blocks the pad, since physics_process does nothing
    // while it runs.
    cooldown_->start(kEndPause);
    co_await mv::until(cooldown_->timeout);
    mv::Tween* out = mv::create_tween(scroller_.get());
    out->tween_property(scroller_.get(), "modulate:a", 0.0, kFade);
    co_await mv::until(out->finished);
    // The jump to the top happens while the text is fully transparent, so it isn't seen.
    offset_ = 0;
    apply_offset();
    mv::Tween* in = mv::create_tween(scroller_.get());
    in->tween_property(scroller_.get(), "modulate:a", 1.0, kFade);
    co_await mv::until(in->finished);
    // The credits may have been closed during one of the waits above, and restarting the timer
    // then would undo the stop made by close. Later passes tick every 0.1 s, half the pace of the
    // first.
    if (!closing_) scrolltimer_->start(kLaterTick);
}

void Credits::physics_process(double) {
    if (closing_ || !cooldown_ || !cooldown_->is_stopped()) return;
    const int dir = stick(-1) ? -1 : stick(1) ? 1 : 0;
    if (dir == 0) return;
    // A held stick moves 4 pixels per cooldown of 0.1 s, about 40 a second, and the clamp keeps it
    // between the top and the measured limit.
    offset_ = std::clamp(offset_ + dir * kPadStep, 0, static_cast<int>(scrollmaxvalue));
    apply_offset();
    cooldown_->start(0.1);
}

void Credits::input(const mv::InputEvent& ev) {
    if (notice::left_press(ev) || notice::action_released(ev, "padA") || ev.is<mv::InputEventKey>()) close();
}

void Credits::close() {
    // Several events can ask for closing during the fade; only the first starts a tween, so the
    // callback and its queue_free happen once.
    if (closing_) return;
    closing_ = true;
    if (scrolltimer_) scrolltimer_->stop();
    mv::Tween* tw = mv::create_tween(this);
    tw->tween_property(this, "modulate:a", 0.0, kFade);
    tw->tween_callback([this] {
        // The title screen listens again once the credits are gone.
        mv::SceneTree* tree = get_tree();
        if (mv::Node* title = tree ? tree->current_scene() : nullptr) title->set_process_input(true);
        queue_free();
    });
}

void Credits::register_scene() {
    using namespace mv;
    namespace ss = story_style;
    std::vector<NodeSpec> lines;
    int gaps = 0;
    for (const CreditLine& l : kLines) {
        if (!*l.key) {
            // Gaps have no key to be named after, so a running number gives them distinct names:
            // Gap1, Gap2 and so on.
            lines.push_back(node<Control>("Gap" + std::to_string(++gaps)).set([](Control& c) { c.set_custom_minimum_size({0, 36}); }));
            continue;
        }
        lines.push_back(node<Label>(l.key, l.key).set([l](Label& label) {
            notice::line(label, l.size, l.bold);
            label.set_custom_minimum_size({780, 0});
            // Section headings of 28 and 30 get the darker edge colour; the 48 title is bold too
            // but keeps the colour set by notice::line.
            if (l.bold && l.size < 40) label.set_font_color(ss::darker(ss::kEdge, 0.5));
        }));
    }
    SceneRegistry::add(
        kScene,
        node<Credits>("Credits")
            .set([](Credits& c) { notice::fill(c, MouseFilter::Stop); })
            .children(node<Panel>("Cover").set([](Panel& p) { notice::cover(p, ss::kCream); }),
                      node<TextureRect>("Reeds").set([](TextureRect& r) { notice::backdrop(r, "UI/notice/loadreeds.png"); }),
                      node<ScrollContainer>("scroller")
                          .set([](ScrollContainer& s) {
                              s.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
                              // Offsets count from the anchored edges, so the negative right and
                              // bottom values move those sides inwards and leave equal margins.
                              s.set_offset(SIDE_LEFT, 240);
                              s.set_offset(SIDE_RIGHT, -240);
                              s.set_offset(SIDE_TOP, 60);
                              s.set_offset(SIDE_BOTTOM, -60);
                              s.set_mouse_filter(MouseFilter::Ignore);
                          })
                          .children(node<VBoxContainer>("panel")
                                        .set([](VBoxContainer& v) {
                                            v.set_separation(10);
                                            v.set_h_size_flags(SIZE_EXPAND_FILL);
                                            v.set_mouse_filter(MouseFilter::Ignore);
                                        })
                                        .children(std::vector<NodeSpec>{
                                            node<Control>("Lead").set([](Control& c) { c.set_custom_minimum_size({0, 560}); })})
                                        .children(std::move(lines))
                                        .children(node<Control>("Tail").set([](Control& c) { c.set_custom_minimum_size({0, 600}); }))),
                      node<Timer>("scrolltimer").prop("wait_time", kFirstTick),
                      node<Timer>("cooldown").prop("one_shot", true).prop("wait_time", 0.1)));
}

}  // namespace miravel
