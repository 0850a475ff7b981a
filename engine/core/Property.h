// Named properties, registered once per class: name, getter, setter, type. Tweens,
// animation tracks, the scene builder and data files reach a value by its name here.
//
//   const Node::Properties& Node2D::class_properties() {
//       static const Properties table = Properties::declare<Node2D>("Node2D", CanvasItem::class_properties())
//           .add("position", &Node2D::get_position, &Node2D::set_position)
//           .add("rotation", &Node2D::rotation_)                        // a field
//           .add("rotation_degrees", [](const Node2D& n) { return n.get_rotation_degrees(); },
//                [](Node2D& n, double d) { n.set_rotation_degrees(d); })
//           .read("global_scale", &Node2D::get_global_scale)            // read-only
//           .alias("pos", "position");
//       return table;
//   }
//
// A table starts as a copy of its base's table: a subclass sees every base property and
// may register one of the same name to override it. The type comes from the setter's value
// (else the getter's result): bool, any integer or enum (Int), float/double (Float),
// std::string, Vector2, Color, Array, Dictionary, or Variant (any value). A Vector2 property
// "p" also answers "p:x" and "p:y", a Color "c" "c:r", "c:g", "c:b" and "c:a" (through the
// whole value's getter and setter; a part registered by hand after its whole replaces it).
// A setter may return bool: false refuses the value (a radius on a rectangle shape).
//
// Reading and writing: get(obj, name) (nil if unknown), set(obj, name, value) (false on any
// failure), assign(...) (which failure: PropertyResult), has(name), find(name), names() (the
// declared names, bases' first), get_or_warn / set_or_warn (one console line on failure).
// Node wraps these as set_property, get_property, has_property, get_property_list.
//
// Lookups hash the name into a flat open-addressed index: one hash and one string compare,
// whatever the depth of the class chain or the number of properties.
//
// Root is the type the accessors take: Node for the node classes (each class's table is
// reached through the virtual Node::properties()), or a plain class for its own table
// (`PropertyTable<Gamestate>::declare<Gamestate>("gamestate").read("money", &Gamestate::money)`).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/Variant.h"

namespace mv {

// ------------------------------------------------------------ value conversion

namespace detail {
template <class>
inline constexpr bool dependent_false = false;
}

// The Variant type a property of C++ type V holds; Nil for Variant (any value).
template <class V>
constexpr Variant::Type variant_type_of() {
    using T = std::remove_cvref_t<V>;
    if constexpr (std::is_same_v<T, Variant>) return Variant::Type::Nil;
    else if constexpr (std::is_same_v<T, bool>) return Variant::Type::Bool;
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) return Variant::Type::Int;
    else if constexpr (std::is_floating_point_v<T>) return Variant::Type::Float;
    else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>)
        return Variant::Type::String;
    else if constexpr (std::is_same_v<T, Vector2>) return Variant::Type::Vector2;
    else if constexpr (std::is_same_v<T, Color>) return Variant::Type::Color;
    else if constexpr (std::is_same_v<T, Array>) return Variant::Type::Array;
    else if constexpr (std::is_same_v<T, Dictionary>) return Variant::Type::Dictionary;
    else static_assert(detail::dependent_false<T>, "property type: use bool, a number, an enum, std::string, "
                                                   "Vector2, Color, Array, Dictionary or Variant");
}

