// Line breaking, font fallback and the rendered-text cache.
#include <gtest/gtest.h>

#include "engine/text/Fonts.h"
#include "engine/text/TextCache.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextRaster.h"
#include "engine/text/Utf8.h"

using namespace mv;

namespace {

// Wrap widths and expected positions are built from this measurement instead of fixed pixel
// counts, so the tests don't depend on the exact glyph widths of the fonts. The cast drops any
// fraction.
int width_of(const std::string& s, int size = 16) { return static_cast<int>(measure_text(s, {size}).x); }

}  // namespace

TEST(TextUtf8, DecodesAndReplacesBrokenBytes) {
    const auto cps = utf8_decode("a\xC3\xA9\xE6\xB9\xBF\xF0\x9F\x90\xB8");  // a é 湿 🐸
    ASSERT_EQ(cps.size(), 4u);
    EXPECT_EQ(cps[1].cp, U'é');
    EXPECT_EQ(cps[2].cp, U'湿');
    EXPECT_EQ(cps[3].cp, char32_t(0x1F438));
    // `byte` is the offset in the source string, not the character index: 1 + 2 + 3 bytes come
    // before the fourth character.
    EXPECT_EQ(cps[3].byte, 6u);

    // Truncated sequence, lone continuation, overlong '/', encoded surrogate.
    for (const char* bad : {"\xE6\xB9", "\x80", "\xC0\xAF", "\xED\xA0\x80"}) {
        // The value of each decoded character is checked, while the number of replacements per
        // broken sequence is left open.
        for (const auto& c : utf8_decode(bad)) EXPECT_EQ(c.cp, char32_t(0xFFFD)) << bad;
    }
    // Lengths count characters, not bytes: the two characters kept here take three bytes, and the
    // five in the next check take fifteen.
    EXPECT_EQ(utf8_prefix("Ação", 2), "Aç");
    EXPECT_EQ(utf8_length("湿地を守る"), 5u);
}

TEST(TextFonts, EachScriptGoesToAFontThatHasIt) {
    Fonts& f = Fonts::get();
    ASSERT_TRUE(f.available()) << "DejaVu Sans missing";
    // font_for() returns an index into this chain, and the checks below expect index 1, so a
    // fallback font has to be there.
    ASSERT_GE(f.chain_size(FontWeight::Regular), 2u);
    EXPECT_EQ(f.font_for(FontWeight::Regular, U'a'), 0);
    EXPECT_EQ(f.font_for(FontWeight::Regular, U'ç'), 0);
    EXPECT_EQ(f.font_for(FontWeight::Regular, U'湿'), 1);
    EXPECT_EQ(f.font_for(FontWeight::Regular, U'を'), 1);
    EXPECT_EQ(f.font_for(FontWeight::Bold, U'蛙'), 1);
    const FontMetrics m = f.metrics(FontWeight::Regular, 16);
    EXPECT_GT(m.ascent, 0);
    // The line height may be larger than ascent plus descent, since a font can ask for a gap
    // between lines. Layout heights are counted in line_height.
    EXPECT_GE(m.line_height, m.ascent + m.descent);
}

TEST(TextLayout, MixedScriptsSplitIntoRunsPerFont) {
    const TextLayout l = layout_text("Miravel 青蛙 ok", {16});
    ASSERT_EQ(l.lines.size(), 1u);
    const auto& runs = l.lines[0].runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "Miravel ");
    EXPECT_EQ(runs[0].font, 0);
    EXPECT_EQ(runs[1].text, "青蛙 ");  // the space keeps the font before it
    EXPECT_EQ(runs[1].font, 1);
    EXPECT_EQ(runs[2].text, "ok");
    // Runs join without a gap, each starting where the one before ends, and the line is as wide as
    // the end of its last run.
    EXPECT_EQ(runs[2].x, runs[1].x + runs[1].width);
    EXPECT_EQ(l.lines[0].width, runs[2].x + runs[2].width);
}

