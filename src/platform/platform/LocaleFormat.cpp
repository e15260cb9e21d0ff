/*
 * Turns a locale's strftime forms for date and time into FormatSettings that the program's readers
 * can take back. Pieces splits a form into conversions and literal bytes, expanding composite
 * conversions. SeparatorAfterField and TranslateTime then look only at the first date field, the
 * first hour field, the AM/PM marker and what lies between them. On Windows, StrftimeForm first
 * rewrites the locale's picture strings (such as "h:mm:ss tt") into strftime forms, so both
 * systems go through the same analysis. On POSIX the items come from nl_langinfo_l.
 */
#include "platform/LocaleFormat.h"

#ifndef _WIN32
#include <langinfo.h>
#include <locale.h>
#endif

#include <string_view>
#include <vector>

#include "catalogue/Text.h"

namespace tallowin::platform {
namespace {

// One piece of a strftime form: a conversion ("%-H" gives 'H' with the flag '-') or a byte of
// literal text (conversion 0).
struct Piece {
    // The strftime letter left after '%' and any flags, width and E/O modifiers; 0 marks a literal
    // piece.
    char conversion = 0;
    // The last of the flags "-_0^#" written before the letter, or 0.
    char flag = 0;
    // Only meaningful when conversion is 0.
    char literal = 0;
};

// Expands the composite conversions the analysis needs to see through (%r, %T, %R, %D, %F).
void Split(std::string_view format, std::string_view ampmForm, std::vector<Piece>& out,
           int depth = 0) {
    // A '%' as the last byte has no conversion after it, so it is kept as literal text.
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 >= format.size()) {
            out.push_back({0, 0, format[i]});
            continue;
        }
        char flag = 0;
        ++i;
        // Several flags may come before the letter, and each overwrites the one before, so "%_-H"
        // keeps '-'.
        while (i < format.size() &&
               std::string_view("-_0^#").find(format[i]) != std::string_view::npos)
            flag = format[i++];
        // Width digits and the E and O modifiers do not change which field is meant, so they are
        // skipped.
        while (i < format.size() &&
               ((format[i] >= '0' && format[i] <= '9') || format[i] == 'E' || format[i] == 'O'))
            ++i;
        // A form that ends inside a conversion, such as a trailing "%-", drops that tail.
        if (i >= format.size()) break;
        const char c = format[i];
        switch (c) {
            case 'r':
                // Only the top level uses the locale's own T_FMT_AMPM. Inside it, or when it is
                // empty, %r stands for the POSIX default, which stops a T_FMT_AMPM that itself
                // contains %r from recursing without end.
                if (depth == 0 && !ampmForm.empty())
                    Split(ampmForm, {}, out, depth + 1);
                else
                    Split("%I:%M:%S %p", {}, out, depth + 1);
                break;
            case 'T':
                Split("%H:%M:%S", {}, out, depth + 1);
                break;
            case 'R':
                Split("%H:%M", {}, out, depth + 1);
                break;
            case 'D':
                Split("%m/%d/%y", {}, out, depth + 1);
                break;
            case 'F':
                Split("%Y-%m-%d", {}, out, depth + 1);
                break;
            // "%%" becomes one literal '%', so later steps never take it for a conversion.
            case '%':
                out.push_back({0, 0, '%'});
                break;
            default:
                out.push_back({c, flag, 0});
        }
    }
}

// The pieces of `format`, with %r taken from `ampmForm` when that is given.
std::vector<Piece> Pieces(std::string_view format, std::string_view ampmForm = {}) {
    std::vector<Piece> pieces;
    Split(format, ampmForm, pieces);
    return pieces;
}

// A separator must survive the readers, which skip blanks and take digits as numbers.
bool UsableSeparator(char c) {
    // Accepts printable ASCII other than the blank, digits and letters: '.', '-' and ':' pass,
    // while 'h' or any byte of a UTF-8 sequence (0x80 and up) does not.
    const auto u = static_cast<unsigned char>(c);
    return u > ' ' && u < 0x7F && !(c >= '0' && c <= '9') &&
           !(FoldAscii(u) >= 'A' && FoldAscii(u) <= 'Z');
}

