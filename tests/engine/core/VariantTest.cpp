/*
 * Checks Variant, Dictionary and Color as plain values: copying, order, equality, JSON, lenient
 * reads and text forms. The tests share no state, and each builds the values it compares.
 */
#include <gtest/gtest.h>

#include "engine/core/Variant.h"

#include <nlohmann/json.hpp>

using namespace mv;

TEST(Variant, CopiesAreIndependent) {
    Variant a = Dictionary{{"list", Array{1, 2}}, {"n", 3}};
    Variant b = a;
    b["list"].arr().push_back(9);
    b["n"] = 4;
    EXPECT_EQ(a["list"].size(), 2u);
    EXPECT_EQ(a["n"].as_int(), 3);
    EXPECT_EQ(b["list"].size(), 3u);
}

// Erasing k3 moves k4 up to position 3, and the re-added k3 goes last. Lookups by name must still
// find the right entries after that shift.
TEST(Variant, DictionaryKeepsInsertionOrderAcrossEraseAndIndexThreshold) {
    Dictionary d;
    for (int i = 0; i < 30; ++i) d["k" + std::to_string(i)] = i;
    d.erase("k3");
    d["k3"] = 99;  // goes to the end
    auto keys = d.keys();
    ASSERT_EQ(keys.size(), 30u);
    EXPECT_EQ(keys[0], "k0");
    EXPECT_EQ(keys[3], "k4");
    EXPECT_EQ(keys.back(), "k3");
    EXPECT_EQ(d["k29"].as_int(), 29);
    EXPECT_EQ(d["k3"].as_int(), 99);
    EXPECT_FALSE(d.has("missing"));
}

// Numbers compare by value across int and float, but nil is not false and 2 is not "2". Order
// matters in arrays, not in dictionaries.
TEST(Variant, EqualityAcrossNumberTypesAndContainers) {
    EXPECT_EQ(Variant(2), Variant(2.0));
    EXPECT_NE(Variant(2), Variant("2"));
    EXPECT_NE(Variant(), Variant(false));
    EXPECT_EQ(Variant(Dictionary{{"a", 1}, {"b", 2}}), Variant(Dictionary{{"b", 2}, {"a", 1}}));
    EXPECT_NE(Variant(Array{1, 2}), Variant(Array{2, 1}));
}

TEST(Variant, JsonRoundTripKeepsTypesAndOrder) {
    Variant v = Dictionary{{"z", 1},
                           {"a", 2.5},
                           {"pos", Vector2(3, -4)},
                           {"col", Color(1, 0.5, 0, 1)},
                           {"list", Array{true, Variant(), "x"}},
                           {"whole", 3.0}};
    Variant back = Variant::from_json(v.to_json());
    EXPECT_EQ(back, v);
    EXPECT_EQ(back.as_dict().keys().front(), "z");
    EXPECT_TRUE(back["pos"].is_vector2());
    // Needs its own check, because 3 and 3.0 compare equal and the comparison above would not
    // notice a changed type.
    EXPECT_TRUE(back["whole"].is_float());
    EXPECT_TRUE(back["z"].is_int());
}

TEST(Variant, ParseJsonRejectsBadText) {
    // Starts as true, so the false below must come from the parser.
    bool ok = true;
    Variant v = Variant::parse_json("{\"a\": [1, 2", &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(v.is_nil());
}

TEST(Variant, LenientReadsNeverThrow) {
    Variant s = "text";
    EXPECT_EQ(s.as_int(7), 7);
    EXPECT_TRUE(s.as_array().empty());
    EXPECT_TRUE(s["key"].is_nil());
    EXPECT_TRUE(Variant(Array{1})[5].is_nil());
    // Conversion to int cuts off the fraction, and values too large for 64 bits stop at the limit.
    EXPECT_EQ(Variant(2.9).as_int(), 2);
    EXPECT_EQ(Variant(1e300).as_int(), INT64_MAX);
}

TEST(Variant, ReadableText) {
    Variant v = Dictionary{{"a", Array{1, "b", 1.5}}, {"p", Vector2(1, 2)}};
    EXPECT_EQ(v.to_string(), "{\"a\": [1, \"b\", 1.5], \"p\": (1.0, 2.0)}");
    EXPECT_EQ(Variant("plain").to_string(), "plain");
}

// Digits after the sixth do not show in to_hex(), and text that cannot be read yields white with
// ok false.
TEST(Color, HexWithAndWithoutHash) {
    struct Case { const char* text; bool ok; const char* hex; };
    for (const Case& c : {Case{"#FFEC80", true, "ffec80"}, Case{"FB7FCB", true, "fb7fcb"},
                          Case{"#12345678", true, "123456"}, Case{"#12", false, "ffffff"},
                          Case{"zzzzzz", false, "ffffff"}}) {
        bool ok = false;
        Color col = Color::from_hex(c.text, &ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_EQ(col.to_hex(), c.hex) << c.text;
    }
}
