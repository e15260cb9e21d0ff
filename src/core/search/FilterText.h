#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tallowin {

// Turns the bytes of an entry's text into UTF-8, as the list shows them. The caller chooses the
// reading of texts that are not UTF-8 (Windows-1252 by default, or a legacy code page).
using TextDecoder = std::function<std::string(std::string_view bytes)>;

// Windows-1252 as UTF-8. The five bytes the code page leaves unassigned become the C1 controls
// of the same value, so every byte reads as some character.
std::string Windows1252ToUtf8(std::string_view bytes);

// The bytes themselves when they are valid UTF-8, otherwise read as Windows-1252: the list's
// own reading of catalogue texts.
std::string DecodeUtf8OrWindows1252(std::string_view bytes);

// Simple Unicode case folding (one character to one character) of the Basic Multilingual
// Plane: "É" folds to "é", "A" to "a", "Σ" and "ς" to "σ". Characters outside the plane, and
// those without case (Hangul, Han, digits), stay as they are.
char32_t FoldCase(char32_t c);

// Appends the UTF-8 text with every character folded. Bytes that are not UTF-8 are copied as
// they are, so folding never loses text.
void AppendFolded(std::string& out, std::string_view utf8);
std::string Folded(std::string_view utf8);

// The text without the blanks and control characters (bytes up to 0x20) at either end: a name
// as players and maps are told apart, so that "bob " and "bob" are one player.
std::string_view TrimName(std::string_view text);

// Whether `needle` occurs in `haystack`, byte for byte; an empty needle occurs everywhere. The
// filter's one search: it scans the texts of every row at each keystroke, so on x86-64 it looks
// at 16 places at a time for the needle's first and last byte.
bool ContainsBytes(std::string_view haystack, std::string_view needle);

}  // namespace tallowin
