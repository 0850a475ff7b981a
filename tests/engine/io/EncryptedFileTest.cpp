/*
 * Checks the encrypted save format in memory, where seal turns bytes and a password into one block
 * and open reverses it, and on disk, where write and read do the same with files. The block is a
 * header, then ciphertext as long as the plain data, then a tag. The header starts with MVEF,
 * holds the iteration count at bytes 5 to 8 and ends with an 8-byte length. Some tests alter these
 * places by offset, so a change of layout must be carried into them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <unistd.h>

#include "engine/core/Console.h"
#include "engine/io/EncryptedFile.h"
#include "engine/io/FileOps.h"
#include "tests/engine/io/TempDir.h"

using namespace mv;
using mv::test::read_raw;
using mv::test::TempDir;
using mv::test::write_raw;

namespace {

std::vector<uint8_t> to_bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<uint8_t> file_bytes(const std::string& path) {
    std::vector<uint8_t> b;
    read_whole_file(path, b);
    return b;
}

void put_file(const std::string& path, const std::vector<uint8_t>& b) {
    write_raw(path, std::string(b.begin(), b.end()));
}

const std::string kPass = "correct horse";

}  // namespace

TEST(EncryptedFile, RoundTripOfSeveralSizes) {
    TempDir dir;
    for (size_t n : {0u, 1u, 15u, 16u, 17u, 4096u, 3u << 20}) {
        SCOPED_TRACE(n);
        std::vector<uint8_t> plain(n);
        // 131 is odd, so the bytes run through all 256 values before repeating: 7, 138, 13 and so
        // on.
        for (size_t i = 0; i < n; ++i) plain[i] = static_cast<uint8_t>(i * 131 + 7);
        ASSERT_TRUE(EncryptedFile::write(dir / "save.dat", plain, kPass));
        auto back = EncryptedFile::read(dir / "save.dat", kPass);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, plain);
        // There is no padding, so the size is exact: an empty save is still a header plus a tag.
        EXPECT_EQ(file_bytes(dir / "save.dat").size(), EncryptedFile::kHeaderSize + n + EncryptedFile::kTagSize);
    }
}

TEST(EncryptedFile, ContentIsNotStoredInTheClearAndEachWriteDiffers) {
    TempDir dir;
    auto plain = to_bytes("gold=12345;frogs=many;gold=12345;frogs=many");
    ASSERT_TRUE(EncryptedFile::write(dir / "a.dat", plain, kPass, false));
    ASSERT_TRUE(EncryptedFile::write(dir / "b.dat", plain, kPass, false));
    std::string a = read_raw(dir / "a.dat"), b = read_raw(dir / "b.dat");
    EXPECT_EQ(a.find("gold"), std::string::npos);
    EXPECT_EQ(a.find(kPass), std::string::npos);
    EXPECT_EQ(a.substr(0, 4), "MVEF");
    EXPECT_NE(a, b);  // fresh salt and nonce
}

TEST(EncryptedFile, WrongPasswordOrMissingFileCannotBeOpened) {
    TempDir dir;
    ASSERT_TRUE(EncryptedFile::write(dir / "save.dat", to_bytes("secret"), kPass));
    ConsoleCapture cap;
    // One letter changed, nothing at all, and one extra space: the password must match in full.
    for (const std::string& pw : {std::string("correct horsf"), std::string(""), kPass + " "}) {
        SCOPED_TRACE(pw);
        EXPECT_FALSE(EncryptedFile::read(dir / "save.dat", pw).has_value());
    }
    EXPECT_FALSE(EncryptedFile::read(dir / "missing.dat", kPass).has_value());
    EXPECT_FALSE(EncryptedFile::read(dir.path(), kPass).has_value());  // a folder
    // Three passwords and two paths, one line each.
    EXPECT_EQ(cap.lines().size(), 5u);
    // The messages must not echo the password, which the try with an added space also contains.
    for (const auto& l : cap.lines()) EXPECT_EQ(l.find("horse"), std::string::npos) << l;
}

TEST(EncryptedFile, EveryTruncationCannotBeOpened) {
    TempDir dir;
    ASSERT_TRUE(EncryptedFile::write(dir / "save.dat", to_bytes("a small save"), kPass, false));
    auto full = file_bytes(dir / "save.dat");
    ConsoleCapture quiet;
    for (size_t n = 0; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        put_file(dir / "save.dat", {full.begin(), full.begin() + static_cast<long>(n)});
        EXPECT_FALSE(EncryptedFile::read(dir / "save.dat", kPass).has_value());
    }
    // The same bytes in full open again, so the failures above came from the missing bytes and not
    // from the way the file was put there.
    put_file(dir / "save.dat", full);
    EXPECT_TRUE(EncryptedFile::read(dir / "save.dat", kPass).has_value());
}

TEST(EncryptedFile, AnyFlippedByteOrAppendedByteCannotBeOpened) {
    auto sealed = EncryptedFile::seal(to_bytes("a small save"), kPass);
    ASSERT_TRUE(sealed);
    // Checked in memory: the file path adds nothing but time per position.
    for (size_t i = 0; i < sealed->size(); ++i) {
        // The lowest and the highest bit of each byte, so even a one-bit change has to be noticed,
        // in the header as much as in the data.
        for (uint8_t mask : {0x01, 0x80}) {
            SCOPED_TRACE(testing::Message() << "byte " << i << " mask " << int(mask));
            auto altered = *sealed;
            altered[i] ^= mask;
            EXPECT_FALSE(EncryptedFile::open(altered, kPass).has_value());
        }
    }
    auto padded = *sealed;
    padded.push_back(0);
    EXPECT_FALSE(EncryptedFile::open(padded, kPass).has_value());
    EXPECT_TRUE(EncryptedFile::open(*sealed, kPass).has_value());
}

TEST(EncryptedFile, FlippedByteInTheFileOnDisk) {
    TempDir dir;
    ASSERT_TRUE(EncryptedFile::write(dir / "save.dat", to_bytes("abc"), kPass, false));
    auto full = file_bytes(dir / "save.dat");
    ConsoleCapture quiet;
    // Samples of the layout: 0 lies in MVEF, 5 is the first byte of the iteration count,
    // kHeaderSize is the first ciphertext byte and the last byte belongs to the tag.
    for (size_t i : {size_t(0), size_t(4), size_t(5), size_t(20), EncryptedFile::kHeaderSize, full.size() - 1}) {
        SCOPED_TRACE(i);
        auto altered = full;
        altered[i] ^= 0x10;
        put_file(dir / "save.dat", altered);
        EXPECT_FALSE(EncryptedFile::read(dir / "save.dat", kPass).has_value());
    }
}

TEST(EncryptedFile, HugeDeclaredLengthFailsWithoutAllocatingIt) {
    auto sealed = EncryptedFile::seal(to_bytes("x"), kPass);
    ASSERT_TRUE(sealed);
    // Length field sits right before the ciphertext.
    for (size_t i = EncryptedFile::kHeaderSize - 8; i < EncryptedFile::kHeaderSize; ++i) (*sealed)[i] = 0xff;
    EXPECT_FALSE(EncryptedFile::open(*sealed, kPass).has_value());
}

TEST(EncryptedFile, WriteKeepsThePreviousFileAsBackup) {
    TempDir dir;
    std::string p = dir / "save.dat";
    EXPECT_EQ(EncryptedFile::backup_path(p), p + ".bak");
    ASSERT_TRUE(EncryptedFile::write(p, to_bytes("first"), kPass));
    ASSERT_TRUE(EncryptedFile::write(p, to_bytes("second"), kPass));
    ASSERT_TRUE(EncryptedFile::write(p, to_bytes("third"), kPass));
    EXPECT_EQ(EncryptedFile::read(p, kPass), to_bytes("third"));
    // The backup is one step deep: the third write put second in the place of first.
    EXPECT_EQ(EncryptedFile::read(EncryptedFile::backup_path(p), kPass), to_bytes("second"));

    ASSERT_TRUE(EncryptedFile::write(p, to_bytes("fourth"), kPass, false));
    // With the last argument false the .bak is left as it was, so it still holds second although
    // third was the content replaced.
    EXPECT_EQ(EncryptedFile::read(EncryptedFile::backup_path(p), kPass), to_bytes("second"));
    // Only the file and its backup remain: no temporary files.
    size_t entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 2u);
}

TEST(EncryptedFile, StoredIterationCountIsUsedOnRead) {
    auto sealed = EncryptedFile::seal(to_bytes("old save"), kPass, 2000);
    ASSERT_TRUE(sealed);
    // open is given no count, so the 2000 has to come from the sealed header.
    EXPECT_EQ(EncryptedFile::open(*sealed, kPass), to_bytes("old save"));
    // Out-of-range counts are refused when writing and when reading.
    EXPECT_FALSE(EncryptedFile::seal(to_bytes("x"), kPass, 1).has_value());
    auto forged = *sealed;
    // Makes the count 4294967295, a number of rounds that would stall the read if it were taken at
    // its word.
    for (size_t i = 5; i < 9; ++i) forged[i] = 0xff;  // iteration count field
    EXPECT_FALSE(EncryptedFile::open(forged, kPass).has_value());
}

TEST(EncryptedFile, FilesBeyondTheSizeLimitAreRefusedUnread) {
    TempDir dir;
    struct Case {
        size_t size;
        bool too_large;
    };
    // A file of exactly the limit gets past the size check and fails later, since its zero bytes
    // don't start with MVEF. 4 << 30 is 4294967296, which would become 0 if cut to 32 bits.
    const Case cases[] = {{EncryptedFile::kMaxFileSize, false}, {EncryptedFile::kMaxFileSize + 1, true},
                          {size_t(4) << 30, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // Sparse: the size is there without the bytes.
        { std::ofstream(dir / "big.save"); }
        ASSERT_EQ(::truncate((dir / "big.save").c_str(), static_cast<off_t>(c.size)), 0);
        ConsoleCapture cap;
        EXPECT_FALSE(EncryptedFile::read(dir / "big.save", kPass).has_value());
        ASSERT_EQ(cap.lines().size(), 1u);
        EXPECT_EQ(cap.contains("too large"), c.too_large) << cap.lines()[0];
    }
    // What could not be read back is not written either, and the previous save stays.
    ASSERT_TRUE(EncryptedFile::write(dir / "save.dat", to_bytes("kept"), kPass));
    // One byte too many: with header and tag the file would come to kMaxFileSize + 1.
    std::vector<uint8_t> huge(EncryptedFile::kMaxFileSize - EncryptedFile::kHeaderSize - EncryptedFile::kTagSize + 1);
    ConsoleCapture cap;
    EXPECT_FALSE(EncryptedFile::write(dir / "save.dat", huge, kPass));
    EXPECT_TRUE(cap.contains("too large"));
    EXPECT_EQ(EncryptedFile::read(dir / "save.dat", kPass), to_bytes("kept"));
}
