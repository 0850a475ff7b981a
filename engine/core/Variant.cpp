/*
 * Implements a dynamic value that can hold nil, numbers, strings, small math types, arrays and
 * dictionaries, with its conversions to text and JSON. Reads are lenient: asking for the wrong
 * type gives a fallback or a shared empty value, while the mutable accessors turn the value into
 * the container they need. The text and JSON writers walk nested containers recursively, and
 * from_json() rebuilds what to_json() tagged. Dictionary keeps its entries in insertion order and
 * adds a key index once it has grown past a handful of entries.
 */
#include "engine/core/Variant.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

namespace mv {

double Vector2::length() const { return std::sqrt(x * x + y * y); }
Vector2 Vector2::normalized() const {
    double l = length();
    // The zero vector has no direction; returning the default vector avoids dividing by zero.
    return l == 0.0 ? Vector2() : Vector2(x / l, y / l);
}
// Takes radians; (1, 0) turned by pi / 2 becomes (0, 1), up to rounding.
Vector2 Vector2::rotated(double a) const {
    double c = std::cos(a), s = std::sin(a);
    return {x * c - y * s, x * s + y * c};
}
double Vector2::angle() const { return std::atan2(y, x); }

// Returns -1 for a character that is not a hex digit, which from_hex() uses to refuse the whole
// text.
static int hexval(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts six or eight digits with an optional leading '#'. "#ff8000" gives r = 1, g = 128 / 255
// and b = 0, and alpha stays 1. On failure the default Color comes back, which is also a possible
// result of good input, so use `ok` to tell them apart.
Color Color::from_hex(std::string_view t, bool* ok) {
    if (ok) *ok = false;
    if (!t.empty() && t[0] == '#') t.remove_prefix(1);
    if (t.size() != 6 && t.size() != 8) return Color();
    double c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < t.size() / 2; ++i) {
        int hi = hexval(t[2 * i]), lo = hexval(t[2 * i + 1]);
        if (hi < 0 || lo < 0) return Color();
        c[i] = (hi * 16 + lo) / 255.0;
    }
    if (ok) *ok = true;
    return {c[0], c[1], c[2], c[3]};
}

std::string Color::to_hex(bool with_alpha) const {
    auto ch = [](double v) {
        // Clamps first, so a channel pushed outside 0..1 still takes two digits. Rounding, where
        // truncation could lose one, makes a channel read by from_hex() come back as the same
        // byte; 0.5 becomes 127.5 and then 128, "80".
        long n = std::lround(std::clamp(v, 0.0, 1.0) * 255.0);
        return static_cast<unsigned>(n);
    };
    char buf[16];
    if (with_alpha)
        std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x", ch(r), ch(g), ch(b), ch(a));
    else
        std::snprintf(buf, sizeof buf, "%02x%02x%02x", ch(r), ch(g), ch(b));
    return buf;
}

// ---------------------------------------------------------------- Variant

Variant::Variant(Array v) : v_(detail::Box<Array>(std::move(v))) {}
Variant::Variant(Dictionary v) : v_(detail::Box<Dictionary>(std::move(v))) {}

const char* Variant::type_name(Type t) {
    switch (t) {
        case Type::Nil: return "Nil";
        case Type::Bool: return "bool";
        case Type::Int: return "int";
        case Type::Float: return "float";
        case Type::String: return "String";
        case Type::Vector2: return "Vector2";
        case Type::Color: return "Color";
        case Type::Array: return "Array";
        case Type::Dictionary: return "Dictionary";
    }
    return "?";
}

// Strings and containers are not interpreted: the text "false" or an empty array gives the
// fallback.
bool Variant::as_bool(bool fallback) const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(v_);
        case Type::Int: return std::get<int64_t>(v_) != 0;
        case Type::Float: return std::get<double>(v_) != 0.0;
        default: return fallback;
    }
}

int64_t Variant::as_int(int64_t fallback) const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(v_) ? 1 : 0;
        case Type::Int: return std::get<int64_t>(v_);
        case Type::Float: {
            double d = std::get<double>(v_);
            // Casting NaN, an infinity or a value outside the range to an integer is undefined, so
            // those are dealt with first. The limit of 9.2e18 lies just inside the int64 range of
            // about 9.223e18. Other values lose their fraction towards zero: -2.9 becomes -2.
            if (!std::isfinite(d)) return fallback;
            if (d >= 9.2e18) return INT64_MAX;
            if (d <= -9.2e18) return INT64_MIN;
            return static_cast<int64_t>(d);
        }
        default: return fallback;
    }
}

