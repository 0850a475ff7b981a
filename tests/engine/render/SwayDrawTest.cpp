// Wind sway drawn on the software target: the slant shows, rows stay whole, flips and scaled
// views keep it, and hidden subtrees still draw the layers under them.
#include <gtest/gtest.h>

#include "RenderTestUtil.h"
#include "engine/core/SceneTree.h"
#include "engine/render/Camera2D.h"
#include "engine/render/CanvasLayer.h"
#include "engine/render/DrawTree.h"
#include "engine/render/Sprite.h"

using namespace mv;
using namespace mv::test;

namespace {

const Color kBlack(0, 0, 0, 1), kWhite(1, 1, 1, 1);

// Leftmost and rightmost white columns of row y, or {-1, -1}.
std::pair<int, int> white_span(const Image& img, int y) {
    int lo = -1, hi = -1;
    // Scans the whole row: lo keeps the first hit and hi the last, so hi - lo + 1 is the outer
    // width, and a gap between the two does not show.
    for (int x = 0; x < img.width(); ++x)
        if (pixel_near(img, x, y, kWhite, 40)) {
            if (lo < 0) lo = x;
            hi = x;
        }
    return {lo, hi};
}

// One sway setup. The amplitude is in world pixels, so the lean on screen is amplitude times zoom.
// The name becomes the test's suffix, so it must be unique and hold only letters, digits and
// underscores.
struct SwayCase {
    const char* name;
    double amplitude;
    bool flip_v;
    double zoom;
};

class SwayDraw : public ::testing::TestWithParam<SwayCase> {};

TEST_P(SwayDraw, TopLeansBottomStaysNoRowMissing) {
    const SwayCase& c = GetParam();
    SceneTree tree;
    auto r = Renderer::create_software(200, 200);
    Node* scene = tree.set_current_scene(std::make_unique<Node2D>("Game"));
    auto* cam = scene->create_child<Camera2D>("Cam");
    // Matches the renderer's size, so world point (100, 100) lands on the screen centre and zoom
    // scales the sprite about that point.
    cam->set_viewport_size_override({200, 200});
    cam->set_position({100, 100});
    cam->set_zoom({c.zoom, c.zoom});
    cam->make_current();
    auto* s = scene->create_child<Sprite>("Reed", Texture::from_image(Image(20, 40, kWhite)));
    s->set_position({100, 100});
    s->set_flip_v(c.flip_v);
    s->set_sway(c.amplitude, 0.25, 0.0);  // at t = 1 s the top leans fully right
    // Must come before the draw, since the lean depends on the tree's time.
    tree.advance(1.0);
    draw_tree(tree, *r, kBlack);
    Image img = r->capture();

    // The sprite is 20 x 40 and centred on row 100. At zoom 2 it covers rows 60 to 139, is 40 wide
    // and leans 3 * 2 = 6 px; at zoom 0.5 it covers rows 90 to 109.
    const int top = static_cast<int>(100 - 20 * c.zoom), bottom = static_cast<int>(100 + 20 * c.zoom) - 1;
    const int width = static_cast<int>(20 * c.zoom);
    const double lean = c.amplitude * c.zoom;
    // Sampled one row inside each edge, so the measured lean falls slightly short of the full one;
    // the 1.5 px tolerance takes that up.
    auto [top_lo, top_hi] = white_span(img, top + 1);
    auto [bot_lo, bot_hi] = white_span(img, bottom - 1);
    // A span of -1 means no white was found, and comparing columns would then mean nothing.
    ASSERT_GE(top_lo, 0);
    ASSERT_GE(bot_lo, 0);
    EXPECT_NEAR(top_lo - bot_lo, lean, 1.5) << c.name;
    EXPECT_NEAR(bot_hi - bot_lo + 1, width, 1.5) << c.name;
    EXPECT_NEAR(top_hi - top_lo + 1, width, 1.5) << c.name;
    // Each row must be full width with its left edge between those of the bottom and top rows,
    // give or take 1 px.
    for (int y = top + 1; y < bottom; ++y) {
        auto [lo, hi] = white_span(img, y);
        EXPECT_GE(lo, 0) << c.name << " row " << y;
        EXPECT_NEAR(hi - lo + 1, width, 1.5) << c.name << " row " << y;
        EXPECT_GE(lo, bot_lo - 1) << c.name << " row " << y;  // leans one way only
        EXPECT_LE(lo, top_lo + 1) << c.name << " row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SwayDraw,
                         ::testing::Values(SwayCase{"plain", 8.0, false, 1.0}, SwayCase{"flipped", 8.0, true, 1.0},
                                           SwayCase{"zoomed_out", 6.0, false, 0.5}, SwayCase{"zoomed_in", 3.0, false, 2.0},
                                           SwayCase{"slight", 1.5, false, 1.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HiddenSubtree, LayerUnderAHiddenNodeDrawsAndFollowsTreeChanges) {
    SceneTree tree;
    auto r = Renderer::create_software(100, 100);
    Node* scene = tree.set_current_scene(std::make_unique<Node2D>("Game"));
    auto* hidden = scene->create_child<Node2D>("Hidden");
    hidden->set_visible(false);
    hidden->create_child<Sprite>("Unseen", solid_texture(10, 10, Color(1, 0, 0, 1)))->set_position({20, 20});
    // Drawn once before the layer exists, so the next draw must pick up a change to a hidden
    // branch already walked.
    draw_tree(tree, *r, kBlack);
    EXPECT_TRUE(pixel_near(r->capture(), 20, 20, kBlack));

    // A layer added later under the hidden node draws on its own canvas.
    auto* layer = hidden->create_child<Node2D>("Holder")->create_child<CanvasLayer>("Layer");
    layer->create_child<Sprite>("Shown", solid_texture(10, 10, kWhite))->set_position({60, 60});
    draw_tree(tree, *r, kBlack);
    EXPECT_TRUE(pixel_near(r->capture(), 60, 60, kWhite));
    EXPECT_TRUE(pixel_near(r->capture(), 20, 20, kBlack));

    // And stops once it is gone.
    hidden->get_node("Holder")->remove_and_free(layer);
    // The layer pointer is dangling from here on; Holder itself stays in the tree.
    draw_tree(tree, *r, kBlack);
    EXPECT_TRUE(pixel_near(r->capture(), 60, 60, kBlack));
}

}  // namespace
