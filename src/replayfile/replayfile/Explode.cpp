#include "replayfile/Explode.h"

#include <array>

namespace tallowin::replay {
namespace {

constexpr unsigned kEndOfStreamLength = 519;

// Code lengths of the two fixed prefix codes, in symbol order. The codes are canonical (shorter
// codes first, equal lengths in symbol order) and stored most significant bit first with every
// bit inverted, inside a stream whose bits are taken from the low end of each byte.
constexpr std::array<std::uint8_t, 16> kLengthCodeBits = {2, 3, 3, 3, 4, 4, 4, 5,
                                                          5, 5, 5, 6, 6, 6, 7, 7};
constexpr std::array<std::uint16_t, 16> kLengthBase = {3,  2,  4,  5,  6,  7,  8,   9,
                                                       10, 12, 16, 24, 40, 72, 136, 264};
constexpr std::array<std::uint8_t, 16> kLengthExtraBits = {0, 0, 0, 0, 0, 0, 0, 0,
                                                           1, 2, 3, 4, 5, 6, 7, 8};

constexpr std::array<std::uint8_t, 64> DistanceCodeBits() {
    std::array<std::uint8_t, 64> bits{};
    std::size_t i = 0;
    const auto fill = [&](std::size_t count, std::uint8_t length) {
        for (std::size_t k = 0; k < count; ++k) bits[i++] = length;
    };
    fill(1, 2);
    fill(2, 4);
    fill(4, 5);
    fill(15, 6);
    fill(26, 7);
    fill(16, 8);
    return bits;
}

// Both codes are at most 8 bits long and complete, so the next 8 bits of the stream always pick
// exactly one entry of a 256-entry table.
struct DecodeTable {
    std::array<std::uint8_t, 256> symbol{};
    std::array<std::uint8_t, 256> bits{};
};

template <std::size_t N>
constexpr DecodeTable BuildTable(const std::array<std::uint8_t, N>& codeBits) {
    DecodeTable table;
    unsigned code = 0;
    unsigned previousLength = 0;
    for (unsigned length = 1; length <= 8; ++length) {
        for (std::size_t symbol = 0; symbol < N; ++symbol) {
            if (codeBits[symbol] != length) continue;
            code <<= (length - previousLength);
            previousLength = length;
            unsigned pattern = 0;  // the code as it appears in the stream
            for (unsigned b = 0; b < length; ++b) {
                const unsigned bit = ((code >> (length - 1 - b)) & 1u) ^ 1u;
                pattern |= bit << b;
            }
            for (unsigned rest = 0; rest < (256u >> length); ++rest) {
                const unsigned index = pattern | (rest << length);
                table.symbol[index] = static_cast<std::uint8_t>(symbol);
                table.bits[index] = static_cast<std::uint8_t>(length);
            }
            ++code;
        }
    }
    return table;
}

constexpr DecodeTable kLengthTable = BuildTable(kLengthCodeBits);
constexpr DecodeTable kDistanceTable = BuildTable(DistanceCodeBits());

class BitReader final {
public:
    explicit BitReader(std::span<const std::uint8_t> in) : in_(in) {}

    bool Read(unsigned n, unsigned& value) {
        Refill();
        if (count_ < n) return false;
        value = static_cast<unsigned>(buffer_ & ((1u << n) - 1u));
        buffer_ >>= n;
        count_ -= n;
        return true;
    }

    bool Decode(const DecodeTable& table, unsigned& symbol) {
        Refill();
        // Missing bits past the end read as zero; the match is real only if its code fits.
        const auto index = static_cast<std::size_t>(buffer_ & 0xFFu);
        const unsigned length = table.bits[index];
        if (count_ < length) return false;
        symbol = table.symbol[index];
        buffer_ >>= length;
        count_ -= length;
        return true;
    }

private:
    void Refill() {
        while (count_ <= 56 && position_ < in_.size()) {
            buffer_ |= static_cast<std::uint64_t>(in_[position_++]) << count_;
            count_ += 8;
        }
    }

    std::span<const std::uint8_t> in_;
    std::size_t position_ = 0;
    std::uint64_t buffer_ = 0;
    unsigned count_ = 0;
};

}  // namespace

ExplodeResult Explode(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) {
    std::size_t written = 0;
    if (in.size() < 2) return {ExplodeStatus::InputEnds, 0};
    if (in[0] == 1) return {ExplodeStatus::AsciiMode, 0};
    const unsigned dictionaryBits = in[1];
    if (in[0] != 0 || dictionaryBits < 4 || dictionaryBits > 6) {
        return {ExplodeStatus::BadHeader, 0};
    }

    BitReader bits(in.subspan(2));
    for (;;) {
        unsigned isCopy = 0;
        if (!bits.Read(1, isCopy)) return {ExplodeStatus::InputEnds, written};
        if (!isCopy) {
            unsigned literal = 0;
            if (!bits.Read(8, literal)) return {ExplodeStatus::InputEnds, written};
            if (written == out.size()) return {ExplodeStatus::OutputFull, written};
            out[written++] = static_cast<std::uint8_t>(literal);
            continue;
        }

        unsigned symbol = 0;
        unsigned extra = 0;
        if (!bits.Decode(kLengthTable, symbol) || !bits.Read(kLengthExtraBits[symbol], extra)) {
            return {ExplodeStatus::InputEnds, written};
        }
        const unsigned length = kLengthBase[symbol] + extra;
        if (length == kEndOfStreamLength) return {ExplodeStatus::Ok, written};

        // A two-byte copy has a short reach: its distance carries only two low bits.
        const unsigned lowBits = length == 2 ? 2 : dictionaryBits;
        unsigned high = 0;
        unsigned low = 0;
        if (!bits.Decode(kDistanceTable, high) || !bits.Read(lowBits, low)) {
            return {ExplodeStatus::InputEnds, written};
        }
        const std::size_t distance = ((std::size_t{high} << lowBits) | low) + 1;
        if (distance > written) return {ExplodeStatus::DistanceBeforeStart, written};
        if (length > out.size() - written) return {ExplodeStatus::OutputFull, written};
        // Byte by byte: a copy may overlap the bytes it is producing.
        for (unsigned k = 0; k < length; ++k, ++written) out[written] = out[written - distance];
    }
}

}  // namespace tallowin::replay
