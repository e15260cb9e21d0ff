#pragma once

#include <string>
#include <string_view>

namespace tallowin {

// Folds the letters a to z to A to Z and leaves every other byte as it is. This is the only
// case folding the program does: names, search texts and INI keys are compared this way.
constexpr unsigned char FoldAscii(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - ('a' - 'A')) : c;
}

std::string FoldedAscii(std::string_view text);

// Byte-wise comparison after FoldAscii: at the first differing pair the difference of the
// bytes (0..255), otherwise the difference of the lengths.
int CompareText(std::string_view a, std::string_view b);

// The order of file names: without regard to case, then byte by byte, so that names differing
// only in case (both may exist on Linux) keep a fixed order.
bool NameBefore(std::string_view a, std::string_view b);

// Inline: readers call it for every key of a file.
inline bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y && FoldAscii(x) != FoldAscii(y)) return false;
    }
    return true;
}

// Whether `needle`, folded, occurs in `haystack`, folded. An empty needle is found nowhere.
bool ContainsText(std::string_view haystack, std::string_view needle);

// Length of the valid UTF-8 sequence that starts `bytes` (not empty), or 0 when there is none.
std::size_t Utf8SequenceLength(std::string_view bytes);
// Whether the bytes are UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
bool IsValidUtf8(std::string_view bytes);
// Appends the code point (up to U+10FFFF, no surrogate) as UTF-8.
void AppendUtf8(std::string& out, char32_t codePoint);

// The character of a byte in Windows-1252, the reading of texts that are not UTF-8 when no other
// code page is chosen. The five bytes the code page leaves unassigned read as the C1 control of
// the same value, so that every byte has a character and none is lost.
char16_t Cp1252Char(unsigned char byte);

}  // namespace tallowin
