/*
 * Checks file access confined to two folders: the plain Files calls work under the user folder and
 * the res calls under the resource folder, on relative paths that follow the rules of
 * safe_relative. Refused or failed reads, writes and removals return an empty or false result and
 * print one line, which the tests count with ConsoleCapture. Writes replace the target by name
 * instead of changing it in place, and can keep the old content in a .bak file. The last test
 * covers how the default user folder is found and filled from its old location.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/core/Console.h"
#include "engine/io/FileOps.h"
#include "engine/io/Files.h"
#include "tests/engine/io/TempDir.h"

using namespace mv;
using mv::test::read_raw;
using mv::test::write_raw;

TEST(Files, SafeRelativeTable) {
    struct Case {
        std::string path;
        bool ok;
    };
    // The path is judged part by part between slashes: an empty part, . or .. refuses it, while
    // dots within a longer name don't matter. One slash at the end is allowed, so SAVES/ passes
    // and a// doesn't. The entry with a zero byte gives its length, 3, because a string built from
    // the literal alone would end after a.
    const Case cases[] = {
        {"save.dat", true},
        {"saves/slot1/save.dat", true},
        {"a..b/c", true},          // dots inside a name are fine
        {"..hidden", true},
        {"photos/2024 summer.png", true},
        {"", false},
        {"..", false},
        {"../save.dat", false},
        {"a/../b", false},
        {"a/..", false},
        {".", false},
        {"./a", false},
        {"a/./b", false},
        {"/etc/passwd", false},
        {"//server/x", false},
        {"a//b", false},
        {"SAVES/", true},          // a folder with its trailing slash
        {"a//", false},
        {"/", false},
        {"a\\b", false},
        {"..\\..\\x", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Files::printable(c.path));
        EXPECT_EQ(Files::safe_relative(c.path), c.ok);
    }
}

class FilesFolders : public mv::test::IoFolders {};

TEST_F(FilesFolders, RefusedPathsPrintOneLineAndTouchNothing) {
    // The path built below is .. plus the last part of this folder's name, so for /tmp/abc it
    // becomes ../abc/victim.txt. It reaches the file only while both temp folders share a parent.
    mv::test::TempDir outside;
    write_raw(outside / "victim.txt", "keep");
    // A path that would reach the other temp folder from the user folder.
    std::string escape = "../" + outside.path().substr(outside.path().rfind('/') + 1) + "/victim.txt";

    const std::string bad[] = {escape, outside / "victim.txt", "a/../../x", "x\\y", ""};
    for (const auto& rel : bad) {
        SCOPED_TRACE(rel);
        ConsoleCapture cap;
        EXPECT_FALSE(Files::write_text(rel, "owned"));
        EXPECT_FALSE(Files::remove_file(rel));
        // Starts as true so that the false checked below must have been set by the call.
        bool ok = true;
        EXPECT_EQ(Files::read_text(rel, &ok), "");
        EXPECT_FALSE(ok);
        EXPECT_EQ(cap.lines().size(), 3u);  // one line per refused operation
    }
    EXPECT_EQ(read_raw(outside / "victim.txt"), "keep");
    // The resource side refuses the same way.
    ConsoleCapture cap;
    EXPECT_TRUE(Files::read_res_bytes(escape).empty());
    EXPECT_FALSE(Files::res_exists("../x"));
    EXPECT_EQ(Files::res_path("a/../b"), "");
    EXPECT_EQ(cap.lines().size(), 3u);
}

TEST_F(FilesFolders, RemoveFileDeletesTheLinkNotItsTarget) {
    mv::test::TempDir outside;
    write_raw(outside / "target.txt", "precious");
    ASSERT_EQ(::symlink((outside / "target.txt").c_str(), (user / "link.txt").c_str()), 0);
    ASSERT_EQ(::symlink(outside.path().c_str(), (user / "dirlink").c_str()), 0);

    EXPECT_TRUE(Files::remove_file("link.txt"));
    // A link to a folder goes the same way as a link to a file, and the folder behind it is not
    // entered.
    EXPECT_TRUE(Files::remove_file("dirlink"));
    struct stat st {};
    // lstat looks at the link itself; stat would follow it, and would fail for a link left behind
    // with a missing target too.
    EXPECT_NE(::lstat((user / "link.txt").c_str(), &st), 0);
    EXPECT_NE(::lstat((user / "dirlink").c_str(), &st), 0);
    EXPECT_EQ(read_raw(outside / "target.txt"), "precious");
}

TEST_F(FilesFolders, WriteReadListRemove) {
    EXPECT_TRUE(Files::write_text("saves/b.txt", "bee"));  // parent folder created
    EXPECT_TRUE(Files::write_bytes("saves/a.bin", {0, 1, 2, 255}));
    EXPECT_TRUE(Files::make_dirs("saves/photos/2024"));
    // Sorted by name, not by order of writing, with folders among the files and only one level
    // deep: 2024 inside photos isn't listed.
    EXPECT_EQ(Files::list("saves"), (std::vector<std::string>{"a.bin", "b.txt", "photos"}));
    EXPECT_EQ(Files::read_text("saves/b.txt"), "bee");
    EXPECT_EQ(Files::read_bytes("saves/a.bin"), (std::vector<uint8_t>{0, 1, 2, 255}));
    EXPECT_TRUE(Files::exists("saves/photos/2024"));
    EXPECT_GT(Files::modified_time("saves/b.txt"), 1600000000);

    EXPECT_TRUE(Files::remove_file("saves/b.txt"));
    EXPECT_FALSE(Files::exists("saves/b.txt"));
    // No temporary files are left behind.
    EXPECT_EQ(Files::list("saves"), (std::vector<std::string>{"a.bin", "photos"}));
}

TEST_F(FilesFolders, EmptyFileReadsAsSuccess) {
    ASSERT_TRUE(Files::write_text("empty.txt", ""));
    // Starts as false: a failed read gives the same empty string, so ok is the one way to tell the
    // two apart here.
    bool ok = false;
    EXPECT_EQ(Files::read_text("empty.txt", &ok), "");
    EXPECT_TRUE(ok);
}

TEST_F(FilesFolders, MissingFilesPrintOneLine) {
    ConsoleCapture cap;
    bool ok = true;
    EXPECT_EQ(Files::read_text("nope.txt", &ok), "");
    EXPECT_FALSE(ok);
    EXPECT_FALSE(Files::remove_file("nope.txt"));
    EXPECT_EQ(Files::modified_time("nope.txt"), 0);
    EXPECT_TRUE(Files::list("no-folder").empty());
    EXPECT_EQ(cap.lines().size(), 4u);
    EXPECT_TRUE(cap.contains("nope.txt"));
    cap.clear();
    EXPECT_FALSE(Files::exists("nope.txt"));  // a question, not a failure
    EXPECT_TRUE(cap.lines().empty());
}

TEST_F(FilesFolders, KeepBackupHoldsThePreviousContent) {
    ASSERT_TRUE(Files::write_text("settings.json", "one", true));
    EXPECT_FALSE(Files::exists("settings.json.bak"));  // nothing to keep yet
    ASSERT_TRUE(Files::write_text("settings.json", "two", true));
    ASSERT_TRUE(Files::write_text("settings.json", "three", true));
    EXPECT_EQ(Files::read_text("settings.json"), "three");
    // Each write with a backup keeps just the content it replaces, so one is gone once three is
    // written.
    EXPECT_EQ(Files::read_text("settings.json.bak"), "two");
    ASSERT_TRUE(Files::write_text("settings.json", "four"));  // without backup: .bak untouched
    EXPECT_EQ(Files::read_text("settings.json.bak"), "two");
}

TEST_F(FilesFolders, WriteReplacesASymlinkInsteadOfWritingThroughIt) {
    mv::test::TempDir outside;
    write_raw(outside / "target.txt", "precious");
    // Opening cfg.txt for writing in place would follow the link and overwrite target.txt.
    // Replacing the name swaps the link for a plain file.
    ASSERT_EQ(::symlink((outside / "target.txt").c_str(), (user / "cfg.txt").c_str()), 0);
    EXPECT_TRUE(Files::write_text("cfg.txt", "new"));
    EXPECT_EQ(read_raw(outside / "target.txt"), "precious");
    EXPECT_EQ(Files::read_text("cfg.txt"), "new");
}

TEST_F(FilesFolders, ResourceReadsAndListing) {
    write_raw(res / "Objects/objectdata.json", "[1]");
    write_raw(res / "Objects/a.png", "png");
    EXPECT_EQ(Files::read_res_text("Objects/objectdata.json"), "[1]");
    EXPECT_EQ(Files::list_res("Objects"), (std::vector<std::string>{"a.png", "objectdata.json"}));
    EXPECT_TRUE(Files::res_exists("Objects/a.png"));
    EXPECT_EQ(Files::res_path("Objects/a.png"), res / "Objects/a.png");
    // The empty path names the folder itself here, although reads and writes refuse it.
    EXPECT_EQ(Files::user_path(""), user.path());
}

TEST_F(FilesFolders, SetDirIgnoresTrailingSlashAndCreatesTheFolderOnDemand) {
    std::string fresh = user / "deeper/user-folder/";
    Files::set_user_dir(fresh);
    EXPECT_EQ(Files::user_dir(), user / "deeper/user-folder");
    // Neither deeper nor user-folder exists when the folder is set, so both levels have to be made
    // by the time this file is written.
    EXPECT_TRUE(Files::write_text("x.txt", "x"));
    EXPECT_EQ(read_raw(user / "deeper/user-folder/x.txt"), "x");
}

TEST(FileOps, FailedRenameLeavesNoTemporaryFile) {
    mv::test::TempDir dir;
    // The target is a non-empty folder, so the final rename must fail.
    write_raw(dir / "save.dat/inside.txt", "keep");
    std::string err;
    // 3 is the byte count of new. The rename is the last step, so the new data already lies in a
    // temporary file that has to be cleaned up.
    EXPECT_FALSE(write_file_atomic(dir / "save.dat", "new", 3, true, &err));
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(read_raw(dir / "save.dat/inside.txt"), "keep");
    size_t entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
}

TEST_F(FilesFolders, KindLooksWithoutFollowingAndRenameNeverReplaces) {
    write_raw(user / "S/save", "mine");
    write_raw(user / "S/taken", "theirs");
    ::mkfifo((user / "S/fifo").c_str(), 0600);
    // A link to its own name can't be followed to an end, so Link is only possible when the link
    // itself is looked at.
    ASSERT_EQ(::symlink("loop", (user / "S/loop").c_str()), 0);
    std::filesystem::create_directories(user / "S/folder");
    struct Case { const char* rel; Files::Kind kind; };
    // A missing parent folder gives None just like a missing name, and a fifo is Other, so it
    // isn't taken for a file.
    for (const Case& c : {Case{"S/save", Files::Kind::File}, Case{"S/loop", Files::Kind::Link},
                          Case{"S/folder", Files::Kind::Folder}, Case{"S/fifo", Files::Kind::Other},
                          Case{"S/none", Files::Kind::None}, Case{"nofolder/save", Files::Kind::None}})
        EXPECT_EQ(Files::kind(c.rel), c.kind) << c.rel;

    std::string error;
    // The second argument is a bare name in the folder of the first, so taken means S/taken. A
    // plain rename would silently replace that file, and ../out would leave the folder.
    EXPECT_FALSE(Files::rename_to_free("S/save", "taken", &error));
    EXPECT_EQ(read_raw(user / "S/taken"), "theirs");
    EXPECT_FALSE(Files::rename_to_free("S/save", "../out", &error));
    EXPECT_TRUE(Files::rename_to_free("S/save", "kept", &error)) << error;
    EXPECT_EQ(read_raw(user / "S/kept"), "mine");
    EXPECT_EQ(Files::kind("S/save"), Files::Kind::None);
}

// The default user folder is one "Miravel" under the data folder; a save left in the doubled
// folder of earlier builds comes up into it once, with one line, and is not lost.
TEST(Files, DefaultUserFolderTakesInTheDoubledOldOne) {
    mv::test::TempDir data;
    const char* was = std::getenv("XDG_DATA_HOME");
    // Copied at once, since setenv may invalidate the pointer from getenv. Later was serves only
    // to tell an unset variable from an empty one.
    const std::string saved = was ? was : "";
    ::setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    write_raw(data / "Miravel/Miravel/SAVES/savedgame.save", "old save");
    write_raw(data / "Miravel/Miravel/settings.cfg", "old settings");

    // An empty name selects the default folder, and the next user_dir() call works it out and does
    // the move. That call is the one that prints, so it has to sit inside the capture.
    Files::set_user_dir("");
    {
        ConsoleCapture console;
        EXPECT_EQ(Files::user_dir(), data / "Miravel");
        ASSERT_EQ(console.lines().size(), 1u);
        EXPECT_TRUE(console.contains("moved from " + (data / "Miravel/Miravel")));
    }
    EXPECT_EQ(read_raw(data / "Miravel/SAVES/savedgame.save"), "old save");
    EXPECT_EQ(read_raw(data / "Miravel/settings.cfg"), "old settings");
    EXPECT_FALSE(std::filesystem::exists(data / "Miravel/Miravel")) << "the old folder goes once emptied";
    EXPECT_EQ(Files::read_text("SAVES/savedgame.save"), "old save") << "read through the user folder";

    // The next start finds nothing to move and says nothing.
    Files::set_user_dir("");
    {
        ConsoleCapture console;
        EXPECT_EQ(Files::user_dir(), data / "Miravel");
        EXPECT_TRUE(console.lines().empty());
    }

    // A name the new folder holds already is newer: the old copy stays, and the line says so.
    write_raw(data / "Miravel/Miravel/SAVES/savedgame.save", "older save");
    // photo.png has no counterpart in the new folder and moves, while savedgame.save clashes and
    // stays behind: one clash doesn't hold up the rest.
    write_raw(data / "Miravel/Miravel/photo.png", "photo");
    Files::set_user_dir("");
    {
        ConsoleCapture console;
        Files::user_dir();
        ASSERT_EQ(console.lines().size(), 1u);
        EXPECT_TRUE(console.contains("left in the old one")) << console.lines()[0];
        EXPECT_TRUE(console.contains("SAVES"));
    }
    EXPECT_EQ(read_raw(data / "Miravel/SAVES/savedgame.save"), "old save");
    EXPECT_EQ(read_raw(data / "Miravel/Miravel/SAVES/savedgame.save"), "older save");
    EXPECT_EQ(read_raw(data / "Miravel/photo.png"), "photo");

    // Drops the folder worked out from the temporary data path, so later calls don't go on using
    // it after this test.
    Files::set_user_dir("");
    if (was) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
}
