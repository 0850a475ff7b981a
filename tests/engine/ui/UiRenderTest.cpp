// Drawing of text and widgets on the window-less software target.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/SceneTree.h"
#include "engine/render/CanvasLayer.h"
#include "engine/render/DrawTree.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Containers.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Range.h"
#include "engine/ui/RichLabel.h"
#include "tests/engine/ui/UiTestUtil.h"

using namespace mv;

namespace {

// Accented Latin letters, kana and Han characters, so that a font lacking one of these scripts
// shows up.
const char* const kWords[] = {"Miravel", "Marécage", "湿地を守る", "Frösche", "Añadir", "青蛙湿地", "Ação"};

// Pixels inside r that differ clearly from the background colour.
int lit_pixels(const Image& img, const Rect2& r, Color bg) {
    int n = 0;
    // Corners are cut to whole pixels and the end is exclusive: a span from 10 to 12.9 visits 10
    // and 11.
    for (int y = static_cast<int>(r.position.y); y < static_cast<int>(r.end().y); ++y) {
        for (int x = static_cast<int>(r.position.x); x < static_cast<int>(r.end().x); ++x) {
            const Color c = img.get_pixel(x, y);
            // The three channel differences are summed and alpha is ignored. White on the
            // fixture's background gives 2.82, while faint smoothed edges stay under 0.6 and are
            // not counted.
            if (std::abs(c.r - bg.r) + std::abs(c.g - bg.g) + std::abs(c.b - bg.b) > 0.6) ++n;
        }
    }
    return n;
}

// Tests hang their controls under layer and call frame(), which draws the whole tree and hands
// back the pixels to check.
class UiRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = Renderer::create_software(480, 360);
        // A fatal failure in SetUp keeps the test body from running, so no test works with a null
        // renderer.
        ASSERT_TRUE(renderer);
        renderer->make_current();
        // The same size as the render target, so screen rects can be used directly as pixel
        // coordinates.
        Control::set_viewport_size(Vector2(480, 360));
        auto scene = std::make_unique<Node>("Scene");
        // The pointer is taken before the scene is handed over; the move passes on ownership and
        // leaves the nodes where they are.
        layer = scene->create_child<CanvasLayer>("UI", 1);
        tree.set_current_scene(std::move(scene));
    }
    void TearDown() override { Control::clear_viewport_size(); }
    Image frame() {
        // The clear colour is the bg that the tests pass to lit_pixels, so untouched pixels count
        // as unlit.
        draw_tree(tree, *renderer, bg);
        return renderer->capture_last_frame();
    }

    Color bg{0.05, 0.05, 0.08, 1};
    std::unique_ptr<Renderer> renderer;
    // Declared after renderer and so destroyed before it: the nodes go while the renderer they
    // drew with still exists.
    SceneTree tree;
    CanvasLayer* layer = nullptr;
};

}  // namespace

TEST_F(UiRenderTest, EveryLanguageDrawsGlyphs) {
    auto* box = layer->create_child<VBoxContainer>("Box");
    box->set_position(Vector2(10, 10));
    std::vector<Label*> labels;
    for (const char* w : kWords) {
        auto* l = box->create_child<Label>("L", w);
        l->set_font_size(22);
        labels.push_back(l);
    }
    // One frame serves all the words, since the box stacks the labels and each screen rect holds
    // only its own text.
    const Image img = frame();
    for (Label* l : labels) {
        const Rect2 r = l->get_screen_rect();
        EXPECT_GT(r.size.x, 20) << l->get_text();
        // A tofu box lights little more than its outline; real glyphs light far more.
        EXPECT_GT(lit_pixels(img, r, bg), 40) << l->get_text();
    }
}

TEST_F(UiRenderTest, UnchangedLabelReusesItsTexture) {
    auto* l = layer->create_child<Label>("L", "青蛙湿地");
    const std::string shown = l->get_displayed_text();  // the request only views it
    const TextRequest req = l->text_request(shown);
    frame();
    // Holding the texture keeps its address from being reused, so equal pointers after the second
    // frame mean the very same texture.
    const auto first = TextCache::get().render(req).texture;
    frame();
    EXPECT_EQ(TextCache::get().render(req).texture.get(), first.get());
}

