/*
 * Checks the binary form of a Variant: a version byte, then a tag and payload for each value, with
 * counts and lengths stored ahead of what they cover. Values go through encode_value and
 * decode_value and are compared by same(), which is stricter than ==. Broken input is built byte
 * by byte, since the encoder would not produce it. Other tests hold the decoder to its limits on
 * nesting, memory and entry counts, and check the reason it gives for a refusal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sys/resource.h>
#include <unistd.h>

#include "engine/core/Console.h"
#include "engine/io/ValueCodec.h"

using namespace mv;

namespace {

// Variant == treats 1 and 1.0 as equal and ignores key order; a save must keep both.
bool same(const Variant& a, const Variant& b) {
    // Once the types are known to match, the as_ calls below fit both sides.
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case Variant::Type::Float: {
            double x = a.as_float(), y = b.as_float();
            // Comparing bits tells -0.0 from 0.0 and lets a NaN match itself; == would get both
            // wrong for this purpose.
            return std::memcmp(&x, &y, sizeof x) == 0;
        }
        case Variant::Type::Array: {
            const Array &x = a.as_array(), &y = b.as_array();
            if (x.size() != y.size()) return false;
            for (size_t i = 0; i < x.size(); ++i)
                if (!same(x[i], y[i])) return false;
            return true;
        }
        case Variant::Type::Dictionary: {
            auto x = a.as_dict().begin(), xe = a.as_dict().end();
            auto y = b.as_dict().begin(), ye = b.as_dict().end();
            // Walking both dictionaries side by side is what makes key order count: {a, b} against
            // {b, a} fails at the first pair.
            for (; x != xe && y != ye; ++x, ++y)
                if (x->first != y->first || !same(x->second, y->second)) return false;
            // The loop stops at the shorter dictionary, so both must have reached their end to be
            // the same.
            return x == xe && y == ye;
        }
        default: return a == b;
    }
}

// Builds `depth` arrays inside each other, the innermost empty: nested(1) is [] and nested(3) is
// [[[]]].
Variant nested(int depth) {
    Variant v = Array{};
    for (int i = 1; i < depth; ++i) v = Array{v};
    return v;
}

// Taking ints lets tags, counts and characters such as 'k' stand in one list without narrowing
// errors; each is cut to its low 8 bits.
std::vector<uint8_t> bytes(std::initializer_list<int> list) {
    std::vector<uint8_t> out;
    for (int b : list) out.push_back(static_cast<uint8_t>(b));
    return out;
}

}  // namespace

TEST(ValueCodec, RoundTripsEveryType) {
    // The string with a zero byte is built with its length, 10, because a plain literal would end
    // at the zero. The last case sits exactly at the nesting limit and must still pass.
    const Variant cases[] = {
        Variant(),
        false,
        true,
        0,
        int64_t(-1),
        std::numeric_limits<int64_t>::min(),
        std::numeric_limits<int64_t>::max(),
        2.0,  // must come back as a float, not the int 2
        -0.0,
        1e-310,  // subnormal
        std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
        "",
        "héllo 世界",
        std::string("nul\0inside", 10),
        Vector2(1.5, -2.25),
        Color(0.1, 0.2, 0.3, 0.4),
        Array{},
        Dictionary{},
        Array{1, 1.0, "1", Array{Variant()}, Dictionary{{"k", Vector2(3, 4)}}},
        Dictionary{{"z", 1}, {"a", 2}, {"m", Dictionary{{"y", 1}, {"b", Array{true, false}}}}},
        nested(kValueCodecMaxDepth),
    };
    for (const auto& v : cases) {
        SCOPED_TRACE(v.to_string().substr(0, 60));
        auto enc = encode_value(v);
        // An empty result is how encode_value reports failure; even nil takes two bytes, the
        // version and its tag.
        ASSERT_FALSE(enc.empty());
        auto dec = decode_value(enc);
        ASSERT_TRUE(dec.has_value());
        EXPECT_TRUE(same(*dec, v));
        EXPECT_EQ(encode_value(*dec), enc);  // one encoding per value
    }
}

TEST(ValueCodec, KeepsKeyOrderOfALargeIndexedDictionary) {
    Dictionary d;
    // Counting down from 40 inserts the keys in an order that sorting them would not give back.
    for (int i = 40; i > 0; --i) d["key" + std::to_string(i)] = i;
    auto dec = decode_value(encode_value(d));
    ASSERT_TRUE(dec);
    EXPECT_EQ(dec->as_dict().keys(), d.keys());
    // Looking a key up must work after decoding too, not just walking the entries in order.
    EXPECT_EQ(dec->as_dict()["key7"].as_int(), 7);
}

TEST(ValueCodec, WireFormatIsLittleEndianAndLengthPrefixed) {
    // After version 1 and tag 0x03 an int takes eight bytes, lowest first, so 0x0102 begins 02 01.
    EXPECT_EQ(encode_value(0x0102), bytes({1, 0x03, 0x02, 0x01, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(encode_value("ab"), bytes({1, 0x05, 2, 0, 0, 0, 'a', 'b'}));
    // The count of entries comes first, then for each entry the key's length and characters,
    // without a tag since keys are strings, and then the tagged value. Here true is the tag 0x02
    // alone.
    EXPECT_EQ(encode_value(Dictionary{{"k", true}}), bytes({1, 0x09, 1, 0, 0, 0, 1, 0, 0, 0, 'k', 0x02}));
}

TEST(ValueCodec, RejectsMalformedInput) {
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
    };
    // Each case breaks one rule. "string longer than input" claims 5 characters and holds 2,
    // "array missing elements" claims 3 and holds 2 nils, "trailing bytes" is a complete nil with
    // one byte too many, and "truncated length" has two of the four count bytes. The huge counts
    // must be refused too, not taken as sizes to rely on.
    const Case cases[] = {
        {"empty", {}},
        {"version only", bytes({1})},
        {"unknown version", bytes({2, 0x00})},
        {"unknown tag", bytes({1, 0x0a})},
        {"truncated int", bytes({1, 0x03, 1, 2, 3})},
        {"truncated vector2", bytes({1, 0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"string longer than input", bytes({1, 0x05, 5, 0, 0, 0, 'a', 'b'})},
        {"huge string length", bytes({1, 0x05, 0xff, 0xff, 0xff, 0xff, 'a'})},
        {"huge array count", bytes({1, 0x08, 0xff, 0xff, 0xff, 0xff, 0})},
        {"huge dictionary count", bytes({1, 0x09, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 'k', 0})},
        {"array missing elements", bytes({1, 0x08, 3, 0, 0, 0, 0, 0})},
        {"duplicate key", bytes({1, 0x09, 2, 0, 0, 0, 1, 0, 0, 0, 'k', 0, 1, 0, 0, 0, 'k', 0})},
        {"trailing bytes", bytes({1, 0x00, 0x00})},
        {"truncated length", bytes({1, 0x08, 1, 0})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // For the empty case the size is 0 and data() may be null, so the decoder must look at the
        // size before it reads.
        EXPECT_FALSE(decode_value(c.data.data(), c.data.size()).has_value());
    }
}

TEST(ValueCodec, EveryTruncationOfAValidEncodingFails) {
    Variant v = Dictionary{{"pos", Vector2(1, 2)}, {"list", Array{1, "two", Color()}}, {"n", Variant()}};
    auto enc = encode_value(v);
    // The loop stops short of the full size, which would decode. Counts are written ahead of the
    // entries, so wherever the bytes are cut, something promised is missing.
    for (size_t n = 0; n < enc.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(decode_value(enc.data(), n).has_value());
    }
}

TEST(ValueCodec, NestingLimitIsEnforcedBothWays) {
    // Hand-built: `levels` arrays each holding the next, innermost holding nil.
    auto chain = [](int levels) {
        std::vector<uint8_t> b = {1};
        // Each level is five bytes, the array tag and a count of 1, so chain(2) is 1 + 2 * 5 + 1 =
        // 12 bytes long.
        for (int i = 0; i < levels; ++i) b.insert(b.end(), {0x08, 1, 0, 0, 0});
        b.push_back(0x00);
        return b;
    };
    // The nil at the centre does not count as a level: as many arrays as the limit allows, with a
    // nil inside, still decode.
    EXPECT_TRUE(decode_value(chain(kValueCodecMaxDepth)).has_value());
    EXPECT_FALSE(decode_value(chain(kValueCodecMaxDepth + 1)).has_value());
    EXPECT_FALSE(decode_value(chain(100000)).has_value());  // no stack overflow

    ConsoleCapture cap;
    // The encoder refuses what the decoder would not read back, by returning nothing and printing
    // one line.
    EXPECT_TRUE(encode_value(nested(kValueCodecMaxDepth + 1)).empty());
    EXPECT_EQ(cap.lines().size(), 1u);
}

namespace {

// Appends the low 32 bits of v, lowest byte first, as the format stores counts and lengths: 0x0102
// gives 02 01 00 00.
void put_u32(std::vector<uint8_t>& b, size_t v) {
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<uint8_t>(v >> (8 * k)));
}

// Version byte, then `depth` arrays each claiming as many elements as there are bytes left, then
// nils up to `size`: every count passes a check against the bytes left on its own. With
// in_dictionary, the nest is the first value of a dictionary claiming all the entries it can.
std::vector<uint8_t> nest_of_claims(int depth, size_t size, bool in_dictionary = false) {
    std::vector<uint8_t> b = {1};
    if (in_dictionary) {
        b.push_back(0x09);
        // The 6 bytes are the version, the tag and this count. The smallest entry takes 5: four
        // for the length of an empty key and one for a nil. For 8 MB that makes (8388608 - 6) / 5
        // = 1677720 entries.
        put_u32(b, (size - 6) / 5);
        put_u32(b, 0);  // the first key: ""
    }
    for (int i = 0; i < depth; ++i) {
        // The 5 bytes are this array's own tag and count, so it claims just what follows them:
        // 8388602 for the first array of 8 MB, 8388597 for the next. The size must leave room for
        // 5 bytes per level, or the unsigned subtraction wraps round.
        size_t left = size - b.size() - 5;
        b.push_back(0x08);
        for (int k = 0; k < 4; ++k) b.push_back(static_cast<uint8_t>(left >> (8 * k)));
    }
    // The innermost array uses up all these nils, so with more than one level the arrays around it
    // lack elements and the input is malformed.
    b.resize(size, 0x00);
    return b;
}

// One array of `count` nils: valid, and the most memory per byte a value can take.
std::vector<uint8_t> long_array(uint32_t count) {
    std::vector<uint8_t> b = {1, 0x08};
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<uint8_t>(count >> (8 * k)));
    // A nil is a single zero byte, so filling with zeros supplies exactly the elements that were
    // claimed.
    b.resize(b.size() + count, 0x00);
    return b;
}

// The first number in /proc/self/statm is the process's total virtual size in pages, the quantity
// that RLIMIT_AS limits.
size_t address_space_in_use() {
    size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    return pages * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// This test is nested rather than joined with && because a preprocessor without __has_feature
// could not parse its call, even in a condition already known to be false.
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

}  // namespace

TEST(ValueCodecDeathTest, MemoryStaysBoundedByTheInputUnderAnAddressSpaceLimit) {
    if (kAddressSanitizer) GTEST_SKIP() << "the sanitizer's shadow memory needs the address space";
    struct Case {
        const char* what;
        std::vector<uint8_t> input;
        size_t limit_mb;  // address space allowed on top of what the test already uses
        bool decodes;
        bool runs_out;
    };
    // The dictionary takes up one level itself, so its nest is one array shallower, to fail on the
    // claims and not on the depth limit. At 640 MB for 16M nils, an element takes 40 bytes, so the
    // 4M nils that must decode need about 160 MB.
    const Case cases[] = {
        // 8 MB whose nested claims once reserved 256 x 320 MB.
        {"nested claims", nest_of_claims(kValueCodecMaxDepth, 8 << 20), 1024, false, false},
        {"nested claims inside a dictionary", nest_of_claims(kValueCodecMaxDepth - 1, 8 << 20, true), 1024, false,
         false},
        {"long array within the limit", long_array(4 << 20), 1024, true, false},
        // Valid, but needs 640 MB: the allocation fails and the input cannot be opened.
        {"long array beyond the limit", long_array(16 << 20), 256, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // EXPECT_EXIT runs the block in a child process, so the lowered limit ends with it; an
        // ordinary process could not raise the hard limit again. The child leaves with 0 if both
        // outcomes match the case, 1 if not and 3 if the limit could not be set.
        EXPECT_EXIT(
            {
                rlimit lim{};
                lim.rlim_cur = lim.rlim_max = address_space_in_use() + (c.limit_mb << 20);
                if (::setrlimit(RLIMIT_AS, &lim) != 0) ::_exit(3);
                ConsoleCapture cap;
                auto v = decode_value(c.input);
                // Running out says so; refusing malformed input stays quiet.
                bool said = cap.contains("cannot be opened");
                ::_exit(v.has_value() == c.decodes && said == c.runs_out ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
    }
}

TEST(ValueCodec, BoundsKeepTheFirstEntriesAndSayWhereTheyCut) {
    // The number is how many entries are kept, the pointer gives the bounds for each element, and
    // the map gives bounds by key. The bounds refer to each other by pointer, so the inner ones
    // are declared first and must live as long as `top`.
    ValueBounds inner{2};
    ValueBounds list{3, &inner};
    ValueBounds top{16, nullptr, {{"list", &list}}};
    const Variant v = Dictionary{{"list", Array{Array{1, 2, 3}, Array{}, Array{4}, Array{5}, Array{6}}},
                                 {"free", Array{1, 2, 3, 4, 5}}};
    std::vector<ValueCut> cuts;
    std::string error;
    auto got = decode_value(encode_value(v), DecodeOptions{&top, SIZE_MAX, &cuts, &error});
    ASSERT_TRUE(got) << error;
    // "list" keeps 3 of its 5 arrays, and the first of those keeps 2 of its 3 numbers. "free" has
    // no bounds of its own and stays whole.
    EXPECT_TRUE(same(*got, Dictionary{{"list", Array{Array{1, 2}, Array{}, Array{4}}}, {"free", Array{1, 2, 3, 4, 5}}}));
    // An outer cut is listed ahead of the cuts inside it, and the place is written as key, slash,
    // index. The count is the length before the cut.
    ASSERT_EQ(cuts.size(), 2u);
    EXPECT_EQ(cuts[0].where, "list");
    EXPECT_EQ(cuts[0].count, 5u);
    EXPECT_EQ(cuts[0].kept, 3u);
    EXPECT_EQ(cuts[1].where, "list/0");
    EXPECT_EQ(cuts[1].kept, 2u);

    // What is dropped is still read to its end: a damaged entry past the bound refuses the value.
    std::vector<uint8_t> bad = encode_value(Dictionary{{"list", Array{1, 2, 3, 4}}});
    // An int is 9 bytes, tag included, so 9 back from the end is the tag of the fourth entry, one
    // past the bound of 3. 0x0a is a tag the decoder does not know.
    bad[bad.size() - 9] = 0x0a;  // the tag of the last entry
    EXPECT_FALSE(decode_value(bad, DecodeOptions{&top, SIZE_MAX, nullptr, &error}));
}

TEST(ValueCodec, RefusalsSayWhy) {
    std::vector<uint8_t> newer = encode_value(1);
    // The version is the first byte, so raising it alone makes the value look like one from a
    // later format.
    newer[0] = kValueCodecVersion + 1;
    std::vector<uint8_t> big = encode_value(Array(1000, Variant()));
    struct Case { const char* what; std::vector<uint8_t> data; size_t budget; const char* why; };
    // The budget covers more than the elements themselves: room for exactly 1000 Variants is
    // refused for an array of 1000, while room for 1100 is enough in the last check below.
    const Case cases[] = {
        {"newer", newer, SIZE_MAX, "written by a newer build (format 2)"},
        {"duplicate key", bytes({1, 0x09, 2, 0, 0, 0, 1, 0, 0, 0, 'k', 0, 1, 0, 0, 0, 'k', 0}), SIZE_MAX, "a key repeats"},
        {"over the budget", big, 1000 * sizeof(Variant), "too large to hold in memory"},
        {"truncated", bytes({1, 0x03, 1, 2, 3}), SIZE_MAX, "damaged"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(decode_value(c.data, DecodeOptions{nullptr, c.budget, nullptr, &error})) << c.what;
        EXPECT_EQ(error, c.why) << c.what;
    }
    EXPECT_TRUE(decode_value(big, DecodeOptions{nullptr, 1100 * sizeof(Variant)}));
}
