// JSON files: data tables from the resource folder, and JSON written to the user folder.
#pragma once

#include <string>

#include "engine/core/Variant.h"

namespace mv {

// Parses a resource JSON file that holds an array (item tables and the like). Missing,
// unreadable, not JSON or not an array: one console line naming the file, and an empty Array.
Variant get_json(const std::string& res_rel_path);

// Any JSON value from the resource folder; nil and one console line on failure.
Variant load_json_any(const std::string& res_rel_path);

// Tab-indented, key order kept, written atomically into the user folder.
bool write_json_user(const std::string& user_rel_path, const Variant& value, bool keep_backup = false);

}  // namespace mv
