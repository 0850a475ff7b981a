// The rasteriser as the build runs it: a scratch art folder in, PNG strips and an index out;
// unchanged sources are not drawn again, and a broken source fails the run with one line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/Image.h"

namespace fs = std::filesystem;

namespace {

// Runs the art generator as a separate process on a scratch folder and judges it by its exit
// status, its printed text and the files it leaves. SetUp writes a small working source tree; a
// test may change a file with write, then calls run and looks at output and at what appeared under
// res. The sources make three pictures, a three-frame strip, its mask and a one-frame sun, which
// is where the counts in the tests come from. output holds the last run's text alone, so check it
// before the next run.
class ArtgenRun : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("artgen_run_" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left, and lets a test call
        // SetUp again for a fresh tree. res is not made here, so the tool has to create it.
        fs::remove_all(root);
        fs::create_directories(root / "art" / "pets");
        write("art/palette.json", R"({"leaf": {"green": "#4C8C4A"}, "sun": "#F6C85F"})");
        // W and H are not among the manifest's params; they follow the output's size. For the 20
        // by 10 dot the centre is 10,5 and the radius 10*size, so the frames have radii 3, 6 and
        // 9.
        write("art/pets/dot.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="{{W}}" height="{{H}}">)"
              R"(<circle cx="{{=W/2}}" cy="{{=H/2}}" r="{{=W/2*size}}" fill="{{c}}"/></svg>)");
        // Colours are given as palette names, with nested keys joined by a dot. The frame set
        // gives size one value per frame, while the sun sets it in params and gets a single frame.
        // The anchor's formula must reach the index as the number 6.
        write("art/pets/manifest.json", R"({
          "framesets": {"grow": [{"size": 0.3}, {"size": 0.6}, {"size": 0.9}]},
          "outputs": [
            {"out": "Pets/dot.png", "template": "pets/dot.svg", "size": [20, 10], "frames": "grow",
             "params": {"c": "leaf.green"}, "anchor": [10, "{{=5+1}}"], "footprint": [1, 1],
             "mask": {"out": "Pets/dot_mask.png"}},
            {"out": "Pets/sun.png", "template": "pets/dot.svg", "size": [8, 8],
             "params": {"c": "sun", "size": 1}}
          ]})");
    }
    void TearDown() override { fs::remove_all(root); }

    // The folder of rel must exist already, and an old file is replaced whole. The stream closes
    // at the end of the statement, so the next run sees the full text.
    void write(const std::string& rel, const std::string& text) {
        std::ofstream(root / rel, std::ios::binary) << text;
    }

    // Runs the tool; returns its exit status and keeps what it printed.
    int run(const std::string& extra = "") {
        // popen captures standard output alone, so 2>&1 is needed to get error lines into output.
        const std::string cmd = std::string(MIRAVEL_ARTGEN) + " " + (root / "art").string() + " " +
                                (root / "res").string() + " " + extra + " 2>&1";
        output.clear();
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return -1;
        std::array<char, 512> buf{};
        while (fgets(buf.data(), buf.size(), p)) output += buf.data();
        // pclose waits for the tool and gives a wait status, not the exit code. A tool ended by a
        // signal yields -1, so a crash does not pass for the status 1 expected of a broken source.
        const int status = pclose(p);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path root;
    std::string output;
};

}  // namespace

