/*
 * Turns a byte buffer into a password-sealed file image and back, in memory or on disk. seal
 * builds header, ciphertext and tag in one buffer; open_checked takes the same layout apart and
 * returns plaintext only once the tag has matched. The disk methods pair these with FileOps or
 * Files: writers seal before they touch the disk, readers load under a size cap and then open. The
 * reason for a failed open travels beside the nullopt, so that the disk readers can print it or
 * hand it on.
 */
#include "engine/io/EncryptedFile.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "engine/core/Console.h"
#include "engine/io/FileOps.h"
#include "engine/io/Files.h"

namespace mv {

namespace {

constexpr char kMagic[4] = {'M', 'V', 'E', 'F'};
constexpr size_t kSaltSize = 16;
constexpr size_t kNonceSize = 12;
constexpr size_t kKeySize = 32;
// Bounds on the stored count: a crafted header must not make a read spin for minutes.
constexpr uint32_t kMinIterations = 1000;
constexpr uint32_t kMaxIterations = 2000000;
constexpr size_t kChunk = 1 << 20;  // EVP takes int lengths

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

// Wipes the derived key however the function leaves.
struct Key {
    unsigned char bytes[kKeySize];
    ~Key() { OPENSSL_cleanse(bytes, sizeof bytes); }
};

// Callers check iterations against the bounds first. The password goes in with its length, so
// embedded zero bytes count, and one too long for int is refused rather than cut by the cast.
bool derive(Key& key, const std::string& password, const uint8_t* salt, uint32_t iterations) {
    if (password.size() > INT_MAX) return false;
    return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt,
                             static_cast<int>(kSaltSize), static_cast<int>(iterations), EVP_sha256(),
                             static_cast<int>(kKeySize), key.bytes) == 1;
}

// Least significant byte first whatever the host order: 10000 is 0x2710 and is stored as 10 27 00
// 00.
void put_u32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void put_u64(uint8_t* p, uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t get_u32(const uint8_t* p) {
    uint32_t v = 0;
    // The cast comes before the shift because a byte promotes to int, and a top byte of 0x80 or
    // more shifted by 24 would not fit one.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}
uint64_t get_u64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return v;
}

// Offsets inside the header.
constexpr size_t kOffVersion = 4;
constexpr size_t kOffIter = 5;
constexpr size_t kOffSalt = 9;
constexpr size_t kOffNonce = kOffSalt + kSaltSize;
constexpr size_t kOffLength = kOffNonce + kNonceSize;
// 9 + 16 = 25 for the nonce, 25 + 12 = 37 for the length, 37 + 8 = 45 in total, so the offsets
// cannot drift from the public header size unnoticed.
static_assert(kOffLength + 8 == EncryptedFile::kHeaderSize);

// Feeds the data in steps of at most 1 MiB, so 2.5 MiB takes three calls. For n of 0 it succeeds
// without a call, so the pointer of an empty vector is not handed to OpenSSL.
bool run_cipher(EVP_CIPHER_CTX* ctx, bool encrypt, const uint8_t* in, size_t n, uint8_t* out) {
    size_t done = 0;
    while (done < n) {
        int step = static_cast<int>(std::min(kChunk, n - done));
        int got = 0;
        int ok = encrypt ? EVP_EncryptUpdate(ctx, out + done, &got, in + done, step)
                         : EVP_DecryptUpdate(ctx, out + done, &got, in + done, step);
        if (ok != 1 || got != step) return false;  // GCM is a stream mode: out == in size
        done += static_cast<size_t>(step);
    }
    return true;
}

// `reason` says why, for the console line only; callers just see nullopt.
std::optional<std::vector<uint8_t>> open_sealed(const std::vector<uint8_t>& file,
                                                const std::string& password, const char*& reason);

// seal gives no reason, so its size test is repeated here: up to 16777216 - 45 - 16 = 16777155
// bytes fit, and a failure within that is reported as an encryption failure.
std::string seal_failure(const std::vector<uint8_t>& plain) {
    bool too_large = plain.size() > EncryptedFile::kMaxFileSize - EncryptedFile::kHeaderSize - EncryptedFile::kTagSize;
    return too_large ? "too large to write" : "cannot encrypt";
}

// Opens what was read and prints the one line when it cannot be used.
std::optional<std::vector<uint8_t>> open_read(const std::vector<uint8_t>& file, const std::string& password,
                                              const std::string& shown_path) {
    const char* reason = nullptr;
    auto plain = open_sealed(file, password, reason);
    // reason is not null here: open_checked assigns one before its first return, and open_sealed
    // assigns one when memory runs out.
    if (!plain) print_line("EncryptedFile: cannot open " + shown_path + ": " + reason);
    return plain;
}

}  // namespace

std::string EncryptedFile::backup_path(const std::string& abs_path) { return backup_path_of(abs_path); }

std::optional<std::vector<uint8_t>> EncryptedFile::seal(const std::vector<uint8_t>& plain,
                                                        const std::string& password,
                                                        uint32_t iterations) {
    // open_checked applies the same range, so a file sealed outside it could not be opened again.
    if (iterations < kMinIterations || iterations > kMaxIterations) return std::nullopt;
    // What could not be read back is not written.
    if (plain.size() > kMaxFileSize - kHeaderSize - kTagSize) return std::nullopt;
    std::vector<uint8_t> file(kHeaderSize + plain.size() + kTagSize);
    uint8_t* h = file.data();
    std::memcpy(h, kMagic, 4);
    h[kOffVersion] = kVersion;
    put_u32(h + kOffIter, iterations);
    // Salt and nonce are neighbours in the header, so one call fills all 28 bytes. With GCM a
    // nonce must not repeat under one key, hence no fallback when the generator fails.
    if (RAND_bytes(h + kOffSalt, static_cast<int>(kSaltSize + kNonceSize)) != 1) return std::nullopt;
    put_u64(h + kOffLength, plain.size());

    Key key;
    if (!derive(key, password, h + kOffSalt, iterations)) return std::nullopt;
    Ctx ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    // The order matters: cipher, nonce length, then key and nonce, then the finished header as
    // associated data (null output), then the plaintext. The tag exists only after the final call,
    // which itself adds no bytes in GCM, so the tag lands directly behind the ciphertext.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.bytes, h + kOffNonce) != 1 ||
        EVP_EncryptUpdate(ctx.get(), nullptr, &len, h, static_cast<int>(kHeaderSize)) != 1 ||
        !run_cipher(ctx.get(), true, plain.data(), plain.size(), h + kHeaderSize) ||
        EVP_EncryptFinal_ex(ctx.get(), h + kHeaderSize + plain.size(), &len) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize),
                            h + kHeaderSize + plain.size()) != 1)
        return std::nullopt;
    return file;
}

