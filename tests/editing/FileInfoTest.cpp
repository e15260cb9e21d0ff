/*
 * Tests reading a replay entry's file date and size from disk, on real files made in a temporary
 * folder. SetWriteTime fixes each file's modification time so the expected date is known exactly.
 * Each ReadFileInfo test then checks what the call writes into a TReplayEntry, or what it throws.
 * The last test checks that IsExistingRegularFile accepts files but not folders or missing paths.
 */
#include "platform/FileInfo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "TempFolder.h"
#include "catalogue/DateTime.h"

namespace tallowin::platform {
namespace {

namespace fs = std::filesystem;

// Goes through sys_seconds and file_clock::from_sys so a plain Unix second count becomes an exact
// modification time on the file.
void SetWriteTime(const std::string& path, std::int64_t unixSeconds) {
    const std::chrono::sys_seconds sys{std::chrono::seconds(unixSeconds)};
    fs::last_write_time(path, std::chrono::file_clock::from_sys(sys));
}

TEST(ReadFileInfo, DateAtTwoSecondResolutionAndSize) {
    TempFolder folder;
    // Both times must give the date of 1000000000: the odd second is dropped, so 1000000001 reads
    // back one second earlier.
    for (const std::int64_t written : {1000000001LL, 1000000000LL}) {
        TReplayEntry entry;
        entry.FileName = folder.File("game.rep", 1234);
        SetWriteTime(entry.FileName, written);
        ReadFileInfo(entry);
        EXPECT_EQ(entry.FileDate, UnixTimeToLocalDateTime(1000000000)) << written;
        EXPECT_EQ(entry.FileSize, 1234);
    }
}

TEST(ReadFileInfo, AnythingButAnExistingFileIsAnErrorThatChangesNothing) {
    TempFolder folder;
    folder.Folder("folder.rep");
    // A missing path and a folder whose name ends in .rep must both throw with
    // kInvalidDateEncodeText.
    for (const std::string& path : {folder / "missing.rep", folder / "folder.rep"}) {
        TReplayEntry entry;
        entry.FileName = path;
        entry.FileDate = 7;
        entry.FileSize = 7;
        try {
            ReadFileInfo(entry);
            ADD_FAILURE() << path;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), kInvalidDateEncodeText);
        }
        // Both fields keep the 7 set before the call, so the throw happens before anything is
        // written.
        EXPECT_EQ(entry.FileDate, 7);
        EXPECT_EQ(entry.FileSize, 7);
    }
}

TEST(ReadFileInfo, UnreadableFileGetsSizeMinusOne) {
    TempFolder folder;
    TReplayEntry entry;
    entry.FileName = folder.File("locked.rep", 10);
    fs::permissions(entry.FileName, fs::perms::none);
    // Where the file still opens after its permissions are removed, there is nothing unreadable to
    // test, so the test is skipped.
    if (std::ifstream(entry.FileName).is_open()) GTEST_SKIP() << "permissions do not bind here";
    ReadFileInfo(entry);
    // The date can still be read without opening the file, so only the size falls back to -1.
    EXPECT_EQ(entry.FileSize, -1);
    EXPECT_GT(entry.FileDate, 0);
}

TEST(IsExistingRegularFile, OnlyFilesCount) {
    TempFolder folder;
    EXPECT_TRUE(IsExistingRegularFile(folder.File("a.rep")));
    EXPECT_FALSE(IsExistingRegularFile(folder.Folder("b.rep")));
    EXPECT_FALSE(IsExistingRegularFile(folder / "c.rep"));
}

}  // namespace
}  // namespace tallowin::platform
