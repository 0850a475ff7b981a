// Our tagged binary form of a Variant, used inside save files. Every type round-trips exactly
// (int vs float, NaN payloads, dictionary key order). Little-endian, length-prefixed, and
// canonical: one value has exactly one encoding, so decode(encode(v)) re-encodes to the same bytes.
//
//   byte 0: format version (1), then one value:
//   0x00 nil | 0x01 false | 0x02 true | 0x03 int64 | 0x04 double (IEEE bits)
//   0x05 string: u32 length, bytes
//   0x06 Vector2: 2 doubles | 0x07 Color: 4 doubles (r, g, b, a)
//   0x08 Array: u32 count, values
//   0x09 Dictionary: u32 count, then per entry u32 key length, key bytes, value (keys unique)
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Variant.h"

namespace mv {

inline constexpr uint8_t kValueCodecVersion = 1;
inline constexpr int kValueCodecMaxDepth = 256;  // nested containers

// Empty (plus a console line) for a value nested deeper than kValueCodecMaxDepth or holding a
// string/container too large for a u32 length; decode_value refuses an empty buffer.
std::vector<uint8_t> encode_value(const Variant& v);

// nullopt on anything malformed: unknown tag, truncation, a length beyond the remaining bytes,
// duplicate keys, trailing bytes, nesting too deep. Memory is bounded by the input size: at most
// about 40 bytes (one Variant) per input byte, for an array of nils. Running out of memory all the
// same gives nullopt and a console line.
std::optional<Variant> decode_value(const uint8_t* data, size_t size);
inline std::optional<Variant> decode_value(const std::vector<uint8_t>& bytes) {
    return decode_value(bytes.data(), bytes.size());
}

// How many entries the containers of a decoded value keep. The entries past the bound are read
// and checked one at a time but never kept (nor checked for a key that repeats), so an overlong
// list costs no memory.
struct ValueBounds {
    uint32_t max_items = std::numeric_limits<uint32_t>::max();
    const ValueBounds* items = nullptr;  // the bounds of every entry; null: none below
    // A dictionary's entries by key, before `items`.
    std::vector<std::pair<std::string, const ValueBounds*>> keys = {};

    const ValueBounds* of(const std::string& key) const;
};

// One container cut to its bound: where ("knownfrogs", "homefurniture/3/objdata"), how many
// entries it held and how many stayed.
struct ValueCut {
    std::string where;
    uint64_t count = 0;
    uint32_t kept = 0;
};

struct DecodeOptions {
    const ValueBounds* bounds = nullptr;
    // About how many bytes of memory the kept value may take; past it the value is refused.
    size_t budget = std::numeric_limits<size_t>::max();
    std::vector<ValueCut>* cuts = nullptr;
    std::string* error = nullptr;  // why a value was refused
};

std::optional<Variant> decode_value(const uint8_t* data, size_t size, const DecodeOptions& options);
inline std::optional<Variant> decode_value(const std::vector<uint8_t>& bytes, const DecodeOptions& options) {
    return decode_value(bytes.data(), bytes.size(), options);
}

}  // namespace mv
