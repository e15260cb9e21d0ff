/*
 * Builds decoding tables by sampling a reference decoder, then decodes with table lookups only.
 * Build records each byte alone and every pair whose text differs from its two bytes in sequence.
 * DecodeAppend prefers a recorded pair and otherwise takes one byte.
 */
#include "catalogue/CodePageTable.h"

#include <cstring>

namespace tallowin {
namespace {

template <typename Unit>
bool Fill(const std::string& text, Unit& unit) {
    // Fill rejects empty text and text longer than three bytes, which makes Build fail.
    if (text.empty() || text.size() > unit.text.size()) return false;
    std::memcpy(unit.text.data(), text.data(), text.size());
    unit.size = static_cast<std::uint8_t>(text.size());
    return true;
}

}  // namespace

std::optional<CodePageTable> CodePageTable::Build(const Reference& reference,
                                                  const std::bitset<256>& pairStarts) {
    CodePageTable table;
    // Slot 0 holds only empty Units. Every trailsOf_ entry starts at 0, so a byte without recorded
    // pairs finds size 0 for any second byte.
    table.trails_.emplace_back();  // of the bytes that begin no pair
    std::array<std::string, 256> alone;
    for (unsigned b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        reference(std::string_view(&byte, 1), alone[b]);
        if (!Fill(alone[b], table.single_[b])) return std::nullopt;
    }
    std::string pair;
    for (unsigned first = 0; first < 256; ++first) {
        if (!pairStarts[first]) continue;
        Trails trails{};
        bool any = false;
        for (unsigned second = 0; second < 256; ++second) {
            const char bytes[] = {static_cast<char>(first), static_cast<char>(second)};
            pair.clear();
            reference(std::string_view(bytes, 2), pair);
            // A pair that decodes exactly as its two single bytes is left at size 0 and decoded
            // byte by byte.
            if (pair.size() == alone[first].size() + alone[second].size() &&
                pair.starts_with(alone[first]) && pair.ends_with(alone[second])) {
                continue;
            }
            if (!Fill(pair, trails[second])) return std::nullopt;
            any = true;
        }
        // A start byte with no distinct pair keeps index 0 and adds no table.
        if (!any) continue;
        table.trailsOf_[first] = static_cast<std::uint16_t>(table.trails_.size());
        table.trails_.push_back(trails);
    }
    return table;
}

void CodePageTable::DecodeAppend(std::string_view bytes, std::string& out) const {
    static_assert(sizeof(Unit) == 4);
    const std::size_t at = out.size();
    // No unit is longer than three bytes a byte; the last copy writes one byte more.
    out.resize(at + bytes.size() * 3 + sizeof(Unit));
    char* to = out.data() + at;
    const auto put = [&to](const Unit unit) {
        std::memcpy(to, &unit, sizeof(Unit));
        to += unit.size;
    };
    const auto* from = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = from + bytes.size();
    // A pair is tried only while two bytes remain. A zero-size pair falls back to the first byte
    // alone, and the last byte is decoded singly below.
    while (end - from > 1) {
        const Unit pair = trails_[trailsOf_[from[0]]][from[1]];
        if (pair.size != 0) {
            put(pair);
            from += 2;
        } else {
            put(single_[from[0]]);
            ++from;
        }
    }
    if (from != end) put(single_[*from]);
    // Trims the slack left by the four-byte copies down to the bytes actually written.
    out.resize(static_cast<std::size_t>(to - out.data()));
}

}  // namespace tallowin
