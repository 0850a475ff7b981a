/*
 * Reads whole files and replaces files in one step with POSIX calls, working relative to an open
 * folder descriptor where links must not be followed. A write clears old leftovers, fills and
 * syncs a temporary file beside the target, sets the old file aside as a backup if asked, then
 * renames the temporary over the target, so a reader finds either the old or the new content. Fd
 * owns the descriptors, so early returns close them. Reasons for failure go to the optional error
 * string.
 */
#include "engine/io/FileOps.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mv {

Fd::~Fd() {
    if (fd_ >= 0) ::close(fd_);
}

Fd& Fd::operator=(Fd&& o) noexcept {
    // Self-assignment must be skipped: the close below would shut the descriptor that is to be
    // kept.
    if (this != &o) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = o.release();
    }
    return *this;
}

namespace {

void set_error(std::string* error, const std::string& what, int err) {
    if (error) *error = what + ": " + std::strerror(err);
}

void set_text(std::string* error, const std::string& what) {
    if (error) *error = what;
}

// One plain name inside a folder. Rejecting '/' matters because O_NOFOLLOW guards only the last
// part of a path, so "link/a" would still pass through a link.
bool is_segment(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// After an open without following links failed: says so when a link was the reason.
std::string why_refused(int dir, const std::string& name, int err, const char* what) {
    struct stat st {};
    // A link refused by O_NOFOLLOW shows up as ELOOP, ENOTDIR (with O_DIRECTORY) or EMLINK,
    // depending on the system, so the entry itself is looked at to word the reason. err comes in
    // by value, since this fstatat may change errno.
    if ((err == ELOOP || err == ENOTDIR || err == EMLINK) &&
        ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode)) return "refused: \"" + name + "\" is a symbolic link";
        if (err == ENOTDIR) return "\"" + name + "\" is not a folder";
    }
    return std::string(what) + ": " + std::strerror(err);
}

template <class Buffer>
bool read_fd(int fd, Buffer& out, std::string* error, size_t max_size) {
    // The checks use the open descriptor, not the path, so they describe the very file that is
    // read below even if the name is swapped meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        set_error(error, "cannot stat", errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        set_text(error, "not a regular file");
        return false;
    }
    if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > max_size) {
        set_text(error, "file too large");
        return false;
    }
    size_t size = static_cast<size_t>(st.st_size);
    try {
        out.resize(size);
    } catch (const std::bad_alloc&) {
        set_text(error, "out of memory");
        return false;
    }
    size_t got = 0;
    // read may deliver less than asked or be interrupted by a signal. If fstat said 100 and the
    // reads give 60 and then 0, out ends with 60 bytes and the result is true; bytes appended
    // after fstat are not read.
    while (got < size) {
        ssize_t n = ::read(fd, out.data() + got, size - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            set_error(error, "read failed", errno);
            out.clear();
            return false;
        }
        if (n == 0) break;  // shrank while reading: keep what is there
        got += static_cast<size_t>(n);
    }
    out.resize(got);
    return true;
}

// O_NONBLOCK: a FIFO in a file's place must not hang the open; regular files ignore it.
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;

template <class Buffer>
bool read_path(const std::string& path, Buffer& out, std::string* error, size_t max_size) {
    out.clear();
    Fd fd(::open(path.c_str(), kReadFlags));
    if (!fd.valid()) {
        set_error(error, "cannot open", errno);
        return false;
    }
    return read_fd(fd.get(), out, error, max_size);
}

template <class Buffer>
bool read_at(int dir, const std::string& name, Buffer& out, std::string* error, size_t max_size) {
    out.clear();
    if (!is_segment(name)) {
        set_text(error, "not a file name");
        return false;
    }
    Fd fd(::openat(dir, name.c_str(), kReadFlags | O_NOFOLLOW));
    if (!fd.valid()) {
        if (error) *error = why_refused(dir, name, errno, "cannot open");
        return false;
    }
    return read_fd(fd.get(), out, error, max_size);
}

bool write_all(int fd, const uint8_t* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

constexpr char kTempMark[] = ".tmp";
constexpr size_t kTempMarkSize = sizeof kTempMark - 1;
constexpr size_t kTempRandom = 6;  // same shape as mkstemp's XXXXXX
constexpr char kAlnum[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string temp_name_for(const std::string& target) {
    unsigned char r[kTempRandom];
    // GRND_NONBLOCK makes this fail rather than wait when the kernel's random pool is not ready.
    // The fallback only needs names that tend to differ, since O_EXCL and linkat refuse a taken
    // name and the callers then retry.
    if (::getrandom(r, sizeof r, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof r)) {
        static unsigned counter = 0;
        unsigned long long seed = static_cast<unsigned long long>(::time(nullptr)) ^
                                  (static_cast<unsigned long long>(::getpid()) << 20) ^ (++counter * 2654435761u);
        for (auto& b : r) {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            b = static_cast<unsigned char>(seed >> 33);
        }
    }
    std::string name = target + kTempMark;
    for (unsigned char b : r) name += kAlnum[b % (sizeof kAlnum - 1)];
    return name;
}

// A fresh, empty temporary file for `target`, created without following links.
Fd create_temp_at(int dir, const std::string& target, std::string& name, std::string* error) {
    // O_EXCL fails if the name exists, even as a link. Only that case is worth a new name; any
    // other error ends the loop at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temp_name_for(target);
        int fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) return Fd(fd);
        if (errno != EEXIST) break;
    }
    set_error(error, "cannot create temporary file", errno);
    return Fd();
}

