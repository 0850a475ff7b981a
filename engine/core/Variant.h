// Dynamic value used by game records (item table rows, object records, saves).
// Value semantics with copy-on-write containers: copying a save-sized
// Dictionary is cheap until one of the copies is changed.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace mv {

struct Vector2 {
    double x = 0.0;
    double y = 0.0;
    Vector2() = default;
    Vector2(double x_, double y_) : x(x_), y(y_) {}
    Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    Vector2 operator-() const { return {-x, -y}; }
    Vector2 operator*(double s) const { return {x * s, y * s}; }
    Vector2 operator*(const Vector2& o) const { return {x * o.x, y * o.y}; }
    Vector2 operator/(double s) const { return {x / s, y / s}; }
    Vector2 operator/(const Vector2& o) const { return {x / o.x, y / o.y}; }
    Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(double s) { x *= s; y *= s; return *this; }
    bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vector2& o) const { return !(*this == o); }
    double length() const;
    double length_squared() const { return x * x + y * y; }
    double distance_to(const Vector2& o) const { return (*this - o).length(); }
    Vector2 normalized() const;
    Vector2 rotated(double radians) const;
    Vector2 lerp(const Vector2& to, double t) const { return {x + (to.x - x) * t, y + (to.y - y) * t}; }
    double dot(const Vector2& o) const { return x * o.x + y * o.y; }
    double angle() const;
};

struct Color {
    double r = 1.0, g = 1.0, b = 1.0, a = 1.0;
    Color() = default;
    Color(double r_, double g_, double b_, double a_ = 1.0) : r(r_), g(g_), b(b_), a(a_) {}
    // "#RRGGBB", "RRGGBB", "#RRGGBBAA" or "RRGGBBAA"; `ok` false (and white) on bad text.
    static Color from_hex(std::string_view text, bool* ok = nullptr);
    std::string to_hex(bool with_alpha = false) const;  // lower-case, no '#'
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color& o) const { return !(*this == o); }
    Color lerp(const Color& to, double t) const {
        return {r + (to.r - r) * t, g + (to.g - g) * t, b + (to.b - b) * t, a + (to.a - a) * t};
    }
};

class Variant;
class Dictionary;
using Array = std::vector<Variant>;

namespace detail {
// Shared, copy-on-write holder; T may be incomplete where Box is declared.
template <class T>
class Box {
public:
    Box();
    explicit Box(T value);
    const T& get() const { return *p_; }
    T& mut();
    bool operator==(const Box& o) const;
private:
    std::shared_ptr<T> p_;
};
}  // namespace detail

class Variant {
public:
    enum class Type { Nil, Bool, Int, Float, String, Vector2, Color, Array, Dictionary };

    Variant() = default;
    Variant(std::nullptr_t) {}
    Variant(bool v) : v_(v) {}
    Variant(int v) : v_(static_cast<int64_t>(v)) {}
    Variant(unsigned v) : v_(static_cast<int64_t>(v)) {}
    Variant(long v) : v_(static_cast<int64_t>(v)) {}
    Variant(long long v) : v_(static_cast<int64_t>(v)) {}
    Variant(unsigned long v) : v_(static_cast<int64_t>(v)) {}
    Variant(double v) : v_(v) {}
    Variant(float v) : v_(static_cast<double>(v)) {}
    Variant(const char* v) : v_(std::string(v)) {}
    Variant(std::string v) : v_(std::move(v)) {}
    Variant(std::string_view v) : v_(std::string(v)) {}
    Variant(Vector2 v) : v_(v) {}
    Variant(Color v) : v_(v) {}
    Variant(Array v);
    Variant(Dictionary v);

    Type type() const { return static_cast<Type>(v_.index()); }
    static const char* type_name(Type t);
    bool is_nil() const { return type() == Type::Nil; }
    bool is_bool() const { return type() == Type::Bool; }
    bool is_int() const { return type() == Type::Int; }
    bool is_float() const { return type() == Type::Float; }
    bool is_number() const { return is_int() || is_float(); }
    bool is_string() const { return type() == Type::String; }
    bool is_vector2() const { return type() == Type::Vector2; }
    bool is_color() const { return type() == Type::Color; }
    bool is_array() const { return type() == Type::Array; }
    bool is_dict() const { return type() == Type::Dictionary; }

