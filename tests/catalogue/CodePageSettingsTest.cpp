/*
 * Tests how the chosen legacy code page is stored and read back, and which bytes an edited text
 * field is written as. A choice equal to the locale's default is not stored, and a stored value
 * that names no offered code page reads as the locale default. BytesForEditedText is tested with
 * the Korean converter. Unchanged text keeps its original bytes. An edit goes to the code page
 * only when writing in it is asked for and the result is usable; otherwise it is written as UTF-8,
 * with NotInCodePage set when the code page could not be used.
 */
#include "catalogue/CodePageSettings.h"

#include <gtest/gtest.h>

#include "platform/CodePages.h"

namespace tallowin {
namespace {

TEST(CodePageSetting, IsStoredOnlyWhenItDiffersFromTheLocaleDefault) {
    // Same choice as the default: nothing is stored. A different choice is stored as itself.
    EXPECT_EQ(CodePageToStore(949, 949), std::nullopt);
    EXPECT_EQ(CodePageToStore(1252, 1252), std::nullopt);
    EXPECT_EQ(CodePageToStore(949, 1252), 949);
    EXPECT_EQ(CodePageToStore(1252, 949), 1252);
    // Whatever is stored, or not, reads back as the choice on a machine with the same locale.
    for (const CodePageNumber localeDefault : {CodePageNumber{1252}, CodePageNumber{949}}) {
        for (const CodePageInfo& chosen : kCodePages) {
            EXPECT_EQ(StoredCodePage(CodePageToStore(chosen.Number, localeDefault), localeDefault),
                      chosen.Number);
        }
    }
}

TEST(CodePageSetting, AnythingButAnOfferedCodePageReadsAsTheLocaleDefault) {
    EXPECT_EQ(StoredCodePage(std::nullopt, 949), 949);
    EXPECT_EQ(StoredCodePage(1251, 949), 1251);
    // Zero, negatives, UTF-8 and code pages that are not in kCodePages all fall back to the
    // default, 932 here. 949 shifted by 65536 falls back too, so the check is on the whole value,
    // not its low 16 bits.
    for (const std::int32_t stored : {0, -1, 65001, 437, 1255, 65536 + 949}) {
        EXPECT_EQ(StoredCodePage(stored, 932), 932) << stored;
    }
}

// One edit: the field's stored bytes before editing (original), the text now shown, whether to
// write in the code page, and the expected bytes and flag.
struct EditCase {
    const char* what;
    std::string_view original;
    std::string_view text;
    bool writeInCodePage;
    std::string_view bytes;
    bool notInCodePage;
};

// 투혼 in CP949 is C5 F5 C8 A5; 혖 is C2 81, which is also the UTF-8 of U+0081.
constexpr EditCase kEdits[] = {
    {"unchanged legacy text keeps its bytes", "\xC5\xF5\xC8\xA5", "투혼", false, "\xC5\xF5\xC8\xA5",
     false},
    {"unchanged legacy text keeps its bytes, writing in the code page", "\xC5\xF5\xC8\xA5", "투혼",
     true, "\xC5\xF5\xC8\xA5", false},
    {"unchanged bytes that no code page explains", "\xC5\xF5\xFF", "투\uFFFD", false,
     "\xC5\xF5\xFF", false},
    {"unchanged UTF-8", "투혼", "투혼", true, "투혼", false},
    {"an edit is written as UTF-8 by default", "\xC5\xF5\xC8\xA5", "투혼 2", false, "투혼 2",
     false},
    {"an edit fitting the code page is written in it", "", "투혼 2", true, "\xC5\xF5\xC8\xA5 2",
     false},
    {"a UTF-8 text edited to fit is written in the code page", "투혼", "이영호", true,
     "\xC0\xCC\xBF\xB5\xC8\xA3", false},
    {"ASCII is the same either way", "\xC5\xF5\xC8\xA5", "Fighting Spirit", true, "Fighting Spirit",
     false},
    {"a character beyond the code page: UTF-8", "\xC5\xF5\xC8\xA5", "투혼 😀", true, "투혼 😀", true},
    {"legacy bytes that would read as UTF-8: UTF-8", "", "혖", true, "혖", true},
    {"an emptied field", "\xC5\xF5\xC8\xA5", "", true, "", false},
};

TEST(EditedTexts, KeepTheirBytesOrFollowTheWritingRule) {
    const auto korean = platform::OpenCodePage(949);
    for (const EditCase& c : kEdits) {
        // The original bytes are passed so that an unchanged text can keep them, even bytes the
        // converter cannot read.
        const EditedText result =
            BytesForEditedText(c.text, c.original, c.writeInCodePage, *korean);
        EXPECT_EQ(result.Bytes, c.bytes) << c.what;
        EXPECT_EQ(result.NotInCodePage, c.notInCodePage) << c.what;
    }
}

TEST(EditedTexts, WrittenInEveryCodePageReadBackAsTyped) {
    // One text of each code page, in the order of kCodePages.
    const std::string_view texts[] = {"Café €",   "Łódź", "Москва",   "Ελλάδα",
                                      "İstanbul", "Rīga", "Việt Nam", "日本語",
                                      "中文",     "투혼", "台灣",     "ภาษาไทย"};
    static_assert(std::size(texts) == kCodePages.size());
    for (std::size_t page = 0; page < kCodePages.size(); ++page) {
        const auto converter = platform::OpenCodePage(kCodePages[page].Number);
        for (std::size_t i = 0; i < std::size(texts); ++i) {
            // Each text is written to every page with writing in the code page asked for. A text
            // the page cannot hold falls back to UTF-8, so either way DisplayText must give the
            // text back.
            const EditedText result = BytesForEditedText(texts[i], "", true, *converter);
            EXPECT_EQ(DisplayText(result.Bytes, *converter), texts[i])
                << kCodePages[page].Number << " " << texts[i];
            // On its own page a text must fit, giving bytes that differ from its UTF-8 form.
            if (i == page) {
                EXPECT_FALSE(result.NotInCodePage) << texts[i];
                EXPECT_NE(result.Bytes, texts[i]) << texts[i];
            }
        }
    }
}

}  // namespace
}  // namespace tallowin
