// UTF-8 decoding and the character classes line breaking needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mv {

struct CodePoint {
    char32_t cp;
    uint32_t byte;  // offset of its first byte in the source string
    uint32_t len;   // bytes it takes in the source
};

// Bad sequences decode as U+FFFD, one per offending byte, so nothing is dropped silently.
std::vector<CodePoint> utf8_decode(std::string_view s);
void utf8_append(std::string& out, char32_t cp);
size_t utf8_length(std::string_view s);  // code points
// The first `n` code points of `s`.
std::string_view utf8_prefix(std::string_view s, size_t n);

// Ideographs, kana, hangul and fullwidth forms: a line may break before or after any of them.
bool is_cjk_char(char32_t c);
// Closing punctuation that must not start a line (、。」！ ...).
bool is_no_break_before(char32_t c);
// Opening brackets that must not end a line (「（ ...).
bool is_no_break_after(char32_t c);
// Breakable spaces (not the no-break space).
bool is_space_char(char32_t c);

}  // namespace mv