TEST_F(ArtgenRun, DrawsStripsAndIndexesThem) {
    ASSERT_EQ(run(), 0) << output;
    EXPECT_NE(output.find("3 pictures written"), std::string::npos) << output;
    bool ok = false;
    mv::Image strip = mv::Image::load((root / "res/Pets/dot.png").string(), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(strip.width(), 60);
    ASSERT_EQ(strip.height(), 10);
    // Each frame is centred in its own slot and grows with its parameter.
    for (int f = 0; f < 3; ++f) {
        const mv::Color c = strip.get_pixel(f * 20 + 10, 5);
        EXPECT_GT(c.a, 0.9) << "frame " << f;
        EXPECT_NEAR(c.g, 0x8C / 255.0, 0.02);
    }
    // Both points are 5 pixels from their frame's centre: x 15 lies outside radius 3 around 10, x
    // 45 inside radius 9 around 50.
    EXPECT_LT(strip.get_pixel(10 + 5, 5).a, 0.1) << "the small first frame stays small";
    EXPECT_GT(strip.get_pixel(40 + 5, 5).a, 0.9);

    // The mask is white, with the colour's lightness as its alpha.
    mv::Image mask = mv::Image::load((root / "res/Pets/dot_mask.png").string(), &ok);
    ASSERT_TRUE(ok);
    const mv::Color m = mask.get_pixel(50, 5);
    EXPECT_NEAR(m.r, 1.0, 0.02);
    EXPECT_NEAR(m.b, 1.0, 0.02);
    // For #4C8C4A the weighted sum is about 0.089 + 0.322 + 0.033 = 0.445.
    EXPECT_NEAR(m.a, 0.299 * 0x4C / 255.0 + 0.587 * 0x8C / 255.0 + 0.114 * 0x4A / 255.0, 0.03);
    EXPECT_LT(mask.get_pixel(1, 1).a, 0.01) << "clear stays clear";

    std::ifstream in(root / "res/artindex.json");
    // With exceptions off, a missing or broken index gives a discarded value, which fails the
    // is_object check instead of throwing.
    const auto index = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(index.is_object());
    EXPECT_EQ(index["Pets/dot.png"]["frames"], 3);
    EXPECT_EQ(index["Pets/dot.png"]["frame_size"], nlohmann::json({20, 10}));
    EXPECT_EQ(index["Pets/dot.png"]["anchor"], nlohmann::json({10, 6}));
    EXPECT_EQ(index["Pets/sun.png"]["frames"], 1);
}

TEST_F(ArtgenRun, DrawsAgainOnlyWhatChanged) {
    ASSERT_EQ(run(), 0) << output;
    ASSERT_EQ(run(), 0) << output;
    EXPECT_NE(output.find("0 pictures written, 3 up to date"), std::string::npos) << output;
    // A palette change reaches only the picture that uses the colour.
    write("art/palette.json", R"({"leaf": {"green": "#4C8C4A"}, "sun": "#F0C050"})");
    ASSERT_EQ(run(), 0) << output;
    // The dot and its mask share leaf.green, so they are the two left alone.
    EXPECT_NE(output.find("1 pictures written, 2 up to date"), std::string::npos) << output;
    // A deleted picture is drawn again.
    fs::remove(root / "res/Pets/dot.png");
    ASSERT_EQ(run(), 0) << output;
    EXPECT_TRUE(fs::exists(root / "res/Pets/dot.png"));
    ASSERT_EQ(run("--force"), 0) << output;
    EXPECT_NE(output.find("3 pictures written"), std::string::npos) << output;
}

TEST_F(ArtgenRun, BrokenSourcesFailTheRunAndNameTheFile) {
    // The expected text depends on where a source fails: a bad placeholder is reported with its
    // template and frame, while a template that expands but is malformed XML is reported under the
    // picture it was meant for.
    struct Case {
        const char* file;
        const char* text;
        const char* says;
    } cases[] = {
        {"art/pets/dot.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><circle r="{{nosuch}}"/></svg>)",
         "pets/dot.svg frame 0: unknown name 'nosuch'"},
        {"art/pets/dot.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><circle></svg>)",
         "Pets/dot.png): frame 0"},
        {"art/pets/manifest.json", R"({"outputs": [{"out": "Pets/x.png", "template": "pets/none.svg", "size": [4, 4]}]})",
         "cannot read template pets/none.svg"},
        {"art/pets/manifest.json", R"({"outputs": [)", "not JSON"},
        {"art/pets/manifest.json",
         R"({"outputs": [{"out": "P/a.png", "template": "pets/dot.svg", "size": [4, 4], "params": {"c": "sun", "size": 1}},
                         {"out": "P/a.png", "template": "pets/dot.svg", "size": [4, 4], "params": {"c": "sun", "size": 1}}]})",
         "two outputs write P/a.png"},
        {"art/pets/manifest.json", R"({"outputs": [{"out": "P/a.png", "template": "pets/dot.svg", "size": [0, 4]}]})",
         "size"},
        {"art/palette.json", R"({"leaf": "green"})", "not a #RRGGBB colour"},
    };
    for (const auto& c : cases) {
        // Puts the good sources back and removes res, so a case has one broken file and no
        // pictures from an earlier run.
        SetUp();
        write(c.file, c.text);
        EXPECT_EQ(run(), 1) << c.file << "\n" << output;
        EXPECT_NE(output.find(std::string("artgen: ")), std::string::npos) << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << c.says << "\n" << output;
    }
}
