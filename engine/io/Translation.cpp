/*
 * Fills one table per locale from CSV text and looks keys up in them with fallbacks. Loading
 * merges into what is already there, so the order of loads decides which text wins until clear()
 * empties the tables.
 */
#include "engine/io/Translation.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/io/Csv.h"
#include "engine/io/Files.h"

namespace mv {

namespace {

std::string trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

bool ends_with(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

Translation& translations() {
    static Translation t;
    return t;
}

int Translation::load_res_folder(const std::string& res_rel) {
    int loaded = 0;
    for (const auto& name : Files::list_res(res_rel)) {
        if (!ends_with(name, ".csv")) continue;
        std::string rel = res_rel.empty() ? name : res_rel + "/" + name;
        bool ok = false;
        std::string text = Files::read_res_text(rel, &ok);
        if (ok && load_csv_text(text, rel)) ++loaded;
    }
    return loaded;
}

bool Translation::load_csv_text(const std::string& text, const std::string& source) {
    CsvReader reader(text, ',');
    std::vector<std::string> header;
    if (!reader.next_line(header) || header.size() < 2) {
        print_line("Translation: " + source + ": no header row with locales");
        return false;
    }
    // Trimmed header cells, index for index with the cells of a row; column 0 holds the keys and
    // is skipped below.
    std::vector<std::string> columns;  // locale per column; "" = ignored
    for (const auto& h : header) columns.push_back(trimmed(h));
    int duplicates = 0;
    std::unordered_map<std::string, bool> seen;
    std::vector<std::string> row;
    while (reader.next_line(row)) {
        if (row.empty()) continue;
        std::string key = trimmed(row[0]);
        if (key.empty()) continue;  // blank or spacer rows
        // operator[] adds a missing key as false, so the first sight is not counted: a key on
        // three rows gives 2.
        if (seen[key]) ++duplicates;
        seen[key] = true;
        // A row shorter than the header leaves the remaining locales untouched, unlike an empty
        // cell, which erases the earlier text.
        for (size_t c = 1; c < columns.size() && c < row.size(); ++c) {
            if (columns[c].empty()) continue;
            if (row[c].empty()) {
                tables_[columns[c]].erase(key);  // a later row replaces the whole entry
                continue;
            }
            tables_[columns[c]][key] = row[c];
        }
    }
    if (duplicates)
        print_line("Translation: " + source + ": " + std::to_string(duplicates) +
                   " repeated key(s), the last row wins");
    return true;
}

void Translation::clear() { tables_.clear(); }

void Translation::set_locale(const std::string& code) { locale_ = code; }

std::vector<std::string> Translation::locales() const {
    std::vector<std::string> out;
    // Erasing through tables_[...] can create a table with nothing in it, so empty ones are left
    // out.
    for (const auto& [loc, table] : tables_)
        if (!table.empty()) out.push_back(loc);
    std::sort(out.begin(), out.end());
    return out;
}

// The pointer leads into the table and is good only until that entry is erased or the tables are
// cleared.
const std::string* Translation::lookup(const std::string& loc, const std::string& key) const {
    auto t = tables_.find(loc);
    if (t == tables_.end()) return nullptr;
    auto it = t->second.find(key);
    return it == t->second.end() ? nullptr : &it->second;
}

std::string Translation::tr(const std::string& key) const {
    if (const std::string* s = lookup(locale_, key)) return *s;
    // For "pt_BR" the cut is 2, so "pt" is tried next; a plain "pt" has no cut and goes straight
    // to "en".
    size_t cut = locale_.find_first_of("_-");
    if (cut != std::string::npos)
        if (const std::string* s = lookup(locale_.substr(0, cut), key)) return *s;
    if (const std::string* s = lookup("en", key)) return *s;
    return key;
}

bool Translation::has(const std::string& key) const {
    for (const auto& [loc, table] : tables_)
        if (table.count(key)) return true;
    return false;
}

}  // namespace mv
