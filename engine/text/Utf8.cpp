/*
 * Converts between UTF-8 bytes and code points and classifies characters for line breaking.
 * Decoding accepts any bytes and marks broken ones, while the length and prefix helpers merely
 * look for bytes that start a character.
 */
#include "engine/text/Utf8.h"

namespace mv {

// Each result carries its byte offset and length, which lets the layout trace lines back to the
// source.
std::vector<CodePoint> utf8_decode(std::string_view s) {
    std::vector<CodePoint> out;
    out.reserve(s.size());
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        char32_t cp = 0;
        uint32_t len = 0;
        if (b0 < 0x80) {
            cp = b0;
            len = 1;
        } else if ((b0 & 0xE0) == 0xC0) {
            // The lead byte gives the length and the top bits, and each following byte adds six
            // more: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
            cp = b0 & 0x1F;
            len = 2;
        } else if ((b0 & 0xF0) == 0xE0) {
            cp = b0 & 0x0F;
            len = 3;
        } else if ((b0 & 0xF8) == 0xF0) {
            cp = b0 & 0x07;
            len = 4;
        }
        // A stray continuation byte leaves len at 0, and a sequence cut off by the end of the text
        // fails the bounds test before any byte past it is read.
        bool ok = len > 0 && i + len <= n;
        for (uint32_t k = 1; ok && k < len; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms, surrogates and out-of-range values are as bad as broken bytes.
        if (ok) {
            static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
            // kMin is indexed by length and holds the smallest value that needs that many bytes,
            // so C0 80, which decodes to 0, is refused.
            if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) ok = false;
        }
        if (!ok) {
            // Just one byte is consumed, so decoding resumes at the very next one. A three-byte
            // character missing its last byte gives two replacement characters.
            out.push_back({0xFFFD, static_cast<uint32_t>(i), 1});
            ++i;
            continue;
        }
        out.push_back({cp, static_cast<uint32_t>(i), len});
        i += len;
    }
    return out;
}

// Picks the shortest form: 0x20AC becomes E2 82 AC. Surrogates and values above 0x10FFFF are not
// checked for here; utf8_decode has already replaced them in laid-out text.
void utf8_append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Counts the bytes that are not continuations, which equals the number of code points in valid
// UTF-8.
size_t utf8_length(std::string_view s) {
    size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

std::string_view utf8_prefix(std::string_view s, size_t n) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Cuts at the lead byte of the character after the last wanted one, so no character is
            // split. For "aéb" and n = 2 the result is the first 3 bytes. It is a view into s, so
            // it lives no longer than s does.
            if (count == n) return s.substr(0, i);
            ++count;
        }
    }
    return s;
}

// Punctuation and the ideographic space fall in these ranges too, so the line breaker checks for
// spaces first and for forbidden punctuation afterwards.
bool is_cjk_char(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FDF)      // radicals
           || (c >= 0x3000 && c <= 0x303F)   // CJK punctuation
           || (c >= 0x3040 && c <= 0x30FF)   // hiragana, katakana
           || (c >= 0x3100 && c <= 0x31FF)   // bopomofo, katakana extensions
           || (c >= 0x3200 && c <= 0x4DBF)   // enclosed, compatibility, ext A
           || (c >= 0x4E00 && c <= 0x9FFF)   // unified ideographs
           || (c >= 0xAC00 && c <= 0xD7AF)   // hangul
           || (c >= 0xF900 && c <= 0xFAFF)   // compatibility ideographs
           || (c >= 0xFE30 && c <= 0xFE4F)   // compatibility forms
           || (c >= 0xFF00 && c <= 0xFFEF)   // fullwidth forms
           || (c >= 0x20000 && c <= 0x3FFFF);
}

// Closing marks, small kana and similar characters that must not start a line. The ASCII ones
// matter after a CJK character or a box, as no break is offered inside Latin words anyway.
bool is_no_break_before(char32_t c) {
    switch (c) {
        case U'、': case U'。': case U'，': case U'．': case U'！': case U'？': case U'：': case U'；':
        case U'」': case U'』': case U'）': case U'】': case U'〉': case U'》': case U'〕': case U'ー':
        case U'ぁ': case U'ぃ': case U'ぅ': case U'ぇ': case U'ぉ': case U'っ': case U'ゃ': case U'ゅ':
        case U'ょ': case U'ァ': case U'ィ': case U'ゥ': case U'ェ': case U'ォ': case U'ッ': case U'ャ':
        case U'ュ': case U'ョ': case U'…': case U'・':
        case U',': case U'.': case U'!': case U'?': case U':': case U';': case U')': case U']': case U'}':
            return true;
        default:
            return false;
    }
}

// Opening marks stay with what follows them, so a line does not end on a bracket.
bool is_no_break_after(char32_t c) {
    switch (c) {
        case U'「': case U'『': case U'（': case U'【': case U'〈': case U'《': case U'〔':
        case U'(': case U'[': case U'{': case U'¿': case U'¡':
            return true;
        default:
            return false;
    }
}

// The ideographic space counts as well, so it also hangs at the end of a line and allows a break
// after it.
bool is_space_char(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

}  // namespace mv
