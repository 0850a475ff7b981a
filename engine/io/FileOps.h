// Whole-file reads and crash-safe writes on absolute paths. Nothing here prints: callers
// decide what the one console line says, so errors come back as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mv {

// Anything bigger is not one of ours; refusing it keeps a damaged file from eating memory.
inline constexpr size_t kMaxReadSize = size_t(1) << 30;

// Reads a regular file; the buffer is sized by the file itself, never by its content.
bool read_whole_file(const std::string& path, std::string& out, std::string* error = nullptr);
bool read_whole_file(const std::string& path, std::vector<uint8_t>& out, std::string* error = nullptr);

// Writes to a temporary file beside `path`, syncs it, then renames it over `path`, so a crash
// leaves either the old or the new content. With keep_backup the old file stays as
// backup_path_of(path) (hard-linked, so `path` itself never goes missing).
bool write_file_atomic(const std::string& path, const void* data, size_t size, bool keep_backup,
                       std::string* error = nullptr, unsigned mode = 0644);

std::string backup_path_of(const std::string& path);

// mkdir -p; true when the folder exists afterwards.
bool make_dirs_abs(const std::string& path, std::string* error = nullptr);

// Folder part of a path ("." when there is none).
std::string parent_dir_of(const std::string& path);

}  // namespace mv
