// Nothing below the user folder is reached through a symbolic link, and nothing there can make
// an open hang.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Console.h"
#include "engine/io/ConfigFile.h"
#include "engine/io/EncryptedFile.h"
#include "engine/io/FileOps.h"
#include "engine/io/Files.h"
#include "tests/engine/io/TempDir.h"

using namespace mv;
using mv::test::read_raw;
using mv::test::TempDir;
using mv::test::write_raw;

namespace {

const std::string kPass = "pass";

std::vector<uint8_t> to_bytes(const std::string& s) { return {s.begin(), s.end()}; }

class UserFolderLinks : public mv::test::IoFolders {
protected:
    void SetUp() override {
        // The base set-up comes first, since it points Files at the temporary folders.
        IoFolders::SetUp();
        // A save outside the user folder that a link might lead to.
        ASSERT_TRUE(EncryptedFile::write(outside / "savedgame.save", to_bytes("outside"), kPass, false));
        write_raw(outside / "notes.txt", "outside");
    }
    // A third temporary folder that is neither the user nor the resource folder. Its files are
    // reached by absolute path, or through a link if one were followed.
    TempDir outside;
};

}  // namespace

TEST_F(UserFolderLinks, LinksOnTheWayOrInPlaceAreRefusedWithOneLine) {
    struct Case {
        const char* what;
        const char* rel;  // what is asked for
        std::string link, to;  // the link made below the user folder
    };
    // Relative targets resolve from the folder that holds the link: "../../real.save" climbs from
    // SAVES to the parent of the user folder, while "other.save" is a real save right beside the
    // link. The last case is refused as well, so the rule is about links as such and not about
    // where they lead.
    const Case cases[] = {
        {"file link to outside", "SAVES/savedgame.save", "SAVES/savedgame.save", outside / "savedgame.save"},
        {"folder link to outside", "SAVES/savedgame.save", "SAVES", outside.path()},
        {"deeper folder link", "SAVES/slot/savedgame.save", "SAVES/slot", outside.path()},
        {"relative file link", "SAVES/savedgame.save", "SAVES/savedgame.save", "../../real.save"},
        {"link inside the folder", "SAVES/savedgame.save", "SAVES/savedgame.save", "other.save"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all deletes a link itself and does not follow it, so the outside folder outlives
        // each round.
        std::filesystem::remove_all(user / "SAVES");
        // symlink() does not create missing folders, so the parent of the link has to exist: the
        // user folder for "SAVES", SAVES for "SAVES/slot".
        std::filesystem::create_directories(std::filesystem::path(user / c.link).parent_path());
        // When SAVES itself is to be the link, the name must stay free, or symlink() would fail
        // because it is taken.
        if (c.link != "SAVES") {
            ASSERT_TRUE(EncryptedFile::write(user / "SAVES/other.save", to_bytes("inside"), kPass, false));
        }
        ASSERT_EQ(::symlink(c.to.c_str(), (user / c.link).c_str()), 0);

        ConsoleCapture cap;
        EXPECT_FALSE(EncryptedFile::read_user(c.rel, kPass).has_value());
        ASSERT_EQ(cap.lines().size(), 1u);
        EXPECT_NE(cap.lines()[0].find("symbolic link"), std::string::npos) << cap.lines()[0];
        // Cleared so that the line printed by read_text is counted on its own.
        cap.clear();
        bool ok = true;
        Files::read_text(c.rel, &ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(cap.lines().size(), 1u);
    }
    // Read by its absolute path, the outside save still opens with its old content, so the
    // refusals came from the links and not from a broken file.
    EXPECT_EQ(EncryptedFile::read(outside / "savedgame.save", kPass), to_bytes("outside"));
}

TEST_F(UserFolderLinks, ALinkedSaveFolderIsNeverWrittenThrough) {
    ASSERT_EQ(::symlink(outside.path().c_str(), (user / "SAVES").c_str()), 0);
    ConsoleCapture cap;
    std::string err;
    // The link leads to a folder that exists, yet make_dirs must refuse it rather than report that
    // there is nothing to do.
    EXPECT_FALSE(Files::make_dirs("SAVES/", &err));
    EXPECT_NE(err.find("symbolic link"), std::string::npos) << err;
    EXPECT_FALSE(EncryptedFile::write_user("SAVES/savedgame.save", to_bytes("new"), kPass, true, &err));
    EXPECT_NE(err.find("symbolic link"), std::string::npos) << err;
    EXPECT_TRUE(cap.lines().empty());  // given an error, they print nothing
    // These four calls are given no error string, so each prints its own refusal, which adds up to
    // the four lines counted below.
    EXPECT_FALSE(Files::write_text("SAVES/notes.txt", "owned"));
    EXPECT_FALSE(Files::remove_file("SAVES/notes.txt"));
    EXPECT_TRUE(Files::list("SAVES").empty());
    EXPECT_FALSE(ConfigFile().load("SAVES/notes.txt"));
    EXPECT_EQ(cap.lines().size(), 4u);
    // The outside folder is as it was.
    EXPECT_EQ(read_raw(outside / "notes.txt"), "outside");
    EXPECT_EQ(EncryptedFile::read(outside / "savedgame.save", kPass), to_bytes("outside"));
    // No backup has appeared beside the outside save either, so the refused write_user stopped
    // before making one there.
    EXPECT_FALSE(std::filesystem::exists(outside / "savedgame.save.bak"));
}

// The ban on links covers what lies below the user folder, not the path of the folder itself,
// which may be a link to somewhere else.
TEST_F(UserFolderLinks, AUserFolderThatIsItselfALinkStillWorks) {
    TempDir real;
    const std::string linked = user / "linked-user";
    ASSERT_EQ(::symlink(real.path().c_str(), linked.c_str()), 0);
    Files::set_user_dir(linked);
    ASSERT_TRUE(EncryptedFile::write_user("SAVES/savedgame.save", to_bytes("ok"), kPass));
    EXPECT_EQ(EncryptedFile::read_user("SAVES/savedgame.save", kPass), to_bytes("ok"));
    // Looking through the real path shows that the save landed in the folder the link leads to.
    EXPECT_TRUE(std::filesystem::exists(real / "SAVES/savedgame.save"));
}

TEST_F(UserFolderLinks, SpecialFilesInTheSavesPlaceAreRefusedWithoutBlocking) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas capture nothing. They return void,
        // which ASSERT_EQ requires of the function it is used in.
        void (*make)(const std::string& path);
    };
    // Opening a FIFO for reading normally waits until somebody opens it for writing, which nobody
    // does here. A folder can be opened but has no bytes to read as a file.
    const Case cases[] = {
        {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(user / "SAVES");
        std::filesystem::create_directories(user / "SAVES");
        c.make(user / "SAVES/savedgame.save");
        ::alarm(20);  // a blocking open would otherwise hang the whole run
        ConsoleCapture cap;
        EXPECT_FALSE(EncryptedFile::read_user("SAVES/savedgame.save", kPass).has_value());
        EXPECT_FALSE(EncryptedFile::read(user / "SAVES/savedgame.save", kPass).has_value());
        std::vector<uint8_t> out;
        std::string err;
        // This call is given an error string and prints nothing, so the two captured lines come
        // from read_user and read.
        EXPECT_FALSE(read_whole_file(user / "SAVES/savedgame.save", out, &err));
        ::alarm(0);
        EXPECT_EQ(err, "not a regular file");
        EXPECT_EQ(cap.lines().size(), 2u);
        EXPECT_TRUE(cap.contains("not a regular file"));
    }
}

TEST_F(UserFolderLinks, UserRelativeOnlyForPathsInside) {
    struct Case {
        std::string abs;
        std::string rel;
    };
    // An empty result means "not below the user folder", and the folder itself gives it too. The
    // path with ".." starts with the user folder but climbs out of it, so comparing prefixes is
    // not enough. The last case is already relative and is refused because an absolute path is
    // expected.
    const Case cases[] = {
        {user / "SAVES/savedgame.save", "SAVES/savedgame.save"},
        {user / "x", "x"},
        {user.path(), ""},
        {user.path() + "/", ""},
        {user.path() + "x/y", ""},  // a sibling whose name starts the same
        {user / "SAVES/../../etc/passwd", ""},
        {outside / "savedgame.save", ""},
        {"SAVES/savedgame.save", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.abs);
        EXPECT_EQ(Files::user_relative(c.abs), c.rel);
    }
}
