#pragma once

#include <string>
#include <system_error>

namespace tallowin::platform {

// Deletes a file for good, not into a wastebasket. A folder is never removed. Returns the
// reason when the file could not be deleted.
std::error_code DeleteFilePermanently(const std::string& path);

// Whether anything at all (file, folder, dangling link) stands at the path.
bool PathExists(const std::string& path);

}  // namespace tallowin::platform
