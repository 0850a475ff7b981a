// Container placement, anchors and minimum sizes, checked on rects.
#include <gtest/gtest.h>

#include "engine/core/SceneTree.h"
#include "engine/render/CanvasLayer.h"
#include "engine/ui/Containers.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollContainer.h"
#include "tests/engine/ui/UiTestUtil.h"

using namespace mv;

namespace {

// Adds a child with a fixed minimum to parent, which owns it; the pointer returned is only for
// setting and checking. By default the child fills its slot on both axes but claims no spare room.
Control* sized(Control* parent, Vector2 min, int hflags = SIZE_FILL, int vflags = SIZE_FILL) {
    auto* c = parent->create_child<Control>("C");
    c->set_custom_minimum_size(min);
    c->set_h_size_flags(hflags);
    c->set_v_size_flags(vflags);
    return c;
}

// The viewport size is static in Control, so it is cleared after each test. Controls without a
// parent control resolve their anchors against these 800 by 600 pixels.
class UiLayout : public ::testing::Test {
protected:
    void SetUp() override { Control::set_viewport_size(Vector2(800, 600)); }
    void TearDown() override { Control::clear_viewport_size(); }
};

}  // namespace

struct BoxCase {
    // Doubles as the test name suffix, so each case needs its own, made of letters, digits and
    // underscores.
    const char* name;
    // GoogleTest finds this through the argument type and prints the name instead of the raw bytes
    // of the struct.
    friend void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }
    bool vertical;
    BoxAlign align;
    // The length of this list sets the number of children, at most three, since the test has three
    // minimum sizes. expected needs an entry for each, and ratios too unless it is empty.
    std::vector<int> flags;          // along the box axis, per child
    std::vector<double> ratios;      // stretch ratios (empty = 1)
    std::vector<Rect2> expected;
};

class UiBoxLayout : public UiLayout, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(UiBoxLayout, PlacesChildren) {
    const BoxCase& tc = GetParam();
    std::unique_ptr<BoxContainer> box;
    if (tc.vertical) box = std::make_unique<VBoxContainer>();
    else box = std::make_unique<HBoxContainer>();
    box->set_separation(4);
    box->set_alignment(tc.align);
    // The box gets its size before it has children, so each child has to be placed by the layout
    // that follows its arrival.
    box->set_size(Vector2(200, 100));
    // Across, the widths 30 + 40 + 20 and two gaps of 4 make 98, leaving 102 of 200. Down, the
    // heights 20 + 10 + 30 and the gaps make 68, leaving 32 of 100.
    const Vector2 mins[3] = {{30, 20}, {40, 10}, {20, 30}};
    std::vector<Control*> kids;
    for (size_t i = 0; i < tc.flags.size(); ++i) {
        Control* c = sized(box.get(), mins[i]);
        // Only the flags along the box axis are replaced. The other axis keeps the fill from
        // sized(), which is why the expected rects span the full 100 or 200 there.
        if (tc.vertical) c->set_v_size_flags(tc.flags[i]);
        else c->set_h_size_flags(tc.flags[i]);
        if (!tc.ratios.empty()) c->set_stretch_ratio(tc.ratios[i]);
        kids.push_back(c);
    }
    for (size_t i = 0; i < kids.size(); ++i) EXPECT_SAME(kids[i]->get_rect(), tc.expected[i]) << tc.name << " child " << i;
}

