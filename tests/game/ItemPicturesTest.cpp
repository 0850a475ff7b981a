// The pictures the build draws, checked against what the game will load: every icon that the
// item table names for ponds, plants, walls and floors loads as a real picture (not the checker
// placeholder), and every picture the art manifests list was written, whole and visible.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/core/Console.h"
#include "engine/render/Texture.h"

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace mv;

namespace {

json read_json(const fs::path& p) {
    std::ifstream in(p);
    return in ? json::parse(in, nullptr, false) : json();
}

class ItemPictures : public ::testing::Test {
protected:
    void SetUp() override {
        Texture::set_resource_root(MIRAVEL_RES_DIR);
        Texture::clear_cache();
    }
    void TearDown() override {
        Texture::clear_cache();
        Texture::set_resource_root("");
    }
};

bool any_visible(const Image& img, int x0, int w, int y0 = 0, int h = -1) {
    for (int y = y0; y < (h < 0 ? img.height() : y0 + h); ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (img.get_pixel(x, y).a > 0.05) return true;
    return false;
}

}  // namespace

TEST_F(ItemPictures, EveryIconOfTheDrawnKindsLoads) {
    const json table = read_json(MIRAVEL_SOURCE_DIR "/res/Objects/objectdata.json");
    ASSERT_TRUE(table.is_array());
    const std::set<std::string> scenes = {"Wetlands/Objects/pond", "Wetlands/Objects/plant", "Objects/wall",
                                          "Objects/floor", "Furniture/furniture"};
    int checked = 0;
    for (const auto& rec : table) {
        if (!scenes.count(rec.value("objscene", std::string()))) continue;
        const std::string name = rec.value("name", std::string());
        const std::string path = rec.value("objtex", std::string());
        ConsoleCapture console;
        auto tex = Texture::load(path);
        EXPECT_FALSE(tex->is_placeholder()) << name << ": " << path << " is missing";
        EXPECT_FALSE(console.contains("missing picture")) << name;
        EXPECT_GE(tex->width(), 32) << name << ": icons must read at 32 px";
        ++checked;
    }
    EXPECT_EQ(checked, 14 + 21 + 5 + 4 + 102);
}

// Scene builders find the world picture by the item's name next to its scene key.
TEST_F(ItemPictures, EveryPondAndPlantHasAWorldStrip) {
    const json table = read_json(MIRAVEL_SOURCE_DIR "/res/Objects/objectdata.json");
    const json index = read_json(fs::path(MIRAVEL_RES_DIR) / "artindex.json");
    ASSERT_TRUE(index.is_object()) << "artindex.json was not written";
    struct Case {
        const char* scene;
        int frames;
    } cases[] = {{"Wetlands/Objects/pond", 3}, {"Wetlands/Objects/plant", 3}};
    for (const auto& c : cases) {
        for (const auto& rec : table) {
            if (rec.value("objscene", std::string()) != c.scene) continue;
            const std::string path = std::string(c.scene) + "/" + rec.value("name", std::string()) + ".png";
            ASSERT_TRUE(index.contains(path)) << path;
            EXPECT_EQ(index[path].value("frames", 0), c.frames) << path;
            EXPECT_TRUE(index[path].contains("anchor")) << path;
            EXPECT_TRUE(index[path].contains("footprint")) << path;
            // A plant's ripe look lays over its strip frame for frame.
            if (c.frames == 3 && std::string(c.scene).find("plant") != std::string::npos) {
                const std::string ripe = path.substr(0, path.size() - 4) + "_ripe.png";
                ASSERT_TRUE(index.contains(ripe)) << ripe;
                EXPECT_EQ(index[ripe].value("frames", 0), 1) << ripe;
                EXPECT_EQ(index[ripe]["frame_size"], index[path]["frame_size"]) << ripe;
                EXPECT_EQ(index[ripe]["anchor"], index[path]["anchor"]) << ripe;
            }
        }
    }
}

// A shape that runs off its frame is cut with a straight edge (and would bleed into the next
// frame of the strip). Ground tiles and marks fill their frame on purpose.
TEST_F(ItemPictures, StandingPicturesStayInsideTheirFrames) {
    const json index = read_json(fs::path(MIRAVEL_RES_DIR) / "artindex.json");
    ASSERT_TRUE(index.is_object());
    int checked = 0;
    for (const auto& [path, info] : index.items()) {
        const bool standing = path.rfind("Wetlands/Objects/pond/", 0) == 0 || path.rfind("Wetlands/Objects/plant/", 0) == 0 ||
                              path.rfind("Objects/wall/", 0) == 0 ||
                              (path.rfind("Furniture/images/", 0) == 0 && path.find("/body.png") != std::string::npos);
        if (!standing) continue;
        SCOPED_TRACE(path);
        const Image img = Image::load((fs::path(MIRAVEL_RES_DIR) / path).string());
        const int frames = info.value("frames", 1);
        const int fw = info["frame_size"][0], fh = info["frame_size"][1];
        for (int f = 0; f < frames; ++f) {
            double edge = 0;
            for (int y = 0; y < fh; ++y)
                edge = std::max({edge, img.get_pixel(f * fw, y).a, img.get_pixel(f * fw + fw - 1, y).a});
            for (int x = f * fw; x < f * fw + fw; ++x) edge = std::max(edge, img.get_pixel(x, 0).a);
            EXPECT_LT(edge, 0.35) << "frame " << f << " is cut at its edge";
        }
        ++checked;
    }
    EXPECT_GE(checked, 14 + 21 + 5 + 102);
}

namespace {

// How much of a frame is covered by pixels that pass a colour test, weighted by their alpha.
template <class Pred>
double share(const Image& img, int frame, int fw, Pred pred) {
    double hit = 0, all = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = frame * fw; x < frame * fw + fw; ++x) {
            const Color c = img.get_pixel(x, y);
            all += c.a;
            if (pred(c)) hit += c.a;
        }
    return all > 0 ? hit / all : 0;
}

bool watery(Color c) { return c.b > c.r + 0.12 && c.g > c.r + 0.1; }
bool leafy(Color c) { return c.g > c.r + 0.08 && c.g > c.b; }
// Berry reds, blossom pinks, sun golds and cream fluff: the colours of a harvest.
bool ripe_accent(Color c) {
    return c.r > c.g + 0.25 || (c.r > 0.85 && c.g > 0.7 && c.b > 0.6) || (c.r > 0.8 && c.g > 0.6 && c.b < 0.5);
}

}  // namespace

