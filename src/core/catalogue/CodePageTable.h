#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallowin {

// Decodes a legacy code page by looking bytes up in tables, with no call into the system per
// text: the first search after a load decodes every row, and a call per text cost several times
// the search itself. The tables are plain data, so they live here; the platform fills them from
// its own converter, which alone knows the code page.
//
// What they hold: the text of every byte alone, and the text of each pair of bytes that reads
// as something else than its two bytes one after the other (a character of two bytes, a letter
// and its tone mark that make one character). Decoding takes such a pair where one starts, and
// otherwise one byte.
class CodePageTable {
public:
    // Decodes a short text the slow way, as the table is to decode it.
    using Reference = std::function<void(std::string_view bytes, std::string& out)>;

    // Asks `reference` for every byte alone and for every pair that begins with a byte of
    // `pairStarts`. Nothing when some byte or pair reads as more than three bytes of UTF-8 or as
    // none, which the table does not hold; the caller then keeps its own converter.
    static std::optional<CodePageTable> Build(const Reference& reference,
                                              const std::bitset<256>& pairStarts);

    // Appends `bytes` decoded to `out`, as the reference would.
    void DecodeAppend(std::string_view bytes, std::string& out) const;

private:
    // The UTF-8 of one byte or pair; copied four bytes at a time, `size` after the text.
    struct Unit {
        std::array<char, 3> text{};
        std::uint8_t size = 0;  // 0: no text (a pair that reads as its two bytes)
    };
    using Trails = std::array<Unit, 256>;

    std::array<Unit, 256> single_{};
    // The pairs each byte begins, by index into trails_; the first there has none.
    std::array<std::uint16_t, 256> trailsOf_{};
    std::vector<Trails> trails_;
};

}  // namespace tallowin
