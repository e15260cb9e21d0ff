#include "CodePageFuzzInput.h"

#include <array>
#include <memory>
#include <string_view>

#include "catalogue/CodePageSettings.h"
#include "catalogue/Text.h"
#include "platform/CodePages.h"

namespace tallowin::fuzz {
namespace {

CodePageConverter& Converter(std::size_t index) {
    static std::array<std::unique_ptr<CodePageConverter>, kCodePages.size()> converters;
    auto& converter = converters[index];
    if (!converter) converter = platform::OpenCodePage(kCodePages[index].Number);
    return *converter;
}

}  // namespace

std::string FeedCodePageInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return {};
    CodePageConverter& converter = Converter(data[0] % kCodePages.size());
    const bool writeInCodePage = (data[1] & 1) != 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::string where = " (code page " + std::to_string(converter.Number()) + ")";

    const std::string shown = DisplayText(bytes, converter);
    if (!IsValidUtf8(shown)) return "the text shown is not UTF-8" + where;
    if (IsValidUtf8(bytes) && shown != bytes) return "UTF-8 was not shown as it is" + where;
    if (BytesForEditedText(shown, bytes, writeInCodePage, converter).Bytes != bytes) {
        return "a text left as it was lost its bytes" + where;
    }
    // The user adds a character at each end: one of the code page's own, one of everyone's.
    for (const std::string_view added : {"\xC3\xA9", "\xED\x98\xBC", "x"}) {
        const std::string edited = std::string(added) + shown + "!";
        const EditedText written = BytesForEditedText(edited, bytes, writeInCodePage, converter);
        if (DisplayText(written.Bytes, converter) != edited) {
            return "an edited text does not read back as typed" + where;
        }
        if (!writeInCodePage && written.Bytes != edited)
            return "an edit was not written as UTF-8" + where;
    }
    return {};
}

}  // namespace tallowin::fuzz
