/*
 * Turns fixed-size byte fields of a replay into UTF-8 text. FieldText cuts a field at its first
 * NUL, drops control bytes and trims spaces, then either repairs text meant as UTF-8 or decodes
 * code-page text. Code-page text is kept as is when it already is valid UTF-8; otherwise it is
 * tried as strict CP949, then as lenient CP1252, and is repaired as UTF-8 only when neither
 * converter succeeds.
 */
#include "replayfile/TextDecoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace tallowin::replay {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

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
        // The length the lead byte announces: 0xE3, for one, wants 3 bytes; 0x80 to 0xC1 wants 1.
        const std::size_t want = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
        // A lead whose sequence runs past the end, followed only by continuation bytes, is the cut
        // last character: a field ending in E3 81 stops before them.
        if (want > 1 && i + want > s.size() &&
            std::all_of(s.begin() + static_cast<std::ptrdiff_t>(i) + 1, s.end(),
                        [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) == 0x80; })) {
            break;
        }
        out.append(kReplacement);
        // Only one byte is stepped over, so the next is looked at afresh as a possible lead.
        ++i;
    }
    return out;
}

// One conversion descriptor per source code page and thread, opened on first use: opening is
// far dearer than converting a name.
class Converter final {
public:
    // iconv_open returns (iconv_t)-1 on failure; Usable tests for it, and Convert then always
    // fails.
    explicit Converter(const char* from) : cd_(iconv_open("UTF-8", from)) {}
    ~Converter() {
        if (Usable()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Usable() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Strict: false when any byte does not convert. Lenient: such a byte becomes U+FFFD.
    bool Convert(std::string_view in, std::string& out, bool lenient) {
        out.clear();
        if (!Usable()) return false;
        // Resets the shift state left by the previous text.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        // Four output bytes per input byte, plus slack, so that a call need not run out of room.
        std::string buffer(in.size() * 4 + 8, '\0');
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char* dst = buffer.data();
        std::size_t dstLeft = buffer.size();
        while (srcLeft > 0) {
            if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1)) break;
            // EILSEQ is a byte that does not convert and EINVAL an incomplete sequence at the end;
            // any other error fails even when lenient.
            if (!lenient || (errno != EILSEQ && errno != EINVAL)) return false;
            out.append(buffer.data(), static_cast<std::size_t>(dst - buffer.data()));
            out.append(kReplacement);
            dst = buffer.data();
            dstLeft = buffer.size();
            // The part converted before the bad byte has been kept; the byte is skipped and the
            // buffer reused.
            ++src;
            --srcLeft;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        out.append(buffer.data(), static_cast<std::size_t>(dst - buffer.data()));
        return true;
    }

private:
    iconv_t cd_;
};

std::string DecodeCodePage(std::string_view bytes) {
    if (IsValidUtf8(bytes)) return std::string(bytes);
    thread_local Converter korean("CP949");
    thread_local Converter western("CP1252");
    std::string out;
    // Strict first, so text that is not CP949 falls through to CP1252 rather than being half
    // converted.
    if (korean.Convert(bytes, out, false)) return out;
    if (western.Convert(bytes, out, true)) return out;
    return RepairUtf8(bytes);
}

}  // namespace

std::string FieldText(std::span<const std::uint8_t> field, TextOrigin origin) {
    std::string bytes;
    bytes.reserve(field.size());
    for (const std::uint8_t b : field) {
        // A NUL ends the field; control bytes below 0x20 before it are dropped, not treated as an
        // end.
        if (b == 0) break;
        if (b >= 0x20) bytes.push_back(static_cast<char>(b));
    }
    const auto first = bytes.find_first_not_of(' ');
    // An empty or all-space field gives an empty string.
    if (first == std::string::npos) return {};
    bytes = bytes.substr(first, bytes.find_last_not_of(' ') - first + 1);
    return origin == TextOrigin::Utf8 ? RepairUtf8(bytes) : DecodeCodePage(bytes);
}

}  // namespace tallowin::replay
