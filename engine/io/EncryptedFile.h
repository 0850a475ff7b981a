// Password-protected file for saves: AES-256-GCM (authenticated, so any change to the file is
// caught), key from PBKDF2-HMAC-SHA256 with a fresh salt and nonce on every write.
//
// Layout (little-endian):
//   "MVEF" | version u8 (1) | iterations u32 | salt[16] | nonce[12] | length u64 |
//   ciphertext[length] | tag[16]
// Everything before the ciphertext is authenticated as associated data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mv {

class EncryptedFile {
public:
    static constexpr uint8_t kVersion = 1;
    // Keeps one save well under 20 ms; stored per file so it can be raised later.
    static constexpr uint32_t kIterations = 10000;
    static constexpr size_t kHeaderSize = 4 + 1 + 4 + 16 + 12 + 8;
    static constexpr size_t kTagSize = 16;
    // A late-game save is about 1 MB and a zone's lists are bounded well below this; anything
    // bigger is not a save, and refusing it before reading keeps a hostile file from costing memory.
    static constexpr size_t kMaxFileSize = size_t(16) << 20;

    // Atomic: temporary file beside `abs_path`, synced, renamed into place; with keep_backup
    // the previous file stays as backup_path(abs_path).
    static bool write(const std::string& abs_path, const std::vector<uint8_t>& plain,
                      const std::string& password, bool keep_backup = true);

    // nullopt when the file cannot be opened: missing, wrong password, truncated, altered, too
    // large, or not one of ours. Never allocates more than the file's own size.
    static std::optional<std::vector<uint8_t>> read(const std::string& abs_path,
                                                    const std::string& password);

    // The same below the user folder, by relative path: no symbolic link is followed on the way
    // (see Files). With `error`, they print nothing and give the reason there.
    static bool write_user(const std::string& rel_path, const std::vector<uint8_t>& plain,
                           const std::string& password, bool keep_backup = true,
                           std::string* error = nullptr);
    static std::optional<std::vector<uint8_t>> read_user(const std::string& rel_path,
                                                         const std::string& password,
                                                         std::string* error = nullptr);

    static std::string backup_path(const std::string& abs_path);

    // Same as write/read, on bytes in memory.
    static std::optional<std::vector<uint8_t>> seal(const std::vector<uint8_t>& plain,
                                                    const std::string& password,
                                                    uint32_t iterations = kIterations);
    static std::optional<std::vector<uint8_t>> open(const std::vector<uint8_t>& file,
                                                    const std::string& password);
};

}  // namespace mv
