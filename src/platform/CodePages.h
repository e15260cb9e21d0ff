#pragma once

#include <memory>

#include "catalogue/CodePage.h"

namespace tallowin::platform {

// A converter for the code page, opened once and meant to be kept: opening is far dearer than
// converting a text. A number the program does not offer converts as Western 1252.
std::unique_ptr<CodePageConverter> OpenCodePage(CodePageNumber number);

// The code page older catalogues of this user were most likely written in: on Windows the
// system's ANSI code page, elsewhere the one of the user's locale (LC_ALL, LC_CTYPE, LANG).
// A code page the program does not offer gives Western 1252.
CodePageNumber UserCodePage();

}  // namespace tallowin::platform
