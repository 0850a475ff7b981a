/*
 * Keeps settings as named sections of typed values and reads and writes them as lines of key=value
 * under [section] headers. load finds the file and hands its text to parse, which fills sections_
 * through parse_value; save does the reverse through to_text and format_value. The two value
 * functions must stay in step, since what one writes the other has to read back with the same
 * type. An entry must fit on one line, so line breaks in strings are escaped and names that
 * contain them are refused. Keys outside any header live in a section with an empty name.
 */
#include "engine/io/ConfigFile.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Console.h"
#include "engine/io/FileOps.h"
#include "engine/io/Files.h"

namespace mv {

namespace {

// Strips \r at the end as well, so files with Windows line endings read the same.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool has_edge_space(std::string_view s) {
    return !s.empty() && (s.front() == ' ' || s.front() == '\t' || s.back() == ' ' || s.back() == '\t');
}

// A key or section name that would not read back as itself is refused.
bool valid_key(const std::string& k) {
    // Each test matches something parse does: it trims keys, splits at the first '=', ends a line
    // at a newline, and takes a leading '[', ';' or '#' for a header or a comment.
    return !k.empty() && !has_edge_space(k) && k.find_first_of("=\r\n") == std::string::npos &&
           k.front() != '[' && k.front() != ';' && k.front() != '#';
}
// An empty name is allowed and means the keys that stand before any header.
bool valid_section(const std::string& s) {
    return !has_edge_space(s) && s.find_first_of("]\r\n") == std::string::npos;
}

// Writes the shortest digits that read back as the same double. 3.0 comes out as "3" and gets ".0"
// added, or parse_value would take it for an integer; 100000.0 comes out as "1e+05" and is left
// alone. Infinity and NaN stay as words, which from_chars can read.
std::string format_number(double d) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, d);
    std::string s(buf, res.ptr);
    if (std::isfinite(d) && s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

// Succeeds only if the whole text is used, so "1.5x" fails. from_chars does not accept a leading
// '+', which is why it is removed first.
bool parse_number(std::string_view t, double& out) {
    t = trim(t);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return false;
    auto res = std::from_chars(t.data(), t.data() + t.size(), out);
    return res.ec == std::errc() && res.ptr == t.data() + t.size();
}

// Decides between Int and Float by form alone: "-12" passes, while "12.0" and "1e3" do not.
// Whether the number fits is checked later by parse_value.
bool is_integer_text(std::string_view t) {
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) t.remove_prefix(1);
    if (t.empty()) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

// Splits the code point into groups of six bits, with the length marked in the first byte. For
// example 0xE9 takes two bytes: 0xC0 | 3 gives 0xC3 and 0x80 | 0x29 gives 0xA9. Surrogates must be
// joined or refused before this call, as parse_string does.
void append_utf8(std::string& s, uint32_t cp) {
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Reads exactly four hex digits of either case. The length check comes first, so a cut-off escape
// fails instead of reading past the end.
bool hex4(std::string_view t, size_t at, uint32_t& out) {
    if (at + 4 > t.size()) return false;
    out = 0;
    for (size_t i = at; i < at + 4; ++i) {
        char c = t[i];
        int v = (c >= '0' && c <= '9') ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                         : -1;
        if (v < 0) return false;
        out = out * 16 + static_cast<uint32_t>(v);
    }
    return true;
}

// `t` starts at the opening quote; the closing one must end the text.
bool parse_string(std::string_view t, std::string& out) {
    out.clear();
    size_t i = 1;
    while (i < t.size()) {
        char c = t[i];
        // An unescaped quote ends the string, and it must be the last character: "a"b is refused
        // rather than cut short.
        if (c == '"') return i + 1 == t.size();
        if (c != '\\') {
            out += c;
            ++i;
            continue;
        }
        // A backslash as the very last character has nothing to escape.
        if (++i >= t.size()) return false;
        char e = t[i++];
        switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'u': {
                uint32_t cp;
                if (!hex4(t, i, cp)) return false;
                i += 4;
                if (cp >= 0xD800 && cp < 0xDC00) {  // a surrogate pair
                    uint32_t lo;
                    if (i + 6 > t.size() || t[i] != '\\' || t[i + 1] != 'u' || !hex4(t, i + 2, lo) ||
                        lo < 0xDC00 || lo >= 0xE000)
                        return false;
                    i += 6;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                } else if (cp >= 0xDC00 && cp < 0xE000) {
                    return false;
                }
                append_utf8(out, cp);
                break;
            }
            default: return false;
        }
    }
    return false;  // no closing quote
}

std::string quote_string(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        // char may be signed, and then UTF-8 bytes would be negative and count as below 0x20.
        unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
    return out;
}

// "Name(a, b, ...)" with `count` numbers (or count_alt when it is non-zero).
bool parse_call(std::string_view t, std::string_view name, size_t count, size_t count_alt,
                double* out, size_t& got) {
    if (t.size() < name.size() + 2 || t.substr(0, name.size()) != name) return false;
    // Whatever follows the name must open with a bracket, so "Vector2i(1, 2)" is refused although
    // it starts with "Vector2".
    std::string_view rest = trim(t.substr(name.size()));
    if (rest.size() < 2 || rest.front() != '(' || rest.back() != ')') return false;
    std::string_view inner = rest.substr(1, rest.size() - 2);
    got = 0;
    size_t max = std::max(count, count_alt);
    while (true) {
        size_t comma = inner.find(',');
        // Checked before the write, so out never receives more than the larger of the two counts.
        // The caller's array must have room for that many.
        if (got >= max) return false;
        // Without a comma substr takes all that is left, which is the last number. In "1, 2" the
        // first round reads "1" and the second " 2", whose space parse_number trims. An empty
        // place, as in "1,,2", fails.
        if (!parse_number(inner.substr(0, comma), out[got])) return false;
        ++got;
        if (comma == std::string_view::npos) break;
        inner.remove_prefix(comma + 1);
    }
    return got == count || (count_alt && got == count_alt);
}

}  // namespace

