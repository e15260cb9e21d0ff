#include "catalogue/Text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace tallowin {

std::string FoldedAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(FoldAscii(static_cast<unsigned char>(c)));
    return out;
}

int CompareText(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = FoldAscii(static_cast<unsigned char>(a[i]));
        const int cb = FoldAscii(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca - cb;
    }
    // Texts are far shorter than INT_MAX in any catalogue; the clamp only guards the cast.
    const auto diff = static_cast<long long>(a.size()) - static_cast<long long>(b.size());
    return diff < 0 ? -1 * static_cast<int>(std::min<long long>(-diff, 1 << 30))
                    : static_cast<int>(std::min<long long>(diff, 1 << 30));
}

bool NameBefore(std::string_view a, std::string_view b) {
    const int folded = CompareText(a, b);
    return folded != 0 ? folded < 0 : a < b;
}

bool ContainsText(std::string_view haystack, std::string_view needle) {
    if (needle.empty() || needle.size() > haystack.size()) return false;
    const auto first = static_cast<unsigned char>(needle[0]);
    const unsigned char foldedFirst = FoldAscii(first);
    const bool letter = foldedFirst >= 'A' && foldedFirst <= 'Z';
    const std::string_view rest = needle.substr(1);
    const char* p = haystack.data();
    const char* const end = p + (haystack.size() - needle.size()) + 1;  // past the last start
    for (; p < end; ++p) {
        // A first byte that no folding touches (any byte of a UTF-8 letter, for one) is looked
        // for with memchr; the search for a non-Latin name is then about as fast as a scan.
        if (!letter) {
            p = static_cast<const char*>(std::memchr(p, first, static_cast<std::size_t>(end - p)));
            if (p == nullptr) return false;
        } else if (FoldAscii(static_cast<unsigned char>(*p)) != foldedFirst) {
            continue;
        }
        if (SameText(std::string_view(p + 1, rest.size()), rest)) return true;
    }
    return false;
}

std::size_t Utf8SequenceLength(std::string_view s) {
    const auto c = static_cast<unsigned char>(s[0]);
    if (c < 0x80) return 1;
    std::size_t extra = 0;
    char32_t cp = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        extra = 1;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        extra = 2;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (s.size() <= extra) return 0;
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto cc = static_cast<unsigned char>(s[k]);
        if ((cc & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return extra + 1;
}

char16_t Cp1252Char(unsigned char byte) {
    static constexpr std::array<char16_t, 32> kHigh = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    return byte >= 0x80 && byte <= 0x9F ? kHigh[byte - 0x80] : char16_t{byte};
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsValidUtf8(std::string_view bytes) {
    // Every field of every row is checked before the first search; most are plain ASCII, so
    // eight bytes with no high bit are passed over at once and only the rest is read carefully.
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    const std::size_t size = bytes.size();
    for (std::size_t i = 0; i < size;) {
        if (size - i >= 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + i, sizeof word);
            if ((word & kHighBits) == 0) {
                i += 8;
                continue;
            }
        }
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = Utf8SequenceLength(bytes.substr(i));
        if (n == 0) return false;
        i += n;
    }
    return true;
}

}  // namespace tallowin
