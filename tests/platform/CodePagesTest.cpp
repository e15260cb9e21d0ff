#include "platform/CodePages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "catalogue/Text.h"
#include "support/ScopedEnv.h"

namespace tallowin::platform {
namespace {

using test::ScopedEnv;

std::string Decode(CodePageNumber number, std::string_view bytes) {
    std::string out;
    OpenCodePage(number)->DecodeAppend(bytes, out);
    return out;
}

// A text of each code page with the bytes Windows writes for it.
struct Sample {
    CodePageNumber page;
    std::string_view bytes;
    std::string_view text;
};

constexpr Sample kSamples[] = {
    {1252, "Caf\xE9 M\xFCller \x80", "Café Müller €"},
    {1250, "\xA3\xF3\x64\x9F \xAF\xF3\xB3\xE6", "Łódź Żółć"},
    {1251, "\xCF\xF0\xE8\xE2\xE5\xF2, \xCC\xEE\xF1\xEA\xE2\xE0", "Привет, Москва"},
    {1253, "\xC5\xEB\xEB\xDC\xE4\xE1", "Ελλάδα"},
    {1254, "\xDDstanbul \xF0\xFE", "İstanbul ğş"},
    {1257, "R\xEEga, Lietuvi\xF8", "Rīga, Lietuvių"},
    // A letter and its tone mark are two bytes; the text ends in a letter that could still
    // take one.
    {1258, "Vi\xEA\xF2t B\xF5", "Việt Bơ"},
    // ① and ～ are Microsoft's own (plain Shift JIS lacks the first and means 〜 by the second).
    {932, "\x93\xFA\x96\x7B\x8C\xEA \x87\x40\x81\x60", "日本語 ①～"},
    {936, "\xD6\xD0\xCE\xC4", "中文"},
    // 똠 exists only in Microsoft's extension of EUC-KR; its second byte is "c".
    {949, "\xC5\xF5\xC8\xA5 \xC0\xCC\xBF\xB5\xC8\xA3 \x8C\x63", "투혼 이영호 똠"},
    {950, "\xA5\x78\xC6\x57", "台灣"},
    {874, "\xC0\xD2\xC9\xD2\xE4\xB7\xC2", "ภาษาไทย"},
};

TEST(CodePages, EveryOfferedCodePageDecodesAndEncodesItsText) {
    for (const CodePageInfo& info : kCodePages) {
        const auto* sample = std::find_if(std::begin(kSamples), std::end(kSamples),
                                          [&](const Sample& s) { return s.page == info.Number; });
        ASSERT_NE(sample, std::end(kSamples)) << info.Number;
        const auto converter = OpenCodePage(info.Number);
        EXPECT_EQ(converter->Number(), info.Number);
        ASSERT_FALSE(IsValidUtf8(sample->bytes)) << info.Number;
        EXPECT_EQ(DisplayText(sample->bytes, *converter), sample->text) << info.Number;
        EXPECT_EQ(converter->Encode(sample->text), std::optional<std::string>(sample->bytes))
            << info.Number;
        // Plain ASCII is the same in all of them.
        EXPECT_EQ(converter->Encode("Lost Temple 1.08b"), "Lost Temple 1.08b") << info.Number;
    }
}

TEST(CodePages, UnknownNumberConvertsAsWestern) {
    const auto converter = OpenCodePage(65001);
    EXPECT_EQ(converter->Number(), kWesternCodePage);
    EXPECT_EQ(DisplayText("Caf\xE9", *converter), "Café");
}

TEST(CodePages, Utf8StaysAsItIsWhateverTheCodePage) {
    // The UTF-8 bytes of 이영호 mean something else again in CP949.
    const auto korean = OpenCodePage(949);
    EXPECT_EQ(DisplayText("이영호", *korean), "이영호");
    EXPECT_EQ(DisplayText("", *korean), "");
}

TEST(CodePages, BytesTheCodePageDoesNotDefineStillShow) {
    struct Case {
        CodePageNumber page;
        std::string_view bytes;
        std::string_view shown;
    };
    const Case cases[] = {
        {949, "\xC5\xF5\xFF\xC8\xA5", "투\uFFFD혼"},  // a byte that starts no character
        {949, "\xC5\xF5\xC8", "투\uFFFD"},            // a first byte cut off at the end
        {949, "\xC8 a", "\uFFFD a"},                  // a first byte without its second
        {932, "\x93\xFA\xA0\x93 ", "日\uFFFD\uFFFD "},
        {950, "\xA5\x78\xFF", "台\uFFFD"},
        {1253, "\xC5\xAA\xEB", "Ε\uFFFDλ"},  // unassigned, above the C1 range
        {874, "\xC0\xFC", "ภ\uFFFD"},
        {1252, "x\x81y\x9D", "x\u0081y\u009D"},  // unassigned C1 bytes, as Windows shows them
        {1251, "\x98\xCF", "\u0098П"},
        {1258, "B\xF5\x81", "Bơ\u0081"},  // the held-back letter still comes before it
    };
    for (const Case& c : cases) {
        const auto converter = OpenCodePage(c.page);
        EXPECT_EQ(DisplayText(c.bytes, *converter), c.shown) << c.page << " " << c.shown;
    }
}

TEST(CodePages, TextsWithACharacterTheCodePageLacksDoNotEncode) {
    struct Case {
        CodePageNumber page;
        std::string_view text;
    };
    const Case cases[] = {
        {1252, "투혼"},      {1252, "Łódź"},          {1250, "Привет"}, {949, "Grüße 😀"},
        {932, "투혼"},       {874, "€ ok but Ω not"}, {1251, "\u0081"},  // 0x81 is Ѓ here
        {1252, "\u0080"},   // 0x80 is the euro sign, not this control
        {949, "\xC5\xF5"},  // not UTF-8 at all
        {949, "ok\xE2\x82"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OpenCodePage(c.page)->Encode(c.text), std::nullopt) << c.page << " " << c.text;
    }
}

TEST(CodePages, UnassignedC1BytesSurviveARoundTrip) {
    const auto western = OpenCodePage(1252);
    const std::string bytes = "a\x81\x8D\x8F\x90\x9D\x80z";
    EXPECT_EQ(western->Encode(DisplayText(bytes, *western)), bytes);
}

TEST(CodePages, OneConverterServesManyTextsAfterFailures) {
    const auto converter = OpenCodePage(949);
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(Decode(949, "\xC5"), "\uFFFD");
        std::string out = "kept:";
        converter->DecodeAppend("\xC5", out);
        // Nothing of the stump is carried over: F5 C8 is a character of its own.
        converter->DecodeAppend("\xF5\xC8\xA5", out);
        EXPECT_EQ(out, "kept:\uFFFD銃\uFFFD");
        EXPECT_EQ(converter->Encode("😀"), std::nullopt);
        EXPECT_EQ(converter->Encode("투혼"), "\xC5\xF5\xC8\xA5");
    }
    const auto vietnamese = OpenCodePage(1258);
    EXPECT_EQ(vietnamese->Encode("Bơ ☃"), std::nullopt);
    EXPECT_EQ(DisplayText("B\xF5", *vietnamese), "Bơ");
    EXPECT_EQ(vietnamese->Encode("Việt"), "Vi\xEA\xF2t");  // written as letter and tone mark
}

TEST(CodePages, LongTextsGrowTheBuffer) {
    std::string bytes;
    std::string text;
    for (int i = 0; i < 5000; ++i) {
        bytes += "\xC5\xF5\xFF";
        text += "투\uFFFD";
    }
    const auto converter = OpenCodePage(949);
    EXPECT_EQ(DisplayText(bytes, *converter), text);
    std::string many;
    for (int i = 0; i < 5000; ++i) many += "\x80";  // one byte becomes three
    EXPECT_EQ(DisplayText(many, *OpenCodePage(1252)).size(), 15000u);
}

#ifndef _WIN32  // Windows takes the system's ANSI code page instead
TEST(UserCodePage, FollowsTheLocaleVariablesInTheirOrder) {
    struct Case {
        const char* all;
        const char* ctype;
        const char* lang;
        CodePageNumber expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, "ko_KR.UTF-8", 949},
        {nullptr, "ja_JP.UTF-8", "ko_KR.UTF-8", 932},
        {"ru_RU.UTF-8", "ja_JP.UTF-8", "ko_KR.UTF-8", 1251},
        {"", "", "pl_PL.UTF-8", 1250},  // empty variables do not count
        {nullptr, nullptr, nullptr, 1252},
        {"C", nullptr, "ko_KR.UTF-8", 1252},
    };
    for (const Case& c : cases) {
        ScopedEnv all("LC_ALL", c.all);
        ScopedEnv ctype("LC_CTYPE", c.ctype);
        ScopedEnv lang("LANG", c.lang);
        EXPECT_EQ(UserCodePage(), c.expected) << (c.lang ? c.lang : "none");
    }
}
#endif

}  // namespace
}  // namespace tallowin::platform
