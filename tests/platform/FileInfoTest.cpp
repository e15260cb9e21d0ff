/*
 * Checks how a replay entry's file date and size are read, and the helpers that test paths.
 * ReadFileInfo reads by full path. FolderFileInfoReader reads through a folder it keeps open and
 * must give exactly what ReadFileInfo gives for the same path. Other helpers decide whether a path
 * is a usable file or folder and whether two paths name one file. A failed read throws a
 * runtime_error carrying kInvalidDateEncodeText and leaves the entry unchanged.
 */
#include "platform/FileInfo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "catalogue/DateTime.h"
#include "platform/LocalClock.h"
#include "support/TempFolder.h"

namespace tallowin::platform {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Sets a file's modification time from seconds since 1970 UTC, through the system clock, so tests
// can fix exact stamps.
void SetWriteTime(const std::string& path, std::int64_t unixSeconds) {
    const std::chrono::sys_seconds sys{std::chrono::seconds(unixSeconds)};
    fs::last_write_time(path, std::chrono::file_clock::from_sys(sys));
}

TEST(ReadFileInfo, DateAtTwoSecondResolutionAndSize) {
    TempFolder folder;
    // File dates are kept in two-second steps, so odd seconds round down: 1000000001 and
    // 1000000000 both read as the local date of 1000000000.
    for (const std::int64_t written : {1000000001LL, 1000000000LL}) {
        TReplayEntry entry;
        entry.FileName = folder.File("game.rep", 1234);
        SetWriteTime(entry.FileName, written);
        ReadFileInfo(entry);
        EXPECT_EQ(entry.FileDate, LocalDateTime(1000000000)) << written;
        EXPECT_EQ(entry.FileSize, 1234);
    }
}

TEST(ReadFileInfo, AnythingButAnExistingFileIsAnErrorThatChangesNothing) {
    TempFolder folder;
    folder.Folder("folder.rep");
    // A missing path and a folder must both fail.
    for (const std::string& path : {folder / "missing.rep", folder / "folder.rep"}) {
        TReplayEntry entry;
        entry.FileName = path;
        // Seven in both fields shows that a failed read writes neither of them.
        entry.FileDate = 7;
        entry.FileSize = 7;
        try {
            ReadFileInfo(entry);
            ADD_FAILURE() << path;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), kInvalidDateEncodeText);
        }
        EXPECT_EQ(entry.FileDate, 7);
        EXPECT_EQ(entry.FileSize, 7);
    }
}

TEST(FolderFileInfoReader, ReadsAsReadFileInfoDoesAcrossFoldersAndFailures) {
    TempFolder folder;
    const std::string a1 = folder.File("a/one.rep", 10);
    const std::string b1 = folder.File("b/one.rep", 2000);
    const std::string a2 = folder.File("a/two.rep", 30);
    SetWriteTime(b1, 1000000003);
    folder.Folder("a/sub.rep");
    // The list reads a, then b, then a again, so the reader must switch folders. A missing file
    // and a folder inside a fail without losing its place, and the folder c does not exist at all.
    FolderFileInfoReader reader;
    // Folders alternate, a file in a folder read before comes back, failures keep the folder.
    for (const std::string& path :
         {a1, b1, a2, folder / "a/missing.rep", folder / "a/sub.rep", a1, b1, folder / "c/x.rep"}) {
        TReplayEntry expected;
        TReplayEntry got;
        // Both entries start equal, so a field that one reader sets and the other does not shows
        // in the comparison below.
        expected.FileName = got.FileName = path;
        bool expectedFails = false;
        bool gotFails = false;
        try {
            ReadFileInfo(expected);
        } catch (const std::runtime_error&) {
            expectedFails = true;
        }
        try {
            reader(got);
        } catch (const std::runtime_error& e) {
            gotFails = true;
            EXPECT_EQ(std::string(e.what()), kInvalidDateEncodeText);
        }
        // Only the outcomes must match: a path may fail under both readers.
        EXPECT_EQ(gotFails, expectedFails) << path;
        EXPECT_EQ(got, expected) << path;
    }
    // A file that vanished after its folder was opened is an error too.
    fs::remove(a2);
    TReplayEntry gone;
    gone.FileName = a2;
    EXPECT_THROW(reader(gone), std::runtime_error);
}

