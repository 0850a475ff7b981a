// Real input events through SceneTree::push_input into the GUI dispatcher.
#include <gtest/gtest.h>

#include "engine/core/SceneTree.h"
#include "engine/input/InputEvent.h"
#include "engine/render/CanvasLayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ConfirmationPopup.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Range.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/TextureButton.h"
#include "tests/engine/ui/UiTestUtil.h"

using namespace mv;

namespace {

// Each test sends events into the tree as real input would arrive. What the GUI does not take goes
// on to `world_input`, so the two counters show whether a control or the world received a click.
class UiInput : public ::testing::Test {
protected:
    void SetUp() override {
        // The viewport size is set on the class, not on one control, so it outlives the fixture
        // unless TearDown clears it.
        Control::set_viewport_size(Vector2(800, 600));
        auto scene = std::make_unique<Node>("Scene");
        // The scene owns the layer and this pointer only refers to it. Handing the scene to the
        // tree moves the ownership, not the node, so the pointer stays valid.
        layer = scene->create_child<CanvasLayer>("UI", 1);
        tree.set_current_scene(std::move(scene));
        install_gui(tree);
        // Counts each event, not each click: a press and its release that both get through add 2.
        tree.world_input = [this](const InputEvent&) {
            ++world;
            return true;
        };
    }
    void TearDown() override { Control::clear_viewport_size(); }

    // The rect is relative to the parent, which is the layer by default. All buttons made here add
    // to the same `pressed` counter, so a test with several of them needs other signals to tell
    // them apart.
    Button* button(Rect2 r, Node* parent = nullptr) {
        auto* b = (parent ? parent : layer)->create_child<Button>("B", "Go");
        b->set_rect(r);
        b->pressed.connect([this] { ++pressed; });
        return b;
    }
    void press(Vector2 p, int b = MOUSE_BUTTON_LEFT) { tree.push_input(InputEventMouseButton::make(b, true, p)); }
    void release(Vector2 p, int b = MOUSE_BUTTON_LEFT) { tree.push_input(InputEventMouseButton::make(b, false, p)); }
    void click(Vector2 p) {
        press(p);
        release(p);
    }
    // `mask` holds the buttons that are down during the motion. A drag has to pass the left
    // button's bit, while 0 means plain hovering.
    void move(Vector2 p, int mask = 0) { tree.push_input(InputEventMouseMotion::make(p, {}, mask)); }
    // A notch of the wheel arrives as a press and a release of a wheel button, so it makes two
    // events.
    void wheel(Vector2 p, bool down) {
        const int b = down ? MOUSE_BUTTON_WHEEL_DOWN : MOUSE_BUTTON_WHEEL_UP;
        tree.push_input(InputEventMouseButton::make(b, true, p));
        tree.push_input(InputEventMouseButton::make(b, false, p));
    }
    // The modifiers go with both the press and the release, so a shifted key is shifted
    // throughout.
    void key(int code, bool shift = false) {
        Modifiers m;
        m.shift = shift;
        tree.push_input(InputEventKey::make(code, true, false, m));
        tree.push_input(InputEventKey::make(code, false, false, m));
    }
    Gui& gui() { return *Gui::of(&tree); }

    SceneTree tree;
    CanvasLayer* layer = nullptr;
    int world = 0;
    int pressed = 0;
};

// One press, drag and release, with the number of `pressed` signals it should give. PrintTo makes
// a failing case print its name instead of raw bytes.
struct ClickCase {
    const char* what;
    Vector2 down;
    Vector2 up;
    bool disabled;
    int presses;
    friend void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.what; }
};

class UiButtonClick : public UiInput, public ::testing::WithParamInterface<ClickCase> {};

}  // namespace

TEST_P(UiButtonClick, PressesOnReleaseInside) {
    const ClickCase& tc = GetParam();
    Button* b = button(Rect2(100, 100, 80, 30));
    b->set_disabled(tc.disabled);
    int downs = 0, ups = 0;
    b->button_down.connect([&] { ++downs; });
    b->button_up.connect([&] { ++ups; });
    press(tc.down);
    // The pointer moves with the button held before the release, as a real drag would, so the
    // button learns that the pointer has left it.
    move(tc.up, mouse_button_bit(MOUSE_BUTTON_LEFT));
    release(tc.up);
    EXPECT_EQ(pressed, tc.presses);
    // button_down and button_up come in pairs. A press that began inside gets its button_up even
    // when the release is outside, where `pressed` is not sent.
    const bool started = !tc.disabled && Rect2(100, 100, 80, 30).has_point(tc.down);
    EXPECT_EQ(downs, started ? 1 : 0);
    EXPECT_EQ(ups, started ? 1 : 0);
}

