// Shared helpers for the render tests: a window-less renderer and pixel checks.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace mv::test {

inline std::shared_ptr<Texture> solid_texture(int w, int h, Color c) { return Texture::from_image(Image(w, h, c)); }

// A picture with distinct areas and a translucent corner, so codec, stretching and mirroring
// mistakes show.
inline Image sample_picture() {
    Image img(40, 30, Color(0.2, 0.4, 0.8, 1));
    img.fill_rect(0, 0, 20, 15, Color(1, 0, 0, 1));
    img.fill_rect(20, 15, 20, 15, Color(0, 1, 0, 1));
    img.fill_rect(30, 0, 10, 5, Color(1, 1, 1, 0.5));
    return img;
}

// Four quadrants of 4 x 4 pixels: red, green / blue, white.
inline Image quadrant_picture() {
    Image pic(8, 8, Color(1, 0, 0, 1));
    pic.fill_rect(4, 0, 4, 4, Color(0, 1, 0, 1));
    pic.fill_rect(0, 4, 4, 4, Color(0, 0, 1, 1));
    pic.fill_rect(4, 4, 4, 4, Color(1, 1, 1, 1));
    return pic;
}
// Channels within `tol` (0..255 scale).
inline ::testing::AssertionResult pixel_near(const Image& img, int x, int y, Color want, int tol = 3) {
    Color got = img.get_pixel(x, y);
    auto ch = [](double v) { return static_cast<int>(std::lround(v * 255)); };
    int d = std::max({std::abs(ch(got.r) - ch(want.r)), std::abs(ch(got.g) - ch(want.g)),
                      std::abs(ch(got.b) - ch(want.b))});
    if (d <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is #" << got.to_hex() << ", want #"
                                         << want.to_hex() << " (off by " << d << ")";
}

// Where test pictures go: the build folder when known, else the working directory.
inline std::string out_path(const std::string& name) {
#ifdef MIRAVEL_RES_DIR
    std::string res = MIRAVEL_RES_DIR;
    auto slash = res.find_last_of('/');
    if (slash != std::string::npos) return res.substr(0, slash) + "/" + name;
#endif
    return name;
}

// A fresh software target per test.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        r = Renderer::create_software(kW, kH);
        ASSERT_NE(r, nullptr);
    }
    static constexpr int kW = 320;
    static constexpr int kH = 200;
    std::unique_ptr<Renderer> r;
};

}  // namespace mv::test
