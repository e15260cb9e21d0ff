#include "support/TestDates.h"
#include "view/Sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "catalogue/ColumnLayout.h"
#include "catalogue/DateTime.h"

namespace tallowin {
namespace {

using test::Time;

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

int Sign(int v) { return (v > 0) - (v < 0); }

TReplayEntry WithDate(TDateTime d) {
    TReplayEntry e;
    e.FileDate = d;
    return e;
}

TEST(Compare, TextColumnsFoldOnlyAToZ) {
    TReplayEntry a, b;
    for (int column : {kColFilename, kColMap, kColComments}) {
        auto set = [column](TReplayEntry& e, const char* text) {
            (column == kColFilename ? e.FileName : column == kColMap ? e.Map : e.Comments) = text;
        };
        set(a, "Lost Temple");
        set(b, "lost TEMPLE");
        EXPECT_EQ(Compare(a, b, column), 0) << column;
        set(b, "Lost Temple II");
        EXPECT_LT(Compare(a, b, column), 0) << column;
        set(a, "");
        EXPECT_LT(Compare(a, b, column), 0) << column;  // empty before any text
        set(a, "\xE9t\xE9");                            // accented letters: bytes, no folding
        set(b, "\xC9T\xC9");
        EXPECT_EQ(Compare(a, b, column), 0xE9 - 0xC9) << column;
    }
}

TEST(Compare, DateRoundsTheDifferenceInDays) {
    const TDateTime base = 37230;  // 5 Dec 2001
    const struct {
        double days;
        int expected;
    } cases[] = {
        {0.25, 0},        {-0.25, 0},        {0.75, 1}, {-0.75, -1},  // 6 and 18 hours
        {0.5, 0},         {1.5, 2},          {2.5, 2},  {-2.5, -2},   // halves to even
        {1e300, kIntMax}, {-1e300, kIntMin},                          // far apart: the sign is kept
    };
    for (const auto& c : cases)
        EXPECT_EQ(Compare(WithDate(base + c.days), WithDate(base), kColDate), c.expected) << c.days;
}

TEST(Compare, NumericColumnsAreDifferencesThatKeepTheirSign) {
    const auto field = [](int column) -> std::int32_t TReplayEntry::* {
        switch (column) {
            case kColSize:
                return &TReplayEntry::FileSize;
            case kColRating:
                return &TReplayEntry::Rating;
            default:
                return &TReplayEntry::GameType;
        }
    };
    const struct {
        std::int32_t a, b;
        int expected;
    } cases[] = {{10, 3, 7},
                 {3, 10, -7},
                 {5, 5, 0},
                 {kIntMax, kIntMin, kIntMax},
                 {kIntMin, kIntMax, kIntMin},
                 {kIntMin, 1, kIntMin},
                 {-1, kIntMax, kIntMin}};
    for (int column : {kColSize, kColType, kColVictory, kColDefeat, kColRating}) {
        for (const auto& c : cases) {
            TReplayEntry a, b;
            a.*field(column) = c.a;
            b.*field(column) = c.b;
            EXPECT_EQ(Compare(a, b, column), c.expected) << column << ": " << c.a << " " << c.b;
        }
    }
    // Victory and Defeat look at the game type, never at the names.
    TReplayEntry a, b;
    a.Winners[0].Name = "Zzz";
    b.Winners[0].Name = "Aaa";
    a.Losers[0].Name = "Zzz";
    EXPECT_EQ(Compare(a, b, kColVictory), 0);
    EXPECT_EQ(Compare(a, b, kColDefeat), 0);
}

TEST(Compare, LengthAsTheShownText) {
    TReplayEntry a, b;
    a.Length = Time(10, 0, 0);
    b.Length = Time(9, 0, 0);
    EXPECT_LT(Compare(a, b, kColLength), 0);  // "10:00:00" before "9:00:00"
    b.Length = Time(10, 0, 0) + 0.2 / 86400;  // a fraction of a second the text does not show
    EXPECT_EQ(Compare(a, b, kColLength), 0);
    // The shown duration, not the clock's text: "12:25:00 AM" would sort after "1:05:00 AM".
    const FormatSettings saved = CurrentFormatSettings();
    FormatSettings twelveHour = saved;
    twelveHour.LongTimeFormat = "h:nn:ss AMPM";
    SetFormatSettings(twelveHour);
    a.Length = Time(0, 25, 0);
    b.Length = Time(1, 5, 0);
    EXPECT_LT(Compare(a, b, kColLength), 0);
    SetFormatSettings(saved);
}

TEST(Compare, PlatformStarCraftFirstThenVersionsAsText) {
    const auto platform = [](bool broodwar, const char* version) {
        TReplayEntry e;
        e.Platform = {broodwar, version};
        return e;
    };
    const struct {
        TReplayEntry a, b;
        int sign;
    } cases[] = {
        {platform(false, "1.08b"), platform(true, "1.08"), -1},
        {platform(true, "1.08"), platform(false, "1.08b"), 1},
        {platform(true, "1.08"), platform(true, "1.08b"), -1},
        {platform(true, "1.08 alpha"), platform(true, "1.08b"), -1},
        {platform(true, "SOACraft"), platform(true, "1.08b"), 1},
        {platform(false, "1.08B"), platform(false, "1.08b"), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sign(Compare(c.a, c.b, kColPlatform)), c.sign)
            << c.a.Platform.Version << " / " << c.b.Platform.Version;
    }
    // Across platforms the result is exactly one, whatever the versions.
    EXPECT_EQ(Compare(platform(true, "A"), platform(false, "Z"), kColPlatform), 1);
    EXPECT_EQ(Compare(platform(false, "Z"), platform(true, "A"), kColPlatform), -1);
}

TEST(Compare, ColumnsOutsideTheListCompareEqual) {
    TReplayEntry a, b;
    a.FileName = "a";
    a.Rating = 9;
    for (int column : {-1, 11, 1000}) EXPECT_EQ(Compare(a, b, column), 0);
}

// Sorts entries, each tagged by its original position in FileName, and gives the tags in the
// new order.
std::vector<std::string> Sorted(std::vector<TReplayEntry> entries, int column,
                                SortDirection direction) {
    Catalogue catalogue;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        TReplayEntry& e = catalogue.AppendEntry();
        e = entries[i];
        if (e.FileName.empty()) e.FileName = std::to_string(i);
    }
    SortCatalogue(catalogue, column, direction);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < catalogue.size(); ++i) names.push_back(catalogue.Entry(i).FileName);
    return names;
}

