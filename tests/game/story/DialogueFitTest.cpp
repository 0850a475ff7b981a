// The widest lines of the shipped conversations, in each of the seven languages, shown in the
// real dialogue box on the paper band and on the tablet: the text wraps inside the box, the
// band keeps its place at the bottom of the window and the call keeps to the tablet's screen.
// Screenshots of the widest German and Japanese lines and the widest French call go to the
// build folder.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/render/DrawTree.h"
#include "engine/render/Renderer.h"
#include "engine/text/Fonts.h"
#include "engine/text/Utf8.h"
#include "tests/game/core/ZoneFixture.h"
#include "tests/game/story/DialogueCalls.h"

using namespace miravel;
using namespace miravel::test;

namespace {

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

const std::vector<std::string> kLanguages = {"en", "fr", "ja", "de", "es", "zh", "pt"};
constexpr int kFontSize = 22;  // the box's line
constexpr int kWidest = 3;     // lines tried per language and layout

struct Line {
    std::string file, id, character, attitude;
    json text;
    int width = 0;
};

// Pixel width of a line set on one row, each letter in the font of the chain that draws it.
int rowWidth(const std::string& s) {
    mv::Fonts& fonts = mv::Fonts::get();
    int w = 0;
    std::string run;
    uint8_t font = 0;
    auto flush = [&] {
        if (!run.empty()) w += fonts.width_in(mv::FontWeight::Regular, font, kFontSize, run);
        run.clear();
    };
    for (const auto& c : mv::utf8_decode(s)) {
        const uint8_t f = fonts.font_for(mv::FontWeight::Regular, c.cp);
        if (f != font) {
            flush();
            font = f;
        }
        mv::utf8_append(run, c.cp);
    }
    flush();
    return w;
}

// The `kWidest` widest lines of `lang` among the shipped conversations, calls or not.
std::vector<Line> widest(const std::string& lang, bool calls) {
    const auto& kCalls = kVideoCalls;
    std::vector<Line> lines;
    for (const auto& e : fs::directory_iterator(MIRAVEL_SOURCE_DIR "/res/Dialogues")) {
        const std::string name = e.path().stem().string();
        if (e.path().extension() != ".json" || kCalls.count(name) != (calls ? 1u : 0u)) continue;
        std::ifstream in(e.path());
        const json f = json::parse(in, nullptr, false);
        if (!f.is_object()) continue;
        for (const auto& [id, node] : f.items()) {
            if (id == "root" || !node.is_object() || !node.contains("text") || !node["text"].is_object()) continue;
            Line l{name, id, node.value("character", ""), node.value("attitude", ""), node["text"]};
            l.width = rowWidth(node["text"].value(lang, ""));
            lines.push_back(l);
        }
    }
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.width > b.width; });
    if (lines.size() > kWidest) lines.resize(kWidest);
    return lines;
}

class DialogueFit : public ZoneFixture {
protected:
    void SetUp() override {
        ZoneFixture::SetUp();
        // The game's resources with this test's conversation in place of the story's.
        res = fs::path(user_dir) / "fitres";
        fs::create_directories(res / "Dialogues");
        for (const auto& e : fs::directory_iterator(MIRAVEL_RES_DIR))
            if (e.path().filename() != "Dialogues") fs::create_directory_symlink(e.path(), res / e.path().filename());
        for (const char* sub : {"IMG", "visioconf"})
            fs::create_directory_symlink(fs::path(MIRAVEL_RES_DIR) / "Dialogues" / sub, res / "Dialogues" / sub);
        mv::Files::set_res_dir(res.string());
    }
    void TearDown() override {
        gamestate().lang = "en";
        mv::Files::set_res_dir(MIRAVEL_RES_DIR);
        ZoneFixture::TearDown();
    }

    // Shows `line` alone as a one-line conversation, typed out; the box is left open.
    void show(const Line& line, bool call) {
        json f = {{"root", {{"next", "a"}}},
                  {"a", {{"character", line.character}, {"attitude", line.attitude}, {"text", line.text}}}};
        std::ofstream(res / "Dialogues/fit.json") << f.dump();
        gamestate().gamestatus = "game";
        gamestate().dodialog("fit", nullptr, {0, 0}, "", call, true);
        run_for(0.4);
        ASSERT_TRUE(box->is_visible());
        run_for(box->typing_time() + 0.1);
    }
    void close() {
        const mv::Rect2 ok = box->ok_button()->get_screen_rect();
        click(ok.position + ok.size / 2);
        run_for(0.6);
        ASSERT_FALSE(box->is_visible());
    }
    void screenshot(const std::string& file) {
        auto r = mv::Renderer::create_software(1280, 720);
        mv::draw_tree(*tree, *r);
        const std::string path = (fs::path(MIRAVEL_RES_DIR).parent_path() / file).string();
        EXPECT_TRUE(mv::save_screenshot(*r, path)) << path;
    }

    fs::path res;
};

}  // namespace

TEST_F(DialogueFit, TheWidestLinesOfEveryLanguageFitTheBandAndTheTablet) {
    const mv::Rect2 window = box->get_global_rect();
    for (const bool call : {false, true}) {
        // Where the box stands with a one-word line: the widest lines must leave it there.
        const Line shortLine{"fit", "a", "Axel", "happy",
                             json{{"en", "Yes."}, {"fr", "Oui."}, {"ja", "はい。"}, {"de", "Ja."},
                                  {"es", "Sí."}, {"zh", "是。"}, {"pt", "Sim."}}};
        gamestate().lang = "en";
        show(shortLine, call);
        const mv::Rect2 home = box->text_panel()->get_global_rect();
        close();
        for (const auto& lang : kLanguages) {
            gamestate().lang = lang;
            const std::vector<Line> lines = widest(lang, call);
            for (size_t i = 0; i < lines.size(); ++i) {
                const Line& line = lines[i];
                SCOPED_TRACE(line.file + "/" + line.id + " " + lang + (call ? " call" : ""));
                show(line, call);
                const mv::Rect2 panel = box->text_panel()->get_global_rect();
                const mv::Rect2 text = box->text_label()->get_global_rect();
                EXPECT_NEAR(panel.position.y, home.position.y, 0.5) << "the box grew to hold the line";
                EXPECT_NEAR(panel.size.y, home.size.y, 0.5);
                EXPECT_TRUE(window.encloses(panel));
                EXPECT_LE(box->text_label()->get_combined_minimum_size().y, text.size.y + 0.5) << "the line is cut";
                EXPECT_TRUE(panel.grow(1).encloses(text)) << "the line spills out of the box";
                if (i == 0 && !call && (lang == "de" || lang == "ja")) screenshot("dialogue_widest_" + lang + ".png");
                if (i == 0 && call && lang == "fr") screenshot("dialogue_widest_call_fr.png");
                close();
            }
        }
    }
}
