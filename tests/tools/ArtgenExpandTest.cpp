// Placeholder expansion of the SVG templates: what a template author can write, and the one-line
// errors a broken source gives.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tools/artgen/Expand.h"
#include "tools/artgen/Manifest.h"
#include "tools/artgen/Shapes.h"

using namespace mv::artgen;
namespace fs = std::filesystem;

namespace {

// Feeds small literal templates, outlines and a manifest to the art generator's functions and
// compares what comes back as text. The expansion tests run tables of cases through an Expander
// built from this palette and the test's own parameters, one table for results and one for errors.
// The shape tests read the generated SVG strings back. The manifest test goes through a scratch
// folder on disk, because load_manifest takes its template from there.
const Params kPalette = {{"water.deep", "#2E7D8C"}, {"green.leaf", "#4C8C4A"}, {"earth.mud", "#6B4F3A"}};

// Expands with a fresh Expander and hands back the result. It uses EXPECT, not ASSERT, because a
// fatal assertion needs a void function; after a failure the caller's comparison still runs, on
// whatever out holds.
std::string expand_ok(const std::string& text, const Params& params) {
    Expander ex(kPalette, params);
    std::string out, error;
    EXPECT_TRUE(ex.expand(text, &out, &error)) << text << ": " << error;
    return out;
}

}  // namespace

TEST(ArtgenExpand, FillsPlaceholders) {
    // Values are text and may point further: half holds a formula, leafc a palette name, tint and
    // fill placeholders of their own. {{=half}} works out 120/2 = 60, and {{fill}} goes to
    // {{leafc}}, then green.leaf, then #4C8C4A.
    const Params params = {{"w", "120"},        {"half", "w/2"},         {"leafc", "green.leaf"},
                           {"tint", "{{mix:green.leaf,earth.mud,0.5}}"}, {"stage", "2"},
                           {"fill", "{{leafc}}"}};
    struct Case {
        const char* text;
        const char* want;
    } cases[] = {
        {"plain text", "plain text"},
        {"{{w}}", "120"},
        {"{{half}}", "w/2"},  // a name is its text; `=` evaluates
        {"{{=half}}", "60"},
        {"{{=w*0.25+1}}", "31"},
        {"{{=min(w,7)-max(1,2)}}", "5"},
        {"{{=-(3-5)/4}}", "0.5"},
        {"{{=stage>=2}}", "1"},
        {"{{water.deep}}", "#2E7D8C"},
        {"{{leafc}}", "#4C8C4A"},           // a parameter naming a colour gives the colour
        {"{{fill}}", "#4C8C4A"},            // through another parameter too
        {"{{dark:water.deep}}", "#1E515B"},  // 35 % darker, same hue
        {"{{dark:water.deep,0}}", "#2E7D8C"},
        {"{{light:earth.mud,1}}", "#FFFFFF"},
        {"{{mix:#000000,#FFFFFF,0.5}}", "#808080"},
        {"{{dark:{{leafc}}}}", "#315B30"},
        {"{{tint}}", "#5C6E42"},
        {"{{if:stage==2,inline,none}}", "inline"},
        {"{{if:stage<2,a,b}}", "b"},
    };
    // Colours are compared as exact text, so rounding matters. Darkening #2E7D8C by 0.35 keeps
    // 0.65 of 46, 125 and 140: 29.9, 81.25 and 91, or 1E 51 5B. Mixing green.leaf and earth.mud
    // evenly gives 91.5, 109.5 and 66, or 5C 6E 42, so halves round up.
    for (const auto& c : cases) EXPECT_EQ(expand_ok(c.text, params), c.want) << c.text;
}

