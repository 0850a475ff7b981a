// Whole-file reads and crash-safe writes, on absolute paths or by name inside an open folder.
// Nothing here prints: callers decide what the one console line says, so errors come back as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mv {

// Anything bigger is not one of ours; refusing it keeps a damaged file from eating memory.
inline constexpr size_t kMaxReadSize = size_t(1) << 30;

// An open file descriptor, closed when it goes.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd();
    Fd(Fd&& o) noexcept : fd_(o.release()) {}
    Fd& operator=(Fd&& o) noexcept;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() {
        int f = fd_;
        fd_ = -1;
        return f;
    }

private:
    int fd_ = -1;
};

// Reads a regular file; the buffer is sized by the file itself, never by its content. A FIFO or
// device is refused without blocking on it.
bool read_whole_file(const std::string& path, std::string& out, std::string* error = nullptr,
                     size_t max_size = kMaxReadSize);
bool read_whole_file(const std::string& path, std::vector<uint8_t>& out, std::string* error = nullptr,
                     size_t max_size = kMaxReadSize);

// Writes to a temporary file beside `path`, syncs it, then renames it over `path`, so a crash
// leaves either the old or the new content. With keep_backup the old file becomes
// backup_path_of(path); a file and a backup exist at every instant. Temporary files that an
// earlier, interrupted write of the same target left behind are removed first.
bool write_file_atomic(const std::string& path, const void* data, size_t size, bool keep_backup,
                       std::string* error = nullptr, unsigned mode = 0644);

std::string backup_path_of(const std::string& path);

// mkdir -p; true when the folder exists afterwards.
bool make_dirs_abs(const std::string& path, std::string* error = nullptr);

// Folder part of a path ("." when there is none).
std::string parent_dir_of(const std::string& path);

// ---- by name inside an open folder (`dir` from open_folder / open_folder_beneath)

// A trusted folder path (links followed).
Fd open_folder(const std::string& abs, std::string* error = nullptr);
// The folder `rel` ("" for `root` itself) below the open folder `root`, one name at a time and
// never through a symbolic link; with `create`, missing folders are made.
Fd open_folder_beneath(int root, const std::string& rel, bool create, std::string* error = nullptr);

// `name` is one path segment; a symbolic link there is refused, not followed.
bool read_file_at(int dir, const std::string& name, std::string& out, std::string* error = nullptr,
                  size_t max_size = kMaxReadSize);
bool read_file_at(int dir, const std::string& name, std::vector<uint8_t>& out, std::string* error = nullptr,
                  size_t max_size = kMaxReadSize);
bool write_file_atomic_at(int dir, const std::string& name, const void* data, size_t size, bool keep_backup,
                          std::string* error = nullptr, unsigned mode = 0644);

// Whether `entry` is a temporary file of the atomic write of `target` (or of its backup).
bool is_temporary_of(const std::string& entry, const std::string& target);
// Removes those left in the folder by interrupted writes; the number removed.
int remove_stale_temporaries_at(int dir, const std::string& target);

}  // namespace mv