double Variant::as_float(double fallback) const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(v_) ? 1.0 : 0.0;
        case Type::Int: return static_cast<double>(std::get<int64_t>(v_));
        case Type::Float: return std::get<double>(v_);
        default: return fallback;
    }
}

// Returns a reference, so a value of another type needs a lasting empty string to refer to.
// as_array() and as_dict() do the same with their own empty containers.
const std::string& Variant::as_string() const {
    static const std::string empty;
    return is_string() ? std::get<std::string>(v_) : empty;
}

Vector2 Variant::as_vector2() const { return is_vector2() ? std::get<Vector2>(v_) : Vector2(); }
Color Variant::as_color() const { return is_color() ? std::get<Color>(v_) : Color(); }

const Array& Variant::as_array() const {
    static const Array empty;
    return is_array() ? std::get<detail::Box<Array>>(v_).get() : empty;
}

const Dictionary& Variant::as_dict() const {
    static const Dictionary empty;
    return is_dict() ? std::get<detail::Box<Dictionary>>(v_).get() : empty;
}

// Replaces a value of another type with an empty array, so the old content is lost. Use as_array()
// to look without changing anything.
Array& Variant::arr() {
    if (!is_array()) v_ = detail::Box<Array>();
    return std::get<detail::Box<Array>>(v_).mut();
}

Dictionary& Variant::dict() {
    if (!is_dict()) v_ = detail::Box<Dictionary>();
    return std::get<detail::Box<Dictionary>>(v_).mut();
}

// Writing through a key makes the value a dictionary if it was something else, and adds the key if
// it is missing. The const overload below changes nothing and gives nil in both cases.
Variant& Variant::operator[](const std::string& key) { return dict()[key]; }
const Variant& Variant::operator[](const std::string& key) const { return as_dict()[key]; }
bool Variant::has(const std::string& key) const { return is_dict() && as_dict().has(key); }
Variant Variant::get(const std::string& key, const Variant& fallback) const {
    return as_dict().get(key, fallback);
}

// Gives out-of-range writes somewhere to land. The one static value is reset on each call, so what
// an earlier caller stored there is not seen by the next.
static Variant& nil_sink() {
    static Variant sink;
    sink = Variant();
    return sink;
}

Variant& Variant::operator[](size_t i) {
    Array& a = arr();
    // Indexing does not grow the array. On a nil value, v[0] = 5 leaves an empty array and the 5
    // is dropped.
    if (i >= a.size()) return nil_sink();
    return a[i];
}

const Variant& Variant::operator[](size_t i) const {
    static const Variant nil;
    const Array& a = as_array();
    return i < a.size() ? a[i] : nil;
}

// For a string this is the number of bytes, not of characters.
size_t Variant::size() const {
    switch (type()) {
        case Type::Array: return as_array().size();
        case Type::Dictionary: return as_dict().size();
        case Type::String: return as_string().size();
        default: return 0;
    }
}

bool Variant::operator==(const Variant& o) const {
    // Numbers compare by value across int and float, as the game's scripts expect.
    if (is_number() && o.is_number()) {
        // Two ints are compared as ints, because a double cannot tell apart neighbouring values
        // above 2^53. Mixed pairs go through double, so 1 equals 1.0.
        if (is_int() && o.is_int()) return std::get<int64_t>(v_) == std::get<int64_t>(o.v_);
        return as_float() == o.as_float();
    }
    return v_ == o.v_;
}

static void quote(std::ostringstream& os, const std::string& s) { os << '"' << s << '"'; }

static std::string fmt_float(double d) {
    // Handled before formatting, as the ".0" rule below would otherwise turn an infinity into
    // "inf.0".
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14g", d);
    std::string s = buf;
    // Keeps a float recognisable as one: 3.0 prints as "3" and becomes "3.0", while 1e+20 already
    // has an exponent and stays as it is.
    if (s.find_first_of(".eE") == std::string::npos) s += ".0";
    return s;
}