// Reads `v` as a V; false when it does not fit. Numbers and bools convert among themselves
// (a float into an integer drops its fraction, as Variant::as_int); a Color also takes hex text ("#5a8f3c"),
// a Vector2 an array of two numbers. Nil fits only Variant.
template <class V>
bool variant_to(const Variant& v, V& out) {
    using T = std::remove_cvref_t<V>;
    if constexpr (std::is_same_v<T, Variant>) {
        out = v;
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_bool() && !v.is_number()) return false;
        out = v.as_bool();
        return true;
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        if (!v.is_number() && !v.is_bool()) return false;
        if (v.is_float() && !std::isfinite(v.as_float())) return false;
        out = static_cast<T>(v.as_int());
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!v.is_number() && !v.is_bool()) return false;
        out = static_cast<T>(v.as_float());
        return true;
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
        if (!v.is_string()) return false;
        out = v.as_string();
        return true;
    } else if constexpr (std::is_same_v<T, Vector2>) {
        if (v.is_vector2()) {
            out = v.as_vector2();
            return true;
        }
        const Array& a = v.as_array();
        if (!v.is_array() || a.size() != 2 || !a[0].is_number() || !a[1].is_number()) return false;
        out = Vector2(a[0].as_float(), a[1].as_float());
        return true;
    } else if constexpr (std::is_same_v<T, Color>) {
        if (v.is_color()) {
            out = v.as_color();
            return true;
        }
        bool ok = false;
        if (v.is_string()) out = Color::from_hex(v.as_string(), &ok);
        return ok;
    } else if constexpr (std::is_same_v<T, Array>) {
        if (!v.is_array()) return false;
        out = v.as_array();
        return true;
    } else if constexpr (std::is_same_v<T, Dictionary>) {
        if (!v.is_dict()) return false;
        out = v.as_dict();
        return true;
    } else {
        static_assert(detail::dependent_false<T>, "variant_to: unsupported property type");
    }
}

template <class V>
Variant to_variant(V&& value) {
    using T = std::remove_cvref_t<V>;
    if constexpr (std::is_same_v<T, Variant>) return std::forward<V>(value);
    else if constexpr (std::is_same_v<T, bool>) return Variant(static_cast<bool>(value));
    else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) return Variant(static_cast<int64_t>(value));
    else if constexpr (std::is_floating_point_v<T>) return Variant(static_cast<double>(value));
    else return Variant(std::forward<V>(value));
}

// ------------------------------------------------------------ results

enum class PropertyResult : uint8_t {
    Ok,
    Unknown,    // no property of that name
    ReadOnly,   // declared without a setter
    WrongType,  // the value does not convert to the property's type
    Refused,    // the setter returned false
};

// "has no property 'x'", "property 'x' wants Vector2, not String", ...
std::string describe_property_result(PropertyResult r, std::string_view name, Variant::Type wanted,
                                     const Variant& value);

// The lookup's hash: whole words at a time (no byte loop), so a property name costs two or
// three multiplies.
inline uint64_t property_hash(std::string_view s) {
    constexpr uint64_t k = 0x9e3779b97f4a7c15ull;
    const char* p = s.data();
    const size_t n = s.size();
    auto load8 = [](const char* at) {
        uint64_t w;
        std::memcpy(&w, at, 8);
        return w;
    };
    auto load4 = [](const char* at) {
        uint32_t w;
        std::memcpy(&w, at, 4);
        return static_cast<uint64_t>(w);
    };
    auto mix = [](uint64_t h, uint64_t w) {
        h = (h ^ w) * k;
        return h ^ (h >> 32);
    };
    uint64_t h = (n + 1) * k;
    if (n >= 8) {
        size_t i = 0;
        for (; i + 8 <= n; i += 8) h = mix(h, load8(p + i));
        if (i < n) h = mix(h, load8(p + n - 8));  // the last eight, overlapping
    } else if (n >= 4) {
        h = mix(h, load4(p) | (load4(p + n - 4) << 32));
    } else if (n > 0) {
        const auto* u = reinterpret_cast<const unsigned char*>(p);
        h = mix(h, u[0] | (static_cast<uint64_t>(u[n / 2]) << 8) | (static_cast<uint64_t>(u[n - 1]) << 16));
    }
    h ^= h >> 29;
    return h * 0xbf58476d1ce4e5b9ull;
}

