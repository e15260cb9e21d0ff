#pragma once

#include <string>
#include <string_view>

#include "catalogue/DateTime.h"

namespace tallowin::platform {

// The items of the user's LC_TIME locale that the settings are made from, as nl_langinfo
// gives them (strftime forms).
struct LocaleTimeItems {
    std::string DateFormat;      // D_FMT
    std::string TimeFormat;      // T_FMT
    std::string TimeFormatAmPm;  // T_FMT_AMPM, what "%r" stands for
    std::string AmString;        // AM_STR
    std::string PmString;        // PM_STR
};

// The settings for these items. Whatever the locale says, the result writes times and dates
// that the readers take back: one punctuation byte as each separator (else ':' and '/'), the
// hour, two-digit minutes and seconds, and a marker before or after on a 12-hour clock, whose
// strings are non-empty and differ (else "AM" and "PM"). The date formats stay the program's.
FormatSettings TranslateLocaleFormats(const LocaleTimeItems& items);

// The items of a Windows locale, from its pictures (GetLocaleInfoEx: LOCALE_SSHORTDATE
// "dd/MM/yyyy", LOCALE_STIMEFORMAT "h:mm:ss tt", quoted text literal) and its markers
// (LOCALE_S1159, LOCALE_S2359), in the strftime forms TranslateLocaleFormats reads.
LocaleTimeItems WindowsLocaleTimeItems(std::string_view shortDatePicture,
                                       std::string_view timePicture, std::string_view am,
                                       std::string_view pm);

// The settings of the user's locale (LC_ALL, LC_TIME, LANG), read without changing the
// process's own locale; the "C" locale's when the user's cannot be loaded.
FormatSettings LocaleFormatSettings();

}  // namespace tallowin::platform
