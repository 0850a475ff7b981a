// Breaks text into lines and font runs: explicit newlines, word wrapping at spaces,
// and CJK, which may break between any two characters (except before closing
// punctuation). Inline boxes stand for pictures placed in the text flow.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Variant.h"
#include "engine/text/Fonts.h"

namespace mv {

struct TextStyle {
    int size = 16;
    FontWeight weight = FontWeight::Regular;
    bool operator==(const TextStyle& o) const { return size == o.size && weight == o.weight; }
};

enum class TextAlign : uint8_t { Left, Center, Right };

// A picture in the text flow: every occurrence of `marker` becomes a width x height box.
struct InlineBox {
    std::string marker;
    int width = 0;
    int height = 0;
};

struct TextRun {
    std::string text;        // UTF-8; empty for a box
    int font = 0;            // index in the font chain
    int box = -1;            // index into the boxes given to layout_text, or -1
    int x = 0;               // from the line's left edge
    int width = 0;
    uint32_t first_char = 0; // visible-character index of its first character
    uint32_t chars = 0;      // visible characters in the run (a box counts one)
};

struct TextLine {
    std::vector<TextRun> runs;
    int x = 0;      // alignment offset inside the layout's width
    int width = 0;  // without trailing spaces
    uint32_t begin = 0;  // bytes of the source this line came from (hanging spaces included)
    uint32_t end = 0;
};

struct TextLayout {
    std::vector<TextLine> lines;
    TextStyle style;
    FontMetrics metrics;
    int width = 0;   // widest line
    int height = 0;  // lines * line height
    uint32_t total_chars = 0;
    int line_top(size_t line) const { return static_cast<int>(line) * metrics.line_height; }
};

// wrap_width <= 0 keeps each paragraph on one line.
TextLayout layout_text(std::string_view utf8, const TextStyle& style, int wrap_width = 0,
                       TextAlign align = TextAlign::Left, const std::vector<InlineBox>* boxes = nullptr);
Vector2 measure_text(std::string_view utf8, const TextStyle& style, int wrap_width = 0);
// The laid-out lines as strings (tests and debugging).
std::vector<std::string> layout_line_texts(const TextLayout& layout);
// The source cut where the layout broke it, joined by newlines: laid out unwrapped at
// another size it breaks in the same places (sharp text on scaled controls).
std::string layout_break_source(const TextLayout& layout, std::string_view source);

}  // namespace mv
