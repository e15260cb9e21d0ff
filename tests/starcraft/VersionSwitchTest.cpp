/*
 * Tests the helpers behind switching to another stored game version. One adds a trailing separator
 * to a folder for a given path style, and one builds the confirmation text. CopyVersionFiles
 * copies the plain files of a version folder into the install folder through the copy function it
 * is given, and returns one failure record, with name and reason, for each file it could not copy.
 * CopyFailureText turns those records into a message with a capped number of lines.
 */
#include "starcraft/VersionSwitch.h"

#include <gtest/gtest.h>
#include <filesystem>

#include "platform/FileCopy.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace tallowin {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;
using test::WriteFile;

// Posix adds '/' and Windows adds '\\'. A separator already there is kept, even '/' under Windows,
// and an empty folder stays empty.
TEST(VersionSwitch, FolderGetsOneTrailingSeparator) {
    const struct {
        const char* folder;
        PathStyle style;
        const char* expected;
    } cases[] = {
        {"", PathStyle::Posix, ""},
        {"/games/sc108", PathStyle::Posix, "/games/sc108/"},
        {"/games/sc108/", PathStyle::Posix, "/games/sc108/"},
        {"D:\\Games\\SC108", PathStyle::Windows, "D:\\Games\\SC108\\"},
        {"D:\\Games\\SC108\\", PathStyle::Windows, "D:\\Games\\SC108\\"},
        {"D:/Games/SC108/", PathStyle::Windows, "D:/Games/SC108/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithTrailingSeparator(c.folder, c.style), c.expected) << c.folder;
}

// Empty paths still appear as empty brackets, so the message keeps its shape.
TEST(VersionSwitch, ConfirmationShowsBothFoldersAndTheRegistryFileOnThreeLines) {
    EXPECT_EQ(SwitchConfirmationText("/v/108/", "/v/108.reg", "/games/sc/"),
              "Warning!!!!!!!\n"
              "Copy all the files from directory [/v/108/] to [/games/sc/] (overwrite existing "
              "files) and \n"
              "merge file [/v/108.reg] with registry?");
    EXPECT_EQ(SwitchConfirmationText("", "", "/games/sc/"),
              "Warning!!!!!!!\n"
              "Copy all the files from directory [] to [/games/sc/] (overwrite existing files) "
              "and \nmerge file [] with registry?");
}

// The version folder holds two files and a "maps" subfolder. The install folder holds an older
// StarCraft.exe and a file the version does not have.
struct Fixture {
    test::TempFolder temp;
    fs::path version = temp.path() / "sc108";
    fs::path install = temp.path() / "install";

    Fixture() {
        fs::create_directories(version / "maps");
        fs::create_directories(install);
        WriteFile(version / "StarCraft.exe", "exe 1.08");
        WriteFile(version / "storm.dll", "storm 1.08");
        WriteFile(version / "maps" / "inner.scm", "map");
        WriteFile(install / "StarCraft.exe", "exe 1.16");
        WriteFile(install / "keep.txt", "untouched");
    }
    std::string Install() const { return install.string() + "/"; }
};

TEST(VersionSwitch, CopiesThePlainFilesReplacingAndLeavesSubfoldersOut) {
    Fixture f;
    // An empty result means no failures. keep.txt survives because copying never deletes, and
    // subfolders such as maps are not copied.
    EXPECT_TRUE(CopyVersionFiles(f.version.string() + "/", f.Install(), platform::CopyFileReplacing).empty());
    EXPECT_EQ(ReadFile(f.install / "StarCraft.exe"), "exe 1.08");
    EXPECT_EQ(ReadFile(f.install / "storm.dll"), "storm 1.08");
    EXPECT_EQ(ReadFile(f.install / "keep.txt"), "untouched");
    EXPECT_FALSE(fs::exists(f.install / "maps"));
}

TEST(VersionSwitch, AFileThatCannotBeReplacedIsReportedAndTheOthersAreStillCopied) {
    Fixture f;
    // A folder standing where storm.dll should go stops the copy, also for root.
    fs::create_directory(f.install / "storm.dll");
    // The version folder is given here without a trailing separator, unlike the previous test. The
    // failure on storm.dll does not stop StarCraft.exe from being copied.
    const auto failures = CopyVersionFiles(f.version.string(), f.Install(), platform::CopyFileReplacing);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].Name, "storm.dll");
    EXPECT_FALSE(failures[0].Reason.empty());
    EXPECT_EQ(ReadFile(f.install / "StarCraft.exe"), "exe 1.08");
    EXPECT_TRUE(fs::is_directory(f.install / "storm.dll"));
}

TEST(VersionSwitch, NoFolderCopiesNothing) {
    Fixture f;
    // An empty path, a missing folder and a path to a file each copy nothing and report no
    // failure.
    for (const std::string& folder :
         {std::string(), (f.temp.path() / "gone").string(), (f.version / "storm.dll").string()}) {
        EXPECT_TRUE(CopyVersionFiles(folder, f.Install(), platform::CopyFileReplacing).empty()) << folder;
        EXPECT_EQ(ReadFile(f.install / "StarCraft.exe"), "exe 1.16") << folder;
    }
}

TEST(VersionSwitch, FailureTextListsTheFilesWithTheirReasonsUpToALimit) {
    EXPECT_EQ(CopyFailureText({{"a.dll", "Permission denied"}, {"b.exe", "Is a directory"}},
                              "/games/sc/"),
              "These files were not copied to [/games/sc/]:\n"
              "a.dll: Permission denied\n"
              "b.exe: Is a directory");
    // With 15 failures, the text has the heading, 12 listed files and "... and 3 more": 14 lines
    // and so 13 line breaks, and 12 + 3 = 15.
    std::vector<CopyFailure> many(15, {"x", "busy"});
    const std::string text = CopyFailureText(many, "/sc/");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 13);
    EXPECT_TRUE(text.ends_with("\nx: busy\n... and 3 more")) << text;
}

}  // namespace
}  // namespace tallowin
