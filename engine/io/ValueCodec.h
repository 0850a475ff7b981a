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
#include <optional>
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

}  // namespace mv