std::vector<TReplayEntry> Ratings(std::initializer_list<std::int32_t> ratings) {
    std::vector<TReplayEntry> entries;
    for (std::int32_t r : ratings) {
        entries.emplace_back();
        entries.back().Rating = r;
    }
    return entries;
}

TEST(MergeSort, AscendingKeepsEqualKeysInOrderDescendingReversesThem) {
    const auto entries = Ratings({5, 3, 5, 0, 3, 5, 10});
    EXPECT_EQ(Sorted(entries, kColRating, SortDirection::Ascending),
              (std::vector<std::string>{"3", "1", "4", "0", "2", "5", "6"}));
    EXPECT_EQ(Sorted(entries, kColRating, SortDirection::Descending),
              (std::vector<std::string>{"6", "5", "2", "0", "4", "1", "3"}));
}

TEST(MergeSort, NoEntryOrOneEntryKeepsItsOrder) {
    EXPECT_TRUE(Sorted({}, kColRating, SortDirection::Descending).empty());
    EXPECT_EQ(Sorted(Ratings({4}), kColRating, SortDirection::Descending),
              (std::vector<std::string>{"0"}));
}

// With a consistent comparison the ascending result is what any stable sort gives, and the
// descending one is its exact reverse, duplicates and all.
TEST(MergeSort, MatchesAStableSortOnConsistentKeys) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> key(0, 20);
    for (std::size_t n : {2u, 3u, 17u, 1000u}) {
        std::vector<TReplayEntry> entries(n);
        for (auto& e : entries) e.FileSize = key(random) * 1000;
        std::vector<const TReplayEntry*> pointers;
        for (const auto& e : entries) pointers.push_back(&e);
        const EntryComparer compare(pointers, kColSize);

        std::vector<std::size_t> expected(n);
        for (std::size_t i = 0; i < n; ++i) expected[i] = i;
        std::stable_sort(expected.begin(), expected.end(),
                         [&](std::size_t a, std::size_t b) { return compare(a, b) < 0; });
        const auto ascending = MergeSortOrder(compare, n, SortDirection::Ascending);
        EXPECT_EQ(ascending, expected) << n;
        auto descending = MergeSortOrder(compare, n, SortDirection::Descending);
        std::reverse(descending.begin(), descending.end());
        EXPECT_EQ(descending, expected) << n;
    }
}

