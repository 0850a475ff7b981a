/*
 * Replaces the placeholders in a template text one at a time until none is left. expand() picks an
 * innermost placeholder and passes its content to resolve(), which does arithmetic, looks up a
 * name or runs a named function, and then scans the changed text again. Arithmetic goes through
 * eval() to Calc, which calls back into the same Expander when a name stands for a parameter.
 * Colour functions work on channels from 0 to 1 and return to text through to_hex(). The Expander
 * keeps references to both maps, so they must outlive it.
 */
#include "tools/artgen/Expand.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "tools/artgen/Shapes.h"

namespace mv::artgen {

namespace {

// Counts replacements over a whole expand() call, so a text with more placeholders than this fails
// as well, looping or not.
constexpr int kMaxSteps = 200000;  // a parameter that names itself would loop forever

std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// Splits at commas outside parentheses.
std::vector<std::string> split_args(const std::string& s) {
    // "max(a,b), 3" gives "max(a,b)" and "3". The last piece is added even when empty, so the
    // result has at least one element and callers may read element 0 without a size check.
    std::vector<std::string> out;
    int depth = 0;
    std::string cur;
    for (char c : s) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ',' && depth == 0) {
            out.push_back(trim(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(trim(cur));
    return out;
}

// The dot belongs to the name, so "leaf.w" is looked up whole.
bool is_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

// Recursive-descent arithmetic: comparisons, + - * /, unary minus, parentheses, min/max/abs.
class Calc {
public:
    // Keeps references to all three arguments, so a Calc must not outlive them; eval() uses one
    // within a single statement.
    Calc(const std::string& s, const Expander& ex, const Params& params)
        : s_(s), ex_(ex), params_(params) {}

    // Parses one whole expression. *out is written even on failure, so the return value decides
    // whether it counts. Text left after compare() is an error: "2 3" reads the 2 and stops at the
    // 3.
    bool run(double* out, std::string* error) {
        *out = compare();
        skip();
        if (err_.empty() && i_ != s_.size()) err_ = "unexpected '" + s_.substr(i_) + "'";
        if (!err_.empty()) {
            *error = "in \"" + s_ + "\": " + err_;
            return false;
        }
        return true;
    }

private:
    void skip() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    }
    // Consumes the token if it comes next. On a mismatch only spaces have been skipped, so callers
    // can try several tokens in turn.
    bool eat(const char* tok) {
        skip();
        const size_t n = std::char_traits<char>::length(tok);
        if (s_.compare(i_, n, tok) == 0) {
            i_ += n;
            return true;
        }
        return false;
    }
    // A comparison yields 1 or 0. Two-character operators are tried first, since "<" would match
    // the start of "<=" and leave the "=" behind. One level takes one comparison: "a<b<c" leaves
    // "<c", which run() rejects, while "(a<b)<c" works.
    double compare() {
        double v = sum();
        if (eat("<=")) return v <= sum();
        if (eat(">=")) return v >= sum();
        if (eat("==")) return v == sum();
        if (eat("!=")) return v != sum();
        if (eat("<")) return v < sum();
        if (eat(">")) return v > sum();
        return v;
    }
    // Looping instead of recursing groups from the left: "10-4-3" is 3, not 9.
    double sum() {
        double v = product();
        for (;;) {
            if (eat("+")) v += product();
            else if (eat("-")) v -= product();
            else return v;
        }
    }
    double product() {
        double v = unary();
        for (;;) {
            if (eat("*")) v *= unary();
            else if (eat("/")) {
                // A zero divisor yields 0 and records an error, so the rest of the parse has a
                // plain number to work with and run() reports the failure.
                const double d = unary();
                if (d == 0 && err_.empty()) err_ = "division by zero";
                v = d == 0 ? 0 : v / d;
            } else return v;
        }
    }
    // Binds tighter than the binary operators, so "-2*3" is (-2)*3 and "2--3" is 5.
    double unary() {
        if (eat("-")) return -unary();
        return atom();
    }
    double atom() {
        skip();
        // After an error every further atom is 0 and reads nothing more, which lets the outer
        // levels unwind quickly to run().
        if (!err_.empty() || i_ >= s_.size()) {
            if (err_.empty()) err_ = "expression ends early";
            return 0;
        }
        if (eat("(")) {
            double v = compare();
            if (!eat(")")) err_ = "missing ')'";
            return v;
        }
        const char c = s_[i_];
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            // strtod takes the longest number it can, exponent included, so "1e3" is 1000. A lone
            // "." consumes nothing and is refused.
            const char* start = s_.c_str() + i_;
            char* end = nullptr;
            const double v = std::strtod(start, &end);
            if (end == start) {
                err_ = "bad number";
                return 0;
            }
            i_ += size_t(end - start);
            return v;
        }
        if (!std::isalpha(static_cast<unsigned char>(c)) && c != '_') {
            err_ = std::string("unexpected '") + c + "'";
            return 0;
        }
        size_t j = i_;
        while (j < s_.size() && is_name_char(s_[j])) ++j;
        const std::string name = s_.substr(i_, j - i_);
        i_ = j;
        // Function names win over parameters: a parameter called "min" cannot be read in an
        // expression.
        if (name == "min" || name == "max" || name == "abs" || name == "sin" || name == "cos") {
            if (!eat("(")) {
                err_ = name + " needs '('";
                return 0;
            }
            double a = compare();
            double b = a;
            const bool one = name == "abs" || name == "sin" || name == "cos";
            if (!one) {
                if (!eat(",")) err_ = name + " needs two arguments";
                b = compare();
            }
            if (!eat(")")) err_ = "missing ')'";
            if (name == "sin") return std::sin(a);  // radians: a swing over a strip of frames
            if (name == "cos") return std::cos(a);
            return name == "min" ? std::min(a, b) : name == "max" ? std::max(a, b) : std::abs(a);
        }
        auto it = params_.find(name);
        if (it == params_.end()) {
            err_ = "unknown name '" + name + "'";
            return 0;
        }
        // A parameter may hold an expression or placeholders itself.
        std::string text;
        std::string sub_err;
        double v = 0;
        // The value is calculated by a Calc of its own, so it acts as if bracketed: with w =
        // "2+3", "w*2" is 10, not 8.
        if (!ex_.expand(it->second, &text, &sub_err) || !ex_.eval(text, &v, &sub_err)) {
            err_ = "parameter '" + name + "' " + sub_err;
            return 0;
        }
        return v;
    }

    const std::string& s_;
    const Expander& ex_;
    const Params& params_;
    size_t i_ = 0;
    // Empty while parsing goes well; any text here makes run() fail.
    std::string err_;
};

}  // namespace

std::string fmt_num(double v) {
    // Without this, -0.0001 would print as "-0.000" and be stripped to "-0".
    if (std::abs(v) < 0.0005) return "0";
    char buf[64];
    // Three decimals are printed first, so stripping zeros stops at the point and cannot eat into
    // the whole part: 100 goes "100.000", "100.", "100".
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

bool parse_hex(const std::string& s, Rgb* out) {
    if (s.size() != 7 || s[0] != '#') return false;
    // Every digit is checked first because std::stoi would throw on a bad first character and
    // quietly accept a bad second one.
    for (size_t i = 1; i < 7; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    auto byte = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0; };
    *out = {byte(1), byte(3), byte(5)};
    return true;
}

std::string to_hex(const Rgb& c) {
    // Clamping keeps each channel to two digits, even when a mix weight outside 0 to 1 pushes it
    // out of range.
    auto b = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", b(c.r), b(c.g), b(c.b));
    return buf;
}

bool Expander::lookup(const std::string& name, std::string* out) const {
    auto it = params_.find(name);
    if (it != params_.end()) {
        *out = it->second;
        return true;
    }
    it = palette_.find(name);
    if (it != palette_.end()) {
        *out = it->second;
        return true;
    }
    return false;
}

bool Expander::colour_of(const std::string& word, Rgb* out, std::string* error) const {
    std::string w = trim(word);
    // A word may name a parameter that names a palette entry, so names are followed until a hex
    // colour turns up. The bound ends chains that run in a circle.
    for (int depth = 0; depth < 8; ++depth) {
        if (parse_hex(w, out)) return true;
        std::string next;
        if (!lookup(w, &next)) break;
        w = trim(next);
    }
    *error = "'" + trim(word) + "' is not a colour of the palette";
    return false;
}

// Calc is given the parameters but not the palette, so a palette name is unknown in arithmetic.
bool Expander::eval(const std::string& expr, double* out, std::string* error) const {
    return Calc(expr, *this, params_).run(out, error);
}

// Gives the replacement for the content of one placeholder. A leading '=' means arithmetic, no
// colon means a plain name, and otherwise the text before the first colon picks the function.
bool Expander::resolve(const std::string& raw, std::string* out, std::string* error) const {
    const std::string inner = trim(raw);
    if (!inner.empty() && inner[0] == '=') {
        double v = 0;
        // The result is rounded to three places as it turns into text, so nested steps lose
        // precision: {{={{=1/3}}*3}} gives 0.999.
        if (!eval(inner.substr(1), &v, error)) return false;
        *out = fmt_num(v);
        return true;
    }
    const size_t colon = inner.find(':');
    if (colon == std::string::npos) {
        if (lookup(inner, out)) return true;
        *error = "unknown name '" + inner + "'";
        return false;
    }
    const std::string fn = inner.substr(0, colon);
    const std::vector<std::string> a = split_args(inner.substr(colon + 1));
    std::vector<double> n;
    // Evaluates every argument from "from" on, optional ones included; "count" is only the least
    // number required. The values keep their argument positions in n.
    auto nums = [&](size_t from, size_t count) {
        if (a.size() < from + count) {
            *error = fn + " needs " + std::to_string(from + count) + " arguments";
            return false;
        }
        n.assign(a.size(), 0.0);
        for (size_t i = from; i < a.size(); ++i)
            if (!eval(a[i], &n[i], error)) return false;
        return true;
    };
    if (fn == "include") {
        // The path is taken whole rather than from the split arguments, so a comma in it survives.
        const std::string path = trim(inner.substr(colon + 1));
        if (include_dir_.empty() || path.empty() || path[0] == '/' || path.find("..") != std::string::npos) {
            *error = "cannot include '" + path + "'";
            return false;
        }
        std::ifstream in(include_dir_ + "/" + path, std::ios::binary);
        if (!in) {
            *error = "cannot read included " + path;
            return false;
        }
        std::ostringstream ss;
        // The file's text is returned as it stands. Its placeholders are filled by the next passes
        // of expand(), with the same parameters as the text around it.
        ss << in.rdbuf();
        *out = ss.str();
        return true;
    }
    if (fn == "dark" || fn == "light") {
        Rgb c;
        if (!colour_of(a[0], &c, error)) return false;
        // The share moved towards black or white. Dark turns #FFFFFF into #A6A6A6, as 255 * 0.65
        // rounds to 166; light turns #000000 into #666666.
        double k = fn == "dark" ? 0.35 : 0.4;
        if (a.size() > 1 && !eval(a[1], &k, error)) return false;
        if (fn == "dark") c = {c.r * (1 - k), c.g * (1 - k), c.b * (1 - k)};
        else c = {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k};
        *out = to_hex(c);
        return true;
    }
    if (fn == "mix") {
        Rgb p, q;
        double t = 0.5;
        if (a.size() < 3) {
            *error = "mix needs two colours and a weight";
            return false;
        }
        // Weight 0 gives the first colour and 1 the second: black and white at 0.25 give #404040.
        if (!colour_of(a[0], &p, error) || !colour_of(a[1], &q, error) || !eval(a[2], &t, error)) return false;
        *out = to_hex({p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t});
        return true;
    }
    if (fn == "if") {
        double c = 0;
        if (a.size() != 3) {
            *error = "if needs a condition and two values";
            return false;
        }
        // Only the condition is evaluated; the chosen value is passed on as text. Placeholders in
        // both values were already expanded, so an error in the value not chosen still fails.
        if (!eval(a[0], &c, error)) return false;
        *out = c != 0 ? a[1] : a[2];
        return true;
    }
    if (fn == "blob") {
        if (!nums(0, 4)) return false;
        *out = blob_path({n[0], n[1], n[2], n[3]}, a.size() > 4 ? int(n[4]) : 14);
        return true;
    }
    // ring/scatter: seed, rx, ry, wobble, symbol, count, ...
    if (fn == "ring" || fn == "scatter") {
        if (a.size() < 5) {
            *error = fn + " needs a blob and a symbol";
            return false;
        }
        const std::string sym = a[4];
        std::vector<std::string> rest(a);
        rest[4] = "0";
        const size_t want = fn == "ring" ? 12 : 11;
        if (a.size() < want) {
            *error = fn + " needs " + std::to_string(want) + " arguments";
            return false;
        }
        // The symbol in slot 4 is a name, not a number, so it is skipped and its entry in n stays
        // 0.
        n.assign(a.size(), 0.0);
        for (size_t i = 0; i < a.size(); ++i)
            if (i != 4 && !eval(a[i], &n[i], error)) return false;
        const Blob b{n[0], n[1], n[2], n[3]};
        *out = fn == "ring" ? ring_uses(b, sym, int(n[5]), n[6], n[7], n[8], n[9], n[10], n[11])
                            : scatter_uses(b, sym, int(n[5]), n[6], n[7], n[8], n[9], n[10]);
        return true;
    }
    // fan: seed, symbol, count, a0, a1, cx, cy, s0, s1, jitter
    // cluster: seed, symbol, count, cx, cy, rx, ry, s0, s1
    if (fn == "fan" || fn == "cluster") {
        const size_t want = fn == "fan" ? 10 : 9;
        if (a.size() < want) {
            *error = fn + " needs " + std::to_string(want) + " arguments";
            return false;
        }
        // Here the symbol sits in slot 1, right after the seed, and is skipped in the same way.
        n.assign(a.size(), 0.0);
        for (size_t i = 0; i < a.size(); ++i)
            if (i != 1 && !eval(a[i], &n[i], error)) return false;
        *out = fn == "fan" ? fan_uses(n[0], a[1], int(n[2]), n[3], n[4], n[5], n[6], n[7], n[8], n[9])
                           : cluster_uses(n[0], a[1], int(n[2]), n[3], n[4], n[5], n[6], n[7], n[8]);
        return true;
    }
    *error = "unknown function '" + fn + "'";
    return false;
}

bool Expander::expand(const std::string& text, std::string* out, std::string* error) const {
    std::string s = text;
    for (int step = 0;; ++step) {
        if (step > kMaxSteps) {
            *error = "placeholders do not settle (a parameter refers to itself?)";
            return false;
        }
        // The first "}}" and the last "{{" before it enclose a placeholder with no other inside.
        // In "{{dark:{{leaf}}}}" that is "{{leaf}}"; "dark" is resolved on the next pass, with the
        // colour in place.
        const size_t close = s.find("}}");
        const size_t open = close == std::string::npos ? std::string::npos : s.rfind("{{", close);
        if (close == std::string::npos || open == std::string::npos) {
            // One half of a pair without the other would end up in the SVG as text, so it is an
            // error. Success therefore means that no double braces remain.
            if (s.find("{{") != std::string::npos || close != std::string::npos) {
                *error = "unbalanced '{{' or '}}'";
                return false;
            }
            *out = std::move(s);
            return true;
        }
        std::string value;
        if (!resolve(s.substr(open + 2, close - open - 2), &value, error)) return false;
        // A value that names a palette colour stands for the colour.
        for (int depth = 0; depth < 8; ++depth) {
            auto it = palette_.find(trim(value));
            if (it == palette_.end()) break;
            value = it->second;
        }
        // The next pass scans from the start again, so placeholders brought in by the value are
        // expanded too.
        s.replace(open, close + 2 - open, value);
    }
}

}  // namespace mv::artgen