TEST(TextLayout, WrapsAtSpacesAndKeepsExplicitNewlines) {
    const std::string text = "save the frogs of the marsh";
    // The two spare pixels let the first three words fit, but not the next word.
    const int wrap = width_of("save the frogs") + 2;
    const TextLayout l = layout_text(text, {16}, wrap);
    const auto lines = layout_line_texts(l);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "save the frogs");  // the hanging space is not drawn
    EXPECT_EQ(lines[1], "of the marsh");
    for (const auto& line : l.lines) EXPECT_LE(line.width, wrap);
    EXPECT_EQ(l.height, 2 * l.metrics.line_height);

    // The empty line between two newlines is kept as a line of its own, so the text after it stays
    // on the third row.
    const auto nl = layout_line_texts(layout_text("one\n\nthree", {16}));
    EXPECT_EQ(nl, (std::vector<std::string>{"one", "", "three"}));
    // No wrap width: one line however long.
    EXPECT_EQ(layout_text(text, {16}).lines.size(), 1u);
}

TEST(TextLayout, CjkBreaksBetweenAnyCharacters) {
    const std::string text = "青蛙湿地を守る青蛙湿地";
    // Four characters of this width fit on a line, with one pixel to spare. The eleven characters
    // then need at least three lines, for instance 4 + 4 + 3.
    const int one = width_of("青");
    const TextLayout l = layout_text(text, {16}, one * 4 + 1);
    const auto lines = layout_line_texts(l);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "青蛙湿地");
    std::string joined;
    for (const auto& s : lines) joined += s;
    EXPECT_EQ(joined, text);  // nothing lost or doubled at the breaks
}

TEST(TextLayout, ClosingPunctuationDoesNotStartALine) {
    const int one = width_of("青");
    // "地。" must stay together: the break goes before "地" instead.
    const auto lines = layout_line_texts(layout_text("青蛙湿地。守る", {16}, one * 4 + 1));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "青蛙湿");
    // rfind with position 0 can match only at the start, so this asks whether the second line
    // begins with these two characters.
    EXPECT_EQ(lines[1].rfind("地。", 0), 0u);
}

TEST(TextLayout, LongWordIsCutBetweenLetters) {
    // The wrap width holds the word once. With no space to break at, each line takes one whole
    // repetition. "ö" is two bytes long, so the cut has to go by characters.
    const int wrap = width_of("Frösche") + 1;
    const TextLayout l = layout_text("FröscheFröscheFrösche", {16}, wrap);
    ASSERT_EQ(l.lines.size(), 3u);
    for (const auto& line : l.lines) EXPECT_LE(line.width, wrap);
}

TEST(TextLayout, InlineBoxesTakeTheirWidthAndCountOneCharacter) {
    // Each box names the marker it replaces in the text, then gives its width and height in
    // pixels. The wrap width of 0 passed below means no wrapping.
    std::vector<InlineBox> boxes{{"/RP/", 20, 16}, {"/PO/", 12, 12}};
    const TextLayout l = layout_text("Cost 5/RP/ and /PO/", {16}, 0, TextAlign::Left, &boxes);
    ASSERT_EQ(l.lines.size(), 1u);
    int seen = 0;
    for (const auto& r : l.lines[0].runs) {
        // A run with a negative `box` is plain text; otherwise `box` is the index into the vector
        // passed to layout_text.
        if (r.box < 0) continue;
        ++seen;
        EXPECT_EQ(r.width, boxes[static_cast<size_t>(r.box)].width);
        EXPECT_EQ(r.chars, 1u);
    }
    EXPECT_EQ(seen, 2);
    // That is 6 + 1 + 5 + 1 = 13 characters, although the source string has 19, because each
    // four-character marker counts as one.
    EXPECT_EQ(l.total_chars, utf8_length("Cost 5") + 1 + utf8_length(" and ") + 1);
    // Measured directly: a measured string on its own loses its trailing space.
    const int gap = Fonts::get().width_in(FontWeight::Regular, 0, 16, " and ");
    EXPECT_EQ(l.lines[0].width, width_of("Cost 5") + 20 + gap + 12);
}

