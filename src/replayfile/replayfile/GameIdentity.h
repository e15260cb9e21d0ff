#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "replayfile/ReplayFacts.h"

namespace tallowin::replay {

// What tells one game from another, taken from the header alone: the start time, the length in
// frames, the map name, and each player's name (the header's own field) and race in slot order.
// Every copy of a game has the same key whatever its file is called; games differing in any of
// these have different keys. The key is bytes, compared exactly.
std::string GameIdentityKey(const ReplayFacts& headerFacts);

// The key as 16 hex digits (a 64-bit FNV-1a hash), short enough to show and compare by eye.
std::string GameIdentityDigest(std::string_view key);

// The facts of the header alone (Format is that of the id until a later section tells legacy
// and 1.18 apart), with IdentityKey set. The commands, map and names sections are not looked at,
// so a file damaged after its header still gives them. Throws ReplayError for any fault.
ReplayFacts ReadReplayHeader(std::span<const std::uint8_t> file);

// Reads only the first bytes of the file, as many as an id and a header can take, then as
// ReadReplayHeader.
ReplayFacts ReadReplayHeaderFile(const std::filesystem::path& path);

}  // namespace tallowin::replay
