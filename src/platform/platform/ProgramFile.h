#pragma once

#include <string>

namespace tallowin::platform {

// Whether the file can be read and holds a Windows program (a DOS header whose pointer leads to
// a PE signature). Wine, like Windows, starts anything it is given and fails only later, out of
// sight; this is asked before the program gives up its window for the game.
bool IsWindowsProgram(const std::string& path);

}  // namespace tallowin::platform
