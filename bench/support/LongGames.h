#pragma once

#include <filesystem>
#include <string>

namespace tallowin::bench {

// Two players at about 286 actions per minute each for 40 minutes: selections, hotkeys, orders,
// builds and trains at random, then the second player leaves.
inline constexpr int kLongGameActions = 40 * 60 * 1000 / 42 / 5;

// Writes such a 1.21 replay as <folder>/game<seed>.rep and returns its path; one seed, one game.
// (Kept apart from Qt code: the replay builder's names clash with Qt's keywords.)
std::string WriteLongGame(const std::filesystem::path& folder, int seed);

}  // namespace tallowin::bench
