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

inline std::string PathText(const std::filesystem::path& path) {
#ifdef _WIN32
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
#else
    return path.string();
#endif
}

}  // namespace tallowin::platform