TEST(TextLayout, AlignmentOffsetsShortLines) {
    // Without a wrap width the block is as wide as its longest line. That line therefore starts at
    // 0 and only the short one is shifted.
    const TextLayout l = layout_text("wide line here\nab", {16}, 0, TextAlign::Right);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(l.lines[0].x, 0);
    EXPECT_EQ(l.lines[1].x + l.lines[1].width, l.width);
    const TextLayout c = layout_text("wide line here\nab", {16}, 0, TextAlign::Center);
    // The tolerance of one pixel allows for an odd remainder, which cannot be split evenly.
    EXPECT_NEAR(c.lines[1].x, (c.width - c.lines[1].width) / 2, 1);
}

TEST(TextRaster, TypingPrefixLightsFewerPixels) {
    const TextLayout l = layout_text("Marécage 湿地", {20});
    // Counts pixels that are more than half opaque, so the faint edges of smoothed glyphs don't
    // add to the number.
    auto lit = [](const Image& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += img.get_pixel(x, y).a > 0.5 ? 1 : 0;
        return n;
    };
    const Image all = rasterize_text(l);
    ASSERT_EQ(all.width(), l.width);
    ASSERT_EQ(all.height(), l.height);
    const int full = lit(all);
    // The prefix is counted in characters: 4 of the 11 here, "Maré", with the accented letter as
    // one.
    const int half = lit(rasterize_text(l, 4));
    EXPECT_GT(full, 100);
    EXPECT_GT(half, 10);
    EXPECT_LT(half, full / 2);
    // A prefix of zero still gives a picture, only with nothing lit, while an empty text gives an
    // empty image.
    EXPECT_EQ(lit(rasterize_text(l, 0)), 0);
    EXPECT_TRUE(rasterize_text(layout_text("", {16})).empty());
}

class TextCacheTest : public ::testing::Test {
protected:
    // The cache is one object shared by the whole process, so each test starts from an empty,
    // enabled cache with room for 1024 entries and 64 MiB. TearDown runs the same steps, so a test
    // that lowers the limits or switches the cache off does not affect later ones.
    void SetUp() override {
        TextCache::get().clear();
        TextCache::get().set_enabled(true);
        TextCache::get().set_limits(1024, 64u << 20);
    }
    void TearDown() override { SetUp(); }
    static RenderedText render(const std::string& s, int size = 16) {
        TextRequest r;
        r.text = s;
        r.style.size = size;
        return TextCache::get().render(r);
    }
};

TEST_F(TextCacheTest, SameRequestGivesTheSameTexture) {
    const auto a = render("Añadir");
    const auto b = render("Añadir");
    ASSERT_TRUE(a.texture);
    // `a` and `b` keep their textures alive, so equal addresses mean one shared texture and not a
    // new one at a reused address.
    EXPECT_EQ(a.texture.get(), b.texture.get());
    EXPECT_NE(render("Añadir", 18).texture.get(), a.texture.get());
    EXPECT_NE(render("Añadir!").texture.get(), a.texture.get());
    EXPECT_GE(TextCache::get().hits(), 1u);
}

TEST_F(TextCacheTest, EvictsLeastRecentlyUsedWithinBounds) {
    TextCache::get().set_limits(3, 64u << 20);
    const auto a = render("a1");
    render("a2");
    render("a3");
    render("a1");  // a1 is now the most recent
    render("a4");  // evicts a2
    EXPECT_LE(TextCache::get().size(), 3u);
    EXPECT_EQ(render("a1").texture.get(), a.texture.get());
    // The counter is compared with its value just before, as the renders above have already added
    // misses. Exactly one more shows that a2 was the entry dropped.
    const uint64_t misses = TextCache::get().misses();
    render("a2");
    EXPECT_EQ(TextCache::get().misses(), misses + 1);

    // A byte bound far below one texture still keeps the newest entry.
    TextCache::get().set_limits(100, 1);
    EXPECT_TRUE(render("Frösche").texture);
    EXPECT_EQ(TextCache::get().size(), 1u);
}

