/*
 * Turns a Variant into tagged bytes and back. encode_value writes the version byte and lets Writer
 * walk the value recursively, tag first and contents after. decode_value checks the version, then
 * Reader walks the bytes the same way while tracking the bytes still owed to open containers, the
 * memory spent and the path to the current entry. Both walkers signal failure by returning false
 * and leave the reason in error, which the two outer functions pass on. A tag or layout changed in
 * one walker must be changed in the other.
 */
#include "engine/io/ValueCodec.h"

#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "engine/core/Console.h"

namespace mv {

namespace {

// These numbers are part of the stored bytes, so renumbering one changes how existing data is
// read. A bool is carried by its tag alone.
enum Tag : uint8_t {
    kNil = 0x00,
    kFalse = 0x01,
    kTrue = 0x02,
    kInt = 0x03,
    kFloat = 0x04,
    kString = 0x05,
    kVector2 = 0x06,
    kColor = 0x07,
    kArray = 0x08,
    kDict = 0x09,
};

// Appends to out and takes nothing back, so after a failure out holds a partial value that has to
// be thrown away, as encode_value does.
class Writer {
public:
    std::vector<uint8_t> out;
    const char* error = nullptr;

    void u8(uint8_t b) { out.push_back(b); }
    // Lowest byte first, whatever the machine's own order: 258 becomes 02 01 00 00.
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void u64(uint64_t v) {
        for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    // Copies the bits instead of converting the number, so -0.0 keeps its sign.
    void f64(double d) {
        uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        u64(bits);
    }
    // The check has to come before the cast, which would otherwise wrap: a size of 4294967296
    // would be written as 0.
    bool length(size_t n) {
        if (n > std::numeric_limits<uint32_t>::max()) {
            error = "string or container too large";
            return false;
        }
        u32(static_cast<uint32_t>(n));
        return true;
    }
    void bytes(const std::string& s) { out.insert(out.end(), s.begin(), s.end()); }

    // depth counts the containers around v, 0 for the outermost value. A false result comes with
    // error set, here or in the nested call that failed.
    bool value(const Variant& v, int depth) {
        switch (v.type()) {
            case Variant::Type::Nil: u8(kNil); return true;
            case Variant::Type::Bool: u8(v.as_bool() ? kTrue : kFalse); return true;
            case Variant::Type::Int:
                u8(kInt);
                u64(static_cast<uint64_t>(v.as_int()));
                return true;
            case Variant::Type::Float:
                u8(kFloat);
                f64(v.as_float());
                return true;
            case Variant::Type::String:
                u8(kString);
                if (!length(v.as_string().size())) return false;
                bytes(v.as_string());
                return true;
            case Variant::Type::Vector2: {
                Vector2 p = v.as_vector2();
                u8(kVector2);
                f64(p.x);
                f64(p.y);
                return true;
            }
            case Variant::Type::Color: {
                Color c = v.as_color();
                u8(kColor);
                f64(c.r);
                f64(c.g);
                f64(c.b);
                f64(c.a);
                return true;
            }
            case Variant::Type::Array: {
                // A container at depth 255 is still written and one at 256 is not, though a plain
                // value may sit at 256. Reader makes the same test, so nesting that encodes also
                // decodes.
                if (depth >= kValueCodecMaxDepth) {
                    error = "nested too deep";
                    return false;
                }
                const Array& a = v.as_array();
                u8(kArray);
                if (!length(a.size())) return false;
                for (const auto& e : a)
                    if (!value(e, depth + 1)) return false;
                return true;
            }
            case Variant::Type::Dictionary: {
                if (depth >= kValueCodecMaxDepth) {
                    error = "nested too deep";
                    return false;
                }
                const Dictionary& d = v.as_dict();
                u8(kDict);
                if (!length(d.size())) return false;
                // Entries go out in the dictionary's own iteration order; sorting them here would
                // lose that order. A key has no tag, just its length and bytes.
                for (const auto& [k, e] : d) {
                    if (!length(k.size())) return false;
                    bytes(k);
                    if (!value(e, depth + 1)) return false;
                }
                return true;
            }
        }
        error = "unknown type";
        return false;
    }
};

// Reads forward over a buffer it does not own. After a false result the output may be partly
// filled and the position moved, so the caller has to give up, not retry.
class Reader {
public:
    Reader(const uint8_t* p, size_t n, const DecodeOptions& o) : p_(p), end_(p + n), o_(o) {}

    size_t left() const { return static_cast<size_t>(end_ - p_); }
    bool done() const { return p_ == end_; }
    // The reason behind every plain false; the budget, depth and repeated-key failures put their
    // own text here.
    const char* error = "damaged";

