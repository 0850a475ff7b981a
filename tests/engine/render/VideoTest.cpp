// Ogg Theora video: pictures written and read back (sizes that are not multiples of 16, colour
// kept within what the codec loses), the end of the stream and the rewind, and files that are
// no video at all; the player control shows one picture per 1/fps s and says when it ended.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/render/Video.h"
#include "engine/ui/VideoStreamPlayer.h"
#include "engine/io/Files.h"
#include "engine/io/TempDir.h"

using namespace mv;

namespace {

// A picture that moves with `n`: a coloured band over a gradient.
Image picture(int w, int h, int n) {
    // The pattern has to change from picture to picture, or the tests could not tell one frame
    // from the next. Bands are 16 pixels wide and shift left by 4 per step, so the pattern repeats
    // after 8 steps.
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // For x = 12 and n = 0 this is 12 / 16 = 0, an even number, so the band colour is
            // drawn. For n = 1 it is 16 / 16 = 1 and the gradient shows.
            const bool band = ((x + 4 * n) / 16) % 2 == 0;
            img.set_pixel(x, y, band ? Color(0.8, 0.3, 0.2, 1) : Color(0.2, 0.3 + 0.5 * y / h, 0.7, 1));
        }
    return img;
}

// Mean absolute error per colour channel, from 0 for equal pictures to 1 for opposite ones; alpha
// is left out. `b` is read at the coordinates of `a`, so both must have the same size, and an
// empty picture would divide by zero.
double difference(const Image& a, const Image& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Color p = a.get_pixel(x, y), q = b.get_pixel(x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    return sum / (3.0 * a.width() * a.height());
}

std::string temp(const std::string& name) { return (std::filesystem::temp_directory_path() / name).string(); }

TEST(Video, PicturesComeBackInOrderAtTheirSizeAndRewind) {
    struct Case {
        int w, h, fps, frames;
    };
    // The sizes cover multiples of 16 in both directions, neither direction a multiple, and a tiny
    // picture with a single frame.
    for (const Case& c : {Case{64, 48, 24, 12}, Case{90, 50, 30, 5}, Case{2, 2, 10, 1}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const std::string path = temp("miravel-video-" + std::to_string(c.w) + ".ogv");
        auto w = VideoWriter::create(path, c.w, c.h, c.fps);
        ASSERT_NE(w, nullptr);
        for (int i = 0; i < c.frames; ++i) ASSERT_TRUE(w->write(picture(c.w, c.h, i)));
        // The refused picture must not count: frames_written() below still equals the number of
        // accepted ones.
        EXPECT_FALSE(w->write(picture(c.w + 2, c.h, 0))) << "a picture of another size";
        ASSERT_TRUE(w->close());
        EXPECT_EQ(w->frames_written(), c.frames);

        auto v = VideoStream::open_file(path);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->width(), c.w);
        EXPECT_EQ(v->height(), c.h);
        EXPECT_DOUBLE_EQ(v->fps(), c.fps);
        Image got;
        // The second pass starts after a rewind from the end of the stream and must give the same
        // pictures again.
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < c.frames; ++i) {
                ASSERT_TRUE(v->next_frame(got)) << "frame " << i;
                ASSERT_EQ(got.width(), c.w);
                // The 2x2 picture is checked for its size only. For the others the colour may
                // drift by 0.06 on average, and the frame must be closer to its own source than to
                // the one before. Neighbouring sources differ in a quarter of their columns, so a
                // stream that lags by one frame is caught.
                if (c.w >= 16) {
                    EXPECT_LT(difference(got, picture(c.w, c.h, i)), 0.06) << "frame " << i;
                    if (i > 0) EXPECT_GT(difference(got, picture(c.w, c.h, i - 1)), difference(got, picture(c.w, c.h, i)));
                }
            }
            EXPECT_FALSE(v->next_frame(got)) << "the end";
            v->rewind();
        }
        std::remove(path.c_str());
    }
}

