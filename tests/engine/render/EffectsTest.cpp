#include <gtest/gtest.h>

#include "RenderTestUtil.h"
#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/render/CanvasLayer.h"
#include "engine/render/DrawTree.h"
#include "engine/render/Effects.h"
#include "engine/render/Particles.h"
#include "engine/render/Shapes.h"
#include "engine/render/Sprite.h"

using namespace mv;
using namespace mv::test;

namespace {

const Color kBlack(0, 0, 0, 1), kWhite(1, 1, 1, 1);
const Color kGrey(0.5, 0.5, 0.5, 1);

class RenderEffects : public ::testing::Test {
protected:
    void SetUp() override {
        r = Renderer::create_software(200, 200);
        scene = tree.set_current_scene(std::make_unique<Node2D>("Game"));
    }
    Image frame(Color clear = kGrey) {
        draw_tree(tree, *r, clear);
        return r->capture();
    }
    std::unique_ptr<Renderer> r;
    SceneTree tree;
    Node* scene = nullptr;
};


}  // namespace

TEST_F(RenderEffects, OutlineSurroundsThePictureShadowLiesBelowIt) {
    auto* s = scene->create_child<Sprite>("Pot", solid_texture(20, 20, Color(1, 0, 0, 1)));
    s->set_position({100, 60});
    s->set_outline(Color(1, 1, 0, 1), 3);
    s->set_shadow(true, Vector2(0, 10), 0.5);
    Image img = frame();
    EXPECT_TRUE(pixel_near(img, 100, 60, Color(1, 0, 0)));     // the picture on top
    EXPECT_TRUE(pixel_near(img, 111, 60, Color(1, 1, 0)));     // outline right
    EXPECT_TRUE(pixel_near(img, 88, 48, Color(1, 1, 0)));      // and on the diagonal
    EXPECT_TRUE(pixel_near(img, 115, 60, kGrey));             // nothing beyond its width
    // Shadow: squashed to half height about the bottom edge (y 70) and moved down 10 px, so
    // it covers y 70..80, half black over the grey, behind the outline (which reaches y 73).
    EXPECT_TRUE(pixel_near(img, 100, 77, Color(0.25, 0.25, 0.25), 4));
    EXPECT_TRUE(pixel_near(img, 100, 72, Color(1, 1, 0)));
    EXPECT_TRUE(pixel_near(img, 100, 82, kGrey));

    // A mirrored sprite casts its shadow to the same side of the world.
    auto* m = scene->create_child<Sprite>("Mirrored", solid_texture(20, 20, Color(1, 0, 0, 1)));
    m->set_position({40, 150});
    m->set_scale({-1, 1});
    m->set_shadow(true, Vector2(15, 0), 1.0);
    img = frame();
    EXPECT_TRUE(pixel_near(img, 60, 150, Color(0.25, 0.25, 0.25), 4));
    EXPECT_TRUE(pixel_near(img, 25, 150, kGrey));
}

TEST_F(RenderEffects, SwayMovesTheTopEdgeOnly) {
    Image pic(20, 40, kWhite);
    auto* s = scene->create_child<Sprite>("Reed", Texture::from_image(pic));
    s->set_position({100, 100});
    s->set_sway(8.0, 0.25, 0.0);  // at t = 1 s the top is 8 px to the right
    tree.advance(1.0);
    Image img = frame(kBlack);
    // Top row (y 81) spans about x 98..118; bottom row (y 118) stays at 90..110.
    EXPECT_TRUE(pixel_near(img, 115, 81, kWhite));
    EXPECT_TRUE(pixel_near(img, 92, 81, kBlack));
    EXPECT_TRUE(pixel_near(img, 92, 118, kWhite));
    EXPECT_TRUE(pixel_near(img, 113, 118, kBlack));
}