// The byte that follows the first field of the given kinds, when it can serve as a separator.
char SeparatorAfterField(const std::vector<Piece>& pieces, std::string_view fields, char fallback) {
    // Only the first matching field is looked at. For "%d.%m.%Y" with fields "demyYC", the '.'
    // after %d is taken. For "%Y年%m月", the first byte of 年 is above 0x7F, so the fallback wins.
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        if (pieces[i].conversion == 0 ||
            fields.find(pieces[i].conversion) == std::string_view::npos)
            continue;
        const Piece& next = pieces[i + 1];
        return next.conversion == 0 && UsableSeparator(next.literal) ? next.literal : fallback;
    }
    return fallback;
}

// Only blanks are removed, not tabs or other white space.
std::string Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

// Sets TimeSeparator and LongTimeFormat from the first hour field and the first AM/PM marker. The
// clock always carries two-digit minutes and seconds, whatever the locale shows; only the hour's
// padding and the marker's place come from the locale. Traced: "%l:%M %p" has an unpadded 'l' and
// a blank between %M and %p, so it gives "h:nn:ss AMPM" with ':' as the separator.
void TranslateTime(const LocaleTimeItems& items, FormatSettings& fs) {
    const std::vector<Piece> pieces = Pieces(items.TimeFormat, items.TimeFormatAmPm);
    int hourAt = -1;
    int markerAt = -1;
    int lastFieldAt = -1;
    bool padded = true;
    bool twelveHour = false;
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i) {
        const Piece& p = pieces[static_cast<std::size_t>(i)];
        switch (p.conversion) {
            case 'H':
            case 'I':
            case 'k':
            case 'l':
                // A later hour field is ignored, so the first one decides both the padding and the
                // position.
                if (hourAt >= 0) break;
                hourAt = lastFieldAt = i;
                twelveHour = twelveHour || p.conversion == 'I' || p.conversion == 'l';
                padded = p.flag == '0' || ((p.conversion == 'H' || p.conversion == 'I') &&
                                           p.flag != '-' && p.flag != '_');
                break;
            case 'M':
            case 'S':
                // Tracks the last clock field, so that a trailing marker's gap is measured from
                // the end of the clock rather than from the hour.
                lastFieldAt = i;
                break;
            case 'p':
            case 'P':
                // A marker alone makes the clock 12-hour, even with a %H hour.
                if (markerAt < 0) markerAt = i;
                twelveHour = true;
                break;
            default:
                break;
        }
    }
    if (hourAt < 0) return;  // nothing to go by: keep the program's own form

    // "%H.%M.%S" gives '.', while "%Hh%M" gives ':' because a letter cannot serve as a separator.
    fs.TimeSeparator = SeparatorAfterField(pieces, "HIkl", ':');
    const std::string clock = std::string(padded ? "hh" : "h") + ":nn:ss";
    // Whatever stands between the marker and the clock becomes one blank.
    const auto gap = [&](int from, int to) {
        // Any literal piece between them, however many bytes, yields one blank; none yields no
        // gap, so "%p%I:%M" gives "AMPMhh:nn:ss".
        for (int i = from + 1; i < to; ++i)
            if (pieces[static_cast<std::size_t>(i)].conversion == 0) return std::string(" ");
        return std::string();
    };
    // A 12-hour form with no marker in it still gets a trailing " AMPM".
    if (!twelveHour)
        fs.LongTimeFormat = clock;
    else if (markerAt >= 0 && markerAt < hourAt)
        fs.LongTimeFormat = "AMPM" + gap(markerAt, hourAt) + clock;
    else if (markerAt >= 0)
        fs.LongTimeFormat = clock + gap(lastFieldAt, markerAt) + "AMPM";
    else
        fs.LongTimeFormat = clock + " AMPM";
}

}  // namespace

