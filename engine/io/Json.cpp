/*
 * Loads JSON from the resource folder into Variants and writes Variants to the user folder as
 * text. Both loaders go through load(), which prints the failure and reports success in a flag
 * beside the value.
 */
#include "engine/io/Json.h"

#include "engine/core/Console.h"
#include "engine/io/FileOps.h"
#include "engine/io/Files.h"

namespace mv {

namespace {

// `ok` false when the file could not be read or parsed; the one console line is printed here.
Variant load(const char* op, const std::string& rel, bool& ok) {
    // Cleared first so that each early return counts as a failure; only a completed parse sets it.
    ok = false;
    if (!Files::safe_relative(rel)) {
        print_line(std::string(op) + ": refused path \"" + Files::printable(rel) + "\"");
        return Variant();
    }
    std::string text, err;
    if (!read_whole_file(Files::res_path(rel), text, &err)) {
        print_line(std::string(op) + ": file cannot been read: " + rel + " (" + err + ")");
        return Variant();
    }
    bool parsed = false;
    Variant v = Variant::parse_json(text, &parsed);
    if (parsed) {
        ok = true;
        return v;
    }
    print_line(std::string(op) + ": error while parsing " + rel);
    return Variant();
}

}  // namespace

Variant get_json(const std::string& res_rel_path) {
    bool ok = false;
    Variant v = load("get_json", res_rel_path, ok);
    // load() has already printed the reason, so no second line is added.
    if (!ok) return Array();
    if (!v.is_array()) {
        print_line("get_json: error while parsing " + res_rel_path + " (not an array)");
        return Array();
    }
    return v;
}

Variant load_json_any(const std::string& res_rel_path) {
    bool ok = false;
    return load("load_json_any", res_rel_path, ok);
}

bool write_json_user(const std::string& user_rel_path, const Variant& value, bool keep_backup) {
    // write_text() checks the path and prints any failure.
    return Files::write_text(user_rel_path, value.dump_json(1, '\t') + "\n", keep_backup);
}

}  // namespace mv
