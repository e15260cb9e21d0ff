#pragma once

namespace tallowin {

// Which file-name rules a path follows. Catalogues and entry files travel between Windows and
// Linux, so the path logic takes the rules as a parameter instead of assuming the host's.
enum class PathStyle { Windows, Posix };

#ifdef _WIN32
inline constexpr PathStyle kNativePathStyle = PathStyle::Windows;
#else
inline constexpr PathStyle kNativePathStyle = PathStyle::Posix;
#endif

// Whether a byte separates folder names. Windows takes "/" as well as "\".
constexpr bool IsPathSeparator(char c, PathStyle style) {
    return c == '/' || (style == PathStyle::Windows && c == '\\');
}

}  // namespace tallowin
