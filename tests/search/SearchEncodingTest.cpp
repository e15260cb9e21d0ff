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
    // Every letter folds, as the filter folds it, whatever the encoding of the file.
    EXPECT_EQ(AllFound(texts, PlayerSearch("łódź")), (std::vector<std::size_t>{1}));
    EXPECT_EQ(AllFound(texts, PlayerSearch("ŁÓDŹ")), (std::vector<std::size_t>{1}));
    EXPECT_EQ(AllFound(texts, PlayerSearch("Łó")), (std::vector<std::size_t>{1}));
    texts.SetConverter(*cyrillic);
    EXPECT_EQ(AllFound(texts, PlayerSearch("пРИВЕТ")), (std::vector<std::size_t>{0}));
}

// Find folds letters as the filter does (and as the Windows program's upper-casing in its
// code page did): accented Latin, Cyrillic and Greek letters in either case, Hangul as it is.
TEST(SearchEncoding, FindFoldsEveryLetterAsTheFilterDoes) {
    const struct {
        const char* stored;
        const char* typed;
        bool found;
    } cases[] = {
        {"Café Noir", "CAFÉ", true},
        {"CAFÉ NOIR", "café", true},
        {"Ærøskøbing", "æRØ", true},
        {"Straße", "STRAẞE", true},  // the capital sharp s folds to ß
        {"Cafe", "café", false},     // accents are letters of their own, not decoration
        {"Дмитрий", "дМИТ", true},
        {"ёж", "ЁЖ", true},
        {"ΟΔΥΣΣΕΥΣ", "οδυσσευς", true},  // final sigma folds with Σ and σ
        {"Σοφία", "ΣΟΦΊΑ", true},
        {"박정석", "박정석", true},
        {"박정석", "빡", false},
        {"The Lost Temple", "lOST", true},
    };
    const auto western = platform::OpenCodePage(kWesternCodePage);
    for (const auto& c : cases) {
        Catalogue catalogue;
        TReplayEntry& e = catalogue.AppendEntry();
        e.Map = c.stored;
        e.Platform = {true, c.stored};
        e.Losers[2].Name = c.stored;
        DecodedTexts texts(catalogue, *western);
        TReplaySearchRec rec;
        rec.UseMapName = true;
        rec.MapName = c.typed;
        EXPECT_EQ(MatchesSearch(e, texts.Texts(0), rec), c.found) << c.stored << " / " << c.typed;
        rec = PlayerSearch(c.typed, kDefeatedTeam);
        EXPECT_EQ(MatchesSearch(e, texts.Texts(0), rec), c.found) << c.stored << " / " << c.typed;
        rec = {};
        rec.UsePlatform = true;
        rec.Platform = {true, c.typed};
        EXPECT_EQ(MatchesSearch(e, texts.Texts(0), rec), c.found) << c.stored << " / " << c.typed;
    }
    // Comments are compared whole, letter by letter folded.
    Catalogue catalogue;
    TReplayEntry& e = catalogue.AppendEntry();
    e.Comments = "Très bien, Дима";
    DecodedTexts texts(catalogue, *western);
    TReplaySearchRec rec;
    rec.UseComments = true;
    rec.Comments = "TRÈS BIEN, дима";
    EXPECT_TRUE(MatchesSearch(e, texts.Texts(0), rec));
    rec.Comments = "TRES BIEN, дима";
    EXPECT_FALSE(MatchesSearch(e, texts.Texts(0), rec));
}

TEST(SearchEncoding, LegacyBytesFoldOnceRead) {
    Catalogue catalogue;
    catalogue.AppendEntry().Map = "Caf\xE9 \xC9toile";             // Café Étoile in CP1252
    catalogue.AppendEntry().Map = "\xC4\xEC\xE8\xF2\xF0\xE8\xE9";  // Дмитрий in CP1251
    const auto western = platform::OpenCodePage(kWesternCodePage);
    const auto cyrillic = platform::OpenCodePage(1251);
    DecodedTexts texts(catalogue, *western);
    TReplaySearchRec rec;
    rec.UseMapName = true;
    rec.MapName = "CAFÉ éTOILE";
    EXPECT_TRUE(MatchesSearch(catalogue.Entry(0), texts.Texts(0), rec));
    texts.SetConverter(*cyrillic);
    rec.MapName = "дМИТРИЙ";
    EXPECT_TRUE(MatchesSearch(catalogue.Entry(1), texts.Texts(1), rec));
}

}  // namespace
}  // namespace tallowin
