/*
 * Maps the chosen code page to and from its stored setting, and picks the bytes an edited text
 * field keeps.
 */
#include "catalogue/CodePageSettings.h"

namespace tallowin {

std::optional<std::int32_t> CodePageToStore(CodePageNumber chosen, CodePageNumber localeDefault) {
    if (chosen == localeDefault) return std::nullopt;
    return chosen;
}

CodePageNumber StoredCodePage(std::optional<std::int32_t> stored, CodePageNumber localeDefault) {
    // The range is checked before the narrowing cast, so a stored 66788 cannot wrap around to
    // 1252.
    if (!stored || *stored < 0 || *stored > 0xFFFF) return localeDefault;
    const CodePageInfo* info = FindCodePage(static_cast<CodePageNumber>(*stored));
    return info != nullptr ? info->Number : localeDefault;
}

EditedText BytesForEditedText(std::string_view text, std::string_view original,
                              bool writeInCodePage, CodePageConverter& converter) {
    // Comparing against the decoded original keeps unedited legacy bytes exactly.
    if (text == DisplayText(original, converter)) return {std::string(original)};
    if (!writeInCodePage) return {std::string(text)};
    // The round trip rejects encoded bytes that would read back differently, for example as UTF-8.
    if (auto bytes = converter.Encode(text); bytes && DisplayText(*bytes, converter) == text) {
        return {std::move(*bytes)};
    }
    return {std::string(text), true};
}

}  // namespace tallowin
