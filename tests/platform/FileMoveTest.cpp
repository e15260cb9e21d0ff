#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/FileMove.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace tallowin {
namespace {

namespace fs = std::filesystem;
using platform::MoveFileNoReplace;

TEST(FileMove, MovesMakingItsFoldersAndNeverReplacesAFile) {
    test::TempFolder folder;
    const std::string from = folder.File("rep1.rep", 10);
    test::WriteFile(from, "the game");
    std::vector<std::string> made;
    const std::string to = folder / "2024/ZvT/Flash vs Jaedong.rep";
    EXPECT_EQ(MoveFileNoReplace(from, to, made), "");
    EXPECT_FALSE(fs::exists(from));
    EXPECT_EQ(test::ReadFile(to), "the game");
    EXPECT_EQ(made, (std::vector<std::string>{folder / "2024", folder / "2024/ZvT"}));

    // Something is at the new path: nothing moves, nothing is replaced.
    const std::string other = folder.File("other.rep");
    test::WriteFile(other, "another game");
    made.clear();
    EXPECT_NE(MoveFileNoReplace(other, to, made), "");
    EXPECT_EQ(test::ReadFile(to), "the game");
    EXPECT_EQ(test::ReadFile(other), "another game");
    EXPECT_TRUE(made.empty());

    EXPECT_NE(MoveFileNoReplace(folder / "gone.rep", folder / "x.rep", made), "");

    platform::RemoveFolderIfEmpty(folder / "2024/ZvT");
    EXPECT_TRUE(fs::exists(folder / "2024/ZvT")) << "it holds a file";
    fs::remove(to);
    platform::RemoveFolderIfEmpty(folder / "2024/ZvT");
    EXPECT_FALSE(fs::exists(folder / "2024/ZvT"));
}

// /dev/shm is a file system of its own on Linux machines: a move there is a copy, checked,
// then the original removed.
TEST(FileMove, AcrossFileSystemsTheFileIsCopiedCheckedAndTheOriginalRemoved) {
    test::TempFolder folder;
    struct stat here {
    }, there{};
    if (stat(folder.path().c_str(), &here) != 0 || stat("/dev/shm", &there) != 0 ||
        here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm on this machine";
    const std::string from = folder.File("big.rep");
    std::string bytes;
    for (int i = 0; i < 300000; ++i) bytes += static_cast<char>(i * 7);
    test::WriteFile(from, bytes);
    const std::string away = "/dev/shm/tallowin-move-" + std::to_string(getpid());
    std::vector<std::string> made;
    EXPECT_EQ(MoveFileNoReplace(from, away + "/big.rep", made), "");
    EXPECT_FALSE(fs::exists(from));
    EXPECT_EQ(test::ReadFile(away + "/big.rep"), bytes);
    EXPECT_FALSE(fs::exists(away + "/big.rep.moving")) << "no partial copy stays";

    // Back, onto a file that is there: refused, both stay, no partial copy.
    test::WriteFile(from, "mine");
    EXPECT_NE(MoveFileNoReplace(away + "/big.rep", from, made), "");
    EXPECT_EQ(test::ReadFile(from), "mine");
    EXPECT_EQ(test::ReadFile(away + "/big.rep"), bytes);
    EXPECT_FALSE(fs::exists(from + ".moving"));
    fs::remove_all(away);
}

TEST(FileMove, AppendedLinesAreInTheFileAtOnce) {
    test::TempFolder folder;
    const std::string path = folder / "journal";
    {
        platform::AppendOnlyFile file(path);
        file.Append("one\n");
        EXPECT_EQ(test::ReadFile(path), "one\n") << "written, not held in a buffer";
        file.Append("two\n");
        file.Sync();
    }
    platform::AppendOnlyFile again(path);
    again.Append("three\n");
    EXPECT_EQ(test::ReadFile(path), "one\ntwo\nthree\n");
    EXPECT_THROW(platform::AppendOnlyFile(folder / "no/such/folder/journal"), std::system_error);
}

// A process killed within a write left part of a line; what comes next is a line of its own.
TEST(FileMove, ALineCutShortIsDroppedBeforeTheNextIsAppended) {
    test::TempFolder folder;
    const std::string path = folder / "journal";
    const std::string whole = "one\n" + std::string(5000, 'x') + "\n";
    const struct {
        std::string before, after;
    } cases[] = {
        {whole + "cut sh", whole + "next\n"},
        {whole + std::string(9000, 'y'), whole + "next\n"},  // longer than a block read
        {"cut short", "next\n"},                             // no whole line at all
        {whole, whole + "next\n"},                           // nothing cut
        {"", "next\n"},
    };
    for (const auto& c : cases) {
        test::WriteFile(path, c.before);
        platform::AppendOnlyFile(path).Append("next\n");
        EXPECT_EQ(test::ReadFile(path), c.after) << c.before.size();
    }
}

}  // namespace
}  // namespace tallowin
