#include "catalogue/DateTime.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <vector>

#include "catalogue/Text.h"

namespace tallowin {
namespace {

namespace chr = std::chrono;

constexpr std::int64_t kMsPerDay = 86'400'000;
// Day 0 of TDateTime (30 December 1899) lies this many days before the Unix epoch.
constexpr int kDaysBeforeUnixEpoch = 25'569;
constexpr std::int64_t kFirstDay = -693'593;  // 1 January 0001
constexpr std::int64_t kLastDay = 2'958'465;  // 31 December 9999

FormatSettings& ProcessSettings() {
    static FormatSettings settings;
    return settings;
}

struct Parts {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// Rounds to whole milliseconds first, truncates the day toward zero and takes the time of day
// from the magnitude: -1.25 is 29 December 1899, 6:00. False outside years 1 to 9999.
bool SplitValue(TDateTime value, std::int64_t& day, std::int64_t& msOfDay) {
    // Written so that NaN fails too; the margin keeps the conversion below in range.
    if (!(value > kFirstDay - 1 && value < kLastDay + 1)) return false;
    const auto total = static_cast<std::int64_t>(std::nearbyint(value * kMsPerDay));
    day = total / kMsPerDay;
    msOfDay = (total < 0 ? -total : total) % kMsPerDay;
    return day >= kFirstDay && day <= kLastDay;
}

Parts Decode(TDateTime value) {
    Parts p;
    std::int64_t day = 0;
    std::int64_t ms = 0;
    if (!SplitValue(value, day, ms)) return p;
    const chr::year_month_day ymd{chr::sys_days{chr::days{day - kDaysBeforeUnixEpoch}}};
    p.year = static_cast<int>(ymd.year());
    p.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    p.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    p.hour = static_cast<int>(ms / 3'600'000);
    p.minute = static_cast<int>(ms / 60'000 % 60);
    p.second = static_cast<int>(ms / 1'000 % 60);
    p.millisecond = static_cast<int>(ms % 1'000);
    return p;
}

// `value` is never negative here (the parts of a decoded date); `minDigits` at most 4.
void AppendNumber(std::string& out, int value, int minDigits) {
    char digits[16];
    char* end = digits + sizeof digits;
    char* begin = end;
    do {
        *--begin = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (end - begin < minDigits) *--begin = '0';
    out.append(begin, end);
}

std::size_t RunLength(std::string_view format, std::size_t at) {
    const unsigned char c = FoldAscii(static_cast<unsigned char>(format[at]));
    std::size_t end = at + 1;
    while (end < format.size() && FoldAscii(static_cast<unsigned char>(format[end])) == c) ++end;
    return end - at;
}

bool StartsWithFolded(std::string_view text, std::size_t at, std::string_view upper) {
    return text.size() - at >= upper.size() && SameText(text.substr(at, upper.size()), upper);
}

// One piece of a format: a number (its letter, folded, and its least digits), the AM/PM marker
// ('A'), a separator ('/' or ':', the settings' own) or a byte as it stands (0).
struct FormatToken {
    char kind = 0;
    char byte = 0;
    int digits = 1;
};

struct SplitFormat {
    std::string format;
    bool twelveHour = false;
    std::vector<FormatToken> tokens;
};

// Letters are tokens whatever their case, as the settings' formats were written for Windows.
SplitFormat Split(std::string_view format) {
    SplitFormat split{std::string(format), false, {}};
    for (std::size_t i = 0; i < format.size() && !split.twelveHour; ++i)
        split.twelveHour = StartsWithFolded(format, i, "AMPM");
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        const std::size_t run = RunLength(format, i);
        const char kind = static_cast<char>(FoldAscii(static_cast<unsigned char>(c)));
        switch (kind) {
            case 'Y':
                split.tokens.push_back({kind, c, run <= 2 ? 2 : 4});
                i += run;
                break;
            case 'M':
            case 'D':
            case 'H':
            case 'N':
            case 'S':
                split.tokens.push_back({kind, c, run >= 2 ? 2 : 1});
                i += run;
                break;
            case 'A':
                if (StartsWithFolded(format, i, "AMPM")) {
                    split.tokens.push_back({'A', c, 0});
                    i += 4;
                } else {
                    split.tokens.push_back({0, c, 0});
                    i += 1;
                }
                break;
            case '/':
            case ':':
                split.tokens.push_back({kind, c, 0});
                i += 1;
                break;
            default:
                split.tokens.push_back({0, c, 0});
                i += 1;
                break;
        }
    }
    return split;
}

// The format split once and kept: a save formats a date and a time of every entry, always
// with the same two formats.
const SplitFormat& SplitOnce(std::string_view format) {
    thread_local std::array<SplitFormat, 2> kept;
    thread_local std::size_t replace = 0;
    for (const SplitFormat& split : kept) {
        if (split.format == format && !split.tokens.empty()) return split;
    }
    SplitFormat& slot = kept[replace];
    replace = (replace + 1) % kept.size();
    slot = Split(format);
    return slot;
}

void AppendFormatted(std::string& out, std::string_view format, TDateTime value,
                     const FormatSettings& fs) {
    const Parts p = Decode(value);
    const SplitFormat& split = SplitOnce(format);
    for (const FormatToken& token : split.tokens) {
        switch (token.kind) {
            case 'Y':
                if (token.digits == 2)
                    AppendNumber(out, p.year % 100, 2);
                else
                    AppendNumber(out, p.year, 4);
                break;
            case 'M':
                AppendNumber(out, p.month, token.digits);
                break;
            case 'D':
                AppendNumber(out, p.day, token.digits);
                break;
            case 'H': {
                int hour = p.hour;
                if (split.twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
                AppendNumber(out, hour, token.digits);
                break;
            }
            case 'N':
                AppendNumber(out, p.minute, token.digits);
                break;
            case 'S':
                AppendNumber(out, p.second, token.digits);
                break;
            case 'A':
                out += p.hour < 12 ? fs.TimeAMString : fs.TimePMString;
                break;
            case '/':
                out += fs.DateSeparator;
                break;
            case ':':
                out += fs.TimeSeparator;
                break;
            default:
                out += token.byte;
                break;
        }
    }
}

// Reads what the date and time readers need, without copying: blanks are spaces only.
class Scanner final {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    void SkipBlanks() {
        while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    }

    // Digits stop being taken once the number reaches 1000, so a longer run fails later.
    bool Number(int& value, int& digits) {
        SkipBlanks();
        const std::size_t start = pos_;
        int n = 0;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9' && n < 1000) {
            n = n * 10 + (text_[pos_] - '0');
            ++pos_;
        }
        if (pos_ == start) return false;
        value = n;
        digits = static_cast<int>(pos_ - start);
        return true;
    }

    // `c`, or any byte of `others`.
    bool AnyOf(char c, std::string_view others) {
        SkipBlanks();
        if (pos_ >= text_.size() ||
            (text_[pos_] != c && others.find(text_[pos_]) == std::string_view::npos))
            return false;
        ++pos_;
        return true;
    }

    bool Symbol(std::string_view symbol) {
        if (symbol.empty()) return false;
        SkipBlanks();
        // The first byte settles most tries (each time read looks for its markers).
        if (pos_ == text_.size() || FoldAscii(static_cast<unsigned char>(text_[pos_])) !=
                                        FoldAscii(static_cast<unsigned char>(symbol[0])))
            return false;
        if (!StartsWithFolded(text_, pos_, symbol)) return false;
        pos_ += symbol.size();
        return true;
    }

    bool AtEnd() {
        SkipBlanks();
        return pos_ == text_.size();
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

// The first of the letters d, m and y in the short date format decides.
DateOrder OrderOf(std::string_view format) {
    for (const char c : format) {
        switch (FoldAscii(static_cast<unsigned char>(c))) {
            case 'D':
                return DateOrder::DayMonthYear;
            case 'M':
                return DateOrder::MonthDayYear;
            case 'Y':
                return DateOrder::YearMonthDay;
            default:
                break;
        }
    }
    return DateOrder::MonthDayYear;
}

// A catalogue keeps the separators of the desktop that wrote it: one from an English desktop
// or a Windows machine reads "05/12/01" under a German locale, whose own form is "05.12.01".
// Any of these reads as the separator, so no date is lost; the order of the fields stays the
// format's. Writing keeps the locale's own separator.
constexpr std::string_view kDateSeparators = "/.-";
constexpr std::string_view kTimeSeparators = ":.";

// 0 for AM, 12 for PM, -1 for no marker.
int ScanMarker(Scanner& in, const FormatSettings& fs) {
    if (in.Symbol(fs.TimeAMString) || in.Symbol("AM")) return 0;
    if (in.Symbol(fs.TimePMString) || in.Symbol("PM")) return 12;
    return -1;
}

}  // namespace

const FormatSettings& CurrentFormatSettings() { return ProcessSettings(); }

void SetFormatSettings(const FormatSettings& settings) { ProcessSettings() = settings; }

bool TryEncodeDate(int year, int month, int day, TDateTime& out) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    const chr::year_month_day ymd{chr::year{year}, chr::month{static_cast<unsigned>(month)},
                                  chr::day{static_cast<unsigned>(day)}};
    if (!ymd.ok()) return false;
    out = static_cast<TDateTime>(chr::sys_days{ymd}.time_since_epoch().count() +
                                 kDaysBeforeUnixEpoch);
    return true;
}

bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& out) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        millisecond < 0 || millisecond > 999)
        return false;
    // One division of an exact count: the nearest double to the true fraction of the day.
    const std::int64_t ms = ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
    out = static_cast<double>(ms) / static_cast<double>(kMsPerDay);
    return true;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
    const Parts p = Decode(value);
    year = p.year;
    month = p.month;
    day = p.day;
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond) {
    const Parts p = Decode(value);
    hour = p.hour;
    minute = p.minute;
    second = p.second;
    millisecond = p.millisecond;
}

std::string DateToStr(TDateTime value, const FormatSettings& fs) {
    std::string out;
    AppendDateToStr(out, value, fs);
    return out;
}

std::string TimeToStr(TDateTime value, const FormatSettings& fs) {
    std::string out;
    AppendTimeToStr(out, value, fs);
    return out;
}

void AppendDateToStr(std::string& out, TDateTime value, const FormatSettings& fs) {
    AppendFormatted(out, fs.ShortDateFormat, value, fs);
}

void AppendTimeToStr(std::string& out, TDateTime value, const FormatSettings& fs) {
    AppendFormatted(out, fs.LongTimeFormat, value, fs);
}

bool TryStrToDate(std::string_view text, TDateTime& out, const FormatSettings& fs,
                  int currentYear) {
    Scanner in(text);
    int n1 = 0, n2 = 0, n3 = 0;
    int len1 = 0, len2 = 0, len3 = 0;
    if (!in.Number(n1, len1) || !in.AnyOf(fs.DateSeparator, kDateSeparators) ||
        !in.Number(n2, len2))
        return false;
    const DateOrder order = OrderOf(fs.ShortDateFormat);
    int year = currentYear;
    int month = 0;
    int day = 0;
    if (in.AnyOf(fs.DateSeparator, kDateSeparators)) {
        if (!in.Number(n3, len3)) return false;
        int yearDigits = len3;
        switch (order) {
            case DateOrder::MonthDayYear:
                month = n1, day = n2, year = n3;
                break;
            case DateOrder::DayMonthYear:
                day = n1, month = n2, year = n3;
                break;
            case DateOrder::YearMonthDay:
                year = n1, month = n2, day = n3, yearDigits = len1;
                break;
        }
        if (yearDigits <= 2) {
            const int windowStart = currentYear - 50;
            year += windowStart / 100 * 100;
            if (year < windowStart) year += 100;
        }
    } else if (order == DateOrder::DayMonthYear) {
        day = n1, month = n2;
    } else {
        month = n1, day = n2;
    }
    in.AnyOf(fs.DateSeparator, kDateSeparators);  // one trailing separator is allowed
    return in.AtEnd() && TryEncodeDate(year, month, day, out);
}

bool TryStrToDate(std::string_view text, TDateTime& out, const FormatSettings& fs) {
    return TryStrToDate(text, out, fs, fs.CurrentYear);
}

bool TryStrToTime(std::string_view text, TDateTime& out, const FormatSettings& fs) {
    Scanner in(text);
    int baseHour = ScanMarker(in, fs);
    int hour = 0, minute = 0, second = 0;
    int digits = 0;
    if (!in.Number(hour, digits)) return false;
    if (in.AnyOf(fs.TimeSeparator, kTimeSeparators)) {
        if (!in.Number(minute, digits)) return false;
        if (in.AnyOf(fs.TimeSeparator, kTimeSeparators) && !in.Number(second, digits))
            return false;
    }
    if (baseHour < 0) baseHour = ScanMarker(in, fs);
    if (baseHour >= 0) {
        if (hour == 0 || hour > 12) return false;
        hour = hour % 12 + baseHour;
    }
    return in.AtEnd() && TryEncodeTime(hour, minute, second, 0, out);
}

TDateTime CalendarToDateTime(const std::tm& local) {
    if (local.tm_year < 1 - 1900 || local.tm_year > 9999 - 1900) return 0;
    TDateTime date = 0;
    TDateTime time = 0;
    if (!TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date) ||
        !TryEncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), 0, time))
        return 0;
    return date < 0 ? date - time : date + time;
}

}  // namespace tallowin
