/*
 * Finds the Windows ANSI code page for a locale name and turns catalogue bytes into display text.
 * Split breaks the name into language, territory and script. Chinese picks 950 or 936, kLanguages
 * gives the other listed languages, and anything unmatched is Western 1252. FindCodePage looks a
 * number up in kCodePages.
 */
#include "catalogue/CodePage.h"

#include <algorithm>

#include "catalogue/Text.h"

namespace tallowin {
namespace {

enum class Script { Unstated, Latin, Cyrillic, Traditional, Simplified };

// The ANSI code page Windows gives each language; a language written in two scripts names the
// code page of each (0: the same as the usual one).
struct LanguageCodePage {
    std::string_view Language;
    CodePageNumber Usual;
    CodePageNumber Latin;
    CodePageNumber Cyrillic;
};

// A language not listed here gets Western 1252. For example, "sr_RS@latin" gives 1250, "sr_RS"
// gives 1251, and "bs@cyrillic" gives 1251.
constexpr LanguageCodePage kLanguages[] = {
    {"ko", 949, 0, 0},     {"ja", 932, 0, 0},  {"ru", 1251, 0, 0}, {"uk", 1251, 0, 0},
    {"be", 1251, 0, 0},    {"bg", 1251, 0, 0}, {"mk", 1251, 0, 0}, {"kk", 1251, 0, 0},
    {"ky", 1251, 0, 0},    {"mn", 1251, 0, 0}, {"tt", 1251, 0, 0}, {"sr", 1251, 1250, 0},
    {"bs", 1250, 0, 1251}, {"pl", 1250, 0, 0}, {"cs", 1250, 0, 0}, {"sk", 1250, 0, 0},
    {"hu", 1250, 0, 0},    {"sl", 1250, 0, 0}, {"hr", 1250, 0, 0}, {"ro", 1250, 0, 0},
    {"sq", 1250, 0, 0},    {"el", 1253, 0, 0}, {"tr", 1254, 0, 0}, {"az", 1254, 0, 1251},
    {"uz", 1254, 0, 1251}, {"lt", 1257, 0, 0}, {"lv", 1257, 0, 0}, {"et", 1257, 0, 0},
    {"vi", 1258, 0, 0},    {"th", 874, 0, 0},
};

// The parts of a locale name that matter here, folded to lower case.
struct LocaleParts {
    std::string Language;
    std::string Territory;
    Script Writing = Script::Unstated;
};

// Folds only ASCII letters; other bytes pass through unchanged.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

Script ScriptNamed(std::string_view name) {
    if (name == "latin" || name == "latn") return Script::Latin;
    if (name == "cyrillic" || name == "cyrl") return Script::Cyrillic;
    if (name == "hant") return Script::Traditional;
    if (name == "hans") return Script::Simplified;
    return Script::Unstated;
}

// "language[_territory][.codeset][@modifier]"; BCP 47 forms such as "sr-Latn-RS" also occur.
LocaleParts Split(std::string_view locale) {
    LocaleParts parts;
    // The modifier is cut off before the codeset because it follows the codeset. In
    // "sr_RS.UTF-8@latin", cutting at '.' first would lose "@latin".
    if (const auto at = locale.find('@'); at != std::string_view::npos) {
        parts.Writing = ScriptNamed(Lower(locale.substr(at + 1)));
        locale = locale.substr(0, at);
    }
    locale = locale.substr(0, locale.find('.'));
    bool first = true;
    while (!locale.empty()) {
        // npos is the largest value, so a missing separator never wins the min. With neither
        // separator present, end stays npos and the whole rest becomes the part.
        const auto end = std::min(locale.find('_'), locale.find('-'));
        const std::string part = Lower(locale.substr(0, end));
        if (first) {
            parts.Language = part;
        } else if (part.size() == 4) {
            if (const Script s = ScriptNamed(part); s != Script::Unstated) parts.Writing = s;
        } else if (parts.Territory.empty()) {
            parts.Territory = part;
        }
        first = false;
        locale = end == std::string_view::npos ? std::string_view{} : locale.substr(end + 1);
    }
    return parts;
}

CodePageNumber Chinese(const LocaleParts& parts) {
    if (parts.Writing == Script::Traditional) return 950;
    if (parts.Writing == Script::Simplified) return 936;
    const std::string& t = parts.Territory;
    // With no script given, "tw", "hk" and "mo" choose 950. Any other territory, including none,
    // chooses 936.
    return (t == "tw" || t == "hk" || t == "mo") ? 950 : 936;
}

}  // namespace

const CodePageInfo* FindCodePage(CodePageNumber number) {
    const auto it = std::find_if(kCodePages.begin(), kCodePages.end(),
                                 [number](const CodePageInfo& p) { return p.Number == number; });
    return it == kCodePages.end() ? nullptr : &*it;
}

CodePageNumber CodePageForLocale(std::string_view locale) {
    const LocaleParts parts = Split(locale);
    if (parts.Language == "zh") return Chinese(parts);
    for (const LanguageCodePage& l : kLanguages) {
        if (l.Language != parts.Language) continue;
        // The script matters only where the entry names a code page for it. "ru@latin" has no
        // Latin entry, so it still gives 1251.
        if (parts.Writing == Script::Latin && l.Latin != 0) return l.Latin;
        if (parts.Writing == Script::Cyrillic && l.Cyrillic != 0) return l.Cyrillic;
        return l.Usual;
    }
    return kWesternCodePage;
}

std::string DisplayText(std::string_view bytes, CodePageConverter& converter) {
    // Valid UTF-8 is returned untouched, so legacy bytes that happen to form valid UTF-8 show as
    // UTF-8.
    if (IsValidUtf8(bytes)) return std::string(bytes);
    std::string out;
    converter.DecodeAppend(bytes, out);
    return out;
}

}  // namespace tallowin
