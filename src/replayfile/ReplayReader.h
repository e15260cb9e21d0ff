#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include "replayfile/ReplayFacts.h"

namespace tallowin::replay {

struct ReadOptions {
    // Decode and walk the commands to estimate the winner (about ten times the work).
    bool EstimateWinner = false;
    // Decode every section, the map data included, so that every checksum is checked. Without
    // it the commands (unless needed) and the map data are stepped over by their chunk lengths.
    bool VerifyAll = false;
};

// Larger files are refused before they are read: real replays are a few hundred kilobytes.
inline constexpr std::uintmax_t kMaxReplayFileBytes = 64u << 20;

// The facts of the replay held in `file`. Throws ReplayError, and nothing else, for any input.
ReplayFacts ReadReplay(std::span<const std::uint8_t> file, const ReadOptions& options = {});

// Reads the file, then as ReadReplay.
ReplayFacts ReadReplayFile(const std::filesystem::path& path, const ReadOptions& options = {});

}  // namespace tallowin::replay
