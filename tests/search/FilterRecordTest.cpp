#include "search/FilterRecord.h"

#include <gtest/gtest.h>

#include <string>

#include "search/FilterQuery.h"
#include "search/FilterText.h"
#include "support/TestDates.h"

namespace tallowin {
namespace {

struct FoldPair {
    char32_t from;
    char32_t to;
};

TEST(FilterText, FoldsCaseByTheUnicodeSimpleFolding) {
    const FoldPair cases[] = {
        {U'A', U'a'},      {U'z', U'z'},           {U'É', U'é'},   {U'Σ', U'σ'},
        {U'ς', U'σ'},      {U'Д', U'д'},           {U'Ā', U'ā'},   {U'Ǆ', U'ǆ'},
        {U'ǅ', U'ǆ'},      {U'µ', U'μ'},           {U'ſ', U's'},   {U'ẞ', U'ß'},
        {U'\u212A', U'k'}, {U'\u2126', U'ω'},      {U'Ａ', U'ａ'}, {U'Ⱥ', U'ⱥ'},
        {U'Ա', U'ա'},      {U'\u10A0', U'\u2D00'}, {U'ß', U'ß'},   {U'İ', U'İ'},
        {U'ı', U'ı'},      {U'한', U'한'},         {U'1', U'1'},   {U'\U00010400', U'\U00010400'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<std::uint32_t>(FoldCase(c.from)), static_cast<std::uint32_t>(c.to))
            << std::hex << static_cast<std::uint32_t>(c.from);
    }
}

TEST(FilterText, FoldsUtf8TextAndKeepsBytesThatAreNotUtf8) {
    EXPECT_EQ(Folded("ÉCLAIR de Génie"), "éclair de génie");
    EXPECT_EQ(Folded("\u212A\u2126 Ⱥ"), "kω ⱥ");  // the byte lengths change both ways
    EXPECT_EQ(Folded("이윤열 VS 홍진호"), "이윤열 vs 홍진호");
    EXPECT_EQ(Folded("A\xFF"
                     "B\xC3"),
              "a\xFF"
              "b\xC3");
    EXPECT_EQ(Folded("\U00010400 \u00C9"), "\U00010400 \u00E9");
    EXPECT_EQ(Folded(""), "");
}

TEST(FilterText, ReadsTextThatIsNotUtf8AsWindows1252) {
    EXPECT_EQ(Windows1252ToUtf8("caf\xE9 \x80 \x9F \x81"), "café € Ÿ \u0081");
    EXPECT_EQ(DecodeUtf8OrWindows1252("café"), "café");
    EXPECT_EQ(DecodeUtf8OrWindows1252("caf\xE9"), "café");
}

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
