/*
 * Checks the non-UI parts of bulk add. AppendReplayFiles reads each path's date and size through a
 * given reader and appends the rows. DroppedReplays picks the replay paths out of a drop, and
 * ListMessage builds a capped list for a message. The reader is injected, so FakeFiles stands in
 * for the disk: a path in gone throws as a vanished file does, and every other path gets a fixed
 * date and a size equal to its name's length.
 */
#include "editing/BulkAdd.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace tallowin {
namespace {

// Files that "exist" get a date and size from their name's length; the others throw as a
// vanished file does.
struct FakeFiles {
    std::set<std::string> gone;
    FileInfoReader Reader() {
        return [this](TReplayEntry& e) {
            if (gone.count(e.FileName)) throw std::runtime_error("Invalid argument to date encode");
            e.FileDate = 40000.5;
            // "/r/b.rep" has 8 characters, so its size is 8.
            e.FileSize = static_cast<std::int32_t>(e.FileName.size());
        };
    }
};

std::vector<std::string> Names(const Catalogue& c, std::size_t from = 0) {
    std::vector<std::string> out;
    for (std::size_t i = from; i < c.size(); ++i) out.push_back(c.Entry(i).FileName);
    return out;
}

TEST(AppendReplayFiles, AppendsInOrderAfterExistingRowsWithOnlyFileFieldsSet) {
    Catalogue c;
    c.AppendEntry().FileName = "/old.rep";
    FakeFiles files;
    const auto r = AppendReplayFiles(c, {"/r/A.REP", "/r/b.rep", "/r/Sub/s.rep"}, files.Reader());
    EXPECT_EQ(r.Added, 3u);
    EXPECT_TRUE(r.Skipped.empty());
    EXPECT_FALSE(r.Cancelled);
    EXPECT_EQ(Names(c),
              (std::vector<std::string>{"/old.rep", "/r/A.REP", "/r/b.rep", "/r/Sub/s.rep"}));

    TReplayEntry expected;
    expected.FileName = "/r/b.rep";
    expected.FileDate = 40000.5;
    expected.FileSize = 8;
    // Unlike the Add dialog: no map, no version, StarCraft, length zero, 1X1, rating 0.
    EXPECT_EQ(c.Entry(2), expected);
}

TEST(AppendReplayFiles, AFileGoneBeforeItsTurnIsSkippedAndTheRestStillAdded) {
    Catalogue c;
    // Paths 2 and 4 throw when read. The result lists them in order, and the walk carries on past
    // each one.
    FakeFiles files{{"/r/2.rep", "/r/4.rep"}};
    const auto r = AppendReplayFiles(
        c, {"/r/1.rep", "/r/2.rep", "/r/3.rep", "/r/4.rep", "/r/5.rep"}, files.Reader());
    EXPECT_EQ(Names(c), (std::vector<std::string>{"/r/1.rep", "/r/3.rep", "/r/5.rep"}));
    EXPECT_EQ(r.Added, 3u);
    EXPECT_EQ(r.Skipped, (std::vector<std::string>{"/r/2.rep", "/r/4.rep"}));
}

TEST(AppendReplayFiles, StoppingKeepsTheRowsAddedSoFar) {
    std::vector<std::string> paths;
    for (int i = 0; i < 1000; ++i) paths.push_back("/r/" + std::to_string(i) + ".rep");
    Catalogue c;
    FakeFiles files;
    std::vector<std::size_t> reports;
    // Progress is told how many of the 1000 are done. Returning false stops the walk once done
    // reaches 500.
    const auto r =
        AppendReplayFiles(c, paths, files.Reader(), [&](std::size_t done, std::size_t total) {
            EXPECT_EQ(total, 1000u);
            // Progress may repaint the list: it must not see rows that are still being read.
            EXPECT_EQ(c.size(), 0u);
            reports.push_back(done);
            return done < 500;
        });
    EXPECT_TRUE(r.Cancelled);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front(), 0u);
    // Reports may come in batches, so the stop point is only bounded. What is kept must be a
    // prefix of the paths, with every reported row in it.
    EXPECT_EQ(c.size(), reports.back());  // every row reported as done is in, no more
    EXPECT_EQ(r.Added, c.size());
    EXPECT_GT(c.size(), 0u);
    EXPECT_LT(c.size(), 1000u);
    EXPECT_EQ(c.Entry(c.size() - 1).FileName, paths[c.size() - 1]);
}

TEST(AppendReplayFiles, StoppedBeforeTheFirstFileAddsNothing) {
    Catalogue c;
    FakeFiles files;
    const auto r =
        AppendReplayFiles(c, {"/a.rep"}, files.Reader(), [](auto, auto) { return false; });
    EXPECT_TRUE(r.Cancelled);
    EXPECT_EQ(c.size(), 0u);
}

TEST(DroppedReplays, KeepsReplayPathsInTheOrderDropped) {
    // A .rep extension in any letter case counts, even for a name that is only ".rep". "rep"
    // without a dot does not, nor does "a.rep/b", whose extension is on a folder.
    EXPECT_EQ(DroppedReplays({"/d/x.Rep", "/d/y.txt", "/d/z.REP", "/d/folder", "/d/rep",
                              "/d/a.rep/b", "/d/.rep", "/d/v.r\xC9P"}),
              (std::vector<std::string>{"/d/x.Rep", "/d/z.REP", "/d/.rep"}));
}

TEST(ListMessage, ListsEveryItemUpToTheLimitThenCountsTheRest) {
    EXPECT_EQ(ListMessage("Heading:", {"a", "b"}, 2), "Heading:\na\nb");
    // With a limit of 2 and four items, two are listed and the other two counted. At exactly the
    // limit no count line is added.
    EXPECT_EQ(ListMessage("Heading:", {"a", "b", "c", "d"}, 2), "Heading:\na\nb\n(and 2 more)");
}

}  // namespace
}  // namespace tallowin
