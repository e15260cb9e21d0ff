#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

namespace tallowin {

// The catalogue keeps 8-bit bytes as the files hold them. They are shown as UTF-8 when they are
// valid UTF-8, and as Windows-1252 otherwise (files written by a Windows copy of the program).
QString ToQString(std::string_view bytes);

// Text typed into the program is stored as UTF-8.
std::string FromQString(const QString& text);

// For an edit that started from `original`: the original bytes when the text was not changed,
// so a name that no decoding shows faithfully survives being shown and saved back.
std::string FromQString(const QString& text, std::string_view original);

// A count with its noun in the form it needs: "1 entry", "3 entries".
QString CountText(std::size_t count, const char* one, const char* many);

}  // namespace tallowin