TEST_F(RenderEffects, MaskLayersTintInOrderAndFollowFrames) {
    // Two frames side by side; the mask marks the left half of each frame.
    Image base(40, 10, kGrey);
    Image mask(40, 10, Color(1, 1, 1, 0));
    mask.fill_rect(0, 0, 10, 10, kWhite);
    mask.fill_rect(20, 0, 10, 10, kWhite);
    Image top(40, 10, Color(1, 1, 1, 0));
    top.fill_rect(0, 0, 5, 10, kWhite);
    auto* m = scene->create_child<MaskSprite>("Bed");
    m->set_texture(Texture::from_image(base));
    m->set_hframes(2);
    m->set_frame(1);
    int body = m->add_layer(Texture::from_image(mask), Color(0, 0.6, 0, 1));
    m->add_layer(Texture::from_image(top), Color(0.8, 0, 0.8, 1));
    m->set_position({100, 100});
    m->set_scale({4, 4});  // 80 x 40 on screen, frame 1 = columns 20..39
    Image img = frame(kBlack);
    EXPECT_TRUE(pixel_near(img, 70, 100, Color(0, 0.6, 0)));   // mask of frame 1
    EXPECT_TRUE(pixel_near(img, 130, 100, kGrey));             // base
    EXPECT_TRUE(pixel_near(img, 63, 100, Color(0, 0.6, 0)));   // the second mask is on frame 0's columns only
    m->set_layer_color(body, Color(0, 0, 1, 1));
    m->set_frame(0);
    img = frame(kBlack);
    EXPECT_TRUE(pixel_near(img, 63, 100, Color(0.8, 0, 0.8)));  // later layers on top
    EXPECT_TRUE(pixel_near(img, 90, 100, Color(0, 0, 1)));
    // The node's modulate tints the masks as well.
    m->set_modulate(Color(0.5, 0.5, 0.5, 1));
    img = frame(kBlack);
    EXPECT_TRUE(pixel_near(img, 90, 100, Color(0, 0, 0.5)));
}

TEST_F(RenderEffects, LightAddsGlowNightFilterDarkensWorldNotHud) {
    auto* ground = scene->create_child<RectShape>("Ground", Rect2(0, 0, 200, 200), Color(0.5, 0.5, 0.5, 1));
    (void)ground;
    auto* lamp = scene->create_child<PointLight>("Lamp");
    lamp->set_position({50, 50});
    lamp->set_radius(30);
    lamp->set_color(Color(1, 0.5, 0, 1));
    lamp->set_energy(0.5);
    auto* night_layer = scene->create_child<CanvasLayer>("Night", 1);
    auto* night = night_layer->create_child<ScreenFilter>("Filter", Color(0.5, 0.5, 1, 1));
    auto* hud = scene->create_child<CanvasLayer>("HUD", 5);
    hud->create_child<RectShape>("Badge", Rect2(150, 150, 20, 20), kWhite);

    Image img = frame(kBlack);
    // Lamp centre: 0.5 + (1, 0.5, 0) * 0.5 = (1, 0.75, 0.5), then the night multiply.
    Color lit = img.get_pixel(50, 50);
    EXPECT_TRUE(pixel_near(img, 50, 50, Color(0.5, 0.375, 0.5), 3));
    EXPECT_TRUE(pixel_near(img, 100, 100, Color(0.25, 0.25, 0.5), 3));  // night over plain ground
    EXPECT_TRUE(pixel_near(img, 160, 160, kWhite));                       // HUD above the filter
    EXPECT_TRUE(pixel_near(img, 79, 50, Color(0.25, 0.25, 0.5), 3));     // beyond the lamp's radius

    // Fading the filter out moves it to white rather than making it transparent black.
    night->set_modulate(Color(1, 1, 1, 0));
    img = frame(kBlack);
    EXPECT_TRUE(pixel_near(img, 100, 100, Color(0.5, 0.5, 0.5), 3));
    // Energy above 1 keeps brightening.
    lamp->set_energy(3);
    img = frame(kBlack);
    EXPECT_GT(img.get_pixel(50, 50).g, lit.g + 0.1);
}

