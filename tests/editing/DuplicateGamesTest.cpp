/*
 * Checks FindDuplicateGames, which groups rows by a per-row game identity, keeps one row of each
 * game and selects the rest for deletion. Find builds the catalogue and the parallel identity and
 * file lists from Row values. Each row's file name is /r/<index>.rep. Its file, the path that
 * tells a real copy from the same file listed twice, defaults to that name.
 */
#include "editing/DuplicateGames.h"

#include <gtest/gtest.h>

namespace tallowin {
namespace {

struct Row {
    Row(std::optional<std::string> identity, std::int32_t rating = 0, std::string comments = {},
        TDateTime date = 40000, std::string file = {})
        : identity(std::move(identity)),
          rating(rating),
          comments(std::move(comments)),
          date(date),
          file(std::move(file)) {}
    // An empty optional marks a row whose game could not be read; such a row belongs to no game.
    std::optional<std::string> identity;
    std::int32_t rating;
    std::string comments;
    TDateTime date;
    std::string file;  // a file of its own when empty
};

DuplicateGames Find(const std::vector<Row>& rows) {
    Catalogue catalogue;
    std::vector<std::optional<std::string>> identities;
    std::vector<std::string> files;
    for (const Row& row : rows) {
        TReplayEntry& e = catalogue.AppendEntry();
        e.FileName = "/r/" + std::to_string(identities.size()) + ".rep";
        e.Rating = row.rating;
        e.Comments = row.comments;
        e.FileDate = row.date;
        identities.push_back(row.identity);
        files.push_back(row.file.empty() ? e.FileName : row.file);
    }
    return FindDuplicateGames(catalogue, identities, files);
}

TEST(FindDuplicateGames, SelectsAllButTheEntryWithTheMostNotesOfEachGame) {
    const struct {
        const char* name;
        std::vector<Row> rows;
        std::vector<std::size_t> selected;
    } cases[] = {
        {"the higher rating stays", {{"A", 3, "long comments"}, {"A", 7}}, {0}},
        {"then the longer comments", {{"A", 5, "ok"}, {"A", 5, "a closer look"}}, {0}},
        {"then the older file", {{"A", 5, "x", 40001}, {"A", 5, "y", 40000.5}}, {0}},
        {"then the first row", {{"A"}, {"A"}, {"A"}}, {1, 2}},
        {"each game on its own",
         {{"A"}, {"B", 2}, {"A", 1}, {"C"}, {"B"}, {"A"}},
         {0, 4, 5}},
    };
    // The kept row wins on rating, then comment length, then the older file date, then the lower
    // position. In the last case A has ratings 0, 1 and 0 at rows 0, 2 and 5, so row 2 stays and 0
    // and 5 go. B keeps row 1 (rating 2) and selects row 4.
    for (const auto& c : cases) EXPECT_EQ(Find(c.rows).Duplicates, c.selected) << c.name;
}

// Deleting the selection must leave every game a file: an entry that names the kept entry's
// file is that file, not a copy of it.
TEST(FindDuplicateGames, NeverPicksAnEntryNamingTheFileOfTheEntryKept) {
    const struct {
        const char* name;
        std::vector<Row> rows;
        std::vector<std::size_t> selected;
        std::size_t sameFile;
    } cases[] = {
        {"one file listed twice", {{"A", 0, "", 40000, "f"}, {"A", 0, "", 40000, "f"}}, {}, 1},
        {"the kept entry comes second",
         {{"A", 0, "", 40000, "f"}, {"A", 9, "", 40000, "f"}, {"A", 0, "", 40000, "g"}},
         {2},
         1},
        {"a copy named twice goes twice",
         {{"A", 5, "", 40000, "f"}, {"A", 0, "", 40000, "g"}, {"A", 0, "", 40000, "g"}},
         {1, 2},
         0},
    };
    // A row that shares the kept row's file is counted in SameFile instead of being selected. In
    // the second case row 1 wins on rating 9, row 0 names the same file f, and row 2 is the only
    // real copy.
    for (const auto& c : cases) {
        const DuplicateGames found = Find(c.rows);
        EXPECT_EQ(found.Duplicates, c.selected) << c.name;
        EXPECT_EQ(found.SameFile, c.sameFile) << c.name;
        EXPECT_EQ(found.Games, 1u) << c.name;
    }
}

TEST(FindDuplicateGames, CountsTheGamesAndLeavesUnreadableEntriesOut) {
    const DuplicateGames found =
        Find({{"A"}, {std::nullopt, 9}, {"B"}, {"A"}, {std::nullopt, 9}, {"A"}});
    // A keeps row 0 and selects rows 3 and 5, and B stands alone. The two rows without an identity
    // count as unreadable, whatever their rating.
    EXPECT_EQ(found.Duplicates, (std::vector<std::size_t>{3, 5}));
    EXPECT_EQ(found.Games, 2u);
    EXPECT_EQ(found.Unreadable, 2u);

    const DuplicateGames none = Find({});
    EXPECT_TRUE(none.Duplicates.empty());
    EXPECT_EQ(none.Games, 0u);
}

}  // namespace
}  // namespace tallowin
