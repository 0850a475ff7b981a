/*
 * Splits delimited text into records one character at a time, and joins fields back into such a
 * line. The reader keeps the whole text and a position, so each next_line call goes on where the
 * last one ended; parse_all just drains it. csv_escape_line is the counterpart and puts quotes
 * only around the fields that need them.
 */
#include "engine/io/Csv.h"

namespace mv {

CsvReader::CsvReader(std::string text, char sep) : text_(std::move(text)), sep_(sep) {
    if (text_.compare(0, 3, "\xEF\xBB\xBF") == 0) pos_ = 3;
}

bool CsvReader::next_line(std::vector<std::string>& fields) {
    fields.clear();
    const size_t n = text_.size();
    if (pos_ >= n) return false;
    std::string field;
    bool quoted = false;   // inside a quoted part
    while (pos_ < n) {
        char c = text_[pos_];
        if (quoted) {
            if (c == '"') {
                if (pos_ + 1 < n && text_[pos_ + 1] == '"') {
                    field += '"';
                    pos_ += 2;
                    continue;
                }
                quoted = false;
                ++pos_;
                continue;
            }
            field += c;
            ++pos_;
            continue;
        }
        // A quote opens a quoted part only while the field is still empty, so a"b stays as
        // written. Text after a closing quote is still appended: "a"b gives ab.
        if (c == '"' && field.empty()) {
            quoted = true;
            ++pos_;
            continue;
        }
        if (c == sep_) {
            fields.push_back(std::move(field));
            field.clear();
            ++pos_;
            continue;
        }
        if (c == '\n' || c == '\r') {
            ++pos_;
            if (c == '\r' && pos_ < n && text_[pos_] == '\n') ++pos_;
            break;
        }
        field += c;  // a stray quote mid-field is kept as text
        ++pos_;
    }
    // Reached at a line end and at the end of the text alike, so "a," gives two fields, the second
    // empty, and a final newline adds no extra record.
    fields.push_back(std::move(field));
    return true;
}

std::vector<std::vector<std::string>> CsvReader::parse_all(std::string text, char sep) {
    CsvReader r(std::move(text), sep);
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> fields;
    while (r.next_line(fields)) rows.push_back(fields);
    return rows;
}

std::string csv_escape_line(const std::vector<std::string>& fields, char sep) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) line += sep;
        const std::string& f = fields[i];
        bool quote = f.find_first_of(std::string("\"\r\n") + sep) != std::string::npos ||
                     (!f.empty() && (f.front() == ' ' || f.back() == ' '));
        if (!quote) {
            line += f;
            continue;
        }
        line += '"';
        for (char c : f) {
            if (c == '"') line += '"';
            line += c;
        }
        line += '"';
    }
    return line;
}

}  // namespace mv
