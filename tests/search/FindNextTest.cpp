/*
 * Tests FindNext, which takes the catalogue, a search record and the id of the last found row. It
 * returns an outcome: Found with a position and row id, NotFound, or OpenFind when no criterion is
 * active. Walk threads LastFound from one call into the next, as the window does, so each test
 * traces a walk. The walk is followed across sorting, appended rows and a deleted last match.
 */
#include "search/FindNext.h"

#include <gtest/gtest.h>

#include <string>

namespace tallowin {
namespace {

using Outcome = FindNextResult::Outcome;

// Rows named by their maps; the criterion looks for "temple".
void Fill(Catalogue& c, std::initializer_list<const char*> maps) {
    for (const char* m : maps) c.AppendEntry().Map = m;
}

TReplaySearchRec TempleSearch() {
    TReplaySearchRec rec;
    rec.UseMapName = true;
    rec.MapName = "temple";
    return rec;
}

// Runs Find Next as the main window does, carrying LastFound from run to run.
struct Walk {
    // This is a reference, so changes a test makes to the catalogue between calls are seen by the
    // next Next.
    const Catalogue& catalogue;
    TReplaySearchRec rec;
    std::optional<RowId> lastFound;

    FindNextResult Next() {
        const FindNextResult r = FindNext(catalogue, rec, lastFound);
        // After NotFound this is nullopt, so the call after a miss starts again at the top.
        lastFound = r.LastFound();
        return r;
    }
    std::string NextMap() {
        const FindNextResult r = Next();
        return r.What == Outcome::Found ? catalogue.Entry(r.Position).Map : "<none>";
    }
};

TEST(FindNext, WithoutAnActiveCriterionOpensFindInstead) {
    Catalogue c;
    Fill(c, {"Lost Temple"});
    // A default record has no criterion, so OpenFind comes back even with a last found row given.
    const FindNextResult r = FindNext(c, TReplaySearchRec{}, c.Id(0));
    EXPECT_EQ(r.What, Outcome::OpenFind);
}

TEST(FindNext, EmptyCatalogueFindsNothing) {
    Catalogue c;
    const FindNextResult r = FindNext(c, TempleSearch(), std::nullopt);
    EXPECT_EQ(r.What, Outcome::NotFound);
    EXPECT_EQ(r.LastFound(), std::nullopt);
}

TEST(FindNext, WalksOnWithoutWrappingThenStartsAgainAtTheTop) {
    Catalogue c;
    Fill(c, {"Python", "Lost Temple", "Jungle", "Temple of Doom"});
    Walk w{c, TempleSearch(), std::nullopt};
    EXPECT_EQ(w.NextMap(), "Lost Temple");
    EXPECT_EQ(w.lastFound, c.Id(1));
    EXPECT_EQ(w.NextMap(), "Temple of Doom");
    EXPECT_EQ(w.NextMap(), "<none>");
    EXPECT_EQ(w.lastFound, std::nullopt);
    EXPECT_EQ(w.NextMap(), "Lost Temple");
}

TEST(FindNext, LastRowFoundMeansNothingFollows) {
    Catalogue c;
    Fill(c, {"Lost Temple"});
    Walk w{c, TempleSearch(), c.Id(0)};
    EXPECT_EQ(w.Next().What, Outcome::NotFound);
}

TEST(FindNext, ContinuesAfterTheFoundRowInItsNewPlaceAfterSorting) {
    Catalogue c;
    Fill(c, {"Temple A", "Temple B", "Temple C"});
    Walk w{c, TempleSearch(), std::nullopt};
    ASSERT_EQ(w.NextMap(), "Temple A");
    // After the reorder the rows read B, A, C, with A at position 1. The walk goes on after A to C
    // and skips B, which now lies before it.
    c.Reorder({1, 0, 2});  // B, A, C
    EXPECT_EQ(w.NextMap(), "Temple C");
}

TEST(FindNext, ReachesRowsAppendedSinceTheLastRun) {
    Catalogue c;
    Fill(c, {"Temple A"});
    Walk w{c, TempleSearch(), std::nullopt};
    ASSERT_EQ(w.NextMap(), "Temple A");
    Fill(c, {"Temple B"});
    EXPECT_EQ(w.NextMap(), "Temple B");
}

TEST(FindNext, RemovedLastFoundIsNotFollowedAndTheWalkStartsAtTheTop) {
    Catalogue c;
    Fill(c, {"Temple A", "Jungle", "Temple B", "Temple C"});
    Walk w{c, TempleSearch(), std::nullopt};
    ASSERT_EQ(w.NextMap(), "Temple A");
    ASSERT_EQ(w.NextMap(), "Temple B");
    // Deleting Temple B drops the remembered id, so the walk restarts with Temple A.
    c.Delete(2);
    EXPECT_EQ(w.NextMap(), "Temple A");
}

TEST(FindNext, FoundResultNamesPositionAndRow) {
    Catalogue c;
    Fill(c, {"Jungle", "Jungle", "Temple"});
    const FindNextResult r = FindNext(c, TempleSearch(), std::nullopt);
    ASSERT_EQ(r.What, Outcome::Found);
    // Position is the place in the current order; Row is the stable id.
    EXPECT_EQ(r.Position, 2u);
    EXPECT_EQ(r.Row, c.Id(2));
}

}  // namespace
}  // namespace tallowin
