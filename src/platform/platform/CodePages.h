#pragma once

#include <memory>
#include <optional>

#include "catalogue/CodePage.h"
#include "catalogue/CodePageTable.h"

namespace tallowin::platform {

// A converter for the code page, opened once and meant to be kept: opening is far dearer than
// converting a text. A number the program does not offer converts as Western 1252.
std::unique_ptr<CodePageConverter> OpenCodePage(CodePageNumber number);

#ifndef _WIN32
// A converter that decodes every text through iconv, and the tables built from it that
// OpenCodePage's converters decode with (nothing when the code page does not fit them; those
// converters then decode through iconv too). The tables are checked against the converter.
std::unique_ptr<CodePageConverter> OpenIconvCodePage(CodePageNumber number);
std::optional<CodePageTable> BuildCodePageTable(CodePageNumber number);
#endif

// The code page older catalogues of this user were most likely written in: on Windows the
// system's ANSI code page, elsewhere the one of the user's locale (LC_ALL, LC_CTYPE, LANG).
// A code page the program does not offer gives Western 1252.
CodePageNumber UserCodePage();

}  // namespace tallowin::platform
