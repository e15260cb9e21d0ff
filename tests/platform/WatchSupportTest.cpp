/*
 * Tests the folder helpers used when watching for replays. CheckFolder gives the reason a path
 * cannot be watched. CopyToFreeName copies a file under a name nobody holds, keeps the source's
 * modification time and leaves no stray files. ExistingReplayFolders searches an install and a
 * Wine prefix for replay folders. Each test builds its own tree in a TempFolder, so the
 * expectations depend only on what the test creates.
 */
#include "platform/WatchSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/AtomicFileWriter.h"
#include "support/TempFolder.h"

namespace tallowin {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

TEST(WatchSupport, TellsWhyAFolderCannotBeWatched) {
    TempFolder t;
    t.Folder("dir");
    t.File("file");
    EXPECT_EQ(platform::CheckFolder(t / "dir"), FolderFault::None);
    EXPECT_EQ(platform::CheckFolder(t / "missing"), FolderFault::Missing);
    EXPECT_EQ(platform::CheckFolder(t / "file"), FolderFault::NotAFolder);
    // A symlink to a folder counts as a folder, so a watched path may be a link.
    fs::create_directory_symlink(t / "dir", t / "link");
    EXPECT_EQ(platform::CheckFolder(t / "link"), FolderFault::None);
}

TEST(WatchSupport, ACopyTakesTheNextFreeNameKeepsTheTimeAndLeavesNothingElse) {
    TempFolder t;
    const std::string source = t.File("LastReplay.rep", 300);
    // Setting the time thirty hours back makes a kept time clearly different from the moment the
    // copy was written.
    const fs::file_time_type old = fs::last_write_time(source) - std::chrono::hours(30);
    fs::last_write_time(source, old);
    t.File("game.rep", 5);
    const std::string folder = t.path().string() + "/";
    auto& writer = platform::SystemFileWriter();

    EXPECT_EQ(platform::CopyToFreeName(source, folder, "fresh.rep", writer), folder + "fresh.rep");
    // game.rep is taken, so the copy gets " (2)" before the extension and the existing file stays
    // as it was.
    EXPECT_EQ(platform::CopyToFreeName(source, folder, "game.rep", writer), folder + "game (2).rep");
    EXPECT_EQ(test::ReadFile(folder + "game (2).rep"), test::ReadFile(source));
    EXPECT_EQ(test::ReadFile(folder + "game.rep"), std::string(5, 'x'));  // never overwritten
    EXPECT_EQ(fs::last_write_time(folder + "game (2).rep"), old);
    // Listing the folder afterwards shows that each copy left only its result, with no temporary
    // or partial file beside it.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(t.path().string()))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"LastReplay.rep", "fresh.rep", "game (2).rep",
                                               "game.rep"}));
    // A source that does not exist is reported as ReadError.
    EXPECT_THROW(platform::CopyToFreeName(t / "gone.rep", folder, "x.rep", writer), ReadError);
}

TEST(WatchSupport, OffersTheReplayFoldersOfTheInstallAndOfEachWineUser) {
    TempFolder t;
    const std::string sc = t.Folder("prefix/drive_c/StarCraft") + "/";
    const std::string prefix = t.path().string() + "/prefix/";
    // With the install folder present but no replay folder below it or in the prefix, nothing is
    // offered.
    EXPECT_TRUE(platform::ExistingReplayFolders(sc, prefix).empty());

    t.Folder("prefix/drive_c/StarCraft/maps/replays");
    t.Folder("prefix/drive_c/users/me/Documents/StarCraft/Maps/Replays");
    t.Folder("prefix/drive_c/users/old/My Documents/Starcraft/MAPS/Replays");
    t.Folder("prefix/drive_c/users/Public/Documents");  // no StarCraft there
    EXPECT_EQ(platform::ExistingReplayFolders(sc, prefix),
              (std::vector<std::string>{
                  t / "prefix/drive_c/StarCraft/maps/replays",
                  t / "prefix/drive_c/users/me/Documents/StarCraft/Maps/Replays",
                  t / "prefix/drive_c/users/old/My Documents/Starcraft/MAPS/Replays"}));
    EXPECT_EQ(platform::ExistingReplayFolders("", ""), std::vector<std::string>{});
}

}  // namespace
}  // namespace tallowin
