#pragma once

#include <optional>
#include <string>

namespace tallowin {

// The desktop's trash (the freedesktop trash on Linux, the Recycle Bin on Windows), from which
// the file manager can restore a file deleted by mistake.

// Whether this user has a trash to move files to (on Linux, the trash folder of the user's
// data folder exists or can be made).
bool TrashAvailable();

// Moves the file to the trash; the reason when it could not be moved (the file then stays).
std::optional<std::string> MoveFileToTrash(const std::string& path);

}  // namespace tallowin
