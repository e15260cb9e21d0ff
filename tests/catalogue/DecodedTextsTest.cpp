#include "catalogue/DecodedTexts.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/CodePages.h"

namespace tallowin {
namespace {

// Counts the texts handed to the real converter.
class CountingConverter final : public CodePageConverter {
public:
    explicit CountingConverter(CodePageNumber number) : real_(platform::OpenCodePage(number)) {}
    CodePageNumber Number() const override { return real_->Number(); }
    void DecodeAppend(std::string_view bytes, std::string& out) override {
        ++decoded;
        real_->DecodeAppend(bytes, out);
    }
    std::optional<std::string> Encode(std::string_view utf8) override {
        return real_->Encode(utf8);
    }
    int decoded = 0;

private:
    std::unique_ptr<CodePageConverter> real_;
};

constexpr std::string_view kTuhonCp949 = "\xC5\xF5\xC8\xA5";        // 투혼
constexpr std::string_view kLeeCp949 = "\xC0\xCC\xBF\xB5\xC8\xA3";  // 이영호

// Every text field in CP949 but the comments, which are UTF-8.
TReplayEntry KoreanEntry() {
    TReplayEntry e;
    e.FileName = "C:\\Replays\\\xC5\xF5\xC8\xA5.rep";
    e.Map = kTuhonCp949;
    e.Comments = "좋은 게임";
    e.Platform.Version = "1.16\xB9\xF6";  // 1.16버
    for (auto& p : e.Winners) p.Name = kLeeCp949;
    for (auto& p : e.Losers) p.Name = "\xC8\xAB\xC1\xF8\xC8\xA3";  // 홍진호
    return e;
}

TEST(DecodedTexts, ShowsEveryFieldAsTheUserReadsIt) {
    Catalogue catalogue;
    catalogue.AppendEntry() = KoreanEntry();
    CountingConverter korean(949);
    DecodedTexts texts(catalogue, korean);
    const EntryTexts t = texts.Texts(0);
    EXPECT_EQ(t.FileName, "C:\\Replays\\투혼.rep");
    EXPECT_EQ(t.Map, "투혼");
    EXPECT_EQ(t.Comments, "좋은 게임");
    EXPECT_EQ(t.Version, "1.16버");
    for (int i = 0; i < kTeamSlots; ++i) {
        EXPECT_EQ(t.Winners[i], "이영호");
        EXPECT_EQ(t.Losers[i], "홍진호");
    }
    EXPECT_EQ(korean.decoded, 11);  // the UTF-8 comment needs no decoding
    // The bytes themselves are untouched.
    EXPECT_EQ(catalogue.Entry(0), KoreanEntry());
    EXPECT_EQ(RawTexts(catalogue.Entry(0)).Map, kTuhonCp949);
}

// A row long enough to get a block of its own reads like the short ones around it, and the
// texts decoded before stay put.
TEST(DecodedTexts, ARowOfLongTextsReadsLikeShortOnes) {
    Catalogue catalogue;
    catalogue.AppendEntry() = KoreanEntry();
    TReplayEntry& longRow = catalogue.AppendEntry() = KoreanEntry();
    std::string longText;
    for (int i = 0; i < 3000; ++i) longText += kTuhonCp949.substr(0, 2);  // 투
    longRow.Comments = longText;
    catalogue.AppendEntry() = KoreanEntry();
    CountingConverter korean(949);
    DecodedTexts texts(catalogue, korean);
    const EntryTexts first = texts.Texts(0);
    std::string expected;
    for (int i = 0; i < 3000; ++i) expected += "투";
    for (std::size_t row = 0; row < 3; ++row) {
        const EntryTexts t = texts.Texts(row);
        EXPECT_EQ(t.Comments, row == 1 ? expected : "좋은 게임") << row;
        EXPECT_EQ(t.Map, "투혼") << row;
        EXPECT_EQ(t.Version, "1.16버") << row;
        EXPECT_EQ(t.Winners[3], "이영호") << row;
        EXPECT_EQ(t.Losers[3], "홍진호") << row;
    }
    EXPECT_EQ(korean.decoded, 11 + 12 + 11);
    EXPECT_EQ(first.Map.data(), texts.Texts(0).Map.data());
    EXPECT_EQ(first.Losers[3], "홍진호");
}

TEST(DecodedTexts, DecodesOnceAndAgainOnlyWhatChanged) {
    Catalogue catalogue;
    for (int i = 0; i < 4; ++i) catalogue.AppendEntry().Map = kTuhonCp949;
    catalogue.Entry(3).Map = "Python";  // UTF-8 rows cost nothing
    CountingConverter korean(949);
    DecodedTexts texts(catalogue, korean);
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < catalogue.size(); ++i) texts.Texts(i);
    }
    EXPECT_EQ(korean.decoded, 3);

    // An edit of one row decodes that row again, and only it.
    catalogue.Entry(1).Map = kLeeCp949;
    catalogue.NotifyChanged(1);
    EXPECT_EQ(texts.Texts(1).Map, "이영호");
    EXPECT_EQ(texts.Texts(0).Map, "투혼");
    EXPECT_EQ(korean.decoded, 4);