// Dates 0.3 days apart compare equal with their neighbours but not with entries further off,
// so the outcome depends on which pairs the sort compares. Halves of n div 2:
//   [0, 1.5, 1.2] -> [1.5, 1.2] stays (0.3 rounds to 0), merged with [0]: 0, 1.5, 1.2
//   [0.9, 0.6, 0.3] stays the same way
//   merge: 0 (-0.9 -> -1), then 1.5 against 0.9, 0.6, 0.3 is greater each time: 0.9, 0.6, 0.3
//   come first, then 1.5, 1.2.
// Splitting the other way, or an insertion or bottom-up sort, gives other orders.
TEST(MergeSort, DateOutcomeFollowsTheExactSteps) {
    const double days[] = {0.0, 1.5, 1.2, 0.9, 0.6, 0.3};
    std::vector<TReplayEntry> entries;
    for (double d : days) {
        entries.push_back(WithDate(40000 + d));
        entries.back().FileName = std::to_string(d).substr(0, 3);
    }
    EXPECT_EQ(Sorted(entries, kColDate, SortDirection::Ascending),
              (std::vector<std::string>{"0.0", "0.9", "0.6", "0.3", "1.5", "1.2"}));
    // Descending takes the right run's row on "0 or less": [1.5, 1.2] -> [1.2, 1.5] (equal),
    // then 0 against 1.2 and 1.5 (-1, -2) takes both: [1.2, 1.5, 0]; [0.6, 0.3] -> [0.3, 0.6],
    // 0.9 against 0.3 (1) keeps 0.9 first: [0.9, 0.3, 0.6]; the last merge: 1.2 vs 0.9 (0)
    // takes 0.9, 1.2 and 1.5 beat 0.3 (1), 0 vs 0.3 (0) takes 0.3, 0 vs 0.6 (-1) takes 0.6.
    EXPECT_EQ(Sorted(entries, kColDate, SortDirection::Descending),
              (std::vector<std::string>{"0.9", "1.2", "1.5", "0.3", "0.6", "0.0"}));
}

TEST(MergeSort, PlatformAscendingPutsStarCraftFirst) {
    const std::pair<bool, const char*> platforms[] = {
        {true, "SOACraft"}, {false, "1.08b"},     {true, "1.08b"},    {true, "1.08"},
        {false, "1.08"},    {true, "1.08 alpha"}, {false, "SOACraft"}};
    std::vector<TReplayEntry> entries;
    for (const auto& [broodwar, version] : platforms) {
        entries.emplace_back();
        entries.back().Platform = {broodwar, version};
        entries.back().FileName = std::string(broodwar ? "BW " : "SC ") + version;
    }
    EXPECT_EQ(Sorted(entries, kColPlatform, SortDirection::Ascending),
              (std::vector<std::string>{"SC 1.08", "SC 1.08b", "SC SOACraft", "BW 1.08",
                                        "BW 1.08 alpha", "BW 1.08b", "BW SOACraft"}));
}

TEST(MergeSort, LengthSortsAsText) {
    std::vector<TReplayEntry> entries(4);
    entries[0].Length = Time(9, 0, 0);
    entries[1].Length = Time(0, 25, 0);
    entries[2].Length = Time(10, 0, 0);
    entries[3].Length = Time(1, 5, 0);
    EXPECT_EQ(Sorted(entries, kColLength, SortDirection::Ascending),
              (std::vector<std::string>{"1", "2", "3", "0"}));  // 0:25, 10:00, 1:05, 9:00
}

TEST(MergeSort, VictoryGroupsByGameType) {
    std::vector<TReplayEntry> entries(4);
    const std::pair<std::int32_t, const char*> games[] = {{3, "A"}, {0, "Z"}, {1, "B"}, {0, "A"}};
    for (std::size_t i = 0; i < 4; ++i) {
        entries[i].GameType = games[i].first;
        entries[i].Winners[0].Name = games[i].second;
    }
    EXPECT_EQ(Sorted(entries, kColVictory, SortDirection::Ascending),
              (std::vector<std::string>{"1", "3", "2", "0"}));
}

}  // namespace
}  // namespace tallowin
