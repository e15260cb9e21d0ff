#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "catalogue/ReplayEntry.h"

namespace tallowin {

// The process-wide settings through which dates and times become text and are read back.
// The list, Replays.dat and entry files all use them, so a value written reads back unchanged.
struct FormatSettings {
    // Tokens: d dd (day), m mm / M MM (month), yy yyyy (year); '/' stands for DateSeparator.
    std::string ShortDateFormat = "dd/MM/yy";
    std::string LongDateFormat = "dddd dd MMMM yyyy";
    char DateSeparator = '/';
    char TimeSeparator = ':';
    // Tokens: h hh (hour), n nn (minutes), s ss (seconds), "AMPM" (marker; its presence makes
    // the clock a 12-hour one); ':' stands for TimeSeparator.
    std::string LongTimeFormat = "h:nn:ss";
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    // The year two-digit years are placed around (50 years before it, 49 after), and the year of
    // a date typed without one. The program sets the local year at start-up; settings made
    // without a clock read every date the same on any day.
    int CurrentYear = 2000;
};

const FormatSettings& CurrentFormatSettings();
void SetFormatSettings(const FormatSettings& settings);

// Years 1 to 9999 of the Gregorian calendar; false (and `out` untouched) for any other date.
bool TryEncodeDate(int year, int month, int day, TDateTime& out);
// 0..23, 0..59, 0..59, 0..999; the result is the whole count of milliseconds divided by the
// milliseconds of a day, so 0:30:00 is exactly 1/48.
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& out);
// Both decode through the value rounded to whole milliseconds, so a time never reads as 60
// seconds. A value outside years 1 to 9999 (or not a number) decodes as all zeros.
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond);

// The date part in the short date format ("05/12/01").
std::string DateToStr(TDateTime value, const FormatSettings& fs = CurrentFormatSettings());
// The time of day part in the long time format ("0:30:00", or "12:30:00 AM").
std::string TimeToStr(TDateTime value, const FormatSettings& fs = CurrentFormatSettings());
// The same texts appended to `out`, for writers of many values.
void AppendDateToStr(std::string& out, TDateTime value, const FormatSettings& fs);
void AppendTimeToStr(std::string& out, TDateTime value, const FormatSettings& fs);

// Reads a date: day, month, year (in the short date format's order) joined by the date
// separator or any of '/', '.' and '-', the year optional (then `currentYear`); a one- or
// two-digit year lies within 50 years before and 49 after `currentYear`. False when invalid.
bool TryStrToDate(std::string_view text, TDateTime& out, const FormatSettings& fs, int currentYear);
// The same around the settings' year.
bool TryStrToDate(std::string_view text, TDateTime& out,
                  const FormatSettings& fs = CurrentFormatSettings());

// Reads a time of day: hour, optional minutes and seconds joined by the time separator, ':' or
// '.', an AM/PM marker before or after (which requires an hour from 1 to 12). False when
// invalid.
bool TryStrToTime(std::string_view text, TDateTime& out,
                  const FormatSettings& fs = CurrentFormatSettings());

// A broken-down calendar time (as localtime gives it) as a date-time; 0 outside years 1 to
// 9999. A leap second is held at :59, which a time of day can hold.
TDateTime CalendarToDateTime(const std::tm& calendar);

}  // namespace tallowin
