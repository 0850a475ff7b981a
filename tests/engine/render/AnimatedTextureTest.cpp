// Animated pictures and offscreen views. What breaks: a holder that keeps showing an old frame
// after a refill, a frame index that runs past the frames after a shrink, an offscreen render
// that leaks onto the screen or takes the screen's renderer away.
#include <gtest/gtest.h>

#include "engine/core/SceneTree.h"
#include "engine/render/AnimatedTexture.h"
#include "engine/render/DrawTree.h"
#include "engine/render/OffscreenView.h"
#include "engine/render/Shapes.h"
#include "engine/render/Sprite.h"
#include "engine/ui/TextureRect.h"

using namespace mv;

namespace {

const Color kRed(1, 0, 0, 1), kGreen(0, 1, 0, 1), kBlue(0, 0, 1, 1), kBlack(0, 0, 0, 1);

TextureRef solid(Color c, int w = 8, int h = 8) { return Texture::from_image(Image(w, h, c)); }

bool near(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.02 && std::abs(a.g - b.g) < 0.02 && std::abs(a.b - b.b) < 0.02 &&
           std::abs(a.a - b.a) < 0.02;
}

}  // namespace

TEST(AnimatedTexture, PlaysItsFramesAtItsRateAndFallsBackToTheFirst) {
    AnimatedTexture anim(3, 6.0);
    EXPECT_EQ(anim.get_frames(), 3);
    EXPECT_EQ(anim.texture_at(0), nullptr) << "nothing baked yet";
    EXPECT_EQ(anim.get_size(), Vector2());
    auto a = solid(kRed), b = solid(kGreen, 8, 8);
    anim.set_frame_texture(0, a);
    anim.set_frame_texture(1, b);
    struct Case { double t; int frame; };
    for (const Case c : {Case{0, 0}, {0.16, 0}, {0.17, 1}, {0.34, 2}, {0.5, 0}, {10.0 / 6 + 0.01, 1}, {-1, 0}})
        EXPECT_EQ(anim.frame_at(c.t), c.frame) << c.t;
    EXPECT_EQ(anim.texture_at(0.2), b);
    EXPECT_EQ(anim.texture_at(0.4), a) << "an empty frame shows the first";
    EXPECT_EQ(anim.get_size(), Vector2(8, 8));

    const uint64_t v = anim.version();
    anim.set_frames(1);
    EXPECT_GT(anim.version(), v);
    EXPECT_EQ(anim.get_frames(), 1);
    EXPECT_EQ(anim.frame_at(5.5), 0);
    EXPECT_EQ(anim.get_frame_texture(1), nullptr);
    anim.set_frame_texture(4, b);  // out of range: ignored
    EXPECT_EQ(anim.get_frames(), 1);
    anim.set_frames(0);
    EXPECT_EQ(anim.get_frames(), 1);
    anim.set_frames(100000);
    EXPECT_EQ(anim.get_frames(), AnimatedTexture::kMaxFrames);
    anim.set_fps(-3);
    EXPECT_EQ(anim.frame_at(3.0), 0);
}

// A holder given the picture before it is filled shows each frame as it lands, on a sprite and
// on a picture control alike.
TEST(AnimatedTexture, HoldersShowTheFrameOfTheTreeTime) {
    auto r = Renderer::create_software(64, 32);
    ASSERT_NE(r, nullptr);
    SceneTree tree;
    Node* scene = tree.set_current_scene(std::make_unique<Node2D>("Scene"));
    auto anim = std::make_shared<AnimatedTexture>(2, 2.0);
    auto* sprite = scene->create_child<Sprite>("Sprite");
    sprite->set_centered(false);
    sprite->set_animated_texture(anim);
    auto* rect = scene->create_child<TextureRect>("Rect");
    rect->set_position({32, 0});
    rect->set_size({16, 16});
    rect->set_expand(true);
    rect->set_animated_texture(anim);

    draw_tree(tree, *r, kBlack);
    EXPECT_TRUE(near(r->capture_last_frame().get_pixel(4, 4), kBlack)) << "nothing to show yet";

    anim->set_frame_texture(0, solid(kRed, 16, 16));
    anim->set_frame_texture(1, solid(kBlue, 16, 16));
    draw_tree(tree, *r, kBlack);
    Image img = r->capture_last_frame();
    EXPECT_TRUE(near(img.get_pixel(4, 4), kRed));
    EXPECT_TRUE(near(img.get_pixel(36, 4), kRed));
    EXPECT_EQ(sprite->get_rect().size, Vector2(16, 16)) << "the sprite measures the frame it shows";

    tree.advance(0.6);  // half a second a frame: now the second
    draw_tree(tree, *r, kBlack);
    img = r->capture_last_frame();
    EXPECT_TRUE(near(img.get_pixel(4, 4), kBlue));
    EXPECT_TRUE(near(img.get_pixel(36, 4), kBlue));

    sprite->set_animated_texture(nullptr);
    tree.advance(0.5);
    draw_tree(tree, *r, kBlack);
    EXPECT_TRUE(near(r->capture_last_frame().get_pixel(4, 4), kBlue)) << "the last frame stays as a plain texture";
}

TEST(OffscreenView, DrawsItsContentApartAndLeavesTheScreenAlone) {
    auto screen = Renderer::create_software(64, 64);
    ASSERT_NE(screen, nullptr);
    SceneTree tree;
    Node* scene = tree.set_current_scene(std::make_unique<Node2D>("Scene"));
    auto* view = scene->create_child<OffscreenView>("View", 20, 10);
    auto* pic = view->content()->create_child<Sprite>("Pic", solid(kGreen, 10, 10));
    pic->set_centered(false);
    pic->set_position({10, 0});

    const Image img = view->render();
    ASSERT_EQ(img.width(), 20);
    ASSERT_EQ(img.height(), 10);
    EXPECT_TRUE(near(img.get_pixel(15, 5), kGreen));
    EXPECT_EQ(img.get_pixel(5, 5).a, 0.0) << "clear where nothing is drawn";
    EXPECT_EQ(Renderer::current(), screen.get()) << "the view's renderer never becomes the screen's";

    draw_tree(tree, *screen, kBlack);
    EXPECT_TRUE(near(screen->capture_last_frame().get_pixel(15, 5), kBlack)) << "the screen does not show it";

    // The same view renders again after a change, at a new size.
    pic->set_position({0, 0});
    view->set_size(12, 12);
    const Image again = view->render();
    EXPECT_EQ(again.width(), 12);
    EXPECT_TRUE(near(again.get_pixel(5, 5), kGreen));
}

// A view works with no screen renderer at all, and never becomes the current one.
TEST(OffscreenView, WorksWithoutAScreenRenderer) {
    Renderer* const before = Renderer::current();
    {
        OffscreenView view("View", 4, 4);
        view.content()->create_child<Sprite>("Pic", solid(kRed, 4, 4))->set_centered(false);
        EXPECT_TRUE(near(view.render().get_pixel(1, 1), kRed));
        EXPECT_EQ(Renderer::current(), before);
    }
    EXPECT_EQ(Renderer::current(), before);
}
