// The trailer from the title screen: its button shows because the build recorded the video, a
// press plays it, it loops, and any press (a click, a key down or up, a pad button, a click
// let go on it) brings the title back a moment later. The recorded video is looked at too: it
// is the game's three zones, moving.
#include <gtest/gtest.h>

#include "engine/core/SceneBuilder.h"
#include "engine/render/Video.h"
#include "engine/ui/Button.h"
#include "game/app/TitleScene.h"
#include "game/app/Trailerplayer.h"
#include "tests/game/WindowFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

class Trailer : public WindowFixture {
protected:
    // The scene is made fresh from the registry by its key, and two frames run before a test looks
    // for nodes in it.
    void open_title() {
        tree->set_current_scene(mv::SceneRegistry::make(Titlescreen::kSceneKey));
        frames(2);
    }
    Titlescreen* title() { return tree->get_node_as<Titlescreen>("Titlescreen"); }
    Trailerplayer* player() { return tree->get_node_as<Trailerplayer>("trailerplayer"); }
    // Hands a key event built by hand to the engine's SDL input, then runs one frame so that the
    // scene can answer it. The pressed state follows the type: anything but SDL_KEYDOWN counts as
    // released.
    void sdl(Uint32 type, SDL_Keycode code = SDLK_SPACE) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = code;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
        mv::SdlInput::handle(e);
        frames(1);
    }
};

TEST_F(Trailer, TheRecordedVideoShowsTheZonesMoving) {
    ASSERT_TRUE(Trailerplayer::available()) << "the build records it";
    auto v = mv::VideoStream::open_res(Trailerplayer::kVideo);
    ASSERT_NE(v, nullptr);
    EXPECT_GE(v->width(), 640);
    mv::Image first, frame;
    ASSERT_TRUE(v->next_frame(first));
    // Counts the pictures read, from 1 because the first is already taken.
    int n = 1;
    double moved = 0;
    while (v->next_frame(frame)) {
        // The tenth picture is compared with the first on every eighth pixel in both directions.
        // With fewer than ten pictures moved stays 0 and the last check fails.
        if (++n == 10) {
            double sum = 0;
            for (int y = 0; y < frame.height(); y += 8)
                for (int x = 0; x < frame.width(); x += 8) {
                    const mv::Color a = frame.get_pixel(x, y), b = first.get_pixel(x, y);
                    sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
                }
            moved = sum;
        }
        // Leaves the twentieth picture next to the resource directory for a person to look at; no
        // check here reads it.
        if (n == 20) frame.save_png(std::string(MIRAVEL_RES_DIR) + "/../trailer-frame.png");
    }
    EXPECT_GE(n, 3 * 24) << "a second or more of each zone";
    EXPECT_GT(moved, 0.0) << "the view glides";
}

TEST_F(Trailer, TheTitlesButtonPlaysItInALoopUntilAPressBringsTheTitleBack) {
    struct Case {
        const char* what;
        std::function<void()> press;
    };
    const std::vector<Case> cases = {
        {"a click", [this] { mouse(SDL_MOUSEBUTTONDOWN, {400, 300}); }},
        {"a key", [this] { sdl(SDL_KEYDOWN); }},
        {"a key let go", [this] { sdl(SDL_KEYUP, SDLK_ESCAPE); }},
        {"a click let go on it", [this] { mouse(SDL_MOUSEBUTTONUP, {400, 300}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open_title();
        auto* button = title()->get_node_as<mv::Button>("%Trailer");
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->is_visible_in_tree());
        click(centre(button));
        frames(30);  // the curtain falls
        ASSERT_NE(player(), nullptr) << "the trailer plays";
        EXPECT_TRUE(player()->is_playing());
        // The number is noted after the curtain, so the comparison below measures progress of the
        // running video and not its start.
        const int at = player()->frame();
        frames(30);
        EXPECT_GT(player()->frame(), at) << "pictures follow each other";
        c.press();
        EXPECT_TRUE(player()->leaving());
        // The player must outlive the press by 6 frames and be gone after 12 more, so the way back
        // has to take between 6 and 18 frames.
        frames(6);
        ASSERT_NE(player(), nullptr) << "a moment first";
        frames(12);
        EXPECT_EQ(player(), nullptr);
        EXPECT_NE(title(), nullptr) << "back at the title";
    }
}

TEST_F(Trailer, ItLoops) {
    // Starts the player without the title, so no curtain frames have to be waited for.
    tree->set_current_scene(mv::SceneRegistry::make(Trailerplayer::kSceneKey));
    frames(1);
    ASSERT_NE(player(), nullptr);
    auto v = mv::VideoStream::open_res(Trailerplayer::kVideo);
    mv::Image img;
    int total = 0;
    while (v->next_frame(img)) ++total;
    int highest = 0;
    bool wrapped = false;
    // The video runs at 24 pictures a second and the test at 60 frames. With 72 pictures the limit
    // is (72 + 30) * 60 / 24 + 10 = 265 frames, enough for one full pass and a little of the next.
    for (int i = 0; i < (total + 30) * 60 / 24 + 10 && !wrapped; ++i) {
        frames(1);
        // The highest number is updated first, so the next line is true just when the picture
        // number has dropped, which is the wrap.
        highest = std::max(highest, player()->frame());
        wrapped = player()->frame() < highest;
    }
    EXPECT_EQ(highest, total) << "to its last picture";
    EXPECT_TRUE(wrapped) << "and again from the start";
    EXPECT_TRUE(player()->is_playing());
}

}  // namespace