// In the last case x = 180 is 100 + 80, the first position beyond the rect, because the right edge
// does not belong to it. The names become part of the test names, so they must be unique and
// contain just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Clicks, UiButtonClick,
    ::testing::Values(ClickCase{"inside", {120, 110}, {130, 115}, false, 1},
                      ClickCase{"released_outside", {120, 110}, {300, 300}, false, 0},
                      ClickCase{"pressed_outside", {300, 300}, {120, 110}, false, 0},
                      ClickCase{"disabled", {120, 110}, {120, 110}, true, 0},
                      ClickCase{"right_edge_is_outside", {180, 110}, {180, 110}, false, 0}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(UiInput, ClicksOnControlsDoNotReachTheWorld) {
    button(Rect2(100, 100, 80, 30));
    click(Vector2(120, 110));
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(world, 0);
    click(Vector2(400, 400));
    EXPECT_EQ(world, 2);  // press and release
}

TEST_F(UiInput, MouseFiltersOfAnOverlay) {
    button(Rect2(100, 100, 80, 30));
    // The cover is created after the button, so it lies on top of it and is the first to be hit.
    auto* cover = layer->create_child<Panel>("Cover");
    cover->set_rect(Rect2(0, 0, 400, 400));

    cover->set_mouse_filter(MouseFilter::Stop);
    click(Vector2(120, 110));
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(world, 0);

    // Pass: the overlay's parents and then the world get it, not the sibling below.
    cover->set_mouse_filter(MouseFilter::Pass);
    click(Vector2(120, 110));
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(world, 2);

    // An Ignore control is skipped when the pointer looks for a target, so the button below is hit
    // again. The world count stays at the 2 from the Pass click.
    cover->set_mouse_filter(MouseFilter::Ignore);
    click(Vector2(120, 110));
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(world, 2);

    // A hidden control is not hit at all, even with the Stop filter.
    cover->hide();
    cover->set_mouse_filter(MouseFilter::Stop);
    click(Vector2(120, 110));
    EXPECT_EQ(pressed, 2);
}

TEST_F(UiInput, PassChildLetsItsButtonBePressed) {
    Button* b = button(Rect2(100, 100, 80, 30));
    auto* icon = b->create_child<Panel>("Icon");
    // The child's rect is relative to the button, so it covers 105 to 125 on screen and the click
    // at 110 lands on it. With Pass the event goes on up to the button.
    icon->set_rect(Rect2(5, 5, 20, 20));
    icon->set_mouse_filter(MouseFilter::Pass);
    click(Vector2(110, 110));
    EXPECT_EQ(pressed, 1);
    icon->set_mouse_filter(MouseFilter::Stop);  // a Stop child keeps it
    click(Vector2(110, 110));
    EXPECT_EQ(pressed, 1);
}

TEST_F(UiInput, PressCapturesThePointer) {
    Button* a = button(Rect2(0, 0, 50, 50));
    Button* b = button(Rect2(100, 0, 50, 50));
    int a_inputs = 0, b_inputs = 0;
    a->gui_input_signal.connect([&](const InputEvent&) { ++a_inputs; });
    b->gui_input_signal.connect([&](const InputEvent&) { ++b_inputs; });
    press(Vector2(10, 10));
    move(Vector2(120, 10), mouse_button_bit(MOUSE_BUTTON_LEFT));
    release(Vector2(120, 10));
    // The release is outside the first button, so it does not count as a click, and the second
    // button gets nothing although the pointer is over it. The capture ends with the release.
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(a_inputs, 3);  // press, motion and release all went to the pressed button
    EXPECT_EQ(b_inputs, 0);
    EXPECT_EQ(gui().get_mouse_capture(), nullptr);
}

TEST_F(UiInput, HoverSignals) {
    Button* a = button(Rect2(0, 0, 50, 50));
    Button* b = button(Rect2(100, 0, 50, 50));
    std::vector<std::string> log;
    a->mouse_entered.connect([&] { log.push_back("a+"); });
    a->mouse_exited.connect([&] { log.push_back("a-"); });
    b->mouse_entered.connect([&] { log.push_back("b+"); });
    b->mouse_exited.connect([&] { log.push_back("b-"); });
    move(Vector2(10, 10));
    // A move within the same control sends nothing new, so "a+" appears once in the log.
    move(Vector2(20, 20));
    EXPECT_TRUE(a->is_hovered());
    move(Vector2(120, 10));
    move(Vector2(300, 300));
    EXPECT_EQ(log, (std::vector<std::string>{"a+", "a-", "b+", "b-"}));

    // While a press holds the pointer the pressed button stays hovered.
    log.clear();
    move(Vector2(10, 10));
    press(Vector2(10, 10));
    move(Vector2(120, 10), mouse_button_bit(MOUSE_BUTTON_LEFT));
    EXPECT_EQ(log, (std::vector<std::string>{"a+"}));
    // The release ends the capture and hover is worked out again at the pointer's position. That
    // gives "a-" and "b+" without a further motion event.
    release(Vector2(120, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"a+", "a-", "b+"}));

    // A hovered control that goes away says so.
    b->hide();
    EXPECT_EQ(log.back(), "b-");
    EXPECT_EQ(gui().get_hovered(), nullptr);
}

