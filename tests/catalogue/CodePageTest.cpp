/*
 * Tests the table of offered legacy code pages and the default code page chosen from a locale
 * name. The table must hold distinct numbers, each found by FindCodePage at its own entry, with
 * the Western page first; UTF-8 and 0 must not be found. CodePageForLocale is run over a list of
 * locale strings. Language, territory, script and the @ modifier pick the page, the codeset after
 * the dot never does, and anything unknown or malformed falls to 1252.
 */
#include "catalogue/CodePage.h"

#include <gtest/gtest.h>

#include <set>

namespace tallowin {
namespace {

TEST(CodePageTable, OffersTwelveDistinctCodePagesFoundByNumber) {
    std::set<CodePageNumber> numbers;
    for (const CodePageInfo& page : kCodePages) {
        numbers.insert(page.Number);
        // Compares addresses, so the lookup must return the entry inside kCodePages itself.
        ASSERT_EQ(FindCodePage(page.Number), &page);
    }
    // The set drops duplicates, so equal sizes show every number is distinct.
    EXPECT_EQ(numbers.size(), kCodePages.size());
    EXPECT_EQ(kCodePages.front().Number, kWesternCodePage);
    EXPECT_EQ(FindCodePage(949)->Name, "Korean");
    EXPECT_FALSE(FindCodePage(949)->SingleByte);
    EXPECT_TRUE(FindCodePage(874)->SingleByte);
    EXPECT_EQ(FindCodePage(65001), nullptr);  // UTF-8 is no legacy code page
    EXPECT_EQ(FindCodePage(0), nullptr);
}

struct LocaleCase {
    const char* locale;
    CodePageNumber expected;
};

// Parameterized fixture; each LocaleCase becomes its own test instance.
class LocaleDefault : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleDefault, FollowsTheLanguageTerritoryAndScript) {
    EXPECT_EQ(CodePageForLocale(GetParam().locale), GetParam().expected) << GetParam().locale;
}

// Chinese splits by territory and script: SG and bare zh take 936, while TW, HK, MO and Hant take
// 950. The last four cases are 1252: a three-letter or one-letter language matches nothing, and so
// does a name with no language.
INSTANTIATE_TEST_SUITE_P(
    Locales, LocaleDefault,
    ::testing::Values(
        // The codeset says nothing about the code page the Windows program wrote.
        LocaleCase{"ko_KR.UTF-8", 949}, LocaleCase{"ko_KR.EUC-KR", 949}, LocaleCase{"ko", 949},
        LocaleCase{"ja_JP.UTF-8", 932}, LocaleCase{"zh_CN.GB18030", 936},
        LocaleCase{"zh_SG.UTF-8", 936}, LocaleCase{"zh_TW.UTF-8", 950}, LocaleCase{"zh_HK", 950},
        LocaleCase{"zh_MO", 950}, LocaleCase{"zh", 936}, LocaleCase{"zh-Hant", 950},
        LocaleCase{"ru_RU.KOI8-R", 1251}, LocaleCase{"uk_UA.UTF-8", 1251},
        LocaleCase{"bg_BG", 1251}, LocaleCase{"be_BY", 1251},
        // Serbian is Cyrillic unless the modifier or the script says Latin; Bosnian the other
        // way round.
        LocaleCase{"sr_RS.UTF-8", 1251}, LocaleCase{"sr_RS@latin", 1250},
        LocaleCase{"sr_RS.UTF-8@latin", 1250}, LocaleCase{"sr-Latn-RS", 1250},
        LocaleCase{"bs_BA", 1250}, LocaleCase{"bs_BA@cyrillic", 1251}, LocaleCase{"uz_UZ", 1254},
        LocaleCase{"uz_UZ.UTF-8@cyrillic", 1251}, LocaleCase{"pl_PL.UTF-8", 1250},
        LocaleCase{"cs_CZ", 1250}, LocaleCase{"sk_SK", 1250}, LocaleCase{"hu_HU", 1250},
        LocaleCase{"sl_SI", 1250}, LocaleCase{"hr_HR", 1250}, LocaleCase{"ro_RO", 1250},
        LocaleCase{"el_GR.UTF-8", 1253}, LocaleCase{"tr_TR", 1254}, LocaleCase{"lt_LT", 1257},
        LocaleCase{"lv_LV", 1257}, LocaleCase{"et_EE", 1257}, LocaleCase{"vi_VN", 1258},
        LocaleCase{"th_TH.UTF-8", 874},
        // Case is ignored and Windows-style names work too.
        LocaleCase{"KO_kr", 949}, LocaleCase{"ko-KR", 949},
        // Everything else, and nothing at all, is Western.
        LocaleCase{"de_DE.UTF-8", 1252}, LocaleCase{"en_US", 1252},
        LocaleCase{"ca_ES@valencia", 1252}, LocaleCase{"C", 1252}, LocaleCase{"C.UTF-8", 1252},
        LocaleCase{"POSIX", 1252}, LocaleCase{"", 1252}, LocaleCase{"kok_IN", 1252},
        LocaleCase{"k", 1252}, LocaleCase{"_KR.UTF-8", 1252}, LocaleCase{"@latin", 1252}));

}  // namespace
}  // namespace tallowin