namespace detail {
// The value type a setter takes: the last parameter of a member function or call operator,
// the type of a data member; void when it cannot be told (a generic lambda).
template <class F>
struct setter_value {
    using type = void;
};
template <class F>
    requires requires { &F::operator(); }
struct setter_value<F> : setter_value<decltype(&F::operator())> {};
template <class R, class C, class... A>
    requires(sizeof...(A) > 0)
struct setter_value<R (C::*)(A...)> {
    using type = std::remove_cvref_t<std::tuple_element_t<sizeof...(A) - 1, std::tuple<A...>>>;
};
template <class R, class C, class... A>
struct setter_value<R (C::*)(A...) const> : setter_value<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct setter_value<R (C::*)(A...) noexcept> : setter_value<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct setter_value<R (C::*)(A...) const noexcept> : setter_value<R (C::*)(A...)> {};
template <class R, class... A>
    requires(sizeof...(A) > 0)
struct setter_value<R (*)(A...)> {
    using type = std::remove_cvref_t<std::tuple_element_t<sizeof...(A) - 1, std::tuple<A...>>>;
};

// The parts behind "position:x" and "modulate:a".
inline constexpr const char* kVectorParts[] = {"x", "y"};
inline constexpr const char* kColorParts[] = {"r", "g", "b", "a"};
inline double& value_part(Vector2& v, int i) { return i == 0 ? v.x : v.y; }
inline double& value_part(Color& c, int i) { return i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a; }
}  // namespace detail

// ------------------------------------------------------------ the table

template <class Root>
class PropertyTable {
public:
    enum class Kind : uint8_t {
        Declared,   // registered by name
        Alias,      // another name of a declared property ("rect_size" for "size")
        Component,  // "position:x", made with each Vector2 and Color property
    };
    struct Property {
        std::string name;
        Variant::Type type = Variant::Type::Nil;  // Nil: any value
        Kind kind = Kind::Declared;
        std::string target;  // an alias's property; a component's whole property
        std::function<Variant(const Root&)> get;
        std::function<PropertyResult(Root&, const Variant&)> set;  // empty: read-only
        uint64_t hash = 0;
        bool writable() const { return static_cast<bool>(set); }
    };

    template <class T>
    class Declaration;

    // A new table for class T (Root or derived from it), empty or starting from its base's.
    template <class T>
    static Declaration<T> declare(std::string class_name) {
        return Declaration<T>(std::move(class_name), nullptr);
    }
    template <class T>
    static Declaration<T> declare(std::string class_name, const PropertyTable& base) {
        return Declaration<T>(std::move(class_name), &base);
    }

    PropertyTable() = default;

    const std::string& class_name() const { return class_name_; }
    // The property called `name` (declared, alias or component), or nullptr.
    const Property* find(std::string_view name) const { return find(name, property_hash(name)); }
    const Property* find(std::string_view name, uint64_t hash) const {
        if (index_.empty()) return nullptr;
        for (size_t i = hash & mask_;; i = (i + 1) & mask_) {
            uint32_t slot = index_[i];
            if (slot == 0) return nullptr;
            const Property& p = props_[slot - 1];
            if (p.hash == hash && p.name == name) return &p;
        }
    }
    bool has(std::string_view name) const { return find(name) != nullptr; }
    // Declared names, bases' first, in registration order (aliases and components left out).
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& p : props_)
            if (p.kind == Kind::Declared) out.push_back(p.name);
        return out;
    }
    // Every property, aliases and components included.
    const std::vector<Property>& list() const { return props_; }

    // Nil for an unknown name.
    Variant get(const Root& obj, std::string_view name) const {
        const Property* p = find(name);
        return p ? p->get(obj) : Variant();
    }
    PropertyResult assign(Root& obj, std::string_view name, const Variant& value) const {
        const Property* p = find(name);
        if (!p) return PropertyResult::Unknown;
        if (!p->set) return PropertyResult::ReadOnly;
        return p->set(obj, value);
    }
    bool set(Root& obj, std::string_view name, const Variant& value) const {
        return assign(obj, name, value) == PropertyResult::Ok;
    }
    // As get/set, printing one console line "<where>: <class> has no property 'x'" on failure.
    Variant get_or_warn(const Root& obj, std::string_view name, std::string_view where) const {
        const Property* p = find(name);
        if (!p) warn(PropertyResult::Unknown, name, Variant(), where);
        return p ? p->get(obj) : Variant();
    }
    bool set_or_warn(Root& obj, std::string_view name, const Variant& value, std::string_view where) const {
        PropertyResult r = assign(obj, name, value);
        if (r != PropertyResult::Ok) warn(r, name, value, where);
        return r == PropertyResult::Ok;
    }

