// Small settings files: "[section]" headers and "key=value" lines, values written as text:
//   "quoted \"string\"\n"  42  -7  1.5  1e+30  inf  nan  true  false  null
//   Vector2(1.5, -2)  Color(1, 0.5, 0, 1)  [1, "a"]  {"k": 2}   (arrays and dictionaries as JSON)
// Lines starting with ';' or '#' are comments. Keys before the first header belong to section "".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Variant.h"

namespace mv {

class ConfigFile {
public:
    void set_value(const std::string& section, const std::string& key, const Variant& value);
    Variant get_value(const std::string& section, const std::string& key,
                      const Variant& fallback = Variant()) const;
    bool has_section(const std::string& section) const;
    bool has_section_key(const std::string& section, const std::string& key) const;
    std::vector<std::string> sections() const;  // in first-set order
    std::vector<std::string> section_keys(const std::string& section) const;
    void erase_section_key(const std::string& section, const std::string& key);  // drops an emptied section
    void erase_section(const std::string& section);
    void clear() { sections_.clear(); }

    // `path` is absolute, or relative to the user folder (optionally written "user://name").
    // Missing or unreadable: one console line, false, contents unchanged.
    bool load(const std::string& path);
    bool save(const std::string& path) const;  // atomic

    // Replaces the contents. Bad lines are skipped with one console line each; false if any.
    bool parse(std::string_view text);
    std::string to_text() const;

    // The value syntax on its own (used for each line's right-hand side).
    static std::string format_value(const Variant& v);
    static bool parse_value(std::string_view text, Variant& out);

private:
    struct Section {
        std::string name;
        Dictionary keys;
    };
    Section* find(const std::string& section);
    const Section* find(const std::string& section) const;
    std::vector<Section> sections_;
};

}  // namespace mv
