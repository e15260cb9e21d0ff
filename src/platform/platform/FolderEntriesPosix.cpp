#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "platform/FolderEntries.h"

namespace tallowin::platform {
namespace {

// What a folder entry is, links followed; the folder's listing usually says so without a lookup.
EntryKind KindOf(int folderFd, const dirent& entry) {
    switch (entry.d_type) {
        case DT_REG: return EntryKind::kFile;
        case DT_DIR: return EntryKind::kFolder;
        case DT_LNK: case DT_UNKNOWN: break;
        default: return EntryKind::kOther;
    }
    struct stat info {};
    if (::fstatat(folderFd, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) return EntryKind::kOther;
    const bool linked = S_ISLNK(info.st_mode);
    if (linked && ::fstatat(folderFd, entry.d_name, &info, 0) != 0)
        return EntryKind::kDanglingLink;
    if (S_ISREG(info.st_mode)) return EntryKind::kFile;
    if (S_ISDIR(info.st_mode)) return linked ? EntryKind::kLinkedFolder : EntryKind::kFolder;
    return EntryKind::kOther;
}

}  // namespace

// Read straight from the folder, as a large walk spends most of its time here.
void ForEachFolderEntry(const std::string& folder,
                        const std::function<void(std::string_view, EntryKind)>& visit) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        visit(name, KindOf(fd, *entry));
    }
    ::closedir(dir);
}

std::string RealFolderPath(const std::string& folder) {
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(folder, ec);
    if (ec || !std::filesystem::is_directory(real, ec)) return {};
    return real.string();
}

}  // namespace tallowin::platform