TEST_F(UiInput, ToggleButtonSignals) {
    Button* b = button(Rect2(0, 0, 50, 50));
    b->set_toggle_mode(true);
    std::vector<bool> states;
    b->toggled.connect([&](bool on) { states.push_back(on); });
    click(Vector2(10, 10));
    click(Vector2(10, 10));
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    EXPECT_EQ(pressed, 2);
    // In toggle mode emit_pressed() acts like a click: it flips the state, sends `toggled` and
    // counts as a press. On a disabled button it does nothing.
    b->emit_pressed();
    EXPECT_TRUE(b->is_pressed());
    EXPECT_EQ(pressed, 3);
    b->set_pressed(true);  // no change, no signal
    EXPECT_EQ(states.size(), 3u);
    b->set_disabled(true);
    b->emit_pressed();
    EXPECT_EQ(pressed, 3);
}

TEST_F(UiInput, ScaledControlTakesInputAtItsScaledRect) {
    Button* b = button(Rect2(100, 100, 50, 20));
    // The control grows from its top left corner, so the first click lies outside the unscaled
    // rect, which ends at 150 x 120, but inside the scaled one.
    b->set_scale(Vector2(2, 2));  // covers 100..200 x 100..140 on screen
    click(Vector2(190, 135));
    EXPECT_EQ(pressed, 1);
    click(Vector2(205, 110));
    EXPECT_EQ(pressed, 1);
    // The layer's own scale counts too.
    layer->set_scale(Vector2(0.5, 0.5));
    // Divided by the layer's scale of 0.5, this point is (190, 130) in the layer, which is inside
    // the scaled button.
    click(Vector2(95, 65));
    EXPECT_EQ(pressed, 2);
}

TEST_F(UiInput, SliderDragAndSteps) {
    auto* s = layer->create_child<Slider>("S");
    s->set_rect(Rect2(0, 0, 214, 20));  // 200 px of travel for a 14 px grabber
    s->set_step(10);
    // Values are rounded to the step and kept within the range: 33 becomes 30, and 250 becomes the
    // maximum of 100.
    s->set_value(33);
    EXPECT_EQ(s->get_value(), 30);
    s->set_value(250);
    EXPECT_EQ(s->get_value(), 100);
    // The value returns to 0 before the signals are connected, so these first changes are not
    // recorded.
    s->set_value(0);

    std::vector<double> values;
    int started = 0;
    std::vector<bool> ended;
    s->value_changed.connect([&](double v) { values.push_back(v); });
    s->drag_started.connect([&] { ++started; });
    s->drag_ended.connect([&](bool changed) { ended.push_back(changed); });

    // The grabber's centre travels from x = 7 to x = 207. A press at 57 gives 50 / 200 of the
    // range, 107 gives 50, and 407 would give 200 but is held at 100.
    press(Vector2(7 + 50, 10));  // a quarter along: jumps to 25 -> stepped to 30 (round half up)
    move(Vector2(7 + 100, 10), mouse_button_bit(MOUSE_BUTTON_LEFT));
    move(Vector2(7 + 400, 10), mouse_button_bit(MOUSE_BUTTON_LEFT));  // past the end: clamped
    release(Vector2(7 + 400, 10));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(values, (std::vector<double>{30, 50, 100}));
    EXPECT_EQ(ended, (std::vector<bool>{true}));

    // A press on the grabber that does not move it changes nothing.
    const Vector2 g = s->grabber_rect().center();
    press(g);
    release(g);
    EXPECT_EQ(ended, (std::vector<bool>{true, false}));
    EXPECT_EQ(values.size(), 3u);
}

