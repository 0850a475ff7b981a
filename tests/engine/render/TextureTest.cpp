#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "RenderTestUtil.h"
#include "engine/core/Console.h"
#include "engine/render/DrawTree.h"
#include "engine/render/PaintCanvas.h"
#include "engine/render/Sprite.h"

using namespace mv;
using namespace mv::test;

namespace {

// A private resource folder with one picture.
class RenderTexture : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("render_res_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "UI");
        Image(6, 4, Color(0, 1, 0, 1)).save_png((dir / "UI" / "leaf.png").string());
        Texture::set_resource_root(dir.string());
        Texture::clear_cache();
    }
    void TearDown() override {
        Texture::clear_cache();
        Texture::set_resource_root("");
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

}  // namespace

TEST_F(RenderTexture, LoadsThroughTheCacheByResourcePath) {
    auto a = Texture::load("UI/leaf.png");
    auto b = Texture::load("UI/leaf.png");
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a->is_placeholder());
    EXPECT_EQ(a->get_size(), Vector2(6, 4));
    EXPECT_EQ(a->path(), "UI/leaf.png");
    EXPECT_EQ(Texture::cache_size(), 1u);
    // Sizes are known with no renderer at all.
    EXPECT_TRUE(a->is_pixel_opaque(1, 1));
}

TEST_F(RenderTexture, MissingOrRefusedPicturesGivePlaceholderAndOneLine) {
    const char* paths[] = {"UI/nothere.png", "../outside.png", "/etc/passwd"};
    for (const char* p : paths) {
        SCOPED_TRACE(p);
        ConsoleCapture cap;
        auto t = Texture::load(p);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->is_placeholder());
        EXPECT_GT(t->width(), 0);
        ASSERT_EQ(cap.lines().size(), 1u);
        EXPECT_NE(cap.lines()[0].find("Texture"), std::string::npos);
        Texture::load(p);  // asked again: no second line
        EXPECT_EQ(cap.lines().size(), 1u);
    }
    // The placeholder draws as a magenta and black checker.
    auto r = Renderer::create_software(64, 64);
    auto t = Texture::load("UI/nothere.png");
    r->begin_frame(Color(0, 0, 1, 1));
    r->draw_texture(*t, Transform2D(), Rect2(0, 0, 32, 32));
    r->end_frame();
    Image img = r->capture();
    EXPECT_TRUE(pixel_near(img, 2, 2, Color(1, 0, 1)));
    EXPECT_TRUE(pixel_near(img, 10, 2, Color(0, 0, 0)));
}

// A window's driver keeps the uploaded pixels, so a file picture keeps only its alpha; all that
// reads it must answer as before, and the colours come back from the file when asked for.
TEST_F(RenderTexture, GivingUpTheColoursKeepsEveryAnswer) {
    Image leaf(40, 24, Color(0, 0, 0, 0));
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x)
            if ((x - 20) * (x - 20) + (y - 12) * (y - 12) * 3 < 300) leaf.set_pixel(x, y, Color(0.2, 0.7, 0.1, (x % 5) / 4.0));
    leaf.save_png((dir / "UI" / "oval.png").string());
    auto t = Texture::load("UI/oval.png");
    const Image before = t->image();
    const auto cov_before = t->coverage().shown;
    t->release_pixels();
    ASSERT_TRUE(t->pixels_released());
    for (int y = -1; y <= 24; ++y)
        for (int x = -1; x <= 40; ++x)
            for (double th : {0.0, 0.1, 0.5})
                ASSERT_EQ(t->is_pixel_opaque(x, y, th), before.get_pixel(x, y).a > th) << x << "," << y << " " << th;
    EXPECT_EQ(t->coverage().shown, cov_before);
    const Image sil = t->get_silhouette()->image();
    EXPECT_EQ(sil.get_pixel(20, 12), Color(1, 1, 1, before.get_pixel(20, 12).a));
    // Asked for the colours, it reads its file again and holds them from then on.
    EXPECT_EQ(t->image().get_pixel(20, 12), before.get_pixel(20, 12));
    EXPECT_FALSE(t->pixels_released());
    EXPECT_EQ(std::memcmp(t->image().data(), before.data(), before.byte_size()), 0);

    // A picture changed since it was read, or made in memory, has nothing to read again.
    t->edit_image().set_pixel(0, 0, Color(1, 0, 0, 1));
    t->release_pixels();
    EXPECT_FALSE(t->pixels_released());
    auto made = Texture::from_image(before);
    made->release_pixels();
    EXPECT_FALSE(made->pixels_released());

    // The file gone in between: the shape stays, one line says the colours are lost.
    auto leaf2 = Texture::load("UI/leaf.png");
    leaf2->release_pixels();
    std::filesystem::remove(dir / "UI" / "leaf.png");
    ConsoleCapture cap;
    EXPECT_EQ(leaf2->image().width(), 6);
    EXPECT_TRUE(leaf2->is_pixel_opaque(1, 1));
    EXPECT_EQ(cap.lines().size(), 1u);
}

TEST_F(RenderTexture, PaintCanvasShowsChangesOnTheNextDraw) {
    auto r = Renderer::create_software(64, 64);
    PaintCanvas canvas(32, 32, Color(1, 1, 1, 1));
    Sprite s("Canvas", canvas.texture());
    s.set_centered(false);
    auto draw = [&] {
        r->begin_frame(Color(0, 0, 0, 1));
        DrawContext ctx(*r, Transform2D());
        s.draw(ctx);
        r->end_frame();
        return r->capture();
    };
    EXPECT_TRUE(pixel_near(draw(), 16, 16, Color(1, 1, 1)));
    canvas.brush({16, 16}, 5, Color(1, 0, 0, 1));
    canvas.set_pixel(0, 0, Color(0, 0, 1, 1));
    Image img = draw();
    EXPECT_TRUE(pixel_near(img, 16, 16, Color(1, 0, 0)));
    EXPECT_TRUE(pixel_near(img, 0, 0, Color(0, 0, 1)));
    EXPECT_TRUE(pixel_near(img, 28, 28, Color(1, 1, 1)));
    EXPECT_EQ(canvas.version(), 2u);
    // A change after the draw was queued but before the flush still shows the old picture
    // for that draw.
    r->begin_frame(Color(0, 0, 0, 1));
    DrawContext ctx(*r, Transform2D());
    s.draw(ctx);
    canvas.fill(Color(0, 1, 0, 1));
    DrawContext moved = ctx.with_transform(Transform2D::translation({32, 32}));
    s.draw(moved);
    r->end_frame();
    img = r->capture();
    EXPECT_TRUE(pixel_near(img, 16, 16, Color(1, 0, 0)));
    EXPECT_TRUE(pixel_near(img, 40, 40, Color(0, 1, 0)));
}
