/*
 * Checks that ConfigFile keeps typed values intact through its text form: single values with
 * format_value and parse_value, whole files with set_value, to_text and parse, and files on disk
 * with save and load. Round trips are judged by same(), which is stricter than ==, so a changed
 * number type or key order fails. Refused calls and skipped lines are counted through
 * ConsoleCapture, so adding or dropping a message breaks those counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Console.h"
#include "engine/io/ConfigFile.h"
#include "tests/engine/io/TempDir.h"

using namespace mv;

namespace {

// Type-exact comparison: the file must not turn 2.0 into 2 or lose key order.
bool same(const Variant& a, const Variant& b) {
    // Must come first: the branches below read b with the accessors of a's type, and an int 2
    // against a float 2.0 has to fail here whatever == would say.
    if (a.type() != b.type()) return false;
    if (a.is_float()) {
        double x = a.as_float(), y = b.as_float();
        // NaN is unequal even to itself, so two NaNs are matched by hand. The sign bit is compared
        // as well because -0.0 == 0.0 is true, and losing the minus would otherwise pass.
        return (std::isnan(x) && std::isnan(y)) || (x == y && std::signbit(x) == std::signbit(y));
    }
    if (a.is_dict()) {
        // Comparing the key lists settles both order and membership, so the lookup in b below
        // can't meet a missing key.
        if (a.as_dict().keys() != b.as_dict().keys()) return false;
        for (const auto& [k, v] : a.as_dict())
            if (!same(v, b.as_dict()[k])) return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!same(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}

}  // namespace

TEST(ConfigFile, ValueTextRoundTripsEveryType) {
    const Variant cases[] = {
        Variant(),
        true,
        false,
        0,
        -42,
        std::numeric_limits<int64_t>::min(),
        std::numeric_limits<int64_t>::max(),
        2.0,
        -0.0,
        0.1,
        1e300,
        5e-324,
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
        "",
        "plain",
        "quote \" backslash \\ newline \n tab \t cr \r bell \a del \x7f",
        "  edge spaces  ",
        "; not a comment = not a key",
        "日本語 ünïcode",
        Vector2(1.5, -0.25),
        Color(1, 0.5, 0, 0.25),
        Array{1, 2.5, "x", Array{}, Dictionary{}},
        Dictionary{{"z", 1}, {"a", Array{true, Variant()}}, {"pos", Vector2(3, 4)}},
    };
    for (const auto& v : cases) {
        std::string text = ConfigFile::format_value(v);
        SCOPED_TRACE(text);
        EXPECT_EQ(text.find('\n'), std::string::npos);  // one line per value
        Variant back;
        ASSERT_TRUE(ConfigFile::parse_value(text, back));
        EXPECT_TRUE(same(back, v)) << back.to_string();
    }
}

TEST(ConfigFile, ParsesHandWrittenValues) {
    struct Case {
        const char* text;
        Variant want;
    };
    const Case cases[] = {
        {"  12  ", 12},
        {"+7", 7},
        {"-3.5", -3.5},
        {"1e3", 1000.0},
        {"99999999999999999999", 1e20},  // too big for int64: kept as a float
        {"\"\\u00e9\\ud83d\\ude00\"", "é\xF0\x9F\x98\x80"},
        {"Vector2( 1 , 2 )", Vector2(1, 2)},
        {"Color(1, 0, 0)", Color(1, 0, 0, 1)},
        {"[1, 2]", Array{1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Variant v;
        ASSERT_TRUE(ConfigFile::parse_value(c.text, v));
        EXPECT_TRUE(same(v, c.want)) << v.to_string();
    }
    const char* bad[] = {"", "abc", "\"unclosed", "\"a\" trailing", "\"bad \\q escape\"", "Vector2(1)",
                         "Vector2(1, 2, 3)", "Color(1, 2)", "Color(a, b, c)", "[1, 2", "1.2.3", "0x10",
                         "\"\\udc00\""};
    for (const char* t : bad) {
        SCOPED_TRACE(t);
        Variant v;
        EXPECT_FALSE(ConfigFile::parse_value(t, v));
    }
}

TEST(ConfigFile, SectionsKeysAndErase) {
    ConfigFile cfg;
    cfg.set_value("video", "fullscreen", true);
    cfg.set_value("audio", "music", -6.0);
    cfg.set_value("video", "scale", 2);
    cfg.set_value("video", "fullscreen", false);  // replaces in place
    EXPECT_EQ(cfg.sections(), (std::vector<std::string>{"video", "audio"}));
    EXPECT_EQ(cfg.section_keys("video"), (std::vector<std::string>{"fullscreen", "scale"}));
    // The fallback is the opposite of the stored value, so false can only come from the store.
    EXPECT_FALSE(cfg.get_value("video", "fullscreen", true).as_bool());
    EXPECT_EQ(cfg.get_value("video", "missing", 5).as_int(), 5);
    EXPECT_EQ(cfg.get_value("nope", "x", "fallback").as_string(), "fallback");
    EXPECT_TRUE(cfg.has_section_key("audio", "music"));
    EXPECT_FALSE(cfg.has_section_key("audio", "fullscreen"));

    cfg.erase_section_key("audio", "music");
    EXPECT_FALSE(cfg.has_section("audio"));  // emptied sections go
    cfg.erase_section_key("nope", "x");       // harmless

    ConsoleCapture cap;
    cfg.set_value("video", "a=b", 1);
    cfg.set_value("bad]name", "k", 1);
    cfg.set_value("video", "", 1);
    // One line for each refused call: '=' would split the key early, ']' would close the header
    // early, and an empty key leaves nothing before the '='.
    EXPECT_EQ(cap.lines().size(), 3u);
    EXPECT_EQ(cfg.section_keys("video").size(), 2u);
}

TEST(ConfigFile, TextRoundTripKeepsOrderAndTypes) {
    ConfigFile cfg;
    cfg.set_value("PUID", "puid", "a1b2-c3d4");
    cfg.set_value("", "top", 1);  // before any header
    cfg.set_value("settings", "volume", 0.75);
    cfg.set_value("settings", "name", "Frog \"King\"\nII");
    cfg.set_value("settings", "tint", Color(0.5, 0.25, 1, 1));
    cfg.set_value("settings", "window", Vector2(1280, 720));
    cfg.set_value("settings", "recent", Array{"a", 2, Dictionary{{"k", Variant()}}});

    ConfigFile back;
    EXPECT_TRUE(back.parse(cfg.to_text()));
    // The unnamed section has no header to mark it, so its keys must be written ahead of [PUID]
    // although they were set second. After parsing it is therefore first in the list.
    EXPECT_EQ(back.sections(), (std::vector<std::string>{"", "PUID", "settings"}));
    for (const auto& s : cfg.sections()) {
        EXPECT_EQ(back.section_keys(s), cfg.section_keys(s));
        for (const auto& k : cfg.section_keys(s)) {
            SCOPED_TRACE(s + "/" + k);
            EXPECT_TRUE(same(back.get_value(s, k), cfg.get_value(s, k)));
        }
    }
    EXPECT_EQ(back.to_text(), cfg.to_text());
}

TEST(ConfigFile, ParseSkipsBadLinesAndComments) {
    const char* text =
        "\xEF\xBB\xBF; written by hand\r\n"
        "# another comment\n"
        "[a]\n"
        "good = 1\n"
        "no equals sign\n"
        "bad = what\n"
        "[unclosed\n"
        "= 3\n"
        "  [ b ]  \n"
        "k=\"v\"\r\n";
    ConfigFile cfg;
    ConsoleCapture cap;
    EXPECT_FALSE(cfg.parse(text));
    // The four are the line without '=', the value what, the unclosed header and the line with an
    // empty key. The byte order mark, the comments and the \r endings print nothing.
    EXPECT_EQ(cap.lines().size(), 4u);
    EXPECT_EQ(cfg.get_value("a", "good").as_int(), 1);
    EXPECT_FALSE(cfg.has_section_key("a", "bad"));
    EXPECT_EQ(cfg.get_value("b", "k").as_string(), "v");
}

class ConfigFileFolders : public mv::test::IoFolders {};

TEST_F(ConfigFileFolders, SaveAndLoadThePlayerIdFile) {
    ConfigFile cfg;
    cfg.set_value("PUID", "puid", "0f3c9a");
    ASSERT_TRUE(cfg.save("puid_info.cfg"));
    EXPECT_EQ(mv::test::read_raw(user / "puid_info.cfg"), "[PUID]\npuid=\"0f3c9a\"\n");

    ConfigFile back;
    ASSERT_TRUE(back.load("user://puid_info.cfg"));
    EXPECT_EQ(back.get_value("PUID", "puid").as_string(), "0f3c9a");
    ConfigFile abs;
    ASSERT_TRUE(abs.load(user / "puid_info.cfg"));
    EXPECT_EQ(abs.get_value("PUID", "puid").as_string(), "0f3c9a");
}

TEST_F(ConfigFileFolders, LoadFailuresKeepContentsAndPrintOneLine) {
    ConfigFile cfg;
    cfg.set_value("s", "k", 1);
    // In the last path a/.. cancels out and the second .. climbs above the user folder.
    const char* paths[] = {"missing.cfg", "../escape.cfg", "user://a/../../b.cfg"};
    for (const char* p : paths) {
        SCOPED_TRACE(p);
        ConsoleCapture cap;
        EXPECT_FALSE(cfg.load(p));
        EXPECT_EQ(cap.lines().size(), 1u);
        // A failed load must leave the old values in place, so they can't be cleared before the
        // file is known to be readable.
        EXPECT_EQ(cfg.get_value("s", "k").as_int(), 1);
    }
    ConsoleCapture cap;
    EXPECT_FALSE(cfg.save("../escape.cfg"));
    EXPECT_EQ(cap.lines().size(), 1u);
}