private:
    void warn(PropertyResult r, std::string_view name, const Variant& value, std::string_view where) const {
        const Property* p = find(name);
        std::string line(where);
        if (!line.empty()) line += ": ";
        line += class_name_ + " " + describe_property_result(r, name, p ? p->type : Variant::Type::Nil, value);
        print_line(line);
    }

    void put(Property p) {
        for (auto& q : props_)
            if (q.name == p.name) {
                q = std::move(p);  // an override keeps its base's place in the list
                return;
            }
        props_.push_back(std::move(p));
    }

    // Aliases take their target's accessors; the index is built.
    void finish() {
        for (auto& p : props_) {
            if (p.kind != Kind::Alias) continue;
            const Property* t = nullptr;
            for (const auto& q : props_)
                if (q.name == p.target && q.kind == Kind::Declared) t = &q;
            if (!t) {
                print_line(class_name_ + ": alias '" + p.name + "' names no property '" + p.target + "'");
                p.get = [](const Root&) { return Variant(); };
                p.set = nullptr;
                continue;
            }
            p.type = t->type;
            p.get = t->get;
            p.set = t->set;
        }
        size_t cap = 8;
        while (cap < props_.size() * 2) cap *= 2;
        index_.assign(cap, 0);
        mask_ = cap - 1;
        for (size_t i = 0; i < props_.size(); ++i) {
            props_[i].hash = property_hash(props_[i].name);
            size_t s = props_[i].hash & mask_;
            while (index_[s] != 0) s = (s + 1) & mask_;
            index_[s] = static_cast<uint32_t>(i + 1);
        }
    }

    std::string class_name_;
    std::vector<Property> props_;
    std::vector<uint32_t> index_;  // slot + 1 into props_, 0 when empty
    size_t mask_ = 0;
};

// Registration for class T; converts into the finished table.
template <class Root>
template <class T>
class PropertyTable<Root>::Declaration {
    static_assert(std::is_base_of_v<Root, T>, "PropertyTable<Root>::declare<T>: T must be Root or derive from it");

public:
    Declaration(std::string class_name, const PropertyTable* base) {
        if (base) table_ = *base;
        table_.class_name_ = std::move(class_name);
    }

    // Read-write through a getter and a setter: member functions, or callables taking
    // (const T&) and (T&, value). A setter returning bool may refuse a value.
    template <class G, class S>
    Declaration& add(std::string name, G get, S set) {
        using Arg = typename detail::setter_value<S>::type;
        using V = std::conditional_t<std::is_void_v<Arg>, Got<G>, Arg>;
        Property p = readable<G>(name, get);
        p.type = variant_type_of<V>();
        p.set = [set](Root& obj, const Variant& value) {
            if constexpr (std::is_same_v<V, std::string>) {  // no copy on the way to the setter
                if (!value.is_string()) return PropertyResult::WrongType;
                return call_setter(set, static_cast<T&>(obj), value.as_string());
            }
            std::remove_cvref_t<V> v{};
            if (!variant_to(value, v)) return PropertyResult::WrongType;
            return call_setter(set, static_cast<T&>(obj), std::move(v));
        };
        table_.put(std::move(p));
        if constexpr (std::is_same_v<V, Vector2> || std::is_same_v<V, Color>) add_parts<V>(name, get, &set);
        return *this;
    }

