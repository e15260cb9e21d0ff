#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/MoveJournal.h"

namespace tallowin {
namespace {

// Two batches: the first ended and was undone later; the second was cut off after its first file
// moved, as a crash leaves it.
std::string Journal() {
    using namespace journal;
    return BatchLine(1, 2) + MoveLine(0, "/r/a.rep", "/r/2024/a.rep") +
           MoveLine(1, "/r/tab\there%20.rep", "/r/new\nline.rep") + FolderLine("/r/2024") +
           DoneLine(0) + DoneLine(1) + EndLine(1) + BatchLine(2, 3) +
           MoveLine(0, "/r/b.rep", "/r/x/b.rep") + MoveLine(1, "/r/c.rep", "/r/x/c.rep") +
           DoneLine(0) + UndoLine(1);
}

TEST(MoveJournal, ReadsBackWhatWasWrittenWithPathsAsTheirBytes) {
    const JournalReading reading = ReadJournal(Journal());
    EXPECT_FALSE(reading.Problem);
    EXPECT_FALSE(reading.CutLastLine);
    ASSERT_EQ(reading.Batches.size(), 2u);
    const JournalBatch& first = reading.Batches[0];
    EXPECT_TRUE(first.Ended);
    EXPECT_TRUE(first.Undone);
    EXPECT_FALSE(first.Interrupted());
    EXPECT_EQ(first.MadeFolders, std::vector<std::string>{"/r/2024"});
    ASSERT_EQ(first.Moves.size(), 2u);
    EXPECT_EQ(first.Moves[1].From, "/r/tab\there%20.rep");
    EXPECT_EQ(first.Moves[1].To, "/r/new\nline.rep");
    EXPECT_TRUE(first.Moves[1].Done);

    const JournalBatch& second = reading.Batches[1];
    EXPECT_TRUE(second.Interrupted());
    EXPECT_EQ(second.Announced, 3u);
    ASSERT_EQ(second.Moves.size(), 2u);
    EXPECT_TRUE(second.Moves[0].Done);
    EXPECT_FALSE(second.Moves[1].Done)
        << "announced, never confirmed: it may or may not have moved";
}

TEST(MoveJournal, ALineCutByACrashIsLeftOutAndADamagedOneStopsTheReading) {
    const std::string whole = Journal();
    // Cut at every byte: never a crash, never a path read short, the batches before the cut kept.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const JournalReading reading = ReadJournal(std::string_view(whole).substr(0, size));
        EXPECT_FALSE(reading.Problem) << size;
        for (const JournalBatch& batch : reading.Batches)
            for (const JournalMove& move : batch.Moves)
                EXPECT_TRUE(move.To == "/r/2024/a.rep" || move.To == "/r/new\nline.rep" ||
                            move.To == "/r/x/b.rep" || move.To == "/r/x/c.rep")
                    << size << ": " << move.To;
    }
    // One byte changed anywhere in a line is damage, reported with its line; what comes before
    // stands.
    std::string damaged = whole;
    const std::size_t third = damaged.find("move\t1");
    damaged[third + 8] ^= 0x01;
    const JournalReading reading = ReadJournal(damaged);
    ASSERT_TRUE(reading.Problem);
    EXPECT_EQ(*reading.Problem, "line 3 is damaged");
    ASSERT_EQ(reading.Batches.size(), 1u);
    EXPECT_EQ(reading.Batches[0].Moves.size(), 1u);
    EXPECT_FALSE(reading.Batches[0].Moves[0].Done);

    for (const char* nonsense : {"hello\n", "move\t0\t/a\t/b\n", "\n", "end\t7\t#00000000\n"})
        EXPECT_TRUE(ReadJournal(nonsense).Problem) << nonsense;
}

}  // namespace
}  // namespace tallowin
