/*
 * Tests Catalogue, an ordered list of replay entries with row ids that stay stable, plus
 * notifications to listeners. Most tests attach a Recorder that turns each listener callback into
 * a string, so the exact sequence of insert, remove, reorder, change and reset notifications can
 * be compared. Each listener is added after setup and removed before the Recorder goes out of
 * scope. Row ids are checked to follow a row through Reorder and deletion, never to be reused, and
 * to be gone after Clear. A last test covers SlotsInUse and SlotInUse against game-type codes.
 */
#include "catalogue/Catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace tallowin {
namespace {

// Records the notifications so that a view adapter's expectations can be checked.
struct Recorder final : CatalogueListener {
    // Events in arrival order. Range events carry the first and last row, inclusive, as the
    // expected "insert 0-1" for two new rows shows.
    std::vector<std::string> events;
    void RowsAboutToBeInserted(std::size_t f, std::size_t l) override {
        events.push_back("insert " + std::to_string(f) + "-" + std::to_string(l));
    }
    void RowsInserted() override { events.push_back("inserted"); }
    void RowsAboutToBeRemoved(std::size_t f, std::size_t l) override {
        events.push_back("remove " + std::to_string(f) + "-" + std::to_string(l));
    }
    void RowsRemoved() override { events.push_back("removed"); }
    void AboutToReorder() override { events.push_back("reorder"); }
    void Reordered(const std::vector<std::size_t>&) override { events.push_back("reordered"); }
    void AboutToReset() override { events.push_back("reset"); }
    void Reset() override { events.push_back("was reset"); }
    // No position means every row changed, which is what NotifyAllChanged sends.
    void EntryChanged(std::optional<std::size_t> p) override {
        events.push_back(p ? "changed " + std::to_string(*p) : "changed all");
    }
};

void Fill(Catalogue& c, std::initializer_list<const char*> names) {
    for (const char* n : names) c.AppendEntry().FileName = n;
}

std::vector<std::string> Names(const Catalogue& c) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < c.size(); ++i) out.push_back(c.Entry(i).FileName);
    return out;
}

TEST(Catalogue, AppendGivesEmptyEntryAtTheEnd) {
    Catalogue c;
    EXPECT_TRUE(c.empty());
    // Append returns the new row's index: 0 on an empty catalogue, then 1.
    EXPECT_EQ(c.Append(), 0u);
    const TReplayEntry& e = c.Entry(0);
    // A new entry equals a default TReplayEntry: its platform flag is off and every winner's race
    // is kProtoss.
    EXPECT_EQ(e, TReplayEntry{});
    EXPECT_FALSE(e.Platform.Broodwar);
    for (const auto& p : e.Winners) EXPECT_EQ(p.Race, kProtoss);
    EXPECT_EQ(c.Append(), 1u);
}

TEST(Catalogue, DeletingTheFirstOfThreeKeepsTheOrderOfTheRest) {
    Catalogue c;
    Fill(c, {"a", "b", "c"});
    c.Delete(0);
    EXPECT_EQ(Names(c), (std::vector<std::string>{"b", "c"}));
}

