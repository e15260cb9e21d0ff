/*
 * Little-endian reads of unsigned 16- and 32-bit values from a byte span at an offset, shared by
 * the container and command readers; neither checks bounds.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tallowin::replay {

// Little-endian reads; callers have checked that the bytes are there.
inline std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    // The first byte is the low one, so bytes 0x34, 0x12 give 0x1234.
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

inline std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) |
           (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

}  // namespace tallowin::replay
