/*
 * Checks the INI helpers one at a time, with no file involved. ParseIniLine sorts one line into a
 * section, a key or other text and gives its trimmed and unquoted name and value. IniLineSafe and
 * FindIniLineBreak deal with CR and LF inside text that is to be written. The value readers turn
 * text into integers, booleans, colours, dates and times, and fall back to the given default
 * whenever the text does not parse.
 */
#include "catalogue/IniValue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/IniSyntax.h"

namespace tallowin {
namespace {

TEST(IniSyntax, ClassifiesLines) {
    struct Case {
        std::string_view line;
        IniLine::Kind kind;
        std::string_view name;
        std::string_view value;
    };
    // A section runs from the first '[' to the last ']', so "[a]b]" names "a]b", and "[open=1"
    // with no closing bracket reads as a key. Only blanks such as tab, VT and FF are trimmed,
    // while 0x01, 0x1F, 0x7F and 0xA0 stay in names and values. One pair of matching quotes is
    // removed, so "\"\"inner\"\"" keeps its inner pair and mismatched or lone quotes stay as
    // written.
    const Case cases[] = {
        {"[0]", IniLine::kSection, "0", ""},
        {"  [\xA9Settings\xA9]  ", IniLine::kSection, "\xA9Settings\xA9", ""},
        {"[]", IniLine::kSection, "", ""},
        {"[a]b]", IniLine::kSection, "a]b", ""},
        {"[open=1", IniLine::kKey, "[open", "1"},
        {"Key=Value", IniLine::kKey, "Key", "Value"},
        {"  Key  =  Value  ", IniLine::kKey, "Key", "Value"},
        {"\tKey\v=\f Value\t", IniLine::kKey, "Key", "Value"},
        {" \t = \v ", IniLine::kKey, "", ""},
        {"k = \" a \" ", IniLine::kKey, "k", " a "},
        {"\x01k\x1F=\x7Fv\xA0", IniLine::kKey, "\x01k\x1F", "\x7Fv\xA0"},
        {"Path=C:\\a=b", IniLine::kKey, "Path", "C:\\a=b"},
        {"=orphan", IniLine::kKey, "", "orphan"},
        {"Empty=", IniLine::kKey, "Empty", ""},
        {"Q=\"quoted\"", IniLine::kKey, "Q", "quoted"},
        {"Q= 'single' ", IniLine::kKey, "Q", "single"},
        {"Q=\"mixed'", IniLine::kKey, "Q", "\"mixed'"},
        {"Q=\"", IniLine::kKey, "Q", "\""},
        {"Q=\"\"", IniLine::kKey, "Q", ""},
        {"Q=\"\"inner\"\"", IniLine::kKey, "Q", "\"inner\""},
        {"no equals sign", IniLine::kOther, "", ""},
        {"", IniLine::kOther, "", ""},
        {std::string_view("N=a\0b", 5), IniLine::kKey, "N", std::string_view("a\0b", 3)},
    };
    for (const Case& c : cases) {
        const IniLine line = ParseIniLine(c.line);
        EXPECT_EQ(line.kind, c.kind) << c.line;
        EXPECT_EQ(line.name, c.name) << c.line;
        EXPECT_EQ(line.value, c.value) << c.line;
    }
}

TEST(IniSyntax, LineBreaksInWrittenTextBecomeBlanks) {
    // Each CR and each LF becomes its own space, so "\r\n" gives two and the text keeps its
    // length.
    EXPECT_EQ(IniLineSafe("a\r\nb\nc\rd"), "a  b c d");
    EXPECT_EQ(IniLineSafe("plain \xA9 text"), "plain \xA9 text");
    // Bytes that differ from CR or LF only in their high bit, or by one, are kept.
    const std::string lookalikes =
        "\x8A\x8D\x0B\x0C\x09\x0E\xFF\x00 \x8A\x8D\x0B\x0C\x09\x0E\xFF\x00";
    EXPECT_EQ(IniLineSafe(lookalikes), lookalikes);
    // A single break at each of 20 positions proves that no offset is skipped.
    for (std::size_t at = 0; at < 20; ++at) {
        for (char brk : {'\r', '\n'}) {
            std::string text(20, 'x');
            text[at] = brk;
            std::string expected(20, 'x');
            expected[at] = ' ';
            EXPECT_EQ(IniLineSafe(text), expected) << at;
        }
    }
}

// The first CR or LF, wherever it falls in the eight-byte steps of the search, with bytes
// close to CR and LF around it (0x0B and 0x0C differ from LF and CR in their lowest bit).
TEST(IniSyntax, FindsTheFirstLineBreak) {
    // Each break is followed by a byte one bit away from it and then by the other break byte, so a
    // search that matched loosely or returned a later break would fail. Lengths up to 19 cover two
    // whole steps and every tail, and text without a break returns its own length.
    const std::string fillers[] = {"x", "\x0B\x0C\x09\x0E\x8A\x8D\xFF", std::string(1, '\0')};
    for (const std::string& filler : fillers) {
        for (std::size_t size = 0; size < 20; ++size) {
            std::string text;
            while (text.size() < size) text += filler[text.size() % filler.size()];
            EXPECT_EQ(FindIniLineBreak(text), size);
            for (std::size_t at = 0; at < size; ++at) {
                for (const char brk : {'\r', '\n'}) {
                    std::string broken = text;
                    broken[at] = brk;
                    if (at + 1 < size) broken[at + 1] = brk == '\n' ? '\x0B' : '\x0C';
                    if (at + 2 < size) broken[at + 2] = brk == '\n' ? '\r' : '\n';
                    EXPECT_EQ(FindIniLineBreak(broken), at) << size << " " << at;
                }
            }
        }
    }
}

TEST(IniValue, ReadsIntegers) {
    struct Case {
        std::string_view text;
        std::optional<std::int32_t> value;
    };
    // Decimal text must fit in 32 signed bits. Hex after "0x" or "$" may use all 32 bits, so
    // "$FFFFFFFF" reads as -1, and leading zeros do not count against that limit.
    const Case cases[] = {
        {"0", 0},
        {"912", 912},
        {"+7", 7},
        {"-1", -1},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"0x10", 16},
        {"0X1f", 31},
        {"$FFB830", 0xFFB830},
        {"$FFFFFFFF", -1},
        {"0x00000000FF", 255},
        {"$100000000", std::nullopt},
        {"0x", std::nullopt},
        {"$", std::nullopt},
        {"0xG1", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"ten", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"1.5", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseIniInteger(c.text), c.value) << c.text;
    // Text that fails to parse gives the default, here 42.
    EXPECT_EQ(ReadIniInteger("ten", 42), 42);
}

// Any nonzero integer is true. Words are not integers, so "yes" and "true" both give the default.
TEST(IniValue, ReadsBooleansAsIntegers) {
    EXPECT_TRUE(ReadIniBool("1", false));
    EXPECT_TRUE(ReadIniBool("-3", false));
    EXPECT_TRUE(ReadIniBool("$10", false));
    EXPECT_FALSE(ReadIniBool("0", true));
    EXPECT_TRUE(ReadIniBool("yes", true));
    EXPECT_FALSE(ReadIniBool("true", false));
}

TEST(IniValue, ColoursKeepAllTheirBitsThroughWriteAndRead) {
    // The high byte is set in some of these values, so the round trip must keep all 32 bits.
    for (TColor c :
         {TColor{0}, TColor{16758832}, TColor{0xFFFFFF}, TColor{0xFF00000F}, TColor{0xFFFFFFFF}}) {
        EXPECT_EQ(ReadIniColor(IniColor(c), 1), c) << c;
    }
    // Colours are written in decimal, not hex.
    EXPECT_EQ(IniColor(16758832), "16758832");
    EXPECT_EQ(ReadIniColor("nonsense", 5), 5u);
}

TEST(IniValue, WritesIntegersInDecimal) {
    EXPECT_EQ(IniInteger(0), "0");
    EXPECT_EQ(IniInteger(-912), "-912");
    // The writer accepts values above the 32-bit signed range, such as 4294967295.
    EXPECT_EQ(IniInteger(4294967295LL), "4294967295");
}

TEST(IniValue, DatesAndTimesGiveZeroWhenUnreadable) {
    const FormatSettings fs;
    TDateTime expected = 0;
    ASSERT_TRUE(TryEncodeDate(2001, 12, 5, expected));
    // With the default settings the day comes first, so "05/12/01" is 5 December 2001.
    EXPECT_EQ(ReadIniDate("05/12/01", fs, 2026), expected);
    EXPECT_EQ(ReadIniDate("31/02/01", fs, 2026), 0);
    EXPECT_EQ(ReadIniDate("", fs, 2026), 0);
    // Half an hour is 1/48 of a day. An hour of 25 is out of range and gives 0.
    EXPECT_EQ(ReadIniTime("0:30:00", fs), 1.0 / 48);
    EXPECT_EQ(ReadIniTime("25:00:00", fs), 0);
    EXPECT_EQ(ReadIniTime("half past", fs), 0);
}

}  // namespace
}  // namespace tallowin
