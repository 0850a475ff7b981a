// The first talk of a new game as the player sees it: queued by the story, let through by the
// popup queue, shown line by line with portraits and typing, clicked through with real mouse
// clicks at the buttons' places, branching on the game state, and the game given back.
// Screenshots of a line and of a video call go to the build folder.
#include <gmock/gmock.h>

#include <filesystem>

#include "engine/render/DrawTree.h"
#include "engine/render/Renderer.h"
#include "game/core/SaveSchema.h"
#include "tests/game/core/ZoneFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

// What the HUD's popup queue does for dialogues: one request at a time, looked at every
// 0.5 s, only while the game is free.
class TestPopupQueue : public mv::Node {
public:
    TestPopupQueue() : mv::Node("Popupqueue") {
        gamestate().UIpopup.connect(this, [this](const std::string& kind, const Variant& payload) {
            if (kind == "dialog") queue.push_back(payload.as_array());
        });
    }
    void process(double dt) override {
        since_ += dt;
        if (since_ < 0.5) return;
        since_ = 0;
        if (queue.empty() || gamestate().gamestatus != "game") return;
        Array next = queue.front();
        queue.erase(queue.begin());
        gamestate().dodialog(next);
    }
    std::vector<Array> queue;

private:
    double since_ = 0;
};

class DialogueOnScreen : public ZoneFixture {
protected:
    void SetUp() override {
        ZoneFixture::SetUp();
        // The game's resources with this test's dialogue file in place of the story's.
        namespace fs = std::filesystem;
        const fs::path res = fs::path(user_dir) / "showres";
        fs::create_directories(res / "Dialogues");
        for (const auto& e : fs::directory_iterator(MIRAVEL_RES_DIR))
            if (e.path().filename() != "Dialogues") fs::create_directory_symlink(e.path(), res / e.path().filename());
        for (const char* sub : {"IMG", "visioconf"})
            fs::create_directory_symlink(fs::path(MIRAVEL_RES_DIR) / "Dialogues" / sub, res / "Dialogues" / sub);
        fs::copy_file(fs::path(MIRAVEL_SOURCE_DIR) / "tests/game/story/data/Dialogues/gotowetlands.json",
                      res / "Dialogues/gotowetlands.json");
        mv::Files::set_res_dir(res.string());

        // Something of the zone behind the box, for the screenshots.
        auto* backdrop = tree->current_scene()->create_child<mv::CanvasLayer>("Backdrop", -1);
        auto* sky = backdrop->create_child<mv::Panel>("Sky");
        sky->set_style(mv::StyleBox::flat(mv::Color::from_hex("#BFE3F2")));
        sky->set_rect({{0, 0}, {1280, 300}});
        auto* ground = backdrop->create_child<mv::Panel>("Ground");
        ground->set_style(mv::StyleBox::flat(mv::Color::from_hex("#7DBA5C")));
        ground->set_rect({{0, 300}, {1280, 420}});
        auto* pond = backdrop->create_child<mv::Panel>("Pond");
        pond->set_style(mv::StyleBox::flat(mv::Color::from_hex("#4FA3A5"), 120, 6, mv::Color::from_hex("#D9C29A")));
        pond->set_rect({{420, 330}, {440, 150}});

        queue = tree->current_scene()->add_child(std::make_unique<TestPopupQueue>());
        ticker = tree->current_scene()->create_child<mv::Node>("Ticker");
        gamestate().dialogover.connect([this] {
            ++dialogovers;
            status_at_end = gamestate().gamestatus;
        });
    }
    void TearDown() override {
        mv::Files::set_res_dir(MIRAVEL_RES_DIR);
        ZoneFixture::TearDown();
    }

    static mv::Vector2 middle(const mv::Control* c) {
        const mv::Rect2 r = c->get_screen_rect();
        return r.position + r.size / 2;
    }
    void read_line() { run_for(box->typing_time() + 0.05); }
    // Waits until the popup queue has let the dialogue through and the box shows its first line.
    void wait_for_box() {
        for (int i = 0; i < 120 && !box->is_visible(); ++i) tree->advance(1.0 / 60.0);
        ASSERT_TRUE(box->is_visible());
    }
    void screenshot(const std::string& file) {
        auto r = mv::Renderer::create_software(1280, 720);
        mv::draw_tree(*tree, *r);
        const std::string path = (std::filesystem::path(MIRAVEL_RES_DIR).parent_path() / file).string();
        EXPECT_TRUE(mv::save_screenshot(*r, path)) << path;
    }

    TestPopupQueue* queue = nullptr;
    mv::Node* ticker = nullptr;
    int dialogovers = 0;
    std::string status_at_end;
};

}  // namespace

