#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tallowin {

// A Windows code page by its number (1252, 949, ...). Catalogues written by the Windows program
// hold their texts in the ANSI code page of the machine that wrote them.
using CodePageNumber = std::uint16_t;

inline constexpr CodePageNumber kWesternCodePage = 1252;

struct CodePageInfo {
    CodePageNumber Number;
    std::string_view Name;  // "Korean", as the settings list names it beside the number
    bool SingleByte;        // one byte per character; the others mix one- and two-byte ones
};

// The code pages the program offers, in the order the settings list shows them.
inline constexpr std::array<CodePageInfo, 12> kCodePages = {{
    {1252, "Western", true},
    {1250, "Central European", true},
    {1251, "Cyrillic", true},
    {1253, "Greek", true},
    {1254, "Turkish", true},
    {1257, "Baltic", true},
    {1258, "Vietnamese", true},
    {932, "Japanese", false},
    {936, "Simplified Chinese", false},
    {949, "Korean", false},
    {950, "Traditional Chinese", false},
    {874, "Thai", true},
}};

// The entry of kCodePages with this number, or nullptr when the program does not offer it.
const CodePageInfo* FindCodePage(CodePageNumber number);

// The code page a Windows machine set up for this locale writes, from a POSIX locale name
// "language[_territory][.codeset][@modifier]" such as "ko_KR.UTF-8" or "sr_RS@latin". The
// codeset does not matter (the Windows program never wrote UTF-8); "-" may stand for "_" and
// case is ignored. Serbian and other languages written in either script follow the modifier
// "@latin" / "@cyrillic"; Chinese without a territory is Simplified. Anything not recognised,
// including "C", "POSIX" and the empty name, is Western 1252.
CodePageNumber CodePageForLocale(std::string_view locale);

// Converts texts between one legacy code page and UTF-8. It may keep conversion state, so one
// object serves one thread at a time.
class CodePageConverter {
public:
    virtual ~CodePageConverter() = default;

    virtual CodePageNumber Number() const = 0;

    // Appends `bytes`, read as text of the code page, to `out` as UTF-8. A byte sequence the
    // code page does not define becomes U+FFFD, one per byte, and the rest still shows. In
    // single-byte code pages an unassigned byte 0x80..0x9F stands for the C1 control of the
    // same value, as on Windows, so that such a byte survives an edit of the rest of the text.
    virtual void DecodeAppend(std::string_view bytes, std::string& out) = 0;

    // The UTF-8 text in the code page, or nothing when it is not UTF-8 or some character has
    // no form there.
    virtual std::optional<std::string> Encode(std::string_view utf8) = 0;
};

// The text the user reads for bytes of the catalogue: bytes that are valid UTF-8 as they are
// (files written by this program), any others decoded from the legacy code page.
std::string DisplayText(std::string_view bytes, CodePageConverter& converter);

}  // namespace tallowin