    // Sorting and removing other rows keep what is known; the texts follow their rows.
    catalogue.Reorder({3, 1, 2, 0});
    EXPECT_EQ(texts.Texts(1).Map, "이영호");
    EXPECT_EQ(texts.Texts(0).Map, "Python");
    catalogue.Delete(0);
    EXPECT_EQ(texts.Texts(0).Map, "이영호");
    EXPECT_EQ(texts.Texts(2).Map, "투혼");
    EXPECT_EQ(korean.decoded, 4);

    // Changes of every entry at once (an import) forget everything.
    catalogue.NotifyAllChanged();
    for (std::size_t i = 0; i < catalogue.size(); ++i) texts.Texts(i);
    EXPECT_EQ(korean.decoded, 7);
}

TEST(DecodedTexts, DecodingAheadKnowsEveryRowInSlicesAndStartsOverWhenRowsChange) {
    Catalogue catalogue;
    for (int i = 0; i < 5; ++i) catalogue.AppendEntry().Map = kTuhonCp949;
    CountingConverter korean(949);
    DecodedTexts texts(catalogue, korean);
    EXPECT_TRUE(texts.DecodeAhead(2));
    EXPECT_TRUE(texts.DecodeAhead(2));
    EXPECT_FALSE(texts.DecodeAhead(2));
    EXPECT_EQ(korean.decoded, 5);
    for (std::size_t i = 0; i < catalogue.size(); ++i) EXPECT_EQ(texts.Texts(i).Map, "투혼");
    EXPECT_EQ(korean.decoded, 5);  // nothing left to decode when asked

    // New rows, an edited row and a change of everything are decoded ahead again; rows that
    // only moved keep their texts.
    catalogue.AppendEntry().Map = kLeeCp949;
    EXPECT_FALSE(texts.DecodeAhead(10));
    EXPECT_EQ(korean.decoded, 6);
    catalogue.Entry(3).Map = kLeeCp949;
    catalogue.NotifyChanged(3);
    EXPECT_FALSE(texts.DecodeAhead(10));
    EXPECT_EQ(korean.decoded, 7);
    catalogue.Delete(0);
    catalogue.Reorder({4, 0, 1, 2, 3});
    EXPECT_FALSE(texts.DecodeAhead(10));
    EXPECT_EQ(korean.decoded, 7);
    catalogue.NotifyAllChanged();
    EXPECT_FALSE(texts.DecodeAhead(10));
    EXPECT_EQ(korean.decoded, 12);
    EXPECT_EQ(texts.Texts(0).Map, "이영호");
    EXPECT_EQ(texts.Texts(3).Map, "이영호");
    EXPECT_EQ(korean.decoded, 12);
}

TEST(DecodedTexts, ReloadedOrAddedRowsAreDecodedAfresh) {
    Catalogue catalogue;
    catalogue.AppendEntry().Map = kTuhonCp949;
    CountingConverter korean(949);
    DecodedTexts texts(catalogue, korean);
    EXPECT_EQ(texts.Texts(0).Map, "투혼");

    // A load fills the rows without telling anyone row by row.
    catalogue.Rebuild([](Catalogue& c) {
        c.Clear();
        c.AppendEntry().Map = kLeeCp949;
    });
    EXPECT_EQ(texts.Texts(0).Map, "이영호");
    std::vector<TReplayEntry> added(2);
    added[1].Map = kTuhonCp949;
    catalogue.AppendEntries(std::move(added));
    EXPECT_EQ(texts.Texts(1).Map, "");
    EXPECT_EQ(texts.Texts(2).Map, "투혼");
    catalogue.Clear();
    catalogue.AppendEntry().Map = "\xC8\xAB\xC1\xF8\xC8\xA3";  // 홍진호
    EXPECT_EQ(texts.Texts(0).Map, "홍진호");
}

TEST(DecodedTexts, TextsOfOtherRowsSurviveTheCleanUpAfterManyEdits) {
    Catalogue catalogue;
    catalogue.AppendEntry().Map = kTuhonCp949;
    catalogue.AppendEntry().Winners[2].Name = kLeeCp949;
    std::string longComment;
    for (int i = 0; i < 100'000; ++i) longComment += kTuhonCp949;
    catalogue.AppendEntry().Comments = longComment;
    CountingConverter korean(949);
    DecodedTexts texts(catalogue, korean);
    for (std::size_t i = 0; i < 3; ++i) texts.Texts(i);
    // Each edit leaves the old 600 KB behind until the cache lays its texts out anew.
    for (int edit = 0; edit < 4; ++edit) {
        longComment[0] = edit % 2 == 0 ? '\xC8' : '\xC5';  // another first character
        catalogue.Entry(2).Comments = longComment;
        catalogue.NotifyChanged(2);
        EXPECT_EQ(texts.Texts(2).Comments.size(), 600'000u);
        EXPECT_EQ(texts.Texts(0).Map, "투혼");
        EXPECT_EQ(texts.Texts(1).Winners[2], "이영호");
    }
    EXPECT_EQ(korean.decoded, 7);
}

TEST(DecodedTexts, AnotherCodePageDecodesTheSameBytesAnew) {
    Catalogue catalogue;
    catalogue.AppendEntry().Map = "\xCC\xEE\xF1\xEA\xE2\xE0";
    CountingConverter korean(949);
    CountingConverter cyrillic(1251);
    DecodedTexts texts(catalogue, korean);
    EXPECT_NE(texts.Texts(0).Map, "Москва");
    texts.SetConverter(cyrillic);
    EXPECT_EQ(texts.Texts(0).Map, "Москва");
}

}  // namespace
}  // namespace tallowin
