#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace tallowin::test {

// The bytes of a 1X1 replay, Terran against Zerg on `map`, started at `startTime` (seconds since
// 1970, UTC). Kept apart from Qt, as the replay builder must be.
std::string GameBytes(std::uint32_t startTime, const std::string& map = "Fighting Spirit");

}  // namespace tallowin::test
