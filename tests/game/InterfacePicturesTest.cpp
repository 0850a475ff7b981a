// Interface pictures are used in ways that break quietly: a nine-patch whose middle is not flat
// shows seams when stretched, a cursor whose hot spot is on a clear pixel clicks beside its tip,
// button states that look alike give no feedback, a glow with a hard rim shows a disc.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/Image.h"

namespace fs = std::filesystem;
using namespace mv;

namespace {

Image load(const std::string& rel) {
    bool ok = false;
    Image img = Image::load((fs::path(MIRAVEL_RES_DIR) / rel).string(), &ok);
    EXPECT_TRUE(ok) << rel;
    return img;
}

double diff(Color a, Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a);
}

}  // namespace

TEST(InterfacePictures, PanelMiddleStretchesWithoutSeams) {
    const Image panel = load("UI/editor/infopanel.png");
    ASSERT_EQ(panel.width(), 96);
    const int margin = 24;
    // Every row of the middle band is flat from margin to margin, and so is every column.
    for (int y = 0; y < panel.height(); ++y)
        for (int x = margin; x < panel.width() - margin; ++x)
            ASSERT_LT(diff(panel.get_pixel(x, y), panel.get_pixel(margin, y)), 0.02) << x << "," << y;
    for (int x = 0; x < panel.width(); ++x)
        for (int y = margin; y < panel.height() - margin; ++y)
            ASSERT_LT(diff(panel.get_pixel(x, y), panel.get_pixel(x, margin)), 0.02) << x << "," << y;
    EXPECT_GT(panel.get_pixel(48, 48).a, 0.99) << "the paper is opaque";
}

TEST(InterfacePictures, CursorHotSpotsSitOnTheDrawnTip) {
    std::ifstream in(fs::path(MIRAVEL_RES_DIR) / "artindex.json");
    const auto index = nlohmann::json::parse(in, nullptr, false);
    struct Case {
        const char* path;
        int size;
    } cases[] = {{"UI/cursors/arrow.png", 32},  {"UI/cursors/hand.png", 32},  {"UI/cursors/drag.png", 32},
                 {"Icons/hand-point.png", 64}, {"Icons/hand-grab.png", 64}, {"Icons/hand-pet.png", 64},
                 {"Icons/hand-mini.png", 32}};
    for (const auto& c : cases) {
        const std::string rel = c.path;
        SCOPED_TRACE(rel);
        ASSERT_TRUE(index.contains(rel));
        const Image img = load(rel);
        EXPECT_EQ(img.width(), c.size);
        EXPECT_EQ(img.height(), c.size);
        const int hx = index[rel]["anchor"][0], hy = index[rel]["anchor"][1];
        // Within a pixel of the hot spot something is drawn.
        double best = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) best = std::max(best, img.get_pixel(hx + dx, hy + dy).a);
        EXPECT_GT(best, 0.5) << "hot spot " << hx << "," << hy << " is on a clear pixel";
    }
}

TEST(InterfacePictures, ButtonStatesLookDifferent) {
    for (const char* b : {"move", "turn", "confirm", "recycle", "close"}) {
        const std::string base = std::string("UI/editor/") + b;
        const Image normal = load(base + ".png");
        for (const char* state : {"_hover", "_pressed", "_disabled"}) {
            const Image other = load(base + state + ".png");
            ASSERT_EQ(other.width(), normal.width());
            double total = 0;
            for (int y = 0; y < normal.height(); ++y)
                for (int x = 0; x < normal.width(); ++x) total += diff(normal.get_pixel(x, y), other.get_pixel(x, y));
            EXPECT_GT(total / (normal.width() * normal.height()), 0.03) << base << state << " looks like the normal button";
        }
    }
}

TEST(InterfacePictures, GlowFadesToNothingAtItsRim) {
    const Image glow = load("UI/light/glow.png");
    const int c = glow.width() / 2;
    EXPECT_GT(glow.get_pixel(c, c).a, 0.9);
    double last = 1.0;
    for (int r = 0; r < c; r += 4) {
        const double a = glow.get_pixel(c + r, c).a;
        EXPECT_LE(a, last + 0.01) << "brightness rises again at radius " << r;
        last = a;
    }
    EXPECT_LT(glow.get_pixel(c + c - 1, c).a, 0.02);
    EXPECT_LT(glow.get_pixel(0, 0).a, 0.01);
}

// The game tints these by colour modulation; any colour of their own would skew the tint.
TEST(InterfacePictures, TintedPicturesAreWhite) {
    std::ifstream in(fs::path(MIRAVEL_RES_DIR) / "artindex.json");
    const auto index = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(index.is_object());
    int checked = 0;
    for (const auto& [path, info] : index.items()) {
        const bool tinted = path == "Wetlands/gridcell.png" || path == "UI/light/glow.png" ||
                            path.find("_mask.png") != std::string::npos;
        if (!tinted) continue;
        SCOPED_TRACE(path);
        const Image img = load(path);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const Color c = img.get_pixel(x, y);
                if (c.a < 0.05) continue;
                ASSERT_GT(std::min({c.r, c.g, c.b}), 0.97) << x << "," << y;
            }
        ++checked;
    }
    EXPECT_GE(checked, 2 + 5 + 4);
}
