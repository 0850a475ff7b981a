// System name override, locale language, web addresses, window helpers.
#include <gtest/gtest.h>

#include <SDL.h>

#include <ostream>

#include "engine/core/Console.h"
#include "engine/platform/OS.h"
#include "engine/platform/Window.h"

namespace mv {
namespace {

// The override is static state that get_name reports and is_mobile follows. The first checks need
// a Linux host with no override in force, and the last ones put the real name back, because a
// later test in the same process would otherwise still run as iOS.
TEST(PlatformOS, NameOverrideForOtherPlatforms) {
    EXPECT_EQ(OS::get_name(), "Linux");
    EXPECT_FALSE(OS::is_mobile());
    for (const char* name : {"Android", "iOS", "NX"}) {
        OS::set_name_override(name);
        EXPECT_EQ(OS::get_name(), name);
    }
    // The loop leaves its last name, NX, in force, so this check is about NX and not about the
    // host.
    EXPECT_FALSE(OS::is_mobile());  // NX is not a phone
    OS::set_name_override("iOS");
    EXPECT_TRUE(OS::is_mobile());
    OS::set_name_override("");
    EXPECT_EQ(OS::get_name(), "Linux");
}

// Each result is two lower-case letters or nothing: FR_fr gives fr, while C, POSIX and the single
// letter e name no language.
TEST(PlatformOS, LanguageFromLocaleText) {
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "de"}, {"pt-BR", "pt"}, {"ja", "ja"}, {"FR_fr", "fr"}, {"zh_CN.GB2312", "zh"},
        {"C", ""},             {"POSIX", ""},   {"", ""},     {"C.UTF-8", ""}, {"e", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(OS::language_from_locale(in), out) << in;
    // The test does not set the locale of the machine, so only the length can be checked. Two
    // letters are expected even under a C locale, for which language_from_locale gives nothing.
    std::string lang = OS::get_locale_language();
    EXPECT_EQ(lang.size(), 2u);
}

// Puts a recorder in place of the real launcher, so shell_open starts no program and the tests can
// read the argument lists it would have run.
class PlatformUrl : public ::testing::Test {
protected:
    void SetUp() override {
        OS::set_url_launcher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
    }
    // The launcher is static and its lambda holds a pointer to this fixture, so it must be removed
    // before the fixture is destroyed, or a later launch would write into a dead object.
    void TearDown() override { OS::set_url_launcher(nullptr); }
    std::vector<std::vector<std::string>> launched;
};

// The table fixes the rule: http or https in either case, then a host that is not empty and does
// not start with a hyphen, and no space, double quote, backtick or line break anywhere.
TEST_F(PlatformUrl, OnlyWebAddressesAreOpened) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/beta?x=1&y=2#top", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/Path", true},
        {"https://example.org/a;b", true},  // never reaches a shell, so ';' is just a character
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"; rm -rf ~", false},
        {"https://example.org/; rm -rf ~", false},
        {"https://example.org/\"quoted\"", false},
        {"https://example.org/$(reboot)", true},  // harmless as one argument
        {"https://example.org/`id`", false},
        {"https://", false},
        {"https:///nohost", false},
        {"https://-oProxyCommand=x", false},
        {"https://example.org/\nsecond", false},
        {"", false},
    };
    for (const auto& [url, ok] : cases) EXPECT_EQ(OS::is_openable_url(url), ok) << url;
}

// The address holds an ampersand, which a shell would take as the end of a command. It must arrive
// as one element of the list, with nothing quoted or cut.
TEST_F(PlatformUrl, LauncherGetsTheArgumentListUnchanged) {
    const std::string url = "https://example.org/beta?lang=fr&from=title";
    EXPECT_TRUE(OS::shell_open(url));
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", url}));
}

// The first address fails by its scheme and the second by its spaces, since a semicolon alone is
// accepted. Each refusal prints one line, hence two.
TEST_F(PlatformUrl, RefusedAddressesPrintALineAndLaunchNothing) {
    ConsoleCapture cap;
    EXPECT_FALSE(OS::shell_open("file:///home"));
    EXPECT_FALSE(OS::shell_open("https://x.org/; rm -rf /"));
    EXPECT_TRUE(launched.empty());
    EXPECT_EQ(cap.lines().size(), 2u);
    EXPECT_TRUE(cap.contains("open url: refused file:///home"));
}

// With a null window the setters return quietly and the getters give a zero size, false and an
// empty title.
TEST(PlatformWindow, WithoutAWindowNothingHappens) {
    Window::set_size(nullptr, 1280, 720);
    Window::set_fullscreen(nullptr, true);
    Window::center(nullptr);
    Window::set_title(nullptr, "x");
    EXPECT_EQ(Window::get_size(nullptr), Vector2());
    EXPECT_FALSE(Window::is_fullscreen(nullptr));
    EXPECT_EQ(Window::get_title(nullptr), "");
}

TEST(PlatformWindow, SizesTitleAndSizeNotice) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    SDL_Window* w = SDL_CreateWindow("t", 0, 0, 640, 360, SDL_WINDOW_HIDDEN);
    if (!w) {
        // The video subsystem did start, so it has to be shut down on this way out too.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << SDL_GetError();
    }
    for (const auto& s : Window::kSizes) {
        Window::set_size(w, s[0], s[1]);
        EXPECT_EQ(Window::get_size(w), Vector2(s[0], s[1]));
    }
    {
        ConsoleCapture cap;
        Window::set_size(w, 0, 720);
        EXPECT_TRUE(cap.contains("window: bad size"));
        // A refused size leaves the window as it was. 960 x 540 is what the loop set last, so this
        // check depends on the order of kSizes.
        EXPECT_EQ(Window::get_size(w), Vector2(960, 540));
    }
    Window::set_title(w, "Miravel");
    EXPECT_EQ(Window::get_title(w), "Miravel");
    Window::center(w);

    Object listener;
    std::vector<std::pair<int, int>> sizes;
    Window::size_changed.connect(&listener, [&](int x, int y) { sizes.push_back({x, y}); });
    // The event is filled in by hand and passed straight to handle_event, so the notice does not
    // depend on an event loop or a window manager.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 1920;
    e.window.data2 = 1080;
    Window::handle_event(e);
    // The event still carries 1920 and 1080, so if a move were taken for a resize, a second pair
    // would appear in the list.
    e.window.event = SDL_WINDOWEVENT_MOVED;
    Window::handle_event(e);
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{1920, 1080}}));

    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace mv
