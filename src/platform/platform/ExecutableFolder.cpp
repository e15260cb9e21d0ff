/*
 * Reads the /proc/self/exe link, which Linux keeps to the running program, and returns its folder
 * ending in '/', or empty when the link cannot be read.
 */
#include "platform/ExecutableFolder.h"

#include <filesystem>
#include <system_error>

namespace tallowin::platform {

std::string ExecutableFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    std::string folder = exe.parent_path().string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace tallowin::platform