TEST(Video, AFileThatIsNoVideoOpensAsNothing) {
    const std::string path = temp("miravel-novideo.ogv");
    for (const std::string& bytes : {std::string(), std::string("OggS but not really a page"), std::string(5000, 'x')}) {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before open_file reads it.
        std::ofstream(path, std::ios::binary) << bytes;
        EXPECT_EQ(VideoStream::open_file(path), nullptr) << bytes.size() << " bytes";
    }
    // A real video cut short still plays what it holds.
    {
        auto w = VideoWriter::create(path, 160, 120, 10);
        for (int i = 0; i < 20; ++i) {
            Image img = picture(160, 120, i);  // with grain, so that the pictures fill several pages
            // Modulo 5 the sum reduces to 4x + 4y + i, which is zero where x + y and i leave the
            // same remainder. One pixel in five turns white, in diagonals that move by one pixel
            // per picture.
            for (int y = 0; y < 120; ++y)
                for (int x = 0; x < 160; ++x)
                    if ((x * 7919 + y * 104729 + i * 31) % 5 == 0) img.set_pixel(x, y, Color(1, 1, 1, 1));
            w->write(img);
        }
        w->close();
    }
    const auto size = std::filesystem::file_size(path);
    std::filesystem::resize_file(path, size - 1000);  // into its last page
    auto v = VideoStream::open_file(path);
    ASSERT_NE(v, nullptr);
    Image got;
    // The limit of 40 ends the loop even if the stream never reported its end. The cut must cost
    // at least one of the 20 pictures but not all of them.
    int n = 0;
    while (n < 40 && v->next_frame(got)) ++n;
    EXPECT_GT(n, 0);
    EXPECT_LT(n, 20);
    EXPECT_EQ(VideoStream::open_file(temp("miravel-missing.ogv")), nullptr);
    EXPECT_EQ(VideoWriter::create(path, 31, 32, 10), nullptr) << "odd sizes have no chroma plane";
    std::remove(path.c_str());
}

TEST(Video, ThePlayerShowsAPictureEachFrameTimeAndSaysWhenItEnded) {
    TempDir res;
    Files::set_res_dir(res.path());
    std::filesystem::create_directories(res.path() + "/V");
    {
        auto w = VideoWriter::create(res.path() + "/V/clip.ogv", 32, 32, 10);
        for (int i = 0; i < 5; ++i) w->write(picture(32, 32, i));
        w->close();
    }
    VideoStreamPlayer p;
    EXPECT_FALSE(p.set_stream("V/none.ogv"));
    ASSERT_TRUE(p.set_stream("V/clip.ogv"));
    int ended = 0;
    p.finished.connect([&] { ++ended; });
    p.play();
    ASSERT_NE(p.get_texture(), nullptr);
    // play() shows the first picture at once, without waiting for process(), and frame() counts
    // from 1.
    EXPECT_EQ(p.frame(), 1);
    p.process(0.05);
    EXPECT_EQ(p.frame(), 1) << "half a frame's time";
    // Time left over is carried along: 0.05 + 0.06 = 0.11 s passes the first 0.1 s step.
    p.process(0.06);
    EXPECT_EQ(p.frame(), 2);
    // At 0.41 s in total, one call moves on three pictures. The fifth is the last, but it keeps
    // its own 0.1 s on screen, so the signal waits until the total passes 0.5 s.
    p.process(0.3);
    EXPECT_EQ(p.frame(), 5);
    EXPECT_EQ(ended, 0);
    p.process(0.1);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(p.is_playing());
    p.play();  // again from the start
    EXPECT_EQ(p.frame(), 1);
    EXPECT_TRUE(p.is_playing());
    // The resource directory is set for the whole process, so it goes back to the usual one for
    // the tests that follow.
    Files::set_res_dir(MIRAVEL_RES_DIR);
}

}  // namespace
