// CSV/TSV: quoted fields with doubled quotes, separators and newlines inside quotes, CRLF or LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mv {

class CsvReader {
public:
    explicit CsvReader(std::string text, char sep = ',');

    // Reads the next record into `fields` (cleared first); false at the end of the text.
    // A blank line gives one empty field, as a line reader would. A leading UTF-8 BOM is skipped;
    // an unclosed quote runs to the end of the text.
    bool next_line(std::vector<std::string>& fields);

    static std::vector<std::vector<std::string>> parse_all(std::string text, char sep = ',');

private:
    std::string text_;
    size_t pos_ = 0;
    char sep_;
};

// One record, without the line ending; fields holding the separator, a quote, a line break or
// edge spaces are quoted.
std::string csv_escape_line(const std::vector<std::string>& fields, char sep = ',');

}  // namespace mv
