/*
 * Turns catalogue bytes into UTF-8, folds their case one character at a time, and searches folded
 * texts byte for byte. Decoding goes through Cp1252Char and AppendUtf8. Folding decodes each valid
 * UTF-8 sequence with DecodeSequence, maps the code point through FoldCase's run table and encodes
 * it again, copying every other byte unchanged. Because folding works on whole characters and
 * keeps invalid bytes, a folded needle and a folded haystack can be compared with plain
 * ContainsBytes.
 */
#include "search/FilterText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
// Defined where the compiler targets SSE2 or builds for x86-64 with MSVC; otherwise ContainsBytes
// uses only its byte loop.
#define TALLOWIN_FILTER_SSE2 1
#endif

#include "catalogue/Text.h"

namespace tallowin {
namespace {

// One run of the fold table: the code points from first to last, every stride-th of them, fold by
// adding delta, and the points between stay unchanged.
struct FoldRun {
    std::uint16_t first;
    std::uint16_t last;
    std::int32_t delta;
    std::uint8_t stride;
};

// std::upper_bound in FoldCase needs these runs in ascending order of first.
constexpr FoldRun kFoldRuns[] = {
#include "search/CaseFoldTable.inc"
};

// The code point of a valid sequence of `length` bytes.
char32_t DecodeSequence(std::string_view s, std::size_t length) {
    const auto lead = static_cast<unsigned char>(s[0]);
    // The lead byte keeps 5, 4 or 3 bits for a 2, 3 or 4-byte sequence, and each continuation byte
    // adds 6 bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
    char32_t c = length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
    for (std::size_t k = 1; k < length; ++k)
        c = (c << 6) | (static_cast<unsigned char>(s[k]) & 0x3F);
    return c;
}

}  // namespace

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    // Each byte becomes one to three UTF-8 bytes, so half again is only an estimate, and the
    // string may outgrow it.
    out.reserve(bytes.size() + bytes.size() / 2);
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        AppendUtf8(out, Cp1252Char(c));
    }
    return out;
}

std::string DecodeUtf8OrWindows1252(std::string_view bytes) {
    if (IsValidUtf8(bytes)) return std::string(bytes);
    return Windows1252ToUtf8(bytes);
}

char32_t FoldCase(char32_t c) {
    // ASCII folds only A to Z; anything above 0xFFFF cannot fall in a run, because a run's bounds
    // are 16-bit.
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
    if (c > 0xFFFF) return c;
    // The last run that starts at or before c.
    const auto* run = std::upper_bound(std::begin(kFoldRuns), std::end(kFoldRuns), c,
                                       [](char32_t x, const FoldRun& r) { return x < r.first; });
    // c comes before every run.
    if (run == std::begin(kFoldRuns)) return c;
    --run;
    // Past the run's end or off its stride the point has no fold: with first 10 and stride 2, c =
    // 14 folds and c = 15 stays.
    if (c > run->last || (c - run->first) % run->stride != 0) return c;
    return static_cast<char32_t>(static_cast<std::int32_t>(c) + run->delta);
}

void AppendFolded(std::string& out, std::string_view utf8) {
    out.reserve(out.size() + utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += static_cast<char>(b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b);
            ++i;
            continue;
        }
        const std::size_t n = Utf8SequenceLength(utf8.substr(i));
        // A length of 0 is taken as a byte that starts no valid sequence: the byte is copied and
        // the scan moves on by one, so the next byte is tried as a lead.
        if (n == 0) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        AppendUtf8(out, FoldCase(DecodeSequence(utf8.substr(i), n)));
        i += n;
    }
}

std::string Folded(std::string_view utf8) {
    std::string out;
    AppendFolded(out, utf8);
    return out;
}

bool ContainsBytes(std::string_view haystack, std::string_view needle) {
    const std::size_t k = needle.size();
    if (k == 0) return true;
    if (haystack.size() < k) return false;
    const char* s = haystack.data();
    const char* n = needle.data();
    // A one-byte needle needs no first-and-last test; memchr finds it directly.
    if (k == 1) return std::memchr(s, n[0], haystack.size()) != nullptr;
    // A 20-byte haystack and a 3-byte needle give starts 0 to 17, 18 places.
    const std::size_t starts = haystack.size() - k + 1;  // places where the needle could begin
    std::size_t i = 0;
#ifdef TALLOWIN_FILTER_SSE2
    // Compare 16 candidate starts at once on their first and last byte; only the candidates
    // that pass both get a full comparison. Every load stays inside the haystack.
    const __m128i first = _mm_set1_epi8(n[0]);
    const __m128i last = _mm_set1_epi8(n[k - 1]);
    // Runs while a whole block of 16 starts remains; i is then the first start not yet looked at.
    for (; i + 16 <= starts; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + k - 1));
        auto mask = static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
        while (mask != 0) {
            const auto at = i + static_cast<std::size_t>(std::countr_zero(mask));
            // The first and last bytes already match, so only the k - 2 bytes between are
            // compared; for k = 2 that compares nothing.
            if (std::memcmp(s + at + 1, n + 1, k - 2) == 0) return true;
            // Clears the lowest set bit to try the next candidate.
            mask &= mask - 1;
        }
    }
    // The last starts, fewer than 16, as one block that ends where the haystack ends, without
    // the starts the loop above has already looked at: a byte at a time they took as long as
    // the rest of a short text.
    if (i < starts && starts >= 16) {
        // The block's first start, chosen so that its 16th start is the last one.
        const std::size_t j = starts - 16;
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + j));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + j + k - 1));
        auto mask = static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
        // With 18 starts the loop stops at i = 16, so j = 2; the block covers starts 2 to 17, and
        // clearing bits 0 to 13 leaves only starts 16 and 17.
        mask &= ~((1u << (i - j)) - 1u);
        while (mask != 0) {
            const auto at = j + static_cast<std::size_t>(std::countr_zero(mask));
            if (std::memcmp(s + at + 1, n + 1, k - 2) == 0) return true;
            mask &= mask - 1;
        }
        // Every start has now been looked at.
        return false;
    }
#endif
    // Haystacks with fewer than 16 starts, and builds without SSE2, come here; the first and last
    // bytes are tested before the memcmp.
    for (; i < starts; ++i) {
        if (s[i] == n[0] && s[i + k - 1] == n[k - 1] && std::memcmp(s + i + 1, n + 1, k - 2) == 0) {
            return true;
        }
    }
    return false;
}

std::string_view TrimName(std::string_view text) {
    // Bytes from 0x80 up count as text, so a UTF-8 character at either end is never cut.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace tallowin