TEST_F(UiInput, WheelScrollsPastButtonsAndDragScrolls) {
    auto* scroll = layer->create_child<ScrollContainer>("Scroll");
    scroll->set_rect(Rect2(0, 0, 200, 100));
    auto* list = scroll->create_child<VBoxContainer>("List");
    list->set_separation(0);
    // Ten items of 40 px make a list of 400 px in a view of 100 px, so there is enough to scroll
    // in both parts of the test.
    for (int i = 0; i < 10; ++i) {
        auto* b = list->create_child<Button>("Item", "item");
        b->set_custom_minimum_size(Vector2(0, 40));
    }
    std::vector<double> seen;
    scroll->scroll_value_changed.connect([&](double v) { seen.push_back(v); });
    scroll->set_scroll_step(30);

    wheel(Vector2(50, 50), true);  // over a Stop button: the wheel still reaches the scroll
    EXPECT_EQ(scroll->get_v_scroll(), 30);
    EXPECT_EQ(world, 0);
    wheel(Vector2(50, 50), false);
    // The offset is already 0, so the value does not change and no second 0 is recorded.
    wheel(Vector2(50, 50), false);  // at the top: not taken, but the button stops it
    EXPECT_EQ(scroll->get_v_scroll(), 0);
    EXPECT_EQ(seen, (std::vector<double>{30, 0}));

    // Buttons set to Pass let a drag on them scroll the list.
    for (Node* n : list->get_children()) static_cast<Control*>(n)->set_mouse_filter(MouseFilter::Pass);
    int started = 0, ended = 0;
    scroll->scroll_started.connect([&] { ++started; });
    scroll->scroll_ended.connect([&] { ++ended; });
    // The pointer goes from y = 90 to y = 30, so the list scrolls by 60. The first short move of
    // 10 px is part of that sum.
    press(Vector2(50, 90));
    move(Vector2(50, 80), mouse_button_bit(MOUSE_BUTTON_LEFT));
    move(Vector2(50, 30), mouse_button_bit(MOUSE_BUTTON_LEFT));
    release(Vector2(50, 30));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(scroll->get_v_scroll(), 60);

    // Items scrolled out of the rect are clipped away from the pointer: the point
    // below the scroll hits nothing although an item lies under it.
    EXPECT_EQ(gui().control_at(Vector2(50, 110)), nullptr);
}

TEST_F(UiInput, FocusSignalsAndNavigation) {
    Button* a = button(Rect2(0, 0, 50, 50));
    Button* b = button(Rect2(100, 0, 50, 50));
    Button* c = button(Rect2(0, 100, 50, 50));
    std::vector<std::string> log;
    a->focus_entered.connect([&] { log.push_back("a+"); });
    a->focus_exited.connect([&] { log.push_back("a-"); });
    b->focus_entered.connect([&] { log.push_back("b+"); });
    b->focus_exited.connect([&] { log.push_back("b-"); });

    a->grab_focus();
    a->grab_focus();  // already focused: no repeat
    EXPECT_TRUE(a->has_focus());
    // Tab follows the order in which the buttons were added to the tree, and Shift+Tab goes back.
    // The control that loses the focus reports it before the next one reports gaining it.
    key(SDLK_TAB);
    EXPECT_TRUE(b->has_focus());
    key(SDLK_TAB, true);
    EXPECT_TRUE(a->has_focus());
    EXPECT_EQ(log, (std::vector<std::string>{"a+", "a-", "b+", "b-", "a+"}));

    key(SDLK_DOWN);  // the nearest below
    EXPECT_TRUE(c->has_focus());
    c->set_focus_neighbour(SIDE_RIGHT, a);
    key(SDLK_RIGHT);  // set neighbours win over geometry
    EXPECT_TRUE(a->has_focus());

    key(SDLK_RETURN);  // the focused button activates
    EXPECT_EQ(pressed, 1);

    click(Vector2(120, 10));  // a click moves the focus
    EXPECT_TRUE(b->has_focus());
    // Hiding the focused control takes its focus away, and no other control receives it.
    b->hide();
    EXPECT_EQ(log.back(), "b-");
    EXPECT_EQ(gui().get_focus_owner(), nullptr);

    // With FocusMode::None even a direct grab_focus() is refused.
    c->set_focus_mode(FocusMode::None);
    c->grab_focus();
    EXPECT_FALSE(c->has_focus());
}

