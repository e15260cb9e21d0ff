#include "search/FilterRecord.h"

#include <gtest/gtest.h>

#include <string>

#include "search/FilterQuery.h"
#include "search/FilterText.h"
#include "support/TestDates.h"

namespace tallowin {
namespace {

TEST(FilterRecord, HoldsTheFoldedTextsAndTheGameFacts) {
    TReplayEntry e = test::ExampleEntry("D:\\Replays/Old\\FINAL.rep");
    e.GameType = 1;
    e.Winners[1] = {"Gamma", 7};  // a race code outside the table counts for no race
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
    EXPECT_EQ(r.winnerRaces, 1u << kProtoss);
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

}  // namespace
}  // namespace tallowin
