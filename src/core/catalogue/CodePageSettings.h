#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/CodePage.h"

namespace tallowin {

// Keys of the settings section. Each is written only when it differs from its default (the
// locale's code page; off), so a catalogue whose user never touched them is written as before.
inline constexpr std::string_view kCodePageKey = "CodePage";
inline constexpr std::string_view kWriteInCodePageKey = "WriteInCodePage";

// The number to store under kCodePageKey, or nothing (no key) for the locale's default.
std::optional<std::int32_t> CodePageToStore(CodePageNumber chosen, CodePageNumber localeDefault);

// The code page a stored value selects: one the program offers; nothing stored, or any other
// number, gives the locale's default.
CodePageNumber StoredCodePage(std::optional<std::int32_t> stored, CodePageNumber localeDefault);

struct EditedText {
    std::string Bytes;
    // The text was to be written in the code page, but some character has no form there, so
    // it is written as UTF-8. The caller says so once per edit, not once per field.
    bool NotInCodePage = false;
};

// The bytes a text field keeps after an edit. `text` is what the user left in the field
// (UTF-8), `original` the bytes the field held. A text the user did not change keeps its
// bytes. A changed one is written as UTF-8, or, with `writeInCodePage`, in the code page when
// every character fits there and the bytes read back as the same text (legacy bytes that
// happen to form valid UTF-8 would not).
EditedText BytesForEditedText(std::string_view text, std::string_view original,
                              bool writeInCodePage, CodePageConverter& converter);

}  // namespace tallowin
