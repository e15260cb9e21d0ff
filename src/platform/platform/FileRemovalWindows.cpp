/*
 * Windows versions of permanent file deletion and the existence check, each path widened before
 * the wide-character system call.
 */
#include <windows.h>

#include "platform/FileRemoval.h"
#include "platform/WindowsText.h"

namespace tallowin::platform {

std::error_code DeleteFilePermanently(const std::string& path) {
    // DeleteFileW, like unlink, refuses folders.
    if (DeleteFileW(Widen(path).c_str())) return {};
    return {static_cast<int>(GetLastError()), std::system_category()};
}

bool PathExists(const std::string& path) {
    // Any readable attributes count as present, so folders count too.
    return GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace tallowin::platform
