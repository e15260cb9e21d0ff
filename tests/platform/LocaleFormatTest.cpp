/*
 * Checks how locale time descriptions become FormatSettings. TranslateLocaleFormats takes
 * LocaleTimeItems in the order the rows show: date format, time format, 12-hour format and the two
 * markers. WindowsLocaleTimeItems turns Windows pictures into those items, and
 * LocaleFormatSettings reads the environment's locale. The kCases table feeds two tests: one
 * checks the settings field by field, the other writes sampled times and one date with them and
 * reads them back.
 */
#include "platform/LocaleFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "support/ScopedEnv.h"

namespace tallowin::platform {
namespace {

using test::ScopedEnv;

// ja_JP's forms, in UTF-8: year, month, day; hour, minute, second; the two markers.
constexpr const char* kJaDate = "%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5";
constexpr const char* kJaTime = "%H\xE6\x99\x82%M\xE5\x88\x86%S\xE7\xA7\x92";
constexpr const char* kJaTimeAmPm = "%p%I\xE6\x99\x82%M\xE5\x88\x86%S\xE7\xA7\x92";
constexpr const char* kJaAm = "\xE5\x8D\x88\xE5\x89\x8D";
constexpr const char* kJaPm = "\xE5\x8D\x88\xE5\xBE\x8C";

// One row holds the locale items given, followed by the date separator, long time format, time
// separator and markers the settings must hold.
struct Case {
    const char* name;
    LocaleTimeItems items;
    char dateSeparator;
    const char* longTimeFormat;
    char timeSeparator;
    const char* am;
    const char* pm;
};

// The first eight are the forms glibc's locales give; the rest probe the edges.
// clang-format off
const Case kCases[] = {
    {"en_US", {"%m/%d/%Y", "%r", "%I:%M:%S %p", "AM", "PM"}, '/', "hh:nn:ss AMPM", ':', "AM", "PM"},
    {"de_DE", {"%d.%m.%Y", "%T", "", "", ""}, '.', "hh:nn:ss", ':', "AM", "PM"},
    {"en_GB", {"%d/%m/%y", "%T", "%l:%M:%S %P %Z", "am", "pm"}, '/', "hh:nn:ss", ':', "am", "pm"},
    {"fi_FI", {"%d.%m.%Y", "%H.%M.%S", "", "", ""}, '.', "hh:nn:ss", '.', "AM", "PM"},
    {"ja_JP", {kJaDate, kJaTime, kJaTimeAmPm, kJaAm, kJaPm}, '/', "hh:nn:ss", ':', kJaAm, kJaPm},
    {"sq_AL", {"%-d.%-m.%y", "%I:%M:%S.%p %Z", "%I:%M:%S.%p %Z", "PD", "MD"},
     '.', "hh:nn:ss AMPM", ':', "PD", "MD"},
    {"en_IN", {"%d/%m/%y", "%I:%M:%S %p %Z", "%I:%M:%S %p %Z", "AM", "PM"},
     '/', "hh:nn:ss AMPM", ':', "AM", "PM"},
    {"C", {"%m/%d/%y", "%H:%M:%S", "%I:%M:%S %p", "AM", "PM"}, '/', "hh:nn:ss", ':', "AM", "PM"},
    {"marker first, no gap", {"%F", kJaTimeAmPm, "", "AM", "PM"},
     '-', "AMPMhh:nn:ss", ':', "AM", "PM"},
    {"marker first, gap", {"%D", "%p %-I:%M:%S", "", " a.m. ", " p.m."},
     '/', "AMPM h:nn:ss", ':', "a.m.", "p.m."},
    {"unpadded 12-hour", {"%e-%m-%Y", "%l:%M:%S %P", "", "am", "pm"},
     '-', "h:nn:ss AMPM", ':', "am", "pm"},
    {"no seconds, unpadded", {"%Y-%m-%d", "%k:%M", "", "", ""}, '-', "h:nn:ss", ':', "AM", "PM"},
    {"forced padding", {"%d/%m/%Y", "%0k:%M:%S", "", "", ""}, '/', "hh:nn:ss", ':', "AM", "PM"},
    {"12-hour without a marker", {"%d %b %Y", "%I:%M:%S", "", "", ""},
     '/', "hh:nn:ss AMPM", ':', "AM", "PM"},
    {"%r with nothing behind it", {"%x", "%r", "", "AM", "PM"},
     '/', "hh:nn:ss AMPM", ':', "AM", "PM"},
    {"%r standing for itself", {"", "%r", "%r", "AM", "PM"}, '/', "hh:nn:ss AMPM", ':', "AM", "PM"},
    {"markers that cannot be told apart", {"%d|%m|%y", "%r", "%I:%M:%S %p", "x", "X"},
     '|', "hh:nn:ss AMPM", ':', "AM", "PM"},
    {"blank and letter separators", {"%dd%m%y", "%H %M %S", "", "", ""},
     '/', "hh:nn:ss", ':', "AM", "PM"},
    {"no hour at all", {"", "", "", "", ""}, '/', "h:nn:ss", ':', "AM", "PM"},
};
// clang-format on

TEST(TranslateLocaleFormats, GivesSettingsThatWriteReadableTexts) {
    for (const Case& c : kCases) {
        // Only the separators, the long time format and the markers follow the locale; both date
        // formats come out the same for every row.
        const FormatSettings fs = TranslateLocaleFormats(c.items);
        // In "%d %b %Y" a blank sits between the fields and in "%dd%m%y" a letter does; neither
        // counts as a separator, so '/' is used. %F gives '-', and %x, which shows no separator,
        // gives '/'.
        EXPECT_EQ(fs.DateSeparator, c.dateSeparator) << c.name;
        // An unpadded hour gives h and a padded one hh, and a 12-hour form adds AMPM even with no
        // marker in it. %r is read through the 12-hour item, or as a 12-hour form when that item
        // is empty or itself %r. A format without seconds still gets ss.
        EXPECT_EQ(fs.LongTimeFormat, c.longTimeFormat) << c.name;
        EXPECT_EQ(fs.TimeSeparator, c.timeSeparator) << c.name;
        // Markers are trimmed, so " a.m. " becomes "a.m.". Empty markers, and x and X, which
        // differ only in case, fall back to AM and PM.
        EXPECT_EQ(fs.TimeAMString, c.am) << c.name;
        EXPECT_EQ(fs.TimePMString, c.pm) << c.name;
        EXPECT_EQ(fs.ShortDateFormat, "dd/MM/yy") << c.name;
        EXPECT_EQ(fs.LongDateFormat, "dddd dd MMMM yyyy") << c.name;
    }
}

TEST(TranslateLocaleFormats, WhatTheSettingsWriteReadsBack) {
    for (const Case& c : kCases) {
        const FormatSettings fs = TranslateLocaleFormats(c.items);
        // Steps of 37 seconds give 2336 times spread over every hour and many minute and second
        // values; each must survive writing and reading with the row's settings.
        for (int second = 0; second < 86'400; second += 37) {
            TDateTime value = 0;
            // The hour, minute and second come from the running count: second 3700 becomes 1, 1,
            // 40.
            ASSERT_TRUE(TryEncodeTime(second / 3600, second / 60 % 60, second % 60, 0, value));
            const std::string text = TimeToStr(value, fs);
            // Starting at -1 means a call that reports success without writing a value cannot
            // pass.
            TDateTime back = -1;
            ASSERT_TRUE(TryStrToTime(text, back, fs)) << c.name << ": " << text;
            ASSERT_EQ(back, value) << c.name << ": " << text;
        }
        const TDateTime day = 37'230;  // 5 December 2001
        TDateTime back = -1;
        // ShortDateFormat writes a two-digit year, so day 37230 only comes back if the reader,
        // given 2025, maps 01 to 2001.
        ASSERT_TRUE(TryStrToDate(DateToStr(day, fs), back, fs, 2025)) << c.name;
        EXPECT_EQ(back, day) << c.name;
    }
}

// Windows describes a locale by pictures ("h:mm:ss tt"); they come to the same settings.
TEST(WindowsLocaleTimeItems, PicturesOfRealLocalesBecomeTheirSettings) {
    const struct {
        const char* locale;
        const char* date;
        const char* time;
        const char* am;
        const char* pm;
        char dateSeparator, timeSeparator;
        const char* longTime;
        const char* expectedAm;
        const char* expectedPm;
    } cases[] = {
        {"en-US", "M/d/yyyy", "h:mm:ss tt", "AM", "PM", '/', ':', "h:nn:ss AMPM", "AM", "PM"},
        {"de-DE", "dd.MM.yyyy", "HH:mm:ss", "", "", '.', ':', "hh:nn:ss", "AM", "PM"},
        {"fi-FI", "d.M.yyyy", "H.mm.ss", "ap.", "ip.", '.', '.', "h:nn:ss", "ap.", "ip."},
        {"ko-KR", "yyyy-MM-dd", "tt h:mm:ss", "\xEC\x98\xA4\xEC\xA0\x84",
         "\xEC\x98\xA4\xED\x9B\x84", '-', ':', "AMPM h:nn:ss", "\xEC\x98\xA4\xEC\xA0\x84",
         "\xEC\x98\xA4\xED\x9B\x84"},
        {"quoted text", "d' de 'MMMM' de 'yyyy", "HH'h'mm'%'ss", "", "", '/', ':', "hh:nn:ss", "AM",
         "PM"},
    };
    // Windows pictures map onto the same settings: h or H gives an unpadded hour, HH a padded one,
    // and tt gives the marker and its position. fi-FI's "H.mm.ss" makes '.' the time separator.
    // Text in single quotes is skipped, so the last row falls back to '/' and ':'.
    for (const auto& c : cases) {
        const FormatSettings fs =
            TranslateLocaleFormats(WindowsLocaleTimeItems(c.date, c.time, c.am, c.pm));
        EXPECT_EQ(fs.DateSeparator, c.dateSeparator) << c.locale;
        EXPECT_EQ(fs.TimeSeparator, c.timeSeparator) << c.locale;
        EXPECT_EQ(fs.LongTimeFormat, c.longTime) << c.locale;
        EXPECT_EQ(fs.TimeAMString, c.expectedAm) << c.locale;
        EXPECT_EQ(fs.TimePMString, c.expectedPm) << c.locale;
    }
}

#ifndef _WIN32  // Windows takes the locale from its settings, not the environment
TEST(LocaleFormatSettings, ReadsTheEnvironmentsLocaleAndLeavesTheProcessLocaleAlone) {
    // The process's LC_TIME is noted first, because reading the environment's locale must not
    // change it.
    const std::string before = std::setlocale(LC_TIME, nullptr);
    for (const char* locale : {"C", "no_SUCH.locale"}) {  // an unknown one falls back to C
        ScopedEnv all("LC_ALL", locale);
        const FormatSettings fs = LocaleFormatSettings();
        EXPECT_EQ(fs.DateSeparator, '/') << locale;
        EXPECT_EQ(fs.TimeSeparator, ':') << locale;
        // The C locale, used directly or as a fallback, gives a padded 24-hour form with no
        // marker.
        EXPECT_EQ(fs.LongTimeFormat, "hh:nn:ss") << locale;
        EXPECT_EQ(fs.TimeAMString, "AM") << locale;
        EXPECT_EQ(fs.TimePMString, "PM") << locale;
    }
    EXPECT_EQ(std::setlocale(LC_TIME, nullptr), before);
}
#endif

}  // namespace
}  // namespace tallowin::platform