TEST_F(DialogueOnScreen, ANewGamesFirstTalkPlaysLineByLineAndBranchesOnTheMoney) {
    struct Case {
        int64_t money;
        const char* ending;
        const char* attitude;
    };
    for (const Case c : {Case{250, "rich", "happy"}, Case{50, "poor", "amused"}}) {
        SCOPED_TRACE(c.ending);
        save::reset(gamestate());  // a new game
        gamestate().gamestatus = "game";
        gamestate().money = c.money;
        dialogovers = 0;
        gamestate().dialog("gotowetlands", ticker);
        ASSERT_EQ(queue->queue.size(), 1u) << "queued, not shown at once";
        EXPECT_FALSE(box->is_visible());
        wait_for_box();
        EXPECT_EQ(gamestate().gamestatus, "dialog");
        EXPECT_FALSE(hud->is_visible());
        EXPECT_EQ(box->originnode(), ticker);

        // Axel, proud, typing.
        EXPECT_EQ(box->current_node(), "a1");
        EXPECT_EQ(box->speaker_label()->get_text(), "AXEL");
        EXPECT_EQ(box->portrait_path(), "Dialogues/IMG/Axel-proud.png");
        ASSERT_TRUE(box->portrait()->get_texture());
        EXPECT_EQ(box->portrait()->get_texture()->get_size().x, 256) << "the drawn portrait, not a placeholder";
        EXPECT_FALSE(box->portrait()->is_flipped_h());
        EXPECT_TRUE(box->is_typing());
        run_for(0.5);
        const int shown = box->text_label()->get_visible_characters();
        EXPECT_GT(shown, 10);
        EXPECT_LT(shown, box->text_label()->get_total_character_count());
        EXPECT_EQ(box->ok_button()->get_modulate().a, 0.0) << "the button waits for the line";

        // A click on the line finishes it; the next click (on OK) goes on.
        click(middle(box->text_label()));
        EXPECT_FALSE(box->is_typing());
        EXPECT_EQ(box->text_label()->get_visible_characters(), -1);
        if (c.money == 250) screenshot("dialogue_line.png");
        click(middle(box->ok_button()));
        EXPECT_EQ(box->current_node(), "a2");
        EXPECT_EQ(box->portrait_path(), "Dialogues/IMG/Axel-worried.png");

        // Two choices in place of OK; the first is Zuzi's line, from the right, facing Axel.
        read_line();
        auto choices = box->choice_buttons();
        ASSERT_EQ(choices.size(), 2u);
        EXPECT_FALSE(box->ok_button()->is_visible());
        EXPECT_EQ(choices[0]->get_text(), "Can we fix it?");
        click(middle(choices[0]));
        EXPECT_EQ(box->current_node(), "p1");
        EXPECT_EQ(box->speaker_label()->get_text(), "ZUZI");
        EXPECT_EQ(box->portrait_path(), "Dialogues/IMG/Player-determined.png");
        EXPECT_TRUE(box->portrait()->is_flipped_h());
        read_line();
        EXPECT_GT(box->portrait_box()->get_screen_rect().position.x, box->text_label()->get_screen_rect().position.x)
            << "Zuzi's portrait stands after the text";
        if (c.money == 250) screenshot("dialogue_reply.png");

        // OK walks the conditions on the money.
        click(middle(box->ok_button()));
        EXPECT_EQ(box->current_node(), c.ending);
        EXPECT_EQ(box->portrait_path(), std::string("Dialogues/IMG/Axel-") + c.attitude + ".png");
        EXPECT_FALSE(box->portrait()->is_flipped_h());
        read_line();
        EXPECT_EQ(box->ok_button()->get_text(), "end");
        if (c.money == 250) {
            EXPECT_EQ(box->text_label()->get_image_rects().size(), 2u) << "the coin and the heart in the line";
            screenshot("dialogue_end.png");
        }
        EXPECT_EQ(dialogovers, 0);
        click(middle(box->ok_button()));

        EXPECT_EQ(dialogovers, 1);
        EXPECT_EQ(status_at_end, "game") << "who waits for the end finds the game given back";
        EXPECT_EQ(gamestate().gamestatus, "game");
        EXPECT_FALSE(box->is_visible());
        EXPECT_TRUE(hud->is_visible());
        run_for(0.5);
    }
}

TEST_F(DialogueOnScreen, AVideoCallShowsTheCallerOnTheTablet) {
    gamestate().money = 250;
    gamestate().dialog("gotowetlands", ticker, {}, "", true);
    wait_for_box();
    EXPECT_TRUE(box->ipad()->is_visible());
    EXPECT_EQ(box->portrait_path(), "Dialogues/visioconf/Axel-proud.png");
    EXPECT_EQ(box->text_panel()->get_style().kind, mv::StyleBox::Kind::Empty) << "the tablet shows through";
    const mv::Rect2 tablet = box->ipad()->get_screen_rect();
    const mv::Rect2 caller = box->portrait_box()->get_screen_rect();
    EXPECT_TRUE(tablet.encloses(caller)) << "the caller stands inside the tablet";
    EXPECT_TRUE(tablet.encloses(box->ok_button()->get_screen_rect()));
    read_line();
    screenshot("dialogue_call.png");

    // In a call Zuzi's portrait does not turn, and the layout is forgotten at the end.
    click(middle(box->ok_button()));
    read_line();
    click(middle(box->choice_buttons().at(0)));
    EXPECT_FALSE(box->portrait()->is_flipped_h());
    read_line();
    click(middle(box->ok_button()));
    read_line();
    click(middle(box->ok_button()));
    EXPECT_EQ(dialogovers, 1);
    EXPECT_FALSE(box->visioconf);
    EXPECT_FALSE(box->ipad()->is_visible());
}