// With 102 pixels spare, the first child starts at 0, 51 or 102 for Begin, Center and End. An
// expanding child takes the spare room itself (40 + 102 = 142), so alignment has nothing left to
// shift. In hbox_expand_no_fill the first slot is 200 - 4 - 40 = 156 wide, which puts the second
// child at 160.
INSTANTIATE_TEST_SUITE_P(
    Boxes, UiBoxLayout,
    ::testing::Values(
        BoxCase{"hbox_begin", false, BoxAlign::Begin, {SIZE_FILL, SIZE_FILL, SIZE_FILL}, {},
                {Rect2(0, 0, 30, 100), Rect2(34, 0, 40, 100), Rect2(78, 0, 20, 100)}},
        BoxCase{"hbox_center", false, BoxAlign::Center, {SIZE_FILL, SIZE_FILL, SIZE_FILL}, {},
                {Rect2(51, 0, 30, 100), Rect2(85, 0, 40, 100), Rect2(129, 0, 20, 100)}},
        BoxCase{"hbox_end", false, BoxAlign::End, {SIZE_FILL, SIZE_FILL, SIZE_FILL}, {},
                {Rect2(102, 0, 30, 100), Rect2(136, 0, 40, 100), Rect2(180, 0, 20, 100)}},
        BoxCase{"hbox_one_expands", false, BoxAlign::Center, {SIZE_FILL, SIZE_EXPAND_FILL, SIZE_FILL}, {},
                {Rect2(0, 0, 30, 100), Rect2(34, 0, 142, 100), Rect2(180, 0, 20, 100)}},
        // 196 pixels (200 less one separation) split 1:2, the fraction carried to the second.
        BoxCase{"hbox_ratio", false, BoxAlign::Begin, {SIZE_EXPAND_FILL, SIZE_EXPAND_FILL}, {1, 2},
                {Rect2(0, 0, 65, 100), Rect2(69, 0, 131, 100)}},
        // Expanding but not filling: the slot grows, the child keeps its minimum at the start.
        BoxCase{"hbox_expand_no_fill", false, BoxAlign::Begin, {SIZE_EXPAND, SIZE_FILL}, {},
                {Rect2(0, 0, 30, 100), Rect2(160, 0, 40, 100)}},
        BoxCase{"vbox_begin", true, BoxAlign::Begin, {SIZE_FILL, SIZE_FILL, SIZE_FILL}, {},
                {Rect2(0, 0, 200, 20), Rect2(0, 24, 200, 10), Rect2(0, 38, 200, 30)}},
        BoxCase{"vbox_last_expands", true, BoxAlign::Begin, {SIZE_FILL, SIZE_FILL, SIZE_EXPAND_FILL}, {},
                {Rect2(0, 0, 200, 20), Rect2(0, 24, 200, 10), Rect2(0, 38, 200, 62)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiLayout, BoxCrossAxisFlagsAndMinimum) {
    HBoxContainer box;
    box.set_separation(5);
    Control* top = sized(&box, {10, 10}, SIZE_FILL, SIZE_SHRINK_BEGIN);
    Control* mid = sized(&box, {10, 10}, SIZE_FILL, SIZE_SHRINK_CENTER);
    Control* low = sized(&box, {10, 10}, SIZE_FILL, SIZE_SHRINK_END);
    box.set_size(Vector2(100, 50));
    EXPECT_SAME(top->get_rect(), Rect2(0, 0, 10, 10));
    // Across, 10 + 5 = 15; down, the spare 40 pixels are halved to 20 for the centred child and
    // given whole to the last one.
    EXPECT_SAME(mid->get_rect(), Rect2(15, 20, 10, 10));
    EXPECT_SAME(low->get_rect(), Rect2(30, 40, 10, 10));
    // Widths add up along the axis, 3 * 10 + 2 * 5, while the height is that of the tallest child;
    // the 100 by 50 size plays no part.
    EXPECT_SAME(box.get_combined_minimum_size(), Vector2(40, 10));

    // Hidden children take no room; shown again, they do.
    mid->hide();
    // The hidden child gives up its 10 pixels and one separation too, so the last child starts at
    // 10 + 5. The rect is read right after hide(), with no frame in between.
    EXPECT_EQ(low->get_rect().position.x, 15);
    EXPECT_SAME(box.get_combined_minimum_size(), Vector2(25, 10));
    mid->show();
    EXPECT_EQ(low->get_rect().position.x, 30);
}

TEST_F(UiLayout, MarginCenterAndGrid) {
    MarginContainer margin;
    margin.set_margins(5, 6, 7, 8);
    Control* inner = sized(&margin, {10, 10});
    margin.set_size(Vector2(100, 80));
    // The margins run left, top, right, bottom: 100 - 5 - 7 = 88 wide and 80 - 6 - 8 = 66 high.
    // The same sums added to the child's 10 by 10 give the minimum below.
    EXPECT_SAME(inner->get_rect(), Rect2(5, 6, 88, 66));
    EXPECT_SAME(margin.get_combined_minimum_size(), Vector2(22, 24));

    CenterContainer center;
    Control* c = sized(&center, {30, 20});
    // The odd width leaves 71 pixels spare; half is 35.5, and the child lands on the whole pixel
    // 35.
    center.set_size(Vector2(101, 60));
    EXPECT_SAME(c->get_rect(), Rect2(35, 20, 30, 20));

    GridContainer grid;
    grid.set_columns(2);
    grid.set_h_separation(2);
    grid.set_v_separation(3);
    Control* a = sized(&grid, {10, 5});
    Control* b = sized(&grid, {20, 8}, SIZE_EXPAND_FILL);
    Control* d = sized(&grid, {15, 4});
    // Cells fill row by row, so the third child opens row two under the first: columns are 15 and
    // 20 wide, rows 8 and 4 high.
    EXPECT_SAME(grid.get_combined_minimum_size(), Vector2(15 + 2 + 20, 8 + 3 + 4));
    grid.set_size(Vector2(100, 40));
    // Column 0 as wide as its widest cell; column 1 expands over what is left; rows
    // keep their minimum heights (nobody expands vertically).
    EXPECT_SAME(a->get_rect(), Rect2(0, 0, 15, 8));
    // One expanding cell widens its whole column: 100 - 15 - 2 = 83.
    EXPECT_SAME(b->get_rect(), Rect2(17, 0, 83, 8));
    EXPECT_SAME(d->get_rect(), Rect2(0, 11, 15, 4));
}

TEST_F(UiLayout, AnchorsFollowTheParent) {
    Control parent;
    parent.set_size(Vector2(400, 300));
    auto* full = parent.create_child<Control>("Full");
    full->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    auto* centred = parent.create_child<Control>("Center");
    centred->set_custom_minimum_size(Vector2(40, 20));
    // The minimum is already set when the preset is applied, so there is a size to centre: (400 -
    // 40) / 2 = 180 and (300 - 20) / 2 = 140.
    centred->set_anchors_and_offsets_preset(LayoutPreset::Center);
    auto* corner = parent.create_child<Control>("Corner");
    corner->set_custom_minimum_size(Vector2(30, 10));
    // The last argument keeps the control 8 pixels off both edges: 400 - 30 - 8 = 362 and 300 - 10
    // - 8 = 282.
    corner->set_anchors_and_offsets_preset(LayoutPreset::BottomRight, PresetMode::MinSize, 8);

    EXPECT_SAME(full->get_rect(), Rect2(0, 0, 400, 300));
    EXPECT_SAME(centred->get_rect(), Rect2(180, 140, 40, 20));
    EXPECT_SAME(corner->get_rect(), Rect2(362, 282, 30, 10));

    int resized = 0;
    // Connected after the first rects were read, so only the parent's change counts; width and
    // height change together and must give one signal.
    full->resized.connect([&] { ++resized; });
    parent.set_size(Vector2(600, 200));
    EXPECT_SAME(full->get_rect(), Rect2(0, 0, 600, 200));
    EXPECT_SAME(centred->get_rect(), Rect2(280, 90, 40, 20));
    EXPECT_SAME(corner->get_rect(), Rect2(562, 182, 30, 10));
    EXPECT_EQ(resized, 1);

    // Moving an anchor keeps the rect where it is until the parent changes.
    centred->set_anchor(SIDE_LEFT, 0.0);
    // The left anchor point moves from 300 to 0, so the left offset has to go from -20 to 280 for
    // the rect to stay put.
    EXPECT_SAME(centred->get_rect(), Rect2(280, 90, 40, 20));
}

TEST_F(UiLayout, TopLevelControlsFollowTheViewport) {
    SceneTree tree;
    auto* layer = tree.root()->create_child<CanvasLayer>("UI");
    // Its parent is a layer, not a control, so the viewport stands in for the parent rect.
    auto* full = layer->create_child<Control>("Full");
    full->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    EXPECT_SAME(full->get_size(), Vector2(800, 600));
    Control::set_viewport_size(Vector2(1024, 768));
    EXPECT_SAME(full->get_size(), Vector2(1024, 768));
}

TEST_F(UiLayout, SizeNeverBelowMinimum) {
    Control c;
    c.set_custom_minimum_size(Vector2(50, 40));
    c.set_size(Vector2(10, 10));
    EXPECT_SAME(c.get_size(), Vector2(50, 40));
    c.set_h_grow_direction(GrowDirection::Begin);
    // The requested width of 10 is still known after the clamp. Growing towards the beginning
    // keeps the right edge at 10, so the left one goes to 10 - 50 = -40; the vertical direction is
    // untouched and y stays 0.
    EXPECT_SAME(c.get_rect(), Rect2(-40, 0, 50, 40));
}

TEST_F(UiLayout, MinimumChangesReachEnclosingContainers) {
    // Label in a margin in a box: a longer text widens every level, with no tree.
    VBoxContainer outer;
    // Far smaller than the content, so the width of the box is its minimum width, which the last
    // size check relies on.
    outer.set_size(Vector2(10, 10));
    auto* margin = outer.create_child<MarginContainer>("M");
    margin->set_margins(4, 4, 4, 4);
    auto* label = margin->create_child<Label>("L", "ab");
    const double before = outer.get_combined_minimum_size().x;
    label->set_text("a much longer text than before");
    const double after = outer.get_combined_minimum_size().x;
    EXPECT_GT(after, before + 50);
    EXPECT_EQ(outer.get_size().x, after);
    EXPECT_SAME(label->get_rect().position, Vector2(4, 4));
}

TEST_F(UiLayout, ChildrenAddedOrMovedLaterArePlaced) {
    SceneTree tree;
    auto* box = tree.root()->create_child<VBoxContainer>("Box");
    box->set_separation(0);
    Control* a = sized(box, {10, 10});
    EXPECT_EQ(a->get_rect().position.y, 0);
    Control* b = sized(box, {10, 10});
    EXPECT_EQ(b->get_rect().position.y, 10);
    box->move_child(b, 0);  // a move is not announced; the order check finds it
    EXPECT_EQ(b->get_rect().position.y, 0);
    EXPECT_EQ(a->get_rect().position.y, 10);
    // The box has to close the gap as soon as b leaves it; the result is held until the test ends.
    auto gone = box->remove_child(b);
    EXPECT_EQ(a->get_rect().position.y, 0);
}

TEST_F(UiLayout, ScrollContainerScrollsItsContent) {
    ScrollContainer scroll;
    scroll.set_size(Vector2(100, 50));
    auto* list = scroll.create_child<VBoxContainer>("List");
    list->set_separation(0);
    // Ten rows of 20 without gaps are 200 high in a view of 50, hence the maximum scroll of 150.
    for (int i = 0; i < 10; ++i) sized(list, {10, 20});

    std::vector<double> seen;
    scroll.scroll_value_changed.connect([&](double v) { seen.push_back(v); });
    EXPECT_EQ(scroll.get_v_scroll_max(), 150);
    // The bar takes its width away from the content instead of covering it.
    EXPECT_EQ(list->get_size().x, 100 - scroll.get_bar_width());

    scroll.set_v_scroll(60);
    EXPECT_EQ(scroll.get_v_scroll(), 60);
    EXPECT_EQ(list->get_position().y, -60);
    scroll.set_v_scroll(1000);  // clamped
    EXPECT_EQ(scroll.get_v_scroll(), 150);
    scroll.set_v_scroll(150);  // no change, no signal
    EXPECT_EQ(seen, (std::vector<double>{60, 150}));

    // The content shrinks: the scroll comes back into range and says so.
    for (int i = 0; i < 6; ++i) static_cast<Control*>(list->get_child(i))->hide();
    // Four rows stay visible: 80 - 50 = 30, below the current scroll of 150.
    EXPECT_EQ(scroll.get_v_scroll_max(), 30);
    EXPECT_EQ(scroll.get_v_scroll(), 30);
    EXPECT_EQ(seen.back(), 30);

    // Index -1 counts from the end. This row covers 60 to 80 in the list, so bringing its lower
    // edge into the view of 50 takes a scroll of 30.
    Control* last = static_cast<Control*>(list->get_child(-1));
    scroll.set_v_scroll(0);
    scroll.ensure_control_visible(last);
    EXPECT_EQ(scroll.get_v_scroll(), 30);
}
