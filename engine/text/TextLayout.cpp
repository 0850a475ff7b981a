/*
 * Turns UTF-8 text into positioned lines of runs, each run using a single font or standing for one
 * inline box. parse() flattens the text into items that remember their source bytes, layout_text()
 * splits these at newlines, and Breaker wraps each paragraph and emits its lines. Alignment comes
 * last, because it needs the width of the widest line. Character indices count items other than
 * newlines, and the rasteriser relies on the same count to show a prefix.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>

#include "engine/text/Utf8.h"

namespace mv {

namespace {

// One unit of the text flow. A box has a non-negative box index and cp 0, so code tests box before
// trusting cp; byte and len locate the item in the source.
struct Item {
    char32_t cp = 0;
    uint32_t byte = 0;
    uint32_t len = 0;
    int box = -1;
    uint8_t font = 0;
};

// Characters that take the font of what precedes them, so a space or an accent
// between two CJK characters does not split the run.
bool is_neutral(char32_t c) {
    return c == U' ' || (c >= 0x300 && c <= 0x36F) || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F);
}

std::vector<Item> parse(std::string_view text, FontWeight weight, const std::vector<InlineBox>* boxes) {
    std::vector<Item> items;
    auto cps = utf8_decode(text);
    items.reserve(cps.size());
    Fonts& fonts = Fonts::get();
    uint32_t skip_until = 0;
    for (const auto& c : cps) {
        // Still inside a marker already replaced by a box.
        if (c.byte < skip_until) continue;
        if (boxes) {
            int best = -1;
            size_t best_len = 0;
            const std::string_view rest = text.substr(c.byte);
            for (size_t b = 0; b < boxes->size(); ++b) {
                const std::string& m = (*boxes)[b].marker;
                // The longest matching marker wins, so with markers "[a" and "[a]" the text "[a]"
                // becomes the second box whole. Among equal lengths the first stays, and empty
                // markers never match.
                if (!m.empty() && m.size() > best_len && rest.substr(0, m.size()) == m) {
                    best = static_cast<int>(b);
                    best_len = m.size();
                }
            }
            if (best >= 0) {
                items.push_back({0, c.byte, static_cast<uint32_t>(best_len), best, 0});
                skip_until = c.byte + static_cast<uint32_t>(best_len);
                continue;
            }
        }
        char32_t cp = c.cp;
        // Carriage returns and other control characters produce no item, so they take no width and
        // no character index; a tab becomes a single space.
        if (cp == U'\r') continue;
        if (cp == U'\t') cp = U' ';
        if (cp < 0x20 && cp != U'\n') continue;
        Item it{cp, c.byte, c.len, -1, 0};
        if (cp == U'\n') {
            it.font = 0;
        } else if (is_neutral(cp)) {
            // At the start of the text, after a box or after a newline there is no font to
            // inherit, so the first one is used.
            it.font = (!items.empty() && items.back().box < 0 && items.back().cp != U'\n') ? items.back().font : 0;
        } else {
            it.font = fonts.font_for(weight, cp);
        }
        items.push_back(it);
    }
    return items;
}

// Wraps one paragraph at a time and appends the lines to out_. It holds references to the layout
// and items, so both must outlive it.
class Breaker {
public:
    Breaker(TextLayout& out, const std::vector<Item>& items, int wrap, const std::vector<InlineBox>* boxes)
        : out_(out), items_(items), wrap_(wrap), boxes_(boxes) {}

    // Fills lines greedily, segment by segment, over the items from s up to but not including e.
    // char_index runs on across paragraphs.
    void paragraph(size_t s, size_t e, uint32_t para_byte, uint32_t& char_index) {
        if (s == e) {
            // An empty paragraph still yields a line, so blank lines keep their height.
            TextLine empty;
            empty.begin = empty.end = para_byte;
            out_.lines.push_back(std::move(empty));
            return;
        }
        // Segments end where a line may break.
        std::vector<size_t> cuts{s};
        for (size_t i = s + 1; i < e; ++i)
            if (can_break_before(i)) cuts.push_back(i);
        cuts.push_back(e);

        size_t line_s = s, line_e = s;
        int line_w = 0;  // including trailing spaces
        for (size_t k = 0; k + 1 < cuts.size(); ++k) {
            const size_t seg_s = cuts[k], seg_e = cuts[k + 1];
            // Trailing spaces are left out of the fit test but counted in line_w. With wrap 100,
            // "hello " at 45 and "world " at 55 fill the line exactly, and a following word of 30
            // starts a new one.
            const int seg_trim = measure(seg_s, trim_end(seg_s, seg_e));
            if (wrap_ > 0 && line_e > line_s && line_w + seg_trim > wrap_) {
                emit(line_s, line_e, char_index);
                line_s = line_e = seg_s;
                line_w = 0;
            }
            if (wrap_ > 0 && line_e == line_s && seg_trim > wrap_) {
                // A word wider than the line: cut it between characters.
                for (size_t i = seg_s; i < seg_e; ++i) {
                    const int w = measure(i, i + 1);
                    const bool space = items_[i].box < 0 && is_space_char(items_[i].cp);
                    // A line takes at least one character even if that alone is too wide,
                    // otherwise the loop would emit empty lines. With wrap 25 and four characters
                    // of 10 each, the word splits two and two. Spaces never start a new line here.
                    if (line_e > line_s && !space && line_w + w > wrap_) {
                        emit(line_s, line_e, char_index);
                        line_s = line_e = i;
                        line_w = 0;
                    }
                    line_e = i + 1;
                    line_w += w;
                }
                // What is left of the cut word stays open, so the next segment may join it on the
                // same line.
                continue;
            }
            line_e = seg_e;
            line_w += measure(seg_s, seg_e);
        }
        emit(line_s, line_e, char_index);
    }

private:
    bool is_cjk_or_box(size_t i) const { return items_[i].box >= 0 || is_cjk_char(items_[i].cp); }
    bool is_space(size_t i) const { return items_[i].box < 0 && is_space_char(items_[i].cp); }

    // Looks at the item before i, so i must not be the paragraph's first. After a space a break is
    // always allowed; otherwise one neighbour must be CJK or a box, and punctuation can still
    // forbid it.
    bool can_break_before(size_t i) const {
        if (is_space(i)) return false;  // spaces hang at the end of the line
        if (is_space(i - 1)) return true;
        if (!is_cjk_or_box(i) && !is_cjk_or_box(i - 1)) return false;
        if (items_[i].box < 0 && is_no_break_before(items_[i].cp)) return false;
        if (items_[i - 1].box < 0 && is_no_break_after(items_[i - 1].cp)) return false;
        return true;
    }

    size_t trim_end(size_t s, size_t e) const {
        while (e > s && is_space(e - 1)) --e;
        return e;
    }

    // Runs of one font (or one box) between s and e.
    template <class F>
    void for_runs(size_t s, size_t e, F&& fn) const {
        size_t i = s;
        while (i < e) {
            size_t j = i + 1;
            if (items_[i].box < 0)
                while (j < e && items_[j].box < 0 && items_[j].font == items_[i].font) ++j;
            fn(i, j);
            i = j;
        }
    }

    // Rebuilt from the items rather than cut from the source, so dropped and replaced characters
    // match what was measured.
    std::string run_text(size_t s, size_t e) const {
        std::string t;
        for (size_t i = s; i < e; ++i) utf8_append(t, items_[i].cp);
        return t;
    }

    int run_width(size_t s, size_t e) const {
        // A box index exists only if parse() was given boxes, so boxes_ is not null here. Negative
        // widths count as 0.
        if (items_[s].box >= 0) return std::max(0, (*boxes_)[static_cast<size_t>(items_[s].box)].width);
        return Fonts::get().width_in(out_.style.weight, items_[s].font, out_.style.size, run_text(s, e));
    }

    int measure(size_t s, size_t e) const {
        int w = 0;
        for_runs(s, e, [&](size_t a, size_t b) { w += run_width(a, b); });
        return w;
    }

    // Builds runs only up to the last non-space item, which keeps hanging spaces out of the width
    // and the alignment. The byte range and character count still cover them.
    void emit(size_t s, size_t e, uint32_t& char_index) {
        TextLine line;
        const size_t te = trim_end(s, e);
        int x = 0;
        uint32_t ci = char_index;
        for_runs(s, te, [&](size_t a, size_t b) {
            TextRun r;
            r.box = items_[a].box;
            r.font = items_[a].font;
            if (r.box < 0) r.text = run_text(a, b);
            r.x = x;
            r.width = run_width(a, b);
            // For "ab " followed by "cd" on the next line, the second line's run starts at 3,
            // because the hanging space was counted.
            r.first_char = ci;
            r.chars = static_cast<uint32_t>(b - a);
            ci += r.chars;
            x += r.width;
            line.runs.push_back(std::move(r));
        });
        line.width = x;
        if (e > s) {
            line.begin = items_[s].byte;
            line.end = items_[e - 1].byte + items_[e - 1].len;
        }
        char_index += static_cast<uint32_t>(e - s);  // hanging spaces still count
        out_.lines.push_back(std::move(line));
    }

    TextLayout& out_;
    const std::vector<Item>& items_;
    int wrap_;
    const std::vector<InlineBox>* boxes_;
};

}  // namespace

// Empty text returns with metrics but no lines and zero height.
TextLayout layout_text(std::string_view utf8, const TextStyle& style, int wrap_width, TextAlign align,
                       const std::vector<InlineBox>* boxes) {
    TextLayout out;
    out.style = style;
    out.style.size = Fonts::clamp_size(style.size);
    out.metrics = Fonts::get().metrics(out.style.weight, out.style.size);
    if (utf8.empty()) return out;
    if (boxes && boxes->empty()) boxes = nullptr;
    const std::vector<Item> items = parse(utf8, out.style.weight, boxes);
    Breaker breaker(out, items, wrap_width, boxes);
    uint32_t chars = 0;
    size_t start = 0;
    uint32_t para_byte = 0;
    // Runs one step past the end so the last paragraph is flushed as well. A trailing newline
    // therefore gives an extra empty line: "a\n" makes two.
    for (size_t i = 0; i <= items.size(); ++i) {
        if (i == items.size() || (items[i].box < 0 && items[i].cp == U'\n')) {
            breaker.paragraph(start, i, para_byte, chars);
            start = i + 1;
            // The next paragraph starts one byte after the newline; an empty line uses this as its
            // source position.
            if (i < items.size()) para_byte = items[i].byte + 1;
        }
    }
    out.total_chars = chars;
    for (const auto& l : out.lines) out.width = std::max(out.width, l.width);
    for (auto& l : out.lines) {
        // Aligned within the widest line, not the wrap width. If that is 100 wide, a line of 61
        // starts at 19 when centred and at 39 when right-aligned.
        if (align == TextAlign::Center) l.x = (out.width - l.width) / 2;
        else if (align == TextAlign::Right) l.x = out.width - l.width;
    }
    out.height = static_cast<int>(out.lines.size()) * out.metrics.line_height;
    return out;
}

Vector2 measure_text(std::string_view utf8, const TextStyle& style, int wrap_width) {
    const TextLayout l = layout_text(utf8, style, wrap_width);
    return {static_cast<double>(l.width), static_cast<double>(l.height)};
}

std::vector<std::string> layout_line_texts(const TextLayout& layout) {
    std::vector<std::string> out;
    for (const auto& l : layout.lines) {
        std::string s;
        for (const auto& r : l.runs) s += r.box >= 0 ? std::string("[]") : r.text;
        out.push_back(std::move(s));
    }
    return out;
}

// Uses the byte range stored in each line. Hanging spaces are kept, so "ab cd" broken after the
// space gives "ab \ncd"; original newlines lie outside the ranges and come back through the join.
std::string layout_break_source(const TextLayout& layout, std::string_view source) {
    std::string out;
    out.reserve(source.size() + layout.lines.size());
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        if (i > 0) out += '\n';
        const TextLine& l = layout.lines[i];
        if (l.end > l.begin && l.end <= source.size()) out.append(source.substr(l.begin, l.end - l.begin));
    }
    return out;
}

}  // namespace mv
