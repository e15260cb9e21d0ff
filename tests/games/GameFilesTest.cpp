/*
 * Tests the file side of game handling against a temporary folder. It covers finding replay files
 * below a folder, reading a replay's header and the game identity of an entry, deciding relink
 * targets, keeping one copy of a replay under a name built from the game, and filling an entry's
 * game facts. The test replays come from support helpers; GameBytes builds the replay that
 * KeepGame copies.
 */
#include "games/GameFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/GameCopies.h"
#include "games/GameFactsReading.h"
#include "platform/AtomicFileWriter.h"
#include "platform/EntryPaths.h"
#include "support/Files.h"
#include "support/TempFolder.h"
#include "support/TestReplays.h"

namespace tallowin {
namespace {

using test::TempFolder;
using test::TestReplay;
using test::WriteTestReplay;

// Keeps what follows the last '/' or '\'. With neither, npos + 1 wraps to 0 and the whole path is
// kept.
std::vector<std::string> Names(const ReplayFileWalk& walk) {
    std::vector<std::string> names;
    for (const FoundFile& file : walk.Files)
        names.push_back(file.Path.substr(file.Path.find_last_of("/\\") + 1));
    return names;
}

// The extension is matched in any case, a folder named like a replay is skipped, and a file in a
// subfolder comes after the folder's own files.
TEST(WalkReplayFiles, FindsReplayFilesOfAnyCaseBelowTheFolderWithTheirSizes) {
    TempFolder t;
    t.File("a.rep", 3);
    t.File("B.REP", 5);
    t.File("notes.txt");
    t.File("sub/c.Rep", 7);
    t.Folder("folder.rep");  // a folder is no replay file
    const ReplayFileWalk walk = WalkReplayFiles(t / "");
    EXPECT_EQ(Names(walk), (std::vector<std::string>{"a.rep", "B.REP", "c.Rep"}));
    std::vector<std::int64_t> sizes;
    for (const FoundFile& file : walk.Files) sizes.push_back(file.Size);
    EXPECT_EQ(sizes, (std::vector<std::int64_t>{3, 5, 7}));
    EXPECT_FALSE(walk.Cancelled);
    EXPECT_EQ(walk.Vanished, 0u);
}

TEST(GameFiles, HeaderGameIdentityAndRelinkTargetOnlyForReadableReplayFiles) {
    TempFolder t;
    const std::string game = WriteTestReplay(t / "game.rep", TestReplay::UndecidedGame);
    const std::string damaged = WriteTestReplay(t / "damaged.rep", TestReplay::Damaged);
    const std::string text = t.File("notes.txt");

    const std::optional<HeaderGame> header = ReadHeaderGame(game);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->Map, "Lost Temple");
    EXPECT_EQ(header->Players, (std::vector<std::string>{"Alpha", "Bravo"}));
    EXPECT_GT(header->Length, 0);
    EXPECT_FALSE(ReadHeaderGame(damaged));
    EXPECT_FALSE(ReadHeaderGame(t / "gone.rep"));

    platform::EntryPathResolver resolver;
    const std::optional<std::string> identity = EntryGameIdentity(resolver, game);
    ASSERT_TRUE(identity);
    EXPECT_FALSE(identity->empty());
    test::WriteFile(t / "copy.rep", test::ReadFile(game));
    // A byte-identical copy at another path has the same identity, so the identity comes from the
    // content, not the path.
    EXPECT_EQ(EntryGameIdentity(resolver, t / "copy.rep"), identity);
    EXPECT_FALSE(EntryGameIdentity(resolver, damaged));
    EXPECT_FALSE(EntryGameIdentity(resolver, t.Folder("folder.rep")));

    EXPECT_TRUE(IsRelinkTarget(game));
    // Only a readable file with a matching name counts; a folder or a missing path does not.
    EXPECT_TRUE(IsRelinkTarget(damaged));  // the name and kind decide, not the content
    EXPECT_FALSE(IsRelinkTarget(text));
    EXPECT_FALSE(IsRelinkTarget(t / "folder.rep"));
    EXPECT_FALSE(IsRelinkTarget(t / "gone.rep"));
}

TEST(KeepGame, CopiesAGameOnceAndNamesAnUnreadableOneByItsTime) {
    TempFolder t;
    const std::string last = t / "LastReplay.rep";
    test::WriteFile(last, test::GameBytes(1'000'000'000, "Fighting Spirit"));
    auto& writer = platform::SystemFileWriter();

    // The copy is named after the game read from the replay: its matchup and map.
    const GameCopy first = KeepGame(last, writer);
    EXPECT_TRUE(first.Made);
    EXPECT_NE(first.Path.find("TvZ Fighting Spirit.rep"), std::string::npos) << first.Path;
    EXPECT_EQ(test::ReadFile(first.Path), test::ReadFile(last));
    // A second call on the same game finds the copy already made and returns its path with Made
    // false.
    const GameCopy again = KeepGame(last, writer);
    EXPECT_FALSE(again.Made);
    EXPECT_EQ(again.Path, first.Path);

    // Bytes that are not a replay are still copied, under a name from the time alone.
    test::WriteFile(last, "not a replay");
    const GameCopy unreadable = KeepGame(last, writer);
    EXPECT_TRUE(unreadable.Made);
    EXPECT_EQ(test::ReadFile(unreadable.Path), "not a replay");
    // A source that cannot be read throws ReadError rather than reporting that nothing was made.
    EXPECT_THROW(KeepGame(t / "gone/LastReplay.rep", writer), ReadError);
}

TEST(FillGameFacts, FillsTheEntryOrSaysWhyAndLeavesIt) {
    TempFolder t;
    TReplayEntry entry;
    entry.FileName = WriteTestReplay(t / "team.rep", TestReplay::TeamGame);
    // On success no reason is returned and the entry is filled from the replay.
    EXPECT_EQ(FillGameFacts(entry), std::nullopt);
    EXPECT_EQ(entry.Map, "Fighting Spirit");
    EXPECT_EQ(entry.GameType, 1);  // 2X2
    EXPECT_EQ(entry.Winners[0].Name, "A1");

    TReplayEntry damaged;
    damaged.FileName = WriteTestReplay(t / "damaged.rep", TestReplay::Damaged);
    damaged.Map = "kept";
    // On failure the reason is returned and the entry's fields are left as they were.
    const std::optional<std::string> why = FillGameFacts(damaged);
    ASSERT_TRUE(why);
    EXPECT_FALSE(why->empty());
    EXPECT_EQ(damaged.Map, "kept");
}

}  // namespace
}  // namespace tallowin