    // Lenient reads: numbers convert between int and float, anything else gives the fallback.
    bool as_bool(bool fallback = false) const;
    int64_t as_int(int64_t fallback = 0) const;
    double as_float(double fallback = 0.0) const;
    const std::string& as_string() const;  // "" when not a string
    Vector2 as_vector2() const;
    Color as_color() const;
    const Array& as_array() const;          // empty when not an array
    const Dictionary& as_dict() const;      // empty when not a dictionary

    // Mutable access; a value of another type is replaced by an empty container.
    Array& arr();
    Dictionary& dict();

    // Dictionary shortcuts.
    Variant& operator[](const std::string& key);
    Variant& operator[](const char* key) { return (*this)[std::string(key)]; }
    const Variant& operator[](const std::string& key) const;  // nil when missing
    const Variant& operator[](const char* key) const { return (*this)[std::string(key)]; }
    bool has(const std::string& key) const;
    Variant get(const std::string& key, const Variant& fallback = Variant()) const;
    // Array shortcuts.
    Variant& operator[](size_t i);
    const Variant& operator[](size_t i) const;
    Variant& operator[](int i) { return (*this)[static_cast<size_t>(i)]; }
    const Variant& operator[](int i) const { return (*this)[static_cast<size_t>(i)]; }
    size_t size() const;  // elements of an array or dictionary, length of a string, else 0

    bool operator==(const Variant& o) const;
    bool operator!=(const Variant& o) const { return !(*this == o); }

    // Readable form for console lines: 12, 1.5, hello, (1, 2), [1, "a"], {"k": 1}.
    std::string to_string() const;

    // JSON: types JSON lacks are written as {"__type": "Vector2", "x":.., "y":..} and
    // {"__type": "Color", "r":.., "g":.., "b":.., "a":..}; whole-number floats stay floats
    // on the way back only when they carried a decimal point.
    nlohmann::ordered_json to_json() const;
    static Variant from_json(const nlohmann::ordered_json& j);
    // Parses text; nil and `ok` false on a syntax error.
    static Variant parse_json(std::string_view text, bool* ok = nullptr);
    // Tab-indented, order-kept JSON text.
    std::string dump_json(int indent = 1, char indent_char = '\t') const;

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, Vector2, Color, detail::Box<Array>,
                 detail::Box<Dictionary>>
        v_;
};

// String-keyed dictionary that keeps insertion order.
class Dictionary {
public:
    using Item = std::pair<std::string, Variant>;
    Dictionary() = default;
    Dictionary(std::initializer_list<Item> items);

    bool has(const std::string& key) const { return find(key) >= 0; }
    Variant& operator[](const std::string& key);
    const Variant& operator[](const std::string& key) const;  // nil when missing
    Variant get(const std::string& key, const Variant& fallback = Variant()) const;
    void set(const std::string& key, Variant value) { (*this)[key] = std::move(value); }
    bool erase(const std::string& key);
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void clear();
    std::vector<std::string> keys() const;
    Array values() const;
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    // Equal when both hold the same keys with equal values (order aside).
    bool operator==(const Dictionary& o) const;
    bool operator!=(const Dictionary& o) const { return !(*this == o); }

private:
    long find(const std::string& key) const;
    void reindex();
    std::vector<Item> items_;
    std::unordered_map<std::string, size_t> index_;  // only kept for larger dictionaries
};

// Readable form in test failures and logs.
std::ostream& operator<<(std::ostream& os, const Variant& v);
std::ostream& operator<<(std::ostream& os, const Vector2& v);
std::ostream& operator<<(std::ostream& os, const Color& c);

// Common helpers on arrays.
bool array_has(const Array& a, const Variant& v);
long array_find(const Array& a, const Variant& v);
bool array_erase(Array& a, const Variant& v);  // first equal element

}  // namespace mv

namespace mv::detail {
template <class T>
Box<T>::Box() : p_(std::make_shared<T>()) {}
template <class T>
Box<T>::Box(T value) : p_(std::make_shared<T>(std::move(value))) {}
template <class T>
T& Box<T>::mut() {
    if (p_.use_count() > 1) p_ = std::make_shared<T>(*p_);
    return *p_;
}
template <class T>
bool Box<T>::operator==(const Box& o) const {
    return p_ == o.p_ || *p_ == *o.p_;
}
}  // namespace mv::detail