FormatSettings TranslateLocaleFormats(const LocaleTimeItems& items) {
    FormatSettings fs;
    // The separator comes from the first day, month or year field of D_FMT, with '/' as the
    // fallback.
    fs.DateSeparator = SeparatorAfterField(Pieces(items.DateFormat), "demyYC", '/');
    TranslateTime(items, fs);
    std::string am = Trimmed(items.AmString);
    std::string pm = Trimmed(items.PmString);
    // The markers are replaced only as a pair. When either is empty after trimming, or SameText
    // finds them alike, both FormatSettings defaults stay.
    if (!am.empty() && !pm.empty() && !SameText(am, pm)) {
        fs.TimeAMString = std::move(am);
        fs.TimePMString = std::move(pm);
    }
    return fs;
}

namespace {

// One run of a repeated picture letter as a strftime conversion; letters the analysis does not
// look at (days of the week, eras) stay text.
std::string Conversion(char letter, std::size_t count) {
    // Counts follow the picture: "d" gives "%-d", "dd" "%d", "ddd" "%a", and four or more "%A".
    // One or two 'y' give a two-digit year and three or more give "%Y". Any run of 't' is one
    // "%p".
    switch (letter) {
        case 'd':
            return count == 1 ? "%-d" : count == 2 ? "%d" : count == 3 ? "%a" : "%A";
        case 'M':
            return count == 1 ? "%-m" : count == 2 ? "%m" : count == 3 ? "%b" : "%B";
        case 'y':
            return count <= 2 ? "%y" : "%Y";
        case 'H':
            return count == 1 ? "%-H" : "%H";
        case 'h':
            return count == 1 ? "%-I" : "%I";
        case 'm':
            return count == 1 ? "%-M" : "%M";
        case 's':
            return count == 1 ? "%-S" : "%S";
        case 't':
            return "%p";
        default:
            return {};
    }
}

// Letters with no conversion, and all other bytes, are copied once per occurrence, with '%'
// doubled so the form keeps it as text. "h:mm:ss tt" becomes "%-I:%M:%S %p", and "dd/MM/yyyy"
// becomes "%d/%m/%Y".
std::string StrftimeForm(std::string_view picture) {
    std::string form;
    for (std::size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        // A quote that is never closed runs to the end of the picture.
        if (c == '\'') {  // quoted text, '' inside it a quote
            for (++i; i < picture.size(); ++i) {
                if (picture[i] == '\'') {
                    if (i + 1 < picture.size() && picture[i + 1] == '\'') {
                        form += '\'';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                // A '%' inside quotes is doubled as well.
                form += picture[i] == '%' ? std::string("%%") : std::string(1, picture[i]);
            }
            continue;
        }
        std::size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c) ++run;
        const std::string conversion = Conversion(c, run);
        if (!conversion.empty())
            form += conversion;
        else
            for (std::size_t k = 0; k < run; ++k)
                form += c == '%' ? std::string("%%") : std::string(1, c);
        i += run;
    }
    return form;
}

}  // namespace

LocaleTimeItems WindowsLocaleTimeItems(std::string_view shortDatePicture,
                                       std::string_view timePicture, std::string_view am,
                                       std::string_view pm) {
    // The one Windows time picture fills both TimeFormat and TimeFormatAmPm.
    const std::string time = StrftimeForm(timePicture);
    return {StrftimeForm(shortDatePicture), time, time, std::string(am), std::string(pm)};
}

#ifndef _WIN32
FormatSettings LocaleFormatSettings() {
    // The empty name takes LC_ALL, LC_TIME or LANG from the environment. Only the time category is
    // loaded, and the process locale is left untouched.
    locale_t locale = ::newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0))
        locale = ::newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
    // When neither locale loads, a default-constructed FormatSettings is returned.
    if (locale == static_cast<locale_t>(0)) return FormatSettings{};
    // The strings from nl_langinfo_l belong to the locale, so they are copied into std::string
    // here, before freelocale releases them.
    const LocaleTimeItems items{::nl_langinfo_l(D_FMT, locale), ::nl_langinfo_l(T_FMT, locale),
                                ::nl_langinfo_l(T_FMT_AMPM, locale),
                                ::nl_langinfo_l(AM_STR, locale), ::nl_langinfo_l(PM_STR, locale)};
    ::freelocale(locale);
    return TranslateLocaleFormats(items);
}

#endif

}  // namespace tallowin::platform