TEST_F(UiInput, TextureButtonClickMask) {
    auto* tb = layer->create_child<TextureButton>("T");
    Image mask(10, 10, Color(0, 0, 0, 0));
    mask.fill_rect(0, 0, 5, 10, Color(1, 1, 1, 1));  // left half only
    tb->set_normal_texture(Texture::from_image(Image(10, 10, Color(1, 0, 0, 1))));
    tb->set_click_mask(Texture::from_image(mask));
    // No size is set: the button takes it from its 10x10 texture, so click positions match the
    // mask's pixels one to one. x = 2 is in the filled half and x = 8 in the clear one.
    tb->set_position(Vector2(0, 0));
    int n = 0;
    tb->pressed.connect([&] { ++n; });
    EXPECT_SAME(tb->get_size(), Vector2(10, 10));
    click(Vector2(2, 5));
    click(Vector2(8, 5));  // a hole: passes to the world
    EXPECT_EQ(n, 1);
    EXPECT_EQ(world, 2);
}

TEST_F(UiInput, ConfirmationPopupAnswersAndBlocks) {
    Button* behind = button(Rect2(0, 0, 50, 50));
    (void)behind;
    auto* pop = layer->create_child<ConfirmationPopup>("Ask", "Release the frogs?");
    // Each way of closing the popup sends its own signal: the OK button `confirmed`, the Escape
    // key `canceled`. Either way it hides itself.
    int ok = 0, no = 0;
    pop->confirmed.connect([&] { ++ok; });
    pop->canceled.connect([&] { ++no; });
    EXPECT_FALSE(pop->is_visible());
    // The popup starts hidden and blocks nothing until this call, which also gives the focus to
    // its OK button.
    pop->popup_centered();
    click(Vector2(10, 10));  // the popup covers everything behind it
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(world, 0);
    EXPECT_TRUE(pop->get_ok_button()->has_focus());
    // The centred position depends on the viewport and the popup's size, so the click asks the
    // button where it is on screen.
    click(pop->get_ok_button()->get_screen_rect().center());
    EXPECT_EQ(ok, 1);
    EXPECT_FALSE(pop->is_visible());
    pop->popup_centered();
    key(SDLK_ESCAPE);
    EXPECT_EQ(no, 1);
    // Once the popup has closed, the same point reaches the button behind it again.
    click(Vector2(10, 10));
    EXPECT_EQ(pressed, 1);
}

TEST_F(UiInput, TopmostByLayerThenZThenTreeOrder) {
    auto* high = tree.current_scene()->create_child<CanvasLayer>("High", 5);
    auto* low_panel = layer->create_child<Panel>("Low");  // layer 1, made later in the tree
    auto* high_panel = high->create_child<Panel>("High");
    for (Panel* p : {low_panel, high_panel}) p->set_rect(Rect2(0, 0, 100, 100));
    // The layer decides even though the high layer comes first in the tree.
    tree.current_scene()->move_child(high, 0);
    // A frame runs between the change of order and the hit test, as it would in the running
    // program.
    tree.advance(0.016);
    EXPECT_EQ(gui().control_at(Vector2(50, 50)), high_panel);

    // Hiding a layer takes its controls out of the hit test, so the panel on the lower layer is
    // found.
    high->hide();
    EXPECT_EQ(gui().control_at(Vector2(50, 50)), low_panel);

    auto* above = layer->create_child<Panel>("Above");
    above->set_rect(Rect2(0, 0, 100, 100));
    EXPECT_EQ(gui().control_at(Vector2(50, 50)), above);  // later in the tree draws on top
    // Within one layer a higher z index wins over tree order, so the panel made earlier comes to
    // the top again.
    low_panel->set_z_index(3);
    tree.advance(0.016);
    EXPECT_EQ(gui().control_at(Vector2(50, 50)), low_panel);
}
