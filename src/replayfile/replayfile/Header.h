#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "replayfile/ReplayFacts.h"
#include "replayfile/TextDecoding.h"

namespace tallowin::replay {

inline constexpr std::size_t kHeaderBytes = 633;
inline constexpr std::size_t kSlotCount = 12;
// The player names section of 1.18+ files: one 96-byte record per header slot.
inline constexpr std::size_t kPlayerNameBytes = 96;
inline constexpr std::size_t kPlayerNamesBytes = kSlotCount * kPlayerNameBytes;

// Fills the header's facts, its players (humans and computers, no empty slots) and, apart,
// its observers into `facts`.
void ParseHeader(std::span<const std::uint8_t, kHeaderBytes> header, TextOrigin origin,
                 ReplayFacts& facts);

// Puts the longer names of the player names section in place of the header's 25-byte ones.
void ApplyPlayerNames(std::span<const std::uint8_t, kPlayerNamesBytes> names, ReplayFacts& facts);

}  // namespace tallowin::replay
