/*
 * Copies a file over another, with CopyFileW on Windows and std::filesystem::copy_file elsewhere,
 * and reports failure as an error code instead of throwing.
 */
#include "platform/FileCopy.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/WindowsText.h"
#else
#include <filesystem>
#endif

namespace tallowin::platform {

std::error_code CopyFileReplacing(const std::string& from, const std::string& to) {
#ifdef _WIN32
    if (CopyFileW(Widen(from).c_str(), Widen(to).c_str(), FALSE)) return {};
    return {static_cast<int>(GetLastError()), std::system_category()};
#else
    std::error_code ec;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    return ec;
#endif
}

}  // namespace tallowin::platform
