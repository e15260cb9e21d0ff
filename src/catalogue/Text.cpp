/*
 * Case-insensitive text helpers: each byte is passed through FoldAscii before it is compared, so
 * copying, three-way comparison, equality and substring search all fold alike.
 */
#include "catalogue/Text.h"

#include <algorithm>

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
    // Equal up to the shorter length: the shorter text sorts first ("ab" against "abc" gives -1).
    return diff < 0 ? -1 * static_cast<int>(std::min<long long>(-diff, 1 << 30))
                    : static_cast<int>(std::min<long long>(diff, 1 << 30));
}

bool SameText(std::string_view a, std::string_view b) {
    // Texts of different lengths are unequal without a byte being compared.
    return a.size() == b.size() && CompareText(a, b) == 0;
}

bool ContainsText(std::string_view haystack, std::string_view needle) {
    // An empty needle gives false, not a match at the start.
    if (needle.empty() || needle.size() > haystack.size()) return false;
    const auto eq = [](char x, char y) {
        return FoldAscii(static_cast<unsigned char>(x)) == FoldAscii(static_cast<unsigned char>(y));
    };
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(), eq) !=
           haystack.end();
}

}  // namespace tallowin