std::string ConfigFile::format_value(const Variant& v) {
    switch (v.type()) {
        case Variant::Type::Nil: return "null";
        case Variant::Type::Bool: return v.as_bool() ? "true" : "false";
        case Variant::Type::Int: return std::to_string(v.as_int());
        case Variant::Type::Float: return format_number(v.as_float());
        case Variant::Type::String: return quote_string(v.as_string());
        case Variant::Type::Vector2: {
            Vector2 p = v.as_vector2();
            return "Vector2(" + format_number(p.x) + ", " + format_number(p.y) + ")";
        }
        case Variant::Type::Color: {
            Color c = v.as_color();
            return "Color(" + format_number(c.r) + ", " + format_number(c.g) + ", " + format_number(c.b) +
                   ", " + format_number(c.a) + ")";
        }
        case Variant::Type::Array:
        case Variant::Type::Dictionary:
            // An indent of -1 keeps the JSON on one line, as parse needs. Invalid UTF-8 is
            // replaced instead of making dump throw.
            return v.to_json().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return "null";
}

// The first characters choose the type, and out is written on success only. Words without quotes
// are refused unless they are one of the forms known here, so hello fails while "hello" in quotes
// is a string.
bool ConfigFile::parse_value(std::string_view text, Variant& out) {
    std::string_view t = trim(text);
    if (t.empty()) return false;
    if (t.front() == '"') {
        std::string s;
        if (!parse_string(t, s)) return false;
        out = std::move(s);
        return true;
    }
    if (t == "true" || t == "false") {
        out = (t == "true");
        return true;
    }
    if (t == "null") {
        out = Variant();
        return true;
    }
    if (t.front() == '[' || t.front() == '{') {
        bool ok = false;
        Variant v = Variant::parse_json(t, &ok);
        if (!ok) return false;
        out = std::move(v);
        return true;
    }
    double n[4];
    size_t got = 0;
    if (t.substr(0, 7) == "Vector2") {
        if (!parse_call(t, "Vector2", 2, 0, n, got)) return false;
        out = Vector2(n[0], n[1]);
        return true;
    }
    if (t.substr(0, 5) == "Color") {
        if (!parse_call(t, "Color", 4, 3, n, got)) return false;
        // Color may be given with three numbers, and alpha is then 1.
        out = Color(n[0], n[1], n[2], got == 4 ? n[3] : 1.0);
        return true;
    }
    // Integers are tried before floats, so "3" becomes an Int and "3.0" a Float.
    if (is_integer_text(t)) {
        std::string_view digits = t.front() == '+' ? t.substr(1) : t;
        int64_t i = 0;
        auto res = std::from_chars(digits.data(), digits.data() + digits.size(), i);
        if (res.ec == std::errc() && res.ptr == digits.data() + digits.size()) {
            out = i;
            return true;
        }
        // Too large for 64 bits: keep it as a float rather than lose the line.
    }
    if (!parse_number(t, n[0])) return false;
    out = n[0];
    return true;
}

// Returns a pointer into sections_, so look it up again after sections are added or removed. Names
// are compared exactly, including case.
ConfigFile::Section* ConfigFile::find(const std::string& section) {
    for (auto& s : sections_)
        if (s.name == section) return &s;
    return nullptr;
}

const ConfigFile::Section* ConfigFile::find(const std::string& section) const {
    for (const auto& s : sections_)
        if (s.name == section) return &s;
    return nullptr;
}

void ConfigFile::set_value(const std::string& section, const std::string& key, const Variant& value) {
    // Refused here because to_text writes names without escaping; a name containing '=' or a
    // newline would come back as something else.
    if (!valid_section(section) || !valid_key(key)) {
        print_line("ConfigFile: refused section/key \"" + Files::printable(section) + "\"/\"" +
                   Files::printable(key) + "\"");
        return;
    }
    Section* s = find(section);
    if (!s) {
        sections_.push_back({section, {}});
        s = &sections_.back();
    }
    s->keys[key] = value;
}

// The fallback is returned for a missing section as well as for a missing key.
Variant ConfigFile::get_value(const std::string& section, const std::string& key,
                              const Variant& fallback) const {
    const Section* s = find(section);
    return s ? s->keys.get(key, fallback) : fallback;
}

bool ConfigFile::has_section(const std::string& section) const { return find(section) != nullptr; }

bool ConfigFile::has_section_key(const std::string& section, const std::string& key) const {
    const Section* s = find(section);
    return s && s->keys.has(key);
}

std::vector<std::string> ConfigFile::sections() const {
    std::vector<std::string> names;
    for (const auto& s : sections_) names.push_back(s.name);
    return names;
}

std::vector<std::string> ConfigFile::section_keys(const std::string& section) const {
    const Section* s = find(section);
    return s ? s->keys.keys() : std::vector<std::string>();
}

void ConfigFile::erase_section_key(const std::string& section, const std::string& key) {
    Section* s = find(section);
    if (!s) return;
    s->keys.erase(key);
    // A section goes away with its last key, so s must not be used after this call.
    if (s->keys.empty()) erase_section(section);
}

void ConfigFile::erase_section(const std::string& section) {
    for (auto it = sections_.begin(); it != sections_.end(); ++it) {
        if (it->name == section) {
            sections_.erase(it);
            return;
        }
    }
}

// Replaces what was held before, even when the text is bad. A faulty line is reported and skipped
// while the rest is kept; the result is false if there was one.
bool ConfigFile::parse(std::string_view text) {
    sections_.clear();
    std::string current;
    bool all_good = true;
    size_t line_no = 0;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = trim(text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        // Counted before blank lines and comments are skipped, so the numbers in messages match
        // the file.
        ++line_no;
        // A UTF-8 byte order mark would otherwise become part of the first key or hide the first
        // header.
        if (line_no == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line = trim(line.substr(3));
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        auto bad = [&](const char* why) {
            print_line("ConfigFile: line " + std::to_string(line_no) + ": " + why);
            all_good = false;
        };
        if (line.front() == '[') {
            if (line.back() != ']') {
                bad("unclosed section header");
                continue;
            }
            current = std::string(trim(line.substr(1, line.size() - 2)));
            // A repeated header continues the existing section. A header without keys still
            // creates its section.
            if (!find(current)) sections_.push_back({current, {}});
            continue;
        }
        // Splits at the first '=', so a quoted value may contain more of them.
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            bad("expected key=value");
            continue;
        }
        std::string key(trim(line.substr(0, eq)));
        Variant value;
        if (key.empty()) {
            bad("empty key");
            continue;
        }
        if (!parse_value(line.substr(eq + 1), value)) {
            bad(("cannot read the value of " + Files::printable(key)).c_str());
            continue;
        }
        Section* s = find(current);
        if (!s) {
            sections_.push_back({current, {}});
            s = &sections_.back();
        }
        // When a key is repeated within a section, the last line wins.
        s->keys[key] = std::move(value);
    }
    return all_good;
}

std::string ConfigFile::to_text() const {
    std::string out;
    // Keys outside any section must come first, before a header claims them.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& s : sections_) {
            // The first pass takes the unnamed section and the second the named ones, whatever
            // their order in sections_.
            if ((pass == 0) != s.name.empty()) continue;
            if (pass == 1) {
                if (!out.empty()) out += '\n';
                out += "[" + s.name + "]\n";
            }
            for (const auto& [k, v] : s.keys) out += k + "=" + format_value(v) + "\n";
        }
    }
    return out;
}

