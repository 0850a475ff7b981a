// Version 4 UUIDs from the operating system's secure random source: a player id must not be
// guessable from the game's seedable generator.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace miravel {

class PubUUID {
public:
    using Bytes = std::array<uint8_t, 16>;
    // A fresh id as 8-4-4-4-12 lower-case hex digits; "" when the source gave nothing.
    static std::string v4();
    // The version and variant bits set on sixteen given bytes, and their text form.
    static Bytes stamp(Bytes b);
    static std::string text(const Bytes& b);
    // Sixteen bytes from the secure source; false when it failed.
    static bool secure_bytes(Bytes& out);
};

}  // namespace miravel
