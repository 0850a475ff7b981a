// Arbitrary bytes into the save-value decoder: it must never crash, whatever it accepts must
// re-encode to exactly the same bytes (the format is canonical), and the memory it holds while
// decoding must stay within a fixed multiple of the input: a hostile file must not be able to
// make a small input cost gigabytes.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sanitizer/allocator_interface.h>

#include "engine/io/ValueCodec.h"

namespace {

// The most a valid value takes per input byte is about 60 (a dictionary of empty keys and nils
// while its entries grow); hostile counts once reached the nesting depth times 40.
constexpr int64_t kBytesPerInputByte = 96;
constexpr int64_t kSlack = 64 << 10;

std::atomic<bool> g_counting{false};
std::atomic<int64_t> g_live{0};
std::atomic<int64_t> g_peak{0};

void on_malloc(const volatile void*, size_t size) {
    if (!g_counting.load(std::memory_order_relaxed)) return;
    int64_t now = g_live.fetch_add(static_cast<int64_t>(size), std::memory_order_relaxed) + static_cast<int64_t>(size);
    int64_t peak = g_peak.load(std::memory_order_relaxed);
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

void on_free(const volatile void* p) {
    if (!g_counting.load(std::memory_order_relaxed) || !p) return;
    g_live.fetch_sub(static_cast<int64_t>(__sanitizer_get_allocated_size(const_cast<const void*>(p))),
                     std::memory_order_relaxed);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_live = 0;
    g_peak = 0;
    g_counting = true;
    auto v = mv::decode_value(data, size);
    g_counting = false;
    const int64_t bound = kBytesPerInputByte * static_cast<int64_t>(size) + kSlack;
    if (g_peak > bound) {
        std::fprintf(stderr, "decoding %zu bytes held %lld bytes at its peak (bound %lld)\n", size,
                     static_cast<long long>(g_peak.load()), static_cast<long long>(bound));
        std::abort();
    }
    if (!v) return 0;
    std::vector<uint8_t> again = mv::encode_value(*v);
    if (again.size() != size || std::memcmp(again.data(), data, size) != 0) std::abort();
    auto twice = mv::decode_value(again);
    if (!twice || !(mv::encode_value(*twice) == again)) std::abort();
    return 0;
}
