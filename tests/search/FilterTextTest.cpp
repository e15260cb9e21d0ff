/*
 * Checks the text helpers that the filter builds on. FoldCase maps one code point to its simple
 * case fold, and Folded applies that across UTF-8 text. Windows1252ToUtf8 and
 * DecodeUtf8OrWindows1252 turn stored bytes into UTF-8, and ContainsBytes finds one byte string
 * inside another. Expected values come from fixed pairs, from folding each basic-plane code point
 * twice, and from comparing ContainsBytes with std::string::find.
 */
#include "search/FilterText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tallowin {
namespace {

struct FoldPair {
    char32_t from;
    char32_t to;
};

TEST(FilterText, FoldsCaseByTheUnicodeSimpleFolding) {
    // A pair whose two sides are equal is a character the fold must leave unchanged, such as ß and
    // the dotted and dotless i.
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

TEST(FilterText, FoldingTwiceChangesNothing) {
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        // Surrogate code points are no characters on their own, so they are skipped.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        ASSERT_EQ(static_cast<std::uint32_t>(FoldCase(FoldCase(c))),
                  static_cast<std::uint32_t>(FoldCase(c)))
            << std::hex << static_cast<std::uint32_t>(c);
    }
}

TEST(FilterText, FoldsUtf8TextAndKeepsBytesThatAreNotUtf8) {
    EXPECT_EQ(Folded("ÉCLAIR de Génie"), "éclair de génie");
    EXPECT_EQ(Folded("\u212A\u2126 Ⱥ"), "kω ⱥ");  // the byte lengths change both ways
    EXPECT_EQ(Folded("이윤열 VS 홍진호"), "이윤열 vs 홍진호");
    // A byte that cannot start UTF-8 and a lead byte cut off at the end are both copied through,
    // while the ASCII letters around them still fold.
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

TEST(FilterText, ContainsBytesAgreesWithAPlainSearch) {
    // Haystacks of every length up to 70 over a two-letter alphabet, so that near misses abound,
    // with needles of 1 to 20 bytes: every place relative to the 16-byte blocks is met.
    std::uint32_t seed = 17;
    const auto next = [&seed] {
        // Linear congruential step with a fixed seed, so every run tests the same strings; the
        // high 16 bits are returned.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 16;
    };
    for (std::size_t length = 0; length <= 70; ++length) {
        std::string haystack;
        for (std::size_t i = 0; i < length; ++i) haystack += static_cast<char>('a' + next() % 2);
        for (std::size_t k = 1; k <= 20; ++k) {
            for (int round = 0; round < 8; ++round) {
                std::string needle;
                if (round < 4 && k <= length) {
                    // Start drawn from 0 to length - k, so the needle always lies inside the
                    // haystack.
                    needle = haystack.substr(next() % (length - k + 1), k);  // one that is there
                } else {
                    for (std::size_t i = 0; i < k; ++i)
                        needle += static_cast<char>('a' + next() % 2);
                }
                EXPECT_EQ(ContainsBytes(haystack, needle),
                          haystack.find(needle) != std::string::npos)
                    << '"' << needle << "\" in \"" << haystack << '"';
            }
        }
    }
    EXPECT_TRUE(ContainsBytes("abc", ""));
    EXPECT_TRUE(ContainsBytes("", ""));
    EXPECT_FALSE(ContainsBytes("", "a"));
    // Zero bytes count as ordinary bytes inside both string views.
    EXPECT_TRUE(ContainsBytes(std::string_view("x\0y", 3), std::string_view("\0", 1)));
}

}  // namespace
}  // namespace tallowin
