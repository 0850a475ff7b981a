// Arbitrary bytes into the save-value decoder: it must never crash, and whatever it accepts
// must re-encode to exactly the same bytes (the format is canonical).
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/io/ValueCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto v = mv::decode_value(data, size);
    if (!v) return 0;
    std::vector<uint8_t> again = mv::encode_value(*v);
    if (again.size() != size || std::memcmp(again.data(), data, size) != 0) std::abort();
    auto twice = mv::decode_value(again);
    if (!twice || !(mv::encode_value(*twice) == again)) std::abort();
    return 0;
}
