#include "platform/FileInfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "catalogue/DateTime.h"
#include "platform/EntryPaths.h"
#include "platform/LocalClock.h"

namespace tallowin::platform {
namespace {

// The catalogue keeps 32 bits; a larger file reads as the largest size rather than wrapping.
std::int32_t ClampedSize(off_t size) {
    constexpr off_t kMax = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp<off_t>(size, 0, kMax));
}

// What a file's stat says, as a regular file's state or not existing.
FileState StateOf(const struct stat& info) {
    if (!S_ISREG(info.st_mode)) return {};
    return {true, static_cast<std::int64_t>(info.st_size),
            std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec};
}

}  // namespace

FileState StatFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};
    return StateOf(info);
}

FolderFault CheckFolder(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return FolderFault::Missing;
    if (!S_ISDIR(info.st_mode)) return FolderFault::NotAFolder;
    if (::access(folder.c_str(), R_OK | X_OK) != 0) return FolderFault::Unreadable;
    return FolderFault::None;
}

std::optional<std::size_t> SystemWatchLimit() {
    std::ifstream in("/proc/sys/fs/inotify/max_user_watches");
    std::size_t limit = 0;
    if (in >> limit) return limit;
    return std::nullopt;
}

std::string FileIdentityKey(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        return "file " + std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return "path " + (ec ? path : absolute.lexically_normal().string());
}

namespace {

[[noreturn]] void NoFile() { throw std::runtime_error(std::string(kInvalidDateEncodeText)); }

// Whether this user may read the file, as faccessat(R_OK) with the real user tells. For a file
// of the user's own, that is not root, the owner's read bit decides (access control lists keep
// it as the owner's entry), which spares a second lookup for nearly every file added.
bool Readable(const struct stat& info, int folderFd, const char* name) {
    static const uid_t self = ::getuid();
    if (self != 0 && info.st_uid == self) return (info.st_mode & S_IRUSR) != 0;
    return ::faccessat(folderFd, name, R_OK, 0) == 0;
}

void SetInfo(TReplayEntry& entry, const struct stat& info, bool readable) {
    // File-system date stamps count in even seconds.
    std::time_t seconds = info.st_mtim.tv_sec;
    seconds -= ((seconds % 2) + 2) % 2;
    entry.FileDate = LocalDateTime(seconds);
    entry.FileSize = readable ? ClampedSize(info.st_size) : -1;
}

}  // namespace

void ReadFileInfo(TReplayEntry& entry) {
    // The date and size come from one stat; whether the file can be opened for reading is asked
    // without opening it (an open costs more than the lookup, and most files are readable).
    struct stat info {};
    if (::stat(entry.FileName.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) NoFile();
        SetInfo(entry, info, Readable(info, AT_FDCWD, entry.FileName.c_str()));
        return;
    }
    // A name written on Windows may still lead to its file through the Wine prefix.
    const std::string local = LocalEntryPath(entry.FileName);
    if (local == entry.FileName || ::stat(local.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        NoFile();
    SetInfo(entry, info, Readable(info, AT_FDCWD, local.c_str()));
}

FolderFileInfoReader::~FolderFileInfoReader() { Close(); }

void FolderFileInfoReader::Close() {
    if (folderFd_ >= 0) ::close(folderFd_);
    folderFd_ = -1;
    folder_.clear();
}

bool FolderFileInfoReader::OpenFolderOf(const std::string& path, std::size_t& nameAt) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash + 1 == path.size()) return false;
    const std::string_view folder(path.data(), slash + 1);
    if (folderFd_ < 0 || folder != folder_) {
        Close();
        const std::string name(folder);
        folderFd_ = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folderFd_ < 0) return false;
        folder_ = name;
    }
    nameAt = slash + 1;
    return true;
}

void FolderFileInfoReader::operator()(TReplayEntry& entry) {
    const std::string& path = entry.FileName;
    std::size_t nameAt = 0;
    if (!OpenFolderOf(path, nameAt)) return ReadFileInfo(entry);
    const char* name = path.c_str() + nameAt;
    struct stat info {};
    if (::fstatat(folderFd_, name, &info, 0) != 0 || !S_ISREG(info.st_mode)) NoFile();
    SetInfo(entry, info, Readable(info, folderFd_, name));
}

FileState FolderFileInfoReader::State(const std::string& path) {
    std::size_t nameAt = 0;
    if (!OpenFolderOf(path, nameAt)) return StatFile(path);
    struct stat info {};
    if (::fstatat(folderFd_, path.c_str() + nameAt, &info, 0) != 0) return {};
    return StateOf(info);
}

}  // namespace tallowin::platform