std::optional<std::vector<uint8_t>> EncryptedFile::open(const std::vector<uint8_t>& file,
                                                        const std::string& password) {
    const char* reason = nullptr;
    return open_sealed(file, password, reason);
}

namespace {
std::optional<std::vector<uint8_t>> open_checked(const std::vector<uint8_t>& file, const std::string& password,
                                                 const char*& reason);

std::optional<std::vector<uint8_t>> open_sealed(const std::vector<uint8_t>& file,
                                                const std::string& password, const char*& reason) {
    try {
        return open_checked(file, password, reason);
    } catch (const std::bad_alloc&) {
        reason = "out of memory";
        return std::nullopt;
    }
}

std::optional<std::vector<uint8_t>> open_checked(const std::vector<uint8_t>& file, const std::string& password,
                                                 const char*& reason) {
    constexpr size_t kHeaderSize = EncryptedFile::kHeaderSize;
    constexpr size_t kTagSize = EncryptedFile::kTagSize;
    // Stays the reason for a wrong magic and for an iteration count out of range.
    reason = "not a save file";
    // At least 45 + 16 = 61 bytes must exist before any header field is read. This also keeps the
    // subtraction in the length check from wrapping around.
    if (file.size() < kHeaderSize + kTagSize) {
        reason = "too short";
        return std::nullopt;
    }
    if (file.size() > EncryptedFile::kMaxFileSize) {
        reason = "too large";
        return std::nullopt;
    }
    const uint8_t* h = file.data();
    if (std::memcmp(h, kMagic, 4) != 0) return std::nullopt;
    if (h[kOffVersion] != EncryptedFile::kVersion) {
        reason = h[kOffVersion] > EncryptedFile::kVersion ? "written by a newer build" : "unknown version";
        return std::nullopt;
    }
    uint32_t iterations = get_u32(h + kOffIter);
    if (iterations < kMinIterations || iterations > kMaxIterations) return std::nullopt;
    // The stored length must match the file exactly, so nothing is sized from it alone.
    uint64_t length = get_u64(h + kOffLength);
    // A 100-byte file must store exactly 100 - 45 - 16 = 39.
    if (length != file.size() - kHeaderSize - kTagSize) {
        reason = "truncated or padded";
        return std::nullopt;
    }
    size_t n = static_cast<size_t>(length);

    // Set only after the cheap header checks, since derive is the slow step. A failed tag cannot
    // tell a wrong password from altered bytes, hence the joint wording.
    reason = "wrong password or damaged";
    Key key;
    if (!derive(key, password, h + kOffSalt, iterations)) return std::nullopt;
    std::vector<uint8_t> plain(n);
    // The tag is checked before returning; on failure the partial plaintext is wiped.
    unsigned char tag[kTagSize];
    std::memcpy(tag, h + kHeaderSize + n, kTagSize);
    Ctx ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    // Mirrors seal step by step, header included, so a changed header byte fails like a changed
    // ciphertext byte. The expected tag must be set before the final call, which does the
    // comparison; until then plain holds unverified data.
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) == 1 &&
              EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.bytes, h + kOffNonce) == 1 &&
              EVP_DecryptUpdate(ctx.get(), nullptr, &len, h, static_cast<int>(kHeaderSize)) == 1 &&
              run_cipher(ctx.get(), false, h + kHeaderSize, n, plain.data()) &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag) == 1 &&
              EVP_DecryptFinal_ex(ctx.get(), plain.data() + n, &len) == 1;
    if (!ok) {
        if (!plain.empty()) OPENSSL_cleanse(plain.data(), plain.size());
        return std::nullopt;
    }
    reason = nullptr;
    return plain;
}
}  // namespace