    // Read-write, straight to a data member.
    template <class V, class C>
        requires std::is_member_object_pointer_v<V C::*>
    Declaration& add(std::string name, V C::*field) {
        return add(std::move(name), field, [field](T& self, V value) { self.*field = std::move(value); });
    }

    // Read-only: a data member, a member function or a callable taking (const T&).
    template <class G>
    Declaration& read(std::string name, G get) {
        table_.put(readable<G>(name, get));
        if constexpr (std::is_same_v<Got<G>, Vector2> || std::is_same_v<Got<G>, Color>)
            add_parts<Got<G>>(name, get, static_cast<const int*>(nullptr));
        return *this;
    }

    // Another name for a declared property, following an override of it in a subclass.
    Declaration& alias(std::string name, std::string target) {
        Property p;
        p.name = std::move(name);
        p.kind = Kind::Alias;
        p.target = std::move(target);
        table_.put(std::move(p));
        return *this;
    }

    operator PropertyTable() const {
        PropertyTable t = table_;
        t.finish();
        return t;
    }

private:
    template <class G>
    using Got = std::remove_cvref_t<std::invoke_result_t<const G&, const T&>>;

    template <class G>
    static Property readable(std::string name, G get) {
        Property p;
        p.name = std::move(name);
        p.type = variant_type_of<Got<G>>();
        p.get = [get = std::move(get)](const Root& obj) {
            return to_variant(std::invoke(get, static_cast<const T&>(obj)));
        };
        return p;
    }

    template <class S, class V>
    static PropertyResult call_setter(const S& set, T& self, V&& v) {
        if constexpr (std::is_same_v<decltype(std::invoke(set, self, std::forward<V>(v))), bool>) {
            return std::invoke(set, self, std::forward<V>(v)) ? PropertyResult::Ok : PropertyResult::Refused;
        } else {
            std::invoke(set, self, std::forward<V>(v));
            return PropertyResult::Ok;
        }
    }

    // The whole value through the getter; false when it gives none (a Variant getter's nil).
    template <class W, class G>
    static bool read_whole(const G& get, const T& self, W& out) {
        decltype(auto) got = std::invoke(get, self);
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(got)>, W>) {
            out = got;
            return true;
        } else {
            return variant_to(to_variant(got), out);
        }
    }

    // "name:x", "name:y" for a Vector2, "name:r" ... "name:a" for a Color: the getter reads
    // the whole value, one part changes, the setter (when there is one) takes it back.
    template <class W, class G, class S>
    void add_parts(const std::string& whole, const G& get, const S* set) {
        constexpr bool vec = std::is_same_v<W, Vector2>;
        constexpr int count = vec ? 2 : 4;
        for (int i = 0; i < count; ++i) {
            Property c;
            c.name = whole + ":" + (vec ? detail::kVectorParts[i] : detail::kColorParts[i]);
            c.type = Variant::Type::Float;
            c.kind = Kind::Component;
            c.target = whole;
            c.get = [get, i](const Root& obj) {
                W w;
                if (!read_whole(get, static_cast<const T&>(obj), w)) return Variant();
                return Variant(detail::value_part(w, i));
            };
            if constexpr (!std::is_same_v<S, int>) {
                c.set = [get, set = *set, i](Root& obj, const Variant& value) {
                    if (!value.is_number() && !value.is_bool()) return PropertyResult::WrongType;
                    T& self = static_cast<T&>(obj);
                    W w;
                    if (!read_whole(get, self, w)) return PropertyResult::Refused;
                    detail::value_part(w, i) = value.as_float();
                    return call_setter(set, self, std::move(w));
                };
            }
            table_.put(std::move(c));
        }
    }

    PropertyTable table_;
};

}  // namespace mv
