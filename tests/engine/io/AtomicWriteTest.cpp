// What interrupted writes leave behind, and the file and backup the atomic write keeps.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <sys/stat.h>

#include "engine/core/Console.h"
#include "engine/io/FileOps.h"
#include "engine/io/Files.h"
#include "tests/engine/io/TempDir.h"

using namespace mv;
using mv::test::read_raw;
using mv::test::TempDir;
using mv::test::write_raw;

namespace {

// Lists one level only and counts folders as well as files. The set is sorted, so comparisons do
// not depend on the order in which the file system returns names.
std::set<std::string> entries(const std::string& dir) {
    std::set<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

}  // namespace

// A temporary's name is the target, optionally ".bak", then ".tmp" in lower case and exactly six
// letters or digits. Since the next write deletes what matches, each near miss in the table is a
// file that must survive.
TEST(AtomicWrite, RecognisesOnlyItsOwnTemporaryNames) {
    struct Case {
        const char* entry;
        bool ours;
    };
    const Case cases[] = {
        {"savedgame.save.tmpAb12Zz", true},
        {"savedgame.save.bak.tmp0aZ9yx", true},  // the backup made under its own name
        {"savedgame.save", false},
        {"savedgame.save.bak", false},
        {"savedgame.save.tmp", false},
        {"savedgame.save.tmpAb12Z", false},      // five random characters
        {"savedgame.save.tmpAb12Zz9", false},    // seven
        {"savedgame.save.tmpAb-2Zz", false},
        {"savedgame.save.tmpAb 2Zz", false},
        {"savedgame.save.TMPAb12Zz", false},
        {"xsavedgame.save.tmpAb12Zz", false},
        {"other.save.tmpAb12Zz", false},
        {"savedgame.save.bak.bak.tmpAb12Zz", false},
        {"savedgame.save.old.tmpAb12Zz", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(is_temporary_of(c.entry, "savedgame.save"), c.ours);
    }
}

TEST(AtomicWrite, NextWriteRemovesStaleTemporariesOfItsTargetOnly) {
    TempDir dir;
    // These match the pattern for save.dat or its backup. The names in others miss it by a short
    // suffix, another target or no suffix at all.
    const std::string ours[] = {"save.dat.tmpQwErTy", "save.dat.tmp123456", "save.dat.bak.tmpzzzzzz"};
    const std::string others[] = {"save.dat.tmpQwErT", "notes.txt.tmpQwErTy", "save.dat.bak", "save.dat.tmp",
                                  "readme.txt"};
    for (const auto& n : ours) write_raw(dir / n, std::string(1000, 'x'));
    for (const auto& n : others) write_raw(dir / n, "keep");
    // A folder with a temporary's name is not one of our files.
    std::filesystem::create_directory(dir / "save.dat.tmpFolder");
    // "Folder" has six letters, so the name alone would match; being a directory is what spares
    // it.
    write_raw(dir / "save.dat.tmpFolder/inside", "keep");

    // save.dat does not exist yet, so there is nothing to back up although a backup is asked for,
    // and the save.dat.bak already there keeps its contents.
    ASSERT_TRUE(write_file_atomic(dir / "save.dat", "new", 3, true));
    std::set<std::string> expect(std::begin(others), std::end(others));
    expect.insert({"save.dat", "save.dat.tmpFolder"});
    EXPECT_EQ(entries(dir.path()), expect);
    for (const auto& n : others) EXPECT_EQ(read_raw(dir / n), "keep") << n;
    EXPECT_EQ(read_raw(dir / "save.dat"), "new");
}

// There is a single backup, holding the contents from just before the latest write: once "three"
// is written, the .bak file holds "two".
TEST(AtomicWrite, BackupRotationKeepsEveryGeneration) {
    TempDir dir;
    const std::string p = dir / "save.dat";
    const char* contents[] = {"one", "two", "three", "four"};
    for (size_t i = 0; i < std::size(contents); ++i) {
        SCOPED_TRACE(contents[i]);
        ASSERT_TRUE(write_file_atomic(p, contents[i], std::strlen(contents[i]), true));
        EXPECT_EQ(read_raw(p), contents[i]);
        // The first write has no predecessor; i - 1 would also wrap round, as size_t has no
        // negative values.
        if (i > 0) {
            EXPECT_EQ(read_raw(p + ".bak"), contents[i - 1]);
        }
        // Nothing but the file and its backup: no temporary names left over.
        EXPECT_EQ(entries(dir.path()).size(), i > 0 ? 2u : 1u);
    }
    // The backup is its own file: a new write never changes it through a shared link.
    struct stat a {}, b {};
    // ASSERT, because the inode numbers compared below mean nothing unless both calls filled their
    // struct.
    ASSERT_EQ(::stat(p.c_str(), &a), 0);
    ASSERT_EQ(::stat((p + ".bak").c_str(), &b), 0);
    EXPECT_NE(a.st_ino, b.st_ino);
}

TEST(AtomicWrite, WhatStandsAtTheTarget) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas can't capture. A failed ASSERT inside one
        // returns from that lambda only, not from the test.
        void (*make)(const std::string& path);
        bool writes;
        const char* error;  // part of the reason when it does not
    };
    const Case cases[] = {
        {"empty folder", [](const std::string& p) { std::filesystem::create_directory(p); }, false,
         "blocked by a folder"},
        {"folder with files", [](const std::string& p) { write_raw(p + "/inside.txt", "keep"); }, false,
         "blocked by a folder"},
        {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, true, ""},
        {"dangling link", [](const std::string& p) { ASSERT_EQ(::symlink("/nonexistent/x", p.c_str()), 0); }, true,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string p = dir / "save.dat";
        c.make(p);
        std::string err;
        // Folders are refused with a reason. The FIFO and the dangling link are replaced by a
        // regular file: the link's target can't be created, so writing through it would fail.
        EXPECT_EQ(write_file_atomic(p, "new", 3, true, &err), c.writes);
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
        if (c.writes) {
            EXPECT_EQ(read_raw(p), "new");
        }
        // Failed or not, no temporary file stays, and nothing becomes a backup.
        for (const auto& n : entries(dir.path())) EXPECT_FALSE(is_temporary_of(n, "save.dat")) << n;
        // symlink_status does not follow links, so a backup that was itself a dangling link would
        // still be noticed.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(p + ".bak")));
    }
}

TEST(AtomicWrite, ABackupLinkedToTheFileByAKilledWriteLeavesNoName) {
    // Killed between its two renames, a write leaves the backup a hard link of the file itself.
    TempDir dir;
    const std::string p = dir / "save.dat";
    write_raw(p, "old");
    // Sets up that state directly: two names for one inode.
    ASSERT_EQ(::link(p.c_str(), (p + ".bak").c_str()), 0);
    // POSIX rename does nothing when both names are already links to the same file, and leaves
    // both in place. A temporary linked to save.dat and renamed over this backup would therefore
    // stay behind.
    ASSERT_TRUE(write_file_atomic(p, "new", 3, true));
    EXPECT_EQ(entries(dir.path()), (std::set<std::string>{"save.dat", "save.dat.bak"}));
    EXPECT_EQ(read_raw(p), "new");
    EXPECT_EQ(read_raw(p + ".bak"), "old");
}

// Adds nothing to the fixture but gives these tests their own suite name.
class AtomicWriteUser : public mv::test::IoFolders {};

TEST_F(AtomicWriteUser, TemporariesOfAKilledWriteGoOnTheNextWrite) {
    ASSERT_TRUE(Files::write_text("SAVES/savedgame.save", "first", true));
    // Stands for a large file cut off while being written; "K1lled" has the six characters a
    // temporary's name needs.
    write_raw(user / "SAVES/savedgame.save.tmpK1lled", std::string(1 << 20, 'x'));
    write_raw(user / "SAVES/savedgame.save.bak.tmpK1lled", "first");
    ASSERT_TRUE(Files::write_text("SAVES/savedgame.save", "second", true));
    // Both leftovers are gone, and the backup now comes from the second write, which saved "first"
    // before replacing it.
    EXPECT_EQ(Files::list("SAVES"), (std::vector<std::string>{"savedgame.save", "savedgame.save.bak"}));
    EXPECT_EQ(Files::read_text("SAVES/savedgame.save.bak"), "first");
}
