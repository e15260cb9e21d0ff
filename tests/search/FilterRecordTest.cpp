#include "search/FilterRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/FilterQuery.h"
#include "search/FilterText.h"
#include "support/TestDates.h"

namespace tallowin {
namespace {

TEST(FilterRecord, HoldsTheFoldedTextsAndTheGameFacts) {
    TReplayEntry e = test::ExampleEntry("D:\\Replays/Old\\FINAL.rep");
    e.GameType = 1;
    e.Winners[1] = {"Gamma", 7};  // a race code outside the table: another race (Random)
    e.Losers[1] = {"DELTA", kTerran};
    e.Winners[2].Name = "unused";
    e.Comments = "GG";
    e.Length = test::Time(1, 2, 3);
    e.FileDate = test::Date(2001, 12, 5) + 0.99;
    const FilterRecord r = MakeFilterRecord(e);
    EXPECT_EQ(r.Path(), "d:\\replays/old\\final.rep");
    EXPECT_EQ(r.Anywhere().substr(0, 9), "final.rep");
    EXPECT_EQ(r.Map(), "the lost temple");
    EXPECT_EQ(r.Version(), "1.08b");
    EXPECT_EQ(r.Comments(), "gg");
    EXPECT_EQ(r.Winners(), std::string_view("alpha\0gamma", 11));
    EXPECT_EQ(r.Losers(), std::string_view("beta\0delta", 10));
    EXPECT_EQ(r.lengthSeconds, 3723);
    EXPECT_EQ(r.day, 20011205);
    EXPECT_EQ(r.winnerRaces, (1u << kProtoss) | kOtherRaceBit);
    EXPECT_EQ(r.loserRaces, (1u << kZerg) | (1u << kTerran));
    EXPECT_EQ(r.rating, 7);
    EXPECT_TRUE(r.broodwar);
}

TEST(FilterRecord, TakesTheSlotsOfGameTypesOutsideTheTableByComparison) {
    TReplayEntry e;
    for (auto& p : e.Winners) p.Name = "w";
    e.GameType = 7;
    EXPECT_EQ(MakeFilterRecord(e).Winners(), std::string_view("w\0w\0w\0w", 7));
    e.GameType = -1;
    EXPECT_EQ(MakeFilterRecord(e).Winners(), "w");
}

TEST(FilterRecord, ReadsTextsThroughTheCallersDecoder) {
    // A legacy Korean code page, as a user may choose it: these two bytes are "김".
    const TextDecoder cp949 = [](std::string_view bytes) {
        return bytes == "\xB1\xE8" ? std::string("김") : DecodeUtf8OrWindows1252(bytes);
    };
    TReplayEntry e;
    e.Winners[0].Name = "\xB1\xE8";
    const FilterQuery query = FilterQuery::Parse("p:김");
    EXPECT_TRUE(query.Matches(MakeFilterRecord(e, cp949)));
    EXPECT_FALSE(query.Matches(MakeFilterRecord(e)));
    EXPECT_TRUE(FilterQuery::Parse("p:±è").Matches(MakeFilterRecord(e)));
}

TEST(FilterRecord, ACopyKeepsItsTextsWhenTheOriginalIsGone) {
    std::vector<FilterRecord> copies;
    {
        const FilterRecord original = MakeFilterRecord(test::ExampleEntry("C:\\a\\b.rep"));
        copies.push_back(original);
        FilterRecord assigned;
        assigned = original;
        copies.push_back(std::move(assigned));
    }
    copies.reserve(100);  // the records move
    for (const FilterRecord& copy : copies) {
        EXPECT_EQ(copy.Path(), "c:\\a\\b.rep");
        EXPECT_EQ(copy.Map(), "the lost temple");
    }
}

// A table's records read as records of their own would, through every change a list makes to
// its rows, however often their texts are laid out again.
TEST(FilterRecordTable, EveryRecordReadsItsEntryThroughInsertsChangesRemovalsAndReorders) {
    std::vector<TReplayEntry> rows;
    FilterRecordTable table;
    const TextDecoder plain;
    const auto entry = [](int n) {
        TReplayEntry e = test::ExampleEntry("C:\\Replays\\game " + std::to_string(n) + ".rep");
        e.Comments = std::string(static_cast<std::size_t>(n % 7) * 40, 'c');
        e.Rating = n % 11;
        return e;
    };
    const auto check = [&](const std::string& step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(table.size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const FilterRecord expected = MakeFilterRecord(rows[i]);
            ASSERT_EQ(table[i].text, expected.text) << "row " << i;
            ASSERT_EQ(table[i].bounds, expected.bounds) << "row " << i;
            ASSERT_EQ(table[i].rating, expected.rating) << "row " << i;
        }
        // What no row reads never grows past what the rows read (and a little room).
        EXPECT_LE(table.HeldBytes(), 2 * table.LiveBytes() + 4096);
    };
    const auto insert = [&](std::size_t at, int first, int count) {
        table.Insert(at, static_cast<std::size_t>(count));
        for (int n = 0; n < count; ++n) {
            rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at) + n, entry(first + n));
            table.Set(at + static_cast<std::size_t>(n), rows[at + static_cast<std::size_t>(n)],
                      plain);
        }
    };
    insert(0, 0, 200);
    check("200 rows added");
    insert(50, 1000, 30);
    check("30 rows inserted in the middle");
    for (int round = 0; round < 20; ++round) {
        for (std::size_t i = 0; i < rows.size(); i += 3) {
            rows[i] = entry(2000 + round * 300 + static_cast<int>(i));
            table.Set(i, rows[i], plain);
        }
    }
    check("every third row changed twenty times");
    table.Erase(10, 110);
    rows.erase(rows.begin() + 10, rows.begin() + 110);
    check("100 rows removed");
    std::vector<std::size_t> now(rows.size());
    std::vector<TReplayEntry> reordered(rows.size());
    for (std::size_t old = 0; old < rows.size(); ++old) {
        now[old] = rows.size() - 1 - old;
        reordered[now[old]] = rows[old];
    }
    table.Reorder(now);
    rows = reordered;
    check("reversed");
    // After a reorder the texts lie in row order, so a keystroke reads them front to back.
    for (std::size_t i = 1; i < table.size(); ++i)
        ASSERT_LT(table[i - 1].text.data(), table[i].text.data()) << "row " << i;
    table.Clear();
    rows.clear();
    // Room reserved for the texts: the rows are filled without laying the block out again.
    table.Reserve(3, 1 << 16);
    insert(0, 5000, 1);
    const char* const first = table[0].text.data();
    insert(1, 5001, 2);
    EXPECT_EQ(table[0].text.data(), first);
    check("cleared and filled again");
}

}  // namespace
}  // namespace tallowin
