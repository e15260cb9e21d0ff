#include "replayfile/TextDecoding.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/CodePages.h"

namespace tallowin::replay {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
constexpr CodePageNumber kKorean = 949;

}  // namespace

namespace {

// A fixed-size field may cut the last character in two; the stump is dropped, any other
// invalid byte becomes U+FFFD.
std::string RepairUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = Utf8SequenceLength(s.substr(i));
        if (n > 0) {
            out.append(s.substr(i, n));
            i += n;
            continue;
        }
        const auto lead = static_cast<unsigned char>(s[i]);
        const std::size_t want = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
        if (want > 1 && i + want > s.size() &&
            std::all_of(s.begin() + static_cast<std::ptrdiff_t>(i) + 1, s.end(),
                        [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) == 0x80; })) {
            break;
        }
        out.append(kReplacement);
        ++i;
    }
    return out;
}

// One converter per code page and thread, opened on first use: opening is far dearer than
// converting a name. The system's converters: iconv on POSIX, the code page API on Windows.
CodePageConverter& Converter(CodePageNumber number) {
    thread_local std::unique_ptr<CodePageConverter> korean;
    thread_local std::unique_ptr<CodePageConverter> western;
    std::unique_ptr<CodePageConverter>& converter = number == kKorean ? korean : western;
    if (!converter) converter = platform::OpenCodePage(number);
    return *converter;
}

// Strict: nothing unless every byte converts (no CP949 character is U+FFFD itself).
std::optional<std::string> DecodeKorean(std::string_view bytes) {
    std::string out;
    Converter(kKorean).DecodeAppend(bytes, out);
    if (out.find(kReplacement) != std::string::npos) return std::nullopt;
    return out;
}

// Lenient; the five bytes Windows-1252 leaves unassigned are no character in a player's or a
// map's name, so they become U+FFFD here rather than the controls the catalogue keeps them as.
std::string DecodeWestern(std::string_view bytes) {
    std::string out;
    std::size_t from = 0;
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
        if (i < bytes.size() &&
            std::string_view("\x81\x8D\x8F\x90\x9D").find(bytes[i]) == std::string_view::npos)
            continue;
        Converter(kWesternCodePage).DecodeAppend(bytes.substr(from, i - from), out);
        if (i < bytes.size()) out.append(kReplacement);
        from = i + 1;
    }
    return out;
}

std::string DecodeCodePage(std::string_view bytes) {
    if (IsValidUtf8(bytes)) return std::string(bytes);
    if (std::optional<std::string> korean = DecodeKorean(bytes)) return std::move(*korean);
    return DecodeWestern(bytes);
}

}  // namespace

std::string FieldText(std::span<const std::uint8_t> field, TextOrigin origin) {
    std::string bytes;
    bytes.reserve(field.size());
    for (const std::uint8_t b : field) {
        if (b == 0) break;
        if (b >= 0x20) bytes.push_back(static_cast<char>(b));
    }
    const auto first = bytes.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    bytes = bytes.substr(first, bytes.find_last_not_of(' ') - first + 1);
    return origin == TextOrigin::Utf8 ? RepairUtf8(bytes) : DecodeCodePage(bytes);
}

}  // namespace tallowin::replay
