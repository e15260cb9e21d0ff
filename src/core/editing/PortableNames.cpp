/*
 * Turns file and folder names into ones both Windows and Linux accept, and numbers a name whose
 * first choice is taken. Both functions cut names to the byte limit only where a UTF-8 character
 * starts, and MakePortableName falls back to its placeholder when nothing of the name is left.
 */
#include "editing/PortableNames.h"

#include <array>
#include <string>

namespace tallowin {
namespace {

bool IsForbidden(unsigned char c) {
    switch (c) {
        case '\\':
        case '/':
        case ':':
        case '*':
        case '?':
        case '"':
        case '<':
        case '>':
        case '|':
            return true;
        default:
            // Bytes below 0x20 and DEL are control characters; bytes from 0x80 up pass, so UTF-8
            // letters are kept.
            return c < 0x20 || c == 0x7F;
    }
}

bool IsContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

// The longest start of `text` of at most `bytes` bytes that does not end inside a UTF-8 character.
std::string_view CutToBytes(std::string_view text, std::size_t bytes) {
    if (text.size() <= bytes) return text;
    std::size_t end = bytes;
    while (end > 0 && IsContinuationByte(static_cast<unsigned char>(text[end]))) --end;
    return text.substr(0, end);
}

void TrimTrailingDotsAndBlanks(std::string& text) {
    while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Windows opens a device for these, whatever follows the first dot.
bool IsDeviceName(std::string_view name) {
    // Only the part before the first dot counts, trailing blanks dropped and letters upper-cased,
    // so "con .rep" and "Lpt3" both match.
    std::string base(name.substr(0, name.find('.')));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    for (char& c : base) c = AsciiUpper(c);
    static constexpr std::array<std::string_view, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
    for (std::string_view device : kPlain)
        if (base == device) return true;
    return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
           base[3] >= '1' && base[3] <= '9';
}

}  // namespace

PortableName MakePortableName(std::string_view name, std::string_view placeholder,
                              std::string_view keepTail, char replacement) {
    PortableName result;
    std::string_view stem = name;
    if (!keepTail.empty() && stem.ends_with(keepTail))
        stem.remove_suffix(keepTail.size());
    else
        keepTail = {};

    std::string text;
    text.reserve(stem.size() + 1);
    for (char c : stem)
        text.push_back(IsForbidden(static_cast<unsigned char>(c)) ? replacement : c);
    // Trimming also turns "." and ".." into empty names, which then take the placeholder.
    TrimTrailingDotsAndBlanks(text);
    if (IsDeviceName(text))
        text.insert(text.find('.') == std::string::npos ? text.size() : text.find('.'), 1, '_');
    const std::size_t room = kMaxNameBytes > keepTail.size() ? kMaxNameBytes - keepTail.size() : 0;
    if (text.size() > room) {
        text.resize(CutToBytes(text, room).size());
        TrimTrailingDotsAndBlanks(text);
    }
    if (text.empty()) {
        // The placeholder is made valid by the same rules; one that is itself unusable gives "_".
        const std::string fallback(1, '_');
        // An empty placeholder or "_" goes straight to "_", so the recursion goes one level deep
        // at most.
        const bool usable = !placeholder.empty() && placeholder != "_";
        PortableName stand = usable ? MakePortableName(placeholder, fallback, {}, replacement)
                                    : PortableName{fallback, false};
        text = CutToBytes(stand.Text, room);
    }
    text.append(keepTail);
    result.Changed = text != name;
    result.Text = std::move(text);
    return result;
}

std::string NumberedName(std::string_view name, int number) {
    const std::size_t dot = name.rfind('.');
    // A dot at position 0 starts no extension: ".rep" with 2 gives ".rep (2)".
    const bool hasExtension = dot != std::string_view::npos && dot > 0;
    const std::string_view extension = hasExtension ? name.substr(dot) : std::string_view();
    const std::string_view stem = hasExtension ? name.substr(0, dot) : name;
    const std::string suffix = " (" + std::to_string(number) + ")";
    const std::size_t tail = suffix.size() + extension.size();
    // For "name.rep" and 2 the suffix and extension take 8 bytes, leaving 247 for the stem; the
    // result is "name (2).rep".
    const std::size_t room = kMaxNameBytes > tail ? kMaxNameBytes - tail : 0;
    std::string text(CutToBytes(stem, room));
    text.append(suffix).append(extension);
    return text;
}

}  // namespace tallowin
