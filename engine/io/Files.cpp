/*
 * Maps checked relative names onto two base folders, kept in one mutex-guarded record, and does
 * the file work there. Reads, writes, removals and renames in the user folder check the path,
 * split off the last name, open the parent through user_folder(), then act on that name relative
 * to the open descriptor. Resource calls check the path and then use the joined absolute path,
 * where links are followed. Failures end in one console line or, where the caller passed `error`,
 * in that string.
 */
#include "engine/io/Files.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Console.h"
#include "engine/io/FileOps.h"

namespace mv {

namespace {

// Shared by all threads: `mu` guards the three fields below it. It is not recursive, so code that
// runs while it is held must not call res_dir() or user_dir().
struct Dirs {
    std::mutex mu;
    std::string res;   // "" until set or first asked for
    std::string user;
    bool user_ready = false;  // exists on disk
};

Dirs& dirs() {
    static Dirs d;
    return d;
}

// The size test keeps the root folder: "/data//" becomes "/data", while "//" stops at "/" rather
// than becoming empty.
std::string strip_trailing_slash(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// SDL's base path ends in a separator, so "res" is appended directly. When SDL gives none, the
// result is plain "res", relative to the working directory. The string is SDL's allocation and
// goes back through SDL_free().
std::string default_res_dir() {
    std::string base;
    if (char* b = SDL_GetBasePath()) {
        base = b;
        SDL_free(b);
    }
    return strip_trailing_slash(base + "res");
}

// Runs with the Dirs lock held by user_dir(), so neither this nor move_folder_contents() may ask
// for the user folder; that is why the path is passed along as an argument. The "user" fallback is
// relative to the working directory.
std::string default_user_dir() {
    // No organisation: one "Miravel" under the platform's data folder, not two.
    if (char* p = SDL_GetPrefPath("", "Miravel")) {
        std::string s = strip_trailing_slash(p);
        SDL_free(p);
        // Earlier builds named it twice; their saves come up one level the first time.
        Files::move_folder_contents(s + "/Miravel", s);
        return s;
    }
    print_line(std::string("Files: no per-user folder (") + SDL_GetError() + "), using ./user");
    return "user";
}

std::string join(const std::string& dir, const std::string& rel) {
    return rel.empty() ? dir : dir + "/" + rel;
}

// Checks an untrusted relative path; "" is the folder itself where allow_root.
bool check(const char* op, const std::string& rel, bool allow_root) {
    if (rel.empty() && allow_root) return true;
    if (Files::safe_relative(rel)) return true;
    print_line(std::string("Files: ") + op + ": refused path \"" + Files::printable(rel) + "\"");
    return false;
}

// The same, giving the reason to `error` instead of printing when asked to.
bool check(const char* op, const std::string& rel, bool allow_root, std::string* error) {
    // Without `error` the printing overload takes over, so a refusal is told exactly once, either
    // on the console or to the caller.
    if (!error) return check(op, rel, allow_root);
    if ((rel.empty() && allow_root) || Files::safe_relative(rel)) return true;
    *error = "refused path \"" + Files::printable(rel) + "\"";
    return false;
}

// The lock is dropped while the folder is made, so slow disk work does not hold up other threads.
// Two threads may both get as far as make_dirs_abs(); that is harmless, as it succeeds for a
// folder that already exists.
bool ensure_user_dir(const std::string& dir) {
    Dirs& d = dirs();
    {
        std::lock_guard lock(d.mu);
        if (d.user_ready) return true;
    }
    std::string err;
    if (!make_dirs_abs(dir, &err)) {
        print_line("Files: cannot create user folder " + dir + ": " + err);
        return false;
    }
    std::lock_guard lock(d.mu);
    d.user_ready = true;
    return true;
}

// Takes the descriptor over. If fdopendir() fails, `dir` still owns it and closes it on return;
// otherwise closedir() does, which is why it must be released. An empty result can mean an empty
// folder or a failed open of the stream.
std::vector<std::string> list_fd(Fd dir) {
    std::vector<std::string> names;
    DIR* dp = ::fdopendir(dir.get());
    if (!dp) return names;
    dir.release();  // the stream owns it now
    while (dirent* e = ::readdir(dp)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        names.push_back(std::move(n));
    }
    ::closedir(dp);
    // readdir() gives no fixed order. Sorting by bytes makes results repeatable, with "B.csv"
    // before "a.csv"; Translation::load_res_folder() relies on it to decide which file overrides
    // which.
    std::sort(names.begin(), names.end());
    return names;
}

void print_failure(const char* op, const std::string& rel, const std::string& err) {
    print_line(std::string("Files: ") + op + ": \"" + Files::printable(rel) + "\": " + err);
}

// Splits "a/b/c.txt" into "a/b" and "c.txt".
std::pair<std::string, std::string> split_parent(const std::string& rel) {
    size_t slash = rel.find_last_of('/');
    if (slash == std::string::npos) return {"", rel};
    return {rel.substr(0, slash), rel.substr(slash + 1)};
}

// The user folder `rel` ("" for the folder itself), reached without following links below it.
Fd user_folder(const std::string& rel, bool create, std::string* err) {
    // Only creating calls make the user folder itself; a read or listing fails instead if it is
    // missing. `err` must not be null here. The cause was already printed by ensure_user_dir(), so
    // the text set here is short.
    if (create && !ensure_user_dir(Files::user_dir())) {
        *err = "no user folder";
        return Fd();
    }
    Fd root = open_folder(Files::user_dir(), err);
    if (!root.valid()) return root;
    return open_folder_beneath(root.get(), rel, create, err);
}

// Reports through `error` when given, else prints one line.
bool report(const char* op, const std::string& rel, const std::string& err, std::string* error) {
    // The result is false either way, so a failing caller can end with `return report(...)`.
    if (error) *error = std::string(1, '"').append(Files::printable(rel)).append("\": ").append(err);
    else print_failure(op, rel, err);
    return false;
}

template <class Buffer>
Buffer read_abs(const char* op, const std::string& abs, const std::string& rel, bool* ok) {
    Buffer out;
    std::string err;
    bool good = read_whole_file(abs, out, &err);
    if (!good) print_failure(op, rel, err);
    if (ok) *ok = good;
    return out;
}

template <class Buffer>
bool read_user(const std::string& rel, Buffer& out, size_t max_size, std::string* error) {
    // Cleared before the path check, so a refused path or an unopened folder leaves no stale
    // content in a buffer the caller reuses.
    out.clear();
    if (!check("read", rel, false, error)) return false;
    auto [parent, name] = split_parent(rel);
    std::string err;
    Fd dir = user_folder(parent, false, &err);
    if (!dir.valid() || !read_file_at(dir.get(), name, out, &err, max_size)) return report("read", rel, err, error);
    return true;
}

template <class Buffer>
Buffer read_user_or_empty(const std::string& rel, bool* ok) {
    Buffer out;
    // The null `error` makes read_user() print the failure itself. `ok` is then the caller's way
    // to tell an empty file from a failed read.
    bool good = read_user(rel, out, kMaxReadSize, nullptr);
    if (ok) *ok = good;
    return out;
}

}  // namespace

bool Files::move_folder_contents(const std::string& from, const std::string& to) {
    struct stat st {};
    if (::lstat(from.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;  // nothing there, or a link
    std::string err;
    Fd dir = open_folder(from, &err);
    if (!dir.valid()) {
        print_line("Files: cannot read the old user folder " + from + ": " + err);
        return false;
    }
    // The names are collected in full before anything moves, so renaming does not disturb a
    // directory stream still being read. With five entries, two of them already present in `to`,
    // three move, the two are named in the line and the result is false. The lstat() must come
    // before the rename(), which would silently replace an existing file.
    int moved = 0;
    std::vector<std::string> kept;
    for (const std::string& name : list_fd(std::move(dir))) {
        const std::string src = from + "/" + name, dst = to + "/" + name;
        // What the new folder already holds is newer than the old copy: both stay.
        if (::lstat(dst.c_str(), &st) == 0 || ::rename(src.c_str(), dst.c_str()) != 0) kept.push_back(name);
        else ++moved;
    }
    // rmdir() removes only an empty folder, so an entry that appeared after the listing is not
    // lost; the call then just fails.
    if (kept.empty()) ::rmdir(from.c_str());
    if (moved == 0 && kept.empty()) return true;
    std::string line = "Files: the user folder moved from " + from + " to " + to + " (" + std::to_string(moved) +
                       (moved == 1 ? " entry)" : " entries)");
    if (!kept.empty()) line += "; left in the old one, as the new one holds them too:";
    for (const std::string& name : kept) line += " " + printable(name);
    print_line(line);
    return kept.empty();
}

void Files::set_res_dir(const std::string& path) {
    std::lock_guard lock(dirs().mu);
    // An empty value makes the next res_dir() work out the default again.
    dirs().res = path.empty() ? std::string() : strip_trailing_slash(path);
}

void Files::set_user_dir(const std::string& path) {
    std::lock_guard lock(dirs().mu);
    dirs().user = path.empty() ? std::string() : strip_trailing_slash(path);
    // The new folder may not exist yet; clearing the flag makes the next write go through
    // make_dirs_abs() again.
    dirs().user_ready = false;
}

std::string Files::res_dir() {
    std::lock_guard lock(dirs().mu);
    if (dirs().res.empty()) dirs().res = default_res_dir();
    // Returned as a copy, since set_res_dir() on another thread may change the stored string once
    // the lock is gone.
    return dirs().res;
}

std::string Files::user_dir() {
    std::lock_guard lock(dirs().mu);
    if (dirs().user.empty()) {
        dirs().user = default_user_dir();  // SDL creates it
        // The "user" fallback is not created by SDL, so the flag stays false until
        // ensure_user_dir() has seen the folder made.
        dirs().user_ready = false;
    }
    return dirs().user;
}

// Works on the text alone and never looks at the disk. A NUL is refused because c_str() would end
// the name there, and the system would open something other than what was checked.
bool Files::safe_relative(std::string_view rel) {
    if (rel.empty() || rel.front() == '/') return false;
    if (rel.find('\0') != std::string_view::npos || rel.find('\\') != std::string_view::npos)
        return false;
    // One trailing slash names the same folder ("SAVES/"); the segment rules apply to the rest.
    if (rel.size() > 1 && rel.back() == '/') rel.remove_suffix(1);
    // Each round takes one segment. For "a/../b" the first is "a", then `pos` is 2 and the segment
    // ".." is refused. "a//" loses one slash above and still fails on the empty segment after the
    // other.
    size_t pos = 0;
    while (true) {
        size_t slash = rel.find('/', pos);
        std::string_view seg = rel.substr(pos, slash == std::string_view::npos ? rel.npos : slash - pos);
        if (seg.empty() || seg == "." || seg == "..") return false;
        if (slash == std::string_view::npos) return true;
        pos = slash + 1;
    }
}

std::string Files::printable(std::string_view path) {
    std::string s;
    size_t n = std::min<size_t>(path.size(), 200);
    s.reserve(n + 3);
    for (size_t i = 0; i < n; ++i) {
        // Unsigned, because with a signed char bytes from 0x80 up would be negative, fall below
        // 0x20 and turn UTF-8 text into question marks. A 250-byte path comes out as 200 bytes
        // plus "...".
        unsigned char c = static_cast<unsigned char>(path[i]);
        s += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
    }
    if (path.size() > n) s += "...";
    return s;
}

std::string Files::res_path(const std::string& rel) {
    if (!check("res_path", rel, true)) return {};
    return join(res_dir(), rel);
}

std::string Files::user_path(const std::string& rel) {
    if (!check("user_path", rel, true)) return {};
    return join(user_dir(), rel);
}

std::string Files::user_relative(const std::string& abs) {
    // The slash belongs to the comparison: with the base "/data/user", "/data/user2/a" must not
    // count as inside. It is a text comparison, so links and ".." in `abs` are not resolved, and a
    // remainder holding ".." is refused.
    const std::string base = user_dir() + "/";
    if (abs.size() <= base.size() || abs.compare(0, base.size(), base) != 0) return {};
    std::string rel = abs.substr(base.size());
    return safe_relative(rel) ? rel : std::string();
}

bool Files::make_dirs(const std::string& rel, std::string* error) {
    if (!check("make_dirs", rel, true, error)) return false;
    std::string err;
    // Opening with `create` is what makes the folders; the descriptor itself is not needed and
    // closes at once.
    if (!user_folder(rel, true, &err).valid()) return report("make_dirs", rel, err, error);
    return true;
}

std::vector<std::string> Files::list(const std::string& rel) {
    if (!check("list", rel, true)) return {};
    std::string err;
    Fd dir = user_folder(rel, false, &err);
    if (!dir.valid()) {
        print_failure("list", rel, "cannot list: " + err);
        return {};
    }
    return list_fd(std::move(dir));
}

bool Files::remove_file(const std::string& rel) {
    if (!check("remove_file", rel, false)) return false;
    auto [parent, name] = split_parent(rel);
    std::string err;
    Fd dir = user_folder(parent, false, &err);
    if (!dir.valid()) return report("remove_file", rel, err, nullptr);
    // unlinkat works on the directory entry: a symbolic link goes, its target stays.
    if (::unlinkat(dir.get(), name.c_str(), 0) != 0) return report("remove_file", rel, std::strerror(errno), nullptr);
    return true;
}

// stat() follows links, so a link whose target is gone does not exist here, while kind() calls it
// a Link.
bool Files::exists(const std::string& rel) {
    if (!check("exists", rel, true)) return false;
    struct stat st {};
    return ::stat(user_path(rel).c_str(), &st) == 0;
}

// Prints only for a refused path. A missing parent, or a link on the way to it, gives None just as
// a missing entry does.
Files::Kind Files::kind(const std::string& rel) {
    if (!check("kind", rel, false)) return Kind::None;
    auto [parent, name] = split_parent(rel);
    std::string err;
    Fd dir = user_folder(parent, false, &err);
    struct stat st {};
    if (!dir.valid() || ::fstatat(dir.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return Kind::None;
    if (S_ISREG(st.st_mode)) return Kind::File;
    if (S_ISDIR(st.st_mode)) return Kind::Folder;
    if (S_ISLNK(st.st_mode)) return Kind::Link;
    return Kind::Other;
}

bool Files::rename_to_free(const std::string& rel, const std::string& new_name, std::string* error) {
    if (!check("rename", rel, false, error)) return false;
    // safe_relative() alone would let "a/b" or "b/" through, so any slash is refused first to keep
    // the entry in its folder.
    if (new_name.empty() || new_name.find('/') != std::string::npos || !safe_relative(new_name)) {
        if (error) *error = "refused name \"" + printable(new_name) + "\"";
        return false;
    }
    auto [parent, name] = split_parent(rel);
    std::string err;
    Fd dir = user_folder(parent, false, &err);
    if (!dir.valid()) {
        if (error) *error = err;
        return false;
    }
    // The kernel tests for the new name and renames in one step. A separate check beforehand would
    // leave a gap in which another process could create that name and lose its file.
    int rc = ::renameat2(dir.get(), name.c_str(), dir.get(), new_name.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && errno == EINVAL) {
        // A file system without that rename: a hard link to the new name fails where that name
        // is taken, then the old name goes.
        rc = ::linkat(dir.get(), name.c_str(), dir.get(), new_name.c_str(), 0);
        if (rc == 0) ::unlinkat(dir.get(), name.c_str(), 0);
    }
    // errno still belongs to the failed rename or link, since the unlink runs only after a
    // successful link.
    if (rc != 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    ::fsync(dir.get());
    return true;
}

int64_t Files::modified_time(const std::string& rel) {
    if (!check("modified_time", rel, false)) return 0;
    struct stat st {};
    if (::stat(user_path(rel).c_str(), &st) != 0) {
        print_line("Files: modified_time: \"" + printable(rel) + "\": " + std::strerror(errno));
        return 0;
    }
    return static_cast<int64_t>(st.st_mtime);
}

std::string Files::read_text(const std::string& rel, bool* ok) {
    return read_user_or_empty<std::string>(rel, ok);
}

std::vector<uint8_t> Files::read_bytes(const std::string& rel, bool* ok) {
    return read_user_or_empty<std::vector<uint8_t>>(rel, ok);
}

bool Files::read_bytes(const std::string& rel, std::vector<uint8_t>& out, size_t max_size, std::string* error) {
    return read_user(rel, out, max_size, error);
}

// The other write overloads end here. Parents are created on the way: "SAVES/a/b.txt" makes SAVES
// and SAVES/a before the file is written.
bool Files::write_bytes(const std::string& rel, const void* data, size_t size, bool keep_backup, unsigned mode,
                        std::string* error) {
    if (!check("write", rel, false, error)) return false;
    auto [parent, name] = split_parent(rel);
    std::string err;
    Fd dir = user_folder(parent, true, &err);
    if (!dir.valid() || !write_file_atomic_at(dir.get(), name, data, size, keep_backup, &err, mode))
        return report("write", rel, err, error);
    return true;
}

bool Files::write_text(const std::string& rel, std::string_view text, bool keep_backup) {
    return write_bytes(rel, text.data(), text.size(), keep_backup);
}

bool Files::write_bytes(const std::string& rel, const std::vector<uint8_t>& data, bool keep_backup) {
    return write_bytes(rel, data.data(), data.size(), keep_backup);
}

bool Files::res_exists(const std::string& rel) {
    if (!check("res_exists", rel, true)) return false;
    struct stat st {};
    return ::stat(res_path(rel).c_str(), &st) == 0;
}

std::vector<std::string> Files::list_res(const std::string& rel) {
    if (!check("list_res", rel, true)) return {};
    std::string err;
    Fd dir = open_folder(res_path(rel), &err);
    if (!dir.valid()) {
        print_failure("list_res", rel, "cannot list: " + err);
        return {};
    }
    return list_fd(std::move(dir));
}

std::string Files::read_res_text(const std::string& rel, bool* ok) {
    if (!check("read_res", rel, false)) {
        // read_abs() is not reached for a refused path, so `ok` has to be set here.
        if (ok) *ok = false;
        return {};
    }
    return read_abs<std::string>("read_res", res_path(rel), rel, ok);
}

std::vector<uint8_t> Files::read_res_bytes(const std::string& rel, bool* ok) {
    if (!check("read_res", rel, false)) {
        if (ok) *ok = false;
        return {};
    }
    return read_abs<std::vector<uint8_t>>("read_res", res_path(rel), rel, ok);
}

}  // namespace mv