// Both readers: by full path, and relative to the folder kept open. A file with only others'
// read bit set is unreadable to its owner.
TEST(ReadFileInfo, UnreadableFileGetsSizeMinusOne) {
    TempFolder folder;
    FolderFileInfoReader folderReader;
    // Both readers go through one std::function type; std::ref keeps a single FolderFileInfoReader
    // across calls instead of copying it.
    const std::function<void(TReplayEntry&)> readers[] = {ReadFileInfo, std::ref(folderReader)};
    int made = 0;
    // No permissions at all, and read bits for group and others but not for the owner, must each
    // make the file unreadable.
    for (const fs::perms perms :
         {fs::perms::none, fs::perms::others_read | fs::perms::group_read}) {
        for (const auto& read : readers) {
            TReplayEntry entry;
            entry.FileName = folder.File("locked" + std::to_string(made++) + ".rep", 10);
            fs::permissions(entry.FileName, perms);
            // Where the file still opens, as for a user whom permissions do not stop, no
            // unreadable file can be made and the test stops.
            if (std::ifstream(entry.FileName).is_open())
                GTEST_SKIP() << "permissions do not bind here";
            read(entry);
            // An unreadable file still gets its date; only its size is -1.
            EXPECT_EQ(entry.FileSize, -1);
            EXPECT_GT(entry.FileDate, 0);
            // Making the file readable and reading the same entry again shows that the -1 is not
            // kept.
            fs::permissions(entry.FileName, fs::perms::owner_read);
            read(entry);
            EXPECT_EQ(entry.FileSize, 10);
        }
    }
}

TEST(IsExistingRegularFile, OnlyFilesCount) {
    TempFolder folder;
    EXPECT_TRUE(IsExistingRegularFile(folder.File("a.rep")));
    // A folder with a replay's extension is not a file.
    EXPECT_FALSE(IsExistingRegularFile(folder.Folder("b.rep")));
    EXPECT_FALSE(IsExistingRegularFile(folder / "c.rep"));
}

TEST(CheckFolder, TellsWhyAFolderCannotBeWatched) {
    TempFolder t;
    t.Folder("dir");
    t.File("file");
    EXPECT_EQ(platform::CheckFolder(t / "dir"), FolderFault::None);
    EXPECT_EQ(platform::CheckFolder(t / "missing"), FolderFault::Missing);
    EXPECT_EQ(platform::CheckFolder(t / "file"), FolderFault::NotAFolder);
#ifndef _WIN32
    fs::create_directory_symlink(t / "dir", t / "link");
    // A link to a folder counts as the folder itself.
    EXPECT_EQ(platform::CheckFolder(t / "link"), FolderFault::None);
#endif
}

// Delete File and Select duplicate games compare files by this key: equal keys must mean one
// file, however it is named, and different files must never share a key.
TEST(FileIdentityKey, EqualExactlyForPathsLeadingToOneFile) {
    TempFolder folder;
    const std::string a = folder.File("R/a.rep");
    const std::string b = folder.File("R/b.rep");
    fs::create_hard_link(a, folder / "R/hard link.rep");
    const struct {
        const char* name;
        std::string first, second;
        bool same;
    } cases[] = {
        {"the same name", a, a, true},
        {"through . and ..", a, folder / "R/./../R/a.rep", true},
        {"a hard link", a, folder / "R/hard link.rep", true},
        {"two files", a, b, false},
        {"a missing file and a file", folder / "R/gone.rep", a, false},
        {"one missing file, two spellings", folder / "R/gone.rep", folder / "R/./gone.rep", true},
        {"two missing files", folder / "R/gone.rep", folder / "R/other.rep", false},
    };
    // Keys are compared only for equality. A missing file still gets a key: two spellings of its
    // path give the same key, and that key differs from the key of any other path.
    for (const auto& c : cases)
        EXPECT_EQ(FileIdentityKey(c.first) == FileIdentityKey(c.second), c.same) << c.name;
}

#ifndef _WIN32
TEST(FileIdentityKey, ALinkIsTheFileItLeadsTo) {
    TempFolder folder;
    const std::string a = folder.File("a.rep");
    fs::create_symlink(a, folder / "link.rep");
    // A symbolic link's key is that of its target.
    EXPECT_EQ(FileIdentityKey(a), FileIdentityKey(folder / "link.rep"));
}
#endif

}  // namespace
}  // namespace tallowin::platform
