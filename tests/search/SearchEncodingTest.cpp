#include <gtest/gtest.h>

#include <string>

#include "platform/CodePages.h"
#include "search/FindNext.h"
#include "search/SearchMatch.h"

namespace tallowin {
namespace {

using Outcome = FindNextResult::Outcome;

constexpr std::string_view kLeeCp949 = "\xC0\xCC\xBF\xB5\xC8\xA3";  // 이영호
constexpr std::string_view kTuhonCp949 = "\xC5\xF5\xC8\xA5";        // 투혼

TReplaySearchRec PlayerSearch(std::string name, std::uint8_t team = kAnyTeam) {
    TReplaySearchRec rec;
    rec.UsePlayer = true;
    rec.PlayerName = std::move(name);
    rec.PlayerTeam = team;
    return rec;
}

// Find Next, run again and again from the last match, as the main window does.
std::vector<std::size_t> AllFound(DecodedTexts& texts, const TReplaySearchRec& rec) {
    std::vector<std::size_t> found;
    std::optional<RowId> last;
    for (;;) {
        const FindNextResult r = FindNext(texts, rec, last);
        if (r.What != Outcome::Found) break;
        found.push_back(r.Position);
        last = r.LastFound();
    }
    return found;
}

TEST(SearchEncoding, FindsANameInUtf8AndInTheLegacyCodePage) {
    Catalogue catalogue;
    catalogue.AppendEntry().Winners[0].Name = "이영호";
    catalogue.AppendEntry().Losers[1].Name = std::string("[KT]") + std::string(kLeeCp949);
    catalogue.AppendEntry().Winners[0].Name = "\xC8\xAB\xC1\xF8\xC8\xA3";  // 홍진호
    catalogue.AppendEntry().Winners[3].Name = "이영호";  // beyond the game type: still searched
    const auto korean = platform::OpenCodePage(949);
    DecodedTexts texts(catalogue, *korean);

    EXPECT_EQ(AllFound(texts, PlayerSearch("이영호")), (std::vector<std::size_t>{0, 1, 3}));
    EXPECT_EQ(AllFound(texts, PlayerSearch("이영호", kDefeatedTeam)),
              (std::vector<std::size_t>{1}));
    EXPECT_EQ(AllFound(texts, PlayerSearch("[kt]이")), (std::vector<std::size_t>{1}));
    // The search over the bytes alone finds only the UTF-8 ones.
    EXPECT_EQ(FindNext(catalogue, PlayerSearch("이영호"), std::nullopt).Position, 0u);
    EXPECT_EQ(FindNext(catalogue, PlayerSearch("이영호"), catalogue.Id(0)).Position, 3u);
}

TEST(SearchEncoding, MapVersionAndCommentsAreReadTheSameWay) {
    Catalogue catalogue;
    TReplayEntry& e = catalogue.AppendEntry();
    e.Map = std::string(kTuhonCp949) + " 1.3";
    e.Platform = {true, "1.16\xB9\xF6"};               // 1.16버
    e.Comments = "\xC1\xC1\xC0\xBA \xB0\xD4\xC0\xD3";  // 좋은 게임
    const auto korean = platform::OpenCodePage(949);
    DecodedTexts texts(catalogue, *korean);

    TReplaySearchRec rec;
    rec.UseMapName = true;
    rec.MapName = "투혼";
    rec.UsePlatform = true;
    rec.Platform = {true, "6버"};
    rec.UseComments = true;
    rec.Comments = "좋은 게임";
    EXPECT_TRUE(MatchesSearch(e, texts.Texts(0), rec));
    rec.Comments = "좋은";  // comments are compared whole
    EXPECT_FALSE(MatchesSearch(e, texts.Texts(0), rec));
}

TEST(SearchEncoding, MatchesWholeCharactersNotBytesInsideThem) {
    Catalogue catalogue;
    // 똠 is 8C 63 in CP949, its second byte an ASCII "c"; ッ is 83 62 in CP932 ("b").
    catalogue.AppendEntry().Map = "\x8C\x63";
    const auto korean = platform::OpenCodePage(949);
    DecodedTexts texts(catalogue, *korean);
    TReplaySearchRec rec;
    rec.UseMapName = true;
    for (const char* needle : {"c", "C"}) {
        rec.MapName = needle;
        EXPECT_TRUE(MatchesSearch(catalogue.Entry(0), rec)) << "the bytes alone match " << needle;
        EXPECT_FALSE(MatchesSearch(catalogue.Entry(0), texts.Texts(0), rec)) << needle;
    }
    rec.MapName = "똠";
    EXPECT_TRUE(MatchesSearch(catalogue.Entry(0), texts.Texts(0), rec));

    catalogue.Entry(0).Map = "\x83\x62 \x83\x42";  // ッ ィ
    catalogue.NotifyChanged(0);
    const auto japanese = platform::OpenCodePage(932);
    texts.SetConverter(*japanese);
    rec.MapName = "B";
    EXPECT_FALSE(MatchesSearch(catalogue.Entry(0), texts.Texts(0), rec));
    rec.MapName = "ッ";
    EXPECT_TRUE(MatchesSearch(catalogue.Entry(0), texts.Texts(0), rec));
}

TEST(SearchEncoding, TheChosenCodePageDecidesWhatLegacyBytesSay) {
    Catalogue catalogue;
    catalogue.AppendEntry().Winners[0].Name = "\xCF\xF0\xE8\xE2\xE5\xF2";  // Привет in CP1251
    catalogue.AppendEntry().Winners[0].Name = "\xA3\xF3\x64\x9F";          // Łódź in CP1250
    const auto cyrillic = platform::OpenCodePage(1251);
    const auto central = platform::OpenCodePage(1250);
    DecodedTexts texts(catalogue, *cyrillic);
    EXPECT_EQ(AllFound(texts, PlayerSearch("Привет")), (std::vector<std::size_t>{0}));
    EXPECT_EQ(AllFound(texts, PlayerSearch("Łódź")), (std::vector<std::size_t>{}));
    texts.SetConverter(*central);
    EXPECT_EQ(AllFound(texts, PlayerSearch("Привет")), (std::vector<std::size_t>{}));
    EXPECT_EQ(AllFound(texts, PlayerSearch("Łódź")), (std::vector<std::size_t>{1}));
    // Only a to z fold: other letters keep their case whatever the encoding.
    EXPECT_EQ(AllFound(texts, PlayerSearch("łódź")), (std::vector<std::size_t>{}));
    EXPECT_EQ(AllFound(texts, PlayerSearch("ŁÓDŹ")), (std::vector<std::size_t>{}));
    EXPECT_EQ(AllFound(texts, PlayerSearch("Łó")), (std::vector<std::size_t>{1}));
}

}  // namespace
}  // namespace tallowin
