// The two folders the game touches: `res`, the read-only content shipped beside the binary, and
// `user`, where saves and settings live. Relative paths may come from data files or saves, so
// every operation runs them through safe_relative() first; a refused or failed operation prints
// one console line and returns false / empty. Below the user folder nothing is reached through a
// symbolic link: reads, writes, listings and removals walk there one folder at a time and refuse
// a link on the way or in the file's place (the user folder itself may be one).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mv {

class Files {
public:
    // Trusted paths (command line). An empty path goes back to the default: `res` next to the
    // executable, and the platform's per-user folder (created the first time it is needed).
    static void set_res_dir(const std::string& path);
    static void set_user_dir(const std::string& path);
    static std::string res_dir();   // no trailing slash
    static std::string user_dir();  // no trailing slash

    // Relative, no "..", "." or empty segments, no backslashes, no NUL bytes. One trailing
    // slash is allowed, for folders written "SAVES/".
    static bool safe_relative(std::string_view rel);

    // Absolute path inside the folder; "" names the folder itself. "" (and a line) when unsafe.
    static std::string res_path(const std::string& rel);
    static std::string user_path(const std::string& rel);
    // The relative path of an absolute one inside the user folder; "" when it lies outside.
    static std::string user_relative(const std::string& abs);

    // Moves every entry of the folder `from` into `to` (both absolute) and removes `from` once
    // empty, with one console line; an entry that `to` already holds stays where it was. False
    // when `from` is not a folder or something stayed.
    static bool move_folder_contents(const std::string& from, const std::string& to);

    // ---- user folder
    // The overloads taking `error` print nothing: the reason comes back there instead, for
    // callers that say a lasting failure once.
    static bool make_dirs(const std::string& rel, std::string* error = nullptr);
    static std::vector<std::string> list(const std::string& rel = "");  // sorted entry names
    // Removes a file or a symbolic link itself, never what a link points to.
    static bool remove_file(const std::string& rel);
    static bool exists(const std::string& rel);
    // What stands at `rel`, looked at without following a link (a link loop is a Link).
    enum class Kind { None, File, Folder, Link, Other };
    static Kind kind(const std::string& rel);
    // Renames a file of the user folder to a name that is free, in the same folder; never
    // replaces what is there. False (with the reason in `error`) when it cannot.
    static bool rename_to_free(const std::string& rel, const std::string& new_name, std::string* error);
    static int64_t modified_time(const std::string& rel);  // unix seconds; 0 when missing
    static std::string read_text(const std::string& rel, bool* ok = nullptr);
    static std::vector<uint8_t> read_bytes(const std::string& rel, bool* ok = nullptr);
    static bool read_bytes(const std::string& rel, std::vector<uint8_t>& out, size_t max_size,
                           std::string* error);
    // Atomic (temporary file, sync, rename); parent folders are created. keep_backup leaves the
    // previous content in "<name>.bak". Temporary files of an interrupted write go on the next one.
    static bool write_text(const std::string& rel, std::string_view text, bool keep_backup = false);
    static bool write_bytes(const std::string& rel, const std::vector<uint8_t>& data,
                            bool keep_backup = false);
    static bool write_bytes(const std::string& rel, const void* data, size_t size, bool keep_backup,
                            unsigned mode = 0644, std::string* error = nullptr);

    // ---- resource folder (read-only)
    static bool res_exists(const std::string& rel);
    static std::vector<std::string> list_res(const std::string& rel = "");
    static std::string read_res_text(const std::string& rel, bool* ok = nullptr);
    static std::vector<uint8_t> read_res_bytes(const std::string& rel, bool* ok = nullptr);

    // Console-safe form of an untrusted path (control bytes shown as '?', long ones cut).
    static std::string printable(std::string_view path);
};

}  // namespace mv