// Writes, sets the mode and syncs a new temporary file for `target`; "" on failure.
std::string write_temp_at(int dir, const std::string& target, const void* data, size_t size, unsigned mode,
                          std::string* error) {
    std::string name;
    Fd fd = create_temp_at(dir, target, name, error);
    if (!fd.valid()) return {};
    const char* what = nullptr;
    // The first failing step ends the chain, so errno still belongs to it. fchmod is needed
    // because creation used 0600, and umask does not apply to it. The sync must come before the
    // caller's rename, or a crash could leave the target's name on missing data. release gives the
    // descriptor up, so a failed close is not followed by a second one.
    if (::fchmod(fd.get(), static_cast<mode_t>(mode)) != 0) what = "cannot set permissions";
    else if (!write_all(fd.get(), static_cast<const uint8_t*>(data), size)) what = "write failed";
    else if (::fsync(fd.get()) != 0) what = "fsync failed";
    else if (::close(fd.release()) != 0) what = "close failed";
    if (what) {
        set_error(error, what, errno);
        fd = Fd();
        ::unlinkat(dir, name.c_str(), 0);
        return {};
    }
    return name;
}

// The current file under a temporary name: a hard link where the file system has them, a synced
// copy otherwise. "" on failure.
std::string backup_temp_at(int dir, const std::string& name, const std::string& bak, unsigned mode,
                           std::string* error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string tmp = temp_name_for(bak);
        // A link costs no copying and keeps the old file's mode; the copy below gets the mode
        // passed in. Any error but a taken name leads straight to the copy.
        if (::linkat(dir, name.c_str(), dir, tmp.c_str(), 0) == 0) return tmp;
        if (errno != EEXIST) break;
    }
    std::vector<uint8_t> old;
    if (!read_at(dir, name, old, error, kMaxReadSize)) return {};
    return write_temp_at(dir, bak, old.data(), old.size(), mode, error);
}

// The rename is an entry in the folder, so the folder has to be synced too for the new name to
// survive a power cut.
void sync_dir(int dir) {
    ::fsync(dir);  // best effort: some file systems refuse fsync on folders
}

}  // namespace

bool read_whole_file(const std::string& path, std::string& out, std::string* error, size_t max_size) {
    return read_path(path, out, error, max_size);
}

bool read_whole_file(const std::string& path, std::vector<uint8_t>& out, std::string* error, size_t max_size) {
    return read_path(path, out, error, max_size);
}

bool read_file_at(int dir, const std::string& name, std::string& out, std::string* error, size_t max_size) {
    return read_at(dir, name, out, error, max_size);
}

bool read_file_at(int dir, const std::string& name, std::vector<uint8_t>& out, std::string* error,
                  size_t max_size) {
    return read_at(dir, name, out, error, max_size);
}

std::string backup_path_of(const std::string& path) { return path + ".bak"; }

