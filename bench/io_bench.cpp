// Save-sized data through the save pipeline: binary encode, encrypted atomic write, read and
// decode, and the JSON text dump of the same data for comparison.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Console.h"
#include "engine/io/EncryptedFile.h"
#include "engine/io/TempDir.h"
#include "engine/io/ValueCodec.h"

namespace {

using namespace mv;

// Built on the first call and kept for the whole run, so the benchmarks below share one value.
// Each of them calls this before its timed loop, so building 5,000 records never counts towards a
// result.
const Variant& save_sized() {
    static const Variant save = [] {
        Array objects;
        objects.reserve(5000);
        for (int i = 0; i < 5000; ++i) {
            // Records lie 100 to a row, and integer division gives the row: i = 250 is column 50
            // of row 2, at (800, 25), with ID "H250".
            objects.push_back(Dictionary{
                {"type", "pond3"},
                {"position", Vector2(16.0 * (i % 100), 12.5 * (i / 100))},
                {"ID", "H" + std::to_string(i)},
                {"objdata", Dictionary{{"state", 2},
                                       {"flip", false},
                                       {"watered", true},
                                       {"harvesttimer", 5},
                                       {"ripetime", 8},
                                       {"singleprod", ""},
                                       {"data", Dictionary{}}}},
            });
        }
        Dictionary d;
        d["version"] = 3;
        d["money"] = 123456;
        // The array is handed over here and not used again.
        d["billabongobj"] = std::move(objects);
        return Variant(std::move(d));
    }();
    return save;
}


// The write and read benchmarks must use the same password, or the file written during set-up
// could not be opened in the timed loop.
const std::string kPassword = "bench-password";

void BM_EncodeValue(benchmark::State& state) {
    const Variant& v = save_sized();
    size_t bytes = 0;
    for (auto _ : state) {
        auto enc = encode_value(v);
        bytes = enc.size();
        // Without this the compiler could see that the encoded bytes go unused and drop work that
        // is meant to be timed.
        benchmark::DoNotOptimize(enc.data());
    }
    // The size of one encoding, not a sum over iterations; compare it with the counter of the same
    // name in the JSON benchmark.
    state.counters["bytes"] = static_cast<double>(bytes);
    // Throughput needs the total over the run: 10 iterations of 500,000 bytes would report
    // 5,000,000.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_EncodeValue)->Unit(benchmark::kMillisecond);

void BM_EncodeAndEncryptedWrite(benchmark::State& state) {
    const TempDir dir("miravel-bench-");
    const std::string path = dir / "save.dat";
    const Variant& v = save_sized();
    for (auto _ : state) {
        // Encoding is repeated inside the loop, so the time covers both steps; subtracting the
        // result of BM_EncodeValue leaves roughly the cost of the encrypted write.
        auto enc = encode_value(v);
        if (!EncryptedFile::write(path, enc, kPassword, true)) state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_EncodeAndEncryptedWrite)->Unit(benchmark::kMillisecond);

void BM_EncryptedReadAndDecode(benchmark::State& state) {
    const TempDir dir("miravel-bench-");
    const std::string path = dir / "save.dat";
    // Written once before the loop, so only reading and decoding are timed.
    EncryptedFile::write(path, encode_value(save_sized()), kPassword, false);
    for (auto _ : state) {
        auto plain = EncryptedFile::read(path, kPassword);
        if (!plain) {
            state.SkipWithError("read failed");
            // Leaves the loop before the empty result would be dereferenced by the decode below.
            break;
        }
        auto v = decode_value(*plain);
        if (!v) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_EncryptedReadAndDecode)->Unit(benchmark::kMillisecond);

// The key derivation alone: the fixed cost of every write and read.
void BM_SealEmpty(benchmark::State& state) {
    std::vector<uint8_t> nothing;
    for (auto _ : state) benchmark::DoNotOptimize(EncryptedFile::seal(nothing, kPassword));
}
BENCHMARK(BM_SealEmpty)->Unit(benchmark::kMillisecond);

void BM_OrderedJsonDump(benchmark::State& state) {
    const Variant& v = save_sized();
    size_t bytes = 0;
    for (auto _ : state) {
        // Two steps are timed together: turning the Variant into a JSON value, then printing that
        // as text. Both are done afresh in each iteration.
        std::string text = v.to_json().dump();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_OrderedJsonDump)->Unit(benchmark::kMillisecond);

}  // namespace