TEST_F(TextCacheTest, TypingALineKeepsOnlyItsLatestPrefixes) {
    const std::string line = "The reeds are taller than last spring, and the frogs have noticed.";
    TextRequest r;
    r.text = line;
    r.style.size = 24;
    // Weak pointers watch the textures without keeping them alive, so an expired one means that
    // the cache has let go of it too.
    std::vector<std::weak_ptr<Texture>> typed;
    // The line is plain ASCII, so its size in bytes is also its number of characters. `t` goes out
    // of scope on each turn and leaves the cache as the owner.
    for (uint32_t n = 1; n <= line.size(); ++n) {
        r.visible_chars = n;
        const RenderedText t = TextCache::get().render(r);
        ASSERT_TRUE(t.texture);
        typed.push_back(t.texture);
        // Each frame of the effect draws the same prefix again: served, not rasterised anew.
        EXPECT_EQ(TextCache::get().render(r).texture.get(), t.texture.get());
    }
    // The line's layout is the only entry; of all the prefixes only the last few pictures live.
    EXPECT_EQ(TextCache::get().size(), 1u);
    // The prefix pictures are not counted in bytes(), nor does the layout entry add to it.
    EXPECT_EQ(TextCache::get().bytes(), 0u);
    size_t alive = 0;
    for (const auto& w : typed) alive += !w.expired();
    EXPECT_LE(alive, 4u);
    EXPECT_FALSE(typed.back().expired());
    // The whole line, once typed, is cached as any other text.
    r.visible_chars = kAllCharacters;
    // The finished line gets a texture separate from that of its last prefix. Below, that prefix
    // expires on clear() although `whole` still holds its own.
    const auto whole = TextCache::get().render(r);
    EXPECT_EQ(TextCache::get().render(r).texture.get(), whole.texture.get());
    TextCache::get().clear();
    EXPECT_TRUE(typed.back().expired());
}

TEST_F(TextCacheTest, DisabledCacheRendersAnew) {
    TextCache::get().set_enabled(false);
    const auto a = render("Ação");
    const auto b = render("Ação");
    ASSERT_TRUE(a.texture && b.texture);
    EXPECT_NE(a.texture.get(), b.texture.get());
    EXPECT_EQ(TextCache::get().size(), 0u);
}

TEST_F(TextCacheTest, BlankTextHasALayoutButNoTexture) {
    const auto r = render("   ");
    // Callers have to test the texture before they draw: text made of spaces has a layout but
    // nothing to show.
    ASSERT_TRUE(r.layout);
    EXPECT_FALSE(r.texture);
    EXPECT_FALSE(render("").texture);
}

TEST(TextLayout, BreakSourceReLaysOutWithTheSameBreaks) {
    const std::string text = "Save the frogs of the marsh, 青蛙湿地を守るために池を増やしましょう。";
    const TextLayout small = layout_text(text, {16}, 150);
    ASSERT_GT(small.lines.size(), 2u);
    // An unwrapped layout breaks only at newlines, so the cut text must carry the chosen breaks
    // itself. Equal character counts let a typing prefix of a given length fit both layouts.
    const std::string cut = layout_break_source(small, text);
    // Twice as big and unwrapped: the same lines, the same character count.
    const TextLayout big = layout_text(cut, {32});
    EXPECT_EQ(layout_line_texts(big), layout_line_texts(small));
    EXPECT_EQ(big.total_chars, small.total_chars);
}