TEST(ArtgenExpand, BrokenSourcesGiveOneLineErrors) {
    // loop refers to itself, so expansion must give up with an error instead of running on. bad
    // stores a broken formula: {{=bad}} fails inside w*, and the message has to name the
    // parameter, since the template text does not show the mistake.
    const Params params = {{"loop", "{{loop}}"}, {"w", "10"}, {"bad", "w*"}};
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"{{nosuch}}", "unknown name 'nosuch'"},
        {"{{=w+nosuch}}", "unknown name 'nosuch'"},
        {"{{=w/0}}", "division by zero"},
        {"{{=bad}}", "parameter 'bad'"},
        {"{{=w w}}", "unexpected"},
        {"{{=.}}", "bad number"},
        {"{{=w+}}", "ends early"},
        {"{{w", "unbalanced"},
        {"w}}", "unbalanced"},
        {"{{loop}}", "do not settle"},
        {"{{dark:nocolour}}", "not a colour"},
        {"{{frobnicate:1}}", "unknown function 'frobnicate'"},
        {"{{blob:1,2}}", "blob needs"},
        {"{{include:../secret}}", "cannot include"},
    };
    for (const auto& c : cases) {
        Expander ex(kPalette, params);
        std::string out, error;
        EXPECT_FALSE(ex.expand(c.text, &out, &error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " said: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.text;
    }
}

TEST(ArtgenShapes, BlobsAreClosedAndRepeatable) {
    const Blob b{7, 50, 30, 0.2};
    const std::string d = blob_path(b);
    EXPECT_EQ(d.front(), 'M');
    EXPECT_EQ(d.back(), 'Z');
    EXPECT_EQ(d, blob_path(b)) << "the same seed draws the same outline";
    EXPECT_NE(d, blob_path({8, 50, 30, 0.2}));
    // The wobble stays within its share of the radius.
    for (int i = 0; i < 64; ++i) {
        // radius gives a factor around 1, not a length: with wobble 0.2 it must lie between 0.8
        // and 1.2. Steps of 0.1 up to 6.3 go just past a full turn of about 6.283.
        const double r = b.radius(i * 0.1);
        EXPECT_GE(r, 1 - b.wobble - 1e-9);
        EXPECT_LE(r, 1 + b.wobble + 1e-9);
    }
}

TEST(ArtgenShapes, PlacementsDrawBackToFront) {
    const std::string uses = ring_uses({3, 100, 100, 0.1}, "reed", 9, 0, 360, 0, 0, 1, 1);
    size_t count = 0;
    double last_y = -1e9;
    // SVG paints later elements over earlier ones, so y may stay equal or grow in the order
    // written, but not fall.
    for (size_t at = uses.find("translate("); at != std::string::npos; at = uses.find("translate(", at + 1)) {
        double x = 0, y = 0;
        ASSERT_EQ(std::sscanf(uses.c_str() + at, "translate(%lf %lf)", &x, &y), 2);
        EXPECT_GE(y, last_y) << "a copy further back was drawn over a nearer one";
        last_y = y;
        ++count;
    }
    // Without the count, text with no translate( in it would skip the loop and pass.
    EXPECT_EQ(count, 9u);
    EXPECT_NE(uses.find("href=\"#reed\""), std::string::npos);
}

// Families with one picture per species, pose and frame are written as lists, not copies.
TEST(ArtgenManifest, EachMakesOneOutputPerCombination) {
    const fs::path dir = fs::temp_directory_path() / ("artgen_each_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before load_manifest reads it.
    std::ofstream(dir / "t.svg") << "<svg>{{kind}} {{size}} {{n}}</svg>";
    std::ofstream(dir / "manifest.json") << R"({"outputs": [
        {"out": "X/{{kind}}{{n}}.png", "template": "t.svg", "size": [4, 4], "params": {"size": 9},
         "each": {"kind": [{"kind": "a", "size": 1}, {"kind": "b"}], "n": [0, 1, 2]}},
        {"out": "none{{n}}.png", "template": "t.svg", "size": [4, 4], "each": {"n": []}},
        {"out": "one.png", "template": "t.svg", "size": [4, 4], "params": {"kind": "k", "size": 0}, "each": {"n": 7}}]})";
    std::vector<std::string> errors;
    const auto jobs = load_manifest(dir.string(), (dir / "manifest.json").string(), Params{}, &errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
    std::vector<std::string> outs, svgs;
    for (const auto& j : jobs) {
        outs.push_back(j.out);
        svgs.push_back(j.svgs.at(0));
    }
    // n runs fastest: two kinds times three numbers give six names, so index 4 is 1*3+1, kind b
    // with n 1. The empty list gives no picture and no error, and the bare 7 counts as a list of
    // one.
    EXPECT_EQ(outs, (std::vector<std::string>{"X/a0.png", "X/a1.png", "X/a2.png", "X/b0.png", "X/b1.png", "X/b2.png",
                                              "one.png"}));
    EXPECT_EQ(svgs[0], "<svg>a 1 0</svg>") << "an object in a list sets several parameters";
    EXPECT_EQ(svgs[4], "<svg>b 9 1</svg>") << "parameters not in the list keep the output's own";
    EXPECT_EQ(svgs[6], "<svg>k 0 7</svg>");
    fs::remove_all(dir);
}
