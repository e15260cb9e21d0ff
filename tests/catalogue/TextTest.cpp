#include "catalogue/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace tallowin {
namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(Cp1252Char, ReadsEveryByteAsSomeCharacter) {
    const struct {
        unsigned char byte;
        char16_t character;
    } cases[] = {{0x41, u'A'},    {0x80, u'\u20AC'}, {0x81, 0x0081},      // unassigned: C1
                 {0x8A, u'\u0160'}, {0x9F, u'\u0178'}, {0xA0, 0x00A0}, {0xE9, u'\u00E9'}};
    for (const auto& c : cases) EXPECT_EQ(Cp1252Char(c.byte), c.character) << int{c.byte};
}

TEST(CompareText, FoldsOnlyAsciiLettersAndComparesBytesUnsigned) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"abc", "ABC", 0},     {"abc", "abd", -1},
        {"ab", "abc", -1},                           // a prefix sorts first
        {"", "a", -1},         {"\xE9", "\xC9", 1},  // accented letters are not folded
        {"\xE9", "z", 1},                            // bytes count as 0..255
        {"[", "a", 1},  // 'a' folds to 'A' (0x41) which is below '[' (0x5B)
        {"1.08", "1.08b", -1}, {"1.08 alpha", "1.08b", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sign(CompareText(c.a, c.b)), c.sign) << c.a << " vs " << c.b;
        EXPECT_EQ(Sign(CompareText(c.b, c.a)), -c.sign) << c.b << " vs " << c.a;
    }
    EXPECT_EQ(CompareText("b", "a"), 1);
    EXPECT_EQ(CompareText("abc", "a"), 2);
}

TEST(ContainsText, IsFoldedSubstringAndEmptyNeedleMatchesNothing) {
    EXPECT_TRUE(ContainsText("The Lost Temple", "temple"));
    EXPECT_TRUE(ContainsText("xXBoBXx", "bob"));
    EXPECT_FALSE(ContainsText("gg", "gg wp"));
    EXPECT_FALSE(ContainsText("anything", ""));
    EXPECT_FALSE(ContainsText("", ""));
    EXPECT_FALSE(ContainsText("caf\xC9", "caf\xE9"));
    EXPECT_TRUE(SameText("GG", "gg"));
    EXPECT_FALSE(SameText("gg", "gg "));
}

// Every start and length of needle cut from texts with letters, digits, UTF-8 and bytes that
// occur twice in a row: the answer is that of folding both and looking for the one in the other.
TEST(ContainsText, AgreesWithFoldingBothAndSearching) {
    const std::string_view texts[] = {"aAbBaab", "이영호 Lee이영", "xx\xE9\xE9\xE9y", "11.08b1.08"};
    for (const std::string_view haystack : texts) {
        for (const std::string_view source : texts) {
            for (std::size_t from = 0; from < source.size(); ++from) {
                for (std::size_t length = 1; from + length <= source.size(); ++length) {
                    for (const bool upper : {false, true}) {
                        std::string needle(source.substr(from, length));
                        if (upper) needle = FoldedAscii(needle);
                        const bool expected =
                            FoldedAscii(haystack).find(FoldedAscii(needle)) != std::string::npos;
                        EXPECT_EQ(ContainsText(haystack, needle), expected)
                            << haystack << " / " << needle;
                    }
                }
            }
        }
    }
}


// ASCII is passed over eight bytes at a time, so each sequence is tried at every offset in
// ASCII padding: across the edge of such a word, at the end of the text, cut off there.
TEST(Utf8Validity, JudgesEachSequenceWhereverItStands) {
    struct Case {
        std::string_view bytes;
        bool valid;
    };
    const Case cases[] = {
        {"\xC2\x80", true},               // U+0080, the first of two bytes
        {"\xC3\xA9", true},               // é
        {"\xE0\xA0\x80", true},           // U+0800, the first of three bytes
        {"\xF0\x90\x80\x80", true},       // U+10000, the first of four bytes
        {"\xED\x9F\xBF", true},           // U+D7FF, below the surrogates
        {"\xEE\x80\x80", true},           // U+E000, above them
        {"\xF4\x8F\xBF\xBF", true},       // U+10FFFF
        {"\xF0\x9F\x98\x80", true},       // an emoji
        {"\xC0\xAF", false},              // overlong '/'
        {"\xC1\xBF", false},              // overlong
        {"\xE0\x9F\xBF", false},          // overlong three bytes
        {"\xF0\x8F\xBF\xBF", false},      // overlong four bytes
        {"\xED\xA0\x80", false},          // a surrogate
        {"\xED\xBF\xBF", false},          // the last surrogate
        {"\xF4\x90\x80\x80", false},      // past U+10FFFF
        {"\xF5\x80\x80\x80", false},      // no such lead byte
        {"\x80", false},                  // a continuation byte alone
        {"\xE2\x82", false},              // cut short
        {"\xC5\xF5", false},              // CP949 투
        {"\xE2\x82\xAC\x80", false},      // one continuation byte too many
    };
    for (const Case& c : cases) {
        for (std::size_t before = 0; before <= 17; ++before) {
            for (const std::size_t after : {std::size_t{0}, std::size_t{1}, std::size_t{9}}) {
                const std::string text =
                    std::string(before, 'a') + std::string(c.bytes) + std::string(after, 'z');
                EXPECT_EQ(IsValidUtf8(text), c.valid)
                    << testing::PrintToString(c.bytes) << " after " << before << " bytes";
            }
        }
    }
}

TEST(Utf8Validity, FindsOneBadByteAnywhereInAsciiAndNothingWithout) {
    EXPECT_TRUE(IsValidUtf8(""));
    EXPECT_TRUE(IsValidUtf8(std::string(24, 'x')));
    for (std::size_t at = 0; at < 24; ++at) {
        std::string text(24, 'x');
        text[at] = '\xFF';
        EXPECT_FALSE(IsValidUtf8(text)) << at;
        text[at] = '\x7F';  // the highest ASCII byte is fine
        EXPECT_TRUE(IsValidUtf8(text)) << at;
    }
}

}  // namespace
}  // namespace tallowin
