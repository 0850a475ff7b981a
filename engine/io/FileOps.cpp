#include "engine/io/FileOps.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mv {

static void set_error(std::string* error, const std::string& what, int err) {
    if (error) *error = what + ": " + std::strerror(err);
}

template <class Buffer>
static bool read_into(const std::string& path, Buffer& out, std::string* error) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        set_error(error, "cannot open", errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        set_error(error, "cannot stat", errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        if (error) *error = "not a regular file";
        ::close(fd);
        return false;
    }
    if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > kMaxReadSize) {
        if (error) *error = "file too large";
        ::close(fd);
        return false;
    }
    size_t size = static_cast<size_t>(st.st_size);
    out.resize(size);
    size_t got = 0;
    while (got < size) {
        ssize_t n = ::read(fd, out.data() + got, size - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            set_error(error, "read failed", errno);
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0) break;  // shrank while reading: keep what is there
        got += static_cast<size_t>(n);
    }
    out.resize(got);
    ::close(fd);
    return true;
}

bool read_whole_file(const std::string& path, std::string& out, std::string* error) {
    return read_into(path, out, error);
}

bool read_whole_file(const std::string& path, std::vector<uint8_t>& out, std::string* error) {
    return read_into(path, out, error);
}

std::string backup_path_of(const std::string& path) { return path + ".bak"; }

std::string parent_dir_of(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

static bool write_all(int fd, const uint8_t* p, size_t n) {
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

static void sync_dir(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: some file systems refuse fsync on folders
    ::close(fd);
}

bool write_file_atomic(const std::string& path, const void* data, size_t size, bool keep_backup,
                       std::string* error, unsigned mode) {
    if (path.empty() || path.back() == '/') {
        if (error) *error = "not a file path";
        return false;
    }
    std::string tmpl = path + ".tmpXXXXXX";
    int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) {
        set_error(error, "cannot create temporary file", errno);
        return false;
    }
    auto fail = [&](const char* what) {
        int err = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(tmpl.c_str());
        set_error(error, what, err);
        return false;
    };
    if (::fchmod(fd, static_cast<mode_t>(mode)) != 0) return fail("cannot set permissions");
    if (!write_all(fd, static_cast<const uint8_t*>(data), size)) return fail("write failed");
    if (::fsync(fd) != 0) return fail("fsync failed");
    int rc = ::close(fd);
    fd = -1;
    if (rc != 0) return fail("close failed");

    if (keep_backup) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            std::string bak = backup_path_of(path);
            if (::unlink(bak.c_str()) != 0 && errno != ENOENT) return fail("cannot replace backup");
            // A hard link keeps `path` in place until the rename below swaps it atomically;
            // where links are not supported, fall back to moving the old file aside.
            if (::link(path.c_str(), bak.c_str()) != 0 && ::rename(path.c_str(), bak.c_str()) != 0)
                return fail("cannot keep backup");
        }
    }
    if (::rename(tmpl.c_str(), path.c_str()) != 0) return fail("rename failed");
    sync_dir(parent_dir_of(path));
    return true;
}

bool make_dirs_abs(const std::string& path, std::string* error) {
    if (path.empty()) {
        if (error) *error = "empty path";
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
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (error) *error = "not a folder";
        return false;
    }
    return true;
}

}  // namespace mv
