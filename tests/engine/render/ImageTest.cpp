/*
 * Checks Image by building small pictures in memory, passing them through a codec, a resize or a
 * drawing call, and reading pixels back. The picture with a translucent corner comes from the
 * shared helpers, as do the file paths and the tolerant colour check pixel_near, which compares
 * red, green and blue but not alpha; alpha is therefore tested separately. Lossless results are
 * compared with ==, lossy ones within a tolerance. Failed loads must clear the ok flag, return an
 * empty image and write to the console.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "RenderTestUtil.h"
#include "engine/core/Console.h"
#include "engine/render/Image.h"

using namespace mv;
using namespace mv::test;

namespace {


// The cell holding (0, 0) is black and its neighbours are white: with cell 4, pixel (4, 0) gives 1
// + 0, which is odd, so it is set.
Image checker(int w, int h, int cell) {
    Image img(w, h, Color(0, 0, 0, 1));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (((x / cell) + (y / cell)) % 2) img.set_pixel(x, y, Color(1, 1, 1, 1));
    return img;
}

}  // namespace

TEST(RenderImage, PngRoundTripIsExactThroughFileAndMemory) {
    Image img = sample_picture();
    std::string path = out_path("render_roundtrip.png");
    ASSERT_TRUE(img.save_png(path));
    bool ok = false;
    Image back = Image::load(path, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(back == img);
    auto bytes = img.to_png_bytes();
    // Asserted rather than expected, because the next line indexes into the bytes. A PNG signature
    // is eight bytes long and has 'P' in second place.
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes[1], 'P');
    EXPECT_TRUE(Image::load_from_memory(bytes, &ok) == img);
    EXPECT_TRUE(ok);
    std::remove(path.c_str());
}

TEST(RenderImage, JpegRoundTripIsCloseAndQualityMatters) {
    Image img = sample_picture();
    // Covers the half-transparent patch of sample_picture, x 30 to 39 and y 0 to 4.
    img.fill_rect(30, 0, 10, 5, Color(1, 1, 1, 1));  // no alpha in JPEG
    std::string path = out_path("render_roundtrip.jpg");
    ASSERT_TRUE(img.save_jpg(path, 95));
    bool ok = false;
    Image back = Image::load(path, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(back.width(), 40);
    ASSERT_EQ(back.height(), 30);
    // The probes sit several pixels inside flat areas, away from the colour borders where JPEG
    // errors are largest.
    EXPECT_TRUE(pixel_near(back, 5, 5, Color(1, 0, 0), 16));
    EXPECT_TRUE(pixel_near(back, 30, 25, Color(0, 1, 0), 16));
    EXPECT_TRUE(pixel_near(back, 5, 25, Color(0.2, 0.4, 0.8), 16));
    EXPECT_DOUBLE_EQ(back.get_pixel(5, 5).a, 1.0);
    EXPECT_LT(img.to_jpg_bytes(10).size(), img.to_jpg_bytes(95).size());
    std::remove(path.c_str());
}

TEST(RenderImage, CodecFollowsTheBytesNotTheName) {
    // JPEG bytes in a file called .png still load.
    Image img(16, 16, Color(0, 0, 1, 1));
    std::string path = out_path("render_really_jpeg.png");
    ASSERT_TRUE(img.save_jpg(path, 90));
    bool ok = false;
    Image back = Image::load(path, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(pixel_near(back, 8, 8, Color(0, 0, 1), 12));
    std::remove(path.c_str());
}

TEST(RenderImage, BadDataGivesEmptyImageAndOneLine) {
    // Starts with the first four bytes of a PNG signature, then goes wrong, so looking like a PNG
    // at the start must not be enough.
    const std::vector<uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5};
    struct Case {
        const char* what;
        std::function<Image(bool*)> load;
    };
    const Case cases[] = {
        {"truncated png", [&](bool* ok) { return Image::load_from_memory(junk, ok); }},
        {"no bytes", [&](bool* ok) { return Image::load_from_memory(nullptr, 0, ok); }},
        {"missing file", [&](bool* ok) { return Image::load("/nonexistent/dir/pic.png", ok); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case keeps the lines of an earlier case from counting for this
        // one. Likewise ok starts out true, so a loader that forgets to write it fails.
        ConsoleCapture cap;
        bool ok = true;
        Image img = c.load(&ok);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(img.empty());
        EXPECT_GE(cap.lines().size(), 1u);
    }
    ConsoleCapture cap;
    EXPECT_FALSE(Image().save_png(out_path("render_empty.png")));
    EXPECT_EQ(cap.lines().size(), 1u);
}

TEST(RenderImage, LanczosResizeKeepsSizeAndMeanBrightness) {
    Image src = checker(64, 64, 4);
    struct Case {
        int w, h;
    };
    // Covers an even halving, an uneven shrink, a growth that changes the proportions, and a
    // shrink to fewer pixels than the 16 cells per side. Half of the source is white, so the mean
    // red to keep is 0.5.
    for (Case c : {Case{32, 32}, Case{17, 23}, Case{128, 96}, Case{5, 5}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Image out = src.resized(c.w, c.h);
        ASSERT_EQ(out.width(), c.w);
        ASSERT_EQ(out.height(), c.h);
        EXPECT_NEAR(out.average().r, src.average().r, 0.03);
        EXPECT_NEAR(out.average().a, 1.0, 1e-9);
    }
    // Upscaling keeps the cells: their centres stay near black and white (a little ringing).
    Image up = src.resized(128, 128);
    // Doubling makes the cells 8 pixels wide: the first spans 0 to 7 and the second 8 to 15, so 4
    // and 12 are their middles.
    EXPECT_TRUE(pixel_near(up, 4, 4, Color(0, 0, 0), 24));
    EXPECT_TRUE(pixel_near(up, 12, 4, Color(1, 1, 1), 24));
    // Transparent areas do not darken what they border.
    Image half(8, 8, Color(1, 1, 1, 0));
    half.fill_rect(0, 0, 4, 8, Color(1, 1, 1, 1));
    Image edge = half.resized(16, 16);
    // The border at x = 4 moves to 8, so this is the first column on the transparent side. Its
    // colour must stay white whatever its alpha is.
    EXPECT_TRUE(pixel_near(edge, 8, 8, Color(1, 1, 1), 2));
    EXPECT_TRUE(src.resized(0, 10).empty());
}

TEST(RenderImage, CropBlitAndBlendClipAtEdges) {
    Image img(10, 10, Color(0, 0, 0, 1));
    Image red(4, 4, Color(1, 0, 0, 1));
    img.blit(red, 8, -2);  // only a 2x2 corner lands
    EXPECT_TRUE(pixel_near(img, 9, 0, Color(1, 0, 0)));
    EXPECT_TRUE(pixel_near(img, 9, 1, Color(1, 0, 0)));
    EXPECT_TRUE(pixel_near(img, 9, 2, Color(0, 0, 0)));
    EXPECT_TRUE(pixel_near(img, 7, 0, Color(0, 0, 0)));

    // Clipped, not shifted: columns 8 to 17 leave 8 and 9, rows -5 to 1 leave 0 and 1, hence 2 x
    // 2.
    Image c = img.crop(8, -5, 10, 7);
    EXPECT_EQ(c.width(), 2);
    EXPECT_EQ(c.height(), 2);
    EXPECT_TRUE(img.crop(20, 20, 5, 5).empty());

    Image glass(2, 2, Color(0, 0, 1, 0.5));
    img.blend(glass, 0, 0);
    EXPECT_TRUE(pixel_near(img, 0, 0, Color(0, 0, 0.5), 2));
    EXPECT_DOUBLE_EQ(img.get_pixel(0, 0).a, 1.0);
    // Source-over onto transparency keeps the source colour.
    Image clear(2, 2);
    clear.blend(glass, 0, 0);
    EXPECT_TRUE(pixel_near(clear, 1, 1, Color(0, 0, 1), 1));
    EXPECT_NEAR(clear.get_pixel(1, 1).a, 0.5, 0.01);
    // Outside reads are transparent; outside writes are ignored.
    EXPECT_EQ(img.get_rgba(-1, 3), 0u);
    // Nothing is compared afterwards; the call only has to return.
    img.set_pixel(100, 100, Color(1, 1, 1, 1));
}

TEST(RenderImage, BrushDiscPaintsInsideItsRadius) {
    Image img(40, 40, Color(0, 0, 0, 0));
    img.draw_circle(20, 20, 8, Color(1, 0, 0, 1), 1.0);
    EXPECT_TRUE(pixel_near(img, 20, 20, Color(1, 0, 0)));
    EXPECT_DOUBLE_EQ(img.get_pixel(20, 20).a, 1.0);
    // These two points lie 9 and 11 pixels from the centre, past the radius of 8.
    EXPECT_DOUBLE_EQ(img.get_pixel(20, 29).a, 0.0);
    EXPECT_DOUBLE_EQ(img.get_pixel(31, 20).a, 0.0);
    // Row 5 is clear of the disc, which spans about rows 12 to 28, so the alpha read below comes
    // from the line alone.
    img.draw_line(0, 5, 39, 5, 1.5, Color(0, 1, 0, 1));
    for (int x = 0; x < 40; x += 3) EXPECT_GT(img.get_pixel(x, 5).a, 0.5) << x;
}