TEST_F(RenderEffects, RainFallsOverTheAreaAndMovesWithTime) {
    auto* layer = scene->create_child<CanvasLayer>("Weather", 3);
    auto* rain = layer->create_child<RainLayer>("Rain");
    rain->set_drop_count(60);
    rain->set_color(kWhite);
    rain->set_seed(7);
    auto count_lit = [](const Image& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += img.get_pixel(x, y).r > 0.5;
        return n;
    };
    Image a = frame(kBlack);
    int lit = count_lit(a);
    EXPECT_GT(lit, 60 * 5);  // streaks, not dots
    EXPECT_LT(lit, 60 * 25);
    for (int i = 0; i < 60; ++i) {
        Vector2 p = rain->drop_position(i, {200, 200});
        EXPECT_GE(p.x, 0);
        EXPECT_LT(p.x, 200);
    }
    Vector2 before = rain->drop_position(3, {200, 200});
    tree.advance(0.01);
    Vector2 after = rain->drop_position(3, {200, 200});
    EXPECT_GT(after.y, before.y);
    EXPECT_FALSE(frame(kBlack) == a);
}

TEST_F(RenderEffects, ParticlesBurstFadeAndFinish) {
    auto* p = scene->create_child<Particles>("Splash");
    p->amount = 1;  // one, so its fade is not hidden by overlapping twins
    p->lifetime = 0.5;
    p->gravity = {0, 0};
    p->speed_min = p->speed_max = 100;
    p->direction = {1, 0};
    p->spread_degrees = 0;
    p->color_start = kWhite;
    p->color_end = Color(1, 1, 1, 0);
    p->set_position({50, 100});
    int finished = 0;
    p->finished.connect([&] { ++finished; });
    p->set_emitting(true);
    EXPECT_EQ(p->alive_count(), 1);
    tree.advance(0.25);  // all 25 px to the right, half faded
    Image img = frame(kBlack);
    Color c = img.get_pixel(75, 100);
    EXPECT_GT(c.r, 0.3);
    EXPECT_LT(c.r, 0.7);
    EXPECT_TRUE(pixel_near(img, 50, 100, kBlack));
    tree.advance(0.3);
    EXPECT_EQ(p->alive_count(), 0);
    EXPECT_EQ(finished, 1);
    tree.advance(0.3);
    EXPECT_EQ(finished, 1);
    // A bigger burst, and a restart, spawn afresh.
    p->amount = 12;
    p->restart();
    EXPECT_EQ(p->alive_count(), 12);
    tree.advance(0.6);
    EXPECT_EQ(finished, 2);
}

TEST(RenderAnimatedSprite, PlaysFramesLoopsAndSignalsTheEnd) {
    SceneTree tree;
    Node* game = tree.set_current_scene(std::make_unique<Node2D>("Game"));
    auto* a = game->create_child<AnimatedSprite>("Frog");
    std::vector<TextureRef> list = {solid_texture(2, 2, Color(1, 0, 0, 1)), solid_texture(2, 2, Color(0, 1, 0, 1)),
                                    solid_texture(2, 2, Color(0, 0, 1, 1))};
    a->add_animation("idle", list, 10, true);  // 0.1 s a frame
    auto sheet = solid_texture(40, 10, kWhite);
    a->add_sheet_animation("jump", sheet, 4, 1, {3, 1}, 4, false);  // 0.25 s a frame, one shot
    int finished = 0;
    a->animation_finished.connect([&] { ++finished; });

    a->play("idle");
    EXPECT_EQ(a->get_texture(), list[0]);
    tree.advance(0.1);
    EXPECT_EQ(a->get_texture(), list[1]);
    tree.advance(0.1);
    tree.advance(0.1);  // wraps: the loop signals each time round
    EXPECT_EQ(a->get_texture(), list[0]);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(a->is_playing());

    a->play("jump");
    EXPECT_EQ(a->get_texture(), sheet);
    EXPECT_EQ(a->get_frame(), 3);
    EXPECT_EQ(a->get_rect().size, Vector2(10, 10));
    tree.advance(0.25);
    EXPECT_EQ(a->get_frame(), 1);
    tree.advance(0.25);
    EXPECT_FALSE(a->is_playing());
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(a->get_frame(), 1);  // stays on its last frame
    tree.advance(1.0);
    EXPECT_EQ(finished, 2);

    ConsoleCapture cap;
    a->play("nope");
    EXPECT_EQ(a->get_animation(), "jump");
    EXPECT_EQ(cap.lines().size(), 1u);
}