std::string parent_dir_of(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Matches what temp_name_for makes for the target or its backup. For "a.sav" that is 5 + 4 + 6 =
// 15 characters, such as "a.sav.tmpAb12Cd", or 19 with ".bak"; a file called just "a.sav.tmp" is
// left out by its length.
bool is_temporary_of(const std::string& entry, const std::string& target) {
    for (const std::string& t : {target, backup_path_of(target)}) {
        if (entry.size() != t.size() + kTempMarkSize + kTempRandom) continue;
        if (entry.compare(0, t.size(), t) != 0 || entry.compare(t.size(), kTempMarkSize, kTempMark) != 0) continue;
        bool random_tail = true;
        // strchr also finds the terminator, so a zero byte has to be ruled out separately.
        for (size_t i = t.size() + kTempMarkSize; i < entry.size(); ++i)
            if (!std::strchr(kAlnum, entry[i]) || entry[i] == '\0') random_tail = false;
        if (random_tail) return true;
    }
    return false;
}

int remove_stale_temporaries_at(int dir, const std::string& target) {
    // fdopendir takes over the descriptor and closedir closes it, so a copy is used and dir stays
    // open for the caller.
    int copy = ::fcntl(dir, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return 0;
    DIR* dp = ::fdopendir(copy);
    if (!dp) {
        ::close(copy);
        return 0;
    }
    ::rewinddir(dp);  // the copy shares its position with `dir`
    std::vector<std::string> stale;
    while (dirent* e = ::readdir(dp))
        if (is_temporary_of(e->d_name, target)) stale.emplace_back(e->d_name);
    ::closedir(dp);
    int removed = 0;
    for (const std::string& n : stale) {
        struct stat st {};
        if (::fstatat(dir, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            ::unlinkat(dir, n.c_str(), 0) == 0)
            ++removed;
    }
    return removed;
}

bool write_file_atomic_at(int dir, const std::string& name, const void* data, size_t size, bool keep_backup,
                          std::string* error, unsigned mode) {
    if (!is_segment(name)) {
        set_text(error, "not a file path");
        return false;
    }
    struct stat st {};
    // Looks at the entry itself, so a link at this name is neither followed nor backed up, and the
    // final rename replaces the link, not its target.
    bool had_file = ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    // Nothing can be renamed over a folder; saying so beats a bare "rename failed".
    if (had_file && S_ISDIR(st.st_mode)) {
        set_text(error, "the path is blocked by a folder of the same name");
        return false;
    }
    // Must run before write_temp_at, whose new file matches the same pattern and would be deleted.
    remove_stale_temporaries_at(dir, name);

    std::string tmp = write_temp_at(dir, name, data, size, mode, error);
    if (tmp.empty()) return false;
    auto fail = [&](const char* what, int err) {
        ::unlinkat(dir, tmp.c_str(), 0);
        set_error(error, what, err);
        return false;
    };
    if (keep_backup && had_file && S_ISREG(st.st_mode)) {
        // The new backup is complete under its own name before it replaces the old one, and the
        // file itself stays in place until the final rename swaps it.
        const std::string bak = backup_path_of(name);
        std::string why;
        std::string bak_tmp = backup_temp_at(dir, name, bak, mode, &why);
        if (bak_tmp.empty()) {
            ::unlinkat(dir, tmp.c_str(), 0);
            set_text(error, "cannot keep backup: " + why);
            return false;
        }
        // Once this succeeds, both names hold the old content until the last rename; if that one
        // fails, the target is still intact.
        if (::renameat(dir, bak_tmp.c_str(), dir, bak.c_str()) != 0) {
            int err = errno;
            ::unlinkat(dir, bak_tmp.c_str(), 0);
            return fail("cannot keep backup", err);
        }
        // A write killed between its two renames leaves the backup a link to the file itself;
        // renaming one link over another of the same file does nothing, and the name would stay.
        ::unlinkat(dir, bak_tmp.c_str(), 0);
    }
    if (::renameat(dir, tmp.c_str(), dir, name.c_str()) != 0) return fail("rename failed", errno);
    sync_dir(dir);
    return true;
}

bool write_file_atomic(const std::string& path, const void* data, size_t size, bool keep_backup,
                       std::string* error, unsigned mode) {
    if (path.empty() || path.back() == '/') {
        set_text(error, "not a file path");
        return false;
    }
    Fd dir = open_folder(parent_dir_of(path), error);
    if (!dir.valid()) return false;
    // Without a slash, npos + 1 wraps to 0, so the whole path is the name and parent_dir_of gave
    // ".".
    return write_file_atomic_at(dir.get(), path.substr(path.find_last_of('/') + 1), data, size, keep_backup,
                                error, mode);
}

Fd open_folder(const std::string& abs, std::string* error) {
    Fd fd(::open(abs.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) set_error(error, "cannot open folder", errno);
    return fd;
}

Fd open_folder_beneath(int root, const std::string& rel, bool create, std::string* error) {
    // Works on a duplicate, so the caller keeps root and owns the result separately; an empty rel
    // returns that duplicate.
    Fd cur(::fcntl(root, F_DUPFD_CLOEXEC, 0));
    if (!cur.valid()) {
        set_error(error, "cannot open folder", errno);
        return cur;
    }
    size_t pos = 0;
    // Each folder is opened from the one before, so a link is refused at any level below root, not
    // only at the last. For "a/b" the parts are [0,1) and [2,3), and pos ends at 4, past the size.
    while (pos < rel.size()) {
        size_t slash = rel.find('/', pos);
        if (slash == std::string::npos) slash = rel.size();
        const std::string seg = rel.substr(pos, slash - pos);
        pos = slash + 1;
        if (seg.empty()) continue;  // the trailing slash of "SAVES/"
        if (!is_segment(seg)) {
            set_text(error, "not a folder path");
            return Fd();
        }
        // EEXIST is no success by itself: the entry may be a file or a link, which the openat
        // below turns down.
        if (create && ::mkdirat(cur.get(), seg.c_str(), 0755) != 0 && errno != EEXIST) {
            set_error(error, "cannot create folder " + rel.substr(0, slash), errno);
            return Fd();
        }
        int next = ::openat(cur.get(), seg.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            if (error) *error = why_refused(cur.get(), seg, errno, "cannot open folder");
            return Fd();
        }
        cur = Fd(next);
    }
    return cur;
}

bool make_dirs_abs(const std::string& path, std::string* error) {
    if (path.empty()) {
        set_text(error, "empty path");
        return false;
    }
    std::string cur;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        cur = path.substr(0, next);
        pos = next + 1;
        if (cur.empty()) continue;  // leading '/'
        if (::mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) {
            set_error(error, "cannot create folder " + cur, errno);
            return false;
        }
    }
    struct stat st {};
    // mkdir also says EEXIST for a plain file, so the end result is checked; stat follows links,
    // so a link to a folder is accepted.
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        set_text(error, "not a folder");
        return false;
    }
    return true;
}

}  // namespace mv
