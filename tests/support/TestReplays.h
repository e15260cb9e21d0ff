#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "catalogue/WatchReplaySettings.h"

namespace tallowin::test {

// Small replay files for the tests of the window, built byte by byte. Kept apart from Qt: the
// builder's header has a member named like a Qt keyword.
enum class TestReplay {
    // A 2X2 of StarCraft (not Brood War) on Fighting Spirit, 21:41 long: A1 (Terran) and A2
    // (Zerg) against B1 (Protoss) and B2 (Zerg). B1 leaves, so A1 and A2 are estimated to win.
    TeamGame,
    // The team game with B1 moved to the first team: three against one, so a 3X3 with two slots
    // of the defeated team left empty.
    UnevenGame,
    // Alpha (Zerg) against Bravo (Protoss) on Lost Temple, 0:00:42 of Brood War. Nobody leaves,
    // so the winner is unknown.
    UndecidedGame,
    // A free-for-all of Alpha, Bravo and Charlie: Bravo and Charlie leave, Alpha wins, Charlie
    // does not fit.
    FreeForAll,
    // The team game with the stored checksum of its header spoilt.
    Damaged,
    // The team game cut three bytes into its commands.
    Truncated,
};

// Writes the replay (creating the folders on the way) and returns its path.
std::string WriteTestReplay(const std::filesystem::path& path, TestReplay replay);

// The bytes of a 1X1 replay, Terran against Zerg on `map`, started at `startTime` (seconds since
// 1970, UTC).
std::string GameBytes(std::uint32_t startTime, const std::string& map = "Fighting Spirit");

// The bytes of a small 1X1 replay in the file layout of `format` (1.21 for Unknown), on `map`
// so that replays of one layout differ.
std::string LayoutBytes(ReplayFormat format, const std::string& map = "Lost Temple");

}  // namespace tallowin::test