// `nested` is false only for the outermost value: a string on its own prints bare, while inside a
// container it is quoted. An array of the string hi, the int 2 and the float 3 prints as ["hi", 2,
// 3.0].
static void write_text(std::ostringstream& os, const Variant& v, bool nested) {
    switch (v.type()) {
        case Variant::Type::Nil: os << "<null>"; break;
        case Variant::Type::Bool: os << (v.as_bool() ? "true" : "false"); break;
        case Variant::Type::Int: os << v.as_int(); break;
        case Variant::Type::Float: os << fmt_float(v.as_float()); break;
        case Variant::Type::String:
            if (nested) quote(os, v.as_string()); else os << v.as_string();
            break;
        case Variant::Type::Vector2: {
            Vector2 p = v.as_vector2();
            os << '(' << fmt_float(p.x) << ", " << fmt_float(p.y) << ')';
            break;
        }
        case Variant::Type::Color: {
            Color c = v.as_color();
            os << '(' << fmt_float(c.r) << ", " << fmt_float(c.g) << ", " << fmt_float(c.b) << ", "
               << fmt_float(c.a) << ')';
            break;
        }
        case Variant::Type::Array: {
            os << '[';
            bool first = true;
            for (const auto& e : v.as_array()) {
                if (!first) os << ", ";
                first = false;
                write_text(os, e, true);
            }
            os << ']';
            break;
        }
        case Variant::Type::Dictionary: {
            os << '{';
            bool first = true;
            for (const auto& [k, e] : v.as_dict()) {
                if (!first) os << ", ";
                first = false;
                quote(os, k);
                os << ": ";
                write_text(os, e, true);
            }
            os << '}';
            break;
        }
    }
}

std::string Variant::to_string() const {
    std::ostringstream os;
    write_text(os, *this, false);
    return os.str();
}

nlohmann::ordered_json Variant::to_json() const {
    using J = nlohmann::ordered_json;
    switch (type()) {
        case Type::Nil: return nullptr;
        case Type::Bool: return as_bool();
        case Type::Int: return as_int();
        case Type::Float: {
            double d = as_float();
            if (!std::isfinite(d)) return nullptr;  // JSON has no inf/nan
            return d;
        }
        case Type::String: return as_string();
        case Type::Vector2: {
            Vector2 p = as_vector2();
            // JSON has no vector or color type, so the "__type" key marks these objects.
            // from_json() looks for the same key and the exact number of members, so the two
            // functions must be changed together.
            return J{{"__type", "Vector2"}, {"x", p.x}, {"y", p.y}};
        }
        case Type::Color: {
            Color c = as_color();
            return J{{"__type", "Color"}, {"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}};
        }
        case Type::Array: {
            J j = J::array();
            for (const auto& e : as_array()) j.push_back(e.to_json());
            return j;
        }
        case Type::Dictionary: {
            J j = J::object();
            // ordered_json keeps keys in the order they are added, so the dictionary's order
            // survives in the output.
            for (const auto& [k, e] : as_dict()) j[k] = e.to_json();
            return j;
        }
    }
    return nullptr;
}

Variant Variant::from_json(const nlohmann::ordered_json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return Variant();
        case nlohmann::json::value_t::boolean: return j.get<bool>();
        case nlohmann::json::value_t::number_integer: return j.get<int64_t>();
        // The parser reports non-negative integers as unsigned, so an ordinary 5 arrives here and
        // becomes an int. Only values above INT64_MAX turn into a float, which may cost their last
        // digits.
        case nlohmann::json::value_t::number_unsigned: {
            uint64_t u = j.get<uint64_t>();
            if (u > static_cast<uint64_t>(INT64_MAX)) return static_cast<double>(u);
            return static_cast<int64_t>(u);
        }
        case nlohmann::json::value_t::number_float: return j.get<double>();
        case nlohmann::json::value_t::string: return j.get<std::string>();
        case nlohmann::json::value_t::array: {
            Array a;
            a.reserve(j.size());
            for (const auto& e : j) a.push_back(from_json(e));
            return a;
        }
        case nlohmann::json::value_t::object: {
            auto t = j.find("__type");
            if (t != j.end() && t->is_string()) {
                // A component that is missing or not a number takes the default, so one bad member
                // does not reject the whole value.
                auto num = [&](const char* k, double def) {
                    auto it = j.find(k);
                    return (it != j.end() && it->is_number()) ? it->get<double>() : def;
                };
                // The count includes the tag itself. An object with the tag but extra members
                // stays a dictionary, so those members are not lost.
                if (*t == "Vector2" && j.size() == 3) return Vector2(num("x", 0), num("y", 0));
                if (*t == "Color" && j.size() == 5)
                    return Color(num("r", 1), num("g", 1), num("b", 1), num("a", 1));
            }
            Dictionary d;
            for (auto it = j.begin(); it != j.end(); ++it) d[it.key()] = from_json(it.value());
            return d;
        }
        default: return Variant();
    }
}

Variant Variant::parse_json(std::string_view text, bool* ok) {
    // The last argument turns exceptions off; bad text then gives a discarded value, which is
    // tested next.
    auto j = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        if (ok) *ok = false;
        return Variant();
    }
    // The text "null" also gives a nil value, so `ok` is what separates it from a parse error.
    if (ok) *ok = true;
    return from_json(j);
}

