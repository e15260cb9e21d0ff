/*
 * Fuzzes the code page text rules with one input at a time. The first input byte picks a
 * converter, which is opened on first use and then kept for the whole process. Where iconv exists,
 * the table decoding is compared with iconv. The display and edit round trips are then checked in
 * turn, and the first one that fails is returned as a message.
 */
#include "CodePageFuzzInput.h"

#include <array>
#include <memory>
#include <string_view>

#include "catalogue/CodePageSettings.h"
#include "catalogue/Text.h"
#include "platform/CodePages.h"

namespace tallowin::fuzz {
namespace {

struct Converters {
    std::unique_ptr<CodePageConverter> used;
#ifndef _WIN32
    std::unique_ptr<CodePageConverter> iconv;  // what `used` builds its decoding tables from
#endif
};

// A converter is opened only the first time its index is used and is kept across inputs.
Converters& ConvertersOf(std::size_t index) {
    static std::array<Converters, kCodePages.size()> all;
    Converters& converters = all[index];
    if (!converters.used) {
        converters.used = platform::OpenCodePage(kCodePages[index].Number);
#ifndef _WIN32
        converters.iconv = platform::OpenIconvCodePage(kCodePages[index].Number);
#endif
    }
    return converters;
}

}  // namespace

std::string FeedCodePageInput(const std::uint8_t* data, std::size_t size) {
    // Input too short to hold the two selector bytes, so it counts as nothing wrong.
    if (size < 2) return {};
    // For example, a first byte of 7 picks index 7 modulo the number of code pages.
    Converters& converters = ConvertersOf(data[0] % kCodePages.size());
    CodePageConverter& converter = *converters.used;
    const bool writeInCodePage = (data[1] & 1) != 0;
    // Everything after the two selector bytes; it may be empty.
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::string where = " (code page " + std::to_string(converter.Number()) + ")";

#ifndef _WIN32
    std::string byTables;
    std::string byIconv;
    // Both decode into empty strings, so the comparison covers these bytes alone.
    converter.DecodeAppend(bytes, byTables);
    converters.iconv->DecodeAppend(bytes, byIconv);
    if (byTables != byIconv) return "the tables read the text otherwise than iconv" + where;
#endif
    const std::string shown = DisplayText(bytes, converter);
    if (!IsValidUtf8(shown)) return "the text shown is not UTF-8" + where;
    // Input that is already valid UTF-8 must come out unchanged.
    if (IsValidUtf8(bytes) && shown != bytes) return "UTF-8 was not shown as it is" + where;
    // Text that was not edited must give back its original bytes under either writing rule.
    if (BytesForEditedText(shown, bytes, writeInCodePage, converter).Bytes != bytes) {
        return "a text left as it was lost its bytes" + where;
    }
    // The user adds a character at each end: one of the code page's own, one of everyone's.
    for (const std::string_view added : {"\xC3\xA9", "\xED\x98\xBC", "x"}) {
        // The added text goes in front of the shown text and "!" at the end.
        const std::string edited = std::string(added) + shown + "!";
        const EditedText written = BytesForEditedText(edited, bytes, writeInCodePage, converter);
        if (DisplayText(written.Bytes, converter) != edited) {
            return "an edited text does not read back as typed" + where;
        }
        // When edits are not written in the code page, the edited text must come out exactly as
        // its own UTF-8 bytes.
        if (!writeInCodePage && written.Bytes != edited)
            return "an edit was not written as UTF-8" + where;
    }
    // Empty means every check passed.
    return {};
}

}  // namespace tallowin::fuzz
