#include "view/QtText.h"

#include <gtest/gtest.h>

namespace tallowin {
namespace {

TEST(QtText, Utf8IsShownAsUtf8) {
    EXPECT_EQ(ToQString("\xEC\xA0\x9C" "3"), QString::fromUtf8("\xEC\xA0\x9C" "3"));
    EXPECT_EQ(ToQString("plain"), QStringLiteral("plain"));
}

TEST(QtText, OtherBytesAreShownAsWindows1252) {
    // 0xA9 alone is not UTF-8: it is the copyright sign of the settings section names.
    EXPECT_EQ(ToQString("\xA9Settings\xA9"), QStringLiteral("\u00A9Settings\u00A9"));
    EXPECT_EQ(ToQString("\x80 \x9F \x81"), QStringLiteral("\u20AC \u0178 \u0081"));
    // Overlong and truncated sequences are not UTF-8.
    EXPECT_EQ(ToQString("\xC0\xAF"), QStringLiteral("\u00C0\u00AF"));
    EXPECT_EQ(ToQString("ab\xE2\x82"), QStringLiteral("ab\u00E2\u201A"));
}

TEST(QtText, UneditedTextKeepsItsOriginalBytes) {
    const std::string legacy = "Gr\xFC\xDF" "e";  // Windows-1252 from an old catalogue
    EXPECT_EQ(FromQString(ToQString(legacy), legacy), legacy);
    EXPECT_EQ(FromQString(QStringLiteral("Gr\u00FC\u00DF"), legacy), "Gr\xC3\xBC\xC3\x9F");
    EXPECT_EQ(FromQString(QStringLiteral("\u00E9")), "\xC3\xA9");
}

}  // namespace
}  // namespace tallowin