namespace {

// Absolute paths are the caller's own; anything else is an untrusted user-folder path.
std::string resolve(const std::string& path, bool& user_rel, std::string& rel) {
    user_rel = false;
    if (!path.empty() && path.front() == '/') return path;
    user_rel = true;
    rel = path.rfind("user://", 0) == 0 ? path.substr(7) : path;
    return Files::user_path(rel);  // "" (and a line) when unsafe
}

}  // namespace

// Values already held survive when the file cannot be read, because parse runs only after a
// successful read. Once the text is in, the result is true even if parse skipped some lines; those
// are reported on the console.
bool ConfigFile::load(const std::string& path) {
    bool user_rel = false;
    std::string rel;
    std::string abs = resolve(path, user_rel, rel);
    if (abs.empty() || (user_rel && rel.empty())) {
        if (user_rel && rel.empty()) print_line("ConfigFile: no file name given");
        return false;
    }
    std::string text, err;
    if (user_rel) {
        // Through Files, so no link below the user folder is followed.
        std::vector<uint8_t> bytes;
        if (!Files::read_bytes(rel, bytes, kMaxReadSize, &err)) {
            print_line("ConfigFile: cannot read " + err);
            return false;
        }
        text.assign(bytes.begin(), bytes.end());
    } else if (!read_whole_file(abs, text, &err)) {
        print_line("ConfigFile: cannot read " + Files::printable(path) + ": " + err);
        return false;
    }
    parse(text);
    return true;
}

bool ConfigFile::save(const std::string& path) const {
    bool user_rel = false;
    std::string rel;
    std::string abs = resolve(path, user_rel, rel);
    if (abs.empty()) return false;
    std::string text = to_text();
    // Uses rel, not the resolved path, which serves here just to detect a refused one.
    if (user_rel) return Files::write_text(rel, text);  // creates the folders it needs
    std::string err;
    if (!write_file_atomic(abs, text.data(), text.size(), false, &err)) {
        print_line("ConfigFile: cannot write " + path + ": " + err);
        return false;
    }
    return true;
}

}  // namespace mv
