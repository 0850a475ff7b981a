/*
 * Draws small scenes with Renderer and reads the result back as an Image, mostly on a software
 * target that needs no window. A scene goes through begin_frame, the draw calls and end_frame, and
 * only then are pixels captured or counters such as draw_calls read. Tests on the fixture get
 * their own 320 x 200 renderer, so no counter or kept copy carries over between them. The later
 * tests repeat identical frames through draw_copies, because the renderer keeps a stretched or
 * mirrored copy only once it has been asked for again.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "RenderTestUtil.h"
#include "engine/render/Renderer.h"

using namespace mv;
using namespace mv::test;

namespace {
using RenderRenderer = RenderFixture;
}

// Headless runs never initialise video: the software target must work without it.
TEST(RenderSoftwareTarget, WorksWithoutVideoSubsystem) {
    // SDL's subsystem state belongs to the whole process, so another test may already have started
    // video. The final check would then say nothing about the software target.
    if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "video already initialised in this process";
    auto r = Renderer::create_software(64, 32);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->is_software_target());
    EXPECT_EQ(Renderer::current(), r.get());
    auto tex = solid_texture(8, 8, Color(0, 1, 0, 1));
    r->begin_frame(Color(0, 0, 1, 1));
    r->draw_texture(*tex, Transform2D(), Rect2(4, 4, 8, 8));
    r->end_frame();
    Image img = r->capture_last_frame();
    ASSERT_EQ(img.width(), 64);
    ASSERT_EQ(img.height(), 32);
    // The texture covers pixels 4 to 11 both ways: (6, 6) is on it, (30, 20) is background.
    EXPECT_TRUE(pixel_near(img, 6, 6, Color(0, 1, 0)));
    EXPECT_TRUE(pixel_near(img, 30, 20, Color(0, 0, 1)));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST_F(RenderRenderer, BlendModesCombineAsNamed) {
    struct Case {
        BlendMode mode;
        Color src;
        Color want;  // over a (0.5, 0.5, 0.5) background
    };
    // Worked through for the first row, red at half alpha over 0.5 grey: red is 1 * 0.5 + 0.5 *
    // 0.5 = 0.75, green and blue are 0 + 0.5 * 0.5 = 0.25. Add gives 0.5 + 0.4 = 0.9 for red,
    // Multiply 0.5 * 0.5 = 0.25, and None replaces the background.
    const Case cases[] = {
        {BlendMode::Alpha, Color(1, 0, 0, 0.5), Color(0.75, 0.25, 0.25)},
        {BlendMode::Add, Color(0.4, 0.2, 0, 1), Color(0.9, 0.7, 0.5)},
        {BlendMode::Multiply, Color(0.5, 1, 0, 1), Color(0.25, 0.5, 0)},
        {BlendMode::None, Color(0.2, 0.4, 0.6, 1), Color(0.2, 0.4, 0.6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // A white texture tinted with the source colour must come out like a plain rectangle of
        // that colour, so both paths share one expected value.
        for (bool textured : {false, true}) {
            SCOPED_TRACE(textured ? "textured" : "solid");
            r->begin_frame(Color(0.5, 0.5, 0.5, 1));
            if (textured) {
                auto white = solid_texture(4, 4, Color(1, 1, 1, 1));
                r->draw_texture(*white, Transform2D(), Rect2(10, 10, 20, 20), Rect2(), c.src, false, false, c.mode);
                // Ends the frame while the white texture is still in scope, so this test does not
                // depend on what happens to queued draws when a texture is freed.
                r->end_frame();
            } else {
                r->draw_rect(Transform2D(), Rect2(10, 10, 20, 20), c.src, c.mode);
                r->end_frame();
            }
            Image img = r->capture();
            EXPECT_TRUE(pixel_near(img, 20, 20, c.want, 4));
            EXPECT_TRUE(pixel_near(img, 5, 5, Color(0.5, 0.5, 0.5), 2));
        }
    }
}

TEST_F(RenderRenderer, SameTextureBatchesIntoOneCallOthersSplit) {
    auto a = solid_texture(4, 4, Color(1, 0, 0, 1));
    auto b = solid_texture(4, 4, Color(0, 1, 0, 1));
    r->begin_frame();
    // The last quad starts at 297 and ends at 301, inside the 320 wide output. Each quad is two
    // triangles, which gives the 200 below.
    for (int i = 0; i < 100; ++i) r->draw_texture(*a, Transform2D::translation(Vector2(i * 3, 0)), Rect2(0, 0, 4, 4));
    r->end_frame();
    EXPECT_EQ(r->draw_calls(), 1);
    EXPECT_EQ(r->triangles(), 200u);

    r->begin_frame();
    // Neighbouring quads use different textures and overlap (1 pixel apart, 4 wide). Grouping them
    // by texture would change which one ends up on top, so each needs its own call.
    for (int i = 0; i < 10; ++i) r->draw_texture(i % 2 ? *b : *a, Transform2D(), Rect2(i, 0, 4, 4));
    r->end_frame();
    EXPECT_EQ(r->draw_calls(), 10);

    // Blend mode and clip changes also split batches of one texture.
    r->begin_frame();
    r->draw_texture(*a, Transform2D(), Rect2(0, 0, 4, 4));
    // Differs from the draw before it only in blend mode, and the next one differs from this only
    // in the clip, so each of the two changes has to start a batch by itself.
    r->draw_texture(*a, Transform2D(), Rect2(0, 0, 4, 4), Rect2(), Color(), false, false, BlendMode::Add);
    r->push_clip_rect(Rect2(0, 0, 10, 10));
    r->draw_texture(*a, Transform2D(), Rect2(0, 0, 4, 4), Rect2(), Color(), false, false, BlendMode::Add);
    r->pop_clip_rect();
    r->end_frame();
    EXPECT_EQ(r->draw_calls(), 3);
}

TEST_F(RenderRenderer, TextureQuadFollowsAffineTransformSourceRegionAndFlips) {
    // Left half red, right half blue.
    Image pic(8, 4, Color(1, 0, 0, 1));
    pic.fill_rect(4, 0, 4, 4, Color(0, 0, 1, 1));
    auto tex = Texture::from_image(pic);
    // Without filtering the red and blue halves do not mix at their border when the picture is
    // enlarged.
    tex->set_filter(false);
    struct Case {
        const char* what;
        Transform2D xf;
        Rect2 src;
        bool flip_h;
        Vector2 red_at, blue_at;
    };
    // The probes follow from mapping the local 8 x 4 rectangle, whose red half is x 0 to 4. Scale
    // -1 sends that half to 96 to 100, so red is probed at 98 and blue at 94. A quarter turn maps
    // (x, y) to (100 - y, 50 + x), which puts red at rows 50 to 54 and blue at 54 to 58. Scale 4
    // puts the border at 116, between 110 and 120.
    const Case cases[] = {
        {"plain", Transform2D::translation({100, 50}), Rect2(), false, {102, 52}, {106, 52}},
        {"mirrored by negative scale", Transform2D(0, {100, 50}, {-1, 1}), Rect2(), false, {-102 + 200, 52}, {94, 52}},
        {"flip_h", Transform2D::translation({100, 50}), Rect2(), true, {106, 52}, {102, 52}},
        {"rotated 90 degrees", Transform2D(M_PI / 2, {100, 50}), Rect2(), false, {98, 52}, {98, 56}},
        {"scaled 4x", Transform2D(0, {100, 50}, {4, 4}), Rect2(), false, {110, 55}, {120, 55}},
        {"source region (blue half)", Transform2D::translation({100, 50}), Rect2(4, 0, 4, 4), false, {0, 0}, {101, 51}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        r->begin_frame(Color(0, 0, 0, 1));
        // The destination has the size of the region drawn, so only the transform can scale it.
        Rect2 dest = c.src.has_area() ? Rect2(0, 0, 4, 4) : Rect2(0, 0, 8, 4);
        r->draw_texture(*tex, c.xf, dest, c.src, Color(), c.flip_h);
        r->end_frame();
        Image img = r->capture();
        // A zero red_at means there is no red to look for: the source region row takes only the
        // blue half.
        if (c.red_at != Vector2()) {
            EXPECT_TRUE(pixel_near(img, int(c.red_at.x), int(c.red_at.y), Color(1, 0, 0)));
        }
        EXPECT_TRUE(pixel_near(img, int(c.blue_at.x), int(c.blue_at.y), Color(0, 0, 1)));
    }
}

// A picture stretched far past the output (a zone's ground) shows the same pixels as one that
// fits: the part off the output is left out without moving what shows.
TEST_F(RenderRenderer, StretchedPicturePastTheEdgesKeepsItsPlace) {
    // Four quadrants of 4 x 4 pixels, stretched 25 times to 200 x 200.
    auto tex = Texture::from_image(quadrant_picture());
    tex->set_filter(false);
    const struct {
        const char* what;
        Vector2 at;  // the picture's top left corner on the output
    } cases[] = {{"inside", {60, 0}}, {"past the left and top", {-37, -63}}, {"past every edge", {-40, -90}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        r->begin_frame(Color(0, 0, 0, 1));
        r->draw_texture(*tex, Transform2D(0, c.at, {25, 25}), Rect2(0, 0, 8, 8), Rect2(), Color());
        r->end_frame();
        Image img = r->capture();
        // Each quadrant is 4 pixels stretched 25 times, so they meet 100 pixels from the corner.
        // For the corner (-37, -63) that is (63, 37).
        const Vector2 mid = c.at + Vector2(100, 100);  // where the quadrants meet
        auto at = [&](double dx, double dy) { return Vector2(mid.x + dx, mid.y + dy); };
        // The inner probes sit 2 pixels before and 1 pixel after the meeting point. A shift of 2
        // pixels in either direction puts a wrong colour under at least one of them.
        const struct {
            Vector2 p;
            Color want;
        } probes[] = {{at(-2, -2), Color(1, 0, 0)}, {at(1, -2), Color(0, 1, 0)}, {at(-2, 1), Color(0, 0, 1)},
                      {at(1, 1), Color(1, 1, 1)},  {at(-24, -2), Color(1, 0, 0)}, {at(24, 24), Color(1, 1, 1)}};
        for (const auto& pr : probes) {
            // A point off the output reads as transparent black and would fail the comparison, so
            // only points on it are checked.
            if (pr.p.x >= 0 && pr.p.y >= 0 && pr.p.x < kW && pr.p.y < kH) {
                EXPECT_TRUE(pixel_near(img, int(pr.p.x), int(pr.p.y), pr.want));
            }
        }
        // The picture ends at at.x + 200, so the probe one pixel further must show background. Row
        // 100 crosses the picture in all three cases, so a picture drawn too wide would be seen
        // there.
        if (c.at.x + 200 < kW) {
            EXPECT_TRUE(pixel_near(img, int(c.at.x + 201), 100, Color(0, 0, 0))) << "nothing right of it";
        }
    }
}

// The outline is filled in both point orders, since callers may list a polygon either way round.
// The bend at (30, 30) is what makes it concave; the notch spans x 30 to 50 and y 10 to 30.
TEST_F(RenderRenderer, ConcavePolygonLeavesItsNotchEmpty) {
    // An L: the top-right square is outside.
    std::vector<Vector2> l = {{10, 10}, {30, 10}, {30, 30}, {50, 30}, {50, 50}, {10, 50}};
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "counter-clockwise" : "clockwise");
        auto pts = l;
        if (reversed) std::reverse(pts.begin(), pts.end());
        r->begin_frame(Color(0, 0, 0, 1));
        r->draw_polygon(Transform2D(), pts, Color(1, 1, 1, 1));
        r->end_frame();
        Image img = r->capture();
        EXPECT_TRUE(pixel_near(img, 20, 20, Color(1, 1, 1)));
        EXPECT_TRUE(pixel_near(img, 45, 45, Color(1, 1, 1)));
        EXPECT_TRUE(pixel_near(img, 20, 45, Color(1, 1, 1)));
        EXPECT_TRUE(pixel_near(img, 40, 20, Color(0, 0, 0)));  // the notch
        EXPECT_TRUE(pixel_near(img, 60, 40, Color(0, 0, 0)));
    }
}

TEST_F(RenderRenderer, OnePixelLinesCoverTheirPixelsOnly) {
    r->begin_frame(Color(0, 0, 0, 1));
    r->draw_line(Transform2D(), {10, 20}, {30, 20}, Color(1, 1, 1, 1));
    r->draw_line(Transform2D(), {50, 10}, {50, 40}, Color(1, 1, 1, 1));
    r->draw_line(Transform2D(), {100, 100}, {160, 130}, Color(1, 1, 1, 1));  // the 2:1 grid slope
    r->end_frame();
    Image img = r->capture();
    // Both end points belong to the line: 10 to 30 is 21 lit pixels, with 9 and 31 dark. The rows
    // above and below are checked too, so a line smeared over two rows fails.
    for (int x = 10; x <= 30; ++x) {
        EXPECT_TRUE(pixel_near(img, x, 20, Color(1, 1, 1))) << x;
        EXPECT_TRUE(pixel_near(img, x, 19, Color(0, 0, 0))) << x;
        EXPECT_TRUE(pixel_near(img, x, 21, Color(0, 0, 0))) << x;
    }
    EXPECT_TRUE(pixel_near(img, 9, 20, Color(0, 0, 0)));
    EXPECT_TRUE(pixel_near(img, 31, 20, Color(0, 0, 0)));
    for (int y = 10; y <= 40; ++y) EXPECT_TRUE(pixel_near(img, 50, y, Color(1, 1, 1))) << y;
    // The sloped line leaves no gap: every column has one or two lit pixels (the software
    // rasteriser snaps vertices to half pixels, so the last column may fall off).
    for (int x = 100; x < 160; ++x) {
        int lit = 0;
        // Adds 1 for each lit pixel in the column. Rows 95 to 135 enclose the slope's 100 to 130
        // with some margin, and the other two lines do not reach these columns.
        for (int y = 95; y <= 135; ++y) lit += img.get_pixel(x, y).r > 0.5;
        EXPECT_GE(lit, 1) << x;
        EXPECT_LE(lit, 2) << x;
    }
}

TEST_F(RenderRenderer, WidePolylineAndCircleFill) {
    r->begin_frame(Color(0, 0, 0, 1));
    r->draw_polyline(Transform2D(), {{10, 100}, {60, 100}, {60, 150}}, Color(1, 0, 0, 1), 6.0);
    r->draw_circle(Transform2D(), {200, 100}, 30, Color(0, 1, 0, 1));
    r->end_frame();
    Image img = r->capture();
    // A width of 6 reaches 3 to each side of the path, about rows 97 to 103: 98 and 102 are on the
    // line, 105 is off it.
    EXPECT_TRUE(pixel_near(img, 30, 98, Color(1, 0, 0)));
    EXPECT_TRUE(pixel_near(img, 30, 102, Color(1, 0, 0)));
    EXPECT_TRUE(pixel_near(img, 30, 105, Color(0, 0, 0)));
    EXPECT_TRUE(pixel_near(img, 62, 100, Color(1, 0, 0)));  // the joint is filled
    EXPECT_TRUE(pixel_near(img, 62, 130, Color(1, 0, 0)));
    EXPECT_TRUE(pixel_near(img, 200, 100, Color(0, 1, 0)));
    EXPECT_TRUE(pixel_near(img, 200, 72, Color(0, 1, 0)));
    // 22 across and 22 down is about 31.1 from the centre, just past the radius of 30 but still
    // within the circle's bounding square.
    EXPECT_TRUE(pixel_near(img, 222, 122, Color(0, 0, 0)));  // outside along the diagonal
}

TEST_F(RenderRenderer, ClipRectsNestByIntersection) {
    r->begin_frame(Color(0, 0, 0, 1));
    r->push_clip_rect(Rect2(10, 10, 100, 100));
    r->push_clip_rect(Rect2(50, 0, 100, 40));
    // Columns 10 to 110 and 50 to 150 share 50 to 110; rows 10 to 110 and 0 to 40 share 10 to 40.
    // As x, y, width and height that is (50, 10, 60, 30).
    EXPECT_EQ(r->clip_rect(), Rect2(50, 10, 60, 30));
    // Covers the whole output, so what turns white is exactly the area the nested clips let
    // through.
    r->draw_rect(Transform2D(), Rect2(0, 0, 320, 200), Color(1, 1, 1, 1));
    r->pop_clip_rect();
    r->draw_rect(Transform2D(), Rect2(0, 150, 320, 50), Color(1, 0, 0, 1));  // outer clip still on
    r->pop_clip_rect();
    // Both clips are popped by now. This square lies outside each of them, so it shows only if the
    // pops restored the unclipped state.
    r->draw_rect(Transform2D(), Rect2(200, 150, 20, 20), Color(0, 0, 1, 1));
    r->end_frame();
    Image img = r->capture();
    EXPECT_TRUE(pixel_near(img, 60, 20, Color(1, 1, 1)));
    // Inside the outer clip but left of the inner one; the next two points lie below and to the
    // right of the shared area.
    EXPECT_TRUE(pixel_near(img, 40, 20, Color(0, 0, 0)));
    EXPECT_TRUE(pixel_near(img, 60, 45, Color(0, 0, 0)));
    EXPECT_TRUE(pixel_near(img, 112, 20, Color(0, 0, 0)));
    EXPECT_TRUE(pixel_near(img, 150, 160, Color(0, 0, 0)));  // red clipped away entirely
    EXPECT_TRUE(pixel_near(img, 210, 160, Color(0, 0, 1)));
}

TEST_F(RenderRenderer, RenderTargetCaptureMatchesScreen) {
    auto tex = solid_texture(16, 16, Color(1, 0.5, 0, 1));
    // One set of calls serves both the screen and the target, so a difference can only come from
    // where it is drawn. It mixes a plain rectangle, a turned and stretched texture and a
    // translucent circle, all within 128 x 96.
    auto draw = [&] {
        r->draw_rect(Transform2D(), Rect2(5, 5, 40, 30), Color(0, 0.5, 1, 1));
        r->draw_texture(*tex, Transform2D(0.3, {60, 40}, {2, 1}), Rect2(-8, -8, 16, 16));
        r->draw_circle(Transform2D(), {100, 60}, 20, Color(1, 1, 1, 0.5));
    };
    r->begin_frame(Color(0.1, 0.1, 0.1, 1));
    draw();
    r->end_frame();
    Image screen = r->capture().crop(0, 0, 128, 96);

    // The screen is cleared to black while the target gets the grey of the first frame. The target
    // can then equal the earlier capture, and anything leaking onto the screen stands out.
    r->begin_frame(Color(0, 0, 0, 1));
    auto target = Texture::make_target(128, 96);
    r->push_target(target, Color(0.1, 0.1, 0.1, 1));
    draw();
    r->pop_target();
    r->end_frame();
    ASSERT_EQ(target->image().width(), 128);
    // Compared exactly, without a tolerance: drawing into a target has to give the very pixels the
    // screen gets.
    EXPECT_TRUE(target->image() == screen);
    // Nothing leaked onto the screen.
    EXPECT_TRUE(pixel_near(r->capture(), 20, 20, Color(0, 0, 0)));

    // The target can be drawn like any picture.
    r->begin_frame(Color(0, 0, 0, 1));
    r->draw_texture(*target, Transform2D::translation({150, 50}), Rect2(0, 0, 128, 96));
    r->end_frame();
    // The target was drawn at (150, 50), so this is its pixel (20, 20), inside the blue rectangle.
    EXPECT_TRUE(pixel_near(r->capture(), 170, 70, Color(0, 0.5, 1)));
}

TEST(RenderTextureLife, SurvivesItsRendererAndUploadsToTheNext) {
    auto tex = solid_texture(8, 8, Color(1, 0, 0, 1));
    {
        // This renderer dies at the end of the block while the texture lives on, so whatever it
        // made for the texture must not be used afterwards.
        auto r1 = Renderer::create_software(32, 32);
        r1->begin_frame();
        r1->draw_texture(*tex, Transform2D(), Rect2(0, 0, 8, 8));
        r1->end_frame();
    }
    auto r2 = Renderer::create_software(32, 32);
    // Changed while no frame is open and after the first renderer is gone. Green on the second
    // renderer shows that it drew the current pixels and not the red ones from before.
    tex->edit_image().fill(Color(0, 1, 0, 1));
    r2->begin_frame();
    r2->draw_texture(*tex, Transform2D(), Rect2(0, 0, 8, 8));
    r2->end_frame();
    EXPECT_TRUE(pixel_near(r2->capture(), 4, 4, Color(0, 1, 0)));
    // A texture freed while its draw is queued is drawn first, not read after free.
    r2->begin_frame();
    {
        auto tmp = solid_texture(8, 8, Color(0, 0, 1, 1));
        r2->draw_texture(*tmp, Transform2D(), Rect2(10, 10, 8, 8));
    }
    r2->end_frame();
    EXPECT_TRUE(pixel_near(r2->capture(), 14, 14, Color(0, 0, 1)));
}

TEST(RenderSoftwareTarget, ResizeKeepsTexturesUsable) {
    auto r = Renderer::create_software(40, 30);
    auto tex = solid_texture(4, 4, Color(1, 1, 0, 1));
    r->begin_frame();
    r->draw_texture(*tex, Transform2D(), Rect2(0, 0, 4, 4));
    r->end_frame();
    r->set_size(100, 80);
    EXPECT_EQ(r->get_size(), Vector2(100, 80));
    r->begin_frame();
    // Lies wholly outside the old 40 x 30 area, so it shows only if the target really grew.
    r->draw_texture(*tex, Transform2D(), Rect2(90, 70, 4, 4));
    r->end_frame();
    Image img = r->capture();
    EXPECT_EQ(img.width(), 100);
    EXPECT_TRUE(pixel_near(img, 91, 71, Color(1, 1, 0)));
}

TEST(RenderWindow, WindowBackendDrawsCapturesAndKeepsTheLastFrame) {
    auto r = Renderer::create_window("render test", 160, 120, true, false);
    if (!r) GTEST_SKIP() << "no video driver here";
    EXPECT_FALSE(r->is_software_target());
    EXPECT_EQ(Renderer::current(), r.get());
    EXPECT_EQ(r->get_size(), Vector2(160, 120));
    // Switched on before the frame starts, because the capture below is taken after present.
    r->set_keep_last_frame(true);
    r->begin_frame(Color(0, 0, 1, 1));
    r->draw_rect(Transform2D(), Rect2(10, 10, 20, 20), Color(1, 1, 0, 1));
    r->end_frame();
    r->present();
    Image last = r->capture_last_frame();
    ASSERT_EQ(last.width(), 160);
    EXPECT_TRUE(pixel_near(last, 15, 15, Color(1, 1, 0)));
    EXPECT_TRUE(pixel_near(last, 100, 100, Color(0, 0, 1)));
}

// The software target keeps stretched and mirrored pictures ready once a copy repeats. A kept
// copy must give the very pixels SDL's own stretching gives, and must never outlive the
// picture it was made from.
namespace {

TextureRef detailed_texture() { return Texture::from_image(sample_picture()); }

// One draw of a picture: where its top left corner goes, how far it is stretched, which part is
// taken (an empty src means the whole picture), the tint and the mirroring.
struct Copy {
    Vector2 at, scale;
    Rect2 src;
    Color mod;
    bool flip_h, flip_v;
};

// Draws the list as one complete frame. An empty list still runs begin_frame and end_frame, which
// lets a test pass frames in which no copy is used.
void draw_copies(Renderer& r, Texture& tex, const std::vector<Copy>& copies) {
    r.begin_frame(Color(0.2, 0.2, 0.2, 1));
    for (const Copy& c : copies) {
        // The size is that of the part drawn, before stretching, so c.scale is the only thing that
        // enlarges or shrinks it.
        Rect2 size = c.src.has_area() ? Rect2(Vector2(), c.src.size) : Rect2(0, 0, tex.width(), tex.height());
        r.draw_texture(tex, Transform2D(0, c.at, c.scale), size, c.src, c.mod, c.flip_h, c.flip_v);
    }
    r.end_frame();
}

}  // namespace

TEST_F(RenderRenderer, KeptCopiesDrawTheSamePixelsAsStretchingEachFrame) {
    auto tex = detailed_texture();
    // No two rows agree in scale, source part and mirroring together, and none is drawn both
    // unscaled and unmirrored. The check below relies on this when it expects one kept copy per
    // row, so a new row has to differ in the same way.
    const std::vector<Copy> copies = {
        {{5, 5}, {0.5, 0.5}, Rect2(), Color(), false, false},          // shrunk
        {{40, 5}, {2.37, 1.61}, Rect2(), Color(), false, false},       // grown, unevenly
        {{110, 5}, {1.5, 1.5}, Rect2(), Color(), true, false},         // mirrored
        {{160, 5}, {0.8, 1.3}, Rect2(), Color(), true, true},          // both ways
        {{210, 5}, {1, 1}, Rect2(), Color(), false, true},             // mirrored, own size
        {{5, 80}, {3, 3}, Rect2(2, 2, 10, 10), Color(), false, false},  // part of it
        {{60, 80}, {1.7, 1.7}, Rect2(), Color(1, 0.5, 0.2, 0.7), false, false},  // tinted, faded
        {{120, 80}, {1.7, 1.7}, Rect2(), Color(0.3, 1, 1, 1), true, false},
        {{180.6, 80.3}, {1.33, 0.77}, Rect2(), Color(), false, false},  // off the pixel grid
        {{-30.4, 150.2}, {2.2, 2.2}, Rect2(), Color(), false, false},   // past two edges
        {{250, -20}, {2.2, 2.2}, Rect2(), Color(), true, false},        // mirrored, past two edges
    };
    draw_copies(*r, *tex, copies);
    // Taken after the first frame, before any copy is kept, so this is the reference made by
    // stretching directly.
    const Image each_frame = r->capture();
    EXPECT_EQ(r->kept_copies(), 0u) << "a copy asked for once is not kept";
    for (int i = 0; i < 3; ++i) draw_copies(*r, *tex, copies);
    EXPECT_EQ(r->kept_copies(), copies.size()) << "every stretched or mirrored copy is kept";
    const Image kept = r->capture();
    ASSERT_EQ(kept.width(), each_frame.width());
    // Counts the differing pixels, so a mismatch is reported as one number and not as up to 64000
    // failures.
    int differ = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) differ += kept.get_pixel(x, y) != each_frame.get_pixel(x, y);
    EXPECT_EQ(differ, 0);
}

TEST_F(RenderRenderer, KeptCopiesFollowThePictureTheyCameFrom) {
    const std::vector<Copy> copy = {{{20, 20}, {2.5, 2.5}, Rect2(), Color(), true, false}};
    auto tex = solid_texture(10, 10, Color(1, 0, 0, 1));
    for (int i = 0; i < 3; ++i) draw_copies(*r, *tex, copy);
    EXPECT_TRUE(pixel_near(r->capture(), 30, 30, Color(1, 0, 0)));
    // Makes sure a red copy really exists before the picture changes; otherwise the steps below
    // could pass without testing for stale copies.
    ASSERT_EQ(r->kept_copies(), 1u);

    // New pixels in the same picture.
    tex->set_image(Image(10, 10, Color(0, 1, 0, 1)));
    // Checked on the first frame after the change and again on the second, where the repeated
    // request may be answered from a kept copy.
    draw_copies(*r, *tex, copy);
    EXPECT_TRUE(pixel_near(r->capture(), 30, 30, Color(0, 1, 0)));
    draw_copies(*r, *tex, copy);
    EXPECT_TRUE(pixel_near(r->capture(), 30, 30, Color(0, 1, 0)));

    // A picture gone and another made in its place (the allocator may reuse its address).
    for (int k = 0; k < 4; ++k) {
        // The new texture is made before the assignment lets go of the old one. Colours alternate
        // between rounds, so a copy left from the round before would show.
        tex = solid_texture(10, 10, k % 2 ? Color(1, 1, 0, 1) : Color(0, 0, 1, 1));
        for (int i = 0; i < 3; ++i) draw_copies(*r, *tex, copy);
        EXPECT_TRUE(pixel_near(r->capture(), 30, 30, k % 2 ? Color(1, 1, 0) : Color(0, 0, 1))) << k;
    }
}

TEST_F(RenderRenderer, KeptCopiesAreMadeOnlyForRepeatsAndLetGo) {
    auto tex = detailed_texture();
    // A zoom glide: a new size every frame, none repeated, so nothing is made.
    for (int i = 0; i < 40; ++i) draw_copies(*r, *tex, {{{10, 10}, {1.0 + 0.05 * i, 1.0 + 0.05 * i}, Rect2(), Color(), false, false}});
    EXPECT_EQ(r->kept_copies(), 0u);
    // Many sprites of one picture at one size in one frame: one copy serves them all.
    std::vector<Copy> many;
    // Only the position differs between the twelve, and position is not part of what tells copies
    // apart. Being asked for repeatedly within one frame is enough for the copy to be made.
    for (int i = 0; i < 12; ++i) many.push_back({{10.0 + 20 * i, 100}, {0.7, 0.7}, Rect2(), Color(), false, false});
    draw_copies(*r, *tex, many);
    EXPECT_EQ(r->kept_copies(), 1u);
    // Copies nobody draws any more go after a while.
    for (int i = 0; i < 200; ++i) draw_copies(*r, *tex, {});
    EXPECT_EQ(r->kept_copies(), 0u);
    EXPECT_EQ(r->kept_copy_bytes(), 0u);
    // The target resized: copies made for the old one are dropped, drawing goes on.
    for (int i = 0; i < 3; ++i) draw_copies(*r, *tex, many);
    EXPECT_EQ(r->kept_copies(), 1u);
    r->set_size(400, 240);
    // Read before anything is drawn again: the resize itself drops the copies, not the next frame.
    EXPECT_EQ(r->kept_copies(), 0u);
    for (int i = 0; i < 3; ++i) draw_copies(*r, *tex, many);
    // The first sprite starts at (10, 100), so this is about (8.6, 2.9) in the picture, within its
    // red area of 20 x 15.
    EXPECT_TRUE(pixel_near(r->capture(), 16, 102, Color(1, 0, 0)));
}

TEST_F(RenderRenderer, KeptCopyPastTheEdgesKeepsItsPlace) {
    auto tex = Texture::from_image(quadrant_picture());
    const Vector2 at(-37, -63);  // 200 x 200, past the left and top
    // Three equal frames, so the capture below is taken with the copy already kept. This covers
    // for a kept copy what the stretched picture test covers for single draws.
    for (int i = 0; i < 3; ++i) draw_copies(*r, *tex, {{at, {25, 25}, Rect2(), Color(), false, false}});
    EXPECT_EQ(r->kept_copies(), 1u);
    Image img = r->capture();
    const Vector2 mid = at + Vector2(100, 100);
    // The quadrants meet at (63, 37), so the four probes, 20 pixels off in each direction, all
    // fall on the output.
    EXPECT_TRUE(pixel_near(img, int(mid.x - 20), int(mid.y - 20), Color(1, 0, 0)));
    EXPECT_TRUE(pixel_near(img, int(mid.x + 20), int(mid.y - 20), Color(0, 1, 0)));
    EXPECT_TRUE(pixel_near(img, int(mid.x - 20), int(mid.y + 20), Color(0, 0, 1)));
    EXPECT_TRUE(pixel_near(img, int(mid.x + 20), int(mid.y + 20), Color(1, 1, 1)));
    // The picture ends at column 163. The colour expected past it is the grey that draw_copies
    // clears to.
    EXPECT_TRUE(pixel_near(img, int(at.x + 201), 100, Color(0.2, 0.2, 0.2))) << "nothing right of it";
}
