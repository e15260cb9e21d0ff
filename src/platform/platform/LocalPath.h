#pragma once

#include <filesystem>
#include <string>

namespace tallowin::platform {

// The program keeps paths as 8-bit text: the file system's own bytes on POSIX, UTF-8 on
// Windows, where the file system speaks UTF-16. These convert at that edge.
inline std::filesystem::path LocalPath(const std::string& path) {
#ifdef _WIN32
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
#else
    return std::filesystem::path(path);
#endif
}

}  // namespace tallowin::platform
