#include "platform/FileRemoval.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tallowin::platform {

std::error_code DeleteFilePermanently(const std::string& path) {
    // unlink, unlike std::filesystem::remove, refuses folders (EISDIR), as deleting a file must.
    if (::unlink(path.c_str()) == 0) return {};
    return {errno, std::generic_category()};
}

bool PathExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace tallowin::platform