TEST_F(UiRenderTest, ScaledControlDrawsScaled) {
    auto* p = layer->create_child<Panel>("P");
    p->set_style(StyleBox::flat(Color(1, 1, 1, 1)));
    p->set_rect(Rect2(20, 20, 40, 30));
    p->set_scale(Vector2(2, 2));
    const Image img = frame();
    // Scaling keeps the top left corner and doubles the size, so the panel ends at (100, 80)
    // instead of (60, 50). The first pixel below lies between those two corners, the second just
    // past the larger one.
    EXPECT_SAME(p->get_screen_rect(), Rect2(20, 20, 80, 60));
    EXPECT_GT(img.get_pixel(95, 75).r, 0.9);   // inside the scaled rect only
    EXPECT_LT(img.get_pixel(105, 85).r, 0.2);
}

// Lit pixels' bounding box inside r.
Rect2 ink(const Image& img, const Rect2& r, Color bg) {
    // The start values lie outside any picture, so the first lit pixel replaces them all; x1 still
    // at -1 means nothing was lit.
    double x0 = 1e9, y0 = 1e9, x1 = -1, y1 = -1;
    for (int y = static_cast<int>(r.position.y); y < static_cast<int>(r.end().y); ++y)
        for (int x = static_cast<int>(r.position.x); x < static_cast<int>(r.end().x); ++x)
            if (lit_pixels(img, Rect2(x, y, 1, 1), bg)) {
                x0 = std::min<double>(x0, x), y0 = std::min<double>(y0, y);
                x1 = std::max<double>(x1, x), y1 = std::max<double>(y1, y);
            }
    // Both ends are lit pixels, hence the + 1: a single lit pixel gives a size of 1 by 1.
    return x1 < 0 ? Rect2() : Rect2(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

TEST_F(UiRenderTest, ScaledLabelIsRenderedAtTheOutputSize) {
    auto* plain = layer->create_child<Label>("Plain", "Marécage 湿地 Ação");
    plain->set_position(Vector2(10, 10));
    auto* big = layer->create_child<Label>("Big", "Marécage 湿地 Ação");
    big->set_position(Vector2(10, 60));
    big->set_scale(Vector2(2, 2));
    // The cache and its counter are shared by the whole process, so only the difference across
    // this frame tells anything. Two labels with one text and two scales must miss twice; sharing
    // a rendering would miss once.
    const uint64_t misses = TextCache::get().misses();
    const Image img = frame();
    // The scaled one was rendered on its own (at 32 px), not stretched from the 16 px one.
    EXPECT_EQ(TextCache::get().misses(), misses + 2);
    // Separate bands of rows keep the two texts apart: the plain label starts at y 10, the scaled
    // one at y 60.
    const Rect2 a = ink(img, Rect2(0, 0, 480, 50), bg);
    const Rect2 b = ink(img, Rect2(0, 55, 480, 100), bg);
    ASSERT_TRUE(a.has_area() && b.has_area());
    // Glyphs rendered at twice the size are not exact doubles of the small ones, so a few pixels
    // of slack are allowed.
    EXPECT_NEAR(b.size.x, a.size.x * 2, 6);
    EXPECT_NEAR(b.size.y, a.size.y * 2, 4);
}

TEST_F(UiRenderTest, RichLabelInlinePicturesAndTyping) {
    // The token is registered before the label that uses it is made. The registry is static, so
    // the test empties it at the end.
    RichLabel::register_image("/RP/", Texture::from_image(Image(8, 8, Color(1, 0, 0, 1))));
    auto* rich = layer->create_child<RichLabel>("Rich", "Cost 5 /RP/ now");
    rich->set_position(Vector2(10, 10));
    Image img = frame();
    const auto rects = rich->get_image_rects();
    ASSERT_EQ(rects.size(), 1u);
    const int line_h = Fonts::get().metrics(FontWeight::Regular, 16).line_height;
    EXPECT_EQ(rects[0].size, Vector2(line_h, line_h));  // square picture, as tall as a line
    // Picture rects are relative to the label, so its screen position is added to reach the pixel;
    // without a scale no more is needed.
    const Vector2 mid = rich->get_screen_rect().position + rects[0].center();
    const Color c = img.get_pixel(static_cast<int>(mid.x), static_cast<int>(mid.y));
    EXPECT_GT(c.r, 0.9);
    EXPECT_LT(c.g, 0.1);

    // Typing: the picture comes after "Cost 5 " (7 characters).
    rich->set_visible_characters(7);
    img = frame();
    // mid still marks where the picture stood with the full text shown; that spot must be dark now
    // while the letters before it stay lit.
    EXPECT_LT(img.get_pixel(static_cast<int>(mid.x), static_cast<int>(mid.y)).r, 0.2);
    EXPECT_GT(lit_pixels(img, rich->get_screen_rect(), bg), 20);
    // Zero hides everything, unlike -1, which lifts the limit.
    rich->set_visible_characters(0);
    img = frame();
    EXPECT_EQ(lit_pixels(img, rich->get_screen_rect(), bg), 0);
    rich->set_percent_visible(1.0);
    // Full visibility is stored as no limit rather than as the current character count.
    EXPECT_EQ(rich->get_visible_characters(), -1);
    RichLabel::clear_registered_images();
}

TEST_F(UiRenderTest, ScrollChildrenAreClipped) {
    auto* panel = layer->create_child<Panel>("Clip");
    // The clipping panel draws nothing itself, so any white pixel comes from the child.
    panel->set_style(StyleBox::empty());
    panel->set_rect(Rect2(0, 0, 100, 50));
    panel->set_clip_contents(true);
    auto* inner = panel->create_child<Panel>("Inner");
    inner->set_style(StyleBox::flat(Color(1, 1, 1, 1)));
    // The child sticks out of the 100 by 50 parent to the right and below; the two dark pixels
    // checked below test one side each.
    inner->set_rect(Rect2(0, 0, 200, 200));
    const Image img = frame();
    EXPECT_GT(img.get_pixel(50, 25).r, 0.9);
    EXPECT_LT(img.get_pixel(150, 25).r, 0.2);
    EXPECT_LT(img.get_pixel(50, 80).r, 0.2);
}

// Writes ui_demo.png next to the tests: every language, a button, a bar and a ring.
TEST_F(UiRenderTest, DemoPanelPicture) {
    auto* panel = layer->create_child<PanelContainer>("Demo");
    panel->set_position(Vector2(16, 16));
    // The style is built by a lambda called on the spot, so the panel receives it complete.
    panel->set_style([] {
        StyleBox s = StyleBox::flat(Color(0.16, 0.2, 0.24, 1), 10, 2, Color(0.5, 0.7, 0.55, 1));
        // The loop variable has to be a reference, or the margins would be written to copies.
        for (double& m : s.content_margin) m = 14;
        return s;
    }());
    auto* box = panel->create_child<VBoxContainer>("Box");
    box->set_separation(6);
    auto* title = box->create_child<Label>("Title", "Miravel — 湿地 · Frösche · Ação");
    title->set_font_size(24);
    title->set_bold(true);
    title->set_font_color(Color(0.8, 1, 0.85));
    auto* grid = box->create_child<GridContainer>("Grid");
    grid->set_columns(2);
    grid->set_h_separation(24);
    for (const char* w : kWords) grid->create_child<Label>("W", w)->set_font_size(20);
    auto* wrap = box->create_child<Label>("Wrap", "青蛙湿地を守るために、池と葦を増やしましょう。カエルたちが喜びます。");
    wrap->set_autowrap(true);
    // The fixed width gives the text something to wrap against, while the height of 0 leaves the
    // height to the wrapped lines.
    wrap->set_custom_minimum_size(Vector2(300, 0));
    wrap->set_font_color(Color(1, 0.9, 0.6));
    auto* row = box->create_child<HBoxContainer>("Row");
    row->create_child<Button>("Add", "Añadir");
    auto* bar = row->create_child<ProgressBar>("Bar");
    bar->set_value(65);
    bar->set_custom_minimum_size(Vector2(120, 20));
    bar->set_v_size_flags(SIZE_SHRINK_CENTER);
    auto* ring = row->create_child<RadialProgress>("Ring");
    ring->set_custom_minimum_size(Vector2(32, 32));
    ring->set_inner_ratio(0.6);
    ring->set_value(70);
    auto* stretched = box->create_child<Label>("Stretched", "×1.5: Marécage 湿地を守る");
    stretched->set_scale(Vector2(1.5, 1.5));
    stretched->set_font_color(Color(0.7, 0.85, 1));

    const Image img = frame();
    // The picture goes into the directory the test process was started in, and the test fails if
    // it cannot be written.
    const auto path = std::filesystem::current_path() / "ui_demo.png";
    ASSERT_TRUE(img.save_png(path.string()));
    // The sentence has no spaces, so it can only wrap by breaking between characters.
    EXPECT_GT(wrap->get_line_count(), 1);
    // The title lies on the panel, so the panel's fill colour is the background to compare with,
    // not bg.
    EXPECT_GT(lit_pixels(img, title->get_screen_rect(), Color(0.16, 0.2, 0.24)), 100);
}
