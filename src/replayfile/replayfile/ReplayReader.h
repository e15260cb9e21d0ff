#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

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

// The facts together with the decoded commands section, for readers that walk the commands
// themselves. A damaged or cut commands section does not throw: the bytes of its chunks read
// before the fault are kept, and the facts are the header's alone (nothing after the commands
// can be found). The winner is not estimated.
struct ReplayContent {
    ReplayFacts Facts;
    std::vector<std::uint8_t> Commands;
    std::string CommandsFault;  // why the commands section is not whole; empty when it is
    std::string LaterFault;     // why the parts after the commands could not be read
};

// Throws ReplayError when the file is no replay or its header cannot be read.
ReplayContent ReadReplayContent(std::span<const std::uint8_t> file);

// The file's bytes; throws ReplayError (CannotOpen, or NotAReplay for a far too large file).
std::vector<std::uint8_t> ReadReplayBytes(const std::filesystem::path& path);

}  // namespace tallowin::replay
