// Arbitrary bytes as an encrypted save on disk, read with a fixed password: never a crash.
// Inputs starting with 'W' instead check the write/read round trip and tamper detection.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "engine/core/Console.h"
#include "engine/io/EncryptedFile.h"

namespace {

// Plain buffers: the exit handler below runs after static strings are destroyed.
// Memory-backed when possible: every write syncs, and the disk would set the pace.
char g_dir[] = "/dev/shm/mvfuzz-XXXXXX";
char g_file[sizeof g_dir + 16];

const char* scratch_file() {
    if (!g_file[0]) {
        if (!::mkdtemp(g_dir)) {
            std::snprintf(g_dir, sizeof g_dir, "%s", "/tmp/mvfuzz-XXXXXX");
            if (!::mkdtemp(g_dir)) std::abort();
        }
        std::snprintf(g_file, sizeof g_file, "%s/save.dat", g_dir);
        std::atexit([] {
            std::remove(g_file);
            ::rmdir(g_dir);
        });
    }
    return g_file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static mv::ConsoleCapture quiet;  // keeps the fuzzer's output readable
    quiet.clear();
    const std::string path = scratch_file();
    const std::string password = "fuzz-password";

    if (size > 1 && data[0] == 'W') {
        // 'W', one byte choosing a position, then the plaintext: write it, read it back, then
        // check that flipping or cutting at that position makes the file unreadable.
        const size_t pick = data[1];
        std::vector<uint8_t> plain(data + 2, data + size);
        // Key derivation dominates the cost: the file path with the full count now and then,
        // the in-memory form with the smallest count allowed otherwise.
        if (pick % 16 == 0) {
            if (!mv::EncryptedFile::write(path, plain, password, false)) std::abort();
            auto back = mv::EncryptedFile::read(path, password);
            if (!back || *back != plain) std::abort();
        }
        auto sealed = mv::EncryptedFile::seal(plain, password, 1000);
        if (!sealed) std::abort();
        auto opened = mv::EncryptedFile::open(*sealed, password);
        if (!opened || *opened != plain) std::abort();
        auto flipped = *sealed;
        flipped[pick % flipped.size()] ^= static_cast<uint8_t>(1u << (pick % 8));
        if (mv::EncryptedFile::open(flipped, password)) std::abort();
        std::vector<uint8_t> cut(sealed->begin(), sealed->begin() + static_cast<long>(pick % sealed->size()));
        if (mv::EncryptedFile::open(cut, password)) std::abort();
        return 0;
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    auto plain = mv::EncryptedFile::read(path, password);
    (void)plain;
    return 0;
}
