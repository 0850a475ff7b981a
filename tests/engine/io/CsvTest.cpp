/*
 * Pins down CSV parsing and writing: CsvReader splits text into rows of fields, all at once or row
 * by row with next_line, and csv_escape_line joins fields into a line that the reader must turn
 * back into the same fields. Both sides have to be given the same separator.
 */
#include <gtest/gtest.h>

#include "engine/io/Csv.h"

using namespace mv;
using Rows = std::vector<std::vector<std::string>>;

TEST(Csv, ParseTable) {
    struct Case {
        const char* what;
        std::string text;
        char sep;
        Rows want;
    };
    // A quote opens a quoted field only at the start of the field; inside it, separators and line
    // breaks are data and a doubled quote stands for one. Empty text has no rows at all, unlike a
    // blank line.
    const Case cases[] = {
        {"plain", "a,b,c\n1,2,3\n", ',', {{"a", "b", "c"}, {"1", "2", "3"}}},
        {"no final newline", "a,b", ',', {{"a", "b"}}},
        {"crlf", "a,b\r\nc,d\r\n", ',', {{"a", "b"}, {"c", "d"}}},
        {"empty fields", ",a,,\n", ',', {{"", "a", "", ""}}},
        {"quoted comma", "\"x, y\",z\n", ',', {{"x, y", "z"}}},
        {"doubled quotes", "\"say \"\"hi\"\"\",2\n", ',', {{"say \"hi\"", "2"}}},
        {"quoted newline", "k,\"line1\nline2\"\nnext,row\n", ',', {{"k", "line1\nline2"}, {"next", "row"}}},
        {"quoted crlf kept", "k,\"a\r\nb\"\r\n", ',', {{"k", "a\r\nb"}}},
        {"quoted empty", "\"\",x\n", ',', {{"", "x"}}},
        {"blank line is one empty field", "a\n\nb\n", ',', {{"a"}, {""}, {"b"}}},
        {"tabs", "a\tb,c\t\"d\te\"\n", '\t', {{"a", "b,c", "d\te"}}},
        {"bom skipped", "\xEF\xBB\xBFkeys,en\n", ',', {{"keys", "en"}}},
        {"stray quote mid-field kept", "ab\"c,d\n", ',', {{"ab\"c", "d"}}},
        {"unclosed quote runs to end", "a,\"open\nrest", ',', {{"a", "open\nrest"}}},
        {"utf8", "clé,日本\n", ',', {{"clé", "日本"}}},
        {"empty text", "", ',', {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CsvReader::parse_all(c.text, c.sep), c.want);
    }
}

TEST(Csv, NextLineStopsAtTheEnd) {
    CsvReader r("a,b\nc\n");
    std::vector<std::string> f;
    ASSERT_TRUE(r.next_line(f));
    EXPECT_EQ(f, (std::vector<std::string>{"a", "b"}));
    ASSERT_TRUE(r.next_line(f));
    EXPECT_EQ(f, (std::vector<std::string>{"c"}));
    EXPECT_FALSE(r.next_line(f));
    // The failing call clears the caller's vector, so the previous row can't be taken for a new
    // one.
    EXPECT_TRUE(f.empty());
    EXPECT_FALSE(r.next_line(f));
}

TEST(Csv, EscapeThenParseRoundTrips) {
    const std::vector<std::string> fields = {"plain", "with,comma", "with\ttab", "say \"hi\"", "two\nlines",
                                             "cr\rhere", " padded ", "", "日本語"};
    for (char sep : {',', '\t'}) {
        SCOPED_TRACE(int(sep));
        std::string line = csv_escape_line(fields, sep);
        // csv_escape_line adds no line break of its own, so one is appended here; breaks inside
        // fields are quoted and don't end the row.
        EXPECT_EQ(CsvReader::parse_all(line + "\n", sep), Rows{fields});
    }
    EXPECT_EQ(csv_escape_line({"a", "b c", "d,e"}), "a,b c,\"d,e\"");
    EXPECT_EQ(csv_escape_line({"a,b"}, '\t'), "a,b");  // only the chosen separator needs quotes
}