    bool u8(uint8_t& b) {
        if (left() < 1) return false;
        b = *p_++;
        return true;
    }
    bool u32(uint32_t& v) {
        if (left() < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p_[i]) << (8 * i);
        p_ += 4;
        return true;
    }
    bool u64(uint64_t& v) {
        if (left() < 8) return false;
        v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(p_[i]) << (8 * i);
        p_ += 8;
        return true;
    }
    bool f64(double& d) {
        uint64_t bits;
        if (!u64(bits)) return false;
        std::memcpy(&d, &bits, sizeof d);
        return true;
    }
    // A string's bytes must all be present before anything is allocated for them.
    bool str(std::string& s) {
        uint32_t n;
        if (!u32(n) || n > left()) return false;
        // A string of 15 bytes adds no charge and one of 16 adds 16, since short ones count as
        // part of the Variant or entry that holds them.
        if (!spend(n > kShortString ? n : 0)) return false;
        s.assign(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return true;
    }

    // Reads one tagged value into out and charges one Variant for it before looking at its
    // contents. bounds matters if the value is a container; null means no limit at this level or
    // below.
    bool value(Variant& out, int depth, const ValueBounds* bounds) {
        uint8_t tag;
        if (!u8(tag) || !spend(sizeof(Variant))) return false;
        switch (tag) {
            case kNil: out = Variant(); return true;
            case kFalse: out = false; return true;
            case kTrue: out = true; return true;
            case kInt: {
                uint64_t u;
                if (!u64(u)) return false;
                // The cast brings the sign back: eight FF bytes give -1.
                out = static_cast<int64_t>(u);
                return true;
            }
            case kFloat: {
                double d;
                if (!f64(d)) return false;
                out = d;
                return true;
            }
            case kString: {
                std::string s;
                if (!str(s)) return false;
                out = std::move(s);
                return true;
            }
            case kVector2: {
                double x, y;
                if (!f64(x) || !f64(y)) return false;
                out = Vector2(x, y);
                return true;
            }
            case kColor: {
                double r, g, b, a;
                if (!f64(r) || !f64(g) || !f64(b) || !f64(a)) return false;
                out = Color(r, g, b, a);
                return true;
            }
            case kArray: {
                if (depth >= kValueCodecMaxDepth) return deep();
                uint32_t n;
                // Every element takes at least its tag byte.
                if (!u32(n) || !owe(n, kMinElement) || !spend(kContainer)) return false;
                // Needs this-> because the new local already hides the method of the same name.
                const uint32_t kept = this->kept(n, bounds);
                const ValueBounds* inner = bounds ? bounds->items : nullptr;
                Array a;
                // Takes memory before a single element is read, which is why owe() has to accept n
                // first.
                a.reserve(kept);
                for (uint32_t i = 0; i < n; ++i) {
                    // The element about to be read now claims its own byte, so it must leave owed_
                    // first. For an array holding an array of one nil, the inner count is read
                    // with 1 byte left: 0 owed + 1 fits, but with the outer byte still counted 2
                    // would not, and good input would be refused.
                    owed_ -= kMinElement;
                    path_.push_back({nullptr, i});
                    // Dropped elements get the inner bounds too, so cuts inside them are also
                    // reported.
                    const bool ok = i < kept ? (a.emplace_back(), value(a.back(), depth + 1, inner))
                                             : dropped(depth, inner);
                    path_.pop_back();
                    if (!ok) return false;
                }
                out = std::move(a);
                return true;
            }
            case kDict: {
                if (depth >= kValueCodecMaxDepth) return deep();
                uint32_t n;
                // Every entry takes at least a key length and a tag byte.
                if (!u32(n) || !owe(n, kMinEntry) || !spend(kContainer)) return false;
                const uint32_t kept = this->kept(n, bounds);
                Dictionary d;
                for (uint32_t i = 0; i < n; ++i) {
                    owed_ -= kMinEntry;
                    std::string key;
                    if (!spend(kEntry) || !str(key)) return false;
                    const ValueBounds* inner = bounds ? bounds->of(key) : nullptr;
                    // path_ keeps a pointer to key, so key has to live until the matching pop.
                    path_.push_back({&key, i});
                    bool ok;
                    if (i < kept) {
                        // Asked before d[key] below adds the key; afterwards every key would look
                        // repeated.
                        if (d.has(key)) {
                            error = "a key repeats";
                            return false;
                        }
                        ok = value(d[key], depth + 1, inner);
                    } else {
                        ok = dropped(depth, inner);
                    }
                    path_.pop_back();
                    if (!ok) return false;
                }
                out = std::move(d);
                return true;
            }
            default: return false;
        }
    }

private:
    static constexpr uint64_t kMinElement = 1;  // a tag
    static constexpr uint64_t kMinEntry = 5;    // a key length and a tag
    // Rough memory of what a value keeps beside its Variant: the container behind its shared
    // box, a dictionary entry with its index, a string too long to live inside the Variant.
    static constexpr size_t kContainer = 96;
    static constexpr size_t kEntry = 128;
    static constexpr size_t kShortString = 15;

    // A container's elements and those still due in the containers around it all come after
    // this point, so together they must fit in what is left. Bounding each count by the bytes
    // left alone let every level of a nest of arrays reserve as much again.
    bool owe(uint32_t count, uint64_t min_size) {
        // Worked out in 64 bits, so the largest product, 4294967295 * 5, does not wrap. With 10
        // bytes left and 4 owed outside, 6 one-byte elements pass and 7 are refused.
        uint64_t need = owed_ + count * min_size;
        if (need > left()) return false;
        owed_ = need;
        return true;
    }

    bool spend(size_t bytes) {
        // spent_ never exceeds the budget, so this subtraction cannot wrap. Testing spent_ + bytes
        // instead could overflow.
        if (bytes > o_.budget - spent_) {
            error = "too large to hold in memory";
            return false;
        }
        spent_ += bytes;
        return true;
    }

    bool deep() {
        error = "nested too deep";
        return false;
    }

    // How many of a container's `n` entries stay; a cut is reported with where it was.
    uint32_t kept(uint32_t n, const ValueBounds* bounds) {
        // With n 10 and max_items 4, this notes a cut from 10 to 4 and returns 4, so entries 4 to
        // 9 go through dropped().
        if (!bounds || n <= bounds->max_items) return n;
        if (o_.cuts) o_.cuts->push_back({where(), n, bounds->max_items});
        return bounds->max_items;
    }

    // Reads an entry past the bound: built and checked, then let go.
    bool dropped(int depth, const ValueBounds* bounds) {
        // The value is charged while it is read, so one too big for the remaining budget is still
        // refused. Putting spent_ back keeps dropped values from adding up.
        const size_t before = spent_;
        Variant gone;
        const bool ok = value(gone, depth + 1, bounds);
        spent_ = before;
        return ok;
    }

    // path_ holds the steps down to the container being read, so the outermost one gives an empty
    // string.
    std::string where() const {
        std::string w;
        for (const Step& s : path_) {
            if (!w.empty()) w += '/';
            w += s.key ? *s.key : std::to_string(s.index);
        }
        return w;
    }

    struct Step {
        const std::string* key;  // null in an array
        uint32_t index;
    };

    const uint8_t* p_;
    const uint8_t* end_;
    // A reference, so the options have to outlive the Reader.
    const DecodeOptions& o_;
    uint64_t owed_ = 0;  // least bytes the open containers' remaining elements still need
    size_t spent_ = 0;
    std::vector<Step> path_;
};

}  // namespace

std::vector<uint8_t> encode_value(const Variant& v) {
    Writer w;
    w.u8(kValueCodecVersion);
    if (!w.value(v, 0)) {
        print_line(std::string("ValueCodec: cannot encode value: ") + w.error);
        return {};
    }
    // A member is not moved out of a local by a plain return; without std::move the whole buffer
    // would be copied.
    return std::move(w.out);
}

// The first match in keys wins even if its bounds are null: that entry is then unlimited and items
// is not consulted.
const ValueBounds* ValueBounds::of(const std::string& key) const {
    for (const auto& [k, b] : keys)
        if (k == key) return b;
    return items;
}

std::optional<Variant> decode_value(const uint8_t* data, size_t size) { return decode_value(data, size, {}); }

// options.error is written on refusal and left alone on success. options.cuts fills up during
// reading, so it may hold cuts of a value that is refused later.
std::optional<Variant> decode_value(const uint8_t* data, size_t size, const DecodeOptions& options) {
    auto refuse = [&](const std::string& why) -> std::optional<Variant> {
        if (options.error) *options.error = why;
        return std::nullopt;
    };
    // A version and a tag are the least a value can take, so the u8 call below cannot fail.
    if (!data || size < 2) return refuse("empty");
    Reader r(data, size, options);
    uint8_t version;
    r.u8(version);
    if (version > kValueCodecVersion) return refuse("written by a newer build (format " + std::to_string(version) + ")");
    if (version != kValueCodecVersion) return refuse("not a value");
    // Input that passes every check can still ask for more memory than there is.
    try {
        Variant v;
        if (!r.value(v, 0, options.bounds)) return refuse(r.error);
        // One whole value must use up the input; leftover bytes would let two inputs decode to the
        // same value.
        if (!r.done()) return refuse("damaged");
        return v;
    } catch (const std::bad_alloc&) {
        print_line("ValueCodec: not enough memory for a value of " + std::to_string(size) + " bytes; it cannot be opened");
        return refuse("out of memory");
    }
}

}  // namespace mv