std::string Variant::dump_json(int indent, char indent_char) const {
    // A string that is not valid UTF-8 would make dump() throw by default; with `replace` the bad
    // bytes become replacement characters. A negative indent gives a single line.
    return to_json().dump(indent, indent_char, false, nlohmann::json::error_handler_t::replace);
}

// ------------------------------------------------------------- Dictionary

static constexpr size_t kIndexFrom = 12;

Dictionary::Dictionary(std::initializer_list<Item> items) {
    // Goes through operator[], so a repeated key keeps its first position and takes its last
    // value.
    for (const auto& it : items) (*this)[it.first] = it.second;
}

// Returns the position in items_, or -1. Below kIndexFrom entries it compares keys one after
// another; from there on it relies on index_ alone, so code that changes items_ must keep index_
// in step.
long Dictionary::find(const std::string& key) const {
    if (items_.size() >= kIndexFrom) {
        auto it = index_.find(key);
        return it == index_.end() ? -1 : static_cast<long>(it->second);
    }
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].first == key) return static_cast<long>(i);
    return -1;
}

// Rebuilds the index from scratch, or leaves it empty when the dictionary is small, which is when
// find() does not read it.
void Dictionary::reindex() {
    index_.clear();
    if (items_.size() < kIndexFrom) return;
    for (size_t i = 0; i < items_.size(); ++i) index_[items_[i].first] = i;
}

Variant& Dictionary::operator[](const std::string& key) {
    long i = find(key);
    if (i >= 0) return items_[static_cast<size_t>(i)].second;
    // A missing key is added with a nil value, even if the caller meant only to read. Use has() or
    // get() to look without adding.
    items_.emplace_back(key, Variant());
    // The twelfth entry indexes everything so far in one go; later ones add just themselves. With
    // 11 entries or fewer nothing is indexed.
    if (items_.size() == kIndexFrom) reindex();
    else if (items_.size() > kIndexFrom) index_[key] = items_.size() - 1;
    return items_.back().second;
}

const Variant& Dictionary::operator[](const std::string& key) const {
    static const Variant nil;
    long i = find(key);
    return i >= 0 ? items_[static_cast<size_t>(i)].second : nil;
}

Variant Dictionary::get(const std::string& key, const Variant& fallback) const {
    long i = find(key);
    return i >= 0 ? items_[static_cast<size_t>(i)].second : fallback;
}

bool Dictionary::erase(const std::string& key) {
    long i = find(key);
    if (i < 0) return false;
    items_.erase(items_.begin() + i);
    // Erasing moves the later entries down by one, so their stored positions are out of date and
    // the index is rebuilt. This makes erase linear in the number of entries.
    reindex();
    return true;
}

void Dictionary::clear() {
    items_.clear();
    index_.clear();
}

std::vector<std::string> Dictionary::keys() const {
    std::vector<std::string> k;
    k.reserve(items_.size());
    for (const auto& it : items_) k.push_back(it.first);
    return k;
}

Array Dictionary::values() const {
    Array v;
    v.reserve(items_.size());
    for (const auto& it : items_) v.push_back(it.second);
    return v;
}

// Order does not matter: {a: 1, b: 2} equals {b: 2, a: 1}. Keys are unique, so with equal sizes it
// is enough to look up this side's keys in the other.
bool Dictionary::operator==(const Dictionary& o) const {
    if (size() != o.size()) return false;
    for (const auto& [k, v] : items_) {
        long j = o.find(k);
        if (j < 0 || !(o.items_[static_cast<size_t>(j)].second == v)) return false;
    }
    return true;
}

std::ostream& operator<<(std::ostream& os, const Variant& v) { return os << v.to_string(); }
std::ostream& operator<<(std::ostream& os, const Vector2& v) { return os << Variant(v).to_string(); }
std::ostream& operator<<(std::ostream& os, const Color& c) { return os << Variant(c).to_string(); }

bool array_has(const Array& a, const Variant& v) { return array_find(a, v) >= 0; }
// Uses Variant's equality, so searching for 1.0 also finds an int 1. Returns the first match or
// -1.
long array_find(const Array& a, const Variant& v) {
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] == v) return static_cast<long>(i);
    return -1;
}
// Removes the first match and leaves later duplicates in place; the result tells whether something
// was removed.
bool array_erase(Array& a, const Variant& v) {
    long i = array_find(a, v);
    if (i < 0) return false;
    a.erase(a.begin() + i);
    return true;
}

}  // namespace mv
