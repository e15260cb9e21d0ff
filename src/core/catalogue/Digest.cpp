/*
 * Folds each byte into a 64-bit value, then spells that value as sixteen hex digits.
 */
#include "catalogue/Digest.h"

#include <cstdint>

namespace tallowin {

std::string Digest64(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        // The cast stops bytes above 127 from sign-extending into the high bits.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string digest(16, '0');
    // Fills from the right, four bits at a time, so a hash of 0x1f reads "000000000000001f".
    for (int i = 15; i >= 0; --i, hash >>= 4) digest[static_cast<std::size_t>(i)] = kHex[hash & 15];
    return digest;
}

}  // namespace tallowin
