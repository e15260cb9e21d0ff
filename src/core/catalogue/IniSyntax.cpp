#include "catalogue/IniSyntax.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace tallowin {

std::size_t FindIniLineBreak(std::string_view text) {
    // Called for every line read and every value written, so it tests eight bytes at a time: a
    // byte equal to b leaves a zero byte in v ^ (b in every byte), and (x - 0x01..) & ~x &
    // 0x80.. sets the high bit of each zero byte of x. Bytes after the first zero may be marked
    // too (by the borrow), never bytes before it, so the lowest mark is the first line break.
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    const auto zeroBytes = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighs; };
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t v = 0;
        std::memcpy(&v, text.data() + i, 8);
        const std::uint64_t marks = zeroBytes(v ^ (kOnes * '\n')) | zeroBytes(v ^ (kOnes * '\r'));
        if (marks == 0) continue;
        // The byte order decides which mark belongs to the first byte.
        if constexpr (std::endian::native == std::endian::little) {
            return i + static_cast<std::size_t>(std::countr_zero(marks)) / 8;
        } else {
            break;
        }
    }
    for (; i < text.size(); ++i) {
        if (IsIniLineBreak(text[i])) return i;
    }
    return text.size();
}

void AppendIniLineSafe(std::string& out, std::string_view text) {
    if (FindIniLineBreak(text) == text.size()) {
        out.append(text);
        return;
    }
    for (char c : text) out += IsIniLineBreak(c) ? ' ' : c;
}

std::string IniLineSafe(std::string_view text) {
    std::string out;
    AppendIniLineSafe(out, text);
    return out;
}

}  // namespace tallowin
