// The decoding tables against iconv, which they are built from (POSIX only).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/CodePages.h"

namespace tallowin::platform {
namespace {

class CodePageTables : public ::testing::TestWithParam<CodePageNumber> {
protected:
    void SetUp() override { ASSERT_TRUE(table) << "no tables for this code page"; }

    std::optional<CodePageTable> table = BuildCodePageTable(GetParam());
    std::unique_ptr<CodePageConverter> iconv = OpenIconvCodePage(GetParam());

    // Stops the test after a few mismatches: one fault in a table would fail thousands.
    void ExpectSameText(std::string_view bytes) {
        std::string expected = "<";
        std::string actual = "<";
        iconv->DecodeAppend(bytes, expected);
        table->DecodeAppend(bytes, actual);
        if (expected == actual) return;
        std::string hex;
        for (const char c : bytes) {
            constexpr char kDigits[] = "0123456789ABCDEF";
            hex += kDigits[static_cast<unsigned char>(c) >> 4];
            hex += kDigits[static_cast<unsigned char>(c) & 0xF];
            hex += ' ';
        }
        ADD_FAILURE() << "bytes " << hex << "read as " << actual << " instead of " << expected;
        ++failures;
    }

    int failures = 0;
    static constexpr int kEnough = 10;
};

TEST_P(CodePageTables, EveryByteAndPairReadsAsIconvReadsIt) {
    for (unsigned first = 0; first < 256 && failures < kEnough; ++first) {
        const char one[] = {static_cast<char>(first)};
        ExpectSameText(std::string_view(one, 1));
        for (unsigned second = 0; second < 256; ++second) {
            const char two[] = {static_cast<char>(first), static_cast<char>(second)};
            ExpectSameText(std::string_view(two, 2));
        }
    }
}

// Longer texts show whether a character is read the same wherever it stands: after a cut-off
// or undefined one, before a tone mark, as the last bytes of the text.
TEST_P(CodePageTables, RandomTextsReadAsIconvReadsThem) {
    std::mt19937 random(GetParam());
    for (int round = 0; round < 20000 && failures < kEnough; ++round) {
        std::string bytes(1 + random() % 12, '\0');
        for (char& c : bytes) {
            // Half ASCII in some texts, so that letters meet tone marks in Vietnamese.
            const bool ascii = round % 2 == 0 && random() % 2 == 0;
            c = static_cast<char>(ascii ? 0x20 + random() % 0x60 : random() % 256);
        }
        ExpectSameText(bytes);
    }
}

TEST_P(CodePageTables, TextsAddUpAfterWhatTheOutputHolds) {
    std::string out = "kept";
    table->DecodeAppend("", out);
    EXPECT_EQ(out, "kept");
    std::string expected = "kept";
    iconv->DecodeAppend("\xC5\xF5 ok \x81", expected);
    table->DecodeAppend("\xC5\xF5 ok \x81", out);
    EXPECT_EQ(out, expected);
}

INSTANTIATE_TEST_SUITE_P(Offered, CodePageTables, ::testing::ValuesIn([] {
                             std::vector<CodePageNumber> numbers;
                             for (const CodePageInfo& page : kCodePages) {
                                 numbers.push_back(page.Number);
                             }
                             return numbers;
                         }()),
                         [](const auto& info) { return "CP" + std::to_string(info.param); });

TEST(IconvCodePage, AnUndefinedPairGlibcSkipsStillShowsEachByte) {
    // glibc's CP949 reports A2 E8 only after reading past it; E8 starts no character with "x".
    for (const auto& converter : {OpenCodePage(949), OpenIconvCodePage(949)}) {
        EXPECT_EQ(DisplayText("\xA2\xE8x", *converter), "\uFFFD\uFFFDx");
        EXPECT_EQ(DisplayText("ok\xA2\xE8", *converter), "ok\uFFFD\uFFFD");
    }
}

}  // namespace
}  // namespace tallowin::platform