TEST(Catalogue, RowIdentityFollowsSortingAndIsNeverReused) {
    Catalogue c;
    Fill(c, {"a", "b", "c"});
    // Ids are taken before sorting. Reorder({2, 1, 0}) reverses the rows, so a moves from 0 to 2
    // and b stays at 1.
    const RowId b = c.Id(1);
    const RowId a = c.Id(0);
    c.Reorder({2, 1, 0});
    EXPECT_EQ(Names(c), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(c.PositionOf(a), 2u);
    EXPECT_EQ(c.PositionOf(b), 1u);
    // Deleting b's row leaves its id unfound and shifts a from 2 to 1.
    c.Delete(1);
    EXPECT_EQ(c.PositionOf(b), std::nullopt);
    EXPECT_EQ(c.PositionOf(a), 1u);
    c.Append();
    // The row appended after the delete gets an id different from the deleted b's.
    EXPECT_NE(c.Id(2), b);
    c.Clear();
    EXPECT_EQ(c.PositionOf(a), std::nullopt);
}

// Rows filled out of sight reach the listeners in one notification, whether the catalogue is
// empty (its storage is taken over) or not, and get fresh ids that are found afterwards.
TEST(Catalogue, NewRowsAreAppendedInOneStepWithFreshIds) {
    // Before holds the rows added first, clearedFirst empties them before the append, and events
    // is what the listener should see. "insert 0-1" is the two new rows at 0 and 1; "insert 2-3"
    // is the same two placed after p and q.
    const struct {
        const char* name;
        std::vector<const char*> before;
        bool clearedFirst;
        std::vector<std::string> events;
    } cases[] = {
        {"empty", {}, false, {"insert 0-1", "inserted"}},
        {"emptied", {"old"}, true, {"insert 0-1", "inserted"}},
        {"holding rows", {"p", "q"}, false, {"insert 2-3", "inserted"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Catalogue c;
        for (const char* n : test.before) c.AppendEntry().FileName = n;
        // Id of the first old row, kept to show that Clear drops it. It is 0 when there are no
        // rows, and then it is never checked.
        const RowId stale = c.empty() ? 0 : c.Id(0);
        if (test.clearedFirst) c.Clear();
        const std::size_t kept = c.size();
        std::vector<RowId> oldIds;
        for (std::size_t i = 0; i < kept; ++i) oldIds.push_back(c.Id(i));

        Catalogue::NewRows rows;
        rows.Add().FileName = "x";
        rows.Add().FileName = "gone";
        // DropLast removes "gone", so only x and y reach the catalogue.
        rows.DropLast();
        rows.Add().FileName = "y";
        Recorder r;
        c.AddListener(&r);
        EXPECT_EQ(c.size(), kept);  // nothing seen before the append
        // AppendNew returns the index of the first new row, which equals the old size, and leaves
        // rows empty.
        EXPECT_EQ(c.AppendNew(std::move(rows)), kept);
        EXPECT_EQ(rows.size(), 0u);
        EXPECT_EQ(r.events, test.events);
        c.RemoveListener(&r);

        std::vector<std::string> names(test.before.begin(), test.before.end());
        if (test.clearedFirst) names.clear();
        names.insert(names.end(), {"x", "y"});
        EXPECT_EQ(Names(c), names);
        for (std::size_t i = 0; i < c.size(); ++i) {
            EXPECT_EQ(c.PositionOf(c.Id(i)), i);
            // New rows must carry ids that none of the old rows had.
            if (i >= kept) {
                EXPECT_EQ(std::count(oldIds.begin(), oldIds.end(), c.Id(i)), 0);
            }
        }
        if (test.clearedFirst) {
            EXPECT_EQ(c.PositionOf(stale), std::nullopt);
        }
        EXPECT_NE(c.Id(c.size() - 1), c.Id(c.size() - 2));

        // An empty batch sends no notification at all.
        Catalogue::NewRows none;
        Recorder quiet;
        c.AddListener(&quiet);
        c.AppendNew(std::move(none));
        EXPECT_TRUE(quiet.events.empty());
        c.RemoveListener(&quiet);
    }
}

TEST(Catalogue, DeleteRowsRemovesRunsAndIgnoresDuplicatesAndStrays) {
    Catalogue c;
    Fill(c, {"0", "1", "2", "3", "4", "5", "6"});
    Recorder r;
    c.AddListener(&r);
    // 5 appears twice and 99 is past the end; both are ignored, leaving rows 1, 2, 5 and 6 to
    // remove.
    c.DeleteRows({5, 1, 2, 5, 6, 99});
    EXPECT_EQ(Names(c), (std::vector<std::string>{"0", "3", "4"}));
    // Removed back to front in contiguous runs, so each notified range is valid when sent.
    EXPECT_EQ(r.events,
              (std::vector<std::string>{"remove 5-6", "removed", "remove 1-2", "removed"}));
    c.RemoveListener(&r);
}

TEST(Catalogue, ManyScatteredRowsAreRemovedInOnePassAsAReset) {
    Catalogue c;
    // Every third row of 3 * (kMaxRemovalRuns + 1) rows gives kMaxRemovalRuns + 1 separate runs,
    // one more than the limit. So a reset is sent instead of removal notices.
    const std::size_t n = 3 * (Catalogue::kMaxRemovalRuns + 1);
    c.AppendMany(n);
    for (std::size_t i = 0; i < n; ++i) c.Entry(i).FileName = std::to_string(i);
    std::vector<std::size_t> everyThird;
    for (std::size_t i = 0; i < n; i += 3) everyThird.push_back(i);
    // Row 4 survives. Rows 0 and 3 before it are removed, so it lands at position 2.
    const RowId survivor = c.Id(4);
    Recorder r;
    c.AddListener(&r);
    c.DeleteRows(everyThird);
    EXPECT_EQ(r.events, (std::vector<std::string>{"reset", "was reset"}));
    ASSERT_EQ(c.size(), n - everyThird.size());
    for (std::size_t i = 0; i < c.size(); ++i)
        EXPECT_EQ(c.Entry(i).FileName, std::to_string(i + i / 2 + 1)) << i;
    EXPECT_EQ(c.PositionOf(survivor), 2u);
    c.RemoveListener(&r);
}

TEST(Catalogue, NotifiesListenersOfEveryKindOfChange) {
    Catalogue c;
    Recorder r;
    c.AddListener(&r);
    // Three rows arrive as one "insert 0-2" notification.
    c.AppendMany(3);
    c.NotifyChanged(1);
    c.Reorder({1, 0, 2});
    c.NotifyAllChanged();
    // Rebuild wraps the fill in a single reset. The rows appended inside send no insert of their
    // own, as the recorded events show.
    c.Rebuild([](Catalogue& cat) { cat.AppendMany(2); });
    EXPECT_EQ(c.size(), 5u);
    EXPECT_EQ(r.events,
              (std::vector<std::string>{"insert 0-2", "inserted", "changed 1", "reorder",
                                        "reordered", "changed all", "reset", "was reset"}));
    c.RemoveListener(&r);
}

// A fill that throws leaves no listener inside a reset, keeps what it filled, and the rows it
// made are found by their ids afterwards.
TEST(Catalogue, ThrowingRebuildStillEndsTheReset) {
    Catalogue c;
    Recorder r;
    c.AddListener(&r);
    c.AppendMany(1);
    // Drops the insert notification from setup, so only Rebuild's events remain.
    r.events.clear();
    RowId made = 0;
    EXPECT_THROW(c.Rebuild([&made](Catalogue& cat) {
        cat.Clear();
        // Records the id of a row made inside the fill, to check afterwards that it is found at
        // row 0.
        made = cat.Id(cat.Append());
        throw std::runtime_error("cut short");
    }),
                 std::runtime_error);
    EXPECT_EQ(r.events, (std::vector<std::string>{"reset", "was reset"}));
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c.PositionOf(made), 0u);
    // Listeners are still told of later changes.
    c.Append();
    // After the throw, appends are reported again, so the catalogue has left its reset.
    EXPECT_EQ(r.events.back(), "inserted");
    c.RemoveListener(&r);
}

TEST(SlotsInUse, FollowsTheGameTypeAndClampsCodesOutsideTheTable) {
    struct Case {
        std::int32_t gameType;
        int slots;
    } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {7, 4}, {-1, 1}, {INT32_MIN, 1}, {INT32_MAX, 4}};
    for (const auto& k : cases) {
        EXPECT_EQ(SlotsInUse(k.gameType), k.slots) << k.gameType;
        // The slot numbered by the count is in use, and the one after it is not.
        EXPECT_TRUE(SlotInUse(k.gameType, k.slots));
        EXPECT_EQ(SlotInUse(k.gameType, k.slots + 1), false);
    }
}

}  // namespace
}  // namespace tallowin