bool EncryptedFile::write(const std::string& abs_path, const std::vector<uint8_t>& plain,
                          const std::string& password, bool keep_backup) {
    // Sealing comes first, so a failure here leaves the existing file and its backup alone.
    auto sealed = seal(plain, password);
    if (!sealed) {
        print_line("EncryptedFile: " + seal_failure(plain) + " " + abs_path);
        return false;
    }
    std::string err;
    if (!write_file_atomic(abs_path, sealed->data(), sealed->size(), keep_backup, &err, 0600)) {
        print_line("EncryptedFile: cannot write " + abs_path + ": " + err);
        return false;
    }
    return true;
}

std::optional<std::vector<uint8_t>> EncryptedFile::read(const std::string& abs_path,
                                                        const std::string& password) {
    std::vector<uint8_t> file;
    std::string err;
    // The cap goes down to the read, which compares it with the file size before reserving memory.
    if (!read_whole_file(abs_path, file, &err, kMaxFileSize)) {
        print_line("EncryptedFile: cannot open " + abs_path + ": " + err);
        return std::nullopt;
    }
    return open_read(file, password, abs_path);
}

bool EncryptedFile::write_user(const std::string& rel_path, const std::vector<uint8_t>& plain,
                               const std::string& password, bool keep_backup, std::string* error) {
    auto sealed = seal(plain, password);
    if (!sealed) {
        if (error) *error = seal_failure(plain);
        else print_line("EncryptedFile: " + seal_failure(plain) + " " + Files::printable(rel_path));
        return false;
    }
    return Files::write_bytes(rel_path, sealed->data(), sealed->size(), keep_backup, 0600, error);
}

std::optional<std::vector<uint8_t>> EncryptedFile::read_user(const std::string& rel_path,
                                                             const std::string& password, std::string* error) {
    std::vector<uint8_t> file;
    if (!Files::read_bytes(rel_path, file, kMaxFileSize, error)) return std::nullopt;
    // Without error the printing path is shared with read; with it, the reason goes to the caller
    // instead.
    if (!error) return open_read(file, password, "\"" + Files::printable(rel_path) + "\"");
    const char* reason = nullptr;
    auto plain = open_sealed(file, password, reason);
    if (!plain) *error = reason;
    return plain;
}

}  // namespace mv
