// Translation tables: CSV files whose first row is "keys,<locale>,<locale>,..." and whose
// rows are "key,text,text,...". tr(key) gives the current locale's text, else English, else the
// key itself; an empty cell counts as missing.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mv {

class Translation {
public:
    // Loads every .csv file in a resource folder (sorted by name; later files override earlier
    // keys). Returns how many files loaded.
    int load_res_folder(const std::string& res_rel = "UI/translations");
    // `source` only names the table in console lines.
    bool load_csv_text(const std::string& text, const std::string& source = "text");
    void clear();

    // "pt_BR" falls back to "pt" before English.
    void set_locale(const std::string& code);
    const std::string& locale() const { return locale_; }
    std::vector<std::string> locales() const;  // locales with at least one text, sorted

    std::string tr(const std::string& key) const;
    bool has(const std::string& key) const;  // any locale holds a text for it

private:
    const std::string* lookup(const std::string& locale, const std::string& key) const;
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> tables_;
    std::string locale_ = "en";
};

// The game's one table set.
Translation& translations();

}  // namespace mv