// Stages must read at a glance: the dry basin holds no water and the pond fills as it is
// watered; a plant greens up with water, and its ripe look shows more accent colour.
TEST_F(ItemPictures, StagesReadAtAGlance) {
    const json index = read_json(fs::path(MIRAVEL_RES_DIR) / "artindex.json");
    ASSERT_TRUE(index.is_object());
    for (const auto& [path, info] : index.items()) {
        const bool pond = path.rfind("Wetlands/Objects/pond/", 0) == 0;
        const bool plant = path.rfind("Wetlands/Objects/plant/", 0) == 0 && path.find("_ripe") == std::string::npos;
        if (!pond && !plant) continue;
        SCOPED_TRACE(path);
        const Image img = Image::load((fs::path(MIRAVEL_RES_DIR) / path).string());
        const int fw = info["frame_size"][0];
        if (pond) {
            const double dry = share(img, 0, fw, watery), half = share(img, 1, fw, watery), full = share(img, 2, fw, watery);
            EXPECT_LT(dry, 0.01) << "water in the dry basin";
            EXPECT_GT(half, dry + 0.03);
            EXPECT_GT(full, half + 0.1);
        } else {
            EXPECT_GT(share(img, 2, fw, leafy), share(img, 0, fw, leafy) + 0.15) << "watered is not greener than dry";
            const Image ripe = Image::load((fs::path(MIRAVEL_RES_DIR) / (path.substr(0, path.size() - 4) + "_ripe.png")).string());
            EXPECT_GT(share(ripe, 0, fw, ripe_accent), share(img, 2, fw, ripe_accent) + 0.02) << "ripe shows no harvest";
        }
    }
}

TEST_F(ItemPictures, EveryListedPictureIsWrittenWholeAndVisible) {
    const json index = read_json(fs::path(MIRAVEL_RES_DIR) / "artindex.json");
    ASSERT_TRUE(index.is_object()) << "artindex.json was not written";
    // The index must cover the manifests: one entry per output, plus its icon, mask and siblings.
    size_t listed = 0;
    for (const auto& e : fs::recursive_directory_iterator(MIRAVEL_ART_DIR)) {
        if (e.path().filename() != "manifest.json") continue;
        const json m = read_json(e.path());
        ASSERT_TRUE(m.is_object() && m.contains("outputs")) << e.path();
        const json shared = m.value("output_defaults", json::object());
        for (const auto& o : m["outputs"]) {
            // "each" stands for one output per combination of its lists.
            size_t copies = 1;
            const json each = o.value("each", json::object());
            for (const auto& [k, v] : each.items()) copies *= v.is_array() ? v.size() : 1;
            size_t one = 1;
            for (const char* extra : {"icon", "mask"}) one += (shared.contains(extra) || o.contains(extra)) ? 1 : 0;
            one += o.value("also", shared.value("also", json::array())).size();
            listed += copies * one;
        }
    }
    EXPECT_EQ(index.size(), listed);
    for (const auto& [path, info] : index.items()) {
        SCOPED_TRACE(path);
        bool ok = false;
        const Image img = Image::load((fs::path(MIRAVEL_RES_DIR) / path).string(), &ok);
        ASSERT_TRUE(ok) << "missing or unreadable";
        const int frames = info.value("frames", 1);
        const int fw = info["frame_size"][0], fh = info["frame_size"][1];
        // A sheet with "columns" wraps its frames into rows.
        const int cols = std::min(frames, info.value("columns", frames));
        const int rows = (frames + cols - 1) / cols;
        ASSERT_EQ(img.width(), fw * cols);
        ASSERT_EQ(img.height(), fh * rows);
        for (int f = 0; f < frames && !info.value("blank_ok", false); ++f)
            EXPECT_TRUE(any_visible(img, f % cols * fw, fw, f / cols * fh, fh)) << "frame " << f << " is empty";
        if (info.contains("anchor")) {
            const double ax = info["anchor"][0], ay = info["anchor"][1];
            EXPECT_TRUE(ax >= 0 && ax <= fw && ay >= 0 && ay <= fh) << "anchor outside the frame";
        }
    }
}
