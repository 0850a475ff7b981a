/*
 * Builds a random id in three stages: secure_bytes() fills sixteen bytes, stamp() marks them as
 * version 4, and text() spells them out.
 */
#include "game/publishing/PubUUID.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>

#include "engine/core/Console.h"

namespace miravel {

bool PubUUID::secure_bytes(Bytes& out) {
    size_t got = 0;
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
    // continues from what it has.
    while (got < out.size()) {
        const ssize_t n = getrandom(out.data() + got, out.size() - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    if (got == out.size()) return true;
    if (FILE* f = std::fopen("/dev/urandom", "rb")) {
        // Starts again from the first byte, overwriting any partial result.
        got = std::fread(out.data(), 1, out.size(), f);
        std::fclose(f);
        if (got == out.size()) return true;
    }
    mv::print_line("PubUUID: the system's random source gave nothing");
    return false;
}

PubUUID::Bytes PubUUID::stamp(Bytes b) {
    // Keeps the low four bits: 0xff becomes 0x4f. In byte 8 below, 0xff becomes 0xbf.
    b[6] = static_cast<uint8_t>((b[6] & 15) | 64);
    b[8] = static_cast<uint8_t>((b[8] & 63) | 128);
    return b;
}

std::string PubUUID::text(const Bytes& b) {
    static const char* kHex = "0123456789abcdef";
    std::string s;
    s.reserve(36);
    for (size_t i = 0; i < b.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) s.push_back('-');
        s.push_back(kHex[b[i] >> 4]);
        s.push_back(kHex[b[i] & 15]);
    }
    return s;
}

std::string PubUUID::v4() {
    Bytes b{};
    if (!secure_bytes(b)) return "";
    return text(stamp(b));
}

}  // namespace miravel
