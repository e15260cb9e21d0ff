/*
 * Tests the date and time helpers: a day serial counted from 30 December 1899 with the time as a
 * fraction of a day, decoding rounded to milliseconds, and formatting and parsing under
 * FormatSettings. Parsing is checked for the two-digit year window around a given current year,
 * field order taken from ShortDateFormat, AM and PM markers, separators from other desktops, and a
 * result left untouched on failure. Two exhaustive loops check that every formatted date and time
 * parses back exactly. A fixture saves and restores the process-wide settings around the test of
 * default arguments.
 */
#include "catalogue/DateTime.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>

namespace tallowin {
namespace {

// Default FormatSettings, which these tests use as the 24-hour clock.
FormatSettings TwentyFourHour() { return FormatSettings{}; }

FormatSettings TwelveHour() {
    FormatSettings fs;
    fs.LongTimeFormat = "h:nn:ss AMPM";
    return fs;
}

// Encodes a date that is known to be valid, for use in expectations. The -1e9 start shows up in a
// comparison if encoding fails.
TDateTime Date(int y, int m, int d) {
    TDateTime v = -1e9;
    EXPECT_TRUE(TryEncodeDate(y, m, d, v)) << y << '-' << m << '-' << d;
    return v;
}

TDateTime Time(int h, int n, int s) {
    TDateTime v = -1e9;
    EXPECT_TRUE(TryEncodeTime(h, n, s, 0, v)) << h << ':' << n << ':' << s;
    return v;
}

TEST(EncodeDate, CountsDaysFrom30December1899AndDecodesBack) {
    struct Case {
        int y, m, d;
        double serial;
    } cases[] = {
        {1899, 12, 30, 0},    {1899, 12, 29, -1},   {1900, 1, 1, 2},    {1970, 1, 1, 25569},
        {2000, 2, 29, 36585}, {2001, 12, 5, 37230}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
    };
    // 1 January 1900 is 2, because 30 and 31 December 1899 come first; 1970-01-01 is 25569.
    for (const auto& c : cases) {
        TDateTime v = 0;
        ASSERT_TRUE(TryEncodeDate(c.y, c.m, c.d, v));
        EXPECT_EQ(v, c.serial);
        int y = 0, m = 0, d = 0;
        // A time of day does not move the date; before 1899 it is counted away from zero.
        DecodeDate(v < 0 ? v - 0.75 : v + 0.75, y, m, d);
        // Compared as one yyyymmdd number, so a failure prints the whole date.
        EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d) << c.serial;
    }
}

TEST(EncodeDate, RejectsDatesOutsideTheCalendarAndLeavesTheResultAlone) {
    // 1900 is not a leap year. Year 0, 10000 and negative years are outside 1 to 9999.
    const int cases[][3] = {{2001, 2, 29}, {1900, 2, 29}, {2001, 4, 31}, {2001, 13, 1},
                            {2001, 0, 1},  {2001, 1, 0},  {2001, 1, 32}, {0, 1, 1},
                            {10000, 1, 1}, {-1, 1, 1}};
    for (const auto& c : cases) {
        TDateTime v = 123;
        EXPECT_FALSE(TryEncodeDate(c[0], c[1], c[2], v)) << c[0] << '-' << c[1] << '-' << c[2];
        EXPECT_EQ(v, 123);
    }
}

TEST(EncodeTime, IsAnExactFractionOfTheDay) {
    // Half an hour is 1/48 of a day, exactly, since the test compares with ==.
    EXPECT_EQ(Time(0, 30, 0), 1.0 / 48);
    EXPECT_EQ(Time(12, 0, 0), 0.5);
    EXPECT_EQ(Time(6, 0, 0), 0.25);
    EXPECT_EQ(Time(0, 0, 0), 0.0);

    // Hours run 0 to 23, minutes and seconds 0 to 59, and milliseconds 0 to 999; each bad case
    // breaks one of these ranges.
    const int bad[][4] = {{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000},
                          {-1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, -1}};
    for (const auto& b : bad) {
        TDateTime v = 7;
        EXPECT_FALSE(TryEncodeTime(b[0], b[1], b[2], b[3], v));
        EXPECT_EQ(v, 7);
    }
}

TEST(DecodeTime, RoundsToWholeMillisecondsSoNoSecondReads60) {
    struct Case {
        double value;
        int h, n, s, ms;
    } cases[] = {
        {(59 * 1000 + 999.6) / 86'400'000, 0, 1, 0, 0},  // rounds up into the next minute
        {(59 * 1000 + 999.4) / 86'400'000, 0, 0, 59, 999},
        {1.0 / 48 - 1e-12, 0, 30, 0, 0},
        {1.0 / 48 + 1e-12, 0, 30, 0, 0},
        {37230.75, 18, 0, 0, 0},
        {-1.25, 6, 0, 0, 0},  // before 1899 the fraction still counts forward from midnight
    };
    // 1e-12 of a day is far under half a millisecond, so values on either side of 0:30 round to
    // it.
    for (const auto& c : cases) {
        int h = -1, n = -1, s = -1, ms = -1;
        DecodeTime(c.value, h, n, s, ms);
        EXPECT_EQ((std::array{h, n, s, ms}), (std::array{c.h, c.n, c.s, c.ms})) << c.value;
    }
    int y = 0, m = 0, d = 0;
    // -1.25 is a quarter day beyond -1, which is 29 December 1899. Its date counts away from zero,
    // while its time is 6:00.
    DecodeDate(-1.25, y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 18991229);
}

TEST(DecodeDate, ValuesOutsideTheCalendarDecodeAsZeros) {
    // NaN, infinity, huge values, and one day past each end of years 1 to 9999 (2958465 is the
    // last day and -693593 the first).
    const double cases[] = {std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(),
                            1e300,
                            -1e300,
                            2958466.0,
                            -693594.0};
    for (const double v : cases) {
        int y = -1, m = -1, d = -1, h = -1, n = -1, s = -1, ms = -1;
        DecodeDate(v, y, m, d);
        DecodeTime(v, h, n, s, ms);
        EXPECT_EQ((std::array{y, m, d, h, n, s, ms}), (std::array{0, 0, 0, 0, 0, 0, 0})) << v;
        // The zeros print as 00/00/00.
        EXPECT_EQ(DateToStr(v), "00/00/00") << v;
    }
}

TEST(DateToStr, FollowsTheShortDateFormatAndSeparator) {
    struct Case {
        const char* format;
        char separator;
        double value;
        const char* text;
    } cases[] = {
        {"dd/MM/yy", '/', 37230, "05/12/01"},
        {"dd/MM/yy", '/', 37230.99, "05/12/01"},  // the time of day is not shown
        {"dd/MM/yy", '.', 37230, "05.12.01"},
        {"dd/MM/yy", '/', 36526, "01/01/00"},
        {"dd/MM/yy", '/', 0, "30/12/99"},
        {"d/m/yyyy", '-', 37230, "5-12-2001"},
        {"MM/dd/yyyy", '/', -693593, "01/01/0001"},
        {"yyyy-mm-dd", '/', 37230, "2001-12-05"},  // '-' is literal text here
    };
    // Lower- and upper-case m both read as month in a date format, as the d/m/yyyy and yyyy-mm-dd
    // cases show.
    for (const auto& c : cases) {
        FormatSettings fs;
        fs.ShortDateFormat = c.format;
        fs.DateSeparator = c.separator;
        EXPECT_EQ(DateToStr(c.value, fs), c.text) << c.format << ' ' << c.value;
    }
}

TEST(TimeToStr, FollowsTheLongTimeFormatOnBothClocks) {
    struct Case {
        const char* format;
        double value;
        const char* text;
    } cases[] = {
        {"h:nn:ss", Time(0, 25, 0), "0:25:00"},
        {"hh:nn:ss", Time(0, 25, 0), "00:25:00"},
        {"h:nn:ss", Time(13, 5, 9), "13:05:09"},
        {"h:nn:ss", 37230 + Time(13, 5, 9), "13:05:09"},  // the date part is not shown
        {"H:NN:SS", Time(7, 8, 9), "7:08:09"},
        {"h:nn:ss AMPM", Time(0, 25, 0), "12:25:00 AM"},
        {"h:nn:ss AMPM", Time(11, 59, 59), "11:59:59 AM"},
        {"h:nn:ss AMPM", Time(12, 0, 0), "12:00:00 PM"},
        {"h:nn:ss AMPM", Time(13, 5, 9), "1:05:09 PM"},
        {"hh:nn:ss ampm", Time(23, 59, 59), "11:59:59 PM"},
        {"AMPM h:nn:ss", Time(0, 25, 0), "AM 12:25:00"},
        {"hh:nn:ssAMPM", Time(1, 0, 0), "01:00:00AM"},
    };
    // Case is ignored in format letters. Hours 0 and 12 both show as 12 on a twelve-hour clock,
    // and the marker may stand before or after the time, or touch it.
    for (const auto& c : cases) {
        FormatSettings fs;
        fs.LongTimeFormat = c.format;
        EXPECT_EQ(TimeToStr(c.value, fs), c.text) << c.format;
    }
    FormatSettings dotted = TwelveHour();
    dotted.TimeSeparator = '.';
    // The separator and the PM text come from the settings, not from the format string.
    dotted.TimePMString = "nachm.";
    EXPECT_EQ(TimeToStr(Time(14, 30, 0), dotted), "2.30.00 nachm.");
}

// The current year passed to parsing; it sets the two-digit window.
constexpr int kYear = 2025;

TEST(TryStrToDate, ReadsDayMonthAndYearWithinTheCenturyWindow) {
    struct Case {
        const char* text;
        int y, m, d;
    } cases[] = {
        {"05/12/01", 2001, 12, 5},
        {"5/12/1", 2001, 12, 5},
        {" 05 / 12 / 01 ", 2001, 12, 5},
        {"05/12/01/", 2001, 12, 5},  // one trailing separator is allowed
        {"05/12", kYear, 12, 5},     // no year: this year
        {"05/12/75", 1975, 12, 5},   // 50 years before
        {"05/12/74", 2074, 12, 5},   // 49 years after
        {"05/12/00", 2000, 12, 5},
        {"29/02/00", 2000, 2, 29},
        {"05/12/2001", 2001, 12, 5},  // a longer year is taken as written
        {"05/12/201", 201, 12, 5},
        {"05/12/0074", 74, 12, 5},
        {"31/12/9999", 9999, 12, 31},
    };
    // Two-digit years fall from 50 years before to 49 after the current year: with 2025, 75 means
    // 1975 and 74 means 2074. Longer years such as 201 and 0074 are taken literally.
    const FormatSettings fs;
    for (const auto& c : cases) {
        TDateTime v = -1;
        ASSERT_TRUE(TryStrToDate(c.text, v, fs, kYear)) << c.text;
        EXPECT_EQ(v, Date(c.y, c.m, c.d)) << c.text;
    }
}

TEST(TryStrToDate, WindowMovesWithTheCurrentYear) {
    const FormatSettings fs;
    TDateTime v = 0;
    // With 2060 the window is 2010 to 2109, so 09 is 2109 and 10 is 2010.
    ASSERT_TRUE(TryStrToDate("01/01/09", v, fs, 2060));
    EXPECT_EQ(v, Date(2109, 1, 1));
    ASSERT_TRUE(TryStrToDate("01/01/10", v, fs, 2060));
    EXPECT_EQ(v, Date(2010, 1, 1));
    // With 2000 the window is 1950 to 2049, so 99 is 1999 and 50 is 1950.
    ASSERT_TRUE(TryStrToDate("01/01/99", v, fs, 2000));
    EXPECT_EQ(v, Date(1999, 1, 1));
    ASSERT_TRUE(TryStrToDate("01/01/50", v, fs, 2000));
    EXPECT_EQ(v, Date(1950, 1, 1));
}

TEST(TryStrToDate, RejectsInvalidTextAndLeavesTheResultAlone) {
    // Failures include a bad day or month, year 0 or past 9999, fewer than two fields, a time
    // separator, stray characters, a sign, an empty field, and two trailing separators.
    const char* cases[] = {"31/02/01",    "29/02/01",  "05/13/01", "00/12/01",  "05/12/0000",
                           "05/12/10000", "",          "05",       "05/",       "05/12/",
                           "05:12:01",    "05/12/01x", "-5/12/01", "05//12/01", "05/12/01//",
                           "a5/12/01",    "05/12/01 1"};
    const FormatSettings fs;
    for (const char* text : cases) {
        TDateTime v = 42;
        EXPECT_FALSE(TryStrToDate(text, v, fs, kYear)) << '"' << text << '"';
        EXPECT_EQ(v, 42) << text;
    }
}

TEST(TryStrToDate, TakesTheFieldOrderFromTheShortDateFormat) {
    struct Case {
        const char* format;
        char separator;
        const char* text;
    } cases[] = {
        {"MM/dd/yy", '/', "12/05/01"},     {"M/d/yyyy", '/', "12/5/2001"},
        {"yyyy-MM-dd", '-', "2001-12-05"}, {"yy/MM/dd", '/', "01/12/05"},
        {"dd.MM.yy", '.', "05.12.01"},
    };
    for (const auto& c : cases) {
        FormatSettings fs;
        fs.ShortDateFormat = c.format;
        fs.DateSeparator = c.separator;
        TDateTime v = 0;
        ASSERT_TRUE(TryStrToDate(c.text, v, fs, kYear)) << c.format;
        EXPECT_EQ(v, Date(2001, 12, 5)) << c.format;
    }
}

TEST(TryStrToDate, EveryDateWrittenReadsBackUnchanged) {
    for (const char separator : {'/', '.', '-'}) {
        FormatSettings fs;
        fs.DateSeparator = separator;
        // The whole two-digit window around kYear, plus a time of day that must be dropped.
        for (TDateTime day = Date(1975, 1, 1); day <= Date(2074, 12, 31); day += 1) {
            const std::string text = DateToStr(day + 0.5, fs);
            TDateTime back = -1;
            // ASSERT stops at the first failure instead of reporting one per day.
            ASSERT_TRUE(TryStrToDate(text, back, fs, kYear)) << text;
            ASSERT_EQ(back, day) << text;
        }
    }
}

TEST(TryStrToTime, ReadsHourMinutesSecondsAndMarkers) {
    struct Case {
        const char* text;
        int h, n, s;
    } cases[] = {
        {"0:30:00", 0, 30, 0},       {"00:30:00", 0, 30, 0},
        {"0:30", 0, 30, 0},          {"7", 7, 0, 0},
        {" 1 : 02 : 03 ", 1, 2, 3},  {"23:59:59", 23, 59, 59},
        {"12:25:00 AM", 0, 25, 0},   {"12:25:00 pm", 12, 25, 0},
        {"AM 12:25:00", 0, 25, 0},   {"pm 1:00", 13, 0, 0},
        {"11:59:59 PM", 23, 59, 59}, {"12 AM", 0, 0, 0},
        {"12:25:00AM", 0, 25, 0},    {"1 pM", 13, 0, 0},
    };
    // The same texts must parse under both clocks, so markers are read whatever the format says.
    for (const FormatSettings& fs : {TwentyFourHour(), TwelveHour()}) {
        for (const auto& c : cases) {
            TDateTime v = -1;
            ASSERT_TRUE(TryStrToTime(c.text, v, fs)) << c.text;
            EXPECT_EQ(v, Time(c.h, c.n, c.s)) << c.text;
        }
    }
    // Parsing 0:30 gives exactly 1/48, the same value TryEncodeTime produces.
    TDateTime half = 0;
    ASSERT_TRUE(TryStrToTime("0:30:00", half, TwentyFourHour()));
    EXPECT_EQ(half, 1.0 / 48);
}

TEST(TryStrToTime, RejectsInvalidTextAndLeavesTheResultAlone) {
    // Among the failures: AM with hour 0, PM with hour 13, a marker at both ends, a fourth field,
    // fractional seconds and a five-digit hour.
    const char* cases[] = {
        "",           "AM",    "0:30:00 AM", "13:00 PM",   "24:00:00",  "0:60:00",
        "0:30:60",    "0:30:", "0::00",      "1:00:00 XM", "1:00:00.5", "AM 1:00 PM",
        "1:00:00:00", "-1:00", "1-00-00",    "10000"};
    for (const FormatSettings& fs : {TwentyFourHour(), TwelveHour()}) {
        for (const char* text : cases) {
            TDateTime v = 42;
            EXPECT_FALSE(TryStrToTime(text, v, fs)) << '"' << text << '"';
            EXPECT_EQ(v, 42) << text;
        }
    }
}

TEST(TryStrToTime, AcceptsTheUsersMarkersBesideAmAndPm) {
    // Custom markers match without regard to case, and plain AM and PM still work beside them.
    FormatSettings fs = TwelveHour();
    fs.TimeAMString = "vorm.";
    fs.TimePMString = "NACHM.";
    fs.TimeSeparator = '.';
    struct Case {
        const char* text;
        int h;
    } cases[] = {{"12.00.00 vorm.", 0},
                 {"VORM. 1.00", 1},
                 {"1.00 nachm.", 13},
                 {"1.00 PM", 13},
                 {"am 12", 0}};
    for (const auto& c : cases) {
        TDateTime v = -1;
        ASSERT_TRUE(TryStrToTime(c.text, v, fs)) << c.text;
        EXPECT_EQ(v, Time(c.h, 0, 0)) << c.text;
    }
}

// A catalogue keeps the separators of the desktop that wrote it. Whatever the settings' own
// separator, "/", "." and "-" read as a date's and ":" and "." as a time's, in the format's
// order of fields; nothing else does.
TEST(TryStrToDate, ReadsTheSeparatorsOfOtherDesktopsInTheFormatsOrder) {
    struct Case {
        const char* format;
        char separator;
        const char* text;
        bool valid;
    } cases[] = {
        {"dd/MM/yy", '/', "05.12.01", true},   {"dd/MM/yy", '/', "05-12-01", true},
        {"dd/MM/yy", '.', "05/12/01", true},   {"dd/MM/yy", '.', "05-12-2001", true},
        {"dd/MM/yy", '-', "05/12.01", true},   {"MM/dd/yy", '.', "12/05/01", true},
        {"yyyy-MM-dd", '/', "2001.12.05", true}, {"dd/MM/yy", '.', "05:12:01", false},
        {"dd/MM/yy", '.', "05 12 01", false},  {"dd/MM/yy", '/', "05,12,01", false},
    };
    for (const auto& c : cases) {
        FormatSettings fs;
        fs.ShortDateFormat = c.format;
        fs.DateSeparator = c.separator;
        TDateTime v = 0;
        // ASSERT_EQ on the result, so an unexpected accept or reject stops the case before the
        // value check.
        ASSERT_EQ(TryStrToDate(c.text, v, fs, kYear), c.valid) << c.format << ' ' << c.text;
        if (c.valid) {
            EXPECT_EQ(v, Date(2001, 12, 5)) << c.format << ' ' << c.text;
        }
    }
}

// Colon and dot are accepted whatever the settings' separator, even mixed in one text; dash and
// slash are not.
TEST(TryStrToTime, ReadsTheSeparatorsOfOtherDesktops) {
    FormatSettings dotted = TwelveHour();
    dotted.TimeSeparator = '.';
    for (const FormatSettings& fs : {TwentyFourHour(), TwelveHour(), dotted}) {
        for (const char* text : {"13:05:09", "13.05.09", "13.05:09", "1:05:09 PM", "1.05.09 PM"}) {
            TDateTime v = 0;
            ASSERT_TRUE(TryStrToTime(text, v, fs)) << text;
            EXPECT_EQ(v, Time(13, 5, 9)) << text;
        }
        TDateTime v = 42;
        EXPECT_FALSE(TryStrToTime("13-05-09", v, fs));
        EXPECT_FALSE(TryStrToTime("13/05/09", v, fs));
        EXPECT_EQ(v, 42);
    }
}

TEST(TryStrToTime, EveryTimeWrittenReadsBackUnchanged) {
    FormatSettings dotted = TwelveHour();
    dotted.TimeSeparator = '.';
    dotted.TimeAMString = "a.m.";
    dotted.TimePMString = "p.m.";
    FormatSettings before = TwelveHour();
    // The marker comes before the time, so reading back must handle both orders.
    before.LongTimeFormat = "AMPM hh:nn:ss";
    for (const FormatSettings& fs : {TwentyFourHour(), TwelveHour(), dotted, before}) {
        // Every second of the day under each of four settings: 345,600 round trips.
        for (int second = 0; second < 86'400; ++second) {
            const TDateTime value = Time(second / 3600, second / 60 % 60, second % 60);
            const std::string text = TimeToStr(value, fs);
            TDateTime back = -1;
            ASSERT_TRUE(TryStrToTime(text, back, fs)) << text << " under " << fs.LongTimeFormat;
            ASSERT_EQ(back, value) << text << " under " << fs.LongTimeFormat;
        }
    }
}

// Captures the process-wide settings when the fixture is built and puts them back in TearDown, so
// that SetFormatSettings in a test does not carry into later tests.
class ProcessSettings : public ::testing::Test {
protected:
    void TearDown() override { SetFormatSettings(saved_); }

private:
    FormatSettings saved_ = CurrentFormatSettings();
};

TEST_F(ProcessSettings, DefaultArgumentsUseTheSettingsInForce) {
    FormatSettings fs = TwelveHour();
    fs.DateSeparator = '.';
    fs.ShortDateFormat = "MM/dd/yy";
    // CurrentYear supplies the year for a date written without one, 2031 here.
    fs.CurrentYear = 2031;
    SetFormatSettings(fs);
    EXPECT_EQ(TimeToStr(Time(0, 25, 0)), "12:25:00 AM");
    // 37230 is 5 December 2001, printed month first with dots.
    EXPECT_EQ(DateToStr(37230), "12.05.01");
    TDateTime v = 0;
    ASSERT_TRUE(TryStrToDate("12.05", v));
    EXPECT_EQ(v, Date(2031, 12, 5));
    // 13 is no month, so with the month first this fails.
    EXPECT_FALSE(TryStrToDate("13.05.01", v));  // month first
}

}  // namespace
}  // namespace tallowin
